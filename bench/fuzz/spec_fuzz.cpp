// The column, totals and margins specifications of the list prints on any text: the list lays out
// or is refused with a message. The input's parts are split by NUL bytes: columns, totals, margins,
// then one byte choosing the mode and the flags.
#include "FuzzMain.h"

#include "Elenco.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = fuzz::bytes(data, size).split('\0');
    TParametriElenco p;
    p.NomeProgramma = QStringLiteral("Quorvata");
    p.Intestazione = QStringLiteral("STUDIO DELL'ÀNCORA");
    p.Titolo = QStringLiteral("Elenco");
    p.Colonne = QString::fromUtf8(parts.value(0));
    p.Totali = QString::fromUtf8(parts.value(1));
    p.Margini = QString::fromUtf8(parts.value(2));
    const int flags = parts.value(3).isEmpty() ? 0 : uint8_t(parts.value(3).at(0));
    p.Modo = QStringList{QStringLiteral("T"), QStringLiteral("G"), QStringLiteral("S")}.value(flags % 3);
    p.Orizzontale = flags & 4;
    p.RigheOrizzontali = flags & 8;
    p.NascondiZeri = flags & 16;
    fuzz::layOut(p);
    return 0;
}
