#include "FuocoPannelli.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A form with two panels of two edits each and one edit outside them, whose rules are recorded:
// the first panel cannot be left while "bloccato", and entering the second one may send the focus
// on into the first.
struct Form : QWidget {
    QWidget* pannelli[2];
    QLineEdit* edit[2][2];
    QLineEdit* fuori;
    QStringList regole;
    bool bloccato = false;
    bool rimanda = false;
    TFuocoPannelli fuoco{this, [this](QWidget* w) { return PannelloDi(w); },
                         [this](QWidget* p) {
                             regole << QStringLiteral("entra %1").arg(Indice(p));
                             if (p == pannelli[1] && rimanda)
                                 edit[0][1]->setFocus();
                         },
                         [this](QWidget* p) {
                             regole << QStringLiteral("esce %1").arg(Indice(p));
                             if (p == pannelli[0] && bloccato) {
                                 edit[0][0]->setFocus();
                                 return false;
                             }
                             return true;
                         }};

    Form()
    {
        auto* colonna = new QVBoxLayout(this);
        for (int p = 0; p < 2; ++p) {
            pannelli[p] = new QWidget(this);
            auto* interno = new QVBoxLayout(pannelli[p]);
            for (int e = 0; e < 2; ++e)
                interno->addWidget(edit[p][e] = new QLineEdit(pannelli[p]));
            colonna->addWidget(pannelli[p]);
        }
        colonna->addWidget(fuori = new QLineEdit(this));
    }
    QWidget* PannelloDi(QWidget* w) const
    {
        for (QWidget* p : pannelli)
            if (w && (w == p || p->isAncestorOf(w)))
                return p;
        return nullptr;
    }
    int Indice(QWidget* p) const { return p == pannelli[0] ? 0 : 1; }
};

struct FuocoPannelliTest : ::testing::Test {
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.edit[0][0]->setFocus();
        form.regole.clear();
    }
    Form form;
};

} // namespace

TEST_F(FuocoPannelliTest, ARuleThatMovesTheFocusIsNotCalledAgainByThatMove)
{
    // The exit rule keeps the focus in the first panel: once, and the first panel stays current.
    form.bloccato = true;
    form.edit[1][0]->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), form.edit[0][0]);
    EXPECT_EQ(form.regole, QStringList{"esce 0"});
    form.edit[0][1]->setFocus();
    EXPECT_EQ(form.regole, QStringList{"esce 0"});

    // The enter rule sends the focus back into the first panel: the first panel is current
    // again, without its rules running.
    form.bloccato = false;
    form.rimanda = true;
    form.regole.clear();
    form.edit[1][1]->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), form.edit[0][1]);
    EXPECT_EQ(form.regole, (QStringList{"esce 0", "entra 1"}));
    form.edit[0][0]->setFocus();
    EXPECT_EQ(form.regole, (QStringList{"esce 0", "entra 1"}));

    // A control outside the panels leaves the first one.
    form.fuori->setFocus();
    EXPECT_EQ(form.regole, (QStringList{"esce 0", "entra 1", "esce 0"}));
}

// A dialog over the form takes the focus and gives it back: the form's panel was never left.
TEST_F(FuocoPannelliTest, TheFocusGoingToAnotherWindowLeavesNoPanel)
{
    form.bloccato = true;
    QWidget dialogo;
    auto* campo = new QLineEdit(&dialogo);
    dialogo.show();
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    campo->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), campo);
    dialogo.hide();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.edit[0][0]);
    EXPECT_TRUE(form.regole.isEmpty()) << form.regole.join(", ").toStdString();
}
