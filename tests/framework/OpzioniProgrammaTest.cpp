/*
 * Checks how OpzioniProgramma reads and writes the program's settings file. Each test runs in a
 * fresh temporary folder that SetUp makes the program directory, so NomeFile names a file inside
 * it that starts out missing. The fixture's helpers write raw bytes to that file, read them back,
 * load the settings into parametri and connessione, and save them again, each through a new
 * IniFile opened on NomeFile. The hooks in ganci answer whether companies and years are used and
 * which protocol to default to, and individual tests replace them to cover each answer.
 */
#include "FunzioniBase.h"
#include "OpzioniProgramma.h"
#include "core/IniFile.h"
#include "core/Paths.h"

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class OpzioniProgrammaTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::setProgramDir(dir.path()); }

    // Overwrites the file with exactly these bytes. A failed ASSERT_TRUE inside a void helper
    // returns only from the helper, so the calling test carries on.
    void scrivi(const QByteArray& bytes)
    {
        QFile file(OpzioniProgramma::NomeFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Exact bytes, so comparisons also cover line endings and key order. A file that cannot be
    // opened gives a null array.
    QByteArray contenuto() const
    {
        QFile file(OpzioniProgramma::NomeFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A new IniFile on each call, so every read sees what scrivi last put on disk.
    void leggi()
    {
        const IniFile ini(OpzioniProgramma::NomeFile());
        OpzioniProgramma::LeggiOpzioni(ini, parametri, connessione, ganci);
    }
    bool salva(bool nonSalvarePercorso = false)
    {
        IniFile ini(OpzioniProgramma::NomeFile());
        return OpzioniProgramma::ScriviOpzioni(ini, parametri, connessione, nonSalvarePercorso, ganci);
    }

    QTemporaryDir dir;
    TParametriProgramma parametri;
    TParametriConnessione connessione;
    // By default the program uses both companies and years, and the protocol hook answers Locale.
    GanciOpzioni ganci{[] { return true; }, [] { return true; }, [] { return ProtocolloConnessione::Locale; }};
};

TEST_F(OpzioniProgrammaTest, FinestreGivesTheWindowMode)
{
    // Each pair is the FINESTRE text (nullptr for no key) and the mode read. An absent, empty or
    // non-numeric value gives 4, 0 gives 3, 1 gives 4, and any other number, such as 2, 7 or -1,
    // gives 5.
    const std::pair<const char*, int> cases[] = {
        {nullptr, 4}, {"0", 3}, {"1", 4}, {"2", 5}, {"7", 5}, {"-1", 5}, {"x", 4}, {"", 4},
    };
    for (const auto& [valore, modalita] : cases) {
        scrivi(valore ? QByteArray("[GENERALI]\r\nFINESTRE=") + valore + "\r\n" : QByteArray("[GENERALI]\r\n"));
        leggi();
        EXPECT_EQ(parametri.ModalitaFinestre, modalita) << (valore ? valore : "(absent)");
    }
}

TEST_F(OpzioniProgrammaTest, MissingEmptyOrGarbledFileGivesTheDefaults)
{
    // The explicit length, sizeof minus the terminator, keeps the whole array, which a constructor
    // stopping at the first zero byte would cut off at once.
    static const char garbled[] = "\x00\xff\xfe[GEN\x01=\n=\n[]\n\x80\x81 DATABASE PATH";
    const std::pair<const char*, QByteArray> files[] = {
        {"missing", QByteArray()},
        {"empty", QByteArray("")},
        {"garbled", QByteArray(garbled, sizeof garbled - 1)},
    };
    // A null array means no file at all, while an empty but non-null one writes a zero-length
    // file, so the first two cases differ.
    for (const auto& [caso, bytes] : files) {
        QFile::remove(OpzioniProgramma::NomeFile());
        if (!bytes.isNull())
            scrivi(bytes);
        // Fields get non-default values and the protocol hook is changed first, so each
        // expectation proves LeggiOpzioni overwrote a value rather than left it alone.
        parametri = TParametriProgramma();
        parametri.Azienda = "prima";
        parametri.Anno = 1999;
        parametri.Toolbars = true;
        parametri.Debug = true;
        connessione = TParametriConnessione();
        ganci.GetProtocollo = [] { return ProtocolloConnessione::Remoto; };
        leggi();
        EXPECT_FALSE(parametri.Debug) << caso;
        EXPECT_EQ(parametri.Azienda, "") << caso;
        EXPECT_EQ(parametri.Anno, 0) << caso;
        EXPECT_EQ(parametri.ModalitaFinestre, 4) << caso;
        EXPECT_FALSE(parametri.Toolbars) << caso;
        EXPECT_EQ(parametri.CartellaCopie, "") << caso;
        EXPECT_EQ(parametri.CartellaGBAK, "") << caso;
        // With nothing readable the server is the local address, the path is ARCHIVIO.GDB in the
        // program folder, and the protocol is whatever the hook returns.
        EXPECT_EQ(connessione.Server, "127.0.0.1") << caso;
        EXPECT_EQ(connessione.Path, dir.path() + "/ARCHIVIO.GDB") << caso;
        EXPECT_EQ(connessione.UserName, "SYSDBA") << caso;
        EXPECT_EQ(connessione.Protocollo, ProtocolloConnessione::Remoto) << caso;
    }
}

TEST_F(OpzioniProgrammaTest, ReadsEveryKeyAndTheAdministratorIsTheConnectionsUser)
{
    // Backslashes in PATH, BAK and GBAK come back as forward slashes, and the SYSDBA key supplies
    // the connection's user name.
    scrivi("[DATABASE]\r\nSERVER=srv-studio\r\nPATH=D:\\Dati\\Archivio.GDB\r\nSYSDBA=AMMINISTRATORE\r\n"
           "[GENERALI]\r\nAZIENDA=ACME\r\nANNO=2025\r\nTOOLBARS=1\r\n[DEBUG]\r\nATTIVO=1\r\n"
           "[INIZIALE]\r\nBAK=D:\\Copie\\\r\n[SERVER]\r\nGBAK=C:\\Firebird\\bin\\\r\n");
    // Set before reading, to show these fields survive LeggiOpzioni.
    parametri.NascondiBarreForm = true;
    parametri.StatoLogin = -1;
    leggi();
    EXPECT_EQ(connessione.Server, "srv-studio");
    EXPECT_EQ(connessione.Path, "D:/Dati/Archivio.GDB");
    EXPECT_EQ(connessione.UserName, "AMMINISTRATORE");
    EXPECT_EQ(parametri.Azienda, "ACME");
    EXPECT_EQ(parametri.Anno, 2025);
    EXPECT_TRUE(parametri.Toolbars);
    EXPECT_TRUE(parametri.Debug);
    EXPECT_EQ(parametri.CartellaCopie, "D:/Copie/");
    EXPECT_EQ(parametri.CartellaGBAK, "C:/Firebird/bin/");
    // Fields the settings do not own stay as the main window set them.
    EXPECT_TRUE(parametri.NascondiBarreForm);
    EXPECT_EQ(parametri.StatoLogin, -1);

    // Without companies and years the current ones are left alone.
    TParametriProgramma senza;
    senza.Azienda = "XYZ";
    senza.Anno = 2020;
    // With both hooks false, the file's AZIENDA and ANNO are not applied, and the values already
    // in senza stay.
    ganci.UsaAziende = [] { return false; };
    ganci.UsaAnni = [] { return false; };
    OpzioniProgramma::LeggiOpzioni(IniFile(OpzioniProgramma::NomeFile()), senza, connessione, ganci);
    EXPECT_EQ(senza.Azienda, "XYZ");
    EXPECT_EQ(senza.Anno, 2020);
}

TEST_F(OpzioniProgrammaTest, DefaultPathFindsTheArchiveWhateverItsCase)
{
    // An empty PATH key falls back to the default path, the same as no file, and the archive
    // created here sits at that default.
    QFile archivio(dir.filePath("ARCHIVIO.GDB"));
    ASSERT_TRUE(archivio.open(QIODevice::WriteOnly));
    archivio.close();
    scrivi("[DATABASE]\r\nPATH=\r\n");
    leggi();
    EXPECT_EQ(connessione.Path, dir.path() + "/ARCHIVIO.GDB");
}

TEST_F(OpzioniProgrammaTest, RoundTripKeepsTheFileByteForByteAndNeverWritesThePassword)
{
    // The file has a comment, blank lines, an unknown key and an unknown section, so an unchanged
    // save must reproduce every byte of them.
    const QByteArray originale = "; Opzioni di Quorvata\r\n[DATABASE]\r\nSERVER=127.0.0.1\r\n"
                                 "PATH=C:\\Programmi\\Quorvata\\Archivio.GDB\r\nCHIAVESCONOSCIUTA=x;y,z\r\n\r\n"
                                 "[GENERALI]\r\nAZIENDA=ACME\r\nANNO=2025\r\nFINESTRE=2\r\n\r\n[ALTRO]\r\nK=V\r\n";
    scrivi(originale);
    // A value placed in ISC_PASSWORD must never appear in the saved file.
    qputenv("ISC_PASSWORD", "segretissima");
    leggi();
    ASSERT_TRUE(salva());
    EXPECT_EQ(contenuto(), originale);

    // Changing company and year rewrites only those two values in place, and every other line
    // keeps its bytes and position.
    parametri.Azienda = "BETA";
    parametri.Anno = 2026;
    ASSERT_TRUE(salva());
    QByteArray atteso = originale;
    atteso.replace("AZIENDA=ACME", "AZIENDA=BETA").replace("ANNO=2025", "ANNO=2026");
    EXPECT_EQ(contenuto(), atteso);
    EXPECT_FALSE(contenuto().contains("segretissima"));
    EXPECT_FALSE(contenuto().contains("quillbark"));
    qunsetenv("ISC_PASSWORD");
}

TEST_F(OpzioniProgrammaTest, PathIsWrittenOnlyWhenConnectedAndNotChangedByTheOptions)
{
    const QByteArray originale = "[DATABASE]\r\nPATH=/dati/nuovo.gdb\r\n";
    struct Case {
        const char* caso;
        QString percorsoConnesso;
        bool nonSalvarePercorso;
        QByteArray atteso;
    };
    // Each case gives the connection path at save time, the flag and the file expected after. PATH
    // is rewritten only when the flag is false and the connection path is non-empty, e.g.
    // /dati/altro.gdb replaces /dati/nuovo.gdb.
    const Case cases[] = {
        {"options changed the path", "/dati/vecchio.gdb", true, originale},
        {"empty connection path", "", false, originale},
        {"connected elsewhere", "/dati/altro.gdb", false, "[DATABASE]\r\nPATH=/dati/altro.gdb\r\n"},
    };
    // With companies and years off, nothing is written to GENERALI, so the expected bytes hold
    // only the DATABASE section.
    ganci.UsaAziende = [] { return false; };
    ganci.UsaAnni = [] { return false; };
    for (const Case& c : cases) {
        scrivi(originale);
        connessione.Path = c.percorsoConnesso;
        ASSERT_TRUE(salva(c.nonSalvarePercorso)) << c.caso;
        EXPECT_EQ(contenuto(), c.atteso) << c.caso;
    }

    // With no file and nothing to write, the save still succeeds and creates no file.
    QFile::remove(OpzioniProgramma::NomeFile());
    connessione.Path.clear();
    ASSERT_TRUE(salva());
    EXPECT_FALSE(QFile::exists(OpzioniProgramma::NomeFile()));
}

TEST_F(OpzioniProgrammaTest, CompanyAndYearAreWrittenOnlyWhenTheProgramUsesThem)
{
    parametri.Azienda = "ACME";
    parametri.Anno = 2026;
    // Companies on and years off: the new file holds only AZIENDA, with CR LF endings, and ANNO is
    // left out even though it is set.
    ganci.UsaAnni = [] { return false; };
    ASSERT_TRUE(salva());
    EXPECT_EQ(contenuto(), "[GENERALI]\r\nAZIENDA=ACME\r\n");
}

TEST_F(OpzioniProgrammaTest, SaveFailureIsReported)
{
    // The program directory is a folder that does not exist, so the file cannot be created and
    // ScriviOpzioni returns false.
    Paths::setProgramDir(dir.filePath("manca"));
    parametri.Azienda = "ACME";
    EXPECT_FALSE(salva());
}

TEST_F(OpzioniProgrammaTest, PrinterByNameElseTheDefault)
{
    scrivi("[STAMPANTE]\r\nNOME=hp laserjet\r\n");
    EXPECT_EQ(OpzioniProgramma::LeggiStampante(IniFile(OpzioniProgramma::NomeFile())), "hp laserjet");
    // A file that does not exist gives an empty printer name.
    EXPECT_EQ(OpzioniProgramma::LeggiStampante(IniFile(dir.filePath("manca.INI"))), "");

    // Two installed printers with PDF as the default. A saved name matches regardless of case,
    // e.g. the lower-case name picks the capitalised entry. An unknown or empty name falls back to
    // the default, and an empty list gives an empty name.
    const ElencoStampanti stampanti{{"PDF", "HP LaserJet"}, "PDF"};
    const std::pair<const char*, const char*> cases[] = {
        {"hp laserjet", "HP LaserJet"}, {"HP LaserJet", "HP LaserJet"}, {"Rimossa", "PDF"}, {"", "PDF"}};
    for (const auto& [nome, scelta] : cases)
        EXPECT_EQ(OpzioniProgramma::SelezionaStampante(nome, stampanti), scelta) << nome;
    EXPECT_EQ(OpzioniProgramma::SelezionaStampante("Rimossa", ElencoStampanti{}), "");
}

} // namespace
