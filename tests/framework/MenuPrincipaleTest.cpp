#include "MenuPrincipale.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The letter each caption shows underlined, "" for none.
QStringList Lettere(const QList<QAction*>& voci)
{
    QStringList lettere;
    for (const QAction* voce : voci) {
        const int posto = Mnemonici::Posizione(voci, voce);
        lettere << (posto < 0 ? QString() : voce->text().mid(posto, 1));
    }
    return lettere;
}

// A main window with the product's menus, a form's edit holding the focus and a page of the form
// that claims Alt+A.
struct FinestraConMenu : ::testing::Test {
    QMainWindow finestra;
    TMenuPrincipale* menu = new TMenuPrincipale(&finestra);
    QLineEdit* campo = nullptr;
    QPushButton* pagina = nullptr;
    QAction* aziende = nullptr;

    FinestraConMenu()
    {
        finestra.setMenuBar(menu);
        for (const char* titolo : {"Archivi", "Archivi aziendali", "Agenda"}) {
            auto* sotto = new TMenuComandi(QString::fromLatin1(titolo), menu);
            menu->addMenu(sotto);
        }
        TMenuComandi* archivi = Sotto(0);
        aziende = archivi->addAction(QStringLiteral("Aziende"));
        archivi->addAction(QStringLiteral("Comuni"));
        Sotto(1)->addAction(QStringLiteral("Lavoratori"));
        auto* centro = new QWidget;
        auto* colonna = new QVBoxLayout(centro);
        campo = new QLineEdit;
        pagina = new QPushButton(QStringLiteral("&Altro"));
        colonna->addWidget(campo);
        colonna->addWidget(pagina);
        finestra.setCentralWidget(centro);
        finestra.show();
        QApplication::setActiveWindow(&finestra);
        campo->setFocus();
    }
    ~FinestraConMenu() override
    {
        if (QWidget* aperto = QApplication::activePopupWidget())
            aperto->close();
    }

    TMenuComandi* Sotto(int i) const { return static_cast<TMenuComandi*>(menu->actions().at(i)->menu()); }
    // The menu open, nullptr when none is.
    QMenu* Aperto() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
};

} // namespace

TEST(Mnemonici, EachCaptionGetsItsFirstFreeLetterAndHiddenItemsNone)
{
    QMenu menu;
    for (const char* titolo : {"Archivi", "Archivi aziendali", "Agenda", "Fatturazione", "Amministrazione", "Strumenti",
                               "Finestre", "?"})
        menu.addAction(QString::fromLatin1(titolo));
    EXPECT_EQ(Lettere(menu.actions()), (QStringList{"A", "r", "g", "F", "m", "S", "i", ""}));

    // A hidden item or a separator takes no letter from the others.
    menu.actions().at(0)->setVisible(false);
    menu.insertSeparator(menu.actions().at(1));
    EXPECT_EQ(Lettere(menu.actions()), (QStringList{"", "", "A", "g", "F", "m", "S", "i", ""}));
    EXPECT_EQ(Mnemonici::Voce(menu.actions(), QLatin1Char('a')), menu.actions().at(2));
    EXPECT_EQ(Mnemonici::Voce(menu.actions(), QLatin1Char('x')), nullptr);
}

TEST_F(FinestraConMenu, AltAndALetterOpenItsMenuUnlessTheFormClaimsTheLetter)
{
    QTest::keyClick(campo, Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(Aperto(), Sotto(1));
    EXPECT_TRUE(campo->text().isEmpty()) << "the letter went into the edit";
    Aperto()->close();

    // The form's own Alt+A presses its page; no menu opens.
    QSignalSpy premuta(pagina, &QPushButton::clicked);
    QTest::keyClick(campo, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(premuta.count() == 1 || premuta.wait(2000)); // a button's shortcut clicks it a moment later
    EXPECT_EQ(Aperto(), nullptr);

    // F10 opens the first menu, whose letters run its commands.
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_F10);
    ASSERT_EQ(Aperto(), Sotto(0));
    QSignalSpy scelta(aziende, &QAction::triggered);
    QTest::keyClick(Aperto(), Qt::Key_A);
    EXPECT_EQ(scelta.count(), 1);
    EXPECT_EQ(Aperto(), nullptr);
}
