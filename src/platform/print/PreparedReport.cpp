#include "PreparedReport.h"

#include "core/ReplacingFile.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

std::vector<const PreparedText*> PreparedPage::named(const QString& name) const
{
    std::vector<const PreparedText*> out;
    for (const PreparedText& t : texts)
        if (t.name == name)
            out.push_back(&t);
    return out;
}

QStringList PreparedPage::allTexts() const
{
    QStringList out;
    for (const PreparedText& t : texts)
        out << t.text();
    return out;
}

namespace {

// A horizontal (or vertical) line as the stretch of its row (or column) it covers.
struct Run {
    double at;
    double from;
    double to;
};

// Each row's (or column's) pieces joined where they touch or overlap: with the pen's square caps a
// joined line paints exactly the pixels of its pieces.
void joinRuns(std::vector<Run>& runs, bool horizontal, std::vector<QLineF>& out)
{
    constexpr double Touch = 1e-6; // sums of widths may differ in the last bits
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.at != b.at ? a.at < b.at : a.from < b.from; });
    for (size_t i = 0; i < runs.size();) {
        Run t = runs[i++];
        for (; i < runs.size() && runs[i].at - t.at <= Touch && runs[i].from <= t.to + Touch; ++i) {
            t.from = std::min(t.from, runs[i].from);
            t.to = std::max(t.to, runs[i].to);
        }
        out.push_back(horizontal ? QLineF(t.from, t.at, t.to, t.at) : QLineF(t.at, t.from, t.at, t.to));
    }
}

// The page's lines with the shared sides of neighbouring frames drawn once: a list's grid becomes a
// line per row and per column instead of four per cell, which keeps a PDF page small.
std::vector<QLineF> joinedLines(const std::vector<QLineF>& lines)
{
    std::vector<Run> horizontal;
    std::vector<Run> vertical;
    std::vector<QLineF> out;
    for (const QLineF& l : lines) {
        if (l.y1() == l.y2())
            horizontal.push_back({l.y1(), std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2())});
        else if (l.x1() == l.x2())
            vertical.push_back({l.x1(), std::min(l.y1(), l.y2()), std::max(l.y1(), l.y2())});
        else
            out.push_back(l);
    }
    joinRuns(horizontal, true, out);
    joinRuns(vertical, false, out);
    return out;
}

} // namespace

QFont PreparedReport::qfont(const ReportFont& font)
{
    // Metric-compatible families, so the widths the designs were drawn for hold.
    QString family = font.family;
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Sans");
    else if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Mono");
    else if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Serif");
    QFont f(family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    // Unhinted glyphs scale linearly: what was measured at 96 dpi fits at the printer's resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QPaintDevice* PreparedReport::measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

void PreparedReport::paintPage(QPainter& painter, int page) const
{
    const PreparedPage& p = pages.at(size_t(page));
    const double dpi = painter.device()->logicalDpiY();
    const double scale = dpi / 96.0;
    painter.save();
    painter.scale(scale, scale);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The painter scales the text too: a font is given in points of the unscaled device.
    std::vector<QFont> drawn;
    std::vector<double> spacing;
    for (const ReportFont& f : fonts) {
        spacing.push_back(QFontMetricsF(qfont(f), measuringDevice()).lineSpacing());
        ReportFont device = f;
        device.pointSize = f.pointSize / scale;
        drawn.push_back(qfont(device));
    }
    // Every line of the page in one path: far cheaper on a PDF than a stroke per frame side.
    std::vector<QLineF> lines(p.lines);
    lines.reserve(lines.size() + 4 * p.texts.size());
    for (const PreparedText& t : p.texts) {
        const QRectF& r = t.rect;
        if (t.frame & FrameSide::Left)
            lines.emplace_back(r.topLeft(), r.bottomLeft());
        if (t.frame & FrameSide::Top)
            lines.emplace_back(r.topLeft(), r.topRight());
        if (t.frame & FrameSide::Right)
            lines.emplace_back(r.topRight(), r.bottomRight());
        if (t.frame & FrameSide::Bottom)
            lines.emplace_back(r.bottomLeft(), r.bottomRight());
    }
    lines = joinedLines(lines);
    painter.drawLines(lines.data(), int(lines.size()));
    int current = -1;
    for (const PreparedText& t : p.texts) {
        const QRectF& r = t.rect;
        if (t.lines.isEmpty())
            continue;
        if (t.font != current) {
            current = t.font;
            painter.setFont(drawn[size_t(current)]);
        }
        const double ls = spacing[size_t(t.font)];
        const double height = ls * double(t.lines.size());
        double y = r.top() + PaddingY;
        if (t.alignment & Qt::AlignVCenter)
            y = r.top() + (r.height() - height) / 2;
        else if (t.alignment & Qt::AlignBottom)
            y = r.bottom() - PaddingY - height;
        if (t.clip) {
            painter.save();
            painter.setClipRect(r);
        }
        const int flags = int(t.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine;
        for (const QString& line : t.lines) {
            painter.drawText(QRectF(r.left() + PaddingX, y, r.width() - 2 * PaddingX, ls), flags, line);
            y += ls;
        }
        if (t.clip)
            painter.restore();
    }
    painter.restore();
}

void PreparedReport::applyLayout(QPagedPaintDevice& device) const
{
    device.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0)));
}

bool PreparedReport::paint(QPagedPaintDevice& device, int first, int last) const
{
    first = first > 0 ? first : 1;
    last = last > 0 ? std::min(last, pageCount()) : pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        paintPage(painter, page - 1);
    }
    return painter.end();
}

QString PreparedReport::writePdf(const QString& fileName) const
{
    // The old file stays whole until the new one is complete: a failure or a kill halfway loses
    // neither.
    ReplacingFile file(fileName);
    const auto errore = [&] { return QStringLiteral("Impossibile scrivere il file PDF %1: %2.").arg(fileName, file.error()); };
    if (!file.open())
        return errore();
    {
        QPdfWriter writer(file.device());
        writer.setTitle(title);
        writer.setCreator(name);
        applyLayout(writer);
        if (!paint(writer))
            return QStringLiteral("Impossibile scrivere il file PDF %1.").arg(fileName);
    }
    if (!file.commit())
        return errore();
    return {};
}
