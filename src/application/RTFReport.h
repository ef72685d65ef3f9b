#pragma once

#include "RTFReportBase.h"

#include <QList>
#include <QString>
#include <QStringList>

class AbstractDataset;
class Dataset;
class DbTransaction;
class MemDataset;

// Where an invoice is saved and where its copy goes: the client's documents folder for the year
// when it has one (copied into the options' invoices folder, else the program's), else the
// options' invoices folder (copied into the program's), else the program's (no copy).
struct TDestinazioneFattura {
    QString Cartella;
    QString CartellaCopia; // empty: no copy
};

// The product's document form: one for the whole run, never shown. It holds the queries the
// product's templates name (by these component names) and the eight documents the archive forms
// print; it answers the templates' periodicity wording, the two tables, the repositioning on the
// selected visits, the conditions and the two functions that reopen the health report's summaries.
class TfrmRTFReport : public TfrmRTFReportBASE {
    Q_OBJECT
public:
    explicit TfrmRTFReport(QWidget* parent = nullptr);
    // The main window's one document form.
    static TfrmRTFReport* Istanza();

    void StampaSopralluogo(const QString& SiglaAzienda, int Anno, int Codice, const QString& Modello,
                           const QString& NomeFile);
    void StampaPianoSorveglianza(const QString& SiglaAzienda, int Anno, int Codice, const QString& Modello,
                                 const QString& NomeFile);
    // The parental-leave document of a visit.
    void StampaVisita(const QString& SiglaAzienda, int C_Lavoratore, int Codice, const QString& Modello,
                      const QString& NomeFile);
    // The fitness judgement of one visit, or of the visits of Visite (lines "worker_visit"), each a
    // block of the document that the template repositions on with TrovaVisita.
    void StampaIdoneita(const QString& SiglaAzienda, int C_Lavoratore, int Codice, const QString& Visite,
                        const QString& Modello, const QString& NomeFile);
    void StampaDocumentoAzienda(const QString& SiglaAzienda, const QString& Modello, const QString& NomeFile);
    void StampaDocumentoLavoratore(const QString& SiglaAzienda, int Codice, const QString& Modello,
                                   const QString& NomeFile);
    void StampaRelazioneSanitaria(const QString& SiglaAzienda, int Anno, int Codice, const QString& Modello,
                                  const QString& NomeFile);
    void StampaFattura(int Anno, int Numero, const QString& Modello, const QString& NomeFile);

    // Prefisso followed by the date as dd_mm_yyyy: the suggested name of dated documents.
    static QString NomeConData(const QString& Prefisso, const QDate& Data);
    static TDestinazioneFattura DestinazioneFattura(const QString& CartellaCliente, const QString& PercorsoFatture,
                                                    const QString& CartellaFatture);
    // The periodicity of an exam in words: "Ogni 6 mesi" (Tabella false) or the table cell "6 mesi".
    static QString TestoPeriodicita(const QString& Tipo, int Frequenza, bool Tabella);

    // The queries' own transaction on the main window's connection.
    DbTransaction* Tran = nullptr;
    Dataset* DatiGenerali = nullptr;
    Dataset* Aziende = nullptr;
    Dataset* Aziende_Sopralluoghi = nullptr;
    Dataset* Aziende_Sopralluoghi_Dett = nullptr;
    Dataset* Aziende_PianiSorveglianza = nullptr;
    Dataset* Aziende_PianiSorveglianza_Dett = nullptr;
    Dataset* Aziende_Trova_Rischi = nullptr;
    Dataset* Aziende_Trova_Esami_Rischio = nullptr;
    Dataset* Aziende_Trova_Mansioni = nullptr;
    Dataset* Aziende_Trova_Rischi_Mansione = nullptr;
    Dataset* Aziende_Trova_Esami_Rischio_Mansione = nullptr;
    Dataset* Aziende_Lavoratori = nullptr;
    Dataset* Aziende_Lavoratori_Rischi = nullptr;
    Dataset* Aziende_Lavoratori_Visite = nullptr;
    Dataset* Aziende_Lavoratori_Visite_Esami = nullptr;
    Dataset* Aziende_Lav_Visite_Prescrizioni = nullptr;
    Dataset* Aziende_Lav_Visite_Limitazioni = nullptr;
    Dataset* Aziende_Reparti = nullptr;
    Dataset* Aziende_Reparti_Esami = nullptr;
    Dataset* Aziende_Relazioni = nullptr;
    Dataset* Aziende_Sopralluoghi_Relazione = nullptr;
    Dataset* RiepilogoContatori = nullptr;
    Dataset* RiepilogoVarieReparto = nullptr;
    Dataset* Riepilogo = nullptr;
    Dataset* TipiVisite = nullptr;
    Dataset* RiepilogoEsiti = nullptr;
    Dataset* RiepilogoLimitazioni = nullptr;
    Dataset* RiepilogoPrescrizioni = nullptr;
    Dataset* RiepilogoAudio = nullptr;
    Dataset* RiepilogoSpiro = nullptr;
    Dataset* RiepilogoEsami = nullptr;
    // The current kind of visit in the current department: how many, and their specialist and
    // laboratory exams.
    Dataset* RiepilogoTipoReparto = nullptr;
    Dataset* RiepilogoEsamiSp = nullptr;
    Dataset* RiepilogoSostanze = nullptr;
    // RiepilogoEsamiSp... then RiepilogoSostanze..., each in the order of the kinds.
    QList<Dataset*> RiepiloghiTipo;
    MemDataset* VisiteSelezionate = nullptr;
    Dataset* Fatture = nullptr;
    Dataset* FattureDettEsenti = nullptr;
    Dataset* FattureDettNonEsenti = nullptr;
    Dataset* FattureIVA = nullptr;

protected:
    bool ValoreTag(const QString& Tag, TagValue& Valore) override;
    bool ValutaCondizione(const QString& Condizione, bool& Risultato) override;
    bool EseguiFunzione(const QString& Nome, const QString& Argomenti, TagValue& Valore) override;

private:
    Dataset* Query(const char* Nome, const QString& Sql, AbstractDataset* Master = nullptr);
    // The company's documents folder, with the year's subfolder when Anno is above 0; Aziende keeps the
    // company as its parameter for the document.
    QString CartellaAzienda(const QString& SiglaAzienda, int Anno);
    // Closes the queries and sets the parameters of each.
    static void Imposta(const QList<Dataset*>& Queries, const QStringList& Nomi, const QVariantList& Valori);

    // The value tags and conditions (RTFReportTag.cpp).
    QString TabellaMansioniRischiEsami();
    QString TabellaEsami();
    void TrovaVisita();
    bool RiepilogoReparto(const QString& Quale);
    void RiapriRiepilogo(Dataset* Q, bool ConReparto);
};
