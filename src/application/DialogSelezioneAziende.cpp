/*
 * Lists every company in the tick list as "user code (name)", keeping SIGLA as each item's object.
 * After the base's selection, it appends the ticked SIGLAs to Parametri. It answers false when the
 * selection is not confirmed.
 */
#include "DialogSelezioneAziende.h"

#include "HeaderBase.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"

#include <QListWidget>

TdlgSelezioneAziende::TdlgSelezioneAziende(QWidget* parent) : TdlgSelezioneMultiplaBASE(parent)
{
    setObjectName(QStringLiteral("dlgSelezioneAziende"));
    setWindowTitle(QStringLiteral("Sincronizzare con le aziende..."));
    Tran = NuovaTransazione(this);
    // Rows come in SIGLA order, even though the text shown starts with the user code.
    Query = new Dataset(QStringLiteral("Query"), Tran, QStringLiteral("SELECT * FROM AZIENDE\nORDER BY SIGLA"), this);
}

bool TdlgSelezioneAziende::Seleziona(QStringList& Parametri)
{
    CheckList->clear();
    Query->open();
    for (Query->first(); !Query->eof(); Query->next())
        AggiungiElemento(Query->fieldByName(QStringLiteral("SIGLAUTENTE"))->asString() + QStringLiteral(" (")
                             + Query->fieldByName(QStringLiteral("RAGIONESOCIALE"))->asString() + QLatin1Char(')'),
                         Query->fieldByName(QStringLiteral("SIGLA"))->asString());
    Query->close();
    if (!MostraSelezione(Parametri))
        return false;
    for (const QListWidgetItem* elemento : Spuntati())
        Parametri << Oggetto(elemento).toString();
    return true;
}
