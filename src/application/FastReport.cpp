/*
 * Builds two print layouts, a company sheet and a worker sheet, and previews them. StampaScheda
 * copies a form's query and narrows it to one key with a condition and parameters. It links the
 * detail queries to the print data source, builds the Report with the given creator and previews
 * it, then closes and unlinks everything. Foglio stacks the caption/value rows of the master band.
 * Sezione appends a header band and a data band for each detail query. Scheda and PiedeScheda add
 * the title, master header, master band and page footer. Cells hold bracketed field expressions
 * such as [qryStampa."NOMINATIVO"].
 */
#include "FastReport.h"

#include "ErroriArchivio.h"
#include "core/SqlText.h"
#include "db/DataSource.h"
#include "db/Dataset.h"

namespace {

// AltezzaRiga is one text row, Sinistra the left margin and LarghezzaPiena the full width. Every
// row therefore ends at 36 + 685 = 721, as do the value cells of Foglio (176 + 545 and 268 + 453).
constexpr double AltezzaRiga = 18;
constexpr double Sinistra = 36;
constexpr double LarghezzaPiena = 685;
const ReportFont Normale{QStringLiteral("Arial"), 10, false};
const ReportFont Grassetto{QStringLiteral("Arial"), 10, true};

// Campo("qryStampa", "SIGLA") gives [qryStampa."SIGLA"].
QString Campo(const QString& Dati, const QString& Nome)
{
    return QStringLiteral("[%1.\"%2\"]").arg(Dati, Nome);
}

// Campi(Q, {"CAP", "INDIRIZZO"}) gives the two references joined by a space. The separator "\n"
// puts each on its own line instead.
QString Campi(const QString& Dati, std::initializer_list<const char*> Nomi, const QString& Separatore = QStringLiteral(" "))
{
    QStringList parti;
    for (const char* n : Nomi)
        parti << Campo(Dati, QLatin1String(n));
    return parti.join(Separatore);
}

// Every cell starts framed on all sides, left-aligned and vertically centred; callers change the
// frame or alignment on the returned copy. Estendi sets stretch, which Sezione turns on for detail
// rows.
TextBox Cella(const QString& Nome, double X, double Y, double Larghezza, double Altezza, const QString& Testo,
              const ReportFont& Font = Normale, bool Estendi = false)
{
    TextBox t;
    t.name = Nome;
    t.rect = QRectF(X, Y, Larghezza, Altezza);
    t.text = Testo;
    t.font = Font;
    t.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    t.frame = FrameSide::All;
    t.stretch = Estendi;
    return t;
}

// The master band of a sheet: captions at the left, values at their right, in rows one under the other.
class Foglio {
public:
    // Keeps a reference to the band, so the band must outlive the Foglio. m_y is the top of the
    // next row, starting at 0.
    explicit Foglio(Band& Banda) : m_banda(Banda) {}

    // A caption and its value over as many lines as the value has.
    void Voce(const QString& Titolo, const QString& Valore, int Righe = 1)
    {
        Titolo_(Titolo, Righe);
        Aggiungi(Cella(Nome(), 176, m_y, 545, AltezzaRiga * Righe, Valore));
        m_y += AltezzaRiga * Righe;
    }
    // A caption over sub-captions, each with its value.
    void Gruppo(const QString& Titolo, const QList<QPair<QString, QString>>& Voci, int RigheUltima = 1)
    {
        // The caption spans every sub-row. All entries but the last take one row and the last
        // takes RigheUltima: Recapiti's six entries give 6 rows, and Attività's two entries with 2
        // give 3.
        const int righe = int(Voci.size()) - 1 + RigheUltima;
        Titolo_(Titolo, righe);
        for (qsizetype i = 0; i < Voci.size(); ++i) {
            const int n = i + 1 == Voci.size() ? RigheUltima : 1;
            Aggiungi(Cella(Nome(), 176, m_y, 92, AltezzaRiga * n, Voci[i].first, Grassetto));
            Aggiungi(Cella(Nome(), 268, m_y, 453, AltezzaRiga * n, Voci[i].second));
            m_y += AltezzaRiga * n;
        }
    }
    void Intestazione(const QString& Testo)
    {
        // The 6-unit gap before the heading separates it from the rows above.
        m_y += 6;
        TextBox t = Cella(Nome(), Sinistra, m_y, LarghezzaPiena, AltezzaRiga, Testo, Grassetto);
        t.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        Aggiungi(t);
        m_y += AltezzaRiga;
    }
    // Returns a reference into the band's list, which later additions may invalidate; change it
    // before adding more cells.
    TextBox& Ultima() { return m_banda.texts.back(); }
    // The band height is the bottom of the last row plus a 10-unit margin.
    void Fine() { m_banda.height = m_y + 10; }

private:
    void Titolo_(const QString& Titolo, int Righe) { Aggiungi(Cella(Nome(), Sinistra, m_y, 140, AltezzaRiga * Righe, Titolo, Grassetto)); }
    void Aggiungi(TextBox t) { m_banda.texts.push_back(std::move(t)); }
    // Names are numbered by the band's cell count (Memo1, Memo2, …), which keeps them unique even
    // when cells are pushed directly.
    QString Nome() const { return QStringLiteral("Memo%1").arg(m_banda.texts.size() + 1); }

    Band& m_banda;
    double m_y = 0;
};

// One detail column: its caption, its width and the expression its data cell prints.
struct ColonnaSezione {
    const char* titolo;
    double larghezza;
    QString testo;
};

// A detail section: its heading and captions, then a framed row per record.
void Sezione(Report& r, const QString& Nome, const QString& Titolo, AbstractDataset& Dati, const QList<ColonnaSezione>& Colonne)
{
    // The header is 43 high: the title sits at y 4 and the column captions at y 23, ending at 41.
    Band testata{QStringLiteral("Intestazione") + Nome, BandKind::DetailHeader, 43};
    TextBox titolo = Cella(QStringLiteral("Titolo") + Nome, Sinistra, 4, LarghezzaPiena, AltezzaRiga, Titolo, Grassetto);
    titolo.frame = FrameSide::None;
    testata.texts.push_back(titolo);
    Band dati{QStringLiteral("Dati") + Nome, BandKind::DetailData, AltezzaRiga};
    dati.dataset = &Dati;
    double x = Sinistra;
    int n = 0;
    // Columns are placed left to right from Sinistra. With Reparti's widths of 300 and 385, the
    // second column starts at 336 and ends at 721.
    for (const ColonnaSezione& c : Colonne) {
        ++n;
        testata.texts.push_back(Cella(QStringLiteral("Colonna%1%2").arg(Nome).arg(n), x, 23, c.larghezza, AltezzaRiga,
                                      QLatin1String(c.titolo), Grassetto));
        // Data cells sit at y 0 in an 18-high band and stretch, so long notes can make a row
        // taller.
        dati.texts.push_back(Cella(QStringLiteral("Dato%1%2").arg(Nome).arg(n), x, 0, c.larghezza, AltezzaRiga, c.testo, Normale, true));
        x += c.larghezza;
    }
    r.bands.push_back(std::move(testata));
    r.bands.push_back(std::move(dati));
}

QString Note(const QString& Dati)
{
    // The short notes, a line break, then the long notes.
    return Campo(Dati, QStringLiteral("NOTEBREVI")) + QLatin1Char('\n') + Campo(Dati, QStringLiteral("NOTE"));
}

// Title, master header and page footer of both sheets.
Report Scheda(const QString& Nome, const QString& Intestazione, AbstractDataset& Dati, Band& Foglio)
{
    // Foglio here is the caller's prepared master band; it is renamed, bound to Dati under the
    // name qryStampa and moved into the report after the title and header bands.
    Report r;
    r.name = Nome;
    r.title = QStringLiteral("Quorvata - Stampa");
    Band titolo{QStringLiteral("BandaTitolo"), BandKind::Title, 58};
    TextBox programma = Cella(QStringLiteral("MemoProgramma"), 37, 5, 472, 27, QStringLiteral("Quorvata\nElaborazione elettronica dei dati"),
                              {QStringLiteral("Courier New"), 8, true});
    programma.frame = FrameSide::None;
    programma.alignment = Qt::AlignLeft | Qt::AlignTop;
    titolo.texts.push_back(programma);
    TextBox data = Cella(QStringLiteral("DataOra"), 524, 4, 176, 18, QStringLiteral("[DATE]  [TIME]"), {QStringLiteral("Arial"), 8, false});
    data.frame = FrameSide::None;
    data.alignment = Qt::AlignRight | Qt::AlignTop;
    titolo.texts.push_back(data);
    // A frameless, empty full-width cell at y 36, below the program text and the date.
    TextBox vuoto = Cella(QStringLiteral("Titolo"), Sinistra, 36, LarghezzaPiena, 18, QString());
    vuoto.frame = FrameSide::None;
    titolo.texts.push_back(vuoto);
    r.bands.push_back(std::move(titolo));

    Band testata{QStringLiteral("Intestaz.Master1"), BandKind::MasterHeader, 22};
    TextBox intestazione = Cella(QStringLiteral("TitoloScheda"), Sinistra, 2, LarghezzaPiena, AltezzaRiga, Intestazione,
                                 {QStringLiteral("Arial"), 12, true});
    intestazione.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    testata.texts.push_back(intestazione);
    r.bands.push_back(std::move(testata));

    Foglio.name = QStringLiteral("DatiMaster1");
    Foglio.kind = BandKind::MasterData;
    Foglio.dataset = &Dati;
    // This name must match Q, which every master-field expression on both sheets uses.
    Foglio.datasetName = QStringLiteral("qryStampa");
    r.bands.push_back(std::move(Foglio));
    return r;
}

Band PiedeScheda()
{
    // Page number of the total and the print date and time, unframed, in 8-point type.
    Band piede{QStringLiteral("PiedePagina1"), BandKind::PageFooter, 18};
    const ReportFont font{QStringLiteral("Arial"), 8, false};
    TextBox pagina = Cella(QStringLiteral("NumeroPagina"), Sinistra, 0, 214, 18, QStringLiteral("Pagina [PAGE#] di [TOTALPAGES]"), font);
    TextBox data = Cella(QStringLiteral("DataOraPiede"), 320, 0, 176, 18, QStringLiteral("[DATE]  [TIME]"), font);
    // Pointers to the two local cells let one loop clear both frames and append both cells.
    for (TextBox* t : {&pagina, &data}) {
        t->frame = FrameSide::None;
        piede.texts.push_back(*t);
    }
    return piede;
}

const QString Q = QStringLiteral("qryStampa");

// The six contact rows are common to both sheets and read the same column names.
QList<QPair<QString, QString>> Recapiti()
{
    return {{QStringLiteral("Telefono 1"), Campo(Q, QStringLiteral("TELEFONO1"))},
            {QStringLiteral("Telefono 2"), Campo(Q, QStringLiteral("TELEFONO2"))},
            {QStringLiteral("Telefono 3"), Campo(Q, QStringLiteral("TELEFONO3"))},
            {QStringLiteral("Fax"), Campo(Q, QStringLiteral("FAX"))},
            {QStringLiteral("E-mail"), Campo(Q, QStringLiteral("EMAIL"))},
            {QStringLiteral("Sito web"), Campo(Q, QStringLiteral("SITOWEB"))}};
}

} // namespace

TfrmFastReport::TfrmFastReport(QWidget* parent) : TfrmFastReportBASE(parent)
{
    // Each detail query runs on the form's transaction, is linked to its master by parameter=field
    // pairs and uses the archive error handler.
    const auto query = [this](const char* nome, const char* sql, const QStringList& legami) {
        auto* q = new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
        q->setMasterLinks(legami);
        q->setErrorHandler(GestoreErroriArchivio(q));
        return q;
    };
    // A company link needs only SIGLAAZIENDA; a worker link needs both the company and the worker
    // code.
    const QStringList azienda{QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")};
    const QStringList lavoratore{QStringLiteral("SIGLAAZIENDA=AZIENDE_LAVORATORI.SIGLAAZIENDA"),
                                 QStringLiteral("C_LAVORATORE=AZIENDE_LAVORATORI.CODICE")};
    qryReparti = query("qryReparti", "SELECT * FROM AZIENDE_REPARTI ORDER BY DES_REPARTO", azienda);
    qryLavoratori = query("qryLavoratori", "SELECT * FROM AZIENDE_LAVORATORI ORDER BY NOMINATIVO", azienda);
    qryRischi = query("qryRischi", "SELECT * FROM AZIENDE_LAVORATORI_RISCHI ORDER BY DES_RISCHIO", lavoratore);
    qryEsami = query("qryEsami", "SELECT * FROM AZIENDE_LAVOR_RISCHI_ESAMI ORDER BY DES_RISCHIO, DES_ESAME", lavoratore);
    qryVaccini = query("qryVaccini", "SELECT * FROM AZIENDE_LAVOR_VACCINI ORDER BY DES_VACCINO", lavoratore);
}

Report TfrmFastReport::CreaSchedaAzienda(AbstractDataset& Azienda, AbstractDataset& Reparti, AbstractDataset& Lavoratori)
{
    Band dati;
    Foglio f(dati);
    f.Voce(QStringLiteral("Sigla"), Campo(Q, QStringLiteral("SIGLAUTENTE")));
    f.Voce(QStringLiteral("Ragione sociale"), Campo(Q, QStringLiteral("RAGIONESOCIALE")));
    f.Voce(QStringLiteral("Indirizzo"), Campi(Q, {"CAP", "INDIRIZZO", "DES_COMUNE"}) + QStringLiteral(" (") +
                                            Campo(Q, QStringLiteral("DES_SIGLAPROVINCIA")) + QLatin1Char(')'));
    f.Voce(QStringLiteral("Partita IVA"), Campo(Q, QStringLiteral("PARTITAIVA")));
    f.Voce(QStringLiteral("Codice fiscale"), Campo(Q, QStringLiteral("CODICEFISCALE")));
    f.Gruppo(QStringLiteral("Recapiti"), Recapiti());
    f.Voce(QStringLiteral("Note"), Note(Q), 3);
    f.Intestazione(QStringLiteral("Altri dati"));
    f.Voce(QStringLiteral("Datore di lavoro"), Campo(Q, QStringLiteral("DATORELAVORO")));
    f.Voce(QStringLiteral("R.S.P.P."), Campo(Q, QStringLiteral("RSPP")));
    f.Voce(QStringLiteral("R.L.S."), Campo(Q, QStringLiteral("RLS")));
    f.Gruppo(QStringLiteral("Attività"),
             {{QStringLiteral("Indirizzo"), Campi(Q, {"INDIRIZZO_LAVORO", "DES_COMUNE_LAVORO"})},
              {QStringLiteral("Tipologia"), Campi(Q, {"DES_ATTIVITA", "DES_ATTIVITA_ESTESA"}, QStringLiteral("\n"))}},
             2);
    f.Fine();
    Report r = Scheda(QStringLiteral("frAzienda"), QStringLiteral("Scheda anagrafica aziendale"), Azienda, dati);
    const QString rep = QStringLiteral("qryReparti");
    // The widths 300 + 385 fill the 685 full width; the worker columns 300 + 45 + 197 + 143 fill
    // it as well.
    Sezione(r, QStringLiteral("Reparti"), QStringLiteral("Reparti"), Reparti,
            {{"Descrizione", 300, Campo(rep, QStringLiteral("DES_REPARTO"))}, {"Note", 385, Note(rep)}});
    const QString lav = QStringLiteral("qryLavoratori");
    Sezione(r, QStringLiteral("Lavoratori"), QStringLiteral("Lavoratori"), Lavoratori,
            {{"Nominativo", 300, Campo(lav, QStringLiteral("NOMINATIVO"))},
             {"Sesso", 45, Campo(lav, QStringLiteral("SESSO"))},
             {"Mansione", 197, Campo(lav, QStringLiteral("DES_MANSIONE"))},
             {"Note", 143, Note(lav)}});
    r.bands.push_back(PiedeScheda());
    return r;
}

Report TfrmFastReport::CreaSchedaLavoratore(AbstractDataset& Lavoratore, AbstractDataset& Rischi, AbstractDataset& Esami,
                                            AbstractDataset& Vaccini)
{
    Band dati;
    Foglio f(dati);
    f.Voce(QStringLiteral("Nominativo"), Campo(Q, QStringLiteral("NOMINATIVO")));
    // Sex at the right of the name, in the same row.
    TextBox& nome = f.Ultima();
    // The name cell shrinks from 545 to 465, so it ends at 641, where the Sesso caption starts.
    // The value at 685 with width 36 ends at 721.
    nome.rect.setWidth(465);
    TextBox sesso = Cella(QStringLiteral("TitoloSesso"), 641, nome.rect.y(), 44, AltezzaRiga, QStringLiteral("Sesso"), Grassetto);
    TextBox valore = Cella(QStringLiteral("Sesso"), 685, nome.rect.y(), 36, AltezzaRiga, Campo(Q, QStringLiteral("SESSO")));
    // Pushed directly, not through Foglio, so m_y does not move and the next Voce starts on the
    // following row.
    dati.texts.push_back(sesso);
    dati.texts.push_back(valore);
    f.Voce(QStringLiteral("Indirizzo"), Campi(Q, {"CAP_DOMICILIO", "INDIRIZZO", "DES_COMUNE_DOMICILIO"}) + QStringLiteral(" (") +
                                            Campo(Q, QStringLiteral("DES_SIGLAPROVINCIA_DOMICILIO")) + QLatin1Char(')'));
    f.Voce(QStringLiteral("Partita IVA"), Campo(Q, QStringLiteral("PARTITAIVA")));
    f.Voce(QStringLiteral("Codice fiscale"), Campo(Q, QStringLiteral("CODICEFISCALE")));
    f.Gruppo(QStringLiteral("Recapiti"), Recapiti());
    f.Voce(QStringLiteral("Note"), Note(Q), 3);
    f.Intestazione(QStringLiteral("Altri dati"));
    f.Gruppo(QStringLiteral("Dati nascita"),
             {{QStringLiteral("Data"), Campo(Q, QStringLiteral("DATANASCITA"))},
              {QStringLiteral("Luogo"), Campo(Q, QStringLiteral("DES_COMUNE_NASCITA")) + QStringLiteral(" (") +
                                           Campo(Q, QStringLiteral("DES_SIGLAPROVINCIA_NASCITA")) + QStringLiteral(")\n") +
                                           Campo(Q, QStringLiteral("DES_STATO_NASCITA"))}},
             2);
    f.Gruppo(QStringLiteral("Medico curante"),
             {{QStringLiteral("Nominativo"), Campo(Q, QStringLiteral("MEDICOCURANTE"))},
              {QStringLiteral("Indirizzo"), Campi(Q, {"CAP_MEDICO", "INDIRIZZO_MEDICO", "DES_COMUNE_MEDICO"}) + QStringLiteral(" (") +
                                               Campo(Q, QStringLiteral("DES_SIGLAPROVINCIA_MEDICO")) + QLatin1Char(')')},
              {QStringLiteral("Telefono 1"), Campo(Q, QStringLiteral("TELEFONO1_MEDICO"))},
              {QStringLiteral("Telefono 2"), Campo(Q, QStringLiteral("TELEFONO2_MEDICO"))},
              {QStringLiteral("Fax"), Campo(Q, QStringLiteral("FAX_MEDICO"))}});
    f.Voce(QStringLiteral("Reparto"), Campo(Q, QStringLiteral("DES_REPARTO")));
    f.Voce(QStringLiteral("Mansione"), Campo(Q, QStringLiteral("DES_MANSIONE")));
    f.Fine();
    Report r = Scheda(QStringLiteral("frLavoratore"), QStringLiteral("Scheda anagrafica lavoratore"), Lavoratore, dati);
    const auto sezione = [&r](const QString& nome, AbstractDataset& d, const char* descrizione) {
        // Expressions use the data set's own name, which must match the names given in the
        // constructor, such as qryRischi.
        const QString q = d.name();
        Sezione(r, nome, nome, d, {{"Descrizione", 300, Campo(q, QLatin1String(descrizione))}, {"Note", 385, Note(q)}});
    };
    sezione(QStringLiteral("Rischi"), Rischi, "DES_RISCHIO");
    sezione(QStringLiteral("Esami"), Esami, "DES_ESAME");
    sezione(QStringLiteral("Vaccini"), Vaccini, "DES_VACCINO");
    r.bands.push_back(PiedeScheda());
    return r;
}

void TfrmFastReport::StampaScheda(Dataset* Dati, const QString& SQL, const QString& Condizione, const QStringList& Parametri,
                                  const QVariantList& Valori, const QList<Dataset*>& Dettagli, const std::function<Report()>& Crea)
{
    // The print query is closed before its SQL and parameters change.
    qryStampa->close();
    DatasetSnapshot copia;
    copia.sql = SQL;
    // A given Dati replaces the whole copy, SQL included, so the SQL argument counts only when
    // Dati is null.
    if (Dati)
        copia = Dati->snapshot();
    SqlText testo(copia.sql);
    // With no SQL the method returns before any detail query is linked, so it has nothing to undo.
    if (copia.sql.trimmed().isEmpty())
        return;
    testo.removeForUpdate();
    // The builder puts the key condition where it belongs: before any ORDER BY, apart from an OR.
    testo.addCondition(Condizione);
    qryStampa->setSql(testo.text());
    for (qsizetype i = 0; i < copia.paramNames.size(); ++i)
        qryStampa->setParam(copia.paramNames[i], copia.paramValues.value(i));
    // The key parameters are set after the copied ones. A missing value in Valori becomes a null
    // QVariant.
    for (qsizetype i = 0; i < Parametri.size(); ++i)
        qryStampa->setParam(Parametri[i], Valori.value(i));
    // Linked to DsStampa, each detail query follows the master record being printed.
    for (Dataset* d : Dettagli)
        d->setMasterSource(DsStampa);
    // A database error surfaces as SilentAbort; catching it lets the cleanup below still run.
    try {
        Report disegno = Crea();
        Anteprima(disegno);
    } catch (const SilentAbort&) {
        // The data set's handler has shown the database error.
    }
    // The detail queries are closed and unlinked, so they no longer follow DsStampa after
    // printing.
    for (Dataset* d : Dettagli) {
        d->close();
        d->setMasterSource(nullptr);
    }
    qryStampa->close();
}

void TfrmFastReport::StampaSchedaAzienda(Dataset* Dati, const QString& SQL, const QString& Sigla)
{
    // For example, Sigla "X" adds SIGLA = :QV_SIGLA and sets QV_SIGLA to X.
    StampaScheda(Dati, SQL, QStringLiteral("SIGLA = :QV_SIGLA"), {QStringLiteral("QV_SIGLA")}, {Sigla},
                 {qryReparti, qryLavoratori}, [this] { return CreaSchedaAzienda(*qryStampa, *qryReparti, *qryLavoratori); });
}

void TfrmFastReport::StampaSchedaLavoratore(Dataset* Dati, const QString& SQL, const QString& SiglaAzienda, int Codice)
{
    // A worker is keyed by the pair of company and worker code, bound to QV_SIGLAAZIENDA and
    // QV_CODICE in that order.
    StampaScheda(Dati, SQL, QStringLiteral("SIGLAAZIENDA = :QV_SIGLAAZIENDA AND CODICE = :QV_CODICE"),
                 {QStringLiteral("QV_SIGLAAZIENDA"), QStringLiteral("QV_CODICE")}, {SiglaAzienda, Codice},
                 {qryRischi, qryEsami, qryVaccini},
                 [this] { return CreaSchedaLavoratore(*qryStampa, *qryRischi, *qryEsami, *qryVaccini); });
}
