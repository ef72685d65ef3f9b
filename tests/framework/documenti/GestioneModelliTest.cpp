/*
 * Tests the template management form. It lists the shipped templates and the user's copies in two
 * trees, marks a shipped template that is newer than the user's copy, and copies, deletes and
 * opens templates. Each test writes files with chosen modification times into the two folders
 * under a temporary directory. It then loads the lists through the form's own calls and scripts
 * the answers to the form's questions. The checks look at the list columns, the files left on disk
 * and the messages recorded.
 */
#include "GestioneModelliBase.h"

#include "core/ScriptedUi.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QUrl>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Two modification times a day apart; only their order matters for the marks.
const QDateTime Ieri = QDateTime(QDate(2026, 3, 9), QTime(10, 0, 0));
const QDateTime Oggi = QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0));

// The two template folders of a program folder of its own.
class GestioneModelliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both paths end in a slash, so the tests append file names to them directly.
        base = cartella.filePath("ModelliBase/");
        utente = cartella.filePath("Modelli/");
        QDir().mkpath(base);
        QDir().mkpath(utente);
        form.ImpostaCartelle(base, utente);
    }
    static void scrivi(const QString& file, const QByteArray& testo, const QDateTime& data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
        // Flushing before setFileTime matters: data still in the buffer would be written at close
        // and change the modification time set here.
        f.flush();
        f.setFileTime(data, QFileDevice::FileModificationTime);
    }
    static QByteArray leggi(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void carica()
    {
        form.CaricaElencoModelli(base, form.lvDocBase);
        form.CaricaElencoModelli(utente, form.lvDocUtente);
        // Marks are set after both lists are loaded, because they compare the two.
        form.SegnalaAggiornati();
    }
    // "name:mark" for each shipped template in list order.
    QStringList segni() const
    {
        QStringList righe;
        for (int i = 0; i < form.lvDocBase->topLevelItemCount(); ++i)
            righe << form.lvDocBase->topLevelItem(i)->text(0) + ":" + form.lvDocBase->topLevelItem(i)->text(3);
        return righe;
    }
    QStringList fileUtente() const
    {
        QStringList nomi = QDir(utente).entryList(QDir::Files | QDir::Hidden);
        nomi.sort();
        return nomi;
    }

    ScriptedUi ui;
    QTemporaryDir cartella;
    QString base;
    QString utente;
    TfrmGestioneModelliBASE form;
};

} // namespace

TEST_F(GestioneModelliTest, ShippedTemplatesNewerThanTheUsersCopyAreMarked)
{
    scrivi(base + "Nuovo.rtf", "b", Oggi);
    scrivi(base + "Uguale.RTF", "b", Oggi);
    scrivi(base + "Vecchio.rtf", "b", Ieri);
    scrivi(base + "Solo.rtf", "b", Oggi);
    scrivi(base + "Altro.txt", "b", Oggi);
    scrivi(utente + "NUOVO.RTF", "u", Ieri);
    scrivi(utente + "uguale.rtf", "u", Oggi);
    scrivi(utente + "Vecchio.rtf", "u", Oggi);
    carica();
    // Names match regardless of case, so Nuovo.rtf is newer than NUOVO.RTF and is marked SI.
    // Uguale has the same time and Vecchio is older, so neither is marked. Solo has no copy.
    // Altro.txt is not listed at all. The entries are in name order.
    EXPECT_EQ(segni(), (QStringList{"Nuovo.rtf:SI", "Solo.rtf:", "Uguale.RTF:", "Vecchio.rtf:"}));
    const QTreeWidgetItem* voce = form.lvDocBase->topLevelItem(0);
    // Column 1 shows the modification time and column 2 the size. The user's list has no mark
    // column, hence three columns.
    EXPECT_EQ(voce->text(1), "10/03/2026 10:00:00");
    EXPECT_EQ(voce->text(2), "0,00");
    EXPECT_EQ(form.lvDocUtente->columnCount(), 3);
}

TEST_F(GestioneModelliTest, EveryNameAndTimeShowsWhole)
{
    scrivi(base + "NonIdoneitaToxoAlcolTemporanea.rtf", "b", Oggi);
    scrivi(utente + "IdoneitaLavoratoreConLimitazioni.rtf", "u", Ieri);
    // The columns are sized only once the form is shown and its events are processed.
    form.show();
    QCoreApplication::processEvents();
    for (QTreeWidget* lista : {form.lvDocBase, form.lvDocUtente}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        ASSERT_EQ(lista->topLevelItemCount(), 1);
        for (int colonna = 0; colonna < lista->columnCount(); ++colonna) {
            SCOPED_TRACE(colonna);
            // Each column must fit both its widest cell and its header.
            EXPECT_GE(lista->columnWidth(colonna), static_cast<const QAbstractItemView*>(lista)->sizeHintForColumn(colonna));
            EXPECT_GE(lista->columnWidth(colonna), lista->header()->sectionSizeHint(colonna));
        }
    }
}

TEST_F(GestioneModelliTest, CopyAsksBeforeOverwritingAndKeepsTheOriginalsDate)
{
    scrivi(base + "A.rtf", "nuovo A", Oggi);
    scrivi(base + "B.rtf", "nuovo B", Oggi);
    // The source is made read-only, to show that the copy still comes out writable.
    QFile::setPermissions(base + "B.rtf", QFileDevice::ReadOwner | QFileDevice::ReadUser);
    scrivi(utente + "a.RTF", "mio A", Ieri);

    // No: the user's copy stays; a template not yet there is copied without a question, writable.
    ui.answer(UiButton::No);
    // An empty filter takes every template. Only A exists in the user's folder, as a.RTF, so
    // exactly one question is asked.
    EXPECT_TRUE(form.CopiaModelli(base, utente, "", true, true));
    EXPECT_EQ(ui.messageTexts(), QStringList{"Il file A.rtf esiste già. Procedo alla sovrascrittura?"});
    EXPECT_EQ(leggi(utente + "a.RTF"), "mio A");
    EXPECT_EQ(leggi(utente + "B.rtf"), "nuovo B");
    EXPECT_TRUE(QFileInfo(utente + "B.rtf").isWritable());
    // The copy keeps the source's modification time.
    EXPECT_EQ(QFileInfo(utente + "B.rtf").lastModified(), Oggi);

    // Yes replaces the copy of the same name in any case, leaving no second spelling nor temporary file.
    ui.answer(UiButton::Yes);
    EXPECT_TRUE(form.CopiaModelli(base, utente, "A.rtf", true, true));
    EXPECT_EQ(leggi(utente + "a.RTF"), "nuovo A");
    // The overwrite keeps the existing spelling a.RTF rather than adding a second file named
    // A.rtf.
    EXPECT_EQ(fileUtente(), (QStringList{"B.rtf", "a.RTF"}));

    // Without asking, an existing copy is not overwritten: the copy fails; nothing matched is false too.
    EXPECT_FALSE(form.CopiaModelli(base, utente, "B.rtf", false, true));
    EXPECT_FALSE(form.CopiaModelli(base, utente, "Manca.rtf", true, true));
}

TEST_F(GestioneModelliTest, CancelStopsTheWholeCopy)
{
    for (const char* nome : {"A.rtf", "B.rtf", "C.rtf"}) {
        scrivi(base + nome, "nuovo", Oggi);
        scrivi(utente + nome, "mio", Ieri);
    }
    carica();
    for (int i = 0; i < 3; ++i)
        form.lvDocBase->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // With all three ticked, Yes overwrites A and Cancel at B ends the copy, so C is never asked
    // about.
    ui.answer(UiButton::Yes);
    ui.answer(UiButton::Cancel);
    form.actCopiaSuUtente->trigger();
    EXPECT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(leggi(utente + "A.rtf"), "nuovo");
    EXPECT_EQ(leggi(utente + "B.rtf"), "mio");
    EXPECT_EQ(leggi(utente + "C.rtf"), "mio");
    // The information panel is left empty.
    EXPECT_TRUE(form.pnlInfo->text().isEmpty());
    // The lists are read again: the copied template is no longer older.
    EXPECT_EQ(segni(), (QStringList{"A.rtf:", "B.rtf:SI", "C.rtf:SI"}));
}

TEST_F(GestioneModelliTest, DeleteAsksUnlessAllAndStopsOnCancel)
{
    struct Caso {
        const char* nome;
        QList<UiButton> risposte;
        QStringList restano;
        int domande;
    };
    // Each case gives the answers, the files expected to remain and the number of questions asked.
    // The questions follow the list order A, B, C.
    const Caso casi[] = {
        {"all at the first question", {UiButton::All}, {}, 1},
        {"no keeps the file silently", {UiButton::No, UiButton::Yes, UiButton::Yes}, {"A.rtf"}, 3},
        {"cancel stops", {UiButton::Yes, UiButton::Cancel}, {"B.rtf", "C.rtf"}, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriptedUi u;
        // The files are rewritten and the lists reloaded for each case, because earlier cases
        // deleted some of them.
        for (const char* nome : {"A.rtf", "B.rtf", "C.rtf"})
            scrivi(utente + nome, "mio", Ieri);
        carica();
        for (int i = 0; i < form.lvDocUtente->topLevelItemCount(); ++i)
            form.lvDocUtente->topLevelItem(i)->setCheckState(0, Qt::Checked);
        for (UiButton r : c.risposte)
            u.answer(r);
        form.actEliminaUtente->trigger();
        EXPECT_EQ(u.messages().size(), c.domande);
        EXPECT_EQ(u.messages().at(0).text, "Procedo alla cancellazione del file " + utente + "A.rtf?");
        EXPECT_EQ(fileUtente(), c.restano);
        EXPECT_EQ(form.lvDocUtente->topLevelItemCount(), c.restano.size());
        // Leftover files are removed, so the next case starts from the same three files.
        for (const QString& nome : fileUtente())
            QFile::remove(utente + nome);
    }
}

TEST_F(GestioneModelliTest, AFailedDeletionIsReported)
{
    bool chiedi = false;
    // The file does not exist, so the deletion fails and is reported.
    form.EliminaModello(utente + "Manca.rtf", chiedi);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Impossibile eliminare il file " + utente + "Manca.rtf"});
}

TEST_F(GestioneModelliTest, OpenOpensTheTickedUserTemplates)
{
    for (const char* nome : {"A.rtf", "B.rtf", "C.rtf"})
        scrivi(utente + nome, "mio", Ieri);
    carica();
    form.lvDocUtente->topLevelItem(0)->setCheckState(0, Qt::Checked);
    form.lvDocUtente->topLevelItem(2)->setCheckState(0, Qt::Checked);
    form.actApriUtente->trigger();
    // Only the ticked entries are opened, in list order, as local file URLs.
    EXPECT_EQ(ui.openedUrls(), (QList<QUrl>{QUrl::fromLocalFile(utente + "A.rtf"), QUrl::fromLocalFile(utente + "C.rtf")}));
}
