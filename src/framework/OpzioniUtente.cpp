/*
 * Builds the dialog that edits this computer's settings in Opzioni.INI, reading the file when it
 * opens and writing it on OK. The constructor creates the widgets, places them in titled groups,
 * adds OK and Annulla and then calls FormCreate, which fills every field from the file and
 * remembers the server and path shown. btnOKClick writes the fields back and saves the file. Only
 * after a successful save does it record whether the server or path changed, which
 * ConnessioneCambiata then reports; a failed save returns false and the dialog stays open.
 */
#include "OpzioniUtente.h"

#include "EditExt.h"
#include "EditPercorso.h"
#include "PulsantiDialogo.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Adds a titled group box to the column and returns its form layout, so each call site only adds
// rows.
QFormLayout* Gruppo(QVBoxLayout& colonna, const char* titolo)
{
    auto* gruppo = new QGroupBox(QString::fromUtf8(titolo));
    auto* campi = new QFormLayout(gruppo);
    colonna.addWidget(gruppo);
    return campi;
}

TEditExt* EditIntero(const char* nome)
{
    auto* edit = new TEditExt;
    edit->setObjectName(QString::fromLatin1(nome));
    edit->SetDataType(dtInteger);
    edit->SetAlignment(Vcl::taRightJustify);
    return edit;
}

// A letterhead height: the number typed, the key's default when it is not a number.
int Altezza(const QLineEdit& edit, const ChiaveOpzioni& chiave)
{
    // Trimming first lets " 120 " give 120; "12a" or an empty field fails toInt and gives the
    // default, 150 for the top or 100 for the bottom.
    bool numero = false;
    const int valore = edit.text().trimmed().toInt(&numero);
    return numero ? valore : chiave.predefinito().toInt();
}

// An empty text removes the key instead of storing an empty value, so the next reading falls back
// to the reader's default; only server and path use this.
void ScriviOCancella(IniFile& ini, const ChiaveOpzioni& chiave, const QString& testo)
{
    if (testo.isEmpty())
        ini.deleteKey(chiave.sezione(), chiave.chiave());
    else
        ini.writeString(chiave.sezione(), chiave.chiave(), testo);
}

} // namespace

TfrmOpzioniUtente::TfrmOpzioniUtente(QWidget* parent, const ElencoStampanti& stampanti)
    : QDialog(parent), FStampanti(stampanti)
{
    setObjectName(QStringLiteral("frmOpzioniUtente"));
    setWindowTitle(QStringLiteral("Configurazione opzioni utente locale"));

    eServer = new TEditExt;
    eServer->setObjectName(QStringLiteral("eServer"));
    eServer->setMaxLength(20);
    ePath = new QLineEdit;
    ePath->setObjectName(QStringLiteral("ePath"));
    ePercorsoGBak = new QLineEdit;
    ePercorsoGBak->setObjectName(QStringLiteral("ePercorsoGBak"));
    eTopCartaIntestata = EditIntero("eTopCartaIntestata");
    eBottomCartaIntestata = EditIntero("eBottomCartaIntestata");
    cboStampante = new QComboBox;
    cboStampante->setObjectName(QStringLiteral("cboStampante"));
    // The background is a single file chosen through a JPG filter, starting in the program folder;
    // the remote backups are a folder, starting in its BAK subfolder.
    ePercorsoSfondo = new TEditPercorso(TEditPercorso::File, QStringLiteral("Seleziona immagine"));
    ePercorsoSfondo->setObjectName(QStringLiteral("ePercorsoSfondo"));
    ePercorsoSfondo->SetFiltro(QStringLiteral("Immagini JPG (*.JPG *.jpg)"));
    ePercorsoSfondo->SetCartellaIniziale(Paths::programDir());
    ePercorsoSfondo->Pulsante->setToolTip(QStringLiteral("Carica immagine"));
    ePercorsoBAK = new TEditPercorso(TEditPercorso::Cartella,
                                     QStringLiteral("Selezionare la cartella predefinita delle copie di sicurezza"));
    ePercorsoBAK->setObjectName(QStringLiteral("ePercorsoBAK"));
    ePercorsoBAK->SetCartellaIniziale(Paths::programDir() + QStringLiteral("/BAK/"));
    ePercorsoBAK->Pulsante->setToolTip(QStringLiteral("Seleziona cartella"));
    cboModalitaFinestre = new QComboBox;
    cboModalitaFinestre->setObjectName(QStringLiteral("cboModalitaFinestre"));
    // The entries' indexes 0, 1 and 2 are the FINESTRE values that FormCreate selects and
    // btnOKClick writes.
    cboModalitaFinestre->addItems({QStringLiteral("Fisse"), QStringLiteral("Espandibili"), QStringLiteral("Schermo intero")});
    chkToolbars = new QCheckBox(QStringLiteral("Visualizza comandi come barre"));
    chkToolbars->setObjectName(QStringLiteral("chkToolbars"));

    auto* colonna = new QVBoxLayout(this);
    QFormLayout* server = Gruppo(*colonna, " Opzioni server e connessione ");
    server->addRow(QStringLiteral("Server"), eServer);
    server->addRow(QStringLiteral("Percorso archivio"), ePath);
    server->addRow(QStringLiteral("Cartella GBAK"), ePercorsoGBak);
    Gruppo(*colonna, " Stampante predefinita ")->addRow(cboStampante);
    QFormLayout* carta = Gruppo(*colonna, " Opzioni carta intestata ");
    carta->addRow(QStringLiteral("Altezza intestazione"), eTopCartaIntestata);
    carta->addRow(QStringLiteral("Altezza piede pagina"), eBottomCartaIntestata);
    QFormLayout* schermata = Gruppo(*colonna, " Opzioni schermata principale ");
    schermata->addRow(QStringLiteral("Percorso immagine sfondo"), ePercorsoSfondo);
    schermata->addRow(QStringLiteral("Percorso copie sicurezza remote"), ePercorsoBAK);
    QFormLayout* modalita = Gruppo(*colonna, " Modalità schermate programma ");
    modalita->addRow(cboModalitaFinestre);
    modalita->addRow(chkToolbars);

    // OK runs btnOKClick and closes the dialog only when it returns true; the two buttons come
    // back in btnOK and btnAnnulla.
    AggiungiOkAnnulla(*this, *colonna, [this] { return btnOKClick(); }, btnOK, btnAnnulla);

    FormCreate();
}

void TfrmOpzioniUtente::FormCreate()
{
    const IniFile ini(OpzioniProgramma::NomeFile());
    // Plain keys are read with an empty default, not the key's own: a file without SERVER shows an
    // empty field rather than 127.0.0.1.
    auto leggi = [&ini](const ChiaveOpzioni& chiave, const QString& predefinito = {}) {
        return ini.readString(chiave.sezione(), chiave.chiave(), predefinito);
    };
    eServer->setText(leggi(Opzioni::Server));
    ePath->setText(leggi(Opzioni::Path));
    ePercorsoGBak->setText(leggi(Opzioni::Gbak));
    eTopCartaIntestata->setText(QString::number(Opzioni::leggiIntero(ini, Opzioni::AltezzaTop)));
    eBottomCartaIntestata->setText(QString::number(Opzioni::leggiIntero(ini, Opzioni::AltezzaBottom)));

    // The saved name is matched case-blind among the printers given to the constructor, else the
    // default printer is taken; a name missing from the list makes indexOf give -1, which leaves
    // nothing selected.
    cboStampante->addItems(FStampanti.Nomi);
    const QString stampante = OpzioniProgramma::SelezionaStampante(OpzioniProgramma::LeggiStampante(ini), FStampanti);
    cboStampante->setCurrentIndex(int(FStampanti.Nomi.indexOf(stampante)));

    ePercorsoSfondo->SetText(leggi(Opzioni::Sfondo));
    ePercorsoBAK->SetText(leggi(Opzioni::Bak));
    // A value outside the list leaves it without a selection.
    const int finestre = ini.readInteger(Opzioni::Finestre.sezione(), Opzioni::Finestre.chiave(), 1);
    cboModalitaFinestre->setCurrentIndex(finestre >= 0 && finestre <= 2 ? finestre : -1);
    chkToolbars->setChecked(Opzioni::leggiBool(ini, Opzioni::Toolbars));

    // The values shown at opening, compared at OK to set FConnessioneCambiata.
    FServer = eServer->text();
    FPath = ePath->text();
}

bool TfrmOpzioniUtente::btnOKClick()
{
    IniFile ini(OpzioniProgramma::NomeFile());
    // Server and path are deleted when empty; the other text keys are written as they are, empty
    // included.
    ScriviOCancella(ini, Opzioni::Server, eServer->text());
    ScriviOCancella(ini, Opzioni::Path, ePath->text());
    ini.writeString(Opzioni::Gbak.sezione(), Opzioni::Gbak.chiave(), ePercorsoGBak->text());
    ini.writeInteger(Opzioni::AltezzaTop.sezione(), Opzioni::AltezzaTop.chiave(), Altezza(*eTopCartaIntestata, Opzioni::AltezzaTop));
    ini.writeInteger(Opzioni::AltezzaBottom.sezione(), Opzioni::AltezzaBottom.chiave(),
                     Altezza(*eBottomCartaIntestata, Opzioni::AltezzaBottom));
    // With no printer selected currentText is empty, and an empty name is stored.
    ini.writeString(Opzioni::Stampante.sezione(), Opzioni::Stampante.chiave(), cboStampante->currentText());
    ini.writeString(Opzioni::Sfondo.sezione(), Opzioni::Sfondo.chiave(), ePercorsoSfondo->Text());
    ini.writeString(Opzioni::Bak.sezione(), Opzioni::Bak.chiave(), ePercorsoBAK->Text());
    // The selected index 0 to 2 is stored; with no selection -1 is written.
    ini.writeInteger(Opzioni::Finestre.sezione(), Opzioni::Finestre.chiave(), cboModalitaFinestre->currentIndex());
    ini.writeBool(Opzioni::Toolbars.sezione(), Opzioni::Toolbars.chiave(), chkToolbars->isChecked());
    // Nothing reaches the disk before save; on failure the flag keeps its previous value and false
    // keeps the dialog open.
    if (!ini.save()) {
        UiServices::instance().error(QStringLiteral("Impossibile salvare le opzioni nel file:\r\n\r\n") + ini.fileName());
        return false;
    }
    FConnessioneCambiata = eServer->text() != FServer || ePath->text() != FPath;
    return true;
}
