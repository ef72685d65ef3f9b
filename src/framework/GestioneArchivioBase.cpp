/*
 * Builds a console window of three captioned panels: commit and rollback buttons beside an update
 * bar, a script editor with its run button, and a query editor above a grid. All of them work on
 * one transaction created with the form, which the constructor requires. Each button handler runs
 * its work through Prova, so any std::exception becomes an error message instead of leaving the
 * handler.
 */
#include "GestioneArchivioBase.h"

#include "ErroriArchivio.h"
#include "HeaderBase.h"
#include "KxCapPnl.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Statement.h"
#include "db/ui/DbGrid.h"
#include "db/ui/UpdateBar.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace {

// Creates a captioned panel without its button and with a client-aligned inner widget; corpo
// receives that widget's vertical layout, through which the caller fills the panel.
TKXCaptionPanel* Pannello(QWidget* parent, const char* nome, const char* titolo, QVBoxLayout*& corpo)
{
    auto* pannello = new TKXCaptionPanel(parent);
    pannello->setObjectName(QString::fromLatin1(nome));
    pannello->SetCaption(QString::fromLatin1(titolo));
    pannello->SetButtonVisible(false);
    auto* interno = new QWidget(pannello);
    Vcl::SetAlign(interno, Vcl::alClient);
    corpo = new QVBoxLayout(interno);
    return pannello;
}

// What the user runs fails with the database's own message.
void Prova(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const std::exception& e) {
        UiServices::instance().error(MessaggioErrore(e));
    }
}

QPushButton* Pulsante(const char* nome, const QString& testo)
{
    auto* pulsante = new QPushButton(testo);
    pulsante->setObjectName(QString::fromLatin1(nome));
    return pulsante;
}

} // namespace

TfrmGestioneArchivioBASE::TfrmGestioneArchivioBASE(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmGestioneArchivioBASE"));
    setWindowTitle(QStringLiteral("Gestione archivio"));
    Tran = NuovaTransazione(this);
    // Without a transaction from NuovaTransazione the form cannot work, so construction throws.
    if (!Tran)
        throw std::logic_error("La gestione archivio si apre solo nella finestra principale");
    Query = new Dataset(QStringLiteral("Query"), Tran, QString(), this);
    Query->setErrorHandler(GestoreErroriArchivio(Query));
    Ds = new DataSource(Query, this);
    Ds->setObjectName(QStringLiteral("Ds"));

    QVBoxLayout* corpo = nullptr;
    pnlComandi = Pannello(this, "pnlComandi", "Comandi", corpo);
    pnlComandi->setMinimumHeight(90);
    auto* barre = new QHBoxLayout;
    btnCommit = Pulsante("btnCommit", QStringLiteral("Conferma transazione"));
    btnRollback = Pulsante("btnRollback", QStringLiteral("Annulla transazione"));
    UpdateBarExt = new UpdateBar;
    UpdateBarExt->setObjectName(QStringLiteral("UpdateBarExt"));
    UpdateBarExt->setShowCaptions(true);
    UpdateBarExt->setDataSource(Ds);
    barre->addWidget(btnCommit);
    barre->addWidget(btnRollback);
    barre->addWidget(UpdateBarExt, 1);
    corpo->addLayout(barre);

    TKXCaptionPanel* comando = Pannello(this, "pnlComando", "Comando", corpo);
    MemoComandi = new QPlainTextEdit;
    MemoComandi->setObjectName(QStringLiteral("MemoComandi"));
    btnEseguiComando = Pulsante("btnEseguiComando", QStringLiteral("Esegui"));
    corpo->addWidget(MemoComandi);
    corpo->addWidget(btnEseguiComando, 0, Qt::AlignRight);

    TKXCaptionPanel* griglia = Pannello(this, "pnlGriglia", "Griglia", corpo);
    MemoGriglia = new QPlainTextEdit;
    MemoGriglia->setObjectName(QStringLiteral("MemoGriglia"));
    MemoGriglia->setMaximumHeight(90);
    btnEseguiGriglia = Pulsante("btnEseguiGriglia", QStringLiteral("Esegui"));
    Griglia = new DbGrid;
    Griglia->setObjectName(QStringLiteral("Griglia"));
    Griglia->setDataSource(Ds);
    corpo->addWidget(MemoGriglia);
    corpo->addWidget(btnEseguiGriglia, 0, Qt::AlignRight);
    corpo->addWidget(Griglia, 1);

    // The command panel and the grid panel share the spare height in the ratio 1 to 2.
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(pnlComandi);
    colonna->addWidget(comando, 1);
    colonna->addWidget(griglia, 2);
    resize(760, 620);

    connect(btnEseguiComando, &QPushButton::clicked, this, &TfrmGestioneArchivioBASE::btnEseguiComandoClick);
    connect(btnEseguiGriglia, &QPushButton::clicked, this, &TfrmGestioneArchivioBASE::btnEseguiGrigliaClick);
    connect(btnCommit, &QPushButton::clicked, this, &TfrmGestioneArchivioBASE::btnCommitClick);
    connect(btnRollback, &QPushButton::clicked, this, &TfrmGestioneArchivioBASE::btnRollbackClick);
}

// Splits on semicolons outside single quotes, flipping the quoted state at each quote, so a
// doubled quote inside a string flips twice and the text stays quoted: "a;'x;y';b" gives a, 'x;y'
// and b. Each piece is trimmed and empty ones are dropped, so "a;;b" gives a and b.
QStringList TfrmGestioneArchivioBASE::Istruzioni(const QString& Script)
{
    QStringList istruzioni;
    QString corrente;
    bool inStringa = false;
    for (const QChar c : Script) {
        if (c == QLatin1Char('\''))
            inStringa = !inStringa;
        if (c == QLatin1Char(';') && !inStringa) {
            istruzioni << corrente.trimmed();
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    istruzioni << corrente.trimmed();
    istruzioni.removeAll(QString());
    return istruzioni;
}

void TfrmGestioneArchivioBASE::btnEseguiComandoClick()
{
    Prova([this] {
        // The transaction is started only when not already explicit; the statements then stay
        // uncommitted until the user presses commit or rollback.
        if (!Tran->isExplicit())
            Tran->startTransaction();
        for (const QString& istruzione : Istruzioni(MemoComandi->toPlainText())) {
            // A statement that throws ends the loop; those run before it stay in the open
            // transaction.
            fb::Statement comando(Tran->handle(), istruzione);
            comando.execute();
        }
    });
}

void TfrmGestioneArchivioBASE::btnEseguiGrigliaClick()
{
    Prova([this] {
        // The query is closed before its SQL is replaced, then opened again; the grid shows it
        // through Ds.
        Query->close();
        Query->setSql(MemoGriglia->toPlainText());
        Query->open();
    });
}

void TfrmGestioneArchivioBASE::btnCommitClick()
{
    Prova([this] { Tran->commit(); });
}

void TfrmGestioneArchivioBASE::btnRollbackClick()
{
    Prova([this] { Tran->rollback(); });
}
