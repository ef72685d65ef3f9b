/*
 * Picks workers, or visits of a company's workers, in the base's tick list. Seleziona lists the
 * company's workers by name, each with its code as object. SelezionaVisite in mode 1 lists each
 * worker's last visit; the "Tutte le visite" toggle shows a period bar, whose search replaces the
 * list with the visits between two dates. Both append the ticked items to Parametri after
 * MostraSelezione: worker codes, or worker_visit pairs. FSiglaAzienda, stored by SelezionaVisite,
 * is the company that later period searches use.
 */
#include "DialogSelezioneLavoratori.h"

#include "HeaderBase.h"
#include "core/DatePicker.h"
#include "core/Vcl.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Panel2's fixed heights: one row for the toggle, two when the period bar is shown too.
constexpr int AltezzaUnaRiga = 41;
constexpr int AltezzaDueRighe = 81;
// The worker of a visit item, beside its object (the visit).
constexpr int RuoloLavoratore = Qt::UserRole + 1;

} // namespace

// createControls must run first, since layoutControls and connectSignals use the widgets it makes.
TdlgSelezioneLavoratori::TdlgSelezioneLavoratori(QWidget* parent) : TdlgSelezioneMultiplaBASE(parent)
{
    setObjectName(QStringLiteral("dlgSelezioneLavoratori"));
    Tran = NuovaTransazione(this);
    createControls();
    layoutControls();
    connectSignals();
}

void TdlgSelezioneLavoratori::createControls()
{
    // The datasets start empty; their transaction and statements are set in layoutControls.
    Query = new Dataset(this);
    Query->setObjectName(QStringLiteral("Query"));
    qryAziendeLavorTrovaUltVisita = new Dataset(this);
    qryAziendeLavorTrovaUltVisita->setObjectName(QStringLiteral("qryAziendeLavorTrovaUltVisita"));
    qryAziendeLavorTrovaTutteVisite = new Dataset(this);
    qryAziendeLavorTrovaTutteVisite->setObjectName(QStringLiteral("qryAziendeLavorTrovaTutteVisite"));
    btnSelezionaTutteVisite = new QToolButton(Panel2);
    btnSelezionaTutteVisite->setObjectName(QStringLiteral("btnSelezionaTutteVisite"));
    pnlPeriodo = new QWidget(Panel2);
    pnlPeriodo->setObjectName(QStringLiteral("pnlPeriodo"));
    lblDal = new QLabel(pnlPeriodo);
    lblDal->setObjectName(QStringLiteral("lblDal"));
    dtpDal = new DatePicker(pnlPeriodo);
    dtpDal->setObjectName(QStringLiteral("dtpDal"));
    lblAl = new QLabel(pnlPeriodo);
    lblAl->setObjectName(QStringLiteral("lblAl"));
    dtpAl = new DatePicker(pnlPeriodo);
    dtpAl->setObjectName(QStringLiteral("dtpAl"));
    btnTrovaTutteVisite = new QToolButton(pnlPeriodo);
    btnTrovaTutteVisite->setObjectName(QStringLiteral("btnTrovaTutteVisite"));
}

void TdlgSelezioneLavoratori::layoutControls()
{
    setWindowTitle(QStringLiteral("Sincronizzare con i lavoratori..."));
    // All three queries share the dialog's own transaction.
    for (Dataset* query : {Query, qryAziendeLavorTrovaUltVisita, qryAziendeLavorTrovaTutteVisite})
        query->setTransaction(Tran);
    Query->setSql(QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI\nWHERE SIGLAAZIENDA = :SIGLAAZIENDA\nORDER BY NOMINATIVO"));
    qryAziendeLavorTrovaUltVisita->setSql(QStringLiteral(
        "SELECT * FROM AZIENDE_LAVOR_TROVA_ULT_VISITA \n(:SIGLAAZIENDA, :C_LAVORATORE)\nORDER BY DES_LAVORATORE"));
    // A worker's visits of the period stay in date order.
    qryAziendeLavorTrovaTutteVisite->setSql(QStringLiteral(
        "SELECT * FROM AZIENDE_LAVOR_TROVA_VISITE \n(:SIGLAAZIENDA, :C_LAVORATORE_IN, :DAL, :AL)\n"
        "ORDER BY DES_LAVORATORE, DATAVISITA, C_VISITA"));

    btnSelezionaTutteVisite->setText(QStringLiteral("Tutte le visite"));
    btnSelezionaTutteVisite->setCheckable(true);
    btnSelezionaTutteVisite->hide();
    // The toggle goes right after btnProcedi and stays hidden until SelezionaVisite runs in mode
    // 1.
    RigaAzioni->insertWidget(RigaAzioni->indexOf(btnProcedi) + 1, btnSelezionaTutteVisite);

    lblDal->setText(QStringLiteral("dal"));
    lblAl->setText(QStringLiteral("al"));
    btnTrovaTutteVisite->setText(QStringLiteral("Cerca"));
    auto* riga = new QHBoxLayout(pnlPeriodo);
    riga->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lblDal, dtpDal, lblAl, dtpAl, btnTrovaTutteVisite})
        riga->addWidget(w);
    riga->addStretch();
    // The period bar is a further row of Panel2, hidden until the toggle is checked.
    RighePanel2->addWidget(pnlPeriodo);
    pnlPeriodo->hide();
}

void TdlgSelezioneLavoratori::connectSignals()
{
    connect(btnSelezionaTutteVisite, &QToolButton::clicked, this, &TdlgSelezioneLavoratori::btnSelezionaTutteVisiteClick);
    connect(btnTrovaTutteVisite, &QToolButton::clicked, this, &TdlgSelezioneLavoratori::btnTrovaTutteVisiteClick);
}

bool TdlgSelezioneLavoratori::Seleziona(QStringList& Parametri)
{
    CheckList->clear();
    // The company comes from the SIGLAAZIENDA entry of Parametri, the same list the ticked codes
    // are appended to.
    Query->setParam(QStringLiteral("SIGLAAZIENDA"), Valore(Parametri, QStringLiteral("SIGLAAZIENDA")));
    Query->open();
    for (Query->first(); !Query->eof(); Query->next())
        AggiungiElemento(Query->fieldByName(QStringLiteral("NOMINATIVO"))->asString(),
                         Query->fieldByName(QStringLiteral("CODICE"))->asInteger());
    Query->close();
    if (!MostraSelezione(Parametri))
        return false;
    for (const QListWidgetItem* elemento : Spuntati())
        Parametri << QString::number(Oggetto(elemento).toLongLong());
    return true;
}

bool TdlgSelezioneLavoratori::SelezionaVisite(int Modo, QStringList& Parametri)
{
    // Mode 0 is the plain worker selection; any mode other than 0 or 1 answers false and shows
    // nothing.
    if (Modo == 0)
        return Seleziona(Parametri);
    if (Modo != 1)
        return false;
    Panel2->setFixedHeight(AltezzaUnaRiga);
    CheckList->clear();
    btnSelezionaTutteVisite->show();
    // The period starts as today to today.
    dtpDal->setDate(QDate::currentDate());
    dtpAl->setDate(QDate::currentDate());
    // Kept so that a later search over the period queries the same company.
    FSiglaAzienda = Valore(Parametri, QStringLiteral("SIGLAAZIENDA"));

    Dataset& ultime = *qryAziendeLavorTrovaUltVisita;
    ultime.close();
    ultime.setParam(QStringLiteral("SIGLAAZIENDA"), FSiglaAzienda);
    // C_LAVORATORE is passed null.
    ultime.setParam(QStringLiteral("C_LAVORATORE"), QVariant());
    ultime.open();
    AggiungiVisite(ultime);
    ultime.close();

    if (!MostraSelezione(Parametri))
        return false;
    for (const QListWidgetItem* elemento : Spuntati())
        Parametri << QStringLiteral("%1_%2").arg(elemento->data(RuoloLavoratore).toLongLong()).arg(Oggetto(elemento).toLongLong());
    return true;
}

void TdlgSelezioneLavoratori::AggiungiVisite(Dataset& query)
{
    for (query.first(); !query.eof(); query.next()) {
        const QString lavoratore = query.fieldByName(QStringLiteral("DES_LAVORATORE"))->asString();
        const qint64 visita = query.fieldByName(QStringLiteral("C_VISITA"))->asInteger();
        // A visit code below 1 is shown as the worker with "(NESSUNA VISITA)"; otherwise the visit
        // date follows in brackets.
        const QString testo = visita < 1
            ? lavoratore + QStringLiteral(" (NESSUNA VISITA)")
            : lavoratore + QStringLiteral(" (") + query.fieldByName(QStringLiteral("DATAVISITA"))->displayText()
                + QLatin1Char(')');
        // The third argument is true only for a real visit (code above 0).
        QListWidgetItem* elemento = AggiungiElemento(testo, visita, visita > 0);
        // The worker's code is stored beside the visit, because a visit's answer needs both.
        elemento->setData(RuoloLavoratore, query.fieldByName(QStringLiteral("C_LAVORATORE"))->asInteger());
    }
}

void TdlgSelezioneLavoratori::btnSelezionaTutteVisiteClick()
{
    // Checking the toggle shows the period bar and makes Panel2 two rows high (81); unchecking
    // gives back one row (41). The width is then adapted.
    const bool periodo = btnSelezionaTutteVisite->isChecked();
    pnlPeriodo->setVisible(periodo);
    Panel2->setFixedHeight(periodo ? AltezzaDueRighe : AltezzaUnaRiga);
    AdattaLarghezza();
}

void TdlgSelezioneLavoratori::btnTrovaTutteVisiteClick()
{
    // The search does nothing unless the period toggle is checked.
    if (!btnSelezionaTutteVisite->isChecked())
        return;
    // The last-visit list is replaced by every visit of the company between the two dates.
    CheckList->clear();
    Dataset& tutte = *qryAziendeLavorTrovaTutteVisite;
    tutte.close();
    tutte.setParam(QStringLiteral("SIGLAAZIENDA"), FSiglaAzienda);
    // C_LAVORATORE_IN is passed null.
    tutte.setParam(QStringLiteral("C_LAVORATORE_IN"), QVariant());
    tutte.setParam(QStringLiteral("DAL"), dtpDal->date());
    tutte.setParam(QStringLiteral("AL"), dtpAl->date());
    tutte.open();
    AggiungiVisite(tutte);
    tutte.close();
}
