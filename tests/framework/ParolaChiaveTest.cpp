/*
 * Checks how ParolaChiave verifies stored passwords, either as a salted PBKDF2-HMAC-SHA256 value
 * in the form pbkdf2-sha256$iterations$salt$hash, with salt and hash in Base64, or as older clear
 * text that is not a digest and matches only itself.
 */
#include "ParolaChiave.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

// Builds a stored value from an iteration count, the raw salt and the expected hash given in hex,
// Base64-encoding the last two.
QString Memorizzata(int iterazioni, const QByteArray& sale, const char* esadecimale)
{
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterazioni)
        .arg(QString::fromLatin1(sale.toBase64()), QString::fromLatin1(QByteArray::fromHex(esadecimale).toBase64()));
}

} // namespace

TEST(ParolaChiave, MatchesThePublishedPbkdf2Sha256Vectors)
{
    // RFC 7914 / the usual PBKDF2-HMAC-SHA256 vectors for "password" and "salt".
    EXPECT_TRUE(ParolaChiave::Verifica(QStringLiteral("password"),
                                       Memorizzata(1, "salt", "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b")));
    EXPECT_TRUE(ParolaChiave::Verifica(QStringLiteral("password"),
                                       Memorizzata(2, "salt", "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43")));
    // Only the first letter's case differs, and it fails, so verification is case-sensitive.
    EXPECT_FALSE(ParolaChiave::Verifica(QStringLiteral("Password"),
                                        Memorizzata(1, "salt", "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b")));
}

TEST(ParolaChiave, ADigestIsSaltedAndAnOlderClearValueVerifiesAsItself)
{
    const QString a = ParolaChiave::Digest(QStringLiteral("SEGRETA"));
    const QString b = ParolaChiave::Digest(QStringLiteral("SEGRETA"));
    EXPECT_NE(a, b) << "each digest has its own salt";
    EXPECT_TRUE(ParolaChiave::IsDigest(a));
    EXPECT_FALSE(a.contains(QStringLiteral("SEGRETA")));
    EXPECT_LE(a.size(), 200) << "it fits OPERATORI.PAROLACHIAVE";
    EXPECT_TRUE(ParolaChiave::Verifica(QStringLiteral("SEGRETA"), a));
    EXPECT_FALSE(ParolaChiave::Verifica(QStringLiteral("segreta"), a));

    // Texts outside the digest form, including one with the right prefix but a non-numeric count,
    // are clear values and match only identical text.
    for (const char* vecchia : {"VECCHIA", "pbkdf2-sha256$x$y$z", "a$b$c$d"}) {
        SCOPED_TRACE(vecchia);
        EXPECT_FALSE(ParolaChiave::IsDigest(QString::fromLatin1(vecchia)));
        EXPECT_TRUE(ParolaChiave::Verifica(QString::fromLatin1(vecchia), QString::fromLatin1(vecchia)));
    }
    // A shorter prefix of the stored value does not match.
    EXPECT_FALSE(ParolaChiave::Verifica(QStringLiteral("VECCHI"), QStringLiteral("VECCHIA")));
    EXPECT_TRUE(ParolaChiave::Verifica(QString(), QString()));
}
