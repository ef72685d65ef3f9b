#pragma once

#include <QString>

#include <memory>

class QIODevice;
class QTemporaryFile;

// A file the program writes for the user (a PDF, a document, a copy): the bytes go into a hidden
// temporary beside it (".NAME-XXXXXX.tmp"), which takes the file's place only once complete and on
// the disk. A failure, or the program killed halfway, leaves the old file as it was; the temporary
// a write cut short leaves is removed by the next write of the same file.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString& fileName);
    ~ReplacingFile(); // an unfinished temporary goes
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary in the file's folder; false with error() set when it cannot.
    bool open();
    // Where the bytes go, once open (for writers that take a device).
    QIODevice* device() const;
    // Writes bytes into the temporary; false with error() set.
    bool write(const char* data, qsizetype size);
    // Puts the complete temporary in the file's place, keeping the old file's permissions (a new
    // file is readable by all, writable by its owner); false with error() set, the old file kept.
    bool commit();
    // Why the last step failed, in Italian ("spazio su disco esaurito"), for the caller's message.
    const QString& error() const { return m_error; }
    const QString& fileName() const { return m_fileName; }

    // Copies a file so: the old copy stays whole until the new one is there, and the copy can be
    // written by its owner. KeepTime: the copy keeps the original's date. Error: the message.
    static bool copy(const QString& from, const QString& to, QString* error = nullptr, bool keepTime = false);

private:
    class Device;
    bool fail(int errnum);

    QString m_fileName;
    QString m_error;
    std::unique_ptr<QTemporaryFile> m_temporary;
    std::unique_ptr<Device> m_device;
};
