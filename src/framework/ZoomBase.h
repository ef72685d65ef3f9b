#pragma once

#include "ElencoCore.h"
#include "RegistroQuery.h"

#include <QList>
#include <QVariantMap>

class QMimeData;

// The lookup window: a small stay-on-top tool window listing one catalogue while the user works in
// an archive form. A row dragged from its grid carries the window's kind and the row's values
// (LeggiRiga reads them where it is dropped). The main window keeps one per kind (GetFormZoom),
// which then calls ApriArchivio; the descendant chooses the kind's query there, registers it for
// the change broadcast and opens it.
class TfrmZoomBASE : public TfrmElencoCore {
    Q_OBJECT
public:
    // The private type of a dragged row.
    static const QString TipoMime;

    explicit TfrmZoomBASE(QWidget* parent = nullptr);

    void FormCreate() override;

    // The receiver of the change message: every registration of the table brings its query up to
    // date, with no test of the window's own table.
    virtual void RefreshDS(int Tabella, int Stato);
    virtual void ApriArchivio(int Tipo) { Q_UNUSED(Tipo); }

    void RegistraQuery(Dataset* Query, int NumeroTabella) { FRegistro.Registra(Query, NumeroTabella); }
    void RegistraQueries(const QList<Dataset*>& Queries, const QList<int>& NumeriTabella)
    {
        FRegistro.Registra(Queries, NumeriTabella);
    }
    void SvuotaQueryRegistrate() { FRegistro.Svuota(); }

    // The kind and the values (by column name) of a dragged row; false for any other data.
    static bool LeggiRiga(const QMimeData* Dati, int& Tipo, QVariantMap& Valori);

protected:
    void FormClose(TCloseAction& Action) override;
    bool event(QEvent* event) override;

private:
    QMimeData* DatiRiga() const;

    TRegistroQuery FRegistro;
};
