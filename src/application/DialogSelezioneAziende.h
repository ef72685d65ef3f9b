#pragma once

#include "dialogSelezioneMultiplaBase.h"

class Dataset;
class DbTransaction;

// "Sincronizzare con le aziende...": the companies, shown by their user code and name. Seleziona
// needs no filter line and answers the SIGLA (the key the procedures take) of each ticked one.
class TdlgSelezioneAziende : public TdlgSelezioneMultiplaBASE {
    Q_OBJECT
public:
    explicit TdlgSelezioneAziende(QWidget* parent = nullptr);

    bool Seleziona(QStringList& Parametri) override;

    DbTransaction* Tran = nullptr;
    Dataset* Query;
};
