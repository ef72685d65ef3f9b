#pragma once

#include <QObject>

#include <memory>

namespace fb { class Database; struct ConnectionParams; }

// The program's one attachment to its archive as a component of the main window ("Conn"): every
// form's transaction lives on it. The attachment object stays the same across reconnections, so
// transactions made on it stay valid; they must be ended before it is detached.
class DbConnection : public QObject {
    Q_OBJECT
public:
    explicit DbConnection(QObject* parent = nullptr);
    ~DbConnection() override;

    fb::Database& database() const { return *m_database; }
    bool isConnected() const;
    // Throws fb::Error when the attach fails; attaching while connected detaches first.
    void attach(const fb::ConnectionParams& params);
    // Detached in every case; a refusal by the engine is logged.
    void detach();

private:
    std::unique_ptr<fb::Database> m_database;
};
