#include "ErroriArchivio.h"
#include "ManutenzioneFixture.h"
#include "Uccisione.h"

#include "core/UiServices.h"

#include <QFile>

namespace {

const TVincoloArchivio VincoloIva[] = {
    {"CODICI_IVA", "VALORE", "Valore (%)", "CK_CODICI_IVA_VALORE", "deve essere compreso tra 0 e 100"},
};

} // namespace

// "Converti archivio esistente" as the user runs it: the reference beside the program, the archive
// to convert and the new file chosen in the dialogs.
class Conversione : public ManutenzioneDi<TMasterConMenu> {
protected:
    void SetUp() override
    {
        ManutenzioneDi<TMasterConMenu>::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QV_NEW_GBK"), programma.filePath("NEW.GBK")));
    }
    void converti(const QString& vecchio, const QString& nuovo)
    {
        ui.answerFile(vecchio);
        ui.answerFile(nuovo);
        ui.answer(UiButton::Yes);
        master->comanda("mnuConvertiArchivio");
    }
    // A copy of the archive in the program folder, with the statements run on it.
    QString copia(const QString& origine, const char* nome, const QStringList& istruzioni = {})
    {
        const QString file = programma.filePath(QString::fromLatin1(nome));
        CopiaArchivio(origine, file, istruzioni);
        return file;
    }
};

// The archive in use converts: the program lets its own attachment go rather than count it as
// another user's, says that the conversion succeeded and works on the converted archive.
TEST_F(Conversione, TheArchiveInUseIsConvertedAndTheConvertedOneOpened)
{
    esegui("INSERT INTO AZIENDE (SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'PRIMA AZIENDA')");
    const QString nuovo = programma.filePath("Convertito.GDB");
    converti(master->Conn->database().fileName(), nuovo);

    EXPECT_EQ(ui.messageTexts().last(), "Conversione completata con successo");
    EXPECT_FALSE(ui.messageTexts().contains("Esistono utenti collegati all'archivio. Impossibile procedere."));
    ASSERT_TRUE(master->Conn->isConnected());
    EXPECT_EQ(QFileInfo(master->Conn->database().fileName()).fileName(), "Convertito.GDB");
    EXPECT_EQ(righe("SELECT SIGLAUTENTE || '|' || RAGIONESOCIALE FROM AZIENDE"), QStringList{"A1|PRIMA AZIENDA"});
    EXPECT_EQ(pannello("pnlPathDBBar"), nuovo);
}

// A conversion that fails says why, so the user can mend it: the row that breaks a rule of the
// current structure with its table and key, or that the file is no archive of the program (any
// Firebird database would otherwise convert into an empty archive). Nothing is left behind.
TEST_F(Conversione, AFailedConversionNamesItsCause)
{
    ImpostaVincoliArchivio(VincoloIva);
    const QString precedente = ArchivioPrecedente("0a56c7c");
    TestArchive estraneo;
    estraneo.run({"CREATE TABLE CLIENTI (CODICE INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO CLIENTI VALUES (1)"});
    estraneo.detach();
    const struct {
        const char* nome;
        QString origine;
        QStringList istruzioni;
        QStringList detto;
    } casi[] = {
        {"IVA 220.GDB", precedente,
         {"INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (5, 'IVA FUORI', 220)"},
         {"CODICI_IVA", "CODICE = 5", "Il campo \"Valore (%)\" deve essere compreso tra 0 e 100"}},
        {"Estraneo.GDB", estraneo.path(), {}, {"non è un archivio del programma"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        if (caso.origine.isEmpty())
            continue;
        const QString vecchio = copia(caso.origine, caso.nome, caso.istruzioni);
        const QString nuovo = programma.filePath("Convertito.GDB");
        const qsizetype prima = ui.messages().size();
        converti(vecchio, nuovo);
        ASSERT_EQ(ui.messages().size(), prima + 2) << ui.messageTexts().join("\n---\n").toStdString();
        const QString testo = ui.messageTexts().last();
        EXPECT_TRUE(testo.startsWith("Impossibile convertire l'archivio selezionato")) << testo.toStdString();
        for (const QString& parte : caso.detto)
            EXPECT_TRUE(testo.contains(parte)) << testo.toStdString();
        EXPECT_FALSE(QFileInfo::exists(nuovo));
        EXPECT_TRUE(QDir(programma.path()).entryList({"Convertito.GDB*"}).isEmpty());
        EXPECT_TRUE(cartella("TEMP").entryList(QDir::Files).isEmpty()) << cartella("TEMP").entryList(QDir::Files).join(", ").toStdString();
        EXPECT_TRUE(master->Conn->isConnected());
    }
    ImpostaVincoliArchivio({});
}

// A conversion killed before its end leaves its scratch copies and the new archive's provisional
// file; the next start removes them.
TEST_F(Conversione, WhatAConversionKilledLeftGoesAtTheNextStart)
{
    master.reset();
    const QString vecchio = copia(qEnvironmentVariable("QV_NEW_GDB"), "Vecchio.GDB",
                                  {"INSERT INTO AZIENDE (SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'PRIMA AZIENDA')"});
    for (const int dopo : {0, 150, 600}) {
        SCOPED_TRACE(dopo);
        ASSERT_TRUE(UccidiDurante("Conversione.DISABLED_Figlio", programma.path(), dopo));
        avvia();
        EXPECT_TRUE(cartella("TEMP").entryList(QDir::Files).isEmpty()) << cartella("TEMP").entryList(QDir::Files).join(", ").toStdString();
        EXPECT_TRUE(QDir(programma.path()).entryList({"Convertito.GDB?*"}).isEmpty())
            << QDir(programma.path()).entryList({"Convertito.GDB?*"}).join(", ").toStdString();
        master.reset();
        QFile::remove(programma.filePath("Convertito.GDB"));
    }
}

// The conversion the test above kills, in a process of its own, on the folder it names.
TEST_F(Conversione, DISABLED_Figlio)
{
    master.reset();
    const QDir cartella(qEnvironmentVariable("QV_UCCISIONE_CARTELLA"));
    Paths::setProgramDir(cartella.path());
    avvia();
    ui.answer(UiButton::Yes);
    master->ConvertiArchivio(cartella.filePath("NEW.GBK"), cartella.filePath("Vecchio.GDB"), cartella.filePath("Convertito.GDB"));
}
