#pragma once

#include "uDbFreeReporter.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class AbstractDataset;

// The data sets a document hands to the engine, in the order its templates may name them.
using TListaDataset = QList<AbstractDataset*>;

// One cell of a program-built RTF table: the text (escaped when written), the width in millimetres
// and the alignment letter (L, R, C, J).
struct TCellaRTF {
    QString Testo;
    double Larghezza = 0;
    QString Allineamento;
};

// The document form: one for the whole run, never shown. It owns the template engine and the save
// dialog's state. CreaDocumento asks where to save, renders a template over data sets and offers to
// open the result; StampaElencoRTF turns an archive form's rows into an RTF table and renders it
// through a listing template. A product's descendant answers its templates' own tags, conditions and
// functions by overriding ValoreTag, ValutaCondizione and EseguiFunzione.
class TfrmRTFReportBASE : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRTFReportBASE(QWidget* parent = nullptr);
    ~TfrmRTFReportBASE() override;

    // Registered with the engine, opened and closed in the order given.
    virtual void RegistraDataset(const TListaDataset& Datasets);
    virtual void ApriDataset(const TListaDataset& Datasets);
    virtual void ChiudiDataset(const TListaDataset& Datasets);
    // The engine's questions for what it does not know itself. True: answered. The base answers the
    // listing tags (ElencoTitolo, ElencoDati, ElencoTotali, NomeProgramma) and an empty text for any
    // other tag; a condition is false, a function gives an empty text.
    virtual bool ValoreTag(const QString& Tag, TagValue& Valore);
    virtual bool ValutaCondizione(const QString& Condizione, bool& Risultato);
    virtual bool EseguiFunzione(const QString& Nome, const QString& Argomenti, TagValue& Valore);
    // The listing templates through the main window's lookup; empty when in neither folder.
    virtual QString ModelloElencoOrizzontale();
    virtual QString ModelloElencoVerticale();

    // Asks where to save (suggesting NomeFile in the save dialog's folder), renders the template
    // Modello (full path) over the data sets and offers to open the document. False when cancelled
    // or when the document could not be made (the error is shown; no half document is left).
    virtual bool CreaDocumento(const TListaDataset& Datasets, const QString& Modello, const QString& NomeFile);
    // An editable listing of the data set's rows. Columns: one column specification a line,
    // caption|FIELD|alignment|width; widths are scaled to the page (170 mm, 250 mm for the default
    // landscape template). Modello empty: the listing template of the orientation.
    virtual bool StampaElencoRTF(const QString& ProgramName, const QString& CompanyName, AbstractDataset& Dataset,
                                 bool Landscape, const QString& Columns, const QString& Title, const QString& Totals,
                                 const QString& Modello, const QString& NomeFile);

    // Forgets the data sets registered with the engine.
    void AzzeraDataset();

    // RTF table text (lines end with CRLF). Colonne: one line per column, caption|width for the
    // header, value|width|alignment for a data row; only the first N lines are used. NoSize non-zero
    // writes \fs without a size; Colore is the header's index into the template's colour table.
    // Captions and values are RTF-escaped; the result is RTF to be handed to the engine as such.
    static QString IntestazioneTabellaRTF(const QString& Colonne, int N, int NoSize, int Colore);
    static QString RigaTabellaRTF(const QString& Valori, int N, int NoSize, bool ChiudiTabella);
    static QString IntestazioneTabellaRTF(const QList<TCellaRTF>& Colonne, int NoSize, int Colore);
    static QString RigaTabellaRTF(const QList<TCellaRTF>& Celle, int NoSize, bool ChiudiTabella);
    static QString FineTabellaRTF();

    // The save dialog's starting folder; empty: the documents folder at the next document. It stays
    // for later documents.
    const QString& CartellaIniziale() const { return FCartellaIniziale; }
    void SetCartellaIniziale(const QString& Cartella) { FCartellaIniziale = Cartella; }

    TDbFreeReporter& Reporter() { return *FReporter; }

private:
    // Renders Modello into Destinazione; false with the user's error text.
    bool Scrivi(const QString& Modello, const QString& Destinazione, QString& Errore);

    std::unique_ptr<TDbFreeReporter> FReporter;
    QString FCartellaIniziale;
    // Set while a listing runs: its data set belongs to the archive form, which keeps it open.
    bool FDatasetDelChiamante = false;
    // The listing's texts for the tag callback, kept until the next listing.
    QString FNomeProgramma;
    QString FIntestazione;
    QString FTabella;
    QString FTitolo;
    QString FTotali;
};
