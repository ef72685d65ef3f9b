/*
 * Holds the registered main window in one file-level pointer; FormMaster reads it, and
 * NuovaTransazione builds transactions on its connection only while both the window and the
 * connection exist.
 */
#include "HeaderBase.h"

#include "MasterBase.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"

namespace {

TfrmMasterBASE* g_master = nullptr;

} // namespace

TfrmMasterBASE* FormMaster()
{
    return g_master;
}

void RegistraFormMaster(TfrmMasterBASE* master)
{
    g_master = master;
}

DbTransaction* NuovaTransazione(QObject* Owner)
{
    TfrmMasterBASE* master = FormMaster();
    if (!master || !master->Conn)
        return nullptr;
    auto* tran = new DbTransaction(*master->Conn, Owner);
    tran->setObjectName(QStringLiteral("Tran"));
    return tran;
}
