/*
 * Builds the login dialog with two masked, upper-casing fields and the OK and Esci buttons. A show
 * requested by the program (not a spontaneous one) runs FormActivate, which empties both fields
 * and, if Ricorda gave a user name, fills it in and treats the credential as given until either
 * field is edited. btnOKClick either accepts that remembered credential or checks the typed pair
 * against OPERATORI on the transaction given by SetTransazione. Without a transaction it refuses
 * every login. The dialog closes with the custom codes Si (6) or No (7), not with Accepted or
 * Rejected.
 */
#include "SelezioneUtenteBase.h"

#include "ErroriArchivio.h"
#include "ParolaChiave.h"
#include "core/UiServices.h"
#include "db/DbTransaction.h"
#include "db/fb/Statement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Both fields, the user name too, are masked like a password and turn every typed letter to upper
// case.
QLineEdit* EditMaiuscolo(const char* nome)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setEchoMode(QLineEdit::Password);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& testo) {
        // setText moves the cursor to the end, so the position is saved and put back, letting the
        // user type in the middle. textEdited fires only on user edits, so this setText does not
        // call the lambda again.
        const int cursore = edit->cursorPosition();
        edit->setText(testo.toUpper());
        edit->setCursorPosition(cursore);
    });
    return edit;
}

} // namespace

TfrmSelezioneUtenteBASE::TfrmSelezioneUtenteBASE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelezioneUtenteBASE"));
    setWindowTitle(QStringLiteral("Accesso programma"));
    eUtente = EditMaiuscolo("eUtente");
    ePassword = EditMaiuscolo("ePassword");
    btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnEsci = new QPushButton(QStringLiteral("&Esci"));
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    auto* campi = new QFormLayout(this);
    campi->addRow(QStringLiteral("Nome Utente"), eUtente);
    campi->addRow(QStringLiteral("Parola Chiave"), ePassword);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(btnOK);
    pulsanti->addWidget(btnEsci);
    campi->addRow(pulsanti);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSelezioneUtenteBASE::btnOKClick);
    // Esci ends the dialog with No (7); callers compare the result against Si and No.
    connect(btnEsci, &QPushButton::clicked, this, [this] { done(No); });
    // The remembered credential holds only for the user name it came with.
    connect(eUtente, &QLineEdit::textEdited, this, [this] { FCredenzialeRicordata = false; });
    connect(ePassword, &QLineEdit::textEdited, this, [this] { FCredenzialeRicordata = false; });
}

void TfrmSelezioneUtenteBASE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // only a show the program asks for resets the fields.
    if (!event->spontaneous())
        FormActivate();
}

void TfrmSelezioneUtenteBASE::FormActivate()
{
    eUtente->clear();
    ePassword->clear();
    // The password field stays empty even for a remembered user; FCredenzialeRicordata stands in
    // for it.
    FCredenzialeRicordata = !FUtente.isEmpty();
    if (FCredenzialeRicordata) {
        eUtente->setText(FUtente);
        // Focus on OK lets Enter confirm the remembered user at once.
        btnOK->setFocus();
    }
}

void TfrmSelezioneUtenteBASE::btnOKClick()
{
    // Without an archive to ask, nobody gets in, not even the remembered user.
    bool valide = FTransazione && FCredenzialeRicordata;
    // A database error is shown and the dialog stays open with the text as typed.
    try {
        if (FTransazione && !valide)
            valide = CredenzialiValide(*FTransazione, eUtente->text(), ePassword->text());
    } catch (const std::exception& e) {
        UiServices::instance().error(MessaggioErrore(e));
        return;
    }
    if (!valide) {
        UiServices::instance().error(QStringLiteral("Nome utente o parola chiave non validi"));
        // Only the password is cleared after a failure; the user name is kept for a second try.
        ePassword->clear();
        ePassword->setFocus();
        return;
    }
    done(Si);
}

bool TfrmSelezioneUtenteBASE::CredenzialiValide(DbTransaction& Transazione, const QString& Utente, const QString& Parola)
{
    // A blank or all-space name is refused without querying the archive.
    if (Utente.trimmed().isEmpty())
        return false;
    fb::Statement operatore(Transazione.handle(),
                            QStringLiteral("SELECT PAROLACHIAVE FROM OPERATORI WHERE UTENTE = :UTENTE AND ATTIVO = 'S'"));
    // The name is trimmed for the query; the password is passed exactly as typed.
    operatore.setParam(QStringLiteral("UTENTE"), Utente.trimmed());
    operatore.execute();
    // No row, for an unknown or inactive user, gives false; otherwise the first row's stored value
    // is checked by ParolaChiave::Verifica.
    return operatore.fetch() && ParolaChiave::Verifica(Parola, operatore.value(0).toString());
}
