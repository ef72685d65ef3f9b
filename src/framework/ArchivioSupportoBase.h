#pragma once

#include "FormArchivio.h"
#include "RegistroQuery.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class DataSource;
class Dataset;
class DbGrid;
class DbTransaction;
class IncSearch;
class TfrmMasterBASE;

// A pick list in the side panel of a list/detail archive form: a double click on a row copies its
// values into the record the calling form is editing, by a column map of lines key=value. The line
// DATASET=<name> names the caller's data source that receives the values; every other line is
// target=source, the caller's column and the picked row's column it takes. The hosting form
// forwards the change messages, and the registered queries follow them (no own-table test).
//
// A descendant overrides ImpostaArchivio: after the inherited one it gives Ds the archive's query,
// registers it and opens it.
class TfrmArchivioSupportoBASE : public QWidget, public IArchivioSupporto {
    Q_OBJECT
public:
    explicit TfrmArchivioSupportoBASE(QWidget* parent = nullptr);

    virtual void RefreshDS(int Tabella, int Stato);
    // False when the map names no data source of the caller, or its data set is neither being
    // edited nor inserted into, or there is no row to copy.
    virtual bool ImportaRegistrazione();
    virtual bool PuoImportare() { return true; }
    void ImpostaArchivio(QWidget* Chiamante, int Archivio, const QString& Mappa) override;

    TfrmMasterBASE* GetMaster() const;
    void RegistraQuery(Dataset* Query, int NumeroTabella) { FRegistro.Registra(Query, NumeroTabella); }
    void RegistraQueries(const QList<Dataset*>& Queries, const QList<int>& NumeriTabella)
    {
        FRegistro.Registra(Queries, NumeriTabella);
    }
    void SvuotaQueryRegistrate() { FRegistro.Svuota(); }

    void GrigliaDblClick();

    QWidget* Chiamante() const { return FChiamante; }
    int Archivio() const { return FArchivio; }
    const QString& Mappa() const { return FMappa; }

    QWidget* pnlRicerca = nullptr;
    ::IncSearch* IncSearch = nullptr;
    DbGrid* Griglia = nullptr;
    DataSource* Ds = nullptr;
    DbTransaction* Tran = nullptr;
    Dataset* Query = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> FChiamante;
    int FArchivio = 0;
    QString FMappa;
    TRegistroQuery FRegistro;
};
