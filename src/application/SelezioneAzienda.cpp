/*
 * Fills in the two selection windows. Each shows one grid column and a set of detail lines that
 * pair a heading with a field. The company window shows SIGLAUTENTE, name and notes.
 */
#include "SelezioneAzienda.h"

TfrmSelezioneAzienda::TfrmSelezioneAzienda(QWidget* parent) : TfrmSelezioneAziendaBASE(parent)
{
    setObjectName(QStringLiteral("frmSelezioneAzienda"));
    ColonneGriglia({QStringLiteral("SIGLAUTENTE")});
    AggiungiDettaglio(QStringLiteral("Sigla"), QStringLiteral("SIGLAUTENTE"));
    AggiungiDettaglio(QStringLiteral("Ragione sociale"), QStringLiteral("RAGIONESOCIALE"));
    AggiungiDettaglio(QStringLiteral("Note brevi"), QStringLiteral("NOTEBREVI"));
    AggiungiDettaglio(QStringLiteral("Note estese"), QStringLiteral("NOTE"));
}

TfrmSelezioneAnno::TfrmSelezioneAnno(QWidget* parent) : TfrmSelezioneAnnoBASE(parent)
{
    setObjectName(QStringLiteral("frmSelezioneAnno"));
    // Only the year window sets its title here; the company window keeps whatever title its base
    // gives it.
    setWindowTitle(QStringLiteral("Selezione esercizio fiscale"));
    ColonneGriglia({QStringLiteral("ANNO")});
    AggiungiDettaglio(QStringLiteral("Anno"), QStringLiteral("ANNO"));
    AggiungiDettaglio(QStringLiteral("Note brevi"), QStringLiteral("NOTEBREVI"));
    AggiungiDettaglio(QStringLiteral("Note estese"), QStringLiteral("NOTE"));
}
