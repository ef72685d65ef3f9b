/*
 * Reads and writes the program's options in Opzioni.INI. The Opzioni helpers read a key with its
 * default as a string, an integer or a boolean. LeggiOpzioni fills the program and connection
 * parameters, asking optional hooks about company, year and protocol; ScriviOpzioni writes back
 * only company, year and path, then saves the file. Alongside sit the rule that maps a server name
 * to a protocol, the database name built from server and path, and the choice of a printer among
 * the installed ones.
 */
#include "OpzioniProgramma.h"

#include "FunzioniBase.h"
#include "core/AdminCredentials.h"
#include "core/IniFile.h"
#include "core/Paths.h"

#include <QPrinterInfo>

namespace {

bool chiede(const std::function<bool()>& gancio)
{
    // An unset hook counts as false, so the key it guards is neither read nor written.
    return gancio && gancio();
}

} // namespace

namespace Opzioni {

QString leggi(const IniFile& ini, const ChiaveOpzioni& chiave)
{
    return ini.readString(chiave.sezione(), chiave.chiave(), chiave.predefinito());
}

int leggiIntero(const IniFile& ini, const ChiaveOpzioni& chiave)
{
    return ini.readInteger(chiave.sezione(), chiave.chiave(), chiave.predefinito().toInt());
}

bool leggiBool(const IniFile& ini, const ChiaveOpzioni& chiave)
{
    // The default's text decides the fallback: "1" gives true, while "0" or a non-numeric text
    // gives false, because toInt yields 0 there.
    return ini.readBool(chiave.sezione(), chiave.chiave(), chiave.predefinito().toInt() != 0);
}

} // namespace Opzioni

ProtocolloConnessione ProtocolloDelServer(const QString& server)
{
    const QString nome = server.trimmed();
    const bool locale = nome.isEmpty() || nome == QLatin1String("127.0.0.1")
                        || nome.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    return locale ? ProtocolloConnessione::Locale : ProtocolloConnessione::Remoto;
}

QString TParametriConnessione::NomeDatabase() const
{
    if (Protocollo == ProtocolloConnessione::Remoto)
        return Server.trimmed() + QLatin1Char(':') + Path;
    const QString percorso = Paths::fromStored(Path);
    return Paths::resolve(QString(), percorso);
}

ElencoStampanti ElencoStampanti::diSistema()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

namespace OpzioniProgramma {

QString NomeFile()
{
    return Paths::programFile(QStringLiteral("Opzioni.INI"));
}

QString PercorsoPredefinito()
{
    return Paths::programFile(QStringLiteral("ARCHIVIO.GDB"));
}

std::uint8_t ModalitaDaFinestre(int finestre)
{
    switch (finestre) {
    // 0 maps to 3 and 1 maps to 4; every other value, negatives included, maps to 5.
    case 0: return 3;
    case 1: return 4;
    default: return 5;
    }
}

void LeggiOpzioni(const IniFile& ini, TParametriProgramma& parametri, TParametriConnessione& connessione,
                  const GanciOpzioni& ganci)
{
    parametri.Debug = Opzioni::leggiBool(ini, Opzioni::DebugAttivo);
    if (chiede(ganci.UsaAziende))
        parametri.Azienda = Opzioni::leggi(ini, Opzioni::Azienda);
    if (chiede(ganci.UsaAnni))
        parametri.Anno = Opzioni::leggiIntero(ini, Opzioni::Anno);

    connessione.Server = Opzioni::leggi(ini, Opzioni::Server);
    // An empty PATH names no archive at all: it counts as absent.
    connessione.Path = Paths::fromStored(Opzioni::leggi(ini, Opzioni::Path));
    if (connessione.Path.isEmpty())
        connessione.Path = PercorsoPredefinito();
    connessione.UserName = AdminCredentials::userName(ini);

    parametri.CartellaCopie = Paths::fromStored(Opzioni::leggi(ini, Opzioni::Bak));
    parametri.CartellaGBAK = Paths::fromStored(Opzioni::leggi(ini, Opzioni::Gbak));
    parametri.ModalitaFinestre = ModalitaDaFinestre(Opzioni::leggiIntero(ini, Opzioni::Finestre));
    parametri.Toolbars = Opzioni::leggiBool(ini, Opzioni::Toolbars);

    // The protocol is never read from the file: it comes from the hook, or is Locale when there is
    // no hook.
    connessione.Protocollo = ganci.GetProtocollo ? ganci.GetProtocollo() : ProtocolloConnessione::Locale;
}

QString LeggiStampante(const IniFile& ini)
{
    return Opzioni::leggi(ini, Opzioni::Stampante);
}

QString SelezionaStampante(const QString& nome, const ElencoStampanti& stampanti)
{
    if (!nome.isEmpty()) {
        for (const QString& installata : stampanti.Nomi) {
            // A case-insensitive match returns the installed spelling: "ufficio" against an
            // installed "UFFICIO" gives "UFFICIO".
            if (installata.compare(nome, Qt::CaseInsensitive) == 0)
                return installata;
        }
    }
    // An empty name or no match gives the system default, which may itself be empty.
    return stampanti.Predefinita;
}

bool ScriviOpzioni(IniFile& ini, const TParametriProgramma& parametri, const TParametriConnessione& connessione,
                   bool nonSalvarePercorso, const GanciOpzioni& ganci)
{
    if (chiede(ganci.UsaAziende))
        ini.writeString(Opzioni::Azienda.sezione(), Opzioni::Azienda.chiave(), parametri.Azienda);
    if (chiede(ganci.UsaAnni))
        ini.writeInteger(Opzioni::Anno.sezione(), Opzioni::Anno.chiave(), parametri.Anno);
    // A path stored with backslashes that names the connected file stays as it was written.
    const QString salvato = ini.readString(Opzioni::Path.sezione(), Opzioni::Path.chiave());
    // The path is written only if it is non-empty, the caller allows it and it differs from the
    // stored one after conversion; nonSalvarePercorso keeps the file's PATH untouched.
    if (!connessione.Path.isEmpty() && !nonSalvarePercorso && Paths::fromStored(salvato) != connessione.Path)
        ini.writeString(Opzioni::Path.sezione(), Opzioni::Path.chiave(), connessione.Path);
    // The result is that of saving the file; the writes above report nothing of their own.
    return ini.save();
}

} // namespace OpzioniProgramma
