#pragma once

#include "BasePageC.h"

class LookupCombo;
class LookupComboBinder;
class QAction;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class TdlgSelezioneMultiplaBASE;

// What the duties catalogue and a company's duties share: the duty (Query) on "&Elenco" and
// "&Dettagli", its risks on "&Rischi", the current risk's exams with their periodicity on
// "E&sami" and every exam of the duty, whatever its risk, on "Esami mansione" (changed there, never
// added). Risks and exams are picked from the catalogues or added there with "Nuovo". "Azioni"
// pushes the duty down and lists where it is used; each descendant runs its own commands.
class TfrmMansioniBase : public TfrmBasePageC {
    Q_OBJECT
public:
    // The tables of one kind of duty and how their rows hang on the duty and on its risk.
    struct TTabelle {
        QString Rischi;               // the duty's risks
        QString Esami;                // the risks' exams
        QStringList LegamiMansione;   // a risk or an exam row to its duty
        QStringList LegamiRischio;    // an exam row to its risk
        QString CampoMansione;        // the duty's text in Query
        QString Sincronizza;          // the caption of the push command of "Azioni"
    };
    TfrmMansioniBase(const TTabelle& Tabelle, QWidget* parent);

    void FormCreate() override;
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;

    // Pages change only while the duty, its risk, the risk's exam and the duty's exam list browse.
    bool PageCChanging();
    void PageCChange();
    // "Nuovo" on the risks and exams pages: the quick insert of a risk or an exam; any other
    // sender is the inherited similarity search.
    void btnRicercaLikeClick(QObject* Sender);
    void RischiNewRecord();
    void EsamiNewRecord(Dataset* Dettaglio);
    // After a risk row is stored its exams and the duty's exam list are read again.
    void RischiAfterPost();
    // "Sincronizza con ..." and "Utilizzi" of pupAzioni.
    virtual void mnuSincronizzaMansioniClick(QObject* Sender) = 0;

    Dataset* QueryRischi;
    DataSource* DsDett;
    Dataset* QueryEsami;
    DataSource* DsDettDett;
    Dataset* Rischi;
    DataSource* DsRischi;
    Dataset* Esami;
    DataSource* DsEsami;
    Dataset* EsamiMansione;
    DataSource* DsEsamiMansione;
    Dataset* EsamiMansioneEsami;
    DataSource* DsEsamiMansioneEsami;

    // Page 1: the descendant fills the " Dettagli" group's rows.
    QFormLayout* CampiDettagli;
    QToolButton* btnAzioni;
    QMenu* pupAzioni;
    QAction* mnuSincronizzaMansioni;
    QAction* mnuUtilizzi;
    QLineEdit* eNoteBrevi;
    QPlainTextEdit* eNote;
    // Page 2.
    QWidget* tsRischi;
    DbGrid* GrigliaRischi;
    QFormLayout* CampiRischio;
    QToolButton* btnNuovoRischio;
    LookupCombo* LURischio;
    LookupComboBinder* LURischioBinder;
    QLineEdit* eNoteBreviRischio;
    QPlainTextEdit* eNoteRischio;
    // Page 3.
    QWidget* tsEsami;
    DbGrid* GrigliaEsami;
    QFormLayout* CampiEsame;
    QToolButton* btnNuovoEsame;
    LookupCombo* LUEsame;
    LookupComboBinder* LUEsameBinder;
    // Page 4.
    QWidget* tsEsamiMansione;
    DbGrid* GrigliaEsamiMansione;
    LookupCombo* LUEsameCompleto;

protected:
    // "Sincronizza con ...": the targets the picker offers for the current company, then Procedura
    // once per target with the duty's keys (Chiavi, read now) and the target's code in
    // ParametroBersaglio (a number, -1 when the code is not one, when Numerico). Each row naming
    // its target (CampoBersaglio) is listed; a step that found it done is "Esame già esistente".
    bool Sincronizza(TdlgSelezioneMultiplaBASE& Selezione, Dataset& Procedura, const QList<QPair<QString, QVariant>>& Chiavi,
                     const QString& ParametroBersaglio, bool Numerico, const QString& CampoBersaglio);
    // The current row's value of a field; NULL when the data set has no current row.
    static QVariant Valore(const Dataset* Dati, const QString& Campo);

private:
    void CreaRischi(const TTabelle& Tabelle);
    void CreaEsami();
    void CreaEsamiMansione();

    QString FCampoMansione;
};
