#pragma once

#include "dialogSelezioneMultiplaBase.h"

class Dataset;
class DbTransaction;

// The duties to add something to: the generic duties of the catalogue, or with a line
// SIGLAAZIENDA=<company> that company's duties. Seleziona answers the duty code of each ticked one.
class TdlgSelezioneMansioni : public TdlgSelezioneMultiplaBASE {
    Q_OBJECT
public:
    explicit TdlgSelezioneMansioni(QWidget* parent = nullptr);

    bool Seleziona(QStringList& Parametri) override;

    DbTransaction* Tran = nullptr;
    Dataset* Query;
    Dataset* QueryAzienda;
};
