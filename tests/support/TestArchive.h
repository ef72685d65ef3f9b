#pragma once

#include "db/fb/ConnectionParams.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

namespace fb { class Database; class Transaction; }

// A throw-away embedded archive in its own temporary folder, removed with the object. Each test
// process opens its own, so tests run in parallel (the embedded engine holds a file exclusively).
// Forced writes are off: nothing here has to survive a crash.
class TestArchive {
public:
    enum class Source {
        Empty,   // a new database (page size 8192, default character set UTF8) with no tables
        NewGbk,  // a copy of QV_NEW_GDB, the build's restore of files/NEW.GBK (QV_NEW_GBK)
    };

    // Builds the archive and attaches to it; throws fb::Error or std::runtime_error on failure.
    explicit TestArchive(Source source = Source::Empty);
    ~TestArchive();
    TestArchive(const TestArchive&) = delete;
    TestArchive& operator=(const TestArchive&) = delete;

    // Whether QV_NEW_GBK names an existing backup; tests of Source::NewGbk skip otherwise.
    static bool newGbkAvailable();

    // The archive file, its folder and the parameters to attach to it again.
    QString path() const;
    QString folder() const;
    fb::ConnectionParams params() const;

    // The open attachment and a read-committed transaction on it for the test's own statements.
    fb::Database& database();
    fb::Transaction& transaction();

    // Runs each statement (DDL or DML, no parameters) in a transaction of its own, committed, so
    // DDL is visible to what follows. A seed is just a list of INSERTs.
    void run(const QString& statement);
    void run(const QStringList& statements);

    // Detaches (to let another attachment or a service take the file) and attaches again.
    void detach();
    void attach();

    // The rows the query finds, each with its columns joined by "|"; the values bind :P0, :P1...
    static QStringList rows(fb::Transaction& transaction, const QString& sql, const QVariantList& values = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<fb::Database> m_database;
    std::unique_ptr<fb::Transaction> m_transaction;
};
