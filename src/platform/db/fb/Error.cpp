#include "Error.h"

#include <algorithm>

namespace fb {

Error::Error(const QString& message, std::vector<long> codes, int sqlCode, QStringList lines, QString exceptionText)
    : std::runtime_error(message.toStdString()),
      m_codes(std::move(codes)),
      m_sqlCode(sqlCode),
      m_lines(lines.isEmpty() ? message.split(QLatin1Char('\n')) : std::move(lines)),
      m_exceptionText(std::move(exceptionText))
{
}

bool Error::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

} // namespace fb

void fb::registerErrorMetaType()
{
    static const int id = qRegisterMetaType<fb::Error>("fb::Error");
    Q_UNUSED(id);
}
