/*
 * Fills the base multi-selection dialog's check list with duties and returns the codes of the
 * ticked ones. Seleziona reads the SIGLAAZIENDA line of Parametri. When that line is empty it
 * lists the catalogue through Query; otherwise it lists that company's duties through
 * QueryAzienda. Both queries run on the one transaction made in the constructor.
 */
#include "DialogSelezioneMansioni.h"

#include "HeaderBase.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"

#include <QListWidget>

TdlgSelezioneMansioni::TdlgSelezioneMansioni(QWidget* parent) : TdlgSelezioneMultiplaBASE(parent)
{
    setObjectName(QStringLiteral("dlgSelezioneMansioni"));
    setWindowTitle(QStringLiteral("Aggiungere rischio alle mansioni..."));
    Tran = NuovaTransazione(this);
    Query = new Dataset(QStringLiteral("Query"), Tran, QStringLiteral("SELECT * FROM MANSIONI\nORDER BY DESCRIZIONE"), this);
    QueryAzienda = new Dataset(QStringLiteral("QueryAzienda"), Tran,
                               QStringLiteral("SELECT * FROM AZIENDE_MANSIONI\nWHERE SIGLAAZIENDA = :SIGLAAZIENDA\n"
                                              "ORDER BY DES_MANSIONE"),
                               this);
}

bool TdlgSelezioneMansioni::Seleziona(QStringList& Parametri)
{
    const QString azienda = Valore(Parametri, QStringLiteral("SIGLAAZIENDA"));
    // The two sources name their columns differently. A non-empty company line picks QueryAzienda
    // with C_MANSIONE and DES_MANSIONE; an empty one picks Query with CODICE and DESCRIZIONE.
    Dataset* query = azienda.isEmpty() ? Query : QueryAzienda;
    const QString codice = azienda.isEmpty() ? QStringLiteral("CODICE") : QStringLiteral("C_MANSIONE");
    const QString testo = azienda.isEmpty() ? QStringLiteral("DESCRIZIONE") : QStringLiteral("DES_MANSIONE");
    if (!azienda.isEmpty())
        QueryAzienda->setParam(QStringLiteral("SIGLAAZIENDA"), azienda);
    // The list is emptied first so that a second call does not keep the rows of the previous one.
    CheckList->clear();
    query->open();
    for (query->first(); !query->eof(); query->next())
        AggiungiElemento(query->fieldByName(testo)->asString(), query->fieldByName(codice)->asInteger());
    query->close();
    if (!MostraSelezione(Parametri))
        return false;
    // Each code was stored as an integer by AggiungiElemento and is appended to Parametri as text.
    for (const QListWidgetItem* elemento : Spuntati())
        Parametri << QString::number(Oggetto(elemento).toLongLong());
    return true;
}
