/*
 * Checks the plain helpers of archive maintenance. These are the name of a day's next backup file,
 * the pruning of older backups, the return of a worker thread's exception to its caller, and the
 * gbak argument lists. Each file test fills a fresh temporary folder with empty files through crea
 * and reads it back in name order through presenti. Oggi is passed as today so the expected names
 * can carry a fixed date.
 */
#include "ManutenzioneArchivio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Manutenzione;

namespace {

// Passed to NuovaCopia as today, so every expected name carries 20240131.
const QDate Oggi(2024, 1, 31);

// Each name becomes an empty file. A fatal assertion inside a void helper only returns from the
// helper, so the calling test goes on after a failure here.
void crea(const QDir& dir, const QStringList& nomi)
{
    for (const QString& nome : nomi) {
        QFile file(dir.filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(nome);
    }
}

QStringList presenti(const QDir& dir)
{
    // Files only, sorted by name, so comparisons against sorted lists do not depend on the
    // folder's own order.
    return dir.entryList(QDir::Files, QDir::Name);
}

} // namespace

// The number is one past the highest of the same day, compared as a number: 99 gives 100, and 99
// with 100 gives 101. Lower-case names count, a non-numeric suffix or another day counts as none,
// and the result is written as Bk…_NN.GBK.
TEST(CopieSicurezza, TheNextSequenceFollowsTheHighestOfTheDay)
{
    const struct {
        QStringList presenti;
        QString attesa;
    } casi[] = {
        {{}, "Bk20240131_01.GBK"},
        {{"Bk20240131_01.GBK"}, "Bk20240131_02.GBK"},
        {{"Bk20240131_03.GBK"}, "Bk20240131_04.GBK"},
        {{"Bk20240131_x.GBK"}, "Bk20240131_01.GBK"},
        {{"Bk20240131_99.GBK"}, "Bk20240131_100.GBK"},
        {{"Bk20240131_99.GBK", "Bk20240131_100.GBK"}, "Bk20240131_101.GBK"},
        {{"bk20240131_07.gbk"}, "Bk20240131_08.GBK"},
        // Other days do not count.
        {{"Bk20240130_05.GBK"}, "Bk20240131_01.GBK"},
    };
    for (const auto& caso : casi) {
        // A fresh folder per case, so the files of one case never count in the next.
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        crea(dir, caso.presenti);
        EXPECT_EQ(QFileInfo(NuovaCopia(cartella.path(), Oggi)).fileName(), caso.attesa) << qPrintable(caso.presenti.join(','));
    }
}

// Of the five pattern names, keeping 3 leaves the three of 20240131, with _100 ranked above _99 by
// number. A count of 0, -1 or 7 (more than are present) deletes nothing.
TEST(CopieSicurezza, PruningKeepsTheNewestByDateAndNumber)
{
    const QStringList cinque{"Bk20231231_07.GBK", "Bk20240130_01.GBK", "Bk20240131_02.GBK", "Bk20240131_99.GBK",
                             "Bk20240131_100.GBK"};
    const struct {
        int daTenere;
        QStringList restano;
    } casi[] = {
        {3, {"Bk20240131_02.GBK", "Bk20240131_99.GBK", "Bk20240131_100.GBK"}},
        {2, {"Bk20240131_99.GBK", "Bk20240131_100.GBK"}},
        {0, cinque},
        {-1, cinque},
        {7, cinque},
    };
    for (const auto& caso : casi) {
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        // Names that do not follow the pattern are never deleted nor counted.
        crea(dir, cinque + QStringList{"Bk_copia a mano.GBK", "Bk20240101.GBK", "archivio.GBK"});
        SfoltisciCopie(cartella.path(), caso.daTenere);
        // Sorted so it can be compared with presenti's name order.
        QStringList attesi = caso.restano + QStringList{"Bk_copia a mano.GBK", "Bk20240101.GBK", "archivio.GBK"};
        attesi.sort();
        EXPECT_EQ(presenti(dir), attesi) << caso.daTenere;
    }
}

// Whatever the work on the worker thread throws comes back to the caller as the operation's failure,
// an exception that is no std::exception too: the handlers of maintenance catch std::exception.
TEST(CopieSicurezza, AnythingTheWorkerThrowsComesBackAsAFailureTheCallerCatches)
{
    struct TEstranea {};
    // A standard exception reaches the caller with its own type. One that is not a std::exception
    // arrives as a runtime_error with a fixed message. The catch-all marks any other outcome as a
    // failure.
    EXPECT_THROW(EseguiInAttesa([] { throw std::invalid_argument("propria"); }), std::invalid_argument);
    try {
        EseguiInAttesa([] { throw TEstranea(); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Errore interno del motore dell'archivio");
    } catch (...) {
        ADD_FAILURE() << "an exception the caller does not catch";
    }
}

TEST(CopieSicurezza, GbakNeverGetsThePasswordOnItsCommandLine)
{
    // The password is only a marker searched for in the joined argument lists.
    const TCredenziali credenziali{QStringLiteral("SYSDBA"), QStringLiteral("segreta")};
    const TArchivio server = TArchivio::DaNome(QStringLiteral("srv01:/dati/archivio.gdb"));
    EXPECT_FALSE(server.Locale());
    const QStringList backup = ArgomentiBackup(credenziali, "/tmp/pw", server, "/bak/Bk.GBK", true);
    const QStringList ripristino = ArgomentiRipristino(credenziali, "/tmp/pw", "/bak/Bk.GBK", server);
    for (const QStringList& argomenti : {backup, ripristino}) {
        EXPECT_FALSE(argomenti.join(' ').contains("segreta"));
        // The argument after -fetch_password is the file path passed in, so gbak reads the
        // password from that file rather than from the command line.
        EXPECT_EQ(argomenti.at(argomenti.indexOf("-fetch_password") + 1), "/tmp/pw");
    }
    // The backup ends with -met, the archive, then the backup file. The restore starts with -rep
    // and ends in the reverse order, the backup file and then the archive.
    EXPECT_EQ(backup.mid(backup.size() - 3), (QStringList{"-met", "srv01:/dati/archivio.gdb", "/bak/Bk.GBK"}));
    EXPECT_EQ(ripristino.first(), "-rep");
    EXPECT_EQ(ripristino.mid(ripristino.size() - 2), (QStringList{"/bak/Bk.GBK", "srv01:/dati/archivio.gdb"}));
    EXPECT_TRUE(TArchivio::DaNome(QStringLiteral("127.0.0.1:/dati/archivio.gdb")).Locale());
}
