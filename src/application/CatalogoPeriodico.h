#pragma once

#include "Base.h"

class QAction;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The catalogues of what is repeated by a periodicity, exams and vaccines: the description, the
// default periodicity (1 a year for a new one) and the notes, and "Azioni", which gives the current
// record to records of another archive, lists where it is used and deletes it everywhere.
class TfrmCatalogoPeriodico : public TfrmBase {
    Q_OBJECT
public:
    // The table's own names: its procedures <TABLE>_INFO and <TABLE>_ELIMINA, the query objects,
    // the detail controls and the first command of "Azioni".
    struct TNomi {
        const char* Tabella;
        const char* Titolo;
        const char* Elimina;
        const char* Frequenza;
        const char* Periodicita;
        const char* NoteBrevi;
        const char* Note;
        const char* Aggiungi;
        const char* TestoAggiungi;
        // The DESCRIZIONE column's title.
        const char* Descrizione;
    };
    TfrmCatalogoPeriodico(QWidget* parent, const TNomi& Nomi);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    QString NomeTabella() override { return FTabella; }
    // "Azioni" only while the catalogue is browsed.
    void DsStateChanged(DatasetState Stato) override;

    Dataset* InfoUtilizzi;
    Dataset* Elimina;

    QLineEdit* IB_Edit1;
    QLineEdit* eFrequenza;
    QComboBox* cbPeriodicita;
    QLineEdit* eNoteBrevi;
    QPlainTextEdit* eNote;
    QToolButton* btnAzioni;
    QMenu* pupAzioni;
    QAction* mnuAggiungi;
    QAction* mnuUtilizzi;
    QAction* mnuElimina;

protected:
    // The three commands of "Azioni"; nothing on an empty catalogue.
    void AzioniClick(QObject* Sender);
    // The first command: the picker and the run over what was picked, for the record's code.
    virtual void AggiungiAiBersagli(const QVariant& Codice) = 0;
    virtual void QueryNewRecord();
    // A detail row below the shared ones.
    QGridLayout* LayoutDati;

private:
    QString FTabella;
    const char* FTitoloDescrizione;
};
