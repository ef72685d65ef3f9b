#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// Delphi-style formatting with an injected format set: the program always formats the Italian way,
// whatever the machine's locale is (CI runs in C/POSIX).
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd d mmmm yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString currencyString = QStringLiteral("€");
    int currencyDecimals = 2;
    // 0 "€1", 1 "1€", 2 "€ 1", 3 "1 €" (the Delphi CurrencyFormat values).
    int currencyFormat = 3;
    QStringList shortMonthNames = {QStringLiteral("gen"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
                                   QStringLiteral("mag"), QStringLiteral("giu"), QStringLiteral("lug"), QStringLiteral("ago"),
                                   QStringLiteral("set"), QStringLiteral("ott"), QStringLiteral("nov"), QStringLiteral("dic")};
    QStringList longMonthNames = {QStringLiteral("gennaio"), QStringLiteral("febbraio"), QStringLiteral("marzo"),
                                  QStringLiteral("aprile"), QStringLiteral("maggio"), QStringLiteral("giugno"),
                                  QStringLiteral("luglio"), QStringLiteral("agosto"), QStringLiteral("settembre"),
                                  QStringLiteral("ottobre"), QStringLiteral("novembre"), QStringLiteral("dicembre")};
    // Sunday first, as the Delphi day numbers.
    QStringList shortDayNames = {QStringLiteral("dom"), QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mer"),
                                 QStringLiteral("gio"), QStringLiteral("ven"), QStringLiteral("sab")};
    QStringList longDayNames = {QStringLiteral("domenica"), QStringLiteral("lunedì"), QStringLiteral("martedì"),
                                QStringLiteral("mercoledì"), QStringLiteral("giovedì"), QStringLiteral("venerdì"),
                                QStringLiteral("sabato")};

    static const FormatSettings& italian();
};

namespace Formats {

// FormatFloat("#,##0.00", 1234.5) -> "1.234,50": sections ";"-separated (positive;negative;zero),
// "0" and "#" digits, "." decimal point, "," thousands, "E+00" exponents, quoted literals.
QString formatFloat(const QString& format, double value, const FormatSettings& fs = FormatSettings::italian());
// FormatDateTime("dd/mm/yyyy hh:nn:ss", ...): d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// am/pm, "c", "ddddd", "t", "tt", quoted literals; "/" and ":" are the separators of the set.
QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs = FormatSettings::italian());
// General float text (FloatToStr): at most 15 significant digits, no thousands separator.
QString floatToStr(double value, const FormatSettings& fs = FormatSettings::italian());
// General format with a given precision (FloatToStrF ffGeneral).
QString floatToStrGeneral(double value, int precision, const FormatSettings& fs = FormatSettings::italian());
// Currency text with the set's currency decimals, thousands separator and symbol placement.
QString currToStr(double value, const FormatSettings& fs = FormatSettings::italian());
QString dateToStr(const QDate& value, const FormatSettings& fs = FormatSettings::italian());
QString timeToStr(const QTime& value, const FormatSettings& fs = FormatSettings::italian());
QString dateTimeToStr(const QDateTime& value, const FormatSettings& fs = FormatSettings::italian());
// Parsing the other way; false when the text is not a number / date in the set's form.
bool strToFloat(const QString& text, double& value, const FormatSettings& fs = FormatSettings::italian());
bool strToDate(const QString& text, QDate& value, const FormatSettings& fs = FormatSettings::italian());

} // namespace Formats
