#pragma once

#include <QDialog>

class DataSource;
class DbGrid;
class IncSearch;
class QLabel;
class QPushButton;
class TKXCaptionPanel;

// What the selection dialogs share: a read-only grid over the main window's own data set (moving
// its cursor moves the main window's current row; nothing is copied back), a caption panel with
// the details of the highlighted row and "Seleziona". A double click or Enter in the grid confirms.
// Sizeable tool windows centred on the main window; the command that shows one frees it.
class TfrmSelezioneBASE : public QDialog {
    Q_OBJECT
public:
    // The detail panel's name and caption.
    TfrmSelezioneBASE(const char* NomeDettagli, const QString& TitoloDettagli, QWidget* parent);

    // Binds Ds to the given data source's data set, shows the dialog modally and answers its result.
    int Seleziona(DataSource* Sorgente);

    void GrigliaDblClick() { accept(); }

    DbGrid* Griglia;
    TKXCaptionPanel* pnlDettagli;
    QWidget* pnl;
    QPushButton* BitBtn1;
    DataSource* Ds;

protected:
    // A read-only detail of the highlighted row.
    void AggiungiDettaglio(const QString& Etichetta, const QString& Campo);
    // The grid's columns.
    void ColonneGriglia(const QStringList& Campi);
    // The left side of the dialog, where the grid sits.
    QWidget* Sinistra;

private:
    QWidget* FCorpoDettagli;
    QStringList FColonne;
};

// "Selezione Azienda": the companies, with an incremental search above the grid whose Enter also
// confirms.
class TfrmSelezioneAziendaBASE : public TfrmSelezioneBASE {
    Q_OBJECT
public:
    explicit TfrmSelezioneAziendaBASE(QWidget* parent = nullptr);

    QWidget* Panel1;
    QLabel* Label1;
    IncSearch* IB_IncSearch1;
};

// "Selezione Esercizio": the years.
class TfrmSelezioneAnnoBASE : public TfrmSelezioneBASE {
    Q_OBJECT
public:
    explicit TfrmSelezioneAnnoBASE(QWidget* parent = nullptr);
};

// "Selezione Azienda / Anno": the companies with their search, and below them the years.
class TfrmSelezioneAziendaAnnoBASE : public TfrmSelezioneAziendaBASE {
    Q_OBJECT
public:
    explicit TfrmSelezioneAziendaAnnoBASE(QWidget* parent = nullptr);

    int Seleziona(DataSource* SorgenteAzienda, DataSource* SorgenteAnno);

    DbGrid* GrigliaAnno;
    TKXCaptionPanel* pnlRecapiti;
    DataSource* DsAnno;
};
