#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Dataset;
class DbTransaction;
class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TdlgSelezioneMultiplaBASE;

// The "Azioni" of the risks and exams catalogues: where a record is used, its definitive deletion
// and adding it to several records of the level above. Each runs a stored procedure through a
// query of the form on the form's transaction.

// The "Azioni" button: its own first command (adding the record to others), "Utilizzi" and, after a
// line, "Elimina". The menu belongs to the form.
struct TMenuAzioni {
    QToolButton* Pulsante;
    QMenu* Menu;
    QAction* Aggiungi;
    QAction* Utilizzi;
    QAction* Elimina;
};
TMenuAzioni MenuAzioni(QWidget* Parent, QWidget* Form, const QString& Aggiungi, const QString& NomeAggiungi);

// "Utilizzi": the usage query with the record's keys (NAME, value), shown in the usage dialog and
// closed again; the one-key version gives the record's code as CODICE.
using TParametriQuery = QList<QPair<QString, QVariant>>;
void MostraUtilizzi(QWidget* Owner, Dataset& InfoUtilizzi, const TParametriQuery& Parametri);
void MostraUtilizzi(QWidget* Owner, Dataset& InfoUtilizzi, const QVariant& Codice);

// "Elimina": after the user's confirmation the procedure deletes the record and what uses it,
// listing each removal; the transaction stays open until the user accepts that list, so "Annulla"
// leaves everything in place. True when the deletion was kept.
bool EliminaDefinitivamente(QWidget* Owner, DbTransaction& Tran, Dataset& Elimina, const QVariant& Codice);

// "Aggiungi ai ...": the picker offers the targets (Filtri: its NAME=value lines), then each
// picked one runs through the update query with the fixed Parametri and the target's code in
// ParametroBersaglio (-1 when not a number); CampoBersaglio names the target in the results, and a
// target that already had the record is a warning with TestoEsistente. The run is kept only when
// the user accepts its results.
struct TAggiuntaBersagli {
    QStringList Filtri;
    TParametriQuery Parametri;
    QString ParametroBersaglio;
    QString CampoBersaglio;
    QString TestoEsistente;
    // The results dialog also when the run listed nothing.
    bool MostraSenzaRisultati = false;
};
bool AggiungiABersagli(QWidget* Owner, TdlgSelezioneMultiplaBASE& Selezione, DbTransaction& Tran, Dataset& Aggiorna,
                       const TAggiuntaBersagli& Aggiunta);
