// The visits form's documents: parental leave and fitness judgements of the current visit, and
// the fitness judgements of several visits chosen in the worker selection.

#include "Visite.h"

#include "DialogSelezioneLavoratori.h"
#include "MasterBase.h"
#include "RTFReport.h"

#include <QAction>
#include <QDate>

namespace {

// The fitness judgements' templates, by the item's name without the ending "Multipla".
QString ModelloIdoneita(const QAction* voce)
{
    // An item whose object name starts with mnuStampaIdoneitaAzienda, with or without the Multipla
    // ending, gets the company template; every other item gets the worker's template.
    return voce->objectName().startsWith(QLatin1String("mnuStampaIdoneitaAzienda"))
               ? QString::fromUtf8("IdoneitàAzienda")
               : QString::fromUtf8("IdoneitàLavoratore");
}

} // namespace

// Prints for the visit under the cursor. The parental leave item has its own template; every other
// item prints the fitness judgement chosen by ModelloIdoneita. Both name the output after the
// worker.
void TfrmVisite::mnuStampaCongedoParentaleClick(QAction* Voce)
{
    // With no current visit there is nothing to print.
    if (Query->isEmpty())
        return;
    const QString sigla = Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString();
    const int lavoratore = int(Query->fieldByName(QStringLiteral("C_LAVORATORE"))->asInteger());
    const int visita = int(Query->fieldByName(QStringLiteral("CODICE"))->asInteger());
    const QString nominativo = Query->fieldByName(QStringLiteral("DES_LAVORATORE"))->asString();
    TfrmRTFReport* rtf = TfrmRTFReport::Istanza();
    if (Voce == mnuStampaCongedoParentale) {
        rtf->StampaVisita(sigla, lavoratore, visita, GetMaster()->GetFileModello(QStringLiteral("CongedoParentale.rtf")),
                          QStringLiteral("CongedoParentale") + nominativo);
        return;
    }
    const QString modello = ModelloIdoneita(Voce);
    // An empty list of visits, so only the visit given by worker and visit code is printed; the
    // output name is the template, an underscore, then the worker's name.
    rtf->StampaIdoneita(sigla, lavoratore, visita, QString(), GetMaster()->GetFileModello(modello + QStringLiteral(".rtf")),
                        modello + QLatin1Char('_') + nominativo);
}

// Prints the judgements of the visits chosen in the selection dialog as one document. With no
// current visit, the company is the master's current one.
void TfrmVisite::mnuStampaIdoneitaAziendaMultiplaClick(QAction* Voce)
{
    const QString sigla = Query->isEmpty() ? GetMaster()->GetAziendaCorrente()
                                           : Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString();
    // The list starts as the company filter for the dialog; after a confirmed choice it is passed
    // on joined by CR LF.
    QStringList visite{QStringLiteral("SIGLAAZIENDA=") + sigla};
    TdlgSelezioneLavoratori selezione(this);
    if (!selezione.SelezionaVisite(1, visite))
        return;
    const QString modello = ModelloIdoneita(Voce);
    // -1 for worker and visit, so the visits come from the list; the file name joins the template
    // name and today's date.
    TfrmRTFReport::Istanza()->StampaIdoneita(sigla, -1, -1, visite.join(QStringLiteral("\r\n")),
                                             GetMaster()->GetFileModello(modello + QStringLiteral(".rtf")),
                                             TfrmRTFReport::NomeConData(modello, QDate::currentDate()));
}
