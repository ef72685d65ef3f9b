#include "DialogSelezioneRischi.h"

#include "HeaderBase.h"
#include "MasterBase.h"
#include "db/DbConnection.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"

#include <QListWidget>

TdlgSelezioneRischi::TdlgSelezioneRischi(QWidget* parent) : TdlgSelezioneMultiplaBASE(parent)
{
    setObjectName(QStringLiteral("dlgSelezioneRischi"));
    setWindowTitle(QStringLiteral("Aggiungere esame ai rischi..."));
    if (TfrmMasterBASE* master = FormMaster(); master && master->Conn) {
        Tran = new DbTransaction(master->Conn->database(), this);
        Tran->setObjectName(QStringLiteral("Tran"));
    }
    Query = new Dataset(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setTransaction(Tran);
    Query->setSql(QStringLiteral("SELECT * FROM RISCHI\nORDER BY DESCRIZIONE"));
}

bool TdlgSelezioneRischi::Seleziona(QStringList& Parametri)
{
    CheckList->clear();
    Query->open();
    for (Query->first(); !Query->eof(); Query->next())
        AggiungiElemento(Query->fieldByName(QStringLiteral("DESCRIZIONE"))->asString(),
                         Query->fieldByName(QStringLiteral("CODICE"))->asInteger());
    Query->close();
    if (!MostraSelezione(Parametri))
        return false;
    for (const QListWidgetItem* elemento : Spuntati())
        Parametri << QString::number(Oggetto(elemento).toInt());
    return true;
}
