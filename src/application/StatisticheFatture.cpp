/*
 * Sets up the invoice summary: periods counted back from today, and rows from VIS_TOTALI_FATTURE
 * for the master's current year, filtered by client, payment state and dates. The totals row shows
 * the sums of TOTALE and SALDO from the count query. The print title and the totals both take the
 * filters and values shown at the time of printing.
 */
#include "StatisticheFatture.h"

#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "MasterBase.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>

TfrmStatisticheFatture::TfrmStatisticheFatture(QWidget* parent)
    : TfrmStatistiche(parent, false, {QStringLiteral("Ultimo mese"), QStringLiteral("Ultimi 3 mesi"), QStringLiteral("Ultimi 6 mesi")})
{
    setObjectName(QStringLiteral("frmStatisticheFatture"));
    setWindowTitle(QStringLiteral("Riepilogo Fatture"));
    // Parameter order follows the procedure: year, client, payment flag, then the two dates.
    Query->setSql(QStringLiteral("SELECT * FROM VIS_TOTALI_FATTURE (\n    :ANNO,\n    :C_CLIENTE,\n    :FLAG_PAGATO,\n"
                                 "    :DAL,\n    :AL)"));
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("DATA"), QStringLiteral("NUMERO"), QStringLiteral("DES_CLIENTE"),
                                              QStringLiteral("TOTALE"), QStringLiteral("SALDO")}));
    Query->setOrderingItemNo(1);
    connect(Query, &Dataset::beforeOpen, this, &TfrmStatisticheFatture::QueryBeforeOpen);

    cboPagato = new QComboBox(pnlFiltriCorpo);
    cboPagato->setObjectName(QStringLiteral("cboPagato"));
    cboPagato->addItems({QStringLiteral("Tutte"), QStringLiteral("Pagate"), QStringLiteral("Non pagate")});
    Label3 = AggiungiFiltro(QStringLiteral("Pagamento"), cboPagato);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Changing the payment state empties the grid, like the other filters.
    connect(cboPagato, &QComboBox::currentIndexChanged, this, &TfrmStatisticheFatture::LUAziendaChange);
    eTotale = AggiungiTotale("eTotale", QStringLiteral("Tot. Totali"), "TOTTOTALI");
    eSaldo = AggiungiTotale("eSaldo", QStringLiteral("Tot. Saldi"), "TOTSALDI");
}

void TfrmStatisticheFatture::FormCreate()
{
    // This is set before the base FormCreate, so the first open sees "Tutte".
    cboPagato->setCurrentIndex(0);
    TfrmStatistiche::FormCreate();
    TitoliCampi(*Query, {{"DATA", "Data"}, {"NUMERO", "N°"}, {"DES_CLIENTE", "Cliente"}, {"TOTALE", "Totale"},
                         {"SALDO", "Saldo"}, {"INCASSO", "Incasso"}, {"FLAG_PAGATO", "Pagato?"}});
    // findField gives null when the field is absent, so the alignment is set only when the field
    // exists.
    if (Field* pagato = Query->findField(QStringLiteral("FLAG_PAGATO")))
        pagato->alignment = FieldAlignment::Center;
    ColonneGriglia(*Griglia, {QStringLiteral("DATA"), QStringLiteral("NUMERO"), QStringLiteral("DES_CLIENTE"), QStringLiteral("TOTALE"),
                              QStringLiteral("SALDO"), QStringLiteral("INCASSO"), QStringLiteral("FLAG_PAGATO")});
    // Section 2 is the third of the columns just listed, the client's name, and it takes the spare
    // width.
    Griglia->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
}

void TfrmStatisticheFatture::QueryBeforeOpen()
{
    Query->setParam(QStringLiteral("ANNO"), GetMaster()->GetAnnoCorrente());
    // The client parameter takes the chosen company's SIGLA from the shared company lookup.
    Query->setParam(QStringLiteral("C_CLIENTE"), SiglaScelta());
    // Index 0 ("Tutte") passes NULL, index 1 passes "S" and index 2 passes "N"; any other index
    // leaves the parameter as it was.
    switch (cboPagato->currentIndex()) {
    case 0: Query->setParam(QStringLiteral("FLAG_PAGATO"), QVariant()); break;
    case 1: Query->setParam(QStringLiteral("FLAG_PAGATO"), QStringLiteral("S")); break;
    case 2: Query->setParam(QStringLiteral("FLAG_PAGATO"), QStringLiteral("N")); break;
    default: break;
    }
    Query->setParam(QStringLiteral("DAL"), dtpDal->date());
    Query->setParam(QStringLiteral("AL"), dtpAl->date());
}

QString TfrmStatisticheFatture::SelectTotali()
{
    FTotaliAperti = true;
    // The names TOTTOTALI and TOTSALDI match the fields bound to eTotale and eSaldo.
    return TfrmStatistiche::SelectTotali() + QStringLiteral(", SUM(TOTALE) AS TOTTOTALI, SUM(SALDO) AS TOTSALDI");
}

QString TfrmStatisticheFatture::CampiStampa()
{
    const QString campi = TfrmStatistiche::CampiStampa();
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("Data|DATA|C|80\r\nN°|NUMERO|R|60\r\nCliente|DES_CLIENTE|L|160\r\n"
                                                "Totale|TOTALE|R|70|M\r\nSaldo|SALDO|R|70|M\r\nPag?|FLAG_PAGATO|C|40\r\n"
                                                "Incasso|INCASSO|L|100\r\n");
}

QString TfrmStatisticheFatture::TitoloStampa()
{
    const QString titolo = TfrmStatistiche::TitoloStampa();
    if (!titolo.isEmpty())
        return titolo;
    QString riga;
    // Example: with no company and "Non pagate", the line after the title is " Stato pagamento:
    // Non pagate dal ... al ...", with a leading space.
    if (SceltaAzienda->Scelta())
        riga += QStringLiteral(" Azienda: ") + SceltaAzienda->Testo();
    riga += QStringLiteral(" Stato pagamento: ") + cboPagato->currentText();
    riga += QStringLiteral(" dal ") + DataTesto(dtpDal) + QStringLiteral(" al ") + DataTesto(dtpAl);
    return QStringLiteral("Riepilogo Fatture\r\n") + riga;
}

QString TfrmStatisticheFatture::TotaliStampa()
{
    // Gives one CRLF-ended line per total, each after its own prefix.
    return QStringLiteral("4|") + eTotale->text() + QStringLiteral("\r\n5|") + eSaldo->text() + QStringLiteral("\r\n");
}
