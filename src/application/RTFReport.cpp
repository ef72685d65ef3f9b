/*
 * Produces the product's documents from templates. The constructor prepares every query on the
 * form's own transaction, and some of them are linked to a master whose current row supplies their
 * parameters. Each Stampa method sets its queries' parameters through Imposta and points the save
 * dialog at the company's folder through CartellaAzienda. It then hands the datasets, the template
 * and the file name to CreaDocumento. StampaFattura also routes the dialogs through TFileScelto to
 * learn where the document was saved, then copies it to a second folder.
 */
#include "RTFReport.h"

#include "FunzioniArchivi.h"
#include "HeaderBase.h"
#include "MasterBase.h"

#include "core/Paths.h"
#include "core/ReplacingFile.h"
#include "core/UiServices.h"
#include "db/Dataset.h"
#include "db/MemDataset.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The kinds of the twelve kind summaries, in their order, with the ending of their names.
const std::pair<const char*, const char*> TipiRiepilogo[] = {
    {"PREVENTIVE", "Preventive"}, {"PERIODICHE", "Periodiche"}, {"MANSIONE", "CambiMansione"},
    {"ASSENZA", "Assenze"},       {"PSICOTROPE", "Psicotrope"}, {"PREASS", "PreAss"},
};

// Collects the names that follow ':' in the SQL, each once regardless of case, in order of first
// appearance. For ':SIGLAAZIENDA, :ANNO, :C_RELAZIONE, :C_REPARTO' it gives those four names.
// Query uses them to know which parameters a master may supply.
QStringList NomiParametri(const QString& sql)
{
    // A name starts with a letter or '_' and continues with letters, digits or '_'; the capture
    // leaves out the colon.
    static const QRegularExpression parametro(QStringLiteral(":([A-Za-z_][A-Za-z_0-9]*)"));
    QStringList nomi;
    for (const QRegularExpressionMatch& m : parametro.globalMatch(sql))
        if (!nomi.contains(m.captured(1), Qt::CaseInsensitive))
            nomi << m.captured(1);
    return nomi;
}

// While it lives, the dialogs and messages go to the services installed before it, and it keeps the
// file the save dialog answered: the document the user chose.
class TFileScelto : public UiServices {
public:
    // m_ui is declared before m_prima, so it is bound to the services in place before install
    // replaces them with this object. With the declarations swapped, m_ui would refer to this
    // object and every forwarding call would come back to it.
    TFileScelto() : m_ui(UiServices::instance()), m_prima(UiServices::install(this)) {}
    // Restoring the earlier services in the destructor limits the capture to the object's scope.
    ~TFileScelto() override { UiServices::install(m_prima); }
    // Not copyable, because a copy would restore the earlier services a second time.
    TFileScelto(const TFileScelto&) = delete;
    TFileScelto& operator=(const TFileScelto&) = delete;

    QString saveFileName(const QString& caption, const QString& fileName, const QString& filter,
                         const QString& defaultSuffix = QString()) override
    {
        // Records every answer, so Scelto holds the last file name the save dialog returned.
        return Scelto = m_ui.saveFileName(caption, fileName, filter, defaultSuffix);
    }
    // This and every other service pass straight to the services that were installed earlier.
    UiButton message(const QString& text, const QString& caption, MessageKind kind, UiButtons buttons,
                     UiButton defaultButton) override
    {
        return m_ui.message(text, caption, kind, buttons, defaultButton);
    }
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        return m_ui.inputQuery(caption, prompt, value);
    }
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return m_ui.openFileName(caption, folder, filter);
    }
    QString folderName(const QString& caption, const QString& folder) override { return m_ui.folderName(caption, folder); }
    int execDialog(QDialog& dialog) override { return m_ui.execDialog(dialog); }
    void printPreview(QDialog& preview) override { m_ui.printPreview(preview); }
    bool openUrl(const QUrl& url, const QString& failure) override { return m_ui.openUrl(url, failure); }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        return m_ui.startProgram(program, arguments);
    }
    void beep() override { m_ui.beep(); }
    void setHourglass(bool on) override { m_ui.setHourglass(on); }

    // Empty until a save dialog has been answered through this object.
    QString Scelto;

private:
    UiServices& m_ui;
    UiServices* m_prima;
};

} // namespace

// Every query shares the form's own transaction. chiaveAnno is the company-and-year filter shared
// by the inspection, surveillance-plan and report queries.
TfrmRTFReport::TfrmRTFReport(QWidget* parent) : TfrmRTFReportBASE(parent)
{
    setObjectName(QStringLiteral("frmRTFReport"));
    Tran = NuovaTransazione(this);
    const QString chiaveAnno = QStringLiteral(" WHERE SIGLAAZIENDA = :SIGLAAZIENDA AND ANNO = :ANNO");
    DatiGenerali = Query("DatiGenerali", QStringLiteral("SELECT * FROM VALORIDEFAULT"));
    Aziende = Query("Aziende", QStringLiteral("SELECT * FROM AZIENDE WHERE SIGLA = :SIGLA"));
    // The header and its detail both use the parameter CODICE, the header as its own key and the
    // detail as C_SOPRALLUOGO, so one Imposta call with the same three names sets both.
    Aziende_Sopralluoghi = Query("Aziende_Sopralluoghi",
                                 QStringLiteral("SELECT * FROM AZIENDE_SOPRALLUOGHI") + chiaveAnno +
                                     QStringLiteral(" AND CODICE = :CODICE"));
    Aziende_Sopralluoghi_Dett = Query("Aziende_Sopralluoghi_Dett",
                                      QStringLiteral("SELECT * FROM AZIENDE_SOPRALLUOGHI_DETT") + chiaveAnno +
                                          QStringLiteral(" AND C_SOPRALLUOGO = :CODICE ORDER BY CODICE"));
    Aziende_PianiSorveglianza = Query("Aziende_PianiSorveglianza",
                                      QStringLiteral("SELECT * FROM AZIENDE_PIANISORVEGLIANZA") + chiaveAnno +
                                          QStringLiteral(" AND CODICE = :CODICE"));
    Aziende_PianiSorveglianza_Dett = Query("Aziende_PianiSorveglianza_Dett",
                                           QStringLiteral("SELECT * FROM AZIENDE_PIANISORVEGLIANZA_DETT") +
                                               chiaveAnno + QStringLiteral(" AND C_PIANO = :CODICE ORDER BY CODICE"));
    // The same procedure text serves two details, one under Aziende_Trova_Rischi and one under
    // Aziende_Trova_Rischi_Mansione, each fed by its own master's row.
    const QString esamiRischio =
        QStringLiteral("SELECT * FROM AZIENDE_TROVA_ESAMI_RISCHIO(:SIGLAAZIENDA, :C_MANSIONE, :C_RISCHIO)");
    Aziende_Trova_Rischi =
        Query("Aziende_Trova_Rischi", QStringLiteral("SELECT * FROM AZIENDE_TROVA_RISCHI(:SIGLAAZIENDA)"));
    Aziende_Trova_Esami_Rischio = Query("Aziende_Trova_Esami_Rischio", esamiRischio, Aziende_Trova_Rischi);
    Aziende_Trova_Mansioni =
        Query("Aziende_Trova_Mansioni", QStringLiteral("SELECT * FROM AZIENDE_TROVA_MANSIONI(:SIGLAAZIENDA)"));
    Aziende_Trova_Rischi_Mansione =
        Query("Aziende_Trova_Rischi_Mansione",
              QStringLiteral("SELECT * FROM AZIENDE_TROVA_RISCHI_MANSIONE(:SIGLAAZIENDA, :C_MANSIONE)"),
              Aziende_Trova_Mansioni);
    Aziende_Trova_Esami_Rischio_Mansione =
        Query("Aziende_Trova_Esami_Rischio_Mansione", esamiRischio, Aziende_Trova_Rischi_Mansione);

    // chiaveVisita adds the visit to the worker's key, for the prescriptions and limitations of a
    // single visit.
    const QString chiaveLavoratore = QStringLiteral(" WHERE SIGLAAZIENDA = :SIGLAAZIENDA AND C_LAVORATORE = :C_LAVORATORE");
    const QString chiaveVisita = chiaveLavoratore + QStringLiteral(" AND C_VISITA = :CODICE");
    Aziende_Lavoratori = Query("Aziende_Lavoratori",
                               QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = :SIGLAAZIENDA "
                                              "AND CODICE = :CODICE"));
    Aziende_Lavoratori_Rischi = Query("Aziende_Lavoratori_Rischi",
                                      QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI_RISCHI") + chiaveLavoratore +
                                          QStringLiteral(" ORDER BY DES_RISCHIO"));
    Aziende_Lavoratori_Visite = Query("Aziende_Lavoratori_Visite",
                                      QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI_VISITE") + chiaveLavoratore +
                                          QStringLiteral(" AND CODICE = :CODICE"));
    Aziende_Lavoratori_Visite_Esami =
        Query("Aziende_Lavoratori_Visite_Esami",
              QStringLiteral("SELECT * FROM AZIENDE_LAV_VISITE_VIS_ESAMI(:SIGLAAZIENDA, :C_LAVORATORE, :CODICE)"));
    Aziende_Lav_Visite_Prescrizioni = Query("Aziende_Lav_Visite_Prescrizioni",
                                            QStringLiteral("SELECT * FROM AZIENDE_LAV_VISITE_PRESCRIZIONI") +
                                                chiaveVisita + QStringLiteral(" ORDER BY DES_PRESCRIZIONE"));
    Aziende_Lav_Visite_Limitazioni = Query("Aziende_Lav_Visite_Limitazioni",
                                           QStringLiteral("SELECT * FROM AZIENDE_LAV_VISITE_LIMITAZIONI") +
                                               chiaveVisita + QStringLiteral(" ORDER BY DES_LIMITAZIONE"));

    Aziende_Reparti = Query("Aziende_Reparti", QStringLiteral("SELECT * FROM AZIENDE_REPARTI WHERE SIGLAAZIENDA = "
                                                              ":SIGLAAZIENDA ORDER BY DES_REPARTO"));
    Aziende_Reparti_Esami =
        Query("Aziende_Reparti_Esami",
              QStringLiteral("SELECT * FROM AZIENDE_TROVA_ESAMI_REPARTO_GRP(:SIGLAAZIENDA, :C_REPARTO)"),
              Aziende_Reparti);
    Aziende_Relazioni = Query("Aziende_Relazioni", QStringLiteral("SELECT * FROM AZIENDE_RELAZIONI") + chiaveAnno +
                                                       QStringLiteral(" AND CODICE = :CODICE"));
    Aziende_Sopralluoghi_Relazione =
        Query("Aziende_Sopralluoghi_Relazione", QStringLiteral("SELECT * FROM AZIENDE_SOPRALLUOGHI") + chiaveAnno +
                                                    QStringLiteral(" ORDER BY SIGLAAZIENDA, ANNO, DATA"));
    // The three report parameters shared by the summaries. With %1 filled in, RiepilogoContatori
    // reads SELECT * FROM AZIENDE_RELAZ_RIEP_CONT(:SIGLAAZIENDA, :ANNO, :C_RELAZIONE).
    const QString relazione = QStringLiteral(":SIGLAAZIENDA, :ANNO, :C_RELAZIONE");
    RiepilogoContatori = Query("RiepilogoContatori",
                               QStringLiteral("SELECT * FROM AZIENDE_RELAZ_RIEP_CONT(%1)").arg(relazione),
                               Aziende_Relazioni);
    RiepilogoVarieReparto =
        Query("RiepilogoVarieReparto",
              QStringLiteral("SELECT * FROM AZIENDE_RELAZ_RIEP_TIPO_REPARTO(%1, :C_REPARTO, :QUALE)").arg(relazione),
              Aziende_Relazioni);
    Riepilogo = Query("Riepilogo", QStringLiteral("SELECT * FROM AZIENDE_RELAZ_RIEP_TIPO(%1, :TIPOLOGIA)").arg(relazione),
                      Aziende_Relazioni);
    TipiVisite = Query("TipiVisite", QStringLiteral("SELECT * FROM TIPI_VISITE"));
    const QString reparto = relazione + QStringLiteral(", :TIPOLOGIA, :C_REPARTO");
    // Builds a per-department summary under Aziende_Reparti, whose procedure takes the report
    // parameters, :TIPOLOGIA, :C_REPARTO and an optional literal. With ", 'L'" the call becomes
    // AZIENDE_RELAZ_RIEP_LIMIT_PRESCR(:SIGLAAZIENDA, :ANNO, :C_RELAZIONE, :TIPOLOGIA, :C_REPARTO,
    // 'L').
    const auto riepilogoReparto = [&](const char* nome, const char* procedura, const QString& altro = {}) {
        return Query(nome, QStringLiteral("SELECT * FROM %1(%2%3)").arg(QLatin1String(procedura), reparto, altro),
                     Aziende_Reparti);
    };
    RiepilogoEsiti = riepilogoReparto("RiepilogoEsiti", "AZIENDE_RELAZ_RIEP_ESITI");
    RiepilogoLimitazioni = riepilogoReparto("RiepilogoLimitazioni", "AZIENDE_RELAZ_RIEP_LIMIT_PRESCR", ", 'L'");
    RiepilogoPrescrizioni = riepilogoReparto("RiepilogoPrescrizioni", "AZIENDE_RELAZ_RIEP_LIMIT_PRESCR", ", 'P'");
    RiepilogoAudio = riepilogoReparto("RiepilogoAudio", "AZIENDE_RELAZ_RIEP_AUDIO");
    RiepilogoSpiro = riepilogoReparto("RiepilogoSpiro", "AZIENDE_RELAZ_RIEP_SPIRO");
    RiepilogoEsami = riepilogoReparto("RiepilogoEsami", "AZIENDE_RELAZ_RIEP_ESAMI");
    RiepilogoEsamiSp = riepilogoReparto("RiepilogoEsamiSp", "AZIENDE_RELAZ_RIEP_ESAMI_SPSOST", ", 'E'");
    RiepilogoSostanze = riepilogoReparto("RiepilogoSostanze", "AZIENDE_RELAZ_RIEP_ESAMI_SPSOST", ", 'S'");
    RiepilogoTipoReparto = Query("RiepilogoTipoReparto",
                                 QStringLiteral("SELECT * FROM AZIENDE_RELAZ_RIEP_TIPO_REPARTO(%1, :C_REPARTO, :TIPOLOGIA)")
                                     .arg(relazione),
                                 Aziende_Reparti);
    // All six kinds for group E come first, then all six for group S. The first query is
    // RiepilogoEsamiSpPreventive, with 'PREVENTIVE' and 'E' written into the call, so only the
    // report parameters and :C_REPARTO remain to be set.
    for (const char* gruppo : {"E", "S"})
        for (const auto& [tipo, finale] : TipiRiepilogo) {
            const QString nome = QLatin1String(*gruppo == 'E' ? "RiepilogoEsamiSp" : "RiepilogoSostanze") +
                                 QLatin1String(finale);
            // Query copies the name at once, so the temporary byte array from toLatin1 only has to
            // last for this statement.
            RiepiloghiTipo << Query(nome.toLatin1().constData(),
                                    QStringLiteral("SELECT * FROM AZIENDE_RELAZ_RIEP_ESAMI_SPSOST(%1, '%2', "
                                                   ":C_REPARTO, '%3')")
                                        .arg(relazione, QLatin1String(tipo), QLatin1String(gruppo)),
                                    Aziende_Reparti);
        }

    // An in-memory table, not a query, holding one row per visit to print on the fitness document;
    // StampaIdoneita fills it.
    VisiteSelezionate = new MemDataset(this);
    VisiteSelezionate->setObjectName(QStringLiteral("VisiteSelezionate"));
    VisiteSelezionate->defineField(QStringLiteral("SiglaAzienda"), FieldType::String, 10);
    VisiteSelezionate->defineField(QStringLiteral("C_Lavoratore"), FieldType::Integer);
    VisiteSelezionate->defineField(QStringLiteral("C_Visita"), FieldType::Integer);

    Fatture = Query("Fatture", QStringLiteral("SELECT * FROM FATTURE WHERE ANNO = :ANNO AND NUMERO = :NUMERO"));
    // %1 becomes '=' for the lines with a zero rate and '<>' for the others, so the lines are
    // split by whether their rate is zero.
    const QString righe = QStringLiteral("SELECT * FROM FATTURE_DETT WHERE ANNO = :ANNO AND NUMERO = :NUMERO AND "
                                         "ALIQUOTAIVA %1 0.0 ORDER BY ANNO, NUMERO, CODICE");
    FattureDettEsenti = Query("FattureDettEsenti", righe.arg(QLatin1Char('=')), Fatture);
    FattureDettNonEsenti = Query("FattureDettNonEsenti", righe.arg(QLatin1String("<>")), Fatture);
    FattureIVA = Query("FattureIVA", QStringLiteral("SELECT * FROM FATTURE_IVA WHERE ANNO = :ANNO AND NUMERO = :NUMERO "
                                                    "ORDER BY ANNO, NUMERO, ALIQUOTA"),
                       Fatture);
}

TfrmRTFReport* TfrmRTFReport::Istanza()
{
    // The report form held by the master window, or null when that form is not a TfrmRTFReport.
    return qobject_cast<TfrmRTFReport*>(FormMaster()->GetFormRTFReport());
}

// Creates a query on Tran owned by the form. Without Master nothing more is done, and the
// parameters come only from Imposta.
Dataset* TfrmRTFReport::Query(const char* Nome, const QString& Sql, AbstractDataset* Master)
{
    auto* q = new Dataset(QString::fromLatin1(Nome), Tran, Sql, this);
    if (!Master)
        return q;
    // A detail takes the parameters named after the master's columns from the master's current row,
    // when it opens and whenever the master moves to a row with other values.
    const QStringList nomi = NomiParametri(Sql);
    // For each parameter name, copies the value of the master column of that name when the master
    // is open and has such a column, and reports whether any value changed. Names the master lacks
    // keep what Imposta set.
    const auto prendi = [q, Master, nomi] {
        bool cambiati = false;
        for (const QString& nome : nomi)
            if (Field* f = Master->isOpen() ? Master->findField(nome) : nullptr; f && q->param(nome) != f->value()) {
                q->setParam(nome, f->value());
                cambiati = true;
            }
        return cambiati;
    };
    // Runs before every open, so a detail opened after its master starts from the master's current
    // row.
    connect(q, &Dataset::beforeOpen, q, prendi);
    // When the master moves, the detail reopens only if it is open and one of its values changed;
    // a move between rows with the same values leaves it as it is.
    connect(Master, &AbstractDataset::scrolled, q, [q, prendi] {
        if (q->isOpen() && prendi()) {
            q->close();
            q->open();
        }
    });
    return q;
}

// Closes each query and sets the i-th name to the i-th value, so Valori needs at least as many
// entries as Nomi. With empty lists it only closes the queries, which is how the methods below
// reset them.
void TfrmRTFReport::Imposta(const QList<Dataset*>& Queries, const QStringList& Nomi, const QVariantList& Valori)
{
    for (Dataset* q : Queries) {
        q->close();
        for (int i = 0; i < Nomi.size(); ++i)
            q->setParam(Nomi[i], Valori[i]);
    }
}

// Opens Aziende for the company, reads PERCORSODOCUMENTI and closes it again, leaving SIGLA set,
// so the Aziende given to a later document shows that company. With Anno above zero the year's
// subfolder is used: 'Docs' and 12 give 'Docs/12'. An empty path stays empty.
QString TfrmRTFReport::CartellaAzienda(const QString& SiglaAzienda, int Anno)
{
    Aziende->close();
    Aziende->setParam(QStringLiteral("SIGLA"), SiglaAzienda);
    Aziende->open();
    QString cartella = Paths::fromStored(Aziende->fieldByName(QStringLiteral("PERCORSODOCUMENTI"))->asString().trimmed());
    Aziende->close();
    if (!cartella.isEmpty() && Anno > 0)
        cartella = QDir(cartella).filePath(QString::number(Anno));
    return cartella;
}

// The date follows the prefix as a two-digit day, a two-digit month and a four-digit year, joined
// by '_'.
QString TfrmRTFReport::NomeConData(const QString& Prefisso, const QDate& Data)
{
    return Prefisso + Data.toString(QStringLiteral("dd_MM_yyyy"));
}

// Decides where an invoice is saved and where it is copied. With a client folder, it is saved
// there and copied to PercorsoFatture, or to CartellaFatture when that is empty. With no client
// folder but a PercorsoFatture, it is saved there and copied to CartellaFatture. With neither, it
// is saved in CartellaFatture with no copy.
TDestinazioneFattura TfrmRTFReport::DestinazioneFattura(const QString& CartellaCliente, const QString& PercorsoFatture,
                                                        const QString& CartellaFatture)
{
    if (!CartellaCliente.isEmpty())
        return {CartellaCliente, PercorsoFatture.isEmpty() ? CartellaFatture : PercorsoFatture};
    if (!PercorsoFatture.isEmpty())
        return {PercorsoFatture, CartellaFatture};
    return {CartellaFatture, {}};
}

// ---- The eight documents -------------------------------------------------------------------------

void TfrmRTFReport::StampaSopralluogo(const QString& SiglaAzienda, int Anno, int Codice, const QString& Modello,
                                      const QString& NomeFile)
{
    // Besides the folder, this call sets Aziende to the company; the year selects the year's
    // subfolder.
    SetCartellaIniziale(CartellaAzienda(SiglaAzienda, Anno));
    Imposta({Aziende_Sopralluoghi, Aziende_Sopralluoghi_Dett},
            {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("ANNO"), QStringLiteral("CODICE")}, {SiglaAzienda, Anno, Codice});
    CreaDocumento({DatiGenerali, Aziende, Aziende_Sopralluoghi, Aziende_Sopralluoghi_Dett}, Modello, NomeFile);
}

void TfrmRTFReport::StampaPianoSorveglianza(const QString& SiglaAzienda, int Anno, int Codice, const QString& Modello,
                                            const QString& NomeFile)
{
    SetCartellaIniziale(CartellaAzienda(SiglaAzienda, Anno));
    Imposta({Aziende_PianiSorveglianza, Aziende_PianiSorveglianza_Dett},
            {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("ANNO"), QStringLiteral("CODICE")}, {SiglaAzienda, Anno, Codice});
    // Only closed: these two are not part of this document, and their parameters stay as they
    // were.
    Imposta({Aziende_Trova_Rischi, Aziende_Trova_Esami_Rischio}, {}, {});
    // The task chain starts from Aziende_Trova_Mansioni, and its two details take further values
    // from their masters' rows through Query's link.
    Imposta({Aziende_Trova_Mansioni, Aziende_Trova_Rischi_Mansione, Aziende_Trova_Esami_Rischio_Mansione},
            {QStringLiteral("SIGLAAZIENDA")}, {SiglaAzienda});
    CreaDocumento({DatiGenerali, Aziende, Aziende_PianiSorveglianza, Aziende_PianiSorveglianza_Dett,
                          Aziende_Trova_Mansioni, Aziende_Trova_Rischi_Mansione, Aziende_Trova_Esami_Rischio_Mansione},
                  Modello, NomeFile);
}

void TfrmRTFReport::StampaVisita(const QString& SiglaAzienda, int C_Lavoratore, int Codice, const QString& Modello,
                                 const QString& NomeFile)
{
    // Year 0, so visits and worker documents use the company folder itself.
    SetCartellaIniziale(CartellaAzienda(SiglaAzienda, 0));
    // For the worker query CODICE is the worker's code; for the visit query CODICE is the visit
    // and C_LAVORATORE the worker.
    Imposta({Aziende_Lavoratori}, {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("CODICE")}, {SiglaAzienda, C_Lavoratore});
    Imposta({Aziende_Lavoratori_Visite},
            {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("C_LAVORATORE"), QStringLiteral("CODICE")},
            {SiglaAzienda, C_Lavoratore, Codice});
    CreaDocumento({DatiGenerali, Aziende, Aziende_Lavoratori, Aziende_Lavoratori_Visite}, Modello, NomeFile);
}

void TfrmRTFReport::StampaIdoneita(const QString& SiglaAzienda, int C_Lavoratore, int Codice, const QString& Visite,
                                   const QString& Modello, const QString& NomeFile)
{
    // A line without "_" names no visit: the document stops here with the reason.
    const auto numero = [](const QString& testo) {
        // Text that is not a whole number after trimming gives -1, so the line still adds a row,
        // with -1 as its code.
        bool ok = false;
        const int n = testo.trimmed().toInt(&ok);
        return ok ? n : -1;
    };
    QList<QVariantList> righe;
    // Lines are split at any run of CR and LF, so blank lines are skipped. '12_40' gives the row
    // (company, 12, 40), and '12_40_9' uses only its first two parts.
    for (const QString& riga : Visite.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QStringList parti = riga.split(QLatin1Char('_'));
        if (parti.size() < 2) {
            UiServices::instance().error(
                QStringLiteral("ERRORE durante la creazione del documento.\r\nLa riga \"%1\" dell'elenco delle visite "
                               "non indica lavoratore e visita separati da \"_\".")
                    .arg(riga));
            // Nothing has been printed or changed yet, because the visit table is filled only
            // after every line has been read.
            return;
        }
        righe << QVariantList{SiglaAzienda, numero(parti[0]), numero(parti[1])};
    }
    // With no list, the single visit named by the arguments is printed.
    if (righe.isEmpty())
        righe << QVariantList{SiglaAzienda, C_Lavoratore, Codice};
    // Emptied and refilled on each call, then placed on its first row so the document starts from
    // the first visit.
    VisiteSelezionate->close();
    VisiteSelezionate->clearRecords();
    VisiteSelezionate->open();
    for (const QVariantList& r : righe)
        VisiteSelezionate->appendRecord(r);
    VisiteSelezionate->first();

    SetCartellaIniziale(CartellaAzienda(SiglaAzienda, 0));
    Imposta({Aziende_Lavoratori}, {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("CODICE")}, {SiglaAzienda, C_Lavoratore});
    Imposta({Aziende_Lavoratori_Rischi}, {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("C_LAVORATORE")},
            {SiglaAzienda, C_Lavoratore});
    Imposta({Aziende_Lavoratori_Visite, Aziende_Lavoratori_Visite_Esami, Aziende_Lav_Visite_Prescrizioni,
             Aziende_Lav_Visite_Limitazioni},
            {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("C_LAVORATORE"), QStringLiteral("CODICE")},
            {SiglaAzienda, C_Lavoratore, Codice});
    // VisiteSelezionate goes in with the queries, while the per-visit queries are set only to the
    // visit passed as argument.
    CreaDocumento({DatiGenerali, VisiteSelezionate, Aziende, Aziende_Lavoratori, Aziende_Lavoratori_Rischi,
                          Aziende_Lavoratori_Visite, Aziende_Lavoratori_Visite_Esami, Aziende_Lav_Visite_Prescrizioni,
                          Aziende_Lav_Visite_Limitazioni},
                  Modello, NomeFile);
}

void TfrmRTFReport::StampaDocumentoAzienda(const QString& SiglaAzienda, const QString& Modello, const QString& NomeFile)
{
    SetCartellaIniziale(CartellaAzienda(SiglaAzienda, 0));
    // Aziende already holds the company, set by CartellaAzienda just above.
    CreaDocumento({DatiGenerali, Aziende, DatiGenerali}, Modello, NomeFile);
}

void TfrmRTFReport::StampaDocumentoLavoratore(const QString& SiglaAzienda, int Codice, const QString& Modello,
                                              const QString& NomeFile)
{
    SetCartellaIniziale(CartellaAzienda(SiglaAzienda, 0));
    Imposta({Aziende_Lavoratori}, {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("CODICE")}, {SiglaAzienda, Codice});
    CreaDocumento({DatiGenerali, Aziende, Aziende_Lavoratori}, Modello, NomeFile);
}

void TfrmRTFReport::StampaRelazioneSanitaria(const QString& SiglaAzienda, int Anno, int Codice, const QString& Modello,
                                             const QString& NomeFile)
{
    SetCartellaIniziale(CartellaAzienda(SiglaAzienda, Anno));
    // One value list serves two name lists: Aziende_Relazioni calls the report CODICE, and the
    // summaries call it C_RELAZIONE.
    const QStringList relazione{QStringLiteral("SIGLAAZIENDA"), QStringLiteral("ANNO"), QStringLiteral("C_RELAZIONE")};
    const QVariantList valori{SiglaAzienda, Anno, Codice};
    Imposta({Aziende_Reparti}, {QStringLiteral("SIGLAAZIENDA")}, {SiglaAzienda});
    Imposta({Aziende_Relazioni}, {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("ANNO"), QStringLiteral("CODICE")}, valori);
    // RiepilogoVarieReparto, RiepilogoContatori and the twelve kind summaries get the report key
    // here; any other parameter is left to their master link.
    Imposta(QList<Dataset*>{RiepilogoVarieReparto, RiepilogoContatori} + RiepiloghiTipo, relazione, valori);
    Imposta({Aziende_Sopralluoghi_Relazione}, {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("ANNO")}, {SiglaAzienda, Anno});
    const QList<Dataset*> mansioni{Aziende_Trova_Rischi, Aziende_Trova_Esami_Rischio, Aziende_Trova_Mansioni,
                                   Aziende_Trova_Rischi_Mansione, Aziende_Trova_Esami_Rischio_Mansione};
    // The five task and risk queries get only the company here; the details' remaining values come
    // from their masters.
    Imposta(mansioni, {QStringLiteral("SIGLAAZIENDA")}, {SiglaAzienda});
    QList<AbstractDataset*> dati{DatiGenerali,    Aziende,           Aziende_Relazioni, Aziende_Sopralluoghi_Relazione,
                                 Aziende_Reparti, Aziende_Reparti_Esami, RiepilogoContatori};
    for (Dataset* q : RiepiloghiTipo)
        dati << q;
    for (Dataset* q : mansioni)
        dati << q;
    dati << TipiVisite << Riepilogo << RiepilogoEsiti << RiepilogoPrescrizioni << RiepilogoLimitazioni << RiepilogoAudio
         << RiepilogoSpiro << RiepilogoTipoReparto << RiepilogoEsamiSp << RiepilogoSostanze;
    CreaDocumento(dati, Modello, NomeFile);
    // Closed once the document is made, so none of them stays open on this company.
    Imposta(mansioni, {}, {});
}

void TfrmRTFReport::StampaFattura(int Anno, int Numero, const QString& Modello, const QString& NomeFile)
{
    TfrmMasterBASE* master = FormMaster();
    // Reopened so that PERCORSOFATTURE is read as currently stored, then closed at once.
    Dataset* opzioni = master->GetQueryValoriDefault();
    opzioni->close();
    opzioni->open();
    const QString percorsoFatture =
        Paths::fromStored(opzioni->fieldByName(QStringLiteral("PERCORSOFATTURE"))->asString().trimmed());
    opzioni->close();

    Imposta({DatiGenerali}, {}, {});
    Imposta({Fatture, FattureDettEsenti, FattureDettNonEsenti, FattureIVA}, {QStringLiteral("ANNO"), QStringLiteral("NUMERO")},
            {Anno, Numero});
    // Amounts print with two decimals, as the invoices form shows them.
    for (Dataset* q : {Fatture, FattureDettEsenti, FattureDettNonEsenti, FattureIVA}) {
        // Prepared before opening so that FormatoImporti finds the fields to format.
        q->prepare();
        FormatoImporti(*q);
    }
    // Opened only to read C_CLIENTE, which serves as the company code for CartellaAzienda, and
    // closed before the document is made.
    Fatture->open();
    const QString cliente = Fatture->fieldByName(QStringLiteral("C_CLIENTE"))->asString();
    Fatture->close();
    const TDestinazioneFattura destinazione =
        DestinazioneFattura(CartellaAzienda(cliente, Anno), percorsoFatture, Paths::subfolder(Paths::Subfolder::Fatture));
    // The dialog opens in the destination; later documents that set no folder start in the
    // documents folder again.
    SetCartellaIniziale(destinazione.Cartella);
    // Lives until the end of the method, so the save dialog inside CreaDocumento goes through it
    // and Scelto keeps the chosen file.
    TFileScelto scelta;
    const bool creato =
        CreaDocumento({DatiGenerali, Fatture, FattureDettEsenti, FattureDettNonEsenti, FattureIVA}, Modello, NomeFile);
    SetCartellaIniziale(QString());
    // Only closed, whether or not the document was made.
    Imposta({Fatture, FattureDettEsenti, FattureDettNonEsenti, FattureIVA}, {}, {});
    // No copy is made when the document was not made or the destination has no copy folder.
    if (!creato || destinazione.CartellaCopia.isEmpty())
        return;
    // The copy replaces one of the same name; saved into the copy folder itself, the document is its
    // own copy and stays as it is.
    QString salvato = scelta.Scelto;
    // A name without an extension gets '.RTF': 'Fattura_7' becomes 'Fattura_7.RTF', and the copy
    // takes that file name.
    if (QFileInfo(salvato).suffix().isEmpty())
        salvato += QStringLiteral(".RTF");
    const QString copia = QDir(destinazione.CartellaCopia).filePath(QFileInfo(salvato).fileName());
    // Compared first as absolute paths and, when the copy exists, also after resolving links, so
    // the same file reached by another path is never copied onto itself.
    if (QFileInfo(copia).absoluteFilePath() == QFileInfo(salvato).absoluteFilePath() ||
        (QFileInfo::exists(copia) && QFileInfo(copia).canonicalFilePath() == QFileInfo(salvato).canonicalFilePath()))
        return;
    // Creates the copy folder along with any missing parent folders.
    QDir().mkpath(destinazione.CartellaCopia);
    QString errore;
    // A failed copy is reported with the reason ReplacingFile gives, and the saved document stays
    // where it is.
    if (!ReplacingFile::copy(salvato, copia, &errore))
        UiServices::instance().error(errore);
}
