/*
 * Sets up the agenda summary: periods counted forward from today, and rows from the stored
 * procedure VIS_EVENTI filtered by the chosen company and the two dates. The totals row shows a
 * count of the events. The print is landscape, with its own default columns and title.
 */
#include "StatisticheAgenda.h"

#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QDateEdit>
#include <QLabel>

TfrmStatisticheAgenda::TfrmStatisticheAgenda(QWidget* parent)
    : TfrmStatistiche(parent, true, {QStringLiteral("Prossimo mese"), QStringLiteral("Prossimi 3 mesi"), QStringLiteral("Prossimi 6 mesi")})
{
    setObjectName(QStringLiteral("frmStatisticheAgenda"));
    setWindowTitle(QStringLiteral("Riepilogo Eventi Agenda"));
    QStringList voci = VociOrdinamento({QStringLiteral("SIGLAAZIENDA"), QStringLiteral("DES_RAGIONESOCIALE"), QStringLiteral("C_EVENTO"),
                                        QStringLiteral("DES_EVENTO"), QStringLiteral("FLAG_TIPO"), QStringLiteral("DES_LAVORATORE"),
                                        QStringLiteral("DATANASCITA"), QStringLiteral("DATA")});
    // The procedure answers in date order: the list's own item sorts nothing, so its first screen
    // comes without reading every event of the period.
    voci[7] = QStringLiteral("DATA=;DATA DESC");
    Query->setOrderingItems(voci);
    // Ordering items are numbered from 1, so item 8 is voci[7], the DATA entry rewritten above.
    Query->setOrderingItemNo(8);
    connect(Query, &Dataset::beforeOpen, this, &TfrmStatisticheAgenda::QueryBeforeOpen);
    // TOTEVENTI is the column that SelectTotali adds to the count query.
    eEventi = AggiungiTotale("eEventi", QStringLiteral("Tot. Eventi"), "TOTEVENTI");
}

void TfrmStatisticheAgenda::FormCreate()
{
    // The SQL is set before the base FormCreate, which prepares Query at its end.
    Query->setSql(QStringLiteral("SELECT * FROM VIS_EVENTI (\n:SIGLAAZIENDA, :DAL, :AL, 'S')"));
    TfrmStatistiche::FormCreate();
    TitoliCampi(*Query, {{"SIGLAAZIENDA", "Sigla Azienda"}, {"DES_RAGIONESOCIALE", "Azienda"}, {"DES_EVENTO", "Evento"},
                         {"FLAG_TIPO", "Tipologia"}, {"DES_LAVORATORE", "Lavoratore"}, {"DATANASCITA", "Data Nascita"},
                         {"DATA", "Data"}, {"NOTEBREVI", "Note brevi"}});
    ColonneGriglia(*Griglia, {QStringLiteral("DATA"), QStringLiteral("DES_RAGIONESOCIALE"), QStringLiteral("DES_EVENTO"),
                              QStringLiteral("FLAG_TIPO"), QStringLiteral("DES_LAVORATORE"), QStringLiteral("DATANASCITA"),
                              QStringLiteral("NOTEBREVI")});
}

void TfrmStatisticheAgenda::QueryBeforeOpen()
{
    // Parameters are read at every open, so they follow the filters as they stand when Visualizza
    // is pressed.
    Query->setParam(QStringLiteral("SIGLAAZIENDA"), SiglaScelta());
    Query->setParam(QStringLiteral("DAL"), dtpDal->date());
    Query->setParam(QStringLiteral("AL"), dtpAl->date());
}

QString TfrmStatisticheAgenda::SelectTotali()
{
    FTotaliAperti = true;
    // Appends the event count to the base's select list.
    return TfrmStatistiche::SelectTotali() + QStringLiteral(", COUNT(*) AS TOTEVENTI");
}

QString TfrmStatisticheAgenda::CampiStampa()
{
    const QString campi = TfrmStatistiche::CampiStampa();
    // A non-empty layout from the base wins; otherwise there is one CRLF-ended line per printed
    // column, starting with its caption and field.
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Data|DATA|C|80\r\nAzienda|DES_RAGIONESOCIALE|L|200\r\n"
                                             "Lavoratore|DES_LAVORATORE|L|200\r\nData Nascita|DATANASCITA|C|80\r\n"
                                             "Tipo evento|DES_EVENTO|L|200\r\nNote|NOTEBREVI|L|60\r\n");
}

QString TfrmStatisticheAgenda::TitoloStampa()
{
    const QString titolo = TfrmStatistiche::TitoloStampa();
    if (!titolo.isEmpty())
        return titolo;
    QString testo = QStringLiteral("Riepilogo Eventi Agenda - dal ") + DataTesto(dtpDal) + QStringLiteral(" al ") + DataTesto(dtpAl);
    // Example: with a company chosen, the title gets a second line with "Azienda: " and the
    // combo's text.
    if (SceltaAzienda->Scelta())
        testo += QStringLiteral("\r\nAzienda: ") + SceltaAzienda->Testo();
    return testo;
}

QString TfrmStatisticheAgenda::TotaliStampa()
{
    // Prints the count as shown in eEventi, after its prefix.
    return QStringLiteral("1|") + eEventi->text();
}
