#include "Service.h"

#include "Api.h"
#include "Error.h"

namespace fb {

namespace {

// Runs one service task to its end, handing each output line to progress. The service reports a
// failure through the status of the query that follows it.
void run(const ServiceParams& params, api::ParameterBlock& task, const Service::Progress& progress)
{
    api::ParameterBlock spb(Firebird::IXpbBuilder::SPB_ATTACH);
    spb.string(isc_spb_user_name, params.user);
    if (!params.password.isEmpty())
        spb.string(isc_spb_password, params.password);
    if (params.server.isEmpty())
        spb.string(isc_spb_config, QStringLiteral("Providers=Engine12"));
    const QByteArray name = params.server.isEmpty() ? QByteArray("service_mgr")
                                                    : (params.server + QLatin1String(":service_mgr")).toUtf8();

    api::Status status;
    api::Ref<Firebird::IProvider> provider(api::master()->getDispatcher());
    Firebird::IService* service = provider->attachServiceManager(&status, name.constData(), spb.length(), spb.buffer());
    status.check();

    // Detach in every case; a failure of the task is what the caller hears about.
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

    const unsigned char items[] = {isc_info_svc_line};
    unsigned char buffer[16384];
    for (;;) {
        service->query(&status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        status.check();
        const unsigned char* p = buffer;
        if (*p != isc_info_svc_line)
            throw Error(QStringLiteral("Unexpected answer from the service manager"));
        ++p;
        const unsigned length = unsigned(isc_portable_integer(p, 2));
        p += 2;
        if (length == 0 && p[0] != isc_info_truncated)
            return; // the task has ended
        if (length > 0 && progress)
            progress(QString::fromUtf8(reinterpret_cast<const char*>(p), int(length)));
    }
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
}

} // namespace fb
