/*
 * Produces RTF documents from templates through a TDbFreeReporter and builds the RTF table text
 * that templates insert. StampaElencoRTF turns a dataset and a column description into FTitolo,
 * FTotali and FTabella, then calls CreaDocumento. CreaDocumento asks for the file name, registers
 * the datasets with the engine and lets Scrivi render the template, during which the engine
 * fetches those texts through ValoreTag. A table is a header row, then RigaTabellaRTF rows that
 * each open with the \row closing the row before, then FineTabellaRTF closing the last.
 */
#include "RTFReportBase.h"

#include "FunzioniBase.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "core/UiServices.h"
#include "db/AbstractDataset.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString ErroreCreazione = QStringLiteral("ERRORE durante la creazione del documento.\r\n");
const QString MessaggioFileNonCreato =
    QStringLiteral("Verificare che esista il modello e che il \r\ndocumento da creare non sia già aperto.");

constexpr double LarghezzaVerticale = 170;
constexpr double LarghezzaOrizzontale = 250;
constexpr double TwipPerMillimetro = 56.6;

// One border line for each of top, left, bottom and right, single and 15 twips wide, after the
// given prefix.
QString RigheBordo(const char* prefisso)
{
    QString testo;
    for (const char* lato : {"t", "l", "b", "r"})
        testo += QLatin1String(prefisso) + QLatin1String(lato) + QStringLiteral("\\brdrs\\brdrw15") + Crlf;
    return testo;
}

// The row's borders: the four sides and the inner lines.
QString BordiRiga()
{
    return RigheBordo("\\trbrdr") + QStringLiteral("\\trbrdrh\\brdrs\\brdrw15") + Crlf
           + QStringLiteral("\\trbrdrv\\brdrs\\brdrw15") + Crlf;
}

// Each cell's borders (and shading for the header) with its right boundary in twips.
QString DefinizioneCelle(const QList<TCellaRTF>& Celle, bool Ombreggiate)
{
    QString testo;
    // \cellx is a right edge, so the total runs on from cell to cell: two 30 mm columns give 1698
    // and 3396.
    qint64 bordo = 0;
    for (const TCellaRTF& cella : Celle) {
        // Halves to even, as the twips of each column are added up from the left.
        bordo += qint64(std::nearbyint(cella.Larghezza * TwipPerMillimetro));
        testo += RigheBordo("\\clbrdr");
        if (Ombreggiate)
            testo += QStringLiteral("\\clshdng500\\cltxlrtb") + Crlf;
        testo += QStringLiteral("\\cellx") + QString::number(bordo) + Crlf;
    }
    return testo;
}

QString InizioRiga(const QString& Apertura)
{
    return Apertura + QStringLiteral(" \\trowd \\trgaph70\\trleft0") + Crlf + Crlf + BordiRiga() + Crlf;
}

QString Escape(const QString& Testo)
{
    return QString::fromLatin1(TFreeReporter::EscapeRtf(Testo));
}

// A nonzero NoSize leaves the font size number out; zero gives \fs20, ten points in half-points.
QString Dimensione(int NoSize)
{
    return NoSize ? QString() : QStringLiteral("20");
}

// Case and spaces are ignored; anything other than R, C or J, the empty string included, aligns
// left.
QString ParolaAllineamento(const QString& Lettera)
{
    const QString l = Lettera.trimmed().toUpper();
    if (l == QLatin1String("R"))
        return QStringLiteral("\\qr ");
    if (l == QLatin1String("C"))
        return QStringLiteral("\\qc ");
    if (l == QLatin1String("J"))
        return QStringLiteral("\\qj ");
    return QStringLiteral("\\ql ");
}

// Widths are read and written in one form whatever the machine's locale: digits and a point.
double LeggiLarghezza(const QString& Testo, bool* ok = nullptr)
{
    return Testo.trimmed().toDouble(ok);
}

QString ScriviLarghezza(double Larghezza)
{
    // Two decimals with a point: 56.6666 becomes "56.67".
    return QString::number(Larghezza, 'f', 2);
}

// The first N lines of a column text as cells: text|width[|alignment].
QList<TCellaRTF> Celle(const QString& Colonne, int N)
{
    QList<TCellaRTF> celle;
    // A zero or negative N takes no lines; a missing width or alignment part is empty, so the
    // width reads as 0 and the alignment as left.
    for (const QString& riga : RigheNonVuote(Colonne).mid(0, qMax(N, 0))) {
        const QStringList parti = riga.split(QLatin1Char('|'));
        celle.append({parti.value(0), LeggiLarghezza(parti.value(1)), parti.value(2)});
    }
    return celle;
}

// A suggested document name is a name, never a path: a worker's name holding a slash must not lead
// the document into another folder.
QString NomeSenzaPercorso(QString Nome)
{
    // "A/B" becomes "A_B", so the document stays in the chosen folder.
    for (QChar& c : Nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            c = QLatin1Char('_');
    return Nome;
}

} // namespace

// The form stays hidden; the three callbacks route the engine's tags, conditions and functions to
// this object's methods.
TfrmRTFReportBASE::TfrmRTFReportBASE(QWidget* parent) : QWidget(parent), FReporter(std::make_unique<TDbFreeReporter>())
{
    setObjectName(QStringLiteral("frmRTFReport"));
    setWindowTitle(QStringLiteral("RTF Reports"));
    hide();
    FReporter->OnTag = [this](const QString& tag, TagValue& valore) { return ValoreTag(tag, valore); };
    FReporter->OnCondition = [this](const QString& condizione, bool& risultato) {
        return ValutaCondizione(condizione, risultato);
    };
    FReporter->OnFunction = [this](const QString& nome, const QString& argomenti, TagValue& valore) {
        return EseguiFunzione(nome, argomenti, valore);
    };
}

TfrmRTFReportBASE::~TfrmRTFReportBASE() = default;

void TfrmRTFReportBASE::RegistraDataset(const TListaDataset& Datasets)
{
    for (AbstractDataset* ds : Datasets)
        if (ds)
            FReporter->AddDataSet(ds);
}

void TfrmRTFReportBASE::ApriDataset(const TListaDataset& Datasets)
{
    for (AbstractDataset* ds : Datasets)
        if (ds && !ds->isOpen())
            ds->open();
}

void TfrmRTFReportBASE::ChiudiDataset(const TListaDataset& Datasets)
{
    for (AbstractDataset* ds : Datasets)
        if (ds)
            ds->close();
}

bool TfrmRTFReportBASE::ValoreTag(const QString& Tag, TagValue& Valore)
{
    // Every tag counts as handled, and one not listed gets an empty value; only ElencoDati also
    // sets the value's second member, together with the table text.
    Valore = {};
    if (Tag == QLatin1String("ElencoTitolo"))
        Valore.text = FTitolo;
    else if (Tag == QLatin1String("ElencoDati"))
        Valore = {FTabella, true};
    else if (Tag == QLatin1String("ElencoTotali"))
        Valore.text = FTotali;
    else if (Tag == QLatin1String("NomeProgramma"))
        Valore.text = FNomeProgramma;
    return true;
}

bool TfrmRTFReportBASE::ValutaCondizione(const QString& Condizione, bool& Risultato)
{
    Q_UNUSED(Condizione);
    // Every condition evaluates to false and is reported as handled.
    Risultato = false;
    return true;
}

bool TfrmRTFReportBASE::EseguiFunzione(const QString& Nome, const QString& Argomenti, TagValue& Valore)
{
    Q_UNUSED(Nome);
    Q_UNUSED(Argomenti);
    Valore = {};
    return true;
}

QString TfrmRTFReportBASE::ModelloElencoOrizzontale()
{
    TfrmMasterBASE* master = FormMaster();
    return master ? master->GetFileModello(QStringLiteral("ElencoOrizzontale.RTF")) : QString();
}

QString TfrmRTFReportBASE::ModelloElencoVerticale()
{
    TfrmMasterBASE* master = FormMaster();
    return master ? master->GetFileModello(QStringLiteral("ElencoVerticale.RTF")) : QString();
}

void TfrmRTFReportBASE::AzzeraDataset()
{
    FReporter->ClearDataSets();
}

bool TfrmRTFReportBASE::CreaDocumento(const TListaDataset& Datasets, const QString& Modello, const QString& NomeFile)
{
    UiServices& ui = UiServices::instance();
    // The folder is taken from the master form only while none is set, so later documents propose
    // the same folder; mkpath creates it when missing.
    if (FCartellaIniziale.isEmpty())
        if (TfrmMasterBASE* master = FormMaster())
            FCartellaIniziale = master->GetCartellaDocumenti();
    QDir().mkpath(FCartellaIniziale);
    // The name proposed is the file's whole name, so the dialog asks before it replaces a
    // document of that name (maybe corrected by hand).
    QString proposto = NomeSenzaPercorso(NomeFile);
    // "Elenco" becomes "Elenco.RTF", while "elenco.rtf" is kept as it is.
    if (!proposto.endsWith(QLatin1String(".RTF"), Qt::CaseInsensitive))
        proposto += QStringLiteral(".RTF");
    const QString scelto = ui.saveFileName(QStringLiteral("Salva documento"), QDir(FCartellaIniziale).filePath(proposto),
                                           QStringLiteral("Documenti RTF (*.RTF *.rtf)"), QStringLiteral("RTF"));
    // An empty answer means the user cancelled: false, with no message.
    if (scelto.isEmpty())
        return false;

    QString errore;
    bool creato = false;
    try {
        // The engine's list is emptied first so that only this call's datasets are registered.
        AzzeraDataset();
        RegistraDataset(Datasets);
        // When StampaElencoRTF calls, it opens and closes the dataset itself, so it is left as it
        // is here.
        if (!FDatasetDelChiamante)
            ApriDataset(Datasets);
        creato = Scrivi(Modello, scelto, errore);
    } catch (const std::exception& e) {
        errore = QString::fromUtf8(e.what());
    }
    // Runs after the try, so datasets opened here are closed even when rendering threw.
    if (!FDatasetDelChiamante)
        ChiudiDataset(Datasets);
    if (!creato) {
        ui.error(ErroreCreazione + errore);
        return false;
    }
    if (ui.question(QStringLiteral("Creazione documento completata con successo. Vuoi aprirlo?")) == UiButton::Yes)
        ui.openFile(scelto);
    return true;
}

bool TfrmRTFReportBASE::Scrivi(const QString& Modello, const QString& Destinazione, QString& Errore)
{
    // The engine writes beside the destination and replaces it only when complete: a failure halfway
    // leaves neither a half document nor the loss of an earlier one of the same name.
    QDir().mkpath(QFileInfo(Destinazione).absolutePath());
    // On failure, a missing template with no engine message gets its own text; a file that could
    // not be created gets the hint about the template and an open document placed before the
    // engine's message.
    if (FReporter->RenderToFile(Modello, Destinazione, Errore))
        return true;
    // The engine says nothing of a template that is not there.
    if (Errore.isEmpty() && !QFileInfo(Modello).isFile())
        Errore = QStringLiteral("Il file del modello \"%1\" non esiste.").arg(Modello);
    else if (Errore.startsWith(QLatin1String("Impossibile creare")))
        Errore = MessaggioFileNonCreato + Crlf + Errore;
    return false;
}

bool TfrmRTFReportBASE::StampaElencoRTF(const QString& ProgramName, const QString& CompanyName, AbstractDataset& Dataset,
                                        bool Landscape, const QString& Columns, const QString& Title,
                                        const QString& Totals, const QString& Modello, const QString& NomeFile)
{
    FNomeProgramma = ProgramName;
    FIntestazione = CompanyName;
    FTitolo = Title;
    FTotali = Totals;
    FTabella.clear();

    // With a caller's template, the page width stays at the portrait 170 mm whatever Landscape
    // says.
    double pagina = LarghezzaVerticale;
    QString modello = Modello;
    if (modello.isEmpty()) {
        modello = Landscape ? ModelloElencoOrizzontale() : ModelloElencoVerticale();
        if (Landscape)
            pagina = LarghezzaOrizzontale;
    }

    struct Colonna {
        QString Titolo;
        QString Campo;
        QString Allineamento;
        double Larghezza;
    };
    QList<Colonna> colonne;
    double totale = 0;
    // Each line is title|field|alignment|width; a line with fewer than four parts, or a width that
    // is not a number, stops the whole print with a message.
    for (const QString& riga : RigheNonVuote(Columns)) {
        const QStringList parti = riga.split(QLatin1Char('|'));
        bool ok = false;
        const double larghezza = parti.size() >= 4 ? LeggiLarghezza(parti.at(3), &ok) : 0;
        if (!ok) {
            UiServices::instance().error(
                QStringLiteral("La larghezza della colonna di stampa \"%1\" non è un numero.").arg(riga));
            return false;
        }
        colonne.append({parti.at(0), parti.at(1).trimmed(), parti.at(2), larghezza});
        totale += larghezza;
    }
    // Widths are scaled to fill the page. On portrait, columns of 40 and 45 mm total 85, giving a
    // scale of 2, so they print as 80 and 90. With no columns the total is 0 and the scale is 1.
    const double scala = totale == 0 ? 1 : pagina / totale;

    // Remembered so that the dataset is closed at the end only when this method opened it.
    const bool eraAperto = Dataset.isOpen();
    try {
        if (!eraAperto)
            Dataset.open();
        QList<TCellaRTF> intestazione;
        QList<Field*> campi;
        for (const Colonna& c : colonne) {
            // As the table text writes them: two decimals.
            intestazione.append({c.Titolo, LeggiLarghezza(ScriviLarghezza(c.Larghezza * scala)), c.Allineamento});
            campi.append(Dataset.fieldByName(c.Campo));
        }
        FTabella = IntestazioneTabellaRTF(intestazione, 0, 1);
        // fetchAll loads every record, so fetchedCount is the whole dataset and valueAt reads each
        // record by index.
        Dataset.fetchAll();
        for (int riga = 0; riga < Dataset.fetchedCount(); ++riga) {
            // Each row copies the header cells for their widths and alignments and replaces only
            // the text with the field's display text.
            QList<TCellaRTF> celle = intestazione;
            for (qsizetype i = 0; i < celle.size(); ++i)
                celle[i].Testo = campi.at(i)->displayTextOf(Dataset.valueAt(riga, campi.at(i)->index()));
            FTabella += RigaTabellaRTF(celle, 0, false);
        }
        FTabella += FineTabellaRTF();
    } catch (const std::exception& e) {
        if (!eraAperto)
            Dataset.close();
        UiServices::instance().error(ErroreCreazione + QString::fromUtf8(e.what()));
        return false;
    }

    // Set only for this call, so CreaDocumento neither opens nor closes the dataset.
    FDatasetDelChiamante = true;
    const bool creato = CreaDocumento({&Dataset}, modello, NomeFile);
    FDatasetDelChiamante = false;
    if (!eraAperto)
        Dataset.close();
    return creato;
}

QString TfrmRTFReportBASE::IntestazioneTabellaRTF(const QString& Colonne, int N, int NoSize, int Colore)
{
    return IntestazioneTabellaRTF(Celle(Colonne, N), NoSize, Colore);
}

QString TfrmRTFReportBASE::RigaTabellaRTF(const QString& Valori, int N, int NoSize, bool ChiudiTabella)
{
    return RigaTabellaRTF(Celle(Valori, N), NoSize, ChiudiTabella);
}

QString TfrmRTFReportBASE::IntestazioneTabellaRTF(const QList<TCellaRTF>& Colonne, int NoSize, int Colore)
{
    // A header starts with \par, not \row, since no row comes before it; its cells are shaded and
    // its text is bold, centred and in colour Colore.
    QString testo = InizioRiga(QStringLiteral("\\par")) + DefinizioneCelle(Colonne, true);
    testo += QStringLiteral("\\pard \\intbl {\\qc\\b\\fs") + Dimensione(NoSize) + QStringLiteral("\\cf")
             + QString::number(Colore) + Crlf;
    for (const TCellaRTF& c : Colonne)
        testo += Escape(c.Testo) + QStringLiteral("\\cell ") + Crlf;
    return testo + QStringLiteral("}") + Crlf;
}

QString TfrmRTFReportBASE::RigaTabellaRTF(const QList<TCellaRTF>& Celle, int NoSize, bool ChiudiTabella)
{
    // The row's \row closes the row before it.
    QString testo = InizioRiga(QStringLiteral("\\pard \\intbl \\row")) + DefinizioneCelle(Celle, false);
    // \n is a control word readers skip; it ends \fs before the value.
    for (const TCellaRTF& c : Celle)
        testo += QStringLiteral("\\pard ") + ParolaAllineamento(c.Allineamento) + QStringLiteral("\\intbl {\\fs")
                 + Dimensione(NoSize) + QStringLiteral("\\n ") + Escape(c.Testo) + QStringLiteral("}\\cell ");
    testo += Crlf;
    // ChiudiTabella true appends FineTabellaRTF, for a row that ends the table.
    return ChiudiTabella ? testo + FineTabellaRTF() : testo;
}

QString TfrmRTFReportBASE::FineTabellaRTF()
{
    // The final \row closes the last row opened, and the last \pard leaves the table.
    return QStringLiteral("\\pard \\widctlpar\\intbl \\row") + Crlf + QStringLiteral("\\pard \\widctlpar") + Crlf;
}
