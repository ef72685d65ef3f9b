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

// The lookup window of the towns, of any kind.
class TfrmZoomComuni : public TfrmZoomBASE {
public:
    explicit TfrmZoomComuni(QWidget* owner) : TfrmZoomBASE(owner)
    {
        qryComuni = new Dataset(QStringLiteral("qryComuni"), Tran,
                                QStringLiteral("SELECT DESCRIZIONE FROM COMUNI ORDER BY DESCRIZIONE"), this);
    }
    QString NomeTabella() override { return QStringLiteral("COMUNI"); }
    void ApriArchivio(int) override
    {
        Ds->setDataset(qryComuni);
        qryComuni->open();
        show();
    }
    QStringList Elenco()
    {
        QStringList r;
        for (qryComuni->first(); !qryComuni->eof(); qryComuni->next())
            r << qryComuni->fieldByName(QStringLiteral("DESCRIZIONE"))->asString();
        return r;
    }

    Dataset* qryComuni;
};

class TMasterZoom : public TMasterProva {
public:
    TClasseForm ClasseZoom() override
    {
        return [](QWidget* owner) -> QWidget* { return new TfrmZoomComuni(owner); };
    }
};

class FinestreZoom : public MasterFixture<TMasterZoom> {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        if (IsSkipped())
            return;
        archive->run(QStringLiteral("INSERT INTO COMUNI (DESCRIZIONE) VALUES ('PRIMA')"));
        archive->detach();
        scriviOpzioni();
        avvia();
        ASSERT_TRUE(master->Conn->isConnected());
    }
    void TearDown() override
    {
        delete zoom.data();
        MasterFixture::TearDown();
    }
    void esegui(const QString& sql)
    {
        fb::Transaction t(master->Conn->database());
        t.execute(sql);
        t.commit();
    }

    QPointer<TfrmZoomComuni> zoom;
};

} // namespace

// A restore ends the window's list with the old archive and shows it again from the restored one.
TEST_F(FinestreZoom, ALookupWindowOpenAcrossARestoreListsTheRestoredArchive)
{
    ui.answer(UiButton::Yes);
    ASSERT_TRUE(master->CopiaSicurezza(QStringLiteral("B"), 0));
    const QString copia = QDir(programma.filePath(QStringLiteral("BAK"))).entryInfoList({"*.GBK"}).value(0).filePath();
    ASSERT_FALSE(copia.isEmpty());
    esegui(QStringLiteral("INSERT INTO COMUNI (DESCRIZIONE) VALUES ('DOPO')"));

    zoom = dynamic_cast<TfrmZoomComuni*>(master->GetFormZoom(1));
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->Elenco(), (QStringList{"DOPO", "PRIMA"}));

    ui.answer(UiButton::Yes);
    ui.answerFile(copia);
    ASSERT_TRUE(master->CopiaSicurezza(QStringLiteral("R"), 0));
    ASSERT_TRUE(master->Conn->isConnected());
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(zoom->qryComuni->isOpen());
    EXPECT_EQ(zoom->Elenco(), QStringList{"PRIMA"});
    zoom->qryComuni->refresh();
    EXPECT_EQ(zoom->Elenco(), QStringList{"PRIMA"});

    // Closing the program ends the window's list before the archive is let go.
    ui.answer(UiButton::Ok);
    EXPECT_TRUE(master->close());
    EXPECT_FALSE(master->Conn->isConnected());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(zoom);
}
