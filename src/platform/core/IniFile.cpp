/*
 * Edits an INI file in place while keeping every line it does not change byte for byte. Loading
 * splits the file into Line records that keep the raw bytes and the decoded text, parsed as a
 * section header, a key with its value offset, or anything else. Lookups scan the lines in order,
 * with section and key names compared without regard to case. Writes change a line's text and
 * clear its raw bytes, which marks it for encoding; save then writes raw lines as they were and
 * encodes only the changed ones.
 */
#include "IniFile.h"

#include "ReplacingFile.h"

#include "TextEncoding.h"

#include <QFile>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value written with a line break would start a line of its own and so add keys to the file.
QString singleLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

// A file that cannot be opened leaves an empty object, which save can still create.
IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName))
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // The whole file is either UTF-8 (when its bytes are valid UTF-8) or Windows-1252.
    m_utf8 = TextEncoding::isValidUtf8(bytes);

    // The first line ending found decides what new lines end with: a lone '\n' switches to "\n".
    const int firstNewline = bytes.indexOf('\n');
    if (firstNewline >= 0 && (firstNewline == 0 || bytes.at(firstNewline - 1) != '\r'))
        m_newline = "\n";

    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // Each line's raw bytes keep their '\n'; a last line without one keeps none.
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray raw = bytes.mid(start, end - start);
        QByteArray content = raw;
        while (content.endsWith('\n') || content.endsWith('\r'))
            content.chop(1);
        QString text = m_utf8 ? QString::fromUtf8(content) : TextEncoding::fromWindows1252(content);
        // The byte order mark is taken out of the text so the first header or key parses, while
        // the raw bytes still hold it.
        if (start == 0 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        Line line = parse(text);
        line.raw = raw;
        m_lines.push_back(std::move(line));
        start = end;
    }
}

// Comment lines (';' or '#') and lines without a usable '=' become neither headers nor keys and
// are only carried along.
IniFile::Line IniFile::parse(const QString& text)
{
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('['))) {
        const int close = trimmed.indexOf(QLatin1Char(']'));
        line.header = true;
        // A header without ']' takes the rest of the line as its name.
        line.section = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
    } else if (!trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#'))) {
        const int equals = text.indexOf(QLatin1Char('='));
        // The key needs a non-blank name before the '='; valueStart points just after the '='.
        if (equals > 0 && !text.left(equals).trimmed().isEmpty()) {
            line.key = text.left(equals).trimmed();
            line.valueStart = equals + 1;
        }
    }
    return line;
}

// Gives the first matching line; a section header repeated further down opens the section again,
// so its keys are found too. Keys above the first header are never found.
int IniFile::findKey(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.header)
            inSection = sameName(line.section, section);
        else if (inSection && !line.key.isEmpty() && sameName(line.key, key))
            return int(i);
    }
    return -1;
}

// The index after the last non-blank line of the section that starts at headerIndex.
int IniFile::sectionEnd(int headerIndex) const
{
    // Example: header at 2, "a=1" at 3, a blank at 4, "[x]" at 5 gives 4, so an added key lands
    // before the blank line that separates sections.
    int end = headerIndex + 1;
    for (size_t i = size_t(headerIndex) + 1; i < m_lines.size() && !m_lines[i].header; ++i) {
        if (!m_lines[i].text.trimmed().isEmpty())
            end = int(i) + 1;
    }
    return end;
}

bool IniFile::sectionExists(const QString& section) const
{
    return sections().contains(section, Qt::CaseInsensitive);
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

// Each name once, in the spelling of its first header.
QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& line : m_lines) {
        if (line.header && !names.contains(line.section, Qt::CaseInsensitive))
            names.append(line.section);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.header)
            inSection = sameName(line.section, section);
        else if (inSection && !line.key.isEmpty() && !names.contains(line.key, Qt::CaseInsensitive))
            names.append(line.key);
    }
    return names;
}

// The value is everything after '=', trimmed; a missing key gives the default.
QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int index = findKey(section, key);
    if (index < 0)
        return defaultValue;
    const Line& line = m_lines[size_t(index)];
    return line.text.mid(line.valueStart).trimmed();
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // Missing keys read as empty and, like non-numbers, give the default.
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any non-zero number is true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& rawValue)
{
    const QString value = singleLine(rawValue);
    const int index = findKey(section, key);
    if (index >= 0) {
        Line& line = m_lines[size_t(index)];
        // An unchanged value does not mark the file modified, so save stays a no-op.
        if (line.text.mid(line.valueStart).trimmed() == value)
            return;
        // Keep the key's own spelling and the spacing around "=".
        const QString oldValue = line.text.mid(line.valueStart);
        int lead = 0;
        while (lead < oldValue.size() && oldValue.at(lead).isSpace())
            ++lead;
        line.text = line.text.left(line.valueStart + lead) + value;
        // With no raw bytes, save encodes the line again.
        line.raw.clear();
        m_modified = true;
        return;
    }

    // A new key goes into the first section of that name, after its last non-blank line; with no
    // such section, a header and the key are added at the end.
    Line newLine = parse(key + QLatin1Char('=') + value);
    int header = -1;
    for (size_t i = 0; i < m_lines.size() && header < 0; ++i) {
        if (m_lines[i].header && sameName(m_lines[i].section, section))
            header = int(i);
    }
    if (header >= 0) {
        m_lines.insert(m_lines.begin() + sectionEnd(header), std::move(newLine));
    } else {
        m_lines.push_back(parse(QLatin1Char('[') + section + QLatin1Char(']')));
        m_lines.push_back(std::move(newLine));
    }
    m_modified = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    // Removes the key from every section of that name, as findKey starts over after each erase.
    for (int index = findKey(section, key); index >= 0; index = findKey(section, key)) {
        m_lines.erase(m_lines.begin() + index);
        m_modified = true;
    }
}

QByteArray IniFile::encode(const QString& text) const
{
    if (m_utf8)
        return text.toUtf8();
    // A character outside Windows-1252 gives no bytes; save switches such a file to UTF-8 before
    // encoding.
    return TextEncoding::toWindows1252(text).value_or(QByteArray());
}

bool IniFile::save()
{
    // Nothing changed: the file on disk is not touched.
    if (!m_modified)
        return true;
    // A Windows-1252 file that is given a character outside that code page becomes UTF-8 as a
    // whole, so nothing written is lost.
    if (!m_utf8) {
        for (const Line& line : m_lines) {
            if (line.raw.isEmpty() && !TextEncoding::toWindows1252(line.text)) {
                // Every raw line is dropped so the whole file is re-encoded, as old Windows-1252
                // bytes mixed into a UTF-8 file would read wrong.
                m_utf8 = true;
                for (Line& other : m_lines)
                    other.raw.clear();
                break;
            }
        }
    }

    std::vector<QByteArray> bytes;
    bytes.reserve(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        QByteArray lineBytes = m_lines[i].raw.isEmpty() ? encode(m_lines[i].text) + m_newline : m_lines[i].raw;
        // A last line that had no newline gets one when lines follow it, such as an appended
        // section.
        if (!lineBytes.endsWith('\n') && i + 1 < m_lines.size())
            lineBytes += m_newline;
        bytes.push_back(std::move(lineBytes));
    }

    // Beside the file, taking its place only once whole on the disk: a full disk keeps the old
    // settings (QSaveFile's commit was seen to succeed there with nothing written).
    ReplacingFile file(m_fileName);
    if (!file.open())
        return false;
    for (const QByteArray& lineBytes : bytes)
        if (!file.write(lineBytes.constData(), lineBytes.size()))
            return false;
    if (!file.commit())
        return false;
    // The bytes written become the raw bytes, so the next save reuses them; after a failure the
    // lines stay changed and modified for another try.
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i].raw = bytes[i];
    m_modified = false;
    return true;
}
