// The lookup windows, which have no parent, across the maintenance that replaces the archive.
#include "MasterFixture.h"
#include "MasterProva.h"
#include "ZoomBase.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace {

// The lookup window of the departments, of any kind.
class TfrmZoomReparti : public TfrmZoomBASE {
public:
    // The dataset runs on the window's transaction Tran and is parented to the window, so it goes
    // away with it. It stays closed until ApriArchivio opens it.
    explicit TfrmZoomReparti(QWidget* owner) : TfrmZoomBASE(owner)
    {
        qryReparti = new Dataset(QStringLiteral("qryReparti"), Tran,
                                QStringLiteral("SELECT DESCRIZIONE FROM REPARTI ORDER BY DESCRIZIONE"), this);
    }
    QString NomeTabella() override { return QStringLiteral("REPARTI"); }
    // The number passed in is ignored. The dataset is bound to the data source Ds before it is
    // opened, and only then is the window shown.
    void ApriArchivio(int) override
    {
        Ds->setDataset(qryReparti);
        qryReparti->open();
        show();
    }
    // Walks the open dataset from first to eof, so it moves the cursor and lists whatever the
    // dataset holds now, without refreshing it.
    QStringList Elenco()
    {
        QStringList r;
        for (qryReparti->first(); !qryReparti->eof(); qryReparti->next())
            r << qryReparti->fieldByName(QStringLiteral("DESCRIZIONE"))->asString();
        return r;
    }

    Dataset* qryReparti;
};

class TMasterZoom : public TMasterProva {
public:
    TClasseForm ClasseZoom() override
    {
        // The test casts what GetFormZoom returns to TfrmZoomReparti, so the lookup window must
        // come from this factory.
        return [](QWidget* owner) -> QWidget* { return new TfrmZoomReparti(owner); };
    }
};

class FinestreZoom : public MasterFixture<TMasterZoom> {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        if (IsSkipped())
            return;
        // 'PRIMA' goes in before any backup, so the copy holds it. The fixture's own attachment is
        // then let go, leaving only the main window on the file.
        archive->run(QStringLiteral("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('PRIMA')"));
        archive->detach();
        scriviOpzioni();
        avvia();
        ASSERT_TRUE(master->Conn->isConnected());
    }
    void TearDown() override
    {
        // zoom is a QPointer, so this is a delete of null once the window is already gone, as
        // after the program closes.
        delete zoom.data();
        MasterFixture::TearDown();
    }
    void esegui(const QString& sql)
    {
        // Each statement gets its own transaction on the main window's connection and is committed
        // at once, so the window's next read sees it.
        fb::Transaction t(master->Conn->database());
        t.execute(sql);
        t.commit();
    }

    QPointer<TfrmZoomReparti> zoom;
};

} // namespace

// A restore ends the window's list with the old archive and shows it again from the restored one.
TEST_F(FinestreZoom, ALookupWindowOpenAcrossARestoreListsTheRestoredArchive)
{
    ui.answer(UiButton::Yes);
    ASSERT_TRUE(master->CopiaSicurezza(QStringLiteral("B"), 0));
    // The first .GBK in BAK is the copy just made; an empty path means the backup wrote none.
    const QString copia = QDir(programma.filePath(QStringLiteral("BAK"))).entryInfoList({"*.GBK"}).value(0).filePath();
    ASSERT_FALSE(copia.isEmpty());
    // 'DOPO' is only in the live archive, not in the copy. The ordered list therefore reads DOPO,
    // PRIMA before the restore and PRIMA alone after it.
    esegui(QStringLiteral("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('DOPO')"));

    zoom = dynamic_cast<TfrmZoomReparti*>(master->GetFormZoom(1));
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->Elenco(), (QStringList{"DOPO", "PRIMA"}));

    ui.answer(UiButton::Yes);
    ui.answerFile(copia);
    ASSERT_TRUE(master->CopiaSicurezza(QStringLiteral("R"), 0));
    ASSERT_TRUE(master->Conn->isConnected());
    ASSERT_TRUE(zoom);
    // Still open yet listing only PRIMA, the dataset reads the restored archive; a refresh must
    // give the same rows.
    EXPECT_TRUE(zoom->qryReparti->isOpen());
    EXPECT_EQ(zoom->Elenco(), QStringList{"PRIMA"});
    zoom->qryReparti->refresh();
    EXPECT_EQ(zoom->Elenco(), QStringList{"PRIMA"});

    // Closing the program ends the window's list before the archive is let go.
    ui.answer(UiButton::Ok);
    EXPECT_TRUE(master->close());
    EXPECT_FALSE(master->Conn->isConnected());
    // Flushes deferred deletes, so a window closed through deleteLater is really destroyed before
    // the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(zoom);
}
