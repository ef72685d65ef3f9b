#pragma once

#include "ReportDesign.h"

#include <QFont>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// A text box as it prints on one page: its evaluated text already broken into lines.
struct PreparedText {
    QString name;  // the design's box
    QString band;  // the design's band
    QRectF rect;   // on the page, report units
    QStringList lines;
    int font = 0;  // index into PreparedReport::fonts
    Qt::Alignment alignment;
    FrameSides frame;
    bool clip = false; // the text is wider or taller than the box

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

struct PreparedPage {
    std::vector<PreparedText> texts;
    std::vector<QLineF> lines;

    // The prepared texts of the box, top to bottom.
    std::vector<const PreparedText*> named(const QString& name) const;
    // Every text of the page, in the order the bands placed them.
    QStringList allTexts() const;
};

// The pages a report prepares into: what the preview, the printer and the PDF draw, and what the
// tests read.
class PreparedReport {
public:
    QString name;
    QString title;
    QPageLayout layout; // paper and orientation; the margins are already in the pages
    QSizeF pageSize;    // report units
    std::vector<ReportFont> fonts;
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }

    // Draws a page with the painter's origin at the paper's corner, at the device's resolution.
    void paintPage(QPainter& painter, int page) const;
    // The paper and orientation on the device, without margins: the pages carry their own.
    void applyLayout(QPagedPaintDevice& device) const;
    // The pages first to last (from 1; 0: every page) on a device laid out by applyLayout; false
    // when the device cannot be drawn on.
    bool paint(QPagedPaintDevice& device, int first = 0, int last = 0) const;
    // The Italian message of a failure; empty when written.
    QString writePdf(const QString& fileName) const;

    // The font the layout measures and draws with (Liberation for the Windows families).
    static QFont qfont(const ReportFont& font);
    // The 96 dots per inch device on which the layout measures its texts.
    static const QPaintDevice* measuringDevice();
    // Between a box's edges and its text.
    static constexpr double PaddingX = 2;
    static constexpr double PaddingY = 1;
};
