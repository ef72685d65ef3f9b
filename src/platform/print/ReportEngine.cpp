/*
 * Lays a banded report out into prepared pages. A Preparer evaluates each text box's expression,
 * wraps the result with fonts measured at 96 dpi, and turns each band into a BandImage placed at
 * the current height on the page. A band that does not fit above the page footer moves to a new
 * page or is split across pages. Data bands print once per row of their data set, with running
 * sums advanced before each row and the detail bands after each master row. Page number markers
 * are replaced last, once the total is known.
 */
#include "ReportEngine.h"

#include "ReportExpression.h"
#include "db/AbstractDataset.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr double PadX = PreparedReport::PaddingX;
constexpr double PadY = PreparedReport::PaddingY;

// One box of a band as it prints once: its lines and its place in the band.
struct Cell {
    const TextBox* box;
    QStringList lines;
    int font;
    double y;
    double height;
    bool clip;
};

// A band as it prints once, before it is placed on a page.
struct BandImage {
    const Band* band = nullptr;
    double height = 0;
    std::vector<Cell> cells;
    std::vector<QLineF> lines;
};

// Holds one preparation's state; run moves m_out out, so it is called once per Preparer.
class Preparer {
public:
    explicit Preparer(Report& report) : m_report(report)
    {
        m_out.name = report.name;
        m_out.title = report.title;
        m_out.layout = QPageLayout(report.pageSize, report.orientation, QMarginsF(0, 0, 0, 0));
        m_out.pageSize = report.pageSizeUnits();
        m_context.now = report.now.isValid() ? report.now : QDateTime::currentDateTime();
        // Each data band's set is registered under datasetName, or under its own name when that is
        // empty. Each box's text is parsed once, keyed by the box's address, so the report's bands
        // must not move while preparing.
        for (Band& b : report.bands) {
            if (b.dataset)
                m_datasets.push_back({b.datasetName.isEmpty() ? b.dataset->name() : b.datasetName, b.dataset});
            for (const TextBox& t : b.texts)
                m_boxes.emplace(&t, Box{ReportText(t.text), fontIndex(t.font)});
        }
        // A text that sums a band is listed under that band, so rows can advance it before each
        // row prints.
        for (Band& b : report.bands)
            for (auto& [box, info] : m_boxes)
                if (info.text.sumsBand(b.name))
                    m_sums[&b].push_back(&info.text);
        // Expressions find data sets by name regardless of case; the first registered match wins,
        // and the answer is null when none matches.
        m_context.dataset = [this](const QString& name) -> AbstractDataset* {
            for (const auto& [called, d] : m_datasets)
                if (called.compare(name, Qt::CaseInsensitive) == 0)
                    return d;
            return nullptr;
        };
    }

    PreparedReport run()
    {
        Band* master = m_report.band(BandKind::MasterData);
        m_header = m_report.band(BandKind::MasterHeader);
        m_footer = m_report.band(BandKind::PageFooter);
        // m_headerPlaced is still false here, so a page break while the header itself is placed
        // does not repeat it on the next page.
        newPage();
        if (m_header)
            place(image(*m_header));
        m_headerPlaced = true;
        // The header does not count as content, so a first band too tall for the room under it is
        // split rather than moved to a fresh page.
        m_pageContentTop = m_y;
        if (master)
            rows(*master, [&] { details(*master); });
        if (Band* f = m_report.band(BandKind::MasterFooter))
            place(image(*f));
        finishPage();
        numberPages();
        return std::move(m_out);
    }

private:
    struct Box {
        ReportText text;
        int font;
    };

    // Equal fonts share one index, with one QFont and one QFontMetricsF. For example, two 10 point
    // Arial boxes both get the same index.
    int fontIndex(const ReportFont& f)
    {
        for (size_t i = 0; i < m_out.fonts.size(); ++i)
            if (m_out.fonts[i] == f)
                return int(i);
        m_out.fonts.push_back(f);
        m_qfonts.push_back(PreparedReport::qfont(f));
        m_metrics.emplace_back(m_qfonts.back(), PreparedReport::measuringDevice());
        return int(m_out.fonts.size() - 1);
    }

    double bottomLimit() const
    {
        // The lowest y content may reach. For example, 1123 - 40 margin - 30 footer = 1053.
        return m_out.pageSize.height() - m_report.margins.bottom() - (m_footer ? m_footer->height : 0);
    }

    // Each row of a data band (once for a band without data), with what follows the row.
    template <class After>
    void rows(Band& band, After after)
    {
        AbstractDataset* d = band.dataset;
        if (!d) {
            place(image(band));
            after();
            return;
        }
        // A closed data set is opened first. An empty one prints neither its band nor what follows
        // the band, whereas a band with no data set prints once.
        if (!d->isOpen())
            d->open();
        if (d->isEmpty())
            return;
        for (d->first(); !d->eof(); d->next()) {
            // Sums advance before the row's image is made, so a sum printed in this band already
            // includes the current row.
            for (ReportText* sum : m_sums[&band])
                sum->accumulate(band.name, m_context);
            place(image(band));
            after();
        }
    }

    // The detail bands of the master's current row, each after its header.
    void details(const Band& master)
    {
        // Only bands after the master are details. A detail header waits for the next detail data
        // band and prints even when that band has no rows; a header with no data band after it
        // never prints.
        Band* header = nullptr;
        bool afterMaster = false;
        for (Band& b : m_report.bands) {
            if (&b == &master) {
                afterMaster = true;
                continue;
            }
            if (!afterMaster)
                continue;
            if (b.kind == BandKind::DetailHeader) {
                header = &b;
            } else if (b.kind == BandKind::DetailData) {
                if (header)
                    place(image(*header));
                header = nullptr;
                rows(b, [] {});
            }
        }
    }

    // The text broken into lines that fit the width; the widest line's width.
    QStringList wrap(const QString& text, int font, double width, bool wordWrap, double& widest) const
    {
        QStringList out;
        widest = 0;
        if (text.isEmpty())
            return out;
        const QFontMetricsF& fm = m_metrics[size_t(font)];
        // Carriage returns are dropped, so lines split only at '\n'. A paragraph that fits, or any
        // paragraph when wordWrap is off, stays on one line.
        QString plain = text;
        plain.remove(QLatin1Char('\r'));
        for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
            const double w = fm.horizontalAdvance(paragraph);
            if (!wordWrap || w <= width) {
                out << paragraph;
                widest = std::max(widest, w);
                continue;
            }
            QTextLayout layout(paragraph, m_qfonts[size_t(font)], PreparedReport::measuringDevice());
            QTextOption option;
            // A word longer than the width breaks anywhere.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                // Spaces at a wrapped line's ends are trimmed, while widest takes the layout's
                // natural width.
                out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
                widest = std::max(widest, line.naturalTextWidth());
            }
            layout.endLayout();
        }
        // Empty fields at the end of a text (notes without their long part) take no room.
        while (!out.isEmpty() && out.last().trimmed().isEmpty())
            out.removeLast();
        return out;
    }

    BandImage image(const Band& band)
    {
        BandImage img;
        img.band = &band;
        img.height = band.height;
        for (const TextBox& t : band.texts) {
            if (!t.visible)
                continue;
            const Box& b = m_boxes.at(&t);
            double widest = 0;
            // A constant text skips evaluation and prints exactly as written.
            const QString text = b.text.isConstant() ? t.text : b.text.evaluate(m_context, t.hideZeros);
            Cell c{&t, wrap(text, b.font, t.rect.width() - 2 * PadX, t.wordWrap, widest), b.font, t.rect.y(),
                   t.rect.height(), false};
            const double ls = m_metrics[size_t(b.font)].lineSpacing();
            // For example, 3 lines at spacing 15 need 3 * 15 + 2 * 1 = 47 units.
            const double needed = double(c.lines.size()) * ls + 2 * PadY;
            if (t.stretch) {
                c.height = std::max(c.height, needed);
                img.height = std::max(img.height, c.y + c.height);
            } else {
                // The lines that fit the fixed height, at least one; the 0.01 absorbs rounding.
                // For example, a 32 unit box at spacing 15 holds (32 - 2) / 15 = 2 lines.
                const qsizetype fit = std::max<qsizetype>(1, qsizetype((c.height - 2 * PadY) / ls + 0.01));
                if (c.lines.size() > fit)
                    c.lines = c.lines.mid(0, fit);
                // Clip is set when the text was cut in height or any line is wider than the room
                // inside the padding.
                c.clip = needed > c.height + 0.01 || widest > t.rect.width() - 2 * PadX;
            }
            img.cells.push_back(std::move(c));
        }
        // This runs after all cells, so each stretching box reaches the final band height,
        // including one whose own text was short.
        fitStretching(img);
        for (const ReportLine& l : band.lines)
            if (l.visible)
                img.lines.push_back(l.line);
        return img;
    }

    // The stretching boxes reach down to the band's bottom.
    static void fitStretching(BandImage& img)
    {
        for (Cell& c : img.cells)
            if (c.box->stretch)
                c.height = img.height - c.y;
    }

    void newPage()
    {
        // Each page after the first closes the previous page with its footer before starting.
        if (!m_out.pages.empty())
            finishPage();
        m_out.pages.emplace_back();
        m_y = m_report.margins.top();
        // The title prints on the first page only. Later pages repeat the master header when it
        // asks to and has already been placed once.
        if (m_out.pages.size() == 1) {
            if (Band* title = m_report.band(BandKind::Title))
                put(image(*title));
        } else if (m_header && m_headerPlaced && m_header->repeatOnEveryPage) {
            put(image(*m_header));
        }
        // Reset after the title or header so that place can tell an empty page.
        m_pageContentTop = m_y;
    }

    void finishPage()
    {
        if (!m_footer)
            return;
        // The footer goes at bottomLimit, the room kept for it, wherever m_y stopped.
        m_y = bottomLimit();
        put(image(*m_footer));
    }

    void put(const BandImage& img)
    {
        PreparedPage& page = m_out.pages.back();
        for (const Cell& c : img.cells) {
            const TextBox& t = *c.box;
            // The box's x is already on the page; its y is relative to the band and is shifted by
            // the band's top, m_y.
            page.texts.push_back({t.name, img.band->name, QRectF(t.rect.x(), m_y + c.y, t.rect.width(), c.height), c.lines,
                                  c.font, t.alignment, t.frame, c.clip});
        }
        for (const QLineF& l : img.lines)
            page.lines.push_back(l.translated(0, m_y));
        m_y += img.height;
    }

    void place(BandImage img)
    {
        // The 0.01 tolerance lets a band ending exactly on the limit fit despite rounding.
        if (m_y + img.height <= bottomLimit() + 0.01) {
            put(img);
            return;
        }
        // A band that does not fit first tries a fresh page, unless the page holds no content yet.
        // It is then split as many times as it stays too tall.
        if (m_y > m_pageContentTop)
            newPage();
        while (m_y + img.height > bottomLimit() + 0.01) {
            BandImage tail = split(img, bottomLimit() - m_y);
            put(img);
            newPage();
            img = std::move(tail);
        }
        put(img);
    }

    // Keeps in img what fits in `room` and answers the rest, to continue on the next page.
    BandImage split(BandImage& img, double room) const
    {
        BandImage tail;
        tail.band = img.band;
        std::vector<Cell> head;
        for (Cell& c : img.cells) {
            // Each cell is handled in one of three ways: wholly above room it stays, wholly below
            // it moves to the tail shifted up by room, and across the end it is split.
            if (c.y + c.height <= room + 0.01) {
                head.push_back(std::move(c));
                continue;
            }
            if (c.y >= room) {
                c.y -= room;
                tail.height = std::max(tail.height, c.y + c.height);
                tail.cells.push_back(std::move(c));
                continue;
            }
            // A box across the page end keeps the lines that fit; a stretching one continues.
            const double ls = m_metrics[size_t(c.font)].lineSpacing();
            // For example, with room 100, the cell at y 40 and spacing 15: (100 - 40 - 2) / 15 =
            // 3.87, so 3 lines stay.
            qsizetype fit = qsizetype((room - c.y - 2 * PadY) / ls + 0.01);
            if (m_y <= m_pageContentTop + 0.01)
                fit = std::max<qsizetype>(fit, 1); // an empty page always takes a line
            fit = std::clamp<qsizetype>(fit, 0, c.lines.size());
            Cell rest = c;
            rest.y = 0;
            rest.lines = c.lines.mid(fit);
            rest.height = double(rest.lines.size()) * ls + 2 * PadY;
            c.lines = c.lines.mid(0, fit);
            c.height = room - c.y;
            head.push_back(std::move(c));
            // A fixed box loses the lines past the page end; only a stretching box carries its
            // rest to the tail, starting at the tail's top.
            if (rest.box->stretch) {
                tail.height = std::max(tail.height, rest.height);
                tail.cells.push_back(std::move(rest));
            }
        }
        img.cells = std::move(head);
        // The head fills the room exactly, so the next page starts right with the tail.
        img.height = room;
        // A line starting at or below room moves to the tail; a line crossing the page end stays
        // here whole.
        for (QLineF& l : img.lines)
            if (std::min(l.y1(), l.y2()) >= room) {
                l.translate(0, -room);
                tail.lines.push_back(l);
                tail.height = std::max(tail.height, std::max(l.y1(), l.y2()));
            }
        img.lines.erase(std::remove_if(img.lines.begin(), img.lines.end(),
                                       [room](const QLineF& l) { return std::min(l.y1(), l.y2()) >= room; }),
                        img.lines.end());
        // The tail's stretching boxes reach the tail's bottom, keeping the continued row's cells
        // alike.
        fitStretching(tail);
        return tail;
    }

    void numberPages()
    {
        // The total is known only once every page exists. Each line holding a marker takes its
        // page's number and the total, for example 2 and 5.
        const QString total = QString::number(m_out.pageCount());
        const QChar page(ReportText::PageMarker);
        const QChar pages(ReportText::TotalPagesMarker);
        for (int i = 0; i < m_out.pageCount(); ++i) {
            const QString number = QString::number(i + 1);
            for (PreparedText& t : m_out.pages[size_t(i)].texts)
                for (QString& line : t.lines)
                    if (line.contains(page) || line.contains(pages))
                        line.replace(page, number).replace(pages, total);
        }
    }

    Report& m_report;
    PreparedReport m_out;
    ReportText::Context m_context;
    std::vector<std::pair<QString, AbstractDataset*>> m_datasets;
    std::unordered_map<const TextBox*, Box> m_boxes;
    std::unordered_map<const Band*, std::vector<ReportText*>> m_sums;
    std::vector<QFont> m_qfonts;
    std::vector<QFontMetricsF> m_metrics;
    // Kept for page breaks: the header for repeats, the footer for the room it reserves.
    Band* m_header = nullptr;
    Band* m_footer = nullptr;
    bool m_headerPlaced = false;
    double m_y = 0;
    // The y where the page's content begins, after the title and any repeated header.
    double m_pageContentTop = 0;
};

} // namespace

PreparedReport prepareReport(Report& report)
{
    // The report is not const because its data sets are opened and moved through their rows.
    return Preparer(report).run();
}
