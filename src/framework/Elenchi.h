#pragma once

#include <QString>

class DataSource;
class Dataset;
class DbGrid;
class IncSearch;
class NavigationBar;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QWidget;
class SearchBar;
class UpdateBar;

// What the lists of the framework's forms share: their panels, their pages, the row count and the
// similarity search.

// The panels every list form places, with their names: the bars on Ds (pnlMaster), the filter
// notice (pnlFiltro, hidden), the incremental search (pnlRicerca), the grid on Ds, and the status
// bar with the row counter and the progress bar (hidden). The form lays them out.
struct TPannelliElenco {
    QWidget* pnlMaster;
    NavigationBar* NavBar;
    UpdateBar* UpdBar;
    SearchBar* SrchBar;
    QWidget* pnlFiltro;
    QLabel* lblFiltroN;
    QToolButton* btnAnnullaFiltro;
    QWidget* pnlRicerca;
    ::IncSearch* IncSearch;
    DbGrid* Griglia;
    QStatusBar* FriendlyStatusBar1;
    QLabel* lblNumRighe;
    QLabel* stNumRighe;
    QProgressBar* ProgBar;
};
TPannelliElenco CreaPannelliElenco(QWidget* Form, DataSource* Ds);

// The page control of a list form: tsElenco "&Elenco" with the search panel above the grid, and
// tsDettagli "&Dettagli"; the similarity search ("Estesa") joins the search panel.
struct TPagineElenco {
    QTabWidget* PageC;
    QWidget* tsElenco;
    QWidget* tsDettagli;
    QLineEdit* eRicercaLike;
    QToolButton* btnRicercaLike;
    QToolButton* btnAnnullaFiltroDescr;
};
TPagineElenco CreaPagineElenco(QWidget* Form, QWidget* pnlRicerca, DbGrid* Griglia);

// The rows of the open query with its criteria, master conditions and parameters, as text; empty
// for a closed query. qryTotali runs the count; qryStampa keeps the statement for the prints.
QString ContaRighe(Dataset& Query, Dataset& qryTotali, Dataset& qryStampa);

// Reopens the query on the rows whose Campo contains Testo (case ignored; % and _ are plain
// characters), or on all rows when Testo is empty. The text is a parameter, never SQL.
void RicercaLike(Dataset& Query, const QString& Campo, const QString& Testo);
