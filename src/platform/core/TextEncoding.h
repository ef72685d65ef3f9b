#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Older files and archive columns declared with character set NONE hold Windows-1252 text; newer
// ones hold UTF-8. Qt's own converters know no Windows-1252, so these do it.
namespace TextEncoding {

bool isValidUtf8(const QByteArray& bytes);
QString fromWindows1252(const QByteArray& bytes);
// nullopt when the text holds a character Windows-1252 cannot represent.
std::optional<QByteArray> toWindows1252(const QString& text);
// The Windows-1252 byte of one character, nullopt when it has none.
std::optional<char> windows1252Byte(QChar c);
// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped), else Windows-1252.
QString decode(const QByteArray& bytes, bool* wasUtf8 = nullptr);

} // namespace TextEncoding
