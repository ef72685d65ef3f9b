/*
 * Turns the text specifications of TParametriElenco into a report design over a data set and
 * previews it. CreaElenco parses the column lines with LeggiColonne. It then builds either a
 * tabular design (a repeated header, one data box per column, totals) or a detail or card design,
 * whose caption and value boxes wrap across lines. Both designs start from the title band of
 * Disegno, end with the page footer, and are then checked against the margins. StampaElenco sets
 * the printer, shows specification errors to the user and hands a design with bands to Anteprima;
 * its snapshot overload first loads the statement into qryStampa.
 */
#include "FastReportBase.h"

#include "ErroriArchivio.h"
#include "FunzioniBase.h"
#include "HeaderBase.h"
#include "OpzioniProgramma.h"
#include "core/IniFile.h"
#include "core/SqlText.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "print/ReportEngine.h"
#include "print/ReportPreview.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Only the first 15 non-blank column lines and the first 4 total lines are read; extra lines are
// dropped without a message.
constexpr int MassimoColonne = 15;
constexpr int MassimoTotali = 4;
constexpr double AltezzaRiga = 18; // a caption's height in the detail and card lists
const QString Segnaposto = QStringLiteral("##NOMEPROGRAMMA##");

struct ColonnaStampa {
    QString Titolo;
    QString Campo;
    QString Allineamento;
    double Larghezza = 0;
    QString Formato;
};

// Parses one column per line as caption|field|alignment|width|format. Missing parts become empty
// strings. The caption keeps its spaces, the other parts are trimmed, and alignment and format are
// upper-cased so lowercase codes still match. A width that is not an integer, including a line
// with fewer than four parts, throws ErroreSpecificaStampa.
std::vector<ColonnaStampa> LeggiColonne(const QString& Specifica)
{
    std::vector<ColonnaStampa> colonne;
    for (const QString& riga : RigheNonVuote(Specifica).mid(0, MassimoColonne)) {
        const QStringList parti = riga.split(QLatin1Char('|'));
        bool ok = false;
        const int larghezza = parti.value(3).trimmed().toInt(&ok);
        if (!ok)
            throw ErroreSpecificaStampa(
                QStringLiteral("La larghezza della colonna di stampa \"%1\" non è un numero intero.").arg(riga));
        // The width is scaled by 1.2 and truncated: 25 gives 30, 13 gives 15.6 and so 15.
        colonne.push_back({parti.value(0), parti.value(1).trimmed(), parti.value(2).trimmed().toUpper(),
                           std::trunc(larghezza * 1.2), parti.value(4).trimmed().toUpper()});
    }
    return colonne;
}

// Matches the placeholder as literal text, ignoring case; with Tutti every occurrence is replaced,
// otherwise only the first, and text without it comes back unchanged.
QString Sostituisci(QString Testo, const QString& Programma, bool Tutti)
{
    const QRegularExpression segnaposto(QRegularExpression::escape(Segnaposto), QRegularExpression::CaseInsensitiveOption);
    if (Tutti)
        return Testo.replace(segnaposto, Programma);
    const QRegularExpressionMatch m = segnaposto.match(Testo);
    return m.hasMatch() ? Testo.replace(m.capturedStart(), m.capturedLength(), Programma) : Testo;
}

// Only the upper-case codes L, C and R choose a horizontal alignment; any other code, the empty
// one included, keeps the default passed in Disegno.
Qt::Alignment Allineamento(const QString& Codice, Qt::Alignment Disegno)
{
    if (Codice == QLatin1String("L"))
        return Qt::AlignLeft;
    if (Codice == QLatin1String("C"))
        return Qt::AlignHCenter;
    if (Codice == QLatin1String("R"))
        return Qt::AlignRight;
    return Disegno;
}

QString Valore(const ColonnaStampa& c, bool ConFormato)
{
    // Refers to the field through qryStampa, the name both data bands give their data set; with
    // ConFormato the value prints with two decimals.
    const QString campo = QStringLiteral("qryStampa.\"%1\"").arg(c.Campo);
    return ConFormato ? QStringLiteral("[FORMATFLOAT('#0.00', %1)]").arg(campo) : QLatin1Char('[') + campo + QLatin1Char(']');
}

TextBox Casella(const QString& Nome, const QRectF& Rect, const QString& Testo, const ReportFont& Font,
                Qt::Alignment Allinea = Qt::AlignLeft | Qt::AlignVCenter, FrameSides Cornice = FrameSide::None)
{
    TextBox t;
    t.name = Nome;
    t.rect = Rect;
    t.text = Testo;
    t.font = Font;
    t.alignment = Allinea;
    t.frame = Cornice;
    return t;
}

const ReportFont Arial10{QStringLiteral("Arial"), 10, false};

// What both designs share: the title band with the program line, date and time and the title, the
// page with its orientation and margins, the page footer.
Report Disegno(const QString& Nome, const QString& Titolo, const TParametriElenco& P, double TitoloY, double LarghezzaDataOra,
               double LarghezzaTitolo)
{
    Report r;
    r.name = Nome;
    r.title = Sostituisci(Titolo, P.NomeProgramma, false);
    r.orientation = P.Orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.margins = TfrmFastReportBASE::Margini(P.Margini);
    Band titolo{QStringLiteral("BandaTitolo"), BandKind::Title, 98};
    titolo.texts.push_back(Casella(QStringLiteral("MemoProgramma"), QRectF(37, 5, 472, 27),
                                   Sostituisci(Segnaposto + QStringLiteral("\nElaborazione elettronica dei dati"), P.NomeProgramma, true),
                                   {QStringLiteral("Courier New"), 8, true}, Qt::AlignLeft | Qt::AlignTop));
    titolo.texts.push_back(Casella(QStringLiteral("DataOra"), QRectF(524, 4, LarghezzaDataOra, 18), QStringLiteral("[DATE]  [TIME]"),
                                   {QStringLiteral("Arial"), 8, false}, Qt::AlignRight | Qt::AlignTop));
    TextBox testata = Casella(QStringLiteral("Titolo"), QRectF(36, TitoloY, LarghezzaTitolo, 60), P.Intestazione + QLatin1Char('\n') + P.Titolo,
                              {QStringLiteral("Arial"), 12, true}, Qt::AlignHCenter | Qt::AlignTop);
    testata.stretch = true;
    titolo.texts.push_back(testata);
    r.bands.push_back(std::move(titolo));
    return r;
}

Band PiedePagina()
{
    Band piede{QStringLiteral("PiedePagina1"), BandKind::PageFooter, 18};
    const ReportFont font{QStringLiteral("Arial"), 8, false};
    piede.texts.push_back(Casella(QStringLiteral("NumeroPagina"), QRectF(36, 0, 214, 18), QStringLiteral("Pagina [PAGE#] di [TOTALPAGES]"), font));
    piede.texts.push_back(Casella(QStringLiteral("DataOraPiede"), QRectF(320, 0, 176, 18), QStringLiteral("[DATE]  [TIME]"), font));
    return piede;
}

// Lays the columns side by side from the left margin: a caption in the header band, repeated on
// each page, and a data box of the same x and width in the data band. The footer holds a closing
// line as wide as all columns, plus up to four totals.
Report Tabellare(AbstractDataset& Dati, const TParametriElenco& P, const std::vector<ColonnaStampa>& Colonne)
{
    Report r = Disegno(QStringLiteral("frStampa"), QStringLiteral("##NOMEPROGRAMMA## - Stampa"), P, 36, 176, 686);
    Band testata{QStringLiteral("Intestaz.Master1"), BandKind::MasterHeader, 22};
    testata.repeatOnEveryPage = true;
    Band dati{QStringLiteral("DatiMaster1"), BandKind::MasterData, 32};
    dati.dataset = &Dati;
    dati.datasetName = QStringLiteral("qryStampa");
    const double sinistra = r.margins.left();
    double x = sinistra;
    for (size_t i = 0; i < Colonne.size(); ++i) {
        const ColonnaStampa& c = Colonne[i];
        const QString n = QString::number(i + 1);
        testata.texts.push_back(Casella(QStringLiteral("Colonna") + n, QRectF(x, 4, c.Larghezza, 18), c.Titolo, Arial10,
                                        Qt::AlignHCenter | Qt::AlignVCenter, FrameSide::All));
        testata.texts.back().wordWrap = false;
        FrameSides cornice = FrameSide::All;
        // Without horizontal rows the data boxes draw only vertical sides: the first column its
        // left side, the last its right, the others both; a single column gets only its left side.
        if (!P.RigheOrizzontali) {
            cornice = i == 0 ? FrameSides(FrameSide::Left)
                    : i + 1 == Colonne.size() ? FrameSides(FrameSide::Right)
                                              : FrameSides(FrameSide::Left | FrameSide::Right);
        }
        // Formats M and P print two decimals; any other format prints the raw field.
        TextBox dato = Casella(QStringLiteral("Dato") + n, QRectF(x, 0, c.Larghezza, 32),
                               Valore(c, c.Formato == QLatin1String("M") || c.Formato == QLatin1String("P")), Arial10,
                               Allineamento(c.Allineamento, Qt::AlignLeft) | Qt::AlignVCenter, cornice);
        dato.hideZeros = P.NascondiZeri;
        dato.stretch = true;
        dati.texts.push_back(dato);
        x += c.Larghezza;
    }
    Band piede{QStringLiteral("PiedeMaster1"), BandKind::MasterFooter, 34};
    piede.lines.push_back({QStringLiteral("LineaFinale"), QLineF(sinistra, 0, x, 0), !P.RigheOrizzontali});
    const QStringList totali = RigheNonVuote(P.Totali).mid(0, MassimoTotali);
    for (int j = 0; j < totali.size(); ++j) {
        const QString& riga = totali[j];
        const qsizetype barra = riga.indexOf(QLatin1Char('|'));
        // By default a total sits at 36 + 92·j, so the third is at 220 and is 92 wide. When the
        // text before '|' is a column number from 1 to the column count, the total moves under
        // that column's data box and takes its width. A line without '|' keeps the default place
        // and prints no text.
        QRectF rect(36 + 92 * j, 0, 92, 32);
        bool ok = false;
        const int colonna = barra < 0 ? 0 : riga.left(barra).trimmed().toInt(&ok);
        if (ok && colonna >= 1 && colonna <= int(dati.texts.size())) {
            const QRectF& sotto = dati.texts[size_t(colonna - 1)].rect;
            rect = QRectF(sotto.x(), 0, sotto.width(), 32);
        }
        piede.texts.push_back(Casella(QStringLiteral("Totale%1").arg(j + 1), rect, barra < 0 ? QString() : riga.mid(barra + 1),
                                      {QStringLiteral("Arial"), 9, true}, Qt::AlignRight | Qt::AlignVCenter,
                                      P.RigheOrizzontali ? FrameSides(FrameSide::All) : FrameSides(FrameSide::None)));
    }
    r.bands.push_back(std::move(testata));
    r.bands.push_back(std::move(dati));
    r.bands.push_back(std::move(piede));
    r.bands.push_back(PiedePagina());
    return r;
}

Report Giustificato(AbstractDataset& Dati, const TParametriElenco& P, const std::vector<ColonnaStampa>& Colonne)
{
    Report r = Disegno(QStringLiteral("frStampaGiustificata"), QStringLiteral("##NOMEPROGRAMMA## - Stampa giustificata"), P, 36, 168, 684);
    const bool scheda = P.Modo == QLatin1String("S");
    Band dati{QStringLiteral("DatiMaster"), BandKind::MasterData, 58};
    dati.dataset = &Dati;
    dati.datasetName = QStringLiteral("qryStampa");
    // A caption takes 8 units per character, scaled by 1.2 and truncated: 10 characters give 96.
    // In card mode every caption takes the widest one, so the value boxes line up.
    auto larghezzaTitolo = [](const ColonnaStampa& c) { return std::trunc(c.Titolo.size() * 8 * 1.2); };
    double titoloScheda = 0;
    for (const ColonnaStampa& c : Colonne)
        titoloScheda = std::max(titoloScheda, larghezzaTitolo(c));
    const double pagina = r.pageSizeUnits().width();
    const double sinistra = r.margins.left();
    const double destra = pagina - r.margins.right();
    const double utile = destra - sinistra;
    double x = sinistra;
    double y = 0;
    int righe = 1;
    // The last value box added, which a line break stretches to the right margin; it points into
    // dati.texts and stays valid only because the reserve below keeps push_back from reallocating.
    TextBox* precedente = nullptr;
    // Every caption starts a new line in a card; in a detail list they flow on while they fit.
    dati.texts.reserve(Colonne.size() * 2);
    for (size_t i = 0; i < Colonne.size(); ++i) {
        const ColonnaStampa& c = Colonne[i];
        const QString n = QString::number(i + 1);
        const double titolo = scheda ? titoloScheda : larghezzaTitolo(c);
        const double valore = scheda ? utile - titolo : c.Larghezza;
        // With x at the right edge the fit test below succeeds whenever that edge is positive, so
        // in card mode each pair moves to a fresh line.
        if (scheda)
            x = destra;
        // A pair that does not fit starts a new line: the value box before it is stretched to the
        // right margin, x returns to the left margin and y moves down one caption height.
        if (utile < x + titolo + valore) {
            if (precedente)
                precedente->rect.setRight(destra);
            x = sinistra;
            y += AltezzaRiga;
            ++righe;
        }
        dati.texts.push_back(Casella(QStringLiteral("Colonna") + n, QRectF(x, y, titolo, AltezzaRiga), c.Titolo, Arial10,
                                     Qt::AlignHCenter | Qt::AlignVCenter, FrameSide::All));
        // Only format P prints two decimals here; M prints the raw field.
        TextBox dato = Casella(QStringLiteral("Dato") + n, QRectF(x + titolo, y, valore, AltezzaRiga), Valore(c, c.Formato == QLatin1String("P")),
                               {QStringLiteral("Arial"), 10, true}, Allineamento(c.Allineamento, Qt::AlignLeft) | Qt::AlignVCenter,
                               FrameSide::All);
        dato.wordWrap = false;
        dati.texts.push_back(dato);
        precedente = &dati.texts.back();
        x += titolo + valore;
    }
    // In detail mode the last value box also reaches the right margin; in card mode each value box
    // already ends there.
    if (!scheda && precedente)
        precedente->rect.setRight(destra);
    // Each line takes 18 units, plus 5: three lines give a band 59 high.
    dati.height = righe * AltezzaRiga + 5;
    r.bands.push_back(std::move(dati));
    r.bands.push_back({QStringLiteral("PiedeMaster1"), BandKind::MasterFooter, 18});
    r.bands.push_back(PiedePagina());
    return r;
}

} // namespace

// Never shown; it owns the print transaction, qryStampa and its data source, whose database errors
// go to the archive error handler.
TfrmFastReportBASE::TfrmFastReportBASE(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFastReport"));
    hide();
    Tran = NuovaTransazione(this);
    qryStampa = new Dataset(QStringLiteral("qryStampa"), Tran, QString(), this);
    qryStampa->setErrorHandler(GestoreErroriArchivio(qryStampa));
    DsStampa = new DataSource(qryStampa, this);
    DsStampa->setObjectName(QStringLiteral("DsStampa"));
}

TfrmFastReportBASE::~TfrmFastReportBASE() = default;

void TfrmFastReportBASE::ImpostaStampante()
{
    FStampante = OpzioniProgramma::SelezionaStampante(OpzioniProgramma::LeggiStampante(IniFile(OpzioniProgramma::NomeFile())),
                                                      ElencoStampanti::diSistema());
}

// Each missing or non-integer part counts as 10, then every part is multiplied by 4: "5|x" gives
// left 20, top 40, right 40, bottom 40.
QMarginsF TfrmFastReportBASE::Margini(const QString& Specifica)
{
    const QStringList parti = Specifica.split(QLatin1Char('|'));
    double valori[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parti.value(i).trimmed().toInt(&ok);
        valori[i] = (ok ? v : 10) * 4.0; // in double: a typed margin of any size must not overflow
    }
    return {valori[0], valori[1], valori[2], valori[3]};
}

Report TfrmFastReportBASE::CreaElenco(AbstractDataset& Dati, const TParametriElenco& Parametri)
{
    // A mode other than T, G or S leaves r without bands; the room check is then skipped and the
    // callers print nothing.
    Report r;
    if (Parametri.Modo == QLatin1String("T"))
        r = Tabellare(Dati, Parametri, LeggiColonne(Parametri.Colonne));
    else if (Parametri.Modo == QLatin1String("G") || Parametri.Modo == QLatin1String("S"))
        r = Giustificato(Dati, Parametri, LeggiColonne(Parametri.Colonne));
    // A page must hold each band once, or the layout would start new pages without end; and some
    // width must be left between the side margins.
    double bande = 0;
    // The tabular bands add up to 98 + 22 + 32 + 34 + 18 = 204 units, which the page height minus
    // the top and bottom margins must reach.
    for (const Band& b : r.bands)
        bande += b.height;
    const QSizeF pagina = r.pageSizeUnits();
    if (!r.bands.empty()
        && (pagina.height() - r.margins.top() - r.margins.bottom() < bande || pagina.width() - r.margins.left() - r.margins.right() <= 0))
        throw ErroreSpecificaStampa(
            QStringLiteral("I margini di stampa \"%1\" non lasciano spazio per l'elenco sulla pagina.").arg(Parametri.Margini));
    return r;
}

void TfrmFastReportBASE::StampaElenco(AbstractDataset& Dati, const TParametriElenco& Parametri)
{
    ImpostaStampante();
    Report disegno;
    try {
        disegno = CreaElenco(Dati, Parametri);
    } catch (const ErroreSpecificaStampa& e) {
        UiServices::instance().error(e.messaggio());
        return;
    }
    if (!disegno.bands.empty())
        Anteprima(disegno);
}

void TfrmFastReportBASE::StampaElenco(const DatasetSnapshot& Dati, const TParametriElenco& Parametri)
{
    // The FOR UPDATE clause is stripped, and the data set is closed before its SQL changes;
    // parameter names and values pair by index.
    SqlText testo(Dati.sql);
    testo.removeForUpdate();
    qryStampa->close();
    qryStampa->setSql(testo.text());
    for (qsizetype i = 0; i < Dati.paramNames.size(); ++i)
        qryStampa->setParam(Dati.paramNames[i], Dati.paramValues.value(i));
    try {
        StampaElenco(*qryStampa, Parametri);
    } catch (const SilentAbort&) {
        // The data set's handler has shown the database error.
    }
    // Reached after the preview or a SilentAbort; an exception of another type leaves before this
    // close.
    qryStampa->close();
}

void TfrmFastReportBASE::Anteprima(Report& Disegno)
{
    PreparedReport pagine;
    {
        // The hourglass lasts only while the pages are prepared, not while the preview is open.
        Hourglass attesa;
        pagine = prepareReport(Disegno);
    }
    ReportPreview anteprima(std::move(pagine), FStampante, parentWidget());
    UiServices::instance().printPreview(anteprima);
}
