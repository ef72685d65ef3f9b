/*
 * Formats numbers, dates and times as text, Delphi style, with the separators, names and formats
 * of a FormatSettings, and reads numbers and dates back. Decimal turns a double into rounded
 * decimal digits, so number output does not depend on the C library's own rounding at the asked
 * place. formatFloat splits a pattern into sections, parses the chosen one into FloatSection
 * tokens and fills them with applySection. formatParts walks a date/time pattern and calls itself
 * for the named formats ("c", "ddddd", "t"), with a depth limit. The parsers give false and leave
 * the output untouched when the text does not fit.
 */
#include "Formats.h"

#include <cmath>
#include <cstdio>
#include <vector>

// One shared instance, built on the first call from the member defaults, which are the Italian
// set.
const FormatSettings& FormatSettings::italian()
{
    static const FormatSettings settings;
    return settings;
}

namespace {

// A non-negative number as decimal digits: value = 0.digits * 10^exponent. Delphi rounds a value
// to 15 significant digits first and then, at the asked decimals, half away from zero; so does this
// (FormatFloat("0.00", 1.005) is "1,01", as it was).
struct Decimal {
    QString digits; // no leading zeros; empty for zero
    int exponent = 0;

    // Example: of(1234.5, 15) prints "1.23450000000000e+03", keeps "123450000000000", trims it to
    // "12345" and sets exponent 3 + 1 = 4, that is 0.12345 * 10^4. The sign is dropped, so callers
    // handle it.
    static Decimal of(double value, int significant)
    {
        Decimal d;
        if (value == 0)
            return d;
        char buffer[64];
        // With significant - 1 decimals the mantissa "d.ddd" has exactly `significant` digits.
        std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
        const QString text = QString::fromLatin1(buffer);
        const int e = text.indexOf(QLatin1Char('e'));
        d.digits = text.left(e).remove(QLatin1Char('.'));
        // One more than printf's exponent, as the mantissa "d.ddd" is read as "0.dddd".
        d.exponent = text.mid(e + 1).toInt() + 1;
        d.trim();
        return d;
    }

    // Trailing zeros add nothing to 0.digits; an empty result is normalised to exponent 0 so
    // isZero and digit() agree for zero.
    void trim()
    {
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.isEmpty())
            exponent = 0;
    }

    // Keeps `count` digits from the front, rounding half away from zero.
    void roundDigits(int count)
    {
        if (count >= digits.size())
            return;
        if (count < 0) {
            digits.clear();
            trim();
            return;
        }
        const bool up = digits.at(count) >= QLatin1Char('5');
        digits.truncate(count);
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits.at(i) == QLatin1Char('9'))
                digits[i--] = QLatin1Char('0');
            if (i >= 0) {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1'));
                ++exponent;
            }
        }
        trim();
    }

    bool isZero() const { return digits.isEmpty(); }
    // Positions outside the stored digits read as '0': these give the zeros after the decimal
    // point before the first digit and those after the last one.
    QChar digit(int i) const { return i >= 0 && i < digits.size() ? digits.at(i) : QLatin1Char('0'); }
    // Digits before the decimal point, without leading zeros.
    QString integerDigits() const
    {
        QString s;
        for (int i = 0; i < exponent; ++i)
            s += digit(i);
        return s;
    }
    // Fraction position i is digit exponent + i, e.g. exponent -1 with digits "5" gives "05" for
    // two places (0.005).
    QString fractionDigits(int count) const
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += digit(exponent + i);
        return s;
    }
};

// One piece of a FormatFloat section.
struct FloatToken {
    enum Kind { Digit, Point, Exponent, Literal } kind;
    QChar ch;     // '0' or '#' for a digit
    QString text; // literal
};

// integerPlaces and decimalPlaces count the '0'/'#' placeholders on each side of the point;
// requiredIntegers counts from the first integer '0' to the point, requiredDecimals up to the last
// decimal '0'.
struct FloatSection {
    std::vector<FloatToken> tokens;
    int integerPlaces = 0;
    int requiredIntegers = 0;
    int decimalPlaces = 0;
    int requiredDecimals = 0;
    bool thousands = false;
    bool scientific = false;
    QChar exponentLetter; // 'E' or 'e', as written
    QChar exponentSign;   // '+' always shows the sign, '-' only a negative one
    int exponentWidth = 0;
};

// Splits on ';' outside quotes; the quote characters stay in the section so parseSection can still
// see the literals.
QStringList splitSections(const QString& format)
{
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// Example: "#,##0.00" gives four integer digit tokens (the ',' adds none), a Point and two decimal
// digits: integerPlaces 4, requiredIntegers 1, decimalPlaces 2, requiredDecimals 2, thousands on.
FloatSection parseSection(const QString& format)
{
    FloatSection s;
    bool afterPoint = false;
    int firstRequired = -1;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int end = format.indexOf(c, i + 1);
            if (end < 0)
                end = format.size();
            s.tokens.push_back({FloatToken::Literal, {}, format.mid(i + 1, end - i - 1)});
            i = end;
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !s.scientific) {
            s.tokens.push_back({FloatToken::Digit, c});
            if (afterPoint) {
                ++s.decimalPlaces;
                if (c == QLatin1Char('0'))
                    s.requiredDecimals = s.decimalPlaces;
            } else {
                if (c == QLatin1Char('0') && firstRequired < 0)
                    firstRequired = s.integerPlaces;
                ++s.integerPlaces;
            }
        } else if (c == QLatin1Char('.') && !afterPoint && !s.scientific) {
            afterPoint = true;
            s.tokens.push_back({FloatToken::Point});
        } else if (c == QLatin1Char(',')) {
            // A ',' anywhere only switches grouping on; where it stands does not matter.
            s.thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !s.scientific && i + 1 < format.size()
                   && (format.at(i + 1) == QLatin1Char('+') || format.at(i + 1) == QLatin1Char('-'))) {
            // Only "E+"/"E-" start an exponent; up to four following zeros set its minimum width,
            // and i steps back one because the loop steps it forward. After it, digits and points
            // become literals.
            s.scientific = true;
            s.exponentLetter = c;
            s.exponentSign = format.at(i + 1);
            i += 2;
            while (i < format.size() && format.at(i) == QLatin1Char('0') && s.exponentWidth < 4) {
                ++s.exponentWidth;
                ++i;
            }
            --i;
            s.tokens.push_back({FloatToken::Exponent});
        } else {
            s.tokens.push_back({FloatToken::Literal, {}, QString(c)});
        }
    }
    // "00#" would give firstRequired 0 and so 3 required integers; with no '0' before the point
    // none are required.
    s.requiredIntegers = firstRequired < 0 ? 0 : s.integerPlaces - firstRequired;
    return s;
}

QString applySection(const FloatSection& s, double value, bool minus, const FormatSettings& fs)
{
    QString integers;
    QString fraction;
    QString exponentText;
    if (s.scientific) {
        // At least one integer digit; the digits are rounded to the placeholders and the exponent
        // shifts the point after them. Example: "0.00E+00" with 1234.5 rounds "12345" to "123",
        // exponent 4 - 1 = 3, giving "1,23E+03".
        const int integerDigits = std::max(1, s.integerPlaces);
        Decimal d = Decimal::of(value, 15);
        d.roundDigits(integerDigits + s.decimalPlaces);
        const int exponent = d.isZero() ? 0 : d.exponent - integerDigits;
        for (int i = 0; i < integerDigits + s.decimalPlaces; ++i)
            (i < integerDigits ? integers : fraction) += d.digit(i);
        exponentText = QString::number(std::abs(exponent)).rightJustified(s.exponentWidth, QLatin1Char('0'));
        if (exponent < 0)
            exponentText.prepend(QLatin1Char('-'));
        else if (s.exponentSign == QLatin1Char('+'))
            exponentText.prepend(QLatin1Char('+'));
        exponentText.prepend(s.exponentLetter);
        // Leading zeros from a wider integer part are dropped down to the required count.
        while (integers.startsWith(QLatin1Char('0')) && integers.size() > s.requiredIntegers)
            integers.remove(0, 1);
    } else {
        Decimal d = Decimal::of(value, 15);
        // Keeps the digits up to the last decimal placeholder: 2.345 ("2345", exponent 1) with
        // "0.00" rounds to 3 digits, "235", giving "2,35".
        d.roundDigits(d.exponent + s.decimalPlaces);
        integers = d.integerDigits();
        fraction = d.fractionDigits(s.decimalPlaces);
        // A negative value that rounds to zero loses its sign: -0.004 with "0.00" is "0,00".
        minus = minus && !d.isZero();
    }
    if (integers.size() < s.requiredIntegers)
        integers = integers.rightJustified(s.requiredIntegers, QLatin1Char('0'));
    // Optional '#' decimals drop their trailing zeros: "0.0#" with 1.5 gives "1,5".
    while (fraction.size() > s.requiredDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString out;
    if (minus)
        out += QLatin1Char('-');
    // Integer digits fill the integer placeholders from the right; those beyond them go where the
    // first placeholder is.
    int nextInteger = 0;
    int integerPlace = 0;
    int decimalPlace = 0;
    // A separator follows a digit when the digits still to come are a multiple of three: with
    // "1234" it goes after the '1'.
    auto emitIntegers = [&](int upTo) {
        for (; nextInteger < upTo && nextInteger < integers.size(); ++nextInteger) {
            out += integers.at(nextInteger);
            const int remaining = int(integers.size()) - nextInteger - 1;
            if (s.thousands && !s.scientific && remaining > 0 && remaining % 3 == 0)
                out += fs.thousandSeparator;
        }
    };
    for (const FloatToken& t : s.tokens) {
        switch (t.kind) {
        case FloatToken::Digit:
            if (integerPlace < s.integerPlaces) {
                ++integerPlace;
                // Each placeholder may emit up to the count of integer digits minus the
                // placeholders still ahead, so with "0" and 123 the single placeholder writes all
                // of "123".
                emitIntegers(int(integers.size()) - (s.integerPlaces - integerPlace));
            } else if (decimalPlace < fraction.size()) {
                out += fraction.at(decimalPlace++);
            } else {
                // A decimal placeholder with no digit left writes nothing but still uses up its
                // place.
                ++decimalPlace;
            }
            break;
        case FloatToken::Point:
            // Writes any integer digits not yet placed, as ".00" has no integer placeholder; the
            // separator only shows if a fraction remains, so "0.##" with 3 gives "3".
            emitIntegers(int(integers.size()));
            if (!fraction.isEmpty())
                out += fs.decimalSeparator;
            break;
        case FloatToken::Exponent:
            out += exponentText;
            break;
        case FloatToken::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString formatParts(const QString& format, const QDate& date, const QTime& time, const FormatSettings& fs, int depth);

// Counts the run of the same letter (any case) at i.
int runLength(const QString& format, int i)
{
    int n = 1;
    while (i + n < format.size() && format.at(i + n).toLower() == format.at(i).toLower())
        ++n;
    return n;
}

QString formatParts(const QString& format, const QDate& date, const QTime& time, const FormatSettings& fs, int depth)
{
    // Named formats may contain each other; the nesting stops after three levels with empty text.
    if (depth > 3)
        return QString();
    const QString lower = format.toLower();
    // Checked over the whole pattern, so an "h" ahead of the "am/pm" marker is already on the
    // 12-hour clock.
    const bool twelveHours = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"));
    const QTime t = time.isValid() ? time : QTime(0, 0);
    // Qt counts Monday 1 to Sunday 7; modulo 7 makes Sunday 0 to match the name lists.
    const int dayOfWeek = date.isValid() ? date.dayOfWeek() % 7 : 0; // Sunday 0
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        int n = 1;
        bool hourToken = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int end = format.indexOf(c, i + 1);
            if (end < 0)
                end = format.size();
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // The marker writes its own letters, "am" or "pm", in the case the pattern uses.
        if (lower.mid(i, 5) == QLatin1String("am/pm")) {
            const bool pm = t.hour() >= 12;
            QString text = format.mid(pm ? i + 3 : i, 2);
            out += text;
            i += 5;
            continue;
        }
        // Writes the pattern's 'a' or 'p' character, in its case.
        if (lower.mid(i, 3) == QLatin1String("a/p")) {
            out += format.at(t.hour() >= 12 ? i + 2 : i);
            i += 3;
            continue;
        }
        switch (lc.unicode()) {
        // The short date, plus the long time unless the time is midnight.
        case 'c':
            out += formatParts(fs.shortDateFormat, date, t, fs, depth + 1);
            if (t != QTime(0, 0))
                out += QLatin1Char(' ') + formatParts(fs.longTimeFormat, date, t, fs, depth + 1);
            break;
        case 'd':
            // Run length picks the field: 1-2 the padded day, 3 and 4 the short and long day name,
            // 5 the short date format, longer the long date format.
            n = runLength(format, i);
            if (n <= 2)
                out += pad(date.day(), n);
            else if (n == 3)
                out += fs.shortDayNames.value(dayOfWeek);
            else if (n == 4)
                out += fs.longDayNames.value(dayOfWeek);
            else
                out += formatParts(n == 5 ? fs.shortDateFormat : fs.longDateFormat, date, t, fs, depth + 1);
            break;
        case 'm':
            n = runLength(format, i);
            // Months unless the last field handled was an hour and the run is at most two letters.
            if (afterHour && n <= 2)
                out += pad(t.minute(), n);
            else if (n <= 2)
                out += pad(date.month(), n);
            else
                out += (n == 3 ? fs.shortMonthNames : fs.longMonthNames).value(date.month() - 1);
            break;
        case 'y':
            n = runLength(format, i);
            // Up to two letters give year % 100 in two digits; longer runs give the year padded to
            // four.
            out += n <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            break;
        case 'h': {
            // Runs are capped at two letters; "hhh" is read as "hh" then "h". On the 12-hour
            // clock, hour 0 and hour 12 both show 12.
            n = std::min(runLength(format, i), 2);
            int hour = t.hour();
            if (twelveHours) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += pad(hour, n);
            hourToken = true;
            break;
        }
        case 'n':
            n = std::min(runLength(format, i), 2);
            out += pad(t.minute(), n);
            break;
        case 's':
            n = std::min(runLength(format, i), 2);
            out += pad(t.second(), n);
            break;
        case 'z':
            // One or two letters give the milliseconds padded to 1 digit, three or more padded to
            // 3.
            n = runLength(format, i) >= 3 ? 3 : 1;
            out += pad(t.msec(), n);
            break;
        case 't':
            n = std::min(runLength(format, i), 2);
            // "t" is the short time format, "tt" (or longer) the long one.
            out += formatParts(n == 1 ? fs.shortTimeFormat : fs.longTimeFormat, date, t, fs, depth + 1);
            break;
        case '/':
            out += fs.dateSeparator;
            i += 1;
            continue;
        case ':':
            out += fs.timeSeparator;
            i += 1;
            continue;
        default:
            out += c;
            i += 1;
            continue;
        }
        // "m" right after an hour is the minutes; separators and literals in between do not count.
        afterHour = hourToken;
        // Moves past the whole run a field used.
        i += n;
    }
    return out;
}

} // namespace

namespace Formats {

// NaN and infinities give fixed texts and an empty format the general one, before any pattern is
// read.
QString formatFloat(const QString& format, double value, const FormatSettings& fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (format.isEmpty())
        return floatToStr(value, fs);

    const QStringList sections = splitSections(format);
    int index = 0;
    // The negative section is used only when present and non-empty, the zero section likewise;
    // otherwise the first serves every value.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        index = 1;
    else if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        index = 2;
    const FloatSection section = parseSection(sections.at(index));
    // Fixed patterns on values at or above 1e18 fall back to the general format.
    if (!section.scientific && std::fabs(value) >= 1e18)
        return floatToStr(value, fs);
    // The section gets the magnitude; the minus is added only by the first section, as the
    // negative section writes its own sign text, e.g. "0;(0)" with -5 gives "(5)".
    return applySection(section, std::fabs(value), value < 0 && index == 0, fs);
}

// Precision is clamped to 1..18 significant digits; the value is rounded once to that many.
QString floatToStrGeneral(double value, int precision, const FormatSettings& fs)
{
    if (std::isnan(value) || std::isinf(value))
        return formatFloat(QStringLiteral("0"), value, fs);
    precision = std::clamp(precision, 1, 18);
    const Decimal d = Decimal::of(value, precision);
    if (d.isZero())
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    // Exponent form beyond the precision or below 10^-4: 0.0001 (exponent -3) prints "0,0001",
    // 0.00001 (exponent -4) prints "1E-5", 1e15 at precision 15 (exponent 16) prints "1E15".
    if (d.exponent > precision || d.exponent < -3) {
        out += d.digits.at(0);
        if (d.digits.size() > 1)
            out += fs.decimalSeparator + d.digits.mid(1);
        out += QLatin1Char('E') + QString::number(d.exponent - 1);
        return out;
    }
    const QString integers = d.integerDigits();
    out += integers.isEmpty() ? QStringLiteral("0") : integers;
    // Digits past the point; 0.0001 ("1", exponent -3) has 1 - (-3) = 4, read as "0001".
    const int decimals = int(d.digits.size()) - d.exponent;
    if (decimals > 0)
        out += fs.decimalSeparator + d.fractionDigits(decimals);
    return out;
}

QString floatToStr(double value, const FormatSettings& fs)
{
    return floatToStrGeneral(value, 15, fs);
}

// The magnitude is formatted with grouping and exactly currencyDecimals places, then the symbol
// placed by currencyFormat.
QString currToStr(double value, const FormatSettings& fs)
{
    QString format = QStringLiteral("#,##0");
    if (fs.currencyDecimals > 0)
        format += QLatin1Char('.') + QString(fs.currencyDecimals, QLatin1Char('0'));
    const QString number = formatFloat(format, std::fabs(value), fs);
    QString out;
    switch (fs.currencyFormat) {
    case 0: out = fs.currencyString + number; break;
    case 1: out = number + fs.currencyString; break;
    case 2: out = fs.currencyString + QLatin1Char(' ') + number; break;
    default: out = number + QLatin1Char(' ') + fs.currencyString; break;
    }
    // The minus goes before the whole text, symbol included, and only if the number did not round
    // to the zero text: -0.001 gives "0,00 €".
    return value < 0 && number != formatFloat(format, 0.0, fs) ? QLatin1Char('-') + out : out;
}

QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs)
{
    // An empty pattern means "c": short date, plus the long time when it is not midnight.
    return formatParts(format.isEmpty() ? QStringLiteral("c") : format, value.date(), value.time(), fs, 0);
}

QString dateToStr(const QDate& value, const FormatSettings& fs)
{
    return formatParts(fs.shortDateFormat, value, QTime(0, 0), fs, 0);
}

QString timeToStr(const QTime& value, const FormatSettings& fs)
{
    // No date is given; the long time format names no date field.
    return formatParts(fs.longTimeFormat, QDate(), value, fs, 0);
}

QString dateTimeToStr(const QDateTime& value, const FormatSettings& fs)
{
    return formatDateTime(QStringLiteral("c"), value, fs);
}

bool strToFloat(const QString& text, double& value, const FormatSettings& fs)
{
    QString s = text.trimmed();
    // With ',' as decimal separator a '.' is refused, so "1.234" is rejected instead of read as
    // 1,234.
    if (s.isEmpty() || (s.contains(QLatin1Char('.')) && fs.decimalSeparator != QLatin1Char('.')))
        return false;
    s.replace(fs.decimalSeparator, QLatin1Char('.'));
    for (QChar c : s) {
        // Only digits, signs, the point and exponent letters pass, so grouped text, inner spaces
        // and "inf" are refused.
        if (!c.isDigit() && !QStringLiteral("+-.eE").contains(c))
            return false;
    }
    bool ok = false;
    const double parsed = s.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool strToDate(const QString& text, QDate& value, const FormatSettings& fs)
{
    const QStringList parts = text.trimmed().split(fs.dateSeparator);
    if (parts.size() != 3)
        return false;
    // The order of day, month and year is that of the short date format.
    const QString order = fs.shortDateFormat.toLower();
    // Sorting the positions of 'd', 'm' and 'y' in the short date format gives the order of the
    // three parts: "dd/mm/yyyy" gives day, month, year.
    std::vector<std::pair<int, QChar>> positions{{int(order.indexOf(QLatin1Char('d'))), QLatin1Char('d')},
                                                 {int(order.indexOf(QLatin1Char('m'))), QLatin1Char('m')},
                                                 {int(order.indexOf(QLatin1Char('y'))), QLatin1Char('y')}};
    std::sort(positions.begin(), positions.end());
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        bool ok = false;
        const int number = part.toInt(&ok);
        // Parts must be plain unsigned numbers; toInt would accept "+5" or "-5".
        if (!ok || part.isEmpty() || part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
            return false;
        const QChar what = positions[size_t(i)].second;
        if (what == QLatin1Char('d'))
            day = number;
        else if (what == QLatin1Char('m'))
            month = number;
        else
            year = part.size() <= 2 ? number + (number < 50 ? 2000 : 1900) : number; // 00-49 this century
    }
    // QDate refuses impossible days, e.g. the 31st of a 30-day month.
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    value = date;
    return true;
}

} // namespace Formats
