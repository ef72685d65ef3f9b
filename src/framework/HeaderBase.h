#pragma once

class TfrmMasterBASE;

// The application's main window, through which framework forms reach its services, hooks and
// components. nullptr until the main window has registered itself.
TfrmMasterBASE* FormMaster();
// Called by the main window when it is created, and with nullptr when it is destroyed.
void RegistraFormMaster(TfrmMasterBASE* master);
