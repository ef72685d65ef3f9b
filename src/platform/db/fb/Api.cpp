/*
 * Wraps the client library's entry points: shared master and util interfaces, a reusable status
 * that turns a failed call into fb::Error, and a parameter block builder that checks every insert.
 * toError walks the status vector three ways: for the interpreted message lines, for the gds
 * codes, and for the text of a raised exception. Both Status::check and logFailure clear the
 * status afterwards, so the next call starts clean.
 */
#include "Api.h"

#include "Error.h"

#include <vector>

Q_LOGGING_CATEGORY(lcFb, "qv.fb")

namespace fb::api {

Firebird::IMaster* master()
{
    static Firebird::IMaster* const instance = Firebird::fb_get_master_interface();
    return instance;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* const instance = master()->getUtilInterface();
    return instance;
}

namespace {

// A raised exception travels as isc_except with its number, then two isc_random strings: the
// exception's name and its message (the one given in EXCEPTION ... 'text', else the declared one).
QString raisedExceptionText(const intptr_t* v)
{
    // Stays -1 until isc_except is seen, then counts the isc_random strings after it; the second
    // one is the message. For isc_except, a number, isc_random "NAME", isc_random "text", the
    // answer is "text".
    int randomsAfterExcept = -1;
    while (*v != isc_arg_end) {
        if (v[0] == isc_arg_gds) {
            if (v[1] == isc_except)
                randomsAfterExcept = 0;
            else if (randomsAfterExcept >= 0 && v[1] == isc_random && v[2] == isc_arg_string && ++randomsAfterExcept == 2)
                return QString::fromUtf8(reinterpret_cast<const char*>(v[3]));
            v += 2;
        } else {
            // Every other argument takes two slots; a counted string takes three (type, length,
            // pointer).
            v += v[0] == isc_arg_cstring ? 3 : 2;
        }
    }
    return {};
}

std::vector<long> gdsCodes(const intptr_t* v)
{
    std::vector<long> codes;
    while (*v != isc_arg_end) {
        if (v[0] == isc_arg_gds)
            codes.push_back(long(v[1]));
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

QStringList messageLines(const intptr_t* v)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = v;
    // fb_interpret advances cursor past each message it formats, giving one line per call, until
    // it returns zero.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    return lines;
}

} // namespace

Error toError(Firebird::IStatus* status)
{
    const intptr_t* v = status->getErrors();
    const QStringList lines = messageLines(v);
    return Error(lines.join(QLatin1Char('\n')), gdsCodes(v), int(isc_sqlcode(v)), lines, raisedExceptionText(v));
}

Status::Status() : m_wrapper(master()->getStatus()) {}

Status::~Status() { m_wrapper.dispose(); }

void Status::check()
{
    if (!failed())
        return;
    // The error is built before init(), which empties the vector it reads.
    Error error = toError(&m_wrapper);
    m_wrapper.init();
    throw error;
}

void Status::logFailure(const char* what) noexcept
{
    if (!failed())
        return;
    // Formatting can throw, and a noexcept function must not let that out, so the fallback logs
    // without the text.
    try {
        qCWarning(lcFb).noquote() << what << toError(&m_wrapper).message();
    } catch (...) {
        qCWarning(lcFb) << what << "(the message could not be formatted)";
    }
    m_wrapper.init();
}

ParameterBlock::ParameterBlock(unsigned kind, unsigned char tag)
    : m_builder(util()->getXpbBuilder(&m_status, kind, nullptr, 0))
{
    m_status.check();
    // A zero tag leaves the block with no leading tag.
    if (tag != 0)
        this->tag(tag);
}

ParameterBlock::~ParameterBlock() { m_builder->dispose(); }

void ParameterBlock::tag(unsigned char tag)
{
    m_builder->insertTag(&m_status, tag);
    m_status.check();
}

void ParameterBlock::integer(unsigned char tag, int value)
{
    m_builder->insertInt(&m_status, tag, value);
    m_status.check();
}

void ParameterBlock::byte(unsigned char tag, unsigned char value)
{
    m_builder->insertBytes(&m_status, tag, &value, 1);
    m_status.check();
}

void ParameterBlock::string(unsigned char tag, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    m_builder->insertBytes(&m_status, tag, bytes.constData(), unsigned(bytes.size()));
    m_status.check();
}

unsigned ParameterBlock::length()
{
    const unsigned n = m_builder->getBufferLength(&m_status);
    m_status.check();
    return n;
}

const unsigned char* ParameterBlock::buffer()
{
    const unsigned char* p = m_builder->getBuffer(&m_status);
    m_status.check();
    return p;
}

} // namespace fb::api
