/*
 * Sets up the activity summary: periods counted back from today, and rows from
 * VIS_STATISTICHE_LAVORATORI joined to AZIENDE, filtered by company, worker, exam, vaccine and
 * dates. The worker lookup is a detail of Clienti, so its list follows the company row, and a
 * company change clears the chosen worker. The totals panel is hidden, and the print title lists
 * every filter that is chosen.
 */
#include "StatisticheAttivita.h"

#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"

#include <QDateEdit>

TfrmStatisticheAttivita::TfrmStatisticheAttivita(QWidget* parent)
    : TfrmStatistiche(parent, false, {QStringLiteral("Ultimo mese"), QStringLiteral("Ultimi 3 mesi"), QStringLiteral("Ultimi 6 mesi")})
{
    setObjectName(QStringLiteral("frmStatisticheAttivita"));
    // fromUtf8 keeps the accented letter of the title.
    setWindowTitle(QString::fromUtf8("Riepilogo Attività"));
    // The company's sigla as the user typed it beside the rows, which name it by the archive's key.
    Query->setSql(QStringLiteral("SELECT S.*, A.SIGLAUTENTE FROM VIS_STATISTICHE_LAVORATORI (\n    :SIGLAAZIENDA_IN,\n"
                                 "    :C_LAVORATORE,\n    :C_ESAME,\n    :C_VACCINO,\n    :DAL,\n    :AL) S\n"
                                 "JOIN AZIENDE A ON A.SIGLA = S.SIGLAAZIENDA_OUT"));
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("SIGLAUTENTE"), QStringLiteral("DES_RAGIONESOCIALE"),
                                              QStringLiteral("DES_LAVORATORE"), QStringLiteral("DATANASCITA"),
                                              QStringLiteral("DESCRIZIONE"), QStringLiteral("VALORE")}));
    // SIGLAUTENTE comes from the join, so the default order is by the sigla the user sees.
    Query->setOrderingItemNo(1);
    connect(Query, &Dataset::beforeOpen, this, &TfrmStatisticheAttivita::QueryBeforeOpen);

    // Each lookup gets one ordering item, its display field, selected as item 1.
    auto query = [this](const char* nome, const char* sql, const char* ordine) {
        auto* q = new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
        q->setOrderingItems(VociOrdinamento({QString::fromLatin1(ordine)}));
        q->setOrderingItemNo(1);
        return q;
    };
    Lavoratori = query("Lavoratori", "SELECT *\nFROM AZIENDE_LAVORATORI", "NOMINATIVO");
    // This is a master-detail link on DsClienti: SIGLAAZIENDA of each worker row must equal the
    // SIGLA of Clienti's current row, so the worker list is that company's.
    Lavoratori->setMasterSource(DsClienti);
    Lavoratori->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    DsLavoratori = new DataSource(Lavoratori, this);
    DsLavoratori->setObjectName(QStringLiteral("DsLavoratori"));
    Esami = query("Esami", "SELECT *\nFROM ESAMI", "DESCRIZIONE");
    Vaccini = query("Vaccini", "SELECT *\nFROM VACCINI", "DESCRIZIONE");

    // Only the worker list drops down as a table with columns; exams and vaccines show their
    // description alone.
    SceltaLavoratore = NuovaScelta("LULavoratore", QStringLiteral("Lavoratore"), Lavoratori, QStringLiteral("NOMINATIVO"),
                                   ColonneTendinaLavoratori());
    SceltaEsame = NuovaScelta("LUEsame", QStringLiteral("Esame"), Esami, QStringLiteral("DESCRIZIONE"));
    SceltaVaccino = NuovaScelta("LUVaccino", QStringLiteral("Vaccino"), Vaccini, QStringLiteral("DESCRIZIONE"));
    // Each combo is the parent that TSceltaLookup was given in its constructor.
    LULavoratore = static_cast<LookupCombo*>(SceltaLavoratore->parent());
    LUEsame = static_cast<LookupCombo*>(SceltaEsame->parent());
    LUVaccino = static_cast<LookupCombo*>(SceltaVaccino->parent());
    // Another company's workers: the chosen one is not among them.
    connect(SceltaAzienda, &TSceltaLookup::Cambiata, SceltaLavoratore, &TSceltaLookup::Svuota);
    // No total is added on this form, so the totals row stays out of sight.
    Panel2->hide();
}

void TfrmStatisticheAttivita::FormCreate()
{
    // The base FormCreate opens the five datasets of DaAprire before these registrations.
    TfrmStatistiche::FormCreate();
    RegistraQuery(Lavoratori, TTabella::AziendeLavoratori);
    RegistraQuery(Esami, TTabella::Esami);
    RegistraQuery(Vaccini, TTabella::Vaccini);
    TitoliCampi(*Lavoratori, {{"NOMINATIVO", "Lavoratore"}, {"SESSO", "Sesso"}, {"DATANASCITA", "Data nascita"}, {"NOTEBREVI", "Note"}});
    TitoliCampi(*Esami, {{"DESCRIZIONE", "Esame"}});
    TitoliCampi(*Vaccini, {{"DESCRIZIONE", "Vaccino"}});
    TitoliCampi(*Query, {{"SIGLAUTENTE", "Sigla Azienda"}, {"DES_RAGIONESOCIALE", "Azienda"}, {"DES_LAVORATORE", "Lavoratore"},
                         {"DATANASCITA", "Data Nascita"}, {"DESCRIZIONE", "Descrizione"}, {"VALORE", "Valore"}});
    ColonneGriglia(*Griglia, {QStringLiteral("SIGLAUTENTE"), QStringLiteral("DES_RAGIONESOCIALE"), QStringLiteral("DES_LAVORATORE"),
                              QStringLiteral("DATANASCITA"), QStringLiteral("DESCRIZIONE"), QStringLiteral("VALORE")});
}

void TfrmStatisticheAttivita::QueryBeforeOpen()
{
    // A lookup yields its row's CODICE only when its combo has a choice, and NULL otherwise.
    auto codice = [](const TSceltaLookup* scelta, Dataset* lookup) {
        return scelta->Scelta() ? lookup->fieldByName(QStringLiteral("CODICE"))->value() : QVariant();
    };
    // SIGLAAZIENDA_IN takes the archive key of the chosen company.
    Query->setParam(QStringLiteral("SIGLAAZIENDA_IN"), SiglaScelta());
    Query->setParam(QStringLiteral("C_LAVORATORE"), codice(SceltaLavoratore, Lavoratori));
    Query->setParam(QStringLiteral("C_ESAME"), codice(SceltaEsame, Esami));
    Query->setParam(QStringLiteral("C_VACCINO"), codice(SceltaVaccino, Vaccini));
    Query->setParam(QStringLiteral("DAL"), dtpDal->date());
    Query->setParam(QStringLiteral("AL"), dtpAl->date());
}

QString TfrmStatisticheAttivita::SelectTotali()
{
    FTotaliAperti = true;
    // Adds the row count, though no panel shows it on this form.
    return TfrmStatistiche::SelectTotali() + QStringLiteral(", COUNT(*) AS TOTEVENTI");
}

QString TfrmStatisticheAttivita::CampiStampa()
{
    const QString campi = TfrmStatistiche::CampiStampa();
    // Same rule as the other summaries: the base's layout when it is non-empty, else these five
    // columns.
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Azienda|DES_RAGIONESOCIALE|L|200\r\nLavoratore|DES_LAVORATORE|L|200\r\n"
                                             "Data Nascita|DATANASCITA|C|80\r\nDescrizione|DESCRIZIONE|L|280\r\n"
                                             "Valore|VALORE|R|60\r\n");
}

QString TfrmStatisticheAttivita::TitoloStampa()
{
    const QString titolo = TfrmStatistiche::TitoloStampa();
    if (!titolo.isEmpty())
        return titolo;
    QString testo = QString::fromUtf8("Riepilogo Attività - dal ") + DataTesto(dtpDal) + QStringLiteral(" al ") + DataTesto(dtpAl)
                    + QStringLiteral("\r\n");
    const std::pair<const char*, const TSceltaLookup*> scelte[] = {
        {"Azienda: ", SceltaAzienda}, {"Lavoratore: ", SceltaLavoratore}, {"Esame: ", SceltaEsame}, {"Vaccino: ", SceltaVaccino}};
    // Each chosen filter adds its label and text, followed by a space. Example: a company and an
    // exam chosen give "Azienda: X Esame: Y " on the second line; with none chosen, that line
    // stays empty after the CRLF.
    for (const auto& [etichetta, scelta] : scelte)
        if (scelta->Scelta())
            testo += QLatin1String(etichetta) + scelta->Testo() + QLatin1Char(' ');
    return testo;
}
