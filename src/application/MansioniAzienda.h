#pragma once

#include "MansioniBase.h"

#include <QList>
#include <QPair>
#include <QVariant>

// "Mansioni / Rischi / Esami Azienda": the current company's duties, each one of the catalogue's,
// with the company's own risks and exams. "Azioni" on the duty, on a risk or on an exam pushes it to
// chosen workers of the company ("Sincronizza con lavoratori...") or lists where it is used.
class TfrmMansioniAzienda : public TfrmMansioniBase {
    Q_OBJECT
public:
    explicit TfrmMansioniAzienda(QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("DES_MANSIONE"); }
    QString NomeFileGriglia() override { return QStringLiteral("MansioniAzienda.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE_MANSIONI"); }
    QWidget* PrimoControllo() override;
    AbstractDataset* DatasetStampa() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;
    void DsStateChanged(DatasetState Stato) override;
    // The stored duty's risks and exams are read again at once.
    void QueryAfterPost(DatasetState Stato) override;
    void mnuSincronizzaMansioniClick(QObject* Sender) override;

    Dataset* Mansioni;
    DataSource* DsMansioni;
    Dataset* AziendeMansioniRischi;
    Dataset* AziendeMansioniRischiEsami;
    Dataset* AziendeMansioniUpdLavoratori;
    Dataset* AziendeMansRisUpdLavoratori;
    Dataset* AziendeMansRisEsamiUpdLav;
    Dataset* InfoUtilizzi;
    Dataset* InfoUtilizziRischi;
    Dataset* InfoUtilizziRischiEsami;
    LookupCombo* LUMansione;
    QToolButton* btnAzioniRischi;
    QToolButton* btnAzioniEsami;

private:
    // A procedure's input and the field of the form's row that gives it.
    struct TParametro {
        const char* Nome;
        Dataset* Dati;
        const char* Campo;
    };
    // What "Azioni" runs on a page: a query and its inputs.
    struct TAzione {
        QWidget* Pagina;
        Dataset* Query;
        QList<TParametro> Parametri;
    };
    // The action of the page shown in a table; nullptr on a page without one.
    const TAzione* AzionePagina(const QList<TAzione>& Azioni) const;
    static QList<QPair<QString, QVariant>> Valori(const TAzione& Azione);
    void AggiornaAzioni();

    QList<TAzione> FSincronizza;
    QList<TAzione> FUtilizzi;
};

// Moves the form to the company's duty and shows its details; a missing one beeps. Refused with a
// warning while the duty, its risk or the risk's exam is being changed.
void PosizionaMansioneAzienda(TfrmMansioniAzienda* Form, const QString& SiglaAzienda, int CMansione);
