#pragma once

#include "print/ReportDesign.h"

#include <QString>
#include <QWidget>

#include <stdexcept>

class AbstractDataset;
class DataSource;
class Dataset;
class DbTransaction;
struct DatasetSnapshot;

// What a list prints with, in the order the archive forms ask it.
struct TParametriElenco {
    QString NomeProgramma;     // the program's short name
    QString Intestazione;      // the print heading: the practice's name
    bool Orizzontale = false;
    QString Modo = QStringLiteral("T"); // "T" tabular, "G" detail, "S" card
    QString Titolo;
    QString Intestazioni;      // accepted, not used
    // Column specifications, one a line: caption|FIELD|L, C or R|width[|M or P].
    QString Colonne;
    // Totals of the tabular list, one a line: column|text (the text may hold expressions).
    QString Totali;
    int DimensioneFont = 8;    // accepted, not used
    QString TitoloGrande;      // accepted, not used
    bool Cornice = true;       // accepted, not used
    QString EspressioneGruppo; // accepted, not used
    bool NascondiZeri = false;
    bool RigheOrizzontali = true;
    // L|T|R|B: each part times 4 report units; a part that is not an integer counts as 10.
    QString Margini;
};

// The parameters a form's list print takes from the form whatever the mode: the title and the
// style settings (font size, big title, frame, group expression, zeroes, rows, margins), with
// the program's name and the heading of the prints.
template <class Form>
TParametriElenco ParametriElencoForm(Form& F, const QString& NomeProgramma, const QString& Intestazione)
{
    TParametriElenco p;
    p.NomeProgramma = NomeProgramma;
    p.Intestazione = Intestazione;
    p.Titolo = F.TitoloStampa();
    p.DimensioneFont = F.DimensioneFont();
    p.TitoloGrande = F.TitoloGrande();
    p.Cornice = F.Cornice();
    p.EspressioneGruppo = F.EspressioneGruppo();
    p.NascondiZeri = F.NascondiZeri();
    p.RigheOrizzontali = F.RigheOrizzontali();
    p.Margini = F.Margini();
    return p;
}

// A specification the list cannot be built from; the text is the user's message.
class ErroreSpecificaStampa : public std::runtime_error {
public:
    explicit ErroreSpecificaStampa(const QString& messaggio)
        : std::runtime_error(messaggio.toStdString()), m_messaggio(messaggio) {}
    const QString& messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};

// The list-print form: one for the whole run, never shown. It builds a tabular (frStampa), detail or
// card list (frStampaGiustificata) from the text specifications and shows it in the preview, from
// which the user prints or saves a PDF. Any form prints a list through StampaElenco with the
// snapshot of its statement.
class TfrmFastReportBASE : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFastReportBASE(QWidget* parent = nullptr);
    ~TfrmFastReportBASE() override;

    // The printer of [STAMPANTE] NOME in the settings when it is installed, else the default one.
    virtual void ImpostaStampante();
    const QString& Stampante() const { return FStampante; }

    // Runs the statement (without FOR UPDATE) with its parameter values in qryStampa and previews
    // its rows as a list. A mode other than "T", "G" or "S" prints nothing.
    void StampaElenco(const DatasetSnapshot& Dati, const TParametriElenco& Parametri);
    // Previews the rows of a data set as a list; the columns' expressions call it qryStampa.
    void StampaElenco(AbstractDataset& Dati, const TParametriElenco& Parametri);

    // The list's design over the data set: frStampa for "T", frStampaGiustificata for "G" and "S";
    // a report without bands for any other mode. Throws ErroreSpecificaStampa for a column whose
    // width is not an integer and for margins that leave a page too little room for its bands.
    static Report CreaElenco(AbstractDataset& Dati, const TParametriElenco& Parametri);
    // The page margins of a margins specification, in report units.
    static QMarginsF Margini(const QString& Specifica);

    DbTransaction* Tran = nullptr;
    Dataset* qryStampa = nullptr;
    DataSource* DsStampa = nullptr;

protected:
    // Prepares the report's pages and shows them in the preview.
    void Anteprima(Report& Disegno);

private:
    QString FStampante;
};
