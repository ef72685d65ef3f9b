/*
 * Exercises IniFile, which reads a settings file into sections and keys and writes changes back on
 * save. Each test writes raw bytes to a temporary file, opens it with IniFile and, after saving,
 * compares the exact bytes read back. The tests pin that lookups ignore case and that untouched
 * lines keep their bytes, line endings and comments. They also pin that new keys join the end of
 * their section and that the file's encoding and byte order mark survive a rewrite.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Fixture giving each test a fresh temporary folder. dir must be declared before path, because
// members are initialised in declaration order and path is built from dir.
class IniFileTest : public ::testing::Test {
protected:
    // Writes the bytes exactly as given, with no encoding or line-ending translation, and returns
    // the path for IniFile.
    QString write(const QByteArray& bytes)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Returns an empty array when the file cannot be opened, so a file that was never created
    // compares as empty.
    QByteArray read() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Opzioni.INI"));
};

TEST_F(IniFileTest, ReadsWithoutRegardToCaseAndFirstDuplicateWins)
{
    // Keys have spaces around the equals sign and the value has a trailing space, none of which
    // readString returns. Path appears twice, in different case, and the first value is the one
    // read.
    write("; settings\r\n[Database]\r\nPath = C:\\Programmi\\Archivio.GDB \r\npath=second\r\n"
          "Server=\r\n[generali]\r\nFinestre=2\r\nTOOLBARS=1\r\nLista=a,b;c\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("DATABASE", "PATH"), "C:\\Programmi\\Archivio.GDB");
    // A key present with an empty value returns the empty string; only a missing key gives the
    // default.
    EXPECT_EQ(ini.readString("database", "SERVER", "default"), "");
    EXPECT_EQ(ini.readString("DATABASE", "SYSDBA", "SYSDBA"), "SYSDBA");
    EXPECT_EQ(ini.readString("GENERALI", "LISTA"), "a,b;c");
    EXPECT_EQ(ini.readInteger("GENERALI", "FINESTRE", 1), 2);
    EXPECT_TRUE(ini.readBool("GENERALI", "toolbars", false));
    // sections and keys keep the file's spelling and order, and list a duplicated key once.
    EXPECT_EQ(ini.sections(), QStringList({"Database", "generali"}));
    EXPECT_EQ(ini.keys("DATABASE"), QStringList({"Path", "Server"}));
    EXPECT_TRUE(ini.valueExists("Database", "server"));
    EXPECT_FALSE(ini.valueExists("Generali", "server"));
}

TEST_F(IniFileTest, NumbersAndBooleansThatAreNotNumbersGiveTheDefault)
{
    write("[A]\nN=12x\nE=\nB=si\nT=2\nF=0\nM=-7\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("A", "N", 150), 150);
    EXPECT_EQ(ini.readInteger("A", "E", 100), 100);
    EXPECT_EQ(ini.readInteger("A", "M", 0), -7);
    // For the word si, readBool returns whatever default it is given, so it reads true or false
    // depending on the caller. The number 2 reads as true and 0 as false.
    EXPECT_TRUE(ini.readBool("A", "B", true));
    EXPECT_FALSE(ini.readBool("A", "B", false));
    EXPECT_TRUE(ini.readBool("A", "T", false));
    EXPECT_FALSE(ini.readBool("A", "F", true));
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsNotCreatedWithoutChanges)
{
    // The file does not exist yet: reads give defaults, and saving with no changes succeeds
    // without creating the file.
    IniFile ini(path);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString("DATABASE", "PATH", "x"), "x");
    EXPECT_TRUE(ini.save());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLineByteForByte)
{
    // The untouched lines include a comment, a value containing a semicolon with text after it, a
    // blank line and a final line with no line break.
    const QByteArray original = "; Quorvata\r\n[DATABASE]\r\nSERVER = 127.0.0.1\r\nPATH=C:\\Dati\\ARCHIVIO.GDB\r\n"
                                "Sconosciuta=valore ; non è un commento\r\n\r\n[ALTRO]\r\n# commento\r\nX=1";
    write(original);
    IniFile ini(path);
    // Section and key are matched without regard to case. The file's own spelling SERVER and the
    // spaces around its equals sign are kept when only the value is replaced.
    ini.writeString("database", "server", "192.168.1.2");
    ini.writeString("DATABASE", "PATH", "C:\\Dati\\ARCHIVIO.GDB"); // same value: untouched
    // A new key in an existing section goes after the section's last line. Because X=1 had no line
    // break, one is added in the file's CRLF style before Y=2.
    ini.writeString("ALTRO", "Y", "2");
    // A section that does not exist is appended at the end of the file, and writeBool stores true
    // as 1.
    ini.writeBool("NUOVA", "ATTIVO", true);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("; Quorvata\r\n[DATABASE]\r\nSERVER = 192.168.1.2\r\nPATH=C:\\Dati\\ARCHIVIO.GDB\r\n"
                                 "Sconosciuta=valore ; non è un commento\r\n\r\n[ALTRO]\r\n# commento\r\nX=1\r\nY=2\r\n"
                                 "[NUOVA]\r\nATTIVO=1\r\n"));

    IniFile again(path);
    EXPECT_EQ(again.readString("DATABASE", "SERVER"), "192.168.1.2");
    EXPECT_TRUE(again.readBool("NUOVA", "ATTIVO", false));
    EXPECT_EQ(again.readString("ALTRO", "Y"), "2");
}

TEST_F(IniFileTest, NewKeyGoesAfterTheLastLineOfItsSectionNotAfterTheBlankLine)
{
    // The new key must go before the blank line after X=1, so that the gap stays between the
    // sections. The file's bare LF endings are reused for the new line.
    write("[A]\nX=1\n\n[B]\nZ=3\n");
    IniFile ini(path);
    ini.writeInteger("a", "Y", 2);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("[A]\nX=1\nY=2\n\n[B]\nZ=3\n"));
}

TEST_F(IniFileTest, DeleteKeyRemovesEveryDuplicate)
{
    // X and x are the same key, so both lines are removed and Y stays.
    write("[A]\r\nX=1\r\nY=2\r\nx=3\r\n");
    IniFile ini(path);
    ini.deleteKey("A", "X");
    EXPECT_FALSE(ini.valueExists("A", "X"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("[A]\r\nY=2\r\n"));
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddKeys)
{
    IniFile ini(path);
    // The value embeds CR and LF and text shaped like a header and a key. After saving and
    // reopening there is still a single section holding only PATH.
    ini.writeString("DATABASE", "PATH", "a.gdb\r\n[DATABASE]\nSYSDBA=intruso");
    ASSERT_TRUE(ini.save());
    IniFile again(path);
    EXPECT_EQ(again.keys("DATABASE"), QStringList({"PATH"}));
    EXPECT_EQ(again.sections(), QStringList({"DATABASE"}));
}

TEST_F(IniFileTest, Windows1252FileIsReadAndWrittenBackInItsEncoding)
{
    // "Città" and "€" as the Windows program wrote them.
    write("[A]\r\nNOME=Citt\xe0\r\nVALUTA=\x80\r\n");
    // The file is not valid UTF-8, so it is read in a single-byte code page. The new value is
    // written back in that same code page, and the existing bytes stay as they were.
    IniFile ini(path);
    EXPECT_EQ(ini.readString("A", "NOME"), QString::fromUtf8("Città"));
    EXPECT_EQ(ini.readString("A", "VALUTA"), QString::fromUtf8("€"));
    ini.writeString("A", "ALTRO", QString::fromUtf8("perché"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("[A]\r\nNOME=Citt\xe0\r\nVALUTA=\x80\r\nALTRO=perch\xe9\r\n"));

    // A character outside the code page turns the file into UTF-8, losing nothing.
    IniFile again(path);
    // A character the code page cannot hold switches the saved file to UTF-8. The older value is
    // converted, not lost, as the reread shows.
    again.writeString("A", "NOME2", QString::fromUtf8("Łódź"));
    ASSERT_TRUE(again.save());
    IniFile utf8(path);
    EXPECT_EQ(utf8.readString("A", "NOME"), QString::fromUtf8("Città"));
    EXPECT_EQ(utf8.readString("A", "NOME2"), QString::fromUtf8("Łódź"));
}

TEST_F(IniFileTest, Utf8FileWithByteOrderMarkKeepsIt)
{
    // The byte order mark does not become part of the first section name, and it is written back
    // at the start of the file on save.
    write("\xEF\xBB\xBF[A]\nNOME=Citt\xC3\xA0\n");
    IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList({"A"}));
    EXPECT_EQ(ini.readString("A", "NOME"), QString::fromUtf8("Città"));
    ini.writeString("A", "B", "1");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("\xEF\xBB\xBF[A]\nNOME=Citt\xC3\xA0\nB=1\n"));
}

TEST_F(IniFileTest, SaveReportsAFolderThatCannotBeWritten)
{
    // The folder manca does not exist, so save fails and the object stays marked modified, keeping
    // the unsaved change.
    IniFile ini(dir.filePath(QStringLiteral("manca/Opzioni.INI")));
    ini.writeString("A", "B", "1");
    EXPECT_FALSE(ini.save());
    EXPECT_TRUE(ini.isModified());
}

} // namespace
