#include "ManutenzioneFixture.h"
#include "ManutenzioneArchivio.h"

#include "core/UiServices.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Every user table with its row count, "TABLE=n".
QStringList conteggi(fb::Database& database)
{
    fb::Transaction t(database);
    QStringList risultato;
    for (const QString& tabella : TestArchive::rows(t, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"))
        risultato << tabella + "=" + TestArchive::rows(t, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabella)).join("");
    return risultato;
}

QByteArray impronta(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

} // namespace

class Archivi : public ManutenzioneFixture {
protected:
    void SetUp() override
    {
        ManutenzioneFixture::SetUp();
        if (IsSkipped())
            return;
        // The program's own files/NEW.GBK, which new archives are made from.
        ASSERT_TRUE(QDir(programma.path()).mkpath("files"));
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QV_NEW_GBK"), programma.filePath("files/NEW.GBK")));
    }
    // The rows of every table of an archive fresh from files/NEW.GBK: those the schema makes.
    static QStringList conteggiSchema()
    {
        TestArchive schema(TestArchive::Source::NewGbk);
        return conteggi(schema.database());
    }
    void datiDiProva()
    {
        esegui("INSERT INTO AZIENDE (SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'PRIMA AZIENDA')");
        esegui("INSERT INTO AZIENDE (SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A2', 'SECONDA AZIENDA')");
        esegui("INSERT INTO COMUNI (DESCRIZIONE) VALUES ('BORGO PRIMO')");
        esegui("INSERT INTO COMUNI (DESCRIZIONE) VALUES ('BORGO SECONDO')");
        esegui("INSERT INTO OPERATORI (CODICE, NOMINATIVO) VALUES (1, 'ROSSI')");
    }
    // A new archive file of the current structure, with or without the data.
    bool nuovoArchivio(const QString& file, int soloStruttura)
    {
        ui.answer(UiButton::Yes);
        return master->CreaNuovoArchivio(file, soloStruttura);
    }
};

TEST_F(Archivi, CompactionKeepsEveryRowAndTheNextKeys)
{
    datiDiProva();
    const QStringList prima = conteggi(db());
    const QStringList comuni = righe("SELECT CODICE, DESCRIZIONE FROM COMUNI ORDER BY CODICE");
    ui.answer(UiButton::Yes);
    ASSERT_TRUE(master->CompattaArchivio());
    EXPECT_FALSE(master->OperazioneInCorso());
    EXPECT_FALSE(QFile::exists(QDir(archive->folder()).filePath("TEMPCMP.GDB")));
    EXPECT_TRUE(cartella("TEMP").entryList(QDir::Files).isEmpty());
    master->Connetti();
    ASSERT_TRUE(master->Conn->isConnected());
    EXPECT_EQ(conteggi(db()), prima);
    EXPECT_EQ(righe("SELECT CODICE, DESCRIZIONE FROM COMUNI ORDER BY CODICE"), comuni);
    esegui("INSERT INTO COMUNI (DESCRIZIONE) VALUES ('BORGO TERZO')");
    esegui("INSERT INTO AZIENDE (SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A3', 'TERZA AZIENDA')");
    EXPECT_EQ(righe("SELECT COUNT(DISTINCT CODICE) FROM COMUNI"), QStringList{QString::number(comuni.size() + 1)});
    EXPECT_EQ(righe("SELECT SIGLA FROM AZIENDE WHERE SIGLAUTENTE = 'A3'"), QStringList{"3"});
    EXPECT_EQ(ui.messages().first().text, "Effettuo la compattazione dell'archivio corrente?\n"
                                          "POTREBBE ESSERE UN'OPERAZIONE LENTA, A SECONDA DELLA DIMENSIONE DELL'ARCHIVIO STESSO.");
}

TEST_F(Archivi, CompactionRefusesWhileAFormerSwapFileIsThere)
{
    QFile vecchio(QDir(archive->folder()).filePath("TEMPCMP.GDB"));
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("archivio precedente");
    vecchio.close();
    ui.answer(UiButton::Yes);
    EXPECT_FALSE(master->CompattaArchivio());
    EXPECT_TRUE(ui.messageTexts().last().contains("TEMPCMP.GDB"));
    QFile lasciato(vecchio.fileName());
    ASSERT_TRUE(lasciato.open(QIODevice::ReadOnly));
    EXPECT_EQ(lasciato.readAll(), "archivio precedente");
    EXPECT_TRUE(master->Conn->isConnected());
}

// A new archive holds every row the schema makes (its version, the kinds of visit) and, with the
// data, the current archive's rows besides.
TEST_F(Archivi, ANewArchiveHasTheStructureWithTheSchemasRowsAndOptionallyTheData)
{
    datiDiProva();
    const QStringList prima = conteggi(db());
    const QString soloStruttura = programma.filePath("Nuovo vuoto è.GDB");
    const QString conDati = programma.filePath("Nuovo con dati.GDB");
    ASSERT_TRUE(nuovoArchivio(soloStruttura, 1));
    ASSERT_TRUE(nuovoArchivio(conDati, 0));
    EXPECT_TRUE(master->Conn->isConnected());
    EXPECT_EQ(conteggi(db()), prima);

    for (const QString& file : {soloStruttura, conDati}) {
        fb::Database nuovo;
        fb::ConnectionParams p;
        p.database = file;
        nuovo.attach(p);
        EXPECT_EQ(conteggi(nuovo), file == soloStruttura ? conteggiSchema() : prima) << qPrintable(file);
    }
}

// The scratch files and the unfinished new archives of runs killed halfway go at the next run that
// makes files of their kind; other files stay.
TEST_F(Archivi, CompactionAndANewArchiveClearWhatRunsCutShortLeft)
{
    const QString nuovo = programma.filePath("Nuovo.GDB");
    const QStringList restano{"TEMP/altro.tmp", "TEMP/CDB12.tmp", "Nuovo.GDB.nuovo.txt"};
    for (const QString& nome : restano + QStringList{"TEMP/CBKa1B2c3.tmp", "TEMP/CDBa1B2c3.tmp", "Nuovo.GDB.nuovo", "Nuovo.GDB.nuovo12"}) {
        QDir(programma.path()).mkpath(QFileInfo(nome).path());
        QFile file(programma.filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ui.answer(UiButton::Yes);
    ASSERT_TRUE(master->CompattaArchivio());
    master->Connetti();
    ASSERT_TRUE(nuovoArchivio(nuovo, 1));
    EXPECT_EQ(cartella("TEMP").entryList(QDir::Files, QDir::Name), (QStringList{"CDB12.tmp", "altro.tmp"}));
    EXPECT_EQ(QDir(programma.path()).entryList({"Nuovo.GDB*"}, QDir::Files, QDir::Name),
              (QStringList{"Nuovo.GDB", "Nuovo.GDB.nuovo.txt"}));
}

TEST_F(Archivi, ANewArchiveWithDataTakesOnlyTheListedTables)
{
    class TConElenco : public TMasterProva {
    public:
        QStringList GetTabelleNuovoArchivio() override { return {"comuni"}; }
    };
    datiDiProva();
    const QString comuni = righe("SELECT COUNT(*) FROM COMUNI").join("");
    master.reset();
    master = std::make_unique<TConElenco>();
    master->FormCreate();
    master->show();
    const QString file = programma.filePath("Solo comuni.GDB");
    ASSERT_TRUE(nuovoArchivio(file, 0));
    fb::Database nuovo;
    fb::ConnectionParams p;
    p.database = file;
    nuovo.attach(p);
    QStringList attesi = conteggiSchema();
    attesi.replaceInStrings(QRegularExpression("^COMUNI=.*"), "COMUNI=" + comuni);
    EXPECT_EQ(conteggi(nuovo), attesi);
}

TEST_F(Archivi, OpeningAFileThatIsNoArchiveLeavesTheConnection)
{
    const QString nonArchivio = programma.filePath("testo.GDB");
    QFile f(nonArchivio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non un archivio");
    f.close();
    for (const QString& file : {programma.filePath("mancante.GDB"), nonArchivio, QString()}) {
        EXPECT_FALSE(master->ApriArchivio(file)) << qPrintable(file);
        EXPECT_TRUE(master->Conn->isConnected());
        EXPECT_EQ(master->ParametriConnessione().Path, archive->path());
    }
    const QString altro = programma.filePath("Altro archivio.GDB");
    ASSERT_TRUE(nuovoArchivio(altro, 1));
    ASSERT_TRUE(master->ApriArchivio(altro));
    EXPECT_EQ(master->ParametriConnessione().Path, altro);
    EXPECT_EQ(QFileInfo(master->Conn->database().fileName()).fileName(), "Altro archivio.GDB");
}

// The status bar shows the version of the archive opened, never that of the one before.
TEST_F(Archivi, AnOpenedArchiveShowsItsOwnVersionOrNone)
{
    const QString attuale = pannello("pnlDBVersioneBar");
    ASSERT_FALSE(attuale.isEmpty());
    const struct {
        const char* nome;
        QStringList righe;
        QString versione;
    } casi[] = {
        {"Versione 3.7.GDB", {"DELETE FROM VERSIONE", "INSERT INTO VERSIONE (MAJOR, MINOR, DATA) VALUES (3, 7, DATE '2025-06-01')"},
         master->FormattaVersioneDB(3, 7, QDate(2025, 6, 1))},
        {"Senza versione.GDB", {"DELETE FROM VERSIONE"}, QString()},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TestArchive altro(TestArchive::Source::NewGbk);
        altro.run(caso.righe);
        altro.detach();
        const QString file = programma.filePath(caso.nome);
        ASSERT_TRUE(QFile::copy(altro.path(), file));
        ASSERT_TRUE(master->ApriArchivio(file));
        EXPECT_EQ(pannello("pnlDBVersioneBar"), caso.versione);
    }
    EXPECT_NE(master->FormattaVersioneDB(3, 7, QDate(2025, 6, 1)), attuale);
}

TEST_F(Archivi, AConversionFillsTheNewStructureAndLeavesItsSourceAlone)
{
    // An older archive, with its own towns only: a table that lacks a NOT NULL column of the
    // reference's structure.
    TestArchive vecchio(TestArchive::Source::NewGbk);
    vecchio.run({"DELETE FROM COMUNI", "INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (7, 'GENOVA')"});
    vecchio.detach();
    const QByteArray originale = impronta(vecchio.path());
    // The reference: the current structure with a new NOT NULL column.
    TestArchive nuovaStruttura(TestArchive::Source::NewGbk);
    nuovaStruttura.run(QStringLiteral("ALTER TABLE COMUNI ADD CODICEISTAT VARCHAR(6) DEFAULT '' NOT NULL"));
    nuovaStruttura.detach();
    const QString riferimento = programma.filePath("NEW.GDB");
    ASSERT_TRUE(QFile::copy(nuovaStruttura.path(), riferimento));

    const QString nuovo = programma.filePath("Convertito.GDB");
    ui.answer(UiButton::Yes);
    ASSERT_TRUE(master->ConvertiArchivio(riferimento, vecchio.path(), nuovo));
    EXPECT_EQ(impronta(vecchio.path()), originale);
    EXPECT_TRUE(master->Conn->isConnected());
    fb::Database convertito;
    fb::ConnectionParams p;
    p.database = nuovo;
    convertito.attach(p);
    fb::Transaction t(convertito);
    EXPECT_EQ(TestArchive::rows(t, "SELECT CODICE, DESCRIZIONE, CODICEISTAT FROM COMUNI"), QStringList{"7|GENOVA|."});
    EXPECT_EQ(TestArchive::rows(t, "SELECT COUNT(*) FROM AZIENDE"), QStringList{"0"});

    // Never into the source, nor from the archive in use.
    ui.answer(UiButton::Yes);
    EXPECT_FALSE(master->ConvertiArchivio(riferimento, vecchio.path(), vecchio.path()));
    EXPECT_EQ(impronta(vecchio.path()), originale);

    // Nor from an archive another user has open: refused before any copy of it, and said.
    vecchio.attach();
    for (const QString& inUso : {vecchio.path()}) {
        SCOPED_TRACE(inUso.toStdString());
        ui.answer(UiButton::Yes);
        EXPECT_FALSE(master->ConvertiArchivio(riferimento, inUso, programma.filePath("InUso.GDB")));
        EXPECT_EQ(ui.messageTexts().last(), "Esistono utenti collegati all'archivio. Impossibile procedere.");
        EXPECT_FALSE(QFileInfo::exists(programma.filePath("InUso.GDB")));
        EXPECT_TRUE(cartella("TEMP").entryList({"CDB*"}, QDir::Files).isEmpty());
    }
}

// An archive of an earlier build (its invoice's tax the sum of the lines' rounded taxes, an event
// per visit, no visit type texts, only the first update recorded) converted into the shipped
// structure and opened: its data get the updates they lack.
TEST_F(Archivi, AConvertedArchiveOfAnEarlierBuildGetsTheUpdatesItsDataLack)
{
    const QString precedente = ArchivioPrecedente("0a56c7c");
    if (precedente.isEmpty())
        GTEST_SKIP() << "the archive of the earlier build 0a56c7c was not made (no history)";
    QTemporaryDir cartellaVecchio;
    const QString vecchio = cartellaVecchio.filePath("Vecchio.GDB");
    CopiaArchivio(precedente, vecchio, PraticaPrecedente);
    {
        fb::Database database;
        database.attach(Manutenzione::Parametri({"SYSDBA", {}}, vecchio));
        fb::Transaction t(database);
        ASSERT_EQ(TestArchive::rows(t, "SELECT '' || IMPOSTA FROM FATTURE"), QStringList{"0.66"}) << "the earlier rule";
        ASSERT_EQ(TestArchive::rows(t, "SELECT COUNT(*) FROM EVENTI"), QStringList{"2"}) << "an event per visit";
        t.commit();
        database.detach();
    }

    const QString nuovo = programma.filePath("Convertito.GDB");
    ui.answer(UiButton::Yes);
    ASSERT_TRUE(master->ConvertiArchivio(qEnvironmentVariable("QV_NEW_GBK"), vecchio, nuovo));
    ASSERT_TRUE(master->ApriArchivio(nuovo));
    EXPECT_EQ(righe("SELECT IMPOSTA || '|' || TOTALEIVATO || '|' || SALDO FROM FATTURE"), QStringList{"0.67|3.73|3.73"});
    EXPECT_EQ(righe("SELECT ALIQUOTA || '|' || IMPONIBILE || '|' || IMPOSTA FROM FATTURE_IVA"), QStringList{"22.00|3.06|0.67"});
    EXPECT_EQ(righe("SELECT C_ORIGINE || '|' || DATA FROM EVENTI"), QStringList{"61|2025-05-02"});
    EXPECT_EQ(righe("SELECT DES_TIPOVISITA FROM AZIENDE_LAVORATORI_VISITE ORDER BY CODICE"),
              (QStringList{"preventiva", "periodica"}));
    // The practice's VAT rates, which its invoices name by code, take the place of the initial
    // ones; the towns it never entered are the initial archive's.
    EXPECT_EQ(righe("SELECT CODICE || '|' || DESCRIZIONE || '|' || VALORE FROM CODICI_IVA"), QStringList{"1|IVA 22|22.00"});
    EXPECT_EQ(righe("SELECT CAP FROM COMUNI WHERE DESCRIZIONE = 'MILANO'"), QStringList{"20121"});
    // The new structure's own rows stay.
    {
        TestArchive riferimento(TestArchive::Source::NewGbk);
        fb::Transaction t(riferimento.database());
        EXPECT_EQ(righe("SELECT MAJOR, MINOR FROM VERSIONE"), TestArchive::rows(t, "SELECT MAJOR, MINOR FROM VERSIONE"));
    }
    EXPECT_EQ(righe("SELECT COUNT(*) FROM TIPI_VISITE"), QStringList{"9"});
}
