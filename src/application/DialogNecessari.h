#pragma once

#include "FunzioniCataloghi.h"
#include "InfoBase.h"

#include <QList>
#include <QPair>
#include <QVariant>

class Dataset;
class QBoxLayout;
class QToolButton;

// What the needed-exams and needed-vaccines dialogs share: the list a selectable procedure gives
// for a worker (what the worker needs and where the worker stands with each), its details with the
// periodicity second, and the panel of the operations on what is shown.
class TdlgNecessariBASE : public TfrmInfoBASE {
    Q_OBJECT
public:
    QString NomeTabella() override { return {}; }
    bool MostraDettagli() override { return true; }

    // The list of the dialog, ordered by its first column.
    Dataset* Elenco = nullptr;

protected:
    struct TDettaglio {
        const char* Etichetta;
        const char* Campo;
    };
    // The grid shows Colonne (the first one stretched); the details page Dettagli.
    TdlgNecessariBASE(QWidget* parent, const char* NomeElenco, const QString& Sql, const QList<TColonnaCatalogo>& Colonne,
                      std::initializer_list<TDettaglio> Dettagli, const QString& Operazioni);
    // A button of the operations panel, calling OperazioneClick with itself.
    QToolButton* Operazione(const char* Nome, const char* Testo, const char* Suggerimento);
    virtual void OperazioneClick(QObject* Sender) = 0;
    // The list read again with these inputs (NAME, value).
    void ApriElenco(const QList<QPair<QString, QVariant>>& Parametri);

    void showEvent(QShowEvent* event) override;

private:
    QList<TColonnaCatalogo> FColonne;
    QBoxLayout* FPulsanti = nullptr;
};
