#include "HeaderBase.h"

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
