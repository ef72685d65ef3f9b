#include "Service.h"

#include "Api.h"
#include "Database.h"
#include "Error.h"
#include "Statement.h"
#include "Transaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace fb {

namespace {

// The embedded engine runs its tasks in this process and reads what a task asks (a backup's next
// volume) from the process's standard input, bypassing the service: with the program started from a
// terminal it would wait there for ever. The program reads nothing from it.
void detachStandardInput()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing >= 0) {
            ::dup2(nothing, STDIN_FILENO);
            ::close(nothing);
        }
    });
}

// The answer to one query of the task's state.
struct TaskState {
    QByteArray line;         // the next line of output, empty when there is none now
    bool running = false;    // the task has not ended
    bool wantsInput = false; // the task waits for data on its standard input
};

TaskState parseState(const unsigned char* p, const unsigned char* end)
{
    TaskState state;
    const auto number = [&](int size) {
        if (end - p < size)
            throw Error(QStringLiteral("Unexpected answer from the service manager"));
        const int value = int(isc_portable_integer(p, short(size)));
        p += size;
        return value;
    };
    while (p < end && *p != isc_info_end) {
        switch (*p++) {
        case isc_info_svc_line: {
            const int length = number(2);
            if (end - p < length)
                throw Error(QStringLiteral("Unexpected answer from the service manager"));
            state.line = QByteArray(reinterpret_cast<const char*>(p), length);
            p += length;
            break;
        }
        case isc_info_svc_running:
            state.running = number(4) != 0;
            break;
        case isc_info_svc_stdin:
            state.wantsInput = number(4) > 0;
            break;
        case isc_info_truncated:      // the rest of a long line comes with the next query
        case isc_info_data_not_ready: // no output yet
        case isc_info_svc_timeout:
            break;
        default:
            throw Error(QStringLiteral("Unexpected answer from the service manager"));
        }
    }
    return state;
}

// Runs one service task to its end, handing each output line to progress. The task has ended only
// when the service has no more output and says it no longer runs: an empty line alone also comes
// while the task is busy or waits for input. A task that asks for input is stopped and fails: it
// gets none. The service reports a failure through the status of the query that follows it.
void run(const ServiceParams& params, api::ParameterBlock& task, const Service::Progress& progress)
{
    api::ParameterBlock spb(Firebird::IXpbBuilder::SPB_ATTACH);
    spb.string(isc_spb_user_name, params.user);
    if (!params.password.isEmpty())
        spb.string(isc_spb_password, params.password);
    if (params.server.isEmpty()) {
        spb.string(isc_spb_config, QStringLiteral("Providers=Engine12"));
        detachStandardInput();
    }
    const QByteArray name = params.server.isEmpty() ? QByteArray("service_mgr")
                                                    : (params.server + QLatin1String(":service_mgr")).toUtf8();

    api::Status status;
    api::Ref<Firebird::IProvider> provider(api::master()->getDispatcher());
    Firebird::IService* service = provider->attachServiceManager(&status, name.constData(), spb.length(), spb.buffer());
    status.check();

    // Detach in every case (which also stops a task still running); a failure of the task is what
    // the caller hears about.
    struct Detach {
        Firebird::IService* service;
        ~Detach()
        {
            api::Status s;
            service->detach(&s);
            if (s.failed()) {
                s.logFailure("detach from the service manager failed:");
                service->release();
            }
        }
    } detach{service};

    service->start(&status, task.length(), task.buffer());
    status.check();

    const unsigned char items[] = {isc_info_svc_line, isc_info_svc_stdin, isc_info_svc_running};
    unsigned char buffer[16384];
    for (;;) {
        service->query(&status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        status.check();
        const TaskState state = parseState(buffer, buffer + sizeof buffer);
        if (!state.line.isEmpty()) {
            if (progress)
                progress(QString::fromUtf8(state.line));
            continue;
        }
        if (state.wantsInput)
            throw Error(QStringLiteral("The service task waits for input and was stopped"));
        if (!state.running)
            return;
    }
}

// A restore brings its database online as its last step. One whose backup was cut short asks for the
// next volume, gets no answer and ends without reporting an error, its database left shut down.
void requireOnline(const ServiceParams& params, const QString& database)
{
    ConnectionParams connection;
    connection.database = params.server.isEmpty() ? database : params.server + QLatin1Char(':') + database;
    connection.user = params.user;
    connection.password = params.password;
    Database restored;
    restored.attach(connection);
    int shutdownMode = 0;
    {
        Transaction transaction(restored, {TransactionOptions::Isolation::ReadCommitted, true, 0});
        Statement mode(transaction, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"));
        mode.execute();
        if (mode.fetch())
            shutdownMode = mode.value(0).toInt();
        transaction.commit();
    }
    restored.detach();
    if (shutdownMode != 0)
        throw Error(QStringLiteral("The restore did not complete: the backup is incomplete"));
}

} // namespace

Service::Service(ServiceParams params) : m_params(std::move(params)) {}

void Service::backup(const QString& database, const QString& backupFile, const BackupOptions& options,
                     const Progress& progress) const
{
    api::ParameterBlock task(Firebird::IXpbBuilder::SPB_START, isc_action_svc_backup);
    task.string(isc_spb_dbname, database);
    task.string(isc_spb_bkp_file, backupFile);
    int flags = 0;
    if (options.metadataOnly)
        flags |= isc_spb_bkp_metadata_only;
    if (!options.garbageCollect)
        flags |= isc_spb_bkp_no_garbage_collect;
    if (!options.transportable)
        flags |= isc_spb_bkp_non_transportable;
    task.integer(isc_spb_options, flags);
    // Verbose in every case: the lines are how the task's progress and end are read.
    task.tag(isc_spb_verbose);
    run(m_params, task, progress);
}

void Service::restore(const QString& backupFile, const QString& database, const RestoreOptions& options,
                      const Progress& progress) const
{
    api::ParameterBlock task(Firebird::IXpbBuilder::SPB_START, isc_action_svc_restore);
    task.string(isc_spb_bkp_file, backupFile);
    task.string(isc_spb_dbname, database);
    int flags = options.replace ? isc_spb_res_replace : isc_spb_res_create;
    if (options.useAllSpace)
        flags |= isc_spb_res_use_all_space;
    if (options.noShadow)
        flags |= isc_spb_res_no_shadow;
    if (options.deactivateIndexes)
        flags |= isc_spb_res_deactivate_idx;
    task.integer(isc_spb_options, flags);
    if (options.pageSize > 0)
        task.integer(isc_spb_res_page_size, options.pageSize);
    task.tag(isc_spb_verbose);
    run(m_params, task, progress);
    requireOnline(m_params, database);
}

void Service::shutdownFull(const QString& database) const
{
    api::ParameterBlock task(Firebird::IXpbBuilder::SPB_START, isc_action_svc_properties);
    task.string(isc_spb_dbname, database);
    task.byte(isc_spb_prp_shutdown_mode, isc_spb_prp_sm_full);
    task.integer(isc_spb_prp_force_shutdown, 0);
    run(m_params, task, {});
}

DatabaseHeader Service::header(const QString& database) const
{
    api::ParameterBlock task(Firebird::IXpbBuilder::SPB_START, isc_action_svc_db_stats);
    task.string(isc_spb_dbname, database);
    task.integer(isc_spb_options, isc_spb_sts_hdr_pages);
    // As gstat -h prints it: "Attributes" names the shutdown mode ("full shutdown", "single-user
    // maintenance"), "Next transaction" is followed by its number.
    DatabaseHeader header;
    run(m_params, task, [&](const QString& line) {
        const QString item = line.trimmed();
        if (item.startsWith(QLatin1String("Attributes")) && item.contains(QLatin1String("full shutdown")))
            header.fullShutdown = true;
        static const QLatin1String next("Next transaction");
        if (item.startsWith(next)) {
            bool ok = false;
            const qint64 number = item.mid(next.size()).trimmed().toLongLong(&ok);
            if (ok)
                header.nextTransaction = number;
        }
    });
    return header;
}

void Service::online(const QString& database) const
{
    api::ParameterBlock task(Firebird::IXpbBuilder::SPB_START, isc_action_svc_properties);
    task.string(isc_spb_dbname, database);
    task.byte(isc_spb_prp_online_mode, isc_spb_prp_sm_normal);
    run(m_params, task, {});
}

} // namespace fb
