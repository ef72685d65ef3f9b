/*
 * Tests where AdminCredentials gets the admin password and user name. The password comes from
 * ISC_PASSWORD first, then from an owner-only file under the XDG config folder, then from a fixed
 * fallback. A file that group or others can reach is ignored, with one warning that names its path
 * but not its content. The fixture points XDG_CONFIG_HOME at a temporary folder, clears
 * ISC_PASSWORD and sends Qt's messages to g_log, then restores all three in TearDown.
 */
#include "core/AdminCredentials.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Qt messages caught during a test; it is cleared before each check, so its size counts the
// warnings that one call raised.
QStringList g_log;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log.append(message);
}

class AdminCredentialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env = qgetenv("ISC_PASSWORD");
        m_xdg = qgetenv("XDG_CONFIG_HOME");
        qunsetenv("ISC_PASSWORD");
        // Set before passwordFile() is first called, so the file is placed in the temporary folder
        // and not in the user's real config.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        g_log.clear();
        m_handler = qInstallMessageHandler(collect);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_handler);
        qputenv("ISC_PASSWORD", m_env);
        // An unset variable must be unset again, since putting back its null value would leave it
        // defined but empty.
        if (m_xdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_xdg);
    }
    void writePassword(const QByteArray& content, QFile::Permissions permissions)
    {
        // A fresh temporary folder has no such subfolder, and the file's open would fail without
        // it.
        QDir(config.path()).mkpath("quorvata");
        QFile file(AdminCredentials::passwordFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Permissions are set after writing, so a read-only case such as ReadOwner alone can still
        // get its content.
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    QTemporaryDir config;
    QByteArray m_env;
    QByteArray m_xdg;
    QtMessageHandler m_handler = nullptr;
};

TEST_F(AdminCredentialsTest, PasswordFromEnvironmentThenOwnerOnlyFileThenDefault)
{
    EXPECT_EQ(AdminCredentials::passwordFile(), config.path() + "/quorvata/password");
    EXPECT_EQ(AdminCredentials::password(), "quillbark");

    writePassword("segreto\n", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(AdminCredentials::password(), "segreto");

    qputenv("ISC_PASSWORD", "dallambiente");
    // Set last, after the file was accepted, to show that the environment wins over the file.
    EXPECT_EQ(AdminCredentials::password(), "dallambiente");
    EXPECT_TRUE(g_log.isEmpty());
}

TEST_F(AdminCredentialsTest, AFileIsReadOnlyWhenGroupAndOthersHaveNoAccessAndElseIgnoredWithAWarningThatOmitsItsContent)
{
    const struct {
        QFile::Permissions permissions;
        bool accepted;
    } cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner, true},
        {QFile::ReadOwner, true},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, false},
        {QFile::ReadOwner | QFile::ReadGroup, false},
        {QFile::ReadOwner | QFile::WriteOther, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.permissions));
        g_log.clear();
        // An earlier case may have left a read-only file, which a WriteOnly open could not
        // overwrite.
        QFile::remove(AdminCredentials::passwordFile());
        writePassword("segreto\n", c.permissions);
        EXPECT_EQ(AdminCredentials::password(), c.accepted ? "segreto" : "quillbark");
        // ASSERT stops the case here, so g_log[0] below is never read from an empty list.
        ASSERT_EQ(g_log.size(), c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_TRUE(g_log[0].contains(AdminCredentials::passwordFile()));
            EXPECT_FALSE(g_log[0].contains("segreto"));
        }
    }
}

TEST_F(AdminCredentialsTest, UserNameFromTheSettings)
{
    QFile file(config.filePath("Opzioni.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DATABASE]\r\nSYSDBA=AMMINISTRATORE\r\n");
    file.close();
    EXPECT_EQ(AdminCredentials::userName(IniFile(file.fileName())), "AMMINISTRATORE");
    EXPECT_EQ(AdminCredentials::userName(IniFile(config.filePath("manca.INI"))), "SYSDBA");
}

} // namespace
