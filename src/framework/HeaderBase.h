#pragma once

class DbTransaction;
class QObject;
class TfrmMasterBASE;

// The application's main window, through which framework forms reach its services, hooks and
// components. nullptr until the main window has registered itself.
TfrmMasterBASE* FormMaster();
// Called by the main window when it is created, and with nullptr when it is destroyed.
void RegistraFormMaster(TfrmMasterBASE* master);
// A transaction of the owner's own on the main window's connection, named "Tran"; none while there
// is no main window or connection.
DbTransaction* NuovaTransazione(QObject* Owner);
