#pragma once

#include "Base.h"

#include <QStringList>

class QLineEdit;
class QPlainTextEdit;

// The single-page archive form that serves several code-and-description tables: its detail panel
// holds ready-made layouts as hidden sheets of PageC, and the descendant shows the one that fits
// the table chosen at run time by an archive number.
//
// A descendant overrides ImpostaArchivio: after the inherited one it sets the SQL of Query for the
// archive, shows its sheet and then calls ApriArchivioScelto. The main window's ApriForm runs
// Inizializza, which creates the form and then chooses the archive of its first value.
class TfrmArchivioGenericoBASE : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmArchivioGenericoBASE(QWidget* parent = nullptr);

    // The second phase of the creation, for ApriForm: FormCreate, then ImpostaArchivio with the
    // first value.
    static void Inizializza(QWidget* form, const QVariantList& valori);
    void FormCreate() override;

    // Remembers the archive; a form showing tsGenerico needs only one line of edits.
    virtual void ImpostaArchivio(int Archivio);
    int Archivio() const { return FArchivio; }

    // Shows one sheet of PageC, the others hidden.
    void MostraPagina(QWidget* Pagina);

    QWidget* tsGenerico = nullptr;
    QLineEdit* eDescrizione = nullptr;
    QWidget* tsNote = nullptr;
    QLineEdit* eDescrizioneNote = nullptr;
    QLineEdit* eNoteBrevi = nullptr;
    QPlainTextEdit* mNote = nullptr;

protected:
    // The chosen archive is ready: Ds takes the main query, which opens with the grid showing only
    // the given columns, and the shared bars and the title bar's caption follow.
    void ApriArchivioScelto(const QStringList& ColonneGriglia = {QStringLiteral("DESCRIZIONE")});

private:
    int FArchivio = -1;
};
