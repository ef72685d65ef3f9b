#include "Impaginazione.h"

#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The check of the layout test itself: what it reports a user sees, what it leaves out does not
// show or is meant so.
TEST(Impaginazione, AControlIsSqueezedOnlyWhenShownBelowItsHintWithoutScrollingOrFolding)
{
    struct Caso {
        const char* nome;
        int altezza;      // of the window
        bool scorre;      // the fields sit in a scroll area
        bool piegato;     // their panel is folded to a line
        bool schiacciati; // reported
    };
    const Caso casi[] = {
        {"room enough", 200, false, false, false},
        {"too low", 100, false, false, true},
        {"too low, scrolling", 100, true, false, false},
        {"too low, folded", 100, false, true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* colonna = new QVBoxLayout(&finestra);
        auto* campi = new QWidget;
        auto* modulo = new QFormLayout(campi);
        for (const char* nome : {"eUno", "eDue", "eTre"}) {
            auto* edit = new QLineEdit;
            edit->setObjectName(QString::fromLatin1(nome));
            modulo->addRow(QString::fromLatin1(nome), edit);
        }
        if (c.piegato)
            campi->setFixedHeight(1);
        if (c.scorre) {
            auto* area = new QScrollArea;
            area->setWidgetResizable(true);
            area->setWidget(campi);
            colonna->addWidget(area);
        } else {
            colonna->addWidget(campi);
        }
        // As an MDI child or an embedded form is: its size is given, whatever its layout asks.
        finestra.setFixedSize(300, c.altezza);
        finestra.show();
        QCoreApplication::processEvents();
        const QStringList difetti = ControlliSchiacciati(finestra);
        EXPECT_EQ(!difetti.isEmpty(), c.schiacciati) << difetti.join(QLatin1Char('\n')).toStdString();
        if (c.schiacciati) {
            EXPECT_TRUE(difetti.join(QLatin1Char('\n')).contains(QLatin1String("finestra/eTre (QLineEdit)")))
                << difetti.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A page that scrolls down is meant so; one made wider than its window is cut at the right.
TEST(Impaginazione, AControlIsBeyondTheEdgeWhenItsPageScrollsSideways)
{
    struct Caso {
        const char* nome;
        int larghezza; // the page's least width
        int altezza;   // and its least height
        bool oltre;    // reported
    };
    const Caso casi[] = {
        {"room enough", 200, 100, false},
        {"taller, scrolling down", 200, 600, false},
        {"wider than the window", 500, 100, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* colonna = new QVBoxLayout(&finestra);
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        auto* pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("pagina"));
        pagina->setMinimumSize(c.larghezza, c.altezza);
        area->setWidget(pagina);
        colonna->addWidget(area);
        finestra.setFixedSize(300, 200);
        finestra.show();
        QCoreApplication::processEvents();
        const QStringList difetti = ControlliOltreIlBordo(finestra);
        EXPECT_EQ(!difetti.isEmpty(), c.oltre) << difetti.join(QLatin1Char('\n')).toStdString();
        if (c.oltre) {
            EXPECT_TRUE(difetti.join(QLatin1Char('\n')).startsWith(QLatin1String("finestra/pagina (QWidget)")))
                << difetti.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST(Impaginazione, AGridTitleIsRawWhenItIsTheColumnsNameAndCutWhenNarrowerThanItsText)
{
    MemDataset dati;
    dati.defineField(QStringLiteral("CODICE"), FieldType::Integer);
    dati.defineField(QStringLiteral("DES_REPARTO"), FieldType::String, 20)->displayLabel = QStringLiteral("Reparto");
    DataSource sorgente(&dati);
    dati.open();
    dati.appendRecord({1, QStringLiteral("OFFICINA")});
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("finestra"));
    auto* colonna = new QVBoxLayout(&finestra);
    auto* griglia = new DbGrid;
    griglia->setObjectName(QStringLiteral("Griglia"));
    griglia->setDataSource(&sorgente);
    colonna->addWidget(griglia);
    // Any list's titles: one cut, as a column dragged narrower.
    auto* lista = new QTableWidget(1, 2);
    lista->setObjectName(QStringLiteral("Lista"));
    lista->setHorizontalHeaderLabels({QStringLiteral("Reparto di lavorazione"), QStringLiteral("DES_MANSIONE")});
    lista->horizontalHeader()->setStretchLastSection(false);
    lista->horizontalHeader()->resizeSection(0, 30);
    lista->horizontalHeader()->resizeSection(1, 200);
    colonna->addWidget(lista);
    finestra.resize(500, 300);
    finestra.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(TitoliGrezzi(finestra), (QStringList{"finestra/Griglia: \"CODICE\"", "finestra/Lista: \"DES_MANSIONE\""}));
    const QStringList tagliati = TitoliTagliati(finestra);
    ASSERT_EQ(tagliati.size(), 1) << tagliati.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tagliati.first().startsWith(QLatin1String("finestra/Lista: \"Reparto di lavorazione\" 30 wide")))
        << tagliati.first().toStdString();
}

// A list of two columns in a window of a width: what the user reads of its cells and titles.
TEST(Impaginazione, ACutValueIsReportedWhereTheGridHasRoomForItAndAGridWhereNoTitleShows)
{
    struct Caso {
        const char* nome;
        int finestra;       // width of the window
        int griglia;        // width of the list
        int prima, seconda; // widths of its columns, 0: stretched over the rest
        const char* valore; // of the first column
        bool tagliato;      // a cut value reported
        bool stretta;       // a narrow grid reported
    };
    const Caso casi[] = {
        {"a date cut, however little room", 400, 300, 50, 0, "17/12/2026", true, false},
        {"a date whole", 400, 300, 100, 0, "17/12/2026", false, false},
        {"a text cut beside a stretched column mostly empty", 600, 500, 80, 0, "OFFICINE D'ANGELO S.R.L.", true, false},
        {"a text cut without room to spare", 600, 128, 80, 30, "OFFICINE D'ANGELO S.R.L.", false, false},
        {"columns beyond the grid, the first in sight", 300, 250, 150, 900, "ACME", false, false},
        {"not even the first column in sight", 300, 120, 300, 900, "ACME", false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* lista = new QTableWidget(1, 2, &finestra);
        lista->setObjectName(QStringLiteral("Lista"));
        lista->setHorizontalHeaderLabels({QStringLiteral("Uno"), QStringLiteral("Due")});
        lista->setItem(0, 0, new QTableWidgetItem(QString::fromUtf8(c.valore)));
        lista->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Visita")));
        lista->horizontalHeader()->setStretchLastSection(c.seconda == 0);
        lista->horizontalHeader()->resizeSection(0, c.prima);
        if (c.seconda > 0)
            lista->horizontalHeader()->resizeSection(1, c.seconda);
        lista->setGeometry(0, 0, c.griglia, 150);
        finestra.resize(c.finestra, 200);
        finestra.show();
        QCoreApplication::processEvents();
        const QStringList tagliati = ValoriTagliati(finestra);
        EXPECT_EQ(!tagliati.isEmpty(), c.tagliato) << tagliati.join(QLatin1Char('\n')).toStdString();
        if (!tagliati.isEmpty()) {
            EXPECT_TRUE(tagliati.first().startsWith(QStringLiteral("finestra/Lista: \"Uno\" %1 wide, its value").arg(c.prima)))
                << tagliati.first().toStdString();
        }
        const QStringList strette = GriglieStrette(finestra);
        EXPECT_EQ(!strette.isEmpty(), c.stretta) << strette.join(QLatin1Char('\n')).toStdString();
    }
}

// A text cut in a list whose columns fill it: reported where a column beside it is wider than its
// title and value by some characters, or a list beside it in the same layout has room it could give.
TEST(Impaginazione, ACutTextIsReportedWhereAColumnOrAGridBesideHasRoomForMoreOfIt)
{
    const struct {
        const char* caso;
        int avanzo;     // room of the second column beyond its title and value
        bool accanto;   // a list beside, its one column much wider than its value
        bool minimo;    // that list as narrow as it can be
        bool tagliato;  // reported
    } casi[] = {
        {"beside a column as wide as it needs", 0, false, false, false},
        {"beside a column some characters wider", 30, false, false, true},
        {"beside a list with room to spare", 0, true, false, true},
        {"beside a list at its least width", 0, true, true, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* riga = new QHBoxLayout(&finestra);
        auto* lista = new QTableWidget(1, 2);
        lista->setObjectName(QStringLiteral("Lista"));
        lista->setHorizontalHeaderLabels({QStringLiteral("Uno"), QStringLiteral("Due")});
        lista->setItem(0, 0, new QTableWidgetItem(QStringLiteral("OFFICINE MECCANICHE D'ANGELO S.R.L.")));
        lista->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Visita")));
        lista->horizontalHeader()->setStretchLastSection(false);
        riga->addWidget(lista);
        QTableWidget* accanto = nullptr;
        if (c.accanto) {
            accanto = new QTableWidget(1, 1);
            accanto->setObjectName(QStringLiteral("Accanto"));
            accanto->setHorizontalHeaderLabels({QStringLiteral("Tre")});
            accanto->setItem(0, 0, new QTableWidgetItem(QStringLiteral("ACME")));
            accanto->horizontalHeader()->setStretchLastSection(true);
            accanto->setFixedWidth(300);
            if (!c.minimo)
                accanto->setMinimumWidth(60);
            riga->addWidget(accanto);
        }
        finestra.resize(900, 200);
        finestra.show();
        QCoreApplication::processEvents();
        // The first column cuts its name, the second is as wide as it needs and then some: the list
        // is exactly as wide as its columns.
        lista->horizontalHeader()->resizeSection(0, 80);
        lista->resizeColumnToContents(1);
        lista->horizontalHeader()->resizeSection(1, lista->columnWidth(1) + c.avanzo);
        lista->setFixedWidth(lista->horizontalHeader()->length() + lista->verticalHeader()->width() + 2 * lista->frameWidth());
        QCoreApplication::processEvents();
        ASSERT_EQ(lista->viewport()->width(), lista->horizontalHeader()->length());
        const QStringList tagliati = ValoriTagliati(finestra);
        const bool riportato = std::any_of(tagliati.begin(), tagliati.end(), [](const QString& d) { return d.startsWith(QLatin1String("finestra/Lista")); });
        EXPECT_EQ(riportato, c.tagliato) << tagliati.join(QLatin1Char('\n')).toStdString();
    }
}

// A list of the archive whose columns end short of its right edge leaves part of its title row
// empty; one whose last column stretches over the rest does not.
TEST(Impaginazione, ColumnsShortOfTheGridsEdgeAreReported)
{
    for (const bool stirata : {false, true}) {
        SCOPED_TRACE(stirata ? "stretched" : "short");
        MemDataset dati;
        for (const char* nome : {"ANNO", "NOTEBREVI"})
            dati.defineField(QString::fromLatin1(nome), nome[0] == 'A' ? FieldType::Integer : FieldType::String, 20)->displayLabel = QString::fromLatin1(nome).toLower();
        DataSource sorgente(&dati);
        dati.open();
        DatasetModel modello(&sorgente);
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* vista = new QTableView(&finestra);
        vista->setObjectName(QStringLiteral("Griglia"));
        vista->setModel(&modello);
        vista->horizontalHeader()->setStretchLastSection(stirata);
        for (int c = 0; c < 2; ++c)
            vista->setColumnWidth(c, 100);
        vista->resize(500, 150);
        finestra.show();
        QCoreApplication::processEvents();
        const QStringList corte = ColonneCorte(finestra);
        if (stirata) {
            EXPECT_TRUE(corte.isEmpty()) << corte.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(corte.size(), 1);
            EXPECT_TRUE(corte.first().startsWith(QLatin1String("finestra/Griglia: its columns 200 wide"))) << corte.first().toStdString();
        }
    }
}

TEST(Impaginazione, ABarIsCutWhenItHidesButtonsBehindItsArrow)
{
    for (const int larghezza : {120, 1200}) {
        SCOPED_TRACE(larghezza);
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* colonna = new QVBoxLayout(&finestra);
        auto* barra = new QToolBar;
        barra->setObjectName(QStringLiteral("Barra"));
        for (const char* testo : {"Primo", "Indietro", "Preced.", "Success.", "Avanti", "Ultimo"})
            barra->addAction(QString::fromLatin1(testo));
        colonna->addWidget(barra);
        colonna->addStretch();
        finestra.setFixedSize(larghezza, 100);
        finestra.show();
        QCoreApplication::processEvents();
        const QStringList troncate = BarreTroncate(finestra);
        if (larghezza < 200) {
            ASSERT_EQ(troncate.size(), 1);
            EXPECT_TRUE(troncate.first().startsWith(QLatin1String("finestra/Barra (QToolBar)"))) << troncate.first().toStdString();
            EXPECT_TRUE(troncate.first().endsWith(QLatin1String("Ultimo"))) << troncate.first().toStdString();
        } else {
            EXPECT_TRUE(troncate.isEmpty()) << troncate.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A bar holding the room of a hidden panel leaves a band; one showing what it holds, or floating
// over its window, does not.
TEST(Impaginazione, ABandIsABarTallerThanWhatItShows)
{
    const struct {
        const char* caso;
        bool nascosto;    // the panel in the status bar is hidden
        bool galleggia;   // the bar is placed over the window, not by its layout
        bool riportato;
    } casi[] = {
        {"panel shown", false, false, false},
        {"panel hidden", true, false, true},
        {"panel hidden, floating bar", true, true, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* colonna = new QVBoxLayout(&finestra);
        colonna->addStretch();
        auto* barra = new QStatusBar(&finestra);
        barra->setObjectName(QStringLiteral("Barra"));
        barra->addWidget(new QLabel(QStringLiteral("Numero righe")));
        auto* posto = new QWidget;
        posto->setFixedSize(200, 120);
        barra->addPermanentWidget(posto);
        posto->setVisible(!caso.nascosto);
        if (caso.galleggia)
            barra->setGeometry(0, 0, 300, 140);
        else
            colonna->addWidget(barra);
        finestra.resize(400, 300);
        finestra.show();
        QCoreApplication::processEvents();
        const QStringList bande = BandeVuote(finestra);
        EXPECT_EQ(!bande.isEmpty(), caso.riportato) << bande.join(QLatin1Char('\n')).toStdString();
    }
}

// A column beyond the grid's right edge is out of sight where the grid has the width for every
// title, not where even the titles would not fit.
TEST(Impaginazione, AColumnIsOutOfSightOnlyWhereTheTitlesWouldFit)
{
    for (const int larghezza : {400, 70}) {
        SCOPED_TRACE(larghezza);
        MemDataset dati;
        for (const char* nome : {"UNO", "DUE", "TRE"})
            dati.defineField(QString::fromLatin1(nome), FieldType::Integer)->displayLabel = QString::fromLatin1(nome).toLower();
        DataSource sorgente(&dati);
        dati.open();
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* griglia = new DbGrid(&finestra);
        griglia->setObjectName(QStringLiteral("Griglia"));
        griglia->setDataSource(&sorgente);
        // Widths the form gave number columns stay as they are.
        for (int c = 0; c < 3; ++c)
            griglia->setColumnWidth(c, 180);
        griglia->resize(larghezza, 150);
        finestra.show();
        QCoreApplication::processEvents();
        const QStringList fuori = ColonneFuoriVista(finestra);
        if (larghezza > 200) {
            ASSERT_EQ(fuori.size(), 1);
            EXPECT_TRUE(fuori.first().startsWith(QLatin1String("finestra/Griglia: \"tre\""))) << fuori.first().toStdString();
        } else {
            EXPECT_TRUE(fuori.isEmpty()) << fuori.join(QLatin1Char('\n')).toStdString();
        }
    }
}

} // namespace
