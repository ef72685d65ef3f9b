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

bool Error::hasAnyCode(std::initializer_list<long> codes) const
{
    return std::any_of(codes.begin(), codes.end(), [this](long code) { return hasCode(code); });
}

bool Error::isLockConflict() const
{
    return hasAnyCode({
        335544336, // deadlock
        335544345, // lock conflict on no wait transaction
        335544451, // update conflicts with concurrent update
        335544510, // lock time-out on wait transaction
        335544878, // concurrent transaction number is ...
    });
}

bool Error::isArithmeticOverflow() const
{
    return hasAnyCode({
        335544775, // floating-point overflow
        335544779, // integer overflow
        335544916, // numeric value is out of range
    });
}

bool Error::isConnectionLost() const
{
    return hasAnyCode({
        335544528, // database shutdown
        335544648, // connection lost to pipe server
        335544721, // unable to complete network request to host
        335544726, // error reading data from the connection
        335544727, // error writing data to the connection
        ConnectionLost,
        335544856, // connection shutdown
    });
}

} // namespace fb

void fb::registerErrorMetaType()
{
    static const int id = qRegisterMetaType<fb::Error>("fb::Error");
    Q_UNUSED(id);
}
