#include "ReplacingFile.h"

#include "SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>

#include <unistd.h>

namespace {

constexpr const char* Segnaposto = "XXXXXX.tmp";

QString ModelloProvvisorio(const QString& fileName)
{
    return QStringLiteral(".") + QFileInfo(fileName).fileName() + QStringLiteral("-") + QLatin1String(Segnaposto);
}

// Only this file's temporaries: another file of the folder may be being written.
void RimuoviProvvisoriRimasti(const QString& fileName)
{
    const QDir cartella = QFileInfo(fileName).absoluteDir();
    const QString modello = ModelloProvvisorio(fileName);
    const QString inizio = modello.left(modello.size() - int(qstrlen(Segnaposto)));
    for (const QString& nome : cartella.entryList(QDir::Files | QDir::Hidden))
        if (nome.size() == modello.size() && nome.startsWith(inizio) && nome.endsWith(QLatin1String(".tmp")))
            QFile::remove(cartella.filePath(nome));
}

// A file's failed write keeps only the system's text of its cause; the number is found again from it.
int CausaDi(const QFileDevice& File)
{
    const int errnum = SystemErrorIn({File.errorString()});
    return errnum ? errnum : EIO;
}

} // namespace

// The temporary as the writers see it. A write the disk cuts short (a full disk) is a failure
// with its cause: a file would take the short count silently, and so would a PDF writer.
class ReplacingFile::Device : public QIODevice {
public:
    explicit Device(QFile& file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int failure() const { return m_errno; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_errno)
            return -1;
        errno = 0;
        if (m_file.write(data, size) == size)
            return size;
        m_errno = errno ? errno : CausaDi(m_file);
        return -1;
    }

private:
    QFile& m_file;
    int m_errno = 0;
};

ReplacingFile::ReplacingFile(const QString& fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath()) {}

ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::open()
{
    m_error.clear();
    const QString cartella = QFileInfo(m_fileName).absolutePath();
    if (!QFileInfo(cartella).isDir())
        return fail(ENOENT);
    RimuoviProvvisoriRimasti(m_fileName);
    m_temporary = std::make_unique<QTemporaryFile>(QDir(cartella).filePath(ModelloProvvisorio(m_fileName)));
    if (!m_temporary->open()) {
        const int causa = CausaDi(*m_temporary);
        m_temporary.reset();
        return fail(causa);
    }
    m_device = std::make_unique<Device>(*m_temporary);
    return true;
}

QIODevice* ReplacingFile::device() const
{
    return m_device.get();
}

bool ReplacingFile::write(const char* data, qsizetype size)
{
    return m_device->write(data, size) == size || fail(m_device->failure());
}

bool ReplacingFile::commit()
{
    if (!m_temporary)
        return false;
    // Only bytes on the disk replace the old file: every write whole, then flushed and synced.
    if (m_device->failure())
        return fail(m_device->failure());
    errno = 0;
    if (!m_temporary->flush())
        return fail(errno ? errno : CausaDi(*m_temporary));
    if (::fsync(m_temporary->handle()) != 0)
        return fail(errno);
    const QFileDevice::Permissions permessi =
        QFileInfo::exists(m_fileName) ? QFile::permissions(m_fileName)
                                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    m_temporary->setPermissions(permessi);
    m_temporary->close();
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(m_temporary->fileName()).toStdString(),
                            QFile::encodeName(m_fileName).toStdString(), ec);
    if (ec)
        return fail(ec.value());
    m_temporary->setAutoRemove(false);
    m_device.reset();
    m_temporary.reset();
    return true;
}

bool ReplacingFile::fail(int errnum)
{
    m_error = SystemErrorCause(errnum);
    return false;
}

bool ReplacingFile::copy(const QString& from, const QString& to, QString* error, bool keepTime)
{
    QFile origine(from);
    const QByteArray contenuto = origine.open(QIODevice::ReadOnly) ? origine.readAll() : QByteArray();
    if (origine.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Impossibile leggere il file %1: %2.")
                         .arg(QDir::toNativeSeparators(from), SystemErrorCause(CausaDi(origine)));
        return false;
    }
    ReplacingFile copia(to);
    bool fatto = copia.open() && copia.write(contenuto.constData(), contenuto.size());
    if (fatto && keepTime)
        fatto = copia.m_temporary->flush()
                && copia.m_temporary->setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    fatto = fatto && copia.commit();
    // A shipped file may be read-only: the user's copy is theirs to change.
    if (fatto) {
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        return true;
    }
    if (copia.m_error.isEmpty())
        copia.fail(EIO);
    if (error)
        *error = QStringLiteral("Impossibile scrivere il file %1: %2.").arg(QDir::toNativeSeparators(to), copia.m_error);
    return false;
}
