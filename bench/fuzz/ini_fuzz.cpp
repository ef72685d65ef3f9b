// The INI reader and writer on any bytes: every value reads; a value written reads back after a
// save, and every other value of the file stays as it was.
#include "FuzzMain.h"

#include "core/IniFile.h"

#include <QHash>

namespace {

QHash<QString, QString> values(const IniFile& ini)
{
    QHash<QString, QString> all;
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section)) {
            ini.readInteger(section, key, 0);
            ini.readBool(section, key, false);
            all.insert(section.toUpper() + QLatin1Char('\n') + key.toUpper(), ini.readString(section, key));
        }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString path = fuzz::writeFile(QStringLiteral("fuzz.ini"), fuzz::bytes(data + 1, size - 1));
    IniFile ini(path);
    QHash<QString, QString> expected = values(ini);

    // The odd first byte writes a character no Windows code page has.
    const QString value = (data[0] & 1) ? QStringLiteral("Città \u20AC \U0001F600") : QStringLiteral("Città l'été");
    const QStringList sections = ini.sections();
    QString section = sections.value(0, QStringLiteral("NUOVA"));
    if (section.isEmpty() || section.contains(QLatin1Char(']')) || section.trimmed() != section)
        section = QStringLiteral("NUOVA");
    const QString key = ini.keys(section).value(0, QStringLiteral("CHIAVE"));
    ini.writeString(section, key, value);
    fuzz::check(ini.readString(section, key) == value, "a written value reads back at once");
    ini.writeString(section, QStringLiteral("QVFUZZ"), QString::number(data[0]));
    if (!ini.save())
        return 0;
    expected.insert(section.toUpper() + QLatin1Char('\n') + key.toUpper(), value);
    expected.insert(section.toUpper() + QStringLiteral("\nQVFUZZ"), QString::number(data[0]));

    const IniFile again(path);
    const QHash<QString, QString> read = values(again);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        fuzz::check(read.value(it.key()) == it.value(), "every value reads the same after a save");
    return 0;
}
