/*
 * Gives the administrator's user name from the settings and the password from ISC_PASSWORD, else
 * from the file that passwordFile names, else the default. password() never fails: each missing,
 * unreadable or exposed source falls back to the next.
 */
#include "AdminCredentials.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <sys/stat.h>

QString AdminCredentials::userName(const IniFile& settings)
{
    const QString name = settings.readString(QStringLiteral("DATABASE"), QStringLiteral("SYSDBA"));
    return name.isEmpty() ? defaultUserName() : name;
}

QString AdminCredentials::passwordFile()
{
    // An unset or empty variable falls back to the home folder's .config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/quorvata/password");
}

QString AdminCredentials::password()
{
    const QString fromEnvironment = qEnvironmentVariable("ISC_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;

    const QString fileName = passwordFile();
    struct stat info {};
    // A missing file is the usual case and falls back with no warning.
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return defaultPassword();
    // Any mode that keeps group and others out will do (0600, 0400).
    if (!S_ISREG(info.st_mode) || (info.st_mode & 077) != 0) {
        qWarning("Password file %s ignored: group and others must have no access to it", qPrintable(fileName));
        return defaultPassword();
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Password file %s could not be read", qPrintable(fileName));
        return defaultPassword();
    }
    // Only the first line counts; "abc\r\n" ends as "abc".
    QString password = QString::fromUtf8(file.readLine());
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    // An empty first line counts as no password.
    return password.isEmpty() ? defaultPassword() : password;
}
