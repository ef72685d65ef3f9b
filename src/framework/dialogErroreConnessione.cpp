/*
 * Builds the connection-failure dialog and fills its explanation label from a rich-text template.
 * The template's %1 to %3 become links whose href is a Link number, and %4 receives the
 * concatenation of Posti, the dynamic places. The constructor puts the main window's reported
 * cause in Posti[3]; the "avviare" link runs Verifiche, which rebuilds Posti from two checks and a
 * file test and renders again through AggiornaTesto. AdattaAvvisi keeps the label as tall as its
 * wrapped text, after each new text and on every resize through the event filter.
 */
#include "dialogErroreConnessione.h"

#include "HeaderBase.h"
#include "KxCapPnl.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "Utilita.h"
#include "VRKFormCaption.h"
#include "core/CommandIcons.h"
#include "core/Paths.h"
#include "core/Vcl.h"
#include "db/DbConnection.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QToolButton>

#include <algorithm>

namespace {

// The link label's text as stored; %1 to %3 are the links, %4 the dynamic places.
constexpr int AltezzaAvvisi = 300;

// Stored as UTF-8 bytes and read with fromUtf8 in AggiornaTesto, so the accented letters survive.
const char* const TestoAvvisi =
    "<b>Non è stato possibile connettersi all'archivio del programma.</b><br><br>"
    "Il problema potrebbe derivare da diverse cause."
    "<p>"
    "Se l'archivio è stato rinominato, si può provare a %1 un altro. "
    "<p>Si possono %2 una serie di verifiche per risolvere il problema "
    "oppure procedere al %3 di una <i>copia di sicurezza</i> precedentemente conservata."
    "<p>"
    "%4";

// Why the main window could not connect, where it knows: told as the dialog opens, so the user
// reads it before any check.
QString PostoCausa()
{
    // No main window, or no stored cause, leaves this place empty.
    const TfrmMasterBASE* master = FormMaster();
    const QString causa = master ? master->CausaConnessione() : QString();
    // The cause is HTML-escaped so it shows literally in the rich-text label, and its line breaks
    // become <br>: "a<b" on one line and "c" on the next give "<p>Causa: <b>a&lt;b<br>c</b>".
    return causa.isEmpty() ? QString()
                           : QStringLiteral("<p>Causa: <b>") + causa.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                                 + QStringLiteral("</b>");
}

QString Collegamento(int numero, const QString& testo)
{
    // The href is just the number; linkActivated hands it back and connectSignals turns it into
    // the Link value with toInt.
    return QStringLiteral("<a href=\"%1\" style=\"font-weight:bold; text-decoration:underline\">%2</a>")
        .arg(numero)
        .arg(testo);
}

} // namespace

TdlgErroreConnessione::TdlgErroreConnessione(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , Posti(NumeroPosti)
{
    setObjectName(QStringLiteral("dlgErroreConnessione"));
    createControls();
    layoutControls();
    connectSignals();
    // Set after the controls exist, since AggiornaTesto writes into JvLinkLabel1.
    Posti[3] = PostoCausa();
    AggiornaTesto();
}

void TdlgErroreConnessione::createControls()
{
    pnlTop = new Vcl::Panel(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    CaptionIcona = new QLabel(pnlTop);
    CaptionIcona->setObjectName(QStringLiteral("CaptionIcona"));
    Linea = new QFrame(pnlTop);
    Linea->setObjectName(QStringLiteral("Linea"));
    btnEsci = new QToolButton(pnlTop);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    FormCaption = new TVRKFormCaption(pnlTop, this);
    FormCaption->setObjectName(QStringLiteral("FormCaption"));
    Icona = new QLabel(this);
    Icona->setObjectName(QStringLiteral("Icona"));
    pnlAvvisi = new TKXCaptionPanel(this);
    pnlAvvisi->setObjectName(QStringLiteral("pnlAvvisi"));
    JvLinkLabel1 = new QLabel(pnlAvvisi);
    JvLinkLabel1->setObjectName(QStringLiteral("JvLinkLabel1"));
    pnlControlli = new TScrollPanel(pnlAvvisi);
    pnlControlli->setObjectName(QStringLiteral("pnlControlli"));
}

void TdlgErroreConnessione::layoutControls()
{
    setWindowTitle(QStringLiteral("Errore connessione"));
    resize(658, 484);
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(13);
    setFont(carattere);

    auto* docking = new Vcl::AlignLayout(this);
    docking->setContentsMargins(0, 0, 0, 0);
    pnlTop->resize(pnlTop->width(), 50);
    pnlTop->SetColor(0x00CEFFCE);
    pnlTop->SetBevelOuter(Vcl::bvNone);
    Vcl::SetAlign(pnlTop, Vcl::alTop);
    QFont titolo(QStringLiteral("Arial"));
    titolo.setPixelSize(16);
    titolo.setBold(true);
    CaptionIcona->setFont(titolo);
    CaptionIcona->setText(QStringLiteral("-"));
    CaptionIcona->setStyleSheet(QStringLiteral("color: navy"));
    CaptionIcona->setGeometry(8, 14, 400, 22);
    Linea->setFrameStyle(QFrame::HLine | QFrame::Plain);
    Linea->setFixedHeight(1);
    Vcl::SetAlign(Linea, Vcl::alBottom);
    btnEsci->setText(QStringLiteral("Esci"));
    btnEsci->setToolTip(QStringLiteral("Chiudi la schermata"));
    btnEsci->setAutoRaise(true);
    btnEsci->resize(75, 49);
    Vcl::SetAlign(btnEsci, Vcl::alRight);
    FormCaption->SetHideWindowCaption(true);
    FormCaption->SetActive(true);

    Icona->resize(180, 400);
    Icona->setAlignment(Qt::AlignCenter);
    // The picture is looked up by the label's object name, so a new object name means a different
    // picture.
    Icona->setPixmap(CommandIcons::icon(Icona->objectName()).pixmap(128, 128));
    Vcl::SetAlign(Icona, Vcl::alLeft);

    pnlAvvisi->SetCaption(QStringLiteral(" ATTENZIONE!!!!"));
    QFont avvisi(QStringLiteral("Arial"));
    avvisi.setBold(true);
    pnlAvvisi->SetCaptionFont(avvisi);
    pnlAvvisi->SetColor(0x00C8FFFF);
    Vcl::SetAlign(pnlAvvisi, Vcl::alClient);

    QFont collegamenti(QStringLiteral("Tahoma"));
    collegamenti.setPixelSize(13);
    JvLinkLabel1->setFont(collegamenti);
    JvLinkLabel1->setTextFormat(Qt::RichText);
    JvLinkLabel1->setWordWrap(true);
    JvLinkLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    JvLinkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    JvLinkLabel1->setContentsMargins(6, 6, 6, 6);
    // AltezzaAvvisi is the least height; AdattaAvvisi only grows the label from here.
    JvLinkLabel1->resize(JvLinkLabel1->width(), AltezzaAvvisi);
    Vcl::SetAlign(JvLinkLabel1, Vcl::alTop);
    Vcl::SetAlign(pnlControlli, Vcl::alClient);
}

void TdlgErroreConnessione::connectSignals()
{
    // The checks' results lengthen the text, whose last lines would be cut at the stored height.
    JvLinkLabel1->installEventFilter(this);
    connect(btnEsci, &QToolButton::clicked, this, &TdlgErroreConnessione::btnEsciClick);
    connect(JvLinkLabel1, &QLabel::linkActivated, this,
            [this](const QString& link) { JvLinkLabel1LinkClick(link.toInt()); });
}

void TdlgErroreConnessione::JvLinkLabel1LinkClick(int LinkNumber)
{
    switch (LinkNumber) {
    case LinkSeleziona:
        // Choosing another archive does not close the dialog; the user can still run the checks or
        // restore.
        if (TfrmMasterBASE* master = FormMaster())
            master->SelezionaArchivio();
        break;
    case LinkVerifiche:
        Verifiche();
        break;
    case LinkRipristino:
        // Restore, the method asked of the user, and its outcome; restored, the program is connected.
        if (TfrmMasterBASE* master = FormMaster()) {
            const bool ripristinata = master->CopiaSicurezza(QStringLiteral("R"), -1);
            master->MostraEsitoRipristino(ripristinata);
            // Closes only when the restore succeeded and the main connection is up; otherwise the
            // user keeps the links to try something else.
            if (ripristinata && master->Conn->isConnected())
                close();
        }
        break;
    default:
        break;
    }
}

void TdlgErroreConnessione::btnEsciClick()
{
    close();
}

void TdlgErroreConnessione::Verifiche()
{
    // The dialog is no splash, so the actions log nothing.
    const QVariantList server = TInterbaseAttivo::Esegui(TAzione::Parametri(this)).toList();
    const QVariantList computer = TIsClientServer::Esegui(TAzione::Parametri(this)).toList();
    // Each check answers a list read as kind then description; value() gives 0 and an empty string
    // when the list is shorter.
    const int tipoServer = server.value(0).toInt();
    const int tipoComputer = computer.value(0).toInt();

    // Rebuilt from scratch on each run so earlier results don't linger; the cause is re-read
    // first, so the tests below can replace or keep it.
    Posti = QStringList(NumeroPosti);
    Posti[3] = PostoCausa();
    Posti[0] = QStringLiteral("<p>Gestore archivi: <b>") + server.value(1).toString()
        + QStringLiteral("</b> presente e attivato");
    // An unknown PC type is shown with a note that it will be handled as a local installation.
    Posti[1] = QStringLiteral("<p>Tipologia PC: <b>") + computer.value(1).toString()
        + (tipoComputer == TIsClientServer::Sconosciuto ? QStringLiteral(" (verrà considerato come Installazione LOCALE)")
                                                        : QString())
        + QStringLiteral("</b>");
    // On a client the archive file is not looked for in the program folder.
    if (tipoComputer == TIsClientServer::Client) {
        Posti[2] = QStringLiteral("<p>Verifica accesso al server: <b></b>");
    } else {
        const bool esiste = QFileInfo::exists(Paths::programFile(QStringLiteral("ARCHIVIO.GDB")));
        const QString esito = esiste
            ? QStringLiteral("ESISTE")
            : QStringLiteral("NON ESISTE<p>Impossibile trovare il file ARCHIVIO.GDB nella cartella del programma.<br>"
                             "Potrebbe essere stato eliminato inavvertitamente. Procedere col ripristino di una copia di"
                             " sicurezza precedentemente creata.");
        Posti[2] = QStringLiteral("<p>Verifica esistenza ARCHIVIO.GDB: <b>") + esito + QStringLiteral("</b>");
        // Place 3 in order of weight: a missing starting archive replaces any cause; the hint
        // about a second running copy fills only an empty place, and only when the archive exists
        // and the server kind is the portable one.
        if (!esiste && !QFileInfo::exists(TDecompattaArchivio::FileIniziale()))
            Posti[3] = QStringLiteral("<p>Impossibile trovare l'archivio iniziale <b>files/NEW.GBK</b>, da cui il programma "
                                      "crea ARCHIVIO.GDB quando manca.");
        else if (Posti[3].isEmpty() && esiste && tipoServer == TInterbaseAttivo::FirebirdPortable)
            Posti[3] = QStringLiteral("<p>Potrebbe essere stata lanciata un'altra copia del programma. Verificare e "
                                      "chiudere eventualmente la copia già lanciata.");
    }
    AggiornaTesto();
}

void TdlgErroreConnessione::AggiornaTesto()
{
    // Joined with no separator: each filled place starts with its own <p>, and the unused ones add
    // nothing.
    const QString posti = Posti.join(QString());
    // The four-argument arg fills %1 to %4 in a single pass, so a % sign inside a cause or a check
    // result is never read as a marker.
    JvLinkLabel1->setText(QString::fromUtf8(TestoAvvisi)
                              .arg(Collegamento(LinkSeleziona, QStringLiteral("selezionare")),
                                   Collegamento(LinkVerifiche, QStringLiteral("avviare")),
                                   Collegamento(LinkRipristino, QStringLiteral("ripristino")), posti));
    AdattaAvvisi();
}

void TdlgErroreConnessione::AdattaAvvisi()
{
    // heightForWidth gives the wrapped text's height at the current width: needing 250 it stays
    // 300, needing 380 it becomes 380.
    const int altezza = std::max(AltezzaAvvisi, JvLinkLabel1->heightForWidth(JvLinkLabel1->width()));
    // Returning on an equal height ends the chain, since the resize below comes back here through
    // the event filter.
    if (altezza == JvLinkLabel1->height())
        return;
    JvLinkLabel1->resize(JvLinkLabel1->width(), altezza);
    // What lies under it moves down.
    if (QLayout* docking = pnlAvvisi->layout())
        docking->setGeometry(docking->geometry());
}

bool TdlgErroreConnessione::eventFilter(QObject* watched, QEvent* event)
{
    // A width change rewraps the text, so every resize of the label measures it again.
    if (watched == JvLinkLabel1 && event->type() == QEvent::Resize)
        AdattaAvvisi();
    return QDialog::eventFilter(watched, event);
}
