#include "Impaginazione.h"

#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "db/ui/DbGrid.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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

} // namespace
