#pragma once

#include "InfoBase.h"

class Dataset;

// "Aggiornamenti applicati": the database updates recorded in AGGIORNAMENTI, by name and date.
class TdlgInfoAggiornamenti : public TfrmInfoBASE {
    Q_OBJECT
public:
    explicit TdlgInfoAggiornamenti(QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("NOMEFILE"); }
    QString NomeTabella() override { return {}; }
    bool MostraDettagli() override { return false; }

    // Opens the list and shows it modally.
    int Mostra();

    Dataset* Aggiornamenti;
};
