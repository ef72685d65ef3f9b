#pragma once

#include "MasterBase.h"

#include <QPointer>

#include <cstdint>

class TfrmFastReport;
class TfrmRTFReport;

// The product's main window: the framework's main window with the product's answers to its hooks,
// its table map and the invoice numbering services.
class TfrmMaster : public TfrmMasterBASE {
    Q_OBJECT
public:
    explicit TfrmMaster(QWidget* parent = nullptr);

    // The highest invoice number of the year (the current year when anno <= 0); 0 with none.
    // Tipo 1 is the invoices, the only kind there is.
    int UltimoNumeroDocumento(int anno, std::uint8_t tipo);
    // Sets the numbering counter on the given transaction, or on the main window's (committed then).
    void SettaGeneratori(DbTransaction* transazione, int anno, std::uint8_t tipo, int valore);
    int NumeroTabella(const QString& nome);

    // Hooks.
    void AbilitaMenu() override;
    // The due events open after the login when the practice wants them (EVENTI_AVVIO).
    void DopoAvvio() override;
    QString GetCampoSiglaAzienda() override { return QStringLiteral("SIGLAUTENTE"); }
    QStringList GetTabelleNuovoArchivio() override;
    QStringList GetCataloghiIniziali() override;
    int GetNumeroTabella(const QString& nomeTabella) override { return NumeroTabella(nomeTabella); }
    bool UsaModelli() override { return true; }
    TClasseForm ClasseOpzioni() override;
    TClasseForm ClasseSelezioneAziendaAnno() override { return {}; }
    TClasseForm ClasseSelezioneAnno() override;
    TClasseForm ClasseSelezioneAzienda() override;
    TClasseForm ClasseMenu() override;
    TClasseForm ClassePrimoAvvio() override { return {}; }
    TClasseForm ClasseSelezioneUtente() override;
    TClasseForm ClasseGestioneArchivio() override;
    TClasseForm ClasseStampaAnagrafica() override;
    // The splash is shown from a local reference, so there is no form to answer.
    QWidget* GetFormAbout() override { return nullptr; }
    TClasseForm ClasseZoom() override;
    TClasseForm ClasseOperatori() override;
    TClasseForm ClasseArchivioSupporto() override;
    // The list-print form, made at the first print and kept for the whole run.
    QWidget* GetFormFastReport() override;
    // The document form, made at the first document and kept for the whole run.
    QWidget* GetFormRTFReport() override;
    QString GetTitolo() override { return QStringLiteral("Quorvata - Gestione medico del lavoro"); }
    int GetCodiceProgramma() override { return 39; }
    QString GetNomeProgramma() override { return QStringLiteral("Quorvata"); }
    QString GetVersione() override { return QStringLiteral("1.14"); }
    QString GetFileHelp() override;
    bool VerificaAziendaAnno() override { return false; }
    QString GetIntestazioneStampe() override;

protected:
    void PreparaQueryMaster() override;

private:
    QPointer<TfrmFastReport> frmFastReport;
    QPointer<TfrmRTFReport> frmRTFReport;
};
