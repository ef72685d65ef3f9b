/*
 * A base form for a company's yearly numbered records, built from a table name, a generator name
 * and a list title. The constructor ties the query to the company selected in the master and draws
 * new numbers from the named generator. It also adds a "Modello" print item that passes the
 * current record's company, year and number to the subclass's StampaDocumento. The print hooks
 * return the base class's answer when it is not empty and their own defaults otherwise. Subclasses
 * use PaginaDettagli, ColonneElenco and StampaModelloDaBarra while building their pages.
 */
#include "RegistriAzienda.h"

#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "db/Dataset.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmRegistriAzienda::TfrmRegistriAzienda(const char* Tabella, const char* Generatore, const char* TitoloElenco,
                                         QWidget* parent)
    : TfrmBasePageC(parent), FTitoloElenco(QString::fromUtf8(TitoloElenco))
{
    // The table name is spliced in as given: "AZIENDE_RELAZIONI" gives "SELECT * FROM
    // AZIENDE_RELAZIONI" with FOR UPDATE on the next line.
    Query->setSql(QStringLiteral("SELECT * FROM %1\nFOR UPDATE").arg(QLatin1String(Tabella)));
    Query->setMasterSource(GetMaster()->DsAziende);
    // Only rows whose SIGLAAZIENDA equals the SIGLA of the master's current company are shown.
    Query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    // New records take CODICE from the generator named by the caller.
    Query->setGeneratorLinks({QStringLiteral("CODICE=") + QLatin1String(Generatore)});

    mnuStampaModello = new QAction(QStringLiteral("Modello"), pupStampa);
    mnuStampaModello->setObjectName(QStringLiteral("mnuStampaModello"));
    pupStampa->addAction(mnuStampaModello);
    // The separator follows "Modello", keeping it apart from any item added to the menu later.
    pupStampa->addSeparator();
    connect(mnuStampaModello, &QAction::triggered, this, [this] { mnuStampaModelloClick(); });
    // Each page switch resets the page's bars through ImpostaBarrePagina.
    connect(PageC, &QTabWidget::currentChanged, this, &TfrmRegistriAzienda::PageCChange);
}

QFormLayout* TfrmRegistriAzienda::PaginaDettagli()
{
    QWidget* pagina = nullptr;
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    QFormLayout* dettagli = nullptr;
    QGroupBox* gruppo = NuovoGruppo(pagina, " Dettagli", dettagli);
    dettagli->addRow(QString::fromUtf8("N°"), new FieldPanel(Ds, QStringLiteral("CODICE"), gruppo));
    auto* eData = new QLineEdit(gruppo);
    eData->setObjectName(QStringLiteral("eData"));
    new DateEditBinder(eData, Ds, QStringLiteral("DATA"));
    dettagli->addRow(QStringLiteral("Data"), eData);
    colonna->addWidget(gruppo);
    QFormLayout* campi = nullptr;
    QGroupBox* note = NuovoGruppo(pagina, " Note", campi);
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(note, Ds, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(note, Ds, "eNote", "NOTE"));
    colonna->addWidget(note);
    // The stretch keeps both groups at the top of the column.
    colonna->addStretch();
    // The notes group is finished here, so only the " Dettagli" layout is handed back.
    return dettagli;
}

void TfrmRegistriAzienda::mnuStampaModelloClick()
{
    // An empty list has no company, year or number to pass, so nothing is printed.
    if (Query->isEmpty())
        return;
    StampaDocumento(Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                    int(Query->fieldByName(QStringLiteral("ANNO"))->asInteger()),
                    int(Query->fieldByName(QStringLiteral("CODICE"))->asInteger()));
}

void TfrmRegistriAzienda::StampaModelloDaBarra()
{
    // Every connection from this button to this form is dropped first, the base class's list print
    // included, so one click prints only the document.
    disconnect(btnStampa, &QToolButton::clicked, this, nullptr);
    connect(btnStampa, &QToolButton::clicked, this, [this] { mnuStampaModelloClick(); });
}

void TfrmRegistriAzienda::ColonneElenco(const QStringList& Colonne)
{
    TitoliCampi(*Query, {{"ANNO", "Anno"}, {"CODICE", "N°"}, {"DATA", "Data"}, {"NOTEBREVI", "Note"}});
    ColonneGriglia(*Griglia, Colonne);
    CaricaGriglia(*Griglia, NomeFileGriglia());
}

AbstractDataset* TfrmRegistriAzienda::DatasetStampa()
{
    return CopiaPerStampa(*Query, *qryStampa);
}

QString TfrmRegistriAzienda::TitoloStampa()
{
    const QString titolo = TfrmBasePageC::TitoloStampa();
    // A non-empty base title wins; otherwise, for the health reports, the title is "Azienda: "
    // plus the company name, a CR LF, then "Elenco Relazioni Sanitarie".
    return !titolo.isEmpty() ? titolo
                             : QStringLiteral("Azienda: ") + GetMaster()->GetRagioneSocialeAzienda()
                                   + QStringLiteral("\r\n") + FTitoloElenco;
}

QString TfrmRegistriAzienda::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    // Each default line is caption|field|letter|width. The two defaults differ only in the width
    // of the notes: 380 here and 400 in the details print.
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("N°|CODICE|R|80\r\nData|DATA|C|80\r\nNote|NOTEBREVI|L|380");
}

QString TfrmRegistriAzienda::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("N°|CODICE|R|80\r\nData|DATA|C|80\r\nNote|NOTEBREVI|L|400");
}

void TfrmRegistriAzienda::PageCChange()
{
    ImpostaBarrePagina();
}
