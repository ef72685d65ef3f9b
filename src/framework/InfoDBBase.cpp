/*
 * Builds the workspace dialog as an outer caption panel holding three captioned form panels of
 * selectable labels. FormCreate later fills them from the main window, the database client library
 * and a run of gbak. The four path labels are watched by the dialog's event filter, so a mouse
 * release on any of them opens the related folder through UiServices. Until FormCreate runs, most
 * labels are empty and the gbak ones read "non specificato".
 */
#include "InfoDBBase.h"

#include "HeaderBase.h"
#include "KxCapPnl.h"
#include "MasterBase.h"
#include "Utilita.h"
#include "core/Paths.h"
#include "core/UiServices.h"
#include "db/Dataset.h"
#include "db/fb/Engine.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const char* const NonSpecificato = "non specificato";

// Returns a captioned panel with its button hidden, and passes back the form layout of its body
// through campi. The caller reuses campi for the rows that follow.
TKXCaptionPanel* Pannello(QWidget* parent, const QString& titolo, QFormLayout*& campi)
{
    auto* pannello = new TKXCaptionPanel(parent);
    pannello->SetCaption(titolo);
    pannello->SetButtonVisible(false);
    campi = new QFormLayout(pannello->CreateBody());
    return pannello;
}

// Adds one form row: the caption text on the left, and on the right a mouse-selectable value label
// named nome that starts as valore.
QLabel* Etichetta(QFormLayout* campi, const char* nome, const QString& testo, const QString& valore = {})
{
    auto* etichetta = new QLabel(valore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    campi->addRow(testo, etichetta);
    return etichetta;
}

} // namespace

TfrmInfoDBBase::TfrmInfoDBBase(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfoDBBase"));
    setWindowTitle(QStringLiteral("Area di lavoro"));
    auto* esterno = new TKXCaptionPanel(this);
    esterno->SetCaption(QStringLiteral(" Informazioni archivio ed area di lavoro"));
    esterno->SetButtonVisible(false);
    QWidget* corpo = esterno->CreateBody();
    auto* colonna = new QVBoxLayout(corpo);

    QFormLayout* campi = nullptr;
    colonna->addWidget(Pannello(corpo, QStringLiteral(" Programma"), campi));
    lblInfoProgramma = Etichetta(campi, "lblInfoProgramma", QStringLiteral("Versione"));
    lblPercorsoProgramma = Etichetta(campi, "lblPercorsoProgramma", QStringLiteral("Percorso"));
    colonna->addWidget(Pannello(corpo, QStringLiteral(" Archivio"), campi));
    lblInfoArchivio = Etichetta(campi, "lblInfoArchivio", QStringLiteral("Versione"));
    lblPercorsoArchivio = Etichetta(campi, "lblPercorsoArchivio", QStringLiteral("Percorso"));
    lblProtocollo = Etichetta(campi, "lblProtocollo", QStringLiteral("Protocollo"));
    colonna->addWidget(Pannello(corpo, QStringLiteral(" Gestore libreria archivi"), campi));
    lblInfoInterbase = Etichetta(campi, "lblInfoInterbase", QStringLiteral("Versione"));
    lblPercorsoGDS = Etichetta(campi, "lblPercorsoGDS", QStringLiteral("Percorso"));
    lblInfoGBAK = Etichetta(campi, "lblInfoGBAK", QStringLiteral("GBAK"), QString::fromLatin1(NonSpecificato));
    lblPercorsoGBAK = Etichetta(campi, "lblPercorsoGBAK", QStringLiteral("Percorso"), QString::fromLatin1(NonSpecificato));
    btnOK = new QPushButton(QStringLiteral("OK"), corpo);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    colonna->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Each path label gets a hand cursor and this dialog as its event filter, which turns a
    // release on the label into lblPercorsoProgrammaClick.
    for (QLabel* percorso : {lblPercorsoProgramma, lblPercorsoArchivio, lblPercorsoGDS, lblPercorsoGBAK}) {
        percorso->setCursor(Qt::PointingHandCursor);
        percorso->installEventFilter(this);
    }
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(esterno);
    resize(520, 420);
}

void TfrmInfoDBBase::FormCreate()
{
    TfrmMasterBASE* master = FormMaster();
    // A Linux executable has no version resource: the program answers its own version.
    lblInfoProgramma->setText(master ? master->GetVersione() : QString());
    lblPercorsoProgramma->setText(QDir::toNativeSeparators(Paths::programDir()));

    if (master) {
        Dataset* versione = master->qryVersione;
        const bool chiusa = !versione->isOpen();
        if (chiusa)
            versione->open();
        // A negative recNo is taken as no current row, and then the archive version label is left
        // unchanged.
        if (versione->recNo() >= 0)
            lblInfoArchivio->setText(master->FormattaVersioneDB(versione->fieldByName(QStringLiteral("MAJOR"))->asInteger(),
                                                                versione->fieldByName(QStringLiteral("MINOR"))->asInteger(),
                                                                versione->fieldByName(QStringLiteral("DATA"))->value().toDate()));
        versione->close();
        const TParametriConnessione& connessione = master->ParametriConnessione();
        lblPercorsoArchivio->setText(connessione.Path);
        // Any protocol other than Locale is shown as TCP_IP.
        lblProtocollo->setText(connessione.Protocollo == ProtocolloConnessione::Locale ? QStringLiteral("Local")
                                                                                     : QStringLiteral("TCP_IP"));
    }

    const fb::ClientLibrary libreria = fb::clientLibrary();
    lblInfoInterbase->setText(libreria.version);
    lblPercorsoGDS->setText(libreria.file);

    // The folder set in the parameters, else the running server's, else the one on the PATH.
    const QString cartella = Utilita::CartellaGBAK(master ? master->GetParametri().CartellaGBAK : QString());
    // With no folder found, both gbak labels keep "non specificato"; with a folder but no version
    // read, only the path label changes.
    if (!cartella.isEmpty()) {
        const QString versioneGbak = VersioneGBAK(cartella + QString::fromLatin1(Utilita::NomeGBAK));
        if (!versioneGbak.isEmpty())
            lblInfoGBAK->setText(versioneGbak);
        lblPercorsoGBAK->setText(cartella);
    }
}

QString TfrmInfoDBBase::VersioneGBAK(const QString& Programma)
{
    QProcess gbak;
    // -z makes gbak print its version. Both output streams are read below, since the text may come
    // on either.
    gbak.start(Programma, {QStringLiteral("-z")});
    // It only prints its version and stops: a moment is enough.
    if (!gbak.waitForFinished(5000)) {
        // After the 5-second timeout the process is killed and waited for before the empty result
        // is returned.
        gbak.kill();
        gbak.waitForFinished();
        return {};
    }
    const QString uscita = QString::fromLocal8Bit(gbak.readAllStandardOutput() + gbak.readAllStandardError());
    // Takes the first run of non-space characters after the word "version" and whitespace; for
    // example, "gbak version X-1.2" yields "X-1.2".
    const QRegularExpressionMatch versione = QRegularExpression(QStringLiteral("version\\s+(\\S+)")).match(uscita);
    return versione.hasMatch() ? versione.captured(1) : QString();
}

void TfrmInfoDBBase::lblPercorsoProgrammaClick(QLabel* Etichetta)
{
    QString cartella = Paths::fromStored(Etichetta->text());
    // For example, an archive path /dati/ditta.fdb gives /dati, while the program path is already
    // a folder and is kept whole. A path with no '/' gives an index of -1, and left(-1) returns
    // the whole string.
    if (Etichetta != lblPercorsoProgramma)
        cartella = cartella.left(cartella.lastIndexOf(QLatin1Char('/')));
    UiServices::instance().explore(cartella);
}

bool TfrmInfoDBBase::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse releases on a watched label are consumed; every other event or object goes on to
    // the base filter.
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* etichetta = qobject_cast<QLabel*>(watched)) {
            lblPercorsoProgrammaClick(etichetta);
            return true;
        }
    return QDialog::eventFilter(watched, event);
}
