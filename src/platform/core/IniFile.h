#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The program's INI files (Opzioni.INI, Strumenti.INI, .stm layouts), read and written the way the
// Windows profile functions did: sections and keys without regard to case, raw values, first of
// duplicate keys wins. Writes change only the lines they touch; every other line (unknown keys,
// comments, blank lines, line endings, the file's encoding) is written back byte for byte.
// Changes stay in memory until save().
class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty.
    explicit IniFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // A value that is not a whole number gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Booleans are numbers: 0 is false, any other number true; anything else gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    // Removes every line of the key in the section.
    void deleteKey(const QString& section, const QString& key);

    // Writes the file (atomically) when something changed; false when it could not be written.
    bool save();
    bool isModified() const { return m_modified; }

private:
    struct Line {
        QString text;       // decoded, without its line ending
        QByteArray raw;     // the bytes read, line ending included; empty for a changed or new line
        QString section;    // for a section header: its name
        QString key;        // for a key line: its name
        int valueStart = 0; // for a key line: where the value starts in text
        bool header = false;
    };

    static Line parse(const QString& text);
    int findKey(const QString& section, const QString& key) const;
    int sectionEnd(int headerIndex) const;
    QByteArray encode(const QString& text) const;

    QString m_fileName;
    std::vector<Line> m_lines;
    QByteArray m_newline = "\r\n";
    bool m_utf8 = true;
    bool m_modified = false;
};
