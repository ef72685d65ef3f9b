// The product's vocabulary of the templates: value tags, conditions and functions.

#include "RTFReport.h"

#include "db/Dataset.h"
#include "db/MemDataset.h"

namespace {

// Answers the template engine for the product's documents. ValoreTag lets the base resolve a tag
// first, then handles four named tags: it builds two RTF tables from summary queries, words an
// exam's periodicity, and repositions the worker queries on the current selected visit.
// ValutaCondizione maps named conditions to checks on the current rows of the form's queries, and
// falls back to "has rows" for an open direct child data set of that name. EseguiFunzione reopens
// the health report's summaries on the current report, kind of visit and department. Every result
// depends on where the template currently stands in the queries it is walking.
const QList<TCellaRTF> ColonneMansioniRischiEsami{{QStringLiteral("Mansione"), 45, QStringLiteral("L")},
                                                   {QStringLiteral("Rischio"), 45, QStringLiteral("L")},
                                                   {QStringLiteral("Esame"), 45, QStringLiteral("L")},
                                                   {QString::fromUtf8("Periodicità"), 35, QStringLiteral("L")}};
// Seven columns, in the same order as the fields TabellaEsami reads: the description is
// left-aligned and the six counts are right-aligned.
const QList<TCellaRTF> ColonneEsami{{QStringLiteral("Esame"), 50, QStringLiteral("L")},
                                    {QStringLiteral("Totale"), 20, QStringLiteral("R")},
                                    {QStringLiteral("Positivi"), 20, QStringLiteral("R")},
                                    {QStringLiteral("Negativi"), 20, QStringLiteral("R")},
                                    {QStringLiteral("Non Attendibili"), 20, QStringLiteral("R")},
                                    {QStringLiteral("Normali"), 20, QStringLiteral("R")},
                                    {QStringLiteral("Alterati"), 20, QStringLiteral("R")}};

// These helpers read the current record of the query, so callers must position it first.
QString Testo(AbstractDataset* q, const char* campo) { return q->fieldByName(QLatin1String(campo))->asString(); }
qint64 Intero(AbstractDataset* q, const char* campo) { return q->fieldByName(QLatin1String(campo))->asInteger(); }
bool HaRighe(AbstractDataset* q) { return q->recordCount() > 0; }

// A row of a table: each value in its column's width and alignment.
QList<TCellaRTF> Riga(const QList<TCellaRTF>& colonne, const QStringList& valori)
{
    // Copying the columns carries each width and alignment into the row. A missing value gives an
    // empty cell, because QStringList::value returns an empty string out of range, and extra
    // values are dropped.
    QList<TCellaRTF> riga = colonne;
    for (int i = 0; i < riga.size(); ++i)
        riga[i].Testo = valori.value(i);
    return riga;
}

} // namespace

QString TfrmRTFReport::TestoPeriodicita(const QString& Tipo, int Frequenza, bool Tabella)
{
    // Trimming lets space-padded codes match, but the fallback at the end returns the untrimmed
    // Tipo.
    const QString tipo = Tipo.trimmed();
    if (tipo == QLatin1String("UT"))
        return QStringLiteral("Primo controllo e su richiesta");
    if (tipo == QLatin1String("AO"))
        return QStringLiteral("All'occorrenza");
    // Example: Tipo "MM", Frequenza 6 gives "6 mesi" as a table cell, or "Ogni 6 mesi" as text.
    static const std::pair<const char*, const char*> Unita[] = {
        {"GG", "giorni"}, {"SS", "settimane"}, {"MM", "mesi"}, {"AA", "anni"}};
    for (const auto& [codice, unita] : Unita)
        if (tipo == QLatin1String(codice)) {
            const QString testo = QString::number(Frequenza) + QLatin1Char(' ') + QLatin1String(unita);
            return Tabella ? testo : QStringLiteral("Ogni ") + testo;
        }
    // An unknown code shows as itself in a table cell and as nothing in running text.
    return Tabella ? Tipo : QString();
}

bool TfrmRTFReport::ValoreTag(const QString& Tag, TagValue& Valore)
{
    // The base resolves the tag first and its result is returned unchanged, so the branches below
    // only replace Valore and never change whether the tag counts as known.
    const bool risultato = TfrmRTFReportBASE::ValoreTag(Tag, Valore);
    if (Tag == QLatin1String("Aziende_Trova_Esami_Rischio_Mansione_Periodicita")) {
        Valore.text = TestoPeriodicita(Testo(Aziende_Trova_Esami_Rischio_Mansione, "TIPOPERIODICITA"),
                                       int(Intero(Aziende_Trova_Esami_Rischio_Mansione, "FREQUENZAPERIODICITA")), false);
    } else if (Tag == QLatin1String("TabellaMansioniRischiEsami")) {
        Valore = {TabellaMansioniRischiEsami(), true};
    } else if (Tag == QLatin1String("TrovaVisita")) {
        // This only repositions the queries and leaves Valore as the base set it, so the template
        // can read the visit's fields afterwards.
        TrovaVisita();
    } else if (Tag == QLatin1String("TabellaEsami")) {
        Valore = {TabellaEsami(), true};
    }
    return risultato;
}

QString TfrmRTFReport::TabellaMansioniRischiEsami()
{
    // The heading is written even when there are no jobs. There is one row per exam of each risk
    // of each job, as the three queries stand after each move, and all three cursors end at eof.
    QString tabella = IntestazioneTabellaRTF(ColonneMansioniRischiEsami, 0, 1);
    for (Aziende_Trova_Mansioni->first(); !Aziende_Trova_Mansioni->eof(); Aziende_Trova_Mansioni->next())
        for (Aziende_Trova_Rischi_Mansione->first(); !Aziende_Trova_Rischi_Mansione->eof();
             Aziende_Trova_Rischi_Mansione->next())
            for (Aziende_Trova_Esami_Rischio_Mansione->first(); !Aziende_Trova_Esami_Rischio_Mansione->eof();
                 Aziende_Trova_Esami_Rischio_Mansione->next()) {
                const QStringList valori{
                    Testo(Aziende_Trova_Mansioni, "DES_MANSIONE"), Testo(Aziende_Trova_Rischi_Mansione, "DES_RISCHIO"),
                    Testo(Aziende_Trova_Esami_Rischio_Mansione, "DES_ESAME"),
                    TestoPeriodicita(Testo(Aziende_Trova_Esami_Rischio_Mansione, "TIPOPERIODICITA"),
                                     int(Intero(Aziende_Trova_Esami_Rischio_Mansione, "FREQUENZAPERIODICITA")), true)};
                tabella += RigaTabellaRTF(Riga(ColonneMansioniRischiEsami, valori), 0, false);
            }
    return tabella + FineTabellaRTF();
}

QString TfrmRTFReport::TabellaEsami()
{
    // An empty summary yields no table and no heading at all.
    if (!HaRighe(RiepilogoEsami))
        return {};
    QString tabella = IntestazioneTabellaRTF(ColonneEsami, 0, 1);
    for (RiepilogoEsami->first(); !RiepilogoEsami->eof(); RiepilogoEsami->next()) {
        QStringList valori;
        for (const char* campo : {"DESCRIZIONE", "TOTALE", "POSITIVI", "NEGATIVI", "NONATTENDIBILI", "NORMALI", "ALTERATI"})
            valori << Testo(RiepilogoEsami, campo);
        tabella += RigaTabellaRTF(Riga(ColonneEsami, valori), 0, false);
    }
    return tabella + FineTabellaRTF();
}

void TfrmRTFReport::TrovaVisita()
{
    // These are the key of the current selected visit; the template walks VisiteSelezionate and
    // asks for this tag on each line.
    const QVariant sigla = VisiteSelezionate->fieldByName(QStringLiteral("SiglaAzienda"))->value();
    const QVariant lavoratore = VisiteSelezionate->fieldByName(QStringLiteral("C_Lavoratore"))->value();
    const QVariant visita = VisiteSelezionate->fieldByName(QStringLiteral("C_Visita"))->value();
    const QList<Dataset*> queries{Aziende_Lavoratori,
                                  Aziende_Lavoratori_Rischi,
                                  Aziende_Lavoratori_Visite,
                                  Aziende_Lavoratori_Visite_Esami,
                                  Aziende_Lav_Visite_Prescrizioni,
                                  Aziende_Lav_Visite_Limitazioni};
    for (Dataset* q : queries) {
        q->close();
        q->setParam(QStringLiteral("SIGLAAZIENDA"), sigla);
        // The worker query takes the worker as CODICE, the risk query takes only the worker, and
        // the four visit queries also take the visit as CODICE.
        if (q == Aziende_Lavoratori) {
            q->setParam(QStringLiteral("CODICE"), lavoratore);
        } else {
            q->setParam(QStringLiteral("C_LAVORATORE"), lavoratore);
            if (q != Aziende_Lavoratori_Rischi)
                q->setParam(QStringLiteral("CODICE"), visita);
        }
        q->open();
    }
}

// ---- Conditions ------------------------------------------------------------------------------------

bool TfrmRTFReport::RiepilogoReparto(const QString& Quale)
{
    // The summary is opened for the department on the current row of Aziende_Reparti and Quale,
    // read once, and closed again. Because it is closed, the fallback at the end of
    // ValutaCondizione never counts it as an open set.
    RiepilogoVarieReparto->close();
    RiepilogoVarieReparto->setParam(QStringLiteral("C_REPARTO"), Aziende_Reparti->fieldByName(QStringLiteral("C_REPARTO"))->value());
    RiepilogoVarieReparto->setParam(QStringLiteral("QUALE"), Quale);
    RiepilogoVarieReparto->open();
    // VALORE above zero means that the department had visits of that kind.
    const bool risultato = Intero(RiepilogoVarieReparto, "VALORE") > 0;
    RiepilogoVarieReparto->close();
    return risultato;
}

bool TfrmRTFReport::ValutaCondizione(const QString& Condizione, bool& Risultato)
{
    // The default of false is what an unmatched name leaves behind.
    Risultato = false;
    static const std::pair<const char*, const char*> Reparto[] = {
        {"RiepilogoPeriodicheReparto", "PERIODICHE"}, {"RiepilogoPreventiveReparto", "PREVENTIVE"},
        {"RiepilogoCambiMansioneReparto", "MANSIONE"}, {"RiepilogoAssenzeReparto", "ASSENZE"},
        {"RiepilogoPsicotropeReparto", "PSICOTROPE"},  {"RiepilogoPreAssReparto", "PREASS"},
    };
    // Each of these six fixed names picks the kind of visit directly, while "RiepilogoReparto"
    // below takes the kind from the current row of TipiVisite.
    for (const auto& [nome, quale] : Reparto)
        if (Condizione == QLatin1String(nome)) {
            Risultato = RiepilogoReparto(QLatin1String(quale));
            return true;
        }
    // Both need a visit; a visit of type "A" for another reason, or of another type for the drugs
    // check, is neither.
    const auto visita = [this](bool psicotropa) {
        if (!HaRighe(Aziende_Lavoratori_Visite))
            return false;
        const bool tipoA = Testo(Aziende_Lavoratori_Visite, "FLAG_PREVENTIVA") == QLatin1String("A");
        const bool motivoD = Testo(Aziende_Lavoratori_Visite, "FLAG_MOTIVAZIONE") == QLatin1String("D");
        // Example: "A" with reason "D" makes Psicotropa true and NotPsicotropa false. "A" with
        // another reason makes both false, and so does a visit with no rows.
        return psicotropa ? tipoA && motivoD : !tipoA && !motivoD;
    };
    const auto aliquotaNulla = [this] {
        // Read in place: the template may be walking the VAT lines.
        FattureIVA->fetchAll();
        const int aliquota = FattureIVA->fieldByName(QStringLiteral("ALIQUOTA"))->index();
        const int imponibile = FattureIVA->fieldByName(QStringLiteral("IMPONIBILE"))->index();
        // Only the first zero-rate line decides. With lines (rate 22, taxable 100), (0, 0), (0,
        // 50) the result is false.
        for (int r = 0; r < FattureIVA->fetchedCount(); ++r)
            if (FattureIVA->valueAt(r, aliquota).toDouble() == 0)
                return FattureIVA->valueAt(r, imponibile).toDouble() > 0;
        return false;
    };
    const std::pair<const char*, std::function<bool()>> condizioni[] = {
        {"RiepilogoReparto", [this] { return RiepilogoReparto(Testo(TipiVisite, "TIPO")); }},
        {"Controlli8AB", [this] { return Intero(RiepilogoContatori, "CNT_FLAG_8AB") > 0; }},
        {"Riepilogo", [this] { return Intero(Riepilogo, "VALORE") > 0; }},
        {"RiepilogoPrescrizioni", [this] { return HaRighe(RiepilogoPrescrizioni); }},
        {"RiepilogoLimitazioni", [this] { return HaRighe(RiepilogoLimitazioni); }},
        {"RiepilogoAudio", [this] { return Intero(RiepilogoAudio, "TOTALE") > 0; }},
        {"RiepilogoSpiro", [this] { return Intero(RiepilogoSpiro, "TOTALE") > 0; }},
        {"AliquotaNulla", aliquotaNulla},
        {"ImpostaNulla", [this] { return FattureIVA->fieldByName(QStringLiteral("ALIQUOTA"))->asFloat() == 0; }},
        {"NotImpostaNulla", [this] { return FattureIVA->fieldByName(QStringLiteral("ALIQUOTA"))->asFloat() != 0; }},
        {"NotScontoNullo", [this] { return Fatture->fieldByName(QStringLiteral("SCONTO"))->asFloat() != 0; }},
        {"NotContributoNullo", [this] { return Fatture->fieldByName(QStringLiteral("CONTRIBUTO"))->asFloat() != 0; }},
        {"PrescrizioniLimitazioni",
         [this] { return HaRighe(Aziende_Lav_Visite_Prescrizioni) || HaRighe(Aziende_Lav_Visite_Limitazioni); }},
        {"Prescrizioni", [this] { return HaRighe(Aziende_Lav_Visite_Prescrizioni); }},
        {"Limitazioni", [this] { return HaRighe(Aziende_Lav_Visite_Limitazioni); }},
        {"Psicotropa", [visita] { return visita(true); }},
        {"NotPsicotropa", [visita] { return visita(false); }},
    };
    // This table is searched only after the department names, and the first match wins.
    for (const auto& [nome, valuta] : condizioni)
        if (Condizione == QLatin1String(nome)) {
            Risultato = valuta();
            return true;
        }
    // Any other open data set of the document by its name: true when it has rows, so a block and
    // its heading print only with something under them.
    if (AbstractDataset* dati = findChild<AbstractDataset*>(Condizione, Qt::FindDirectChildrenOnly); dati && dati->isOpen())
        Risultato = HaRighe(dati);
    // The method always reports the condition as handled, so an unknown name silently evaluates to
    // false.
    return true;
}

// ---- Functions -------------------------------------------------------------------------------------

// A summary reopened on the current report and kind of visit, and department when asked.
void TfrmRTFReport::RiapriRiepilogo(Dataset* Q, bool ConReparto)
{
    // The report's key comes from the current row of Aziende_Relazioni, and its CODICE field feeds
    // the C_RELAZIONE parameter.
    Q->close();
    for (const auto& [parametro, campo] : {std::pair{"SIGLAAZIENDA", "SIGLAAZIENDA"}, {"ANNO", "ANNO"}, {"C_RELAZIONE", "CODICE"}})
        Q->setParam(QLatin1String(parametro), Aziende_Relazioni->fieldByName(QLatin1String(campo))->value());
    // TIPOLOGIA is the kind of visit on the current row of TipiVisite, so the template must stand
    // on a kind before calling.
    Q->setParam(QStringLiteral("TIPOLOGIA"), TipiVisite->fieldByName(QStringLiteral("TIPO"))->value());
    if (ConReparto)
        Q->setParam(QStringLiteral("C_REPARTO"), Aziende_Reparti->fieldByName(QStringLiteral("C_REPARTO"))->value());
    Q->open();
}

bool TfrmRTFReport::EseguiFunzione(const QString& Nome, const QString& Argomenti, TagValue& Valore)
{
    Q_UNUSED(Argomenti);
    // Neither function yields a value, so both print nothing where they are called.
    Valore = {};
    // Function names match in any letter case. An unknown name does nothing but still reports
    // success.
    const QString nome = Nome.toUpper();
    // SETRIEPILOGO reopens only the general summary, without a department, while SETREPARTO
    // reopens the nine per-department summaries for the current row of Aziende_Reparti.
    if (nome == QLatin1String("SETRIEPILOGO"))
        RiapriRiepilogo(Riepilogo, false);
    else if (nome == QLatin1String("SETREPARTO"))
        for (Dataset* q : {RiepilogoEsiti, RiepilogoLimitazioni, RiepilogoPrescrizioni, RiepilogoAudio, RiepilogoSpiro,
                           RiepilogoEsami, RiepilogoTipoReparto, RiepilogoEsamiSp, RiepilogoSostanze})
            RiapriRiepilogo(q, true);
    return true;
}
