#pragma once

#include "PreparedReport.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolButton;

// The preview of a prepared report: zoom, pages, print through the system's print dialog on the
// chosen printer, save as PDF, exit. Its objectName is the report's name; shown through
// UiServices::printPreview.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // printerName: the printer the print dialog starts on; empty: the default one.
    ReportPreview(PreparedReport report, const QString& printerName, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const PreparedReport& report() const { return m_report; }
    int currentPage() const;

    void btnStampaClick();
    void btnSalvaPdfClick();

    QPrintPreviewWidget* Anteprima = nullptr;
    QToolButton* btnZoomPiu = nullptr;
    QToolButton* btnZoomMeno = nullptr;
    QToolButton* btnPaginaIntera = nullptr;
    QToolButton* btnPrimaPagina = nullptr;
    QToolButton* btnPaginaPrecedente = nullptr;
    QToolButton* btnPaginaSuccessiva = nullptr;
    QToolButton* btnUltimaPagina = nullptr;
    QLabel* lblPagina = nullptr;
    QToolButton* btnStampa = nullptr;
    QToolButton* btnSalvaPdf = nullptr;
    QToolButton* btnEsci = nullptr;

private:
    void aggiornaPagina();

    PreparedReport m_report;
    std::unique_ptr<QPrinter> m_printer;
};
