/*
 * Tests loading the optional VARIE library from the program folder. SetUp points Paths at an empty
 * temporary folder, so CaricaVarieDLL sees only what a test puts there. TearDown unloads, so each
 * test starts with CreaEccezione null. A missing file or a non-library gives false. A library
 * without the export loads but yields no reporter.
 */
#include "HeaderBase.h"
#include "InterfacciaDLLs.h"
#include "core/Paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class InterfacciaDLLsTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::setProgramDir(dir.path()); }
    void TearDown() override { ScaricaVarieDLL(); }
    // ASSERT_TRUE inside a helper returns only from the helper; the calling test goes on.
    void copia(const char* sorgente, const QString& nome) { ASSERT_TRUE(QFile::copy(sorgente, dir.filePath(nome))); }

    QTemporaryDir dir;
};

TEST_F(InterfacciaDLLsTest, AbsentLibraryIsNormal)
{
    EXPECT_FALSE(CaricaVarieDLL());
    EXPECT_EQ(CreaEccezione(), nullptr);
}

TEST_F(InterfacciaDLLsTest, FileThatIsNoLibraryAnswersFalse)
{
    QFile file(dir.filePath("VARIE.DLL"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ non una libreria");
    file.close();
    EXPECT_FALSE(CaricaVarieDLL());
    EXPECT_EQ(CreaEccezione(), nullptr);
}

TEST_F(InterfacciaDLLsTest, LoadsFromTheProgramFolderWithoutRegardToCaseAndKeepsTheExport)
{
    // Neither name matches the other's case, so both loads prove the lookup ignores case, under a
    // Windows and a Unix-style name.
    for (const char* nome : {"Varie.dll", "LIBVARIE.SO"}) {
        QTemporaryDir cartella;
        Paths::setProgramDir(cartella.path());
        ASSERT_TRUE(QFile::copy(QV_VARIE_FINTA, cartella.filePath(nome)));
        EXPECT_TRUE(CaricaVarieDLL()) << nome;
        ASSERT_NE(CreaEccezione(), nullptr) << nome;
        const std::runtime_error errore("prova");
        // The reporter loaded from the library is called with a null first argument and a standard
        // exception, and must return normally.
        CreaEccezione()(nullptr, &errore);
        // Unloading resets the reporter, so the next name starts with none loaded.
        ScaricaVarieDLL();
        EXPECT_EQ(CreaEccezione(), nullptr) << nome;
    }
}

TEST_F(InterfacciaDLLsTest, LibraryWithoutTheExportLoadsWithNoReporter)
{
    copia(QV_VARIE_SENZA_EXPORT, "VARIE.DLL");
    EXPECT_TRUE(CaricaVarieDLL());
    EXPECT_EQ(CreaEccezione(), nullptr);
}

TEST(HeaderBase, NoMainWindowUntilItRegisters)
{
    EXPECT_EQ(FormMaster(), nullptr);
}

} // namespace
