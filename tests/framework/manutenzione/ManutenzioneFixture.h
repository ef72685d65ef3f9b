#pragma once

#include "MasterFixture.h"
#include "MasterProva.h"
#include "TestArchive.h"
#include "db/DbConnection.h"
#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <QDir>

// A main window connected to a throw-away archive, which only the window holds open (so the
// operations may replace it), with a fixed today.
class ManutenzioneFixture : public MasterFixture<TMasterProva> {
protected:
    static inline const QDate Oggi{2024, 1, 31};

    void SetUp() override
    {
        MasterFixture::SetUp();
        if (IsSkipped())
            return;
        archive->detach();
        scriviOpzioni();
        avvia();
        master->Oggi = [] { return Oggi; };
        ASSERT_TRUE(master->Conn->isConnected());
    }

    fb::Database& db() { return master->Conn->database(); }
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
    QDir cartella(const char* nome) const { return QDir(programma.filePath(QString::fromLatin1(nome))); }
    QStringList copie() const { return cartella("BAK").entryList({"*.GBK"}, QDir::Files, QDir::Name); }
};
