// libFuzzer target for the template engine: any bytes, as an RTF or a plain template, must either
// render or be refused with a message; never crash, hang or overrun.
#include "FuzzMain.h"

#include "uFreeReporter.h"

namespace {

// Blocks repeat a few times within a fixed budget of passes, so every input ends quickly.
class FuzzReporter : public TFreeReporter {
public:
    FuzzReporter()
    {
        OnForTag = [this](const QString& arg) { return --m_budget > 0 && !arg.startsWith(QLatin1Char('0')); };
        OnEndTag = [this] { return --m_budget <= 0 || ++m_passes % 3 == 0; };
        OnIfTag = [](const QString& arg) { return arg.size() % 2 == 0; };
        OnEndIfTag = [] { return true; };
        OnFuncTag = [this](const QString& arg) { return CallFunction(arg, arg); };
    }
    void Reset() { m_budget = 200; }

protected:
    TagValue GetTagValue(const QString& tag) override
    {
        if (tag.startsWith(QLatin1Char('!')))
            throw std::runtime_error("refused");
        return {tag + QChar(0x20AC) + QChar(0xD83D), tag.contains(QLatin1Char('r'))};
    }
    bool EvaluateCondition(const QString& arg) override { return !arg.isEmpty(); }
    TagValue CallFunction(const QString& name, const QString&) override { return {name}; }

private:
    int m_budget = 200;
    int m_passes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const bool rtf = data[0] & 1;

    TFreeReporter::SplitRtfTag(bytes, (data[0] >> 1) & 3);
    TFreeReporter::EscapeRtf(QString::fromUtf8(bytes));

    const QString templateFile = fuzz::writeFile(rtf ? QStringLiteral("t.rtf") : QStringLiteral("t.txt"), bytes);

    FuzzReporter engine;
    engine.Reset();
    QString error;
    try {
        engine.RenderToFile(templateFile, QStringLiteral("/dev/null"), error);
    } catch (const TReporterException&) {
    }
    return 0;
}
