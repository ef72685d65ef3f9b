#pragma once

#include <QString>

class IniFile;

// The database administrator's login. The user name is a setting of Opzioni.INI; the password never
// is: it comes from the environment (ISC_PASSWORD), else from a per-user file readable by its owner
// only, else the default. The password is never logged, shown or written to the settings file.
class AdminCredentials {
public:
    static QString defaultUserName() { return QStringLiteral("SYSDBA"); }
    static QString defaultPassword() { return QStringLiteral("quillbark"); }

    // [DATABASE] SYSDBA, "SYSDBA" when absent or empty.
    static QString userName(const IniFile& settings);
    // $XDG_CONFIG_HOME/quorvata/password, else ~/.config/quorvata/password.
    static QString passwordFile();
    // A password file that its group or others may access is ignored with a warning that names the file.
    static QString password();
};
