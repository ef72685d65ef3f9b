/*
 * A preview dialog that owns a PreparedReport and a printer set up with the report's layout. A
 * QPrintPreviewWidget draws the report onto that printer whenever it asks for pages, and the
 * toolbar drives zoom and page moves while a label shows the current page. Printing uses a fresh
 * printer that starts from the same printer name and layout, goes through the system print dialog,
 * and can be limited to a page range. Saving as PDF goes through the report's own writer into the
 * program's documents folder.
 */
#include "ReportPreview.h"

#include "core/Paths.h"
#include "core/UiServices.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a text-only tool button owned by the dialog and adds it to the toolbar's layout. The
// object name lets the button be found by name.
QToolButton* Pulsante(QWidget* parent, QLayout* layout, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(b);
    return b;
}

} // namespace

// HighResolution together with full-page mode places the report's coordinates on the whole sheet.
// The report's layout is applied before the preview widget first reads the printer.
ReportPreview::ReportPreview(PreparedReport report, const QString& printerName, QWidget* parent)
    : QDialog(parent), m_report(std::move(report)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(m_report.name);
    setWindowTitle(m_report.title);
    resize(980, 900);
    // With an empty name the printer stays the default one.
    if (!printerName.isEmpty())
        m_printer->setPrinterName(printerName);
    m_printer->setFullPage(true);
    m_report.applyLayout(*m_printer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* barra = new QHBoxLayout;
    layout->addLayout(barra);
    btnZoomPiu = Pulsante(this, barra, "btnZoomPiu", QStringLiteral("Ingrandisci"), QStringLiteral("Ingrandisci la pagina"));
    btnZoomMeno = Pulsante(this, barra, "btnZoomMeno", QStringLiteral("Riduci"), QStringLiteral("Riduci la pagina"));
    btnPaginaIntera = Pulsante(this, barra, "btnPaginaIntera", QStringLiteral("Pagina intera"), QStringLiteral("Mostra la pagina intera"));
    barra->addSpacing(12);
    btnPrimaPagina = Pulsante(this, barra, "btnPrimaPagina", QStringLiteral("|<"), QStringLiteral("Prima pagina"));
    btnPaginaPrecedente = Pulsante(this, barra, "btnPaginaPrecedente", QStringLiteral("<"), QStringLiteral("Pagina precedente"));
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    barra->addWidget(lblPagina);
    btnPaginaSuccessiva = Pulsante(this, barra, "btnPaginaSuccessiva", QStringLiteral(">"), QStringLiteral("Pagina successiva"));
    btnUltimaPagina = Pulsante(this, barra, "btnUltimaPagina", QStringLiteral(">|"), QStringLiteral("Ultima pagina"));
    barra->addSpacing(12);
    btnStampa = Pulsante(this, barra, "btnStampa", QStringLiteral("Stampa"), QStringLiteral("Stampa il documento"));
    btnSalvaPdf = Pulsante(this, barra, "btnSalvaPdf", QStringLiteral("Salva PDF"), QStringLiteral("Salva il documento in un file PDF"));
    barra->addStretch(1);
    btnEsci = Pulsante(this, barra, "btnEsci", QStringLiteral("Esci"), QStringLiteral("Chiudi l'anteprima"));

    // The preview draws onto m_printer itself, so the report's layout applied above is what it
    // shows.
    Anteprima = new QPrintPreviewWidget(m_printer.get(), this);
    Anteprima->setObjectName(QStringLiteral("Anteprima"));
    layout->addWidget(Anteprima, 1);
    // The preview asks for the pages again on each refresh, and the report is painted whole each
    // time.
    connect(Anteprima, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) { m_report.paint(*printer); });
    connect(Anteprima, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::aggiornaPagina);

    connect(btnZoomPiu, &QToolButton::clicked, Anteprima, [this] { Anteprima->zoomIn(); });
    connect(btnZoomMeno, &QToolButton::clicked, Anteprima, [this] { Anteprima->zoomOut(); });
    connect(btnPaginaIntera, &QToolButton::clicked, Anteprima, &QPrintPreviewWidget::fitInView);
    // Each navigation button refreshes the label right after moving the page.
    connect(btnPrimaPagina, &QToolButton::clicked, this, [this] { Anteprima->setCurrentPage(1); aggiornaPagina(); });
    connect(btnPaginaPrecedente, &QToolButton::clicked, this, [this] { Anteprima->setCurrentPage(currentPage() - 1); aggiornaPagina(); });
    connect(btnPaginaSuccessiva, &QToolButton::clicked, this, [this] { Anteprima->setCurrentPage(currentPage() + 1); aggiornaPagina(); });
    // The last page is taken from the report's page count.
    connect(btnUltimaPagina, &QToolButton::clicked, this, [this] { Anteprima->setCurrentPage(m_report.pageCount()); aggiornaPagina(); });
    connect(btnStampa, &QToolButton::clicked, this, &ReportPreview::btnStampaClick);
    connect(btnSalvaPdf, &QToolButton::clicked, this, &ReportPreview::btnSalvaPdfClick);
    connect(btnEsci, &QToolButton::clicked, this, &QDialog::accept);
    // The page starts fitted to the width, and the label is filled before the dialog is first
    // shown.
    Anteprima->fitToWidth();
    aggiornaPagina();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::currentPage() const
{
    return Anteprima->currentPage();
}

void ReportPreview::aggiornaPagina()
{
    // std::max shows any page number below 1 as page 1.
    lblPagina->setText(QStringLiteral("Pagina %1 di %2").arg(std::max(1, currentPage())).arg(m_report.pageCount()));
}

void ReportPreview::btnStampaClick()
{
    // A separate printer keeps the dialog's choices from changing the preview's printer. It starts
    // on the same printer name, with the same full-page setting and layout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(m_printer->printerName());
    printer.setFullPage(true);
    m_report.applyLayout(printer);
    QPrintDialog dialog(&printer, this);
    // Limits the range the user can enter to the report's pages.
    dialog.setMinMax(1, m_report.pageCount());
    if (UiServices::instance().execDialog(dialog) != QDialog::Accepted)
        return;
    // The hourglass stays shown for as long as this object lives, that is, while the pages are
    // painted.
    Hourglass attesa;
    const bool intervallo = printer.printRange() == QPrinter::PageRange;
    // 0 and 0 mean every page; for a range of 2 to 3 the call is paint(printer, 2, 3). A false
    // result is reported with the printer's name.
    if (!m_report.paint(printer, intervallo ? printer.fromPage() : 0, intervallo ? printer.toPage() : 0))
        UiServices::instance().error(QStringLiteral("Impossibile stampare sulla stampante %1").arg(printer.printerName()));
}

void ReportPreview::btnSalvaPdfClick()
{
    // In the program's documents folder, not wherever the program was started from.
    const QString cartella = Paths::subfolder(Paths::Subfolder::Documenti);
    // Creates the folder if needed, so the save dialog can open in it.
    QDir().mkpath(cartella);
    QString file = UiServices::instance().saveFileName(QStringLiteral("Salva PDF"), QDir(cartella).filePath(QStringLiteral("Stampa.pdf")),
                                                       QStringLiteral("Documenti PDF (*.pdf)"));
    // An empty name means the user cancelled.
    if (file.isEmpty())
        return;
    // "conto" becomes "conto.pdf"; "CONTO.PDF" is kept as it is.
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    Hourglass attesa;
    // writePdf returns an error text, which is empty when the file was written.
    const QString errore = m_report.writePdf(file);
    if (!errore.isEmpty())
        UiServices::instance().error(errore);
}
