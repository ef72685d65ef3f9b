#pragma once

#include <QChar>

// Windows-1252, the code page of the RTF documents that word processors write for Italian text.
namespace Cp1252 {

// The character of a byte; the five bytes the code page leaves undefined map to the same code point,
// as Windows does.
QChar toUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has none for it.
int fromUnicode(QChar c);

} // namespace Cp1252
