/*
 * Lookups over a report's bands, boxes and lines, each answering the first match or null, plus the
 * paper's size in report units.
 */
#include "ReportDesign.h"

TextBox* Band::text(const QString& name)
{
    for (TextBox& t : texts)
        if (t.name == name)
            return &t;
    return nullptr;
}

ReportLine* Band::line(const QString& name)
{
    for (ReportLine& l : lines)
        if (l.name == name)
            return &l;
    return nullptr;
}

QSizeF Report::pageSizeUnits() const
{
    const QSizeF inches = pageSize.size(QPageSize::Inch);
    // At 96 units per inch, A4 (about 8.27 by 11.69 inches) gives about 794 by 1123 units.
    const QSizeF units(inches.width() * 96, inches.height() * 96);
    return orientation == QPageLayout::Landscape ? units.transposed() : units;
}

Band* Report::band(const QString& name)
{
    for (Band& b : bands)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Answers the first band of that kind, so a second band of the same kind is never found here.
Band* Report::band(BandKind kind)
{
    for (Band& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

TextBox* Report::text(const QString& name)
{
    for (Band& b : bands)
        if (TextBox* t = b.text(name))
            return t;
    return nullptr;
}
