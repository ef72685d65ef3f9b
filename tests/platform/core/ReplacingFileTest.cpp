#include "FileSizeLimit.h"

#include "core/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
}

void scrivi(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList fileIn(const QTemporaryDir& cartella)
{
    QStringList nomi = QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden);
    nomi.sort();
    return nomi;
}

} // namespace

// Until the new file is complete the old one is there whole (what a kill halfway leaves), and the
// new one keeps the old one's permissions.
TEST(ReplacingFileTest, TheOldFileStaysWholeUntilTheNewOneIsComplete)
{
    QTemporaryDir cartella;
    const QString nome = cartella.filePath("Stampa.pdf");
    scrivi(nome, "vecchio");
    QFile::setPermissions(nome, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QFileDevice::Permissions permessi = QFile::permissions(nome);
    {
        ReplacingFile file(nome);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("nuovo contenuto", 15));
        EXPECT_EQ(contenuto(nome), "vecchio");
        ASSERT_TRUE(file.commit()) << file.error().toStdString();
    }
    EXPECT_EQ(contenuto(nome), "nuovo contenuto");
    EXPECT_EQ(QFile::permissions(nome), permessi);
    {
        ReplacingFile abbandonato(nome);
        ASSERT_TRUE(abbandonato.open());
        abbandonato.write("mezzo", 5);
    }
    EXPECT_EQ(contenuto(nome), "nuovo contenuto");
    EXPECT_EQ(fileIn(cartella), QStringList{"Stampa.pdf"});
}

// A write the disk refuses (no room) fails with its cause in Italian and keeps the old file.
TEST(ReplacingFileTest, AWriteTheDiskRefusesSaysWhyAndKeepsTheOldFile)
{
    QTemporaryDir cartella;
    const QString nome = cartella.filePath("Elenco.rtf");
    const QByteArray vecchio(100000, 'v');
    scrivi(nome, vecchio);
    ReplacingFile file(nome);
    ASSERT_TRUE(file.open());
    {
        const FileSizeLimit limite(4096);
        const QByteArray nuovo(200000, 'n');
        const bool scritto = file.write(nuovo.constData(), nuovo.size()) && file.commit();
        EXPECT_FALSE(scritto);
    }
    EXPECT_EQ(file.error(), "il file supera la dimensione consentita");
    EXPECT_EQ(contenuto(nome), vecchio);

    QString errore;
    EXPECT_FALSE(ReplacingFile::copy(cartella.filePath("manca.rtf"), nome, &errore));
    EXPECT_EQ(errore, "Impossibile leggere il file " + QDir::toNativeSeparators(cartella.filePath("manca.rtf"))
                          + ": il file o la cartella non esiste.");
    EXPECT_FALSE(ReplacingFile::copy(nome, cartella.filePath("no/copia.rtf"), &errore));
    EXPECT_EQ(errore, "Impossibile scrivere il file " + QDir::toNativeSeparators(cartella.filePath("no/copia.rtf"))
                          + ": il file o la cartella non esiste.");
}

// The temporaries a write of the same file cut short left are cleared by the next one; those of
// other files, which may be being written, stay.
TEST(ReplacingFileTest, AWriteClearsWhatAKilledWriteOfTheSameFileLeft)
{
    QTemporaryDir cartella;
    const QStringList restano{".Altro.pdf-a1B2c3.tmp", ".Stampa.pdf-a1B2c3.tmp.txt"};
    for (const QString& nome : restano + QStringList{".Stampa.pdf-a1B2c3.tmp", ".Stampa.pdf-Zz9yY8.tmp"})
        scrivi(cartella.filePath(nome), "resto");
    ReplacingFile file(cartella.filePath("Stampa.pdf"));
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.commit());
    QStringList attesi = restano + QStringList{"Stampa.pdf"};
    attesi.sort();
    EXPECT_EQ(fileIn(cartella), attesi);
}
