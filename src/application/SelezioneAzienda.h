#pragma once

#include "SelezioneBase.h"

// The company selection with the company's code, name and notes.
class TfrmSelezioneAzienda : public TfrmSelezioneAziendaBASE {
    Q_OBJECT
public:
    explicit TfrmSelezioneAzienda(QWidget* parent = nullptr);
};

// "Selezione esercizio fiscale": the year selection with the year's notes.
class TfrmSelezioneAnno : public TfrmSelezioneAnnoBASE {
    Q_OBJECT
public:
    explicit TfrmSelezioneAnno(QWidget* parent = nullptr);
};
