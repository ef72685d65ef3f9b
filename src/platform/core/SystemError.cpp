/*
 * Maps errno values to fixed Italian causes, and finds those errors in text that holds the C
 * library's own message for them.
 */
#include "SystemError.h"

#include <cerrno>
#include <cstring>

namespace {

struct TErroreDiSistema {
    int Numero;
    const char* Causa;
};

// Several numbers share one cause. SystemErrorIn tries the entries from top to bottom and stops at
// the first match, so their order matters.
const TErroreDiSistema ErroriNoti[] = {
    {ENOSPC, "spazio su disco esaurito"},
    {EDQUOT, "spazio su disco concesso all'utente esaurito"},
    {EACCES, "il programma non ha il permesso di scrivere o leggere il file"},
    {EPERM, "il programma non ha il permesso di scrivere o leggere il file"},
    {EROFS, "il disco è di sola lettura"},
    {ENOENT, "il file o la cartella non esiste"},
    {ENOTDIR, "il file o la cartella non esiste"},
    {EISDIR, "il nome è quello di una cartella"},
    {EBUSY, "il file è in uso"},
    {ETXTBSY, "il file è in uso"},
    {ENAMETOOLONG, "il nome del file è troppo lungo"},
    {EIO, "errore di lettura o scrittura del disco"},
    {EFBIG, "il file supera la dimensione consentita"},
    {EMFILE, "troppi file aperti"},
    {ENFILE, "troppi file aperti"},
};

} // namespace

QString SystemErrorCause(int errnum)
{
    for (const TErroreDiSistema& errore : ErroriNoti)
        if (errore.Numero == errnum)
            return QString::fromUtf8(errore.Causa);
    // Numbers outside the table fall back to strerror's own text, decoded from the local 8-bit
    // encoding.
    return QString::fromLocal8Bit(std::strerror(errnum));
}

int SystemErrorIn(const QStringList& lines)
{
    for (const TErroreDiSistema& errore : ErroriNoti) {
        // Compares against the strerror text of the table's numbers only, so any other error
        // answers 0.
        const QString testo = QString::fromLocal8Bit(std::strerror(errore.Numero));
        for (const QString& riga : lines)
            if (riga.contains(testo))
                return errore.Numero;
    }
    return 0;
}
