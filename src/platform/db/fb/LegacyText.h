#pragma once

#include <QByteArrayView>
#include <QString>

namespace fb {

// Text of a column without a declared character set (CHARACTER SET NONE, an older archive): the
// bytes are UTF-8 when they form valid UTF-8, else Windows-1252, what such archives were written in.
QString decodeLegacyText(QByteArrayView bytes);

} // namespace fb
