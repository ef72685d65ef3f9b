/*
 * Reads, edits and launches the five user tools kept in Strumenti.INI. The StrumentiUtente helpers
 * name the file, its one section and the numbered keys. Avvia reads one path and either hands it
 * to the desktop or starts it. TfrmStrumenti fills its edits from the file when built and writes
 * them all back in a single save when OK is pressed.
 */
#include "Strumenti.h"

#include "EditExt.h"
#include "EditPercorso.h"
#include "PulsantiDialogo.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/UiServices.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace StrumentiUtente {

QString NomeFile()
{
    return Paths::programFile(QStringLiteral("Strumenti.INI"));
}

QString Sezione()
{
    return QStringLiteral("Strumenti");
}

QString ChiaveNome(int n)
{
    return QStringLiteral("eNome%1_Text").arg(n);
}

QString ChiavePercorso(int n)
{
    return QStringLiteral("FileNameEdit%1_Text").arg(n);
}

void Avvia(int n)
{
    // A missing path key reads as the placeholder caption, so an absent key, an empty value and
    // the placeholder itself all leave the slot doing nothing.
    const QString valore = IniFile(NomeFile()).readString(Sezione(), ChiavePercorso(n), QString::fromLatin1(Vuoto));
    if (valore.isEmpty() || valore == QLatin1String(Vuoto))
        return;
    // The stored text is turned back into a usable path before it is tested. The checks run in
    // this order: folder, non-executable file, missing path, and last an executable, which is
    // started from its absolute path with no arguments.
    const QString percorso = Paths::fromStored(valore);
    const QFileInfo info(percorso);
    UiServices& ui = UiServices::instance();
    // Folders and documents go to the desktop, which says itself when it cannot open them.
    if (info.isDir())
        ui.explore(percorso);
    else if (info.isFile() && !info.isExecutable())
        ui.openFile(percorso);
    else if (!info.isFile())
        ui.error(QStringLiteral("Impossibile trovare il programma indicato:\r\n\r\n") + percorso);
    else if (!ui.startProgram(info.absoluteFilePath(), {}))
        ui.error(QStringLiteral("Impossibile avviare il programma indicato:\r\n\r\n") + percorso);
}

} // namespace StrumentiUtente

TfrmStrumenti::TfrmStrumenti(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStrumenti"));
    setWindowTitle(QStringLiteral("Configurazione strumenti esterni"));

    auto* colonna = new QVBoxLayout(this);
    auto* gruppo = new QGroupBox(QStringLiteral(" Strumenti "));
    colonna->addWidget(gruppo);
    auto* griglia = new QGridLayout(gruppo);
    griglia->addWidget(new QLabel(QStringLiteral("Nome")), 0, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Percorso")), 0, 1);
    // Row 0 holds the headings, so tool i sits on grid row i + 1; object names, like the INI keys,
    // count tools from 1.
    for (int i = 0; i < StrumentiUtente::Numero; ++i) {
        eNome[i] = new TEditExt;
        eNome[i]->setObjectName(QStringLiteral("eNome%1").arg(i + 1));
        eNome[i]->setMaxLength(20);
        FilenameEdit[i] = new TEditPercorso(TEditPercorso::File, QStringLiteral("Seleziona il programma"));
        FilenameEdit[i]->setObjectName(QStringLiteral("FilenameEdit%1").arg(i + 1));
        FilenameEdit[i]->setMinimumWidth(320);
        griglia->addWidget(eNome[i], i + 1, 0);
        griglia->addWidget(FilenameEdit[i], i + 1, 1);
    }
    FilenameEdit[0]->SetAccettaFile(true);

    AggiungiOkAnnulla(*this, *colonna, [this] { return btnOKClick(); }, btnOK, btnAnnulla);

    // Runs last because it fills every edit the loop above builds.
    FormCreate();
}

void TfrmStrumenti::FormCreate()
{
    using namespace StrumentiUtente;
    const IniFile ini(NomeFile());
    for (int i = 0; i < Numero; ++i) {
        // A missing caption shows the placeholder, while a missing path is read with no default
        // given.
        eNome[i]->setText(ini.readString(Sezione(), ChiaveNome(i + 1), QString::fromLatin1(Vuoto)));
        FilenameEdit[i]->SetText(ini.readString(Sezione(), ChiavePercorso(i + 1)));
    }
}

bool TfrmStrumenti::btnOKClick()
{
    using namespace StrumentiUtente;
    IniFile ini(NomeFile());
    // All ten values are set in the IniFile object first and reach the disk only through the
    // single save below; a failed save is reported with the file's name and answers false.
    for (int i = 0; i < Numero; ++i) {
        ini.writeString(Sezione(), ChiaveNome(i + 1), eNome[i]->text());
        ini.writeString(Sezione(), ChiavePercorso(i + 1), FilenameEdit[i]->Text());
    }
    if (!ini.save()) {
        UiServices::instance().error(QStringLiteral("Impossibile salvare gli strumenti nel file:\r\n\r\n") + ini.fileName());
        return false;
    }
    return true;
}
