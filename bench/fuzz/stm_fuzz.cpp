// A form's print-layout file on any bytes, read as the archive forms read it (the columns and
// totals sections joined by lines, the general settings by key): every list lays out or is refused
// with a message.
#include "FuzzMain.h"

#include "Elenco.h"
#include "core/IniFile.h"

namespace {

QString section(const IniFile& ini, const QString& name)
{
    QStringList values;
    for (const QString& key : ini.keys(name))
        values << ini.readString(name, key);
    return values.join(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IniFile ini(fuzz::writeFile(QStringLiteral("fuzz.stm"), fuzz::bytes(data, size)));
    const QString g = QStringLiteral("GENERALI");
    for (const char* prefix : {"TAB", "GIU"}) {
        const QString part = QLatin1String(prefix);
        TParametriElenco p;
        p.NomeProgramma = QStringLiteral("Quorvata");
        p.Modo = part == QLatin1String("TAB") ? QStringLiteral("T") : QStringLiteral("G");
        p.Orizzontale = ini.readBool(part, QStringLiteral("ORIZZONTALE"), false);
        p.Titolo = ini.readString(g, QStringLiteral("TITOLO"));
        p.Intestazioni = section(ini, part + QStringLiteral("_HEADERS"));
        p.Colonne = section(ini, part + QStringLiteral("_CAMPI"));
        p.Totali = section(ini, part + QStringLiteral("_TOTALI"));
        p.DimensioneFont = ini.readInteger(g, QStringLiteral("DIMFONT"), 8);
        p.NascondiZeri = ini.readBool(g, QStringLiteral("ZEROES"), false);
        p.RigheOrizzontali = ini.readBool(g, QStringLiteral("RIGHE_ORIZZ"), true);
        p.Margini = ini.readString(g, QStringLiteral("MARGINI"));
        fuzz::layOut(p);
    }
    return 0;
}
