/*
 * Tells valid UTF-8 from other bytes, and converts between QString and Windows-1252 by hand. Bytes
 * 0x00-0x7F and 0xA0-0xFF map to the code point of the same value, and 0x80-0x9F go through kHigh
 * in both directions.
 */
#include "TextEncoding.h"

#include <QStringDecoder>

namespace {

// Bytes 0x80-0x9F of Windows-1252; 0 marks the five bytes the code page leaves undefined, which
// decode to the C1 control of the same number as Windows itself does.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

namespace TextEncoding {

bool isValidUtf8(const QByteArray& bytes)
{
    // Decodes the whole buffer in one call and only checks the error flag; the decoded text is
    // discarded.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // A zero entry keeps the byte's own value, so each byte maps to exactly one character and
        // decoding never fails.
        const char16_t mapped = (u >= 0x80 && u < 0xA0) ? kHigh[u - 0x80] : 0;
        text.append(QChar(mapped ? mapped : char16_t(u)));
    }
    return text;
}

std::optional<char> windows1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i) {
        // A zero entry matches the C1 control of its own number, so every fromWindows1252 result
        // converts back.
        if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i))
            return char(0x80 + i);
    }
    return std::nullopt;
}

std::optional<QByteArray> toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const auto b = windows1252Byte(c);
        // Stops at the first character that has no byte; partial output is never returned.
        if (!b)
            return std::nullopt;
        bytes.append(*b);
    }
    return bytes;
}

QString decode(const QByteArray& bytes, bool* wasUtf8)
{
    const bool utf8 = isValidUtf8(bytes);
    if (wasUtf8)
        *wasUtf8 = utf8;
    if (!utf8)
        return fromWindows1252(bytes);
    QString text = QString::fromUtf8(bytes);
    // The byte-order mark is dropped only on the UTF-8 path. Empty input counts as valid UTF-8 and
    // decodes to an empty string.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace TextEncoding
