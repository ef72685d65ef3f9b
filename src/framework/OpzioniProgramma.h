#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class IniFile;
struct TParametriProgramma;

// Opzioni.INI, the settings file in the program folder: its keys with their defaults, and the
// reading at the first show and the writing at close. The file never holds a password.

struct ChiaveOpzioni {
    const char* Sezione;
    const char* Chiave;
    const char* Predefinito;

    QString sezione() const { return QString::fromLatin1(Sezione); }
    QString chiave() const { return QString::fromLatin1(Chiave); }
    QString predefinito() const { return QString::fromLatin1(Predefinito); }
};

namespace Opzioni {
inline constexpr ChiaveOpzioni Server{"DATABASE", "SERVER", "127.0.0.1"};
inline constexpr ChiaveOpzioni Path{"DATABASE", "PATH", ""}; // default: PercorsoPredefinito()
inline constexpr ChiaveOpzioni Sysdba{"DATABASE", "SYSDBA", "SYSDBA"};
inline constexpr ChiaveOpzioni Azienda{"GENERALI", "AZIENDA", ""};
inline constexpr ChiaveOpzioni Anno{"GENERALI", "ANNO", "0"};
inline constexpr ChiaveOpzioni Finestre{"GENERALI", "FINESTRE", "1"};
inline constexpr ChiaveOpzioni Toolbars{"GENERALI", "TOOLBARS", "0"};
inline constexpr ChiaveOpzioni DebugAttivo{"DEBUG", "ATTIVO", "0"};
inline constexpr ChiaveOpzioni Bak{"INIZIALE", "BAK", ""};
inline constexpr ChiaveOpzioni Sfondo{"INIZIALE", "SFONDO", ""};
inline constexpr ChiaveOpzioni Gbak{"SERVER", "GBAK", ""};
inline constexpr ChiaveOpzioni Stampante{"STAMPANTE", "NOME", ""};
inline constexpr ChiaveOpzioni AltezzaTop{"CARTAINTESTATA", "ALTEZZATOP", "150"};
inline constexpr ChiaveOpzioni AltezzaBottom{"CARTAINTESTATA", "ALTEZZABOTTOM", "100"};
// The product's web site, opened by "Sito web" (http or https only).
inline constexpr ChiaveOpzioni SitoWeb{"GENERALI", "SITOWEB", ""};

QString leggi(const IniFile& ini, const ChiaveOpzioni& chiave);
// A value that is not a number gives the key's default.
int leggiIntero(const IniFile& ini, const ChiaveOpzioni& chiave);
bool leggiBool(const IniFile& ini, const ChiaveOpzioni& chiave);
} // namespace Opzioni

enum class ProtocolloConnessione { Locale, Remoto };

// The one rule for local or remote: no server, "127.0.0.1" or "localhost" is this computer, whose
// archive the embedded engine opens; any other name is a Firebird server.
ProtocolloConnessione ProtocolloDelServer(const QString& server);

// The connection's parameters, owned by the main window.
struct TParametriConnessione {
    QString Server;
    QString Path;
    QString UserName;
    ProtocolloConnessione Protocollo = ProtocolloConnessione::Locale;

    // What the client attaches to: the file (found case-blind) for the local protocol,
    // SERVER:PATH for a server.
    QString NomeDatabase() const;
};

// The main window's hooks the settings depend on.
struct GanciOpzioni {
    std::function<bool()> UsaAziende;
    std::function<bool()> UsaAnni;
    std::function<ProtocolloConnessione()> GetProtocollo;
};

// The printers installed; the system's by default, a list of its own in tests.
struct ElencoStampanti {
    QStringList Nomi;
    QString Predefinita;

    static ElencoStampanti diSistema();
};

namespace OpzioniProgramma {

// Opzioni.INI in the program folder.
QString NomeFile();
// The program folder's ARCHIVIO.GDB, the name the program looks for.
QString PercorsoPredefinito();
// [GENERALI] FINESTRE to the window mode: 0 "Fisse" gives 3, 1 "Espandibili" 4, anything else 5.
std::uint8_t ModalitaDaFinestre(int finestre);

// Fills the parameters and the connection from the file: debug, company and year (when the hooks
// use them), server, path, administrator as the connection's user, backup and gbak folders, window
// mode, toolbars, and the protocol from GetProtocollo.
void LeggiOpzioni(const IniFile& ini, TParametriProgramma& parametri, TParametriConnessione& connessione,
                  const GanciOpzioni& ganci);
// [STAMPANTE] NOME, empty when absent.
QString LeggiStampante(const IniFile& ini);
// The installed printer of that name, without regard to case; else the default printer.
QString SelezionaStampante(const QString& nome, const ElencoStampanti& stampanti);

// Writes company and year (when the hooks use them) and the connection's path (unless it is empty
// or the user options changed server or path during the run), then saves the file. False when the
// file could not be written.
bool ScriviOpzioni(IniFile& ini, const TParametriProgramma& parametri, const TParametriConnessione& connessione,
                   bool nonSalvarePercorso, const GanciOpzioni& ganci);

} // namespace OpzioniProgramma
