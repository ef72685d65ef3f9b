/*
 * A concrete main window for tests. The form-class hooks return empty classes and the form getters
 * return null, so the framework gets no product form from them. Title, name, version and program
 * code 7 are fixed values. The initial catalogues are COMUNI and CODICI_IVA.
 */
#pragma once

#include "MasterBase.h"

// The framework's main window with the least a product must answer.
class TMasterProva : public TfrmMasterBASE {
public:
    // Every table name maps to 0.
    int GetNumeroTabella(const QString&) override { return 0; }
    TClasseForm ClasseOpzioni() override { return {}; }
    TClasseForm ClasseSelezioneAziendaAnno() override { return {}; }
    TClasseForm ClasseSelezioneAnno() override { return {}; }
    TClasseForm ClasseSelezioneAzienda() override { return {}; }
    TClasseForm ClasseMenu() override { return {}; }
    TClasseForm ClassePrimoAvvio() override { return {}; }
    TClasseForm ClasseSelezioneUtente() override { return {}; }
    TClasseForm ClasseStampaAnagrafica() override { return {}; }
    QWidget* GetFormAbout() override { return nullptr; }
    TClasseForm ClasseZoom() override { return {}; }
    TClasseForm ClasseOperatori() override { return {}; }
    QWidget* GetFormFastReport() override { return nullptr; }
    QWidget* GetFormRTFReport() override { return nullptr; }
    // "Prova" serves as both title and program name.
    QString GetTitolo() override { return QStringLiteral("Prova"); }
    int GetCodiceProgramma() override { return 7; }
    QString GetNomeProgramma() override { return QStringLiteral("Prova"); }
    QString GetVersione() override { return QStringLiteral("0.1"); }
    QString GetFileHelp() override { return {}; }
    // The product's initial archive is the one the tests restore.
    QStringList GetCataloghiIniziali() override { return {QStringLiteral("COMUNI"), QStringLiteral("CODICI_IVA")}; }
};
