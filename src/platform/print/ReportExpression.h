#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AbstractDataset;

// The text of a report's text box: plain text with expressions in square brackets.
//   [qryStampa."FIELD"]                   a field of a data set of the report, as a grid shows it
//   [FORMATFLOAT('#0.00', <expression>)]  a number in a FormatFloat mask
//   [SUM(<expression>, BandName)]         the sum over the rows the named data band printed so far
//   [DATE] [TIME] [PAGE#] [TOTALPAGES]
// Anything else, and a field or data set the report does not have, prints as the text it is: the
// specifications come from editable files, so nothing in them is ever run.
class ReportText {
public:
    struct Node;
    // What the expressions read.
    struct Context {
        std::function<AbstractDataset*(const QString& name)> dataset;
        QDateTime now;
    };

    explicit ReportText(const QString& text);
    ~ReportText();
    ReportText(ReportText&&) noexcept;
    ReportText& operator=(ReportText&&) noexcept;

    // The text with its expressions evaluated on the data sets' current rows. Page numbers come out
    // as the markers below, which the prepared pages replace once the page count is known.
    QString evaluate(const Context& context, bool hideZeros) const;
    bool isConstant() const;

    // The sums of this text that add up the rows of the band.
    bool sumsBand(const QString& bandName) const;
    // Adds the current row to every sum of this text over the band.
    void accumulate(const QString& bandName, const Context& context);

    static constexpr char16_t PageMarker = 0xE000;
    static constexpr char16_t TotalPagesMarker = 0xE001;

private:
    struct Segment;
    std::vector<Segment> m_segments;
};
