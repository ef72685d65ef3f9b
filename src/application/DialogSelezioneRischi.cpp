/*
 * Lists every risk of the catalogue in the base dialog's check list and returns the codes of the
 * ticked ones. Unlike the duties dialog it reads no filter line and has a single query.
 */
#include "DialogSelezioneRischi.h"

#include "HeaderBase.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"

#include <QListWidget>

TdlgSelezioneRischi::TdlgSelezioneRischi(QWidget* parent) : TdlgSelezioneMultiplaBASE(parent)
{
    setObjectName(QStringLiteral("dlgSelezioneRischi"));
    setWindowTitle(QStringLiteral("Aggiungere esame ai rischi..."));
    Tran = NuovaTransazione(this);
    Query = new Dataset(QStringLiteral("Query"), Tran, QStringLiteral("SELECT * FROM RISCHI\nORDER BY DESCRIZIONE"), this);
}

bool TdlgSelezioneRischi::Seleziona(QStringList& Parametri)
{
    CheckList->clear();
    Query->open();
    for (Query->first(); !Query->eof(); Query->next())
        AggiungiElemento(Query->fieldByName(QStringLiteral("DESCRIZIONE"))->asString(),
                         Query->fieldByName(QStringLiteral("CODICE"))->asInteger());
    Query->close();
    // When MostraSelezione returns false, no code is appended and the caller gets false.
    if (!MostraSelezione(Parametri))
        return false;
    for (const QListWidgetItem* elemento : Spuntati())
        Parametri << QString::number(Oggetto(elemento).toInt());
    return true;
}
