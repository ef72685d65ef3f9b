#pragma once

#include "ArchivioSupportoBase.h"

// The product's support archives for the workers archive: the current company's departments
// (TTabella::AziendeReparti) and duties (TTabella::AziendeMansioni).
class TfrmArchivioSupporto : public TfrmArchivioSupportoBASE {
    Q_OBJECT
public:
    explicit TfrmArchivioSupporto(QWidget* parent = nullptr);

    void ImpostaArchivio(QWidget* Chiamante, int Archivio, const QString& Mappa) override;

    Dataset* Aziende = nullptr;
    DataSource* DsAziendeSupporto = nullptr;
    Dataset* RepartiAzienda = nullptr;
    Dataset* MansioniAzienda = nullptr;
};
