#pragma once

#include "MasterFixture.h"
#include "MasterProva.h"
#include "MenuBase.h"
#include "VoceMenu.h"
#include "TestArchive.h"
#include "db/DbConnection.h"
#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>

// The archive an earlier build made from that commit's own database scripts (the build makes it
// from the repository's history); empty when it was not made.
inline QString ArchivioPrecedente(const char* commit)
{
    const QString file = QDir(qEnvironmentVariable("QV_PRECEDENTI")).filePath(QString::fromLatin1(commit) + ".GDB");
    return QFileInfo(file).size() > 0 ? file : QString();
}

// A small practice entered into an archive as an earlier build's schema takes it.
inline const QStringList PraticaPrecedente = {
    "INSERT INTO ANNI (ANNO) VALUES (2024)",
    "INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (1, 'IVA 22', 22)",
    "INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CODICE_IVA, PERC_RITENUTA) VALUES (2024, 1, DATE '2024-03-01', 1, 0)",
    "INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (2024, 1, 1, 1.02, 1)",
    "INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (2024, 1, 1, 1.02, 1)",
    "INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (2024, 1, 1, 1.02, 1)",
    "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE) VALUES ('A1', 'ACME')",
    "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 50, 'ROSSI', 'MARIO')",
    "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA, DATAPROSSIMAVISITA) "
    "VALUES ('A1', 60, 50, DATE '2023-03-01', 'P', DATE '2024-03-01')",
    "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, DATAPROSSIMAVISITA) "
    "VALUES ('A1', 61, 50, DATE '2024-05-02', DATE '2025-05-02')",
};

// The rows the query answers on the archive, read in an attachment of its own.
inline QStringList RigheDi(const fb::ConnectionParams& archivio, const QString& sql)
{
    fb::Database database;
    database.attach(archivio);
    QStringList righe;
    {
        fb::Transaction t(database);
        righe = TestArchive::rows(t, sql);
        t.commit();
    }
    database.detach();
    return righe;
}

// The same of a file that this process's engine opens.
inline QStringList RigheDelFile(const QString& file, const QString& sql)
{
    fb::ConnectionParams parametri;
    parametri.database = file;
    return RigheDi(parametri, sql);
}

// A copy of the archive `origine` as `file`, with the statements run on it, each committed.
inline void CopiaArchivio(const QString& origine, const QString& file, const QStringList& istruzioni = {})
{
    ASSERT_TRUE(QFile::copy(origine, file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    fb::Database database;
    fb::ConnectionParams parametri;
    parametri.database = file;
    database.attach(parametri);
    for (const QString& sql : istruzioni) {
        fb::Transaction t(database);
        t.execute(sql);
        t.commit();
    }
    database.detach();
}

// A main window connected to a throw-away archive, which only the window holds open (so the
// operations may replace it), with a fixed today.
template <class TMaster>
class ManutenzioneDi : public MasterFixture<TMaster> {
protected:
    static inline const QDate Oggi{2024, 1, 31};

    void SetUp() override
    {
        MasterFixture<TMaster>::SetUp();
        if (this->IsSkipped())
            return;
        this->archive->detach();
        this->scriviOpzioni();
        this->avvia();
        this->master->Oggi = [] { return Oggi; };
        ASSERT_TRUE(this->master->Conn->isConnected());
    }

    fb::Database& db() { return this->master->Conn->database(); }
    QStringList righe(const QString& sql, const QVariantList& valori = {})
    {
        fb::Transaction t(db());
        return TestArchive::rows(t, sql, valori);
    }
    void esegui(const QString& sql)
    {
        fb::Transaction t(db());
        t.execute(sql);
        t.commit();
    }
    QDir cartella(const char* nome) const { return QDir(this->programma.filePath(QString::fromLatin1(nome))); }
    QStringList copie() const { return cartella("BAK").entryList({"*.GBK"}, QDir::Files, QDir::Name); }
};

using ManutenzioneFixture = ManutenzioneDi<TMasterProva>;

// The main window with the framework's menu form, its commands let through.
class TMasterConMenu : public TMasterProva {
public:
    TClasseForm ClasseMenu() override
    {
        return [](QWidget* owner) { return new TfrmMenuBASE(owner); };
    }
    void comanda(const char* nome)
    {
        FPronto = true;
        MainMenu->findChild<TVoceMenu*>(QString::fromLatin1(nome))->trigger();
    }
};
