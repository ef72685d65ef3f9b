/*
 * Holds one attachment and what it was opened with. attach, create and attachAlone all go through
 * open, which builds the DPB, picks the embedded engine for a local archive, and stores the handle
 * only after the server has accepted it. detach, drop and the destructor give the handle up.
 * Information items and two catalogue queries answer questions about the open archive, and
 * computedColumns keeps its answers per relation until the handle changes.
 */
#include "Database.h"

#include "Api.h"
#include "Error.h"
#include "Statement.h"
#include "Transaction.h"

namespace fb {

namespace {

// The engine inside this process, for a local archive; the remote provider otherwise.
const QString kEmbedded = QStringLiteral("Providers=Engine12");

// Reads one numeric or text item of the attachment's information block.
QByteArray infoItem(Firebird::IAttachment* attachment, unsigned char item)
{
    api::Status status;
    unsigned char buffer[1024];
    attachment->getInfo(&status, 1, &item, sizeof buffer, buffer);
    status.check();
    // A reply starting with any other byte, such as isc_info_truncated, is not the item asked for.
    if (buffer[0] != item)
        throw Error(QStringLiteral("The server did not answer database information item %1").arg(item));
    // The two little-endian bytes after the item give the length of the value that follows.
    const int length = int(isc_portable_integer(buffer + 1, 2));
    return QByteArray(reinterpret_cast<const char*>(buffer + 3), length);
}

qint64 numericItem(Firebird::IAttachment* attachment, unsigned char item)
{
    const QByteArray value = infoItem(attachment, item);
    return isc_portable_integer(reinterpret_cast<const unsigned char*>(value.constData()), short(value.size()));
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    // A destructor cannot throw, so a failed detach is logged and the handle released instead.
    if (!m_attachment)
        return;
    api::Status status;
    m_attachment->detach(&status);
    if (status.failed()) {
        status.logFailure("detach of an archive on destruction failed:");
        m_attachment->release();
    }
}

void Database::attach(const ConnectionParams& params)
{
    open(params, nullptr);
}

void Database::create(const ConnectionParams& params, const CreateOptions& options)
{
    open(params, &options);
}

void Database::attachAlone(const ConnectionParams& params, int waitSeconds)
{
    open(params, nullptr, waitSeconds);
}

// create is null for an attach. Only a wait of zero or more adds the single-user shutdown.
void Database::open(const ConnectionParams& params, const CreateOptions* create, int aloneWaitSeconds)
{
    if (m_attachment)
        throw Error(QStringLiteral("The database is already attached"));
    const DatabaseLocation location = DatabaseLocation::parse(params.database);

    api::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
    dpb.string(isc_dpb_user_name, params.user);
    // An empty password or role is left out of the block rather than sent empty.
    if (!params.password.isEmpty())
        dpb.string(isc_dpb_password, params.password);
    if (!params.role.isEmpty())
        dpb.string(isc_dpb_sql_role_name, params.role);
    dpb.string(isc_dpb_lc_ctype, params.charset);
    dpb.integer(isc_dpb_sql_dialect, 3);
    if (location.isLocal())
        dpb.string(isc_dpb_config, kEmbedded);
    if (create) {
        if (create->pageSize > 0)
            dpb.integer(isc_dpb_page_size, create->pageSize);
        if (!create->defaultCharset.isEmpty())
            dpb.string(isc_dpb_set_db_charset, create->defaultCharset);
        dpb.integer(isc_dpb_force_write, create->forcedWrites ? 1 : 0);
    } else if (params.forcedWrites) {
        dpb.integer(isc_dpb_force_write, *params.forcedWrites ? 1 : 0);
    }
    if (aloneWaitSeconds >= 0) {
        // The attachment that shuts the database down is not one of those it waits for, and stays:
        // there is no moment between the shutdown and the attach for another to take its place.
        dpb.byte(isc_dpb_shutdown, isc_dpb_shut_single | isc_dpb_shut_attachment);
        dpb.integer(isc_dpb_shutdown_delay, aloneWaitSeconds);
    }

    const QByteArray name = location.connectionString().toUtf8();
    api::Status status;
    // Ref releases the dispatcher when open returns, whether or not the attach succeeded.
    api::Ref<Firebird::IProvider> provider(api::master()->getDispatcher());
    Firebird::IAttachment* attachment = create
        ? provider->createDatabase(&status, name.constData(), dpb.length(), dpb.buffer())
        : provider->attachDatabase(&status, name.constData(), dpb.length(), dpb.buffer());
    // Throws before any member changes, so a failed open leaves the object unattached.
    status.check();

    m_attachment = attachment;
    m_location = location;
    m_params = params;
    // The kept copy holds no password.
    m_params.password.clear();
    // Computed column names belong to the archive just attached, not to any earlier one.
    m_computed.clear();
}

void Database::detach()
{
    if (!m_attachment)
        return;
    api::Status status;
    m_attachment->detach(&status);
    // A refused detach (transactions still active) still leaves the connection shut down by the
    // engine, so the handle goes in every case; a successful detach has released it already.
    if (status.failed())
        m_attachment->release();
    // Cleared before check(), so even a throwing detach leaves the object unattached.
    m_attachment = nullptr;
    m_computed.clear();
    status.check();
}

Firebird::IAttachment* Database::attached() const
{
    if (!m_attachment)
        throw Error(QStringLiteral("The database is not attached"));
    return m_attachment;
}

// A failed drop throws before m_attachment is cleared, which leaves the object attached.
void Database::drop()
{
    api::Status status;
    attached()->dropDatabase(&status);
    status.check();
    m_attachment = nullptr;
    m_computed.clear();
}

void Database::ping()
{
    api::Status status;
    attached()->ping(&status);
    status.check();
}

QString Database::fileName() const
{
    // isc_info_db_id: a count, then counted strings: the file name, then the site.
    const QByteArray id = infoItem(attached(), isc_info_db_id);
    if (id.size() < 2)
        return {};
    // Byte 0 is the string count and byte 1 the file name's length. For a count of 2 and a length
    // of 12, mid(2, 12) answers the twelve bytes after them.
    const int length = static_cast<unsigned char>(id.at(1));
    return QString::fromUtf8(id.mid(2, length));
}

int Database::pageSize() const
{
    return int(numericItem(attached(), isc_info_page_size));
}

qint64 Database::nextTransaction() const
{
    return numericItem(attached(), isc_info_next_transaction);
}

std::vector<AttachedUser> Database::attachedUsers()
{
    // Runs in its own transaction and commits it after reading, so no transaction of the caller is
    // involved. The last column flags the current attachment.
    Transaction transaction(*this, {TransactionOptions::Isolation::Snapshot, true, 0});
    // System attachments (garbage collector, cache writer) are not users.
    Statement query(transaction, QStringLiteral(
        "SELECT MON$ATTACHMENT_ID, TRIM(MON$USER), MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS, MON$TIMESTAMP, "
        "IIF(MON$ATTACHMENT_ID = CURRENT_CONNECTION, TRUE, FALSE) "
        "FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 ORDER BY MON$ATTACHMENT_ID"));
    query.execute();
    std::vector<AttachedUser> users;
    while (query.fetch()) {
        users.push_back({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toDateTime(), query.value(5).toBool()});
    }
    transaction.commit();
    return users;
}

// Answers the cached set when there is one. Otherwise it queries and stores the set, an empty one
// included, so each relation is asked about once per attachment.
const QSet<QString>& Database::computedColumns(const QString& relation)
{
    const auto found = m_computed.constFind(relation);
    if (found != m_computed.constEnd())
        return *found;
    QSet<QString> names;
    // System tables have none; asking would recurse through the query below.
    if (!relation.startsWith(QLatin1String("RDB$")) && !relation.startsWith(QLatin1String("MON$"))) {
        Transaction transaction(*this, {TransactionOptions::Isolation::ReadCommitted, true, 0});
        Statement query(transaction, QStringLiteral(
            "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NOT NULL"));
        query.setParam(0, relation);
        query.execute();
        while (query.fetch())
            names.insert(query.value(0).toString());
        transaction.commit();
    }
    // The reference points into m_computed, which attach, detach and drop clear.
    return *m_computed.insert(relation, names);
}

} // namespace fb
