#include "ProgrammaDesktop.h"

#include <QMap>

namespace {

class Finestre : public ProgrammaDesktop {
protected:
    // Opens the form from the side bar and waits until its title bar alone shows: each embedded
    // form fills the work area, over the ones opened before. Answers its title bar.
    QImage apri(int voce, const QList<QImage>& prima)
    {
        apriDallaBarra(0, voce);
        return nuovoTitolo(prima);
    }

    void clicScheda(int indice, Qt::MouseButton pulsante = Qt::LeftButton)
    {
        const QPoint punto = attendiScheda(indice, 3);
        ASSERT_FALSE(punto.isNull());
        ASSERT_TRUE(Desktop::xdotool({"mousemove", QString::number(punto.x()), QString::number(punto.y()), "click",
                                      pulsante == Qt::LeftButton ? "1" : "3"}));
    }

    // The pop-up menu of the current tab ("Chiudi", "Tutto schermo", "Minimizza"): a window of the
    // program's own, three items high, lower than the main window. It is found as a window, not by
    // what the screen shows: it opens where the last one was, whose picture the screen may still
    // hold.
    static constexpr int Voci = 3;
    static QList<QRect> menuAperti()
    {
        QString finestre;
        Desktop::xdotool({"search", "--onlyvisible", "--classname", "^quorvata$"}, &finestre);
        QList<QRect> menu;
        for (const QString& finestra : finestre.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QString geometria;
            if (!Desktop::xdotool({"getwindowgeometry", "--shell", finestra}, &geometria))
                continue;
            QMap<QString, int> valori;
            for (const QString& riga : geometria.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                valori[riga.section(QLatin1Char('='), 0, 0)] = riga.section(QLatin1Char('='), 1).toInt();
            const QRect area(valori[QStringLiteral("X")], valori[QStringLiteral("Y")], valori[QStringLiteral("WIDTH")],
                             valori[QStringLiteral("HEIGHT")]);
            if (area.height() >= Voci * 15 && area.height() < 300)
                menu << area;
        }
        return menu;
    }

    void menuScheda(int indice, int voce)
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return menuAperti().isEmpty(); }, Attesa)) << Foto("menu precedente");
        ASSERT_NO_FATAL_FAILURE(clicScheda(indice, Qt::RightButton));
        QList<QRect> menu;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = menuAperti()).size() == 1; }, Attesa)) << Foto("menu");
        const QRect& area = menu.first();
        clic(area.center().x(), area.top() + area.height() * (2 * voce + 1) / (2 * Voci));
    }
};

} // namespace

TEST_F(Finestre, InSchermoInteroEachFormFillsTheWorkAreaAndItsTabBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(finestre(Modalita::SchermoIntero));
    ASSERT_NO_FATAL_FAILURE(avvia());
    QList<QImage> forms;
    for (int voce = 0; voce < 3; ++voce) { // Aziende, Comuni, Esercizi
        forms << apri(voce, forms);
        ASSERT_FALSE(forms.last().isNull());
        // The title bar spans the work area, from the side bar to the right edge.
        const QImage schermo = Desktop::screen();
        EXPECT_GT(Desktop::count(schermo.copy(0, titoli(schermo).value(0), schermo.width(), 1), LineaTitolo),
                  schermo.width() * 3 / 4)
            << Foto("larghezza");
    }

    for (const int i : {0, 2, 1}) {
        ASSERT_NO_FATAL_FAILURE(clicScheda(i));
        ASSERT_NO_FATAL_FAILURE(attendiTitolo(forms[i], "scheda"));
    }
    // "Minimizza" of the tab menu hides the form in front; its tab, or "Tutto schermo", brings it back.
    ASSERT_NO_FATAL_FAILURE(menuScheda(1, 2));
    ASSERT_NO_FATAL_FAILURE(attendiTitolo(QImage(), "minimizzata"));
    ASSERT_NO_FATAL_FAILURE(clicScheda(1));
    ASSERT_NO_FATAL_FAILURE(attendiTitolo(forms[1], "ripristinata"));
    ASSERT_NO_FATAL_FAILURE(menuScheda(1, 2));
    ASSERT_NO_FATAL_FAILURE(attendiTitolo(QImage(), "minimizzata di nuovo"));
    ASSERT_NO_FATAL_FAILURE(menuScheda(1, 1));
    ASSERT_NO_FATAL_FAILURE(attendiTitolo(forms[1], "tutto schermo"));
    ASSERT_NO_FATAL_FAILURE(esci());
}
