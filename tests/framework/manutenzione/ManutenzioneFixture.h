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
