#pragma once

#include <QDateTime>
#include <QFlags>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class AbstractDataset;

// A banded report as the list prints and record sheets describe it. Every measure is in report
// units, the screen pixel at 96 dots per inch. Text boxes and lines take their x on the page (from
// the paper's edge) and their y from the top of their band.

enum class FrameSide { None = 0, Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8, All = 0xF };
Q_DECLARE_FLAGS(FrameSides, FrameSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(FrameSides)

struct ReportFont {
    // The design's family names: "Arial" and "Courier New" print as Liberation Sans and Mono.
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;

    bool operator==(const ReportFont&) const = default;
};

struct TextBox {
    QString name;
    QRectF rect;
    // Plain text with [expression] parts (ReportExpression).
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    FrameSides frame;
    // Grows with its text; the band grows with it, and every stretching box of the band takes the
    // band's height, so the cells of one row stay alike.
    bool stretch = false;
    // A zero value of an expression prints as nothing.
    bool hideZeros = false;
    bool visible = true;
};

struct ReportLine {
    QString name;
    QLineF line;
    bool visible = true;
};

enum class BandKind { Title, MasterHeader, MasterData, DetailHeader, DetailData, MasterFooter, PageFooter };

struct Band {
    QString name;
    BandKind kind = BandKind::MasterData;
    double height = 0;
    // The rows a data band prints (not owned); a detail data band's data set follows the master's
    // row by itself (a master link).
    AbstractDataset* dataset = nullptr;
    // The name the expressions call the data set by; its own name when empty.
    QString datasetName;
    // A header printed again at the top of every page the list continues on.
    bool repeatOnEveryPage = false;
    std::vector<TextBox> texts;
    std::vector<ReportLine> lines;

    TextBox* text(const QString& name);
    ReportLine* line(const QString& name);
};

// The bands print in this order: the title on the first page, the master header, then for each row
// of the master data band that band followed by each detail data band (with the detail header
// before it) in the order given, then the master footer; the page footer closes every page.
struct Report {
    QString name;
    // The preview's caption.
    QString title;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{40, 40, 40, 40};
    // What [DATE] and [TIME] print; the moment of the prepare when not set.
    QDateTime now;
    std::vector<Band> bands;

    // The paper in report units, turned for landscape.
    QSizeF pageSizeUnits() const;
    Band* band(const QString& name);
    Band* band(BandKind kind);
    // A text box of any band.
    TextBox* text(const QString& name);
};
