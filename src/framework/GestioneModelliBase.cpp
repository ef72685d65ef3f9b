/*
 * A dialog that shows the RTF document templates of two folders side by side, the base ones and
 * the user's, each with a check box, date and size. It copies checked base templates into the user
 * folder, deletes or opens checked user ones, rescans, and checks or unchecks all through a
 * context menu. All seven actions reach one handler, actCopiaSuUtenteExecute, which tells them
 * apart by the sending action. A Cancel answer sets FAnnullato, which ends the loop over the
 * checked items. Each time the dialog is shown, both lists are reloaded, base templates newer than
 * the user's copy are marked "SI", and the dialog widens so the columns fit.
 */
#include "GestioneModelliBase.h"

#include "Balloon.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "core/Formats.h"
#include "core/Paths.h"
#include "core/ReplacingFile.h"
#include "core/UiServices.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// DataElemento reads these dates back with the Qt pattern dd/MM/yyyy HH:mm:ss, so this format must
// write that same layout.
const QString FormatoData = QStringLiteral("dd/mm/yyyy hh:nn:ss");
const QString Mascherapredefinita = QStringLiteral("*.RTF");
// Column indexes; colAggiornato exists only in the base list.
enum ColonnaModelli { colDocumento, colData, colDimensione, colAggiornato };
// The designed widths, which a longer name, date or title widens.
const int Larghezze[] = {150, 120, 80, 80};

// The templates of a folder matching the mask, without regard to case, in name order.
QStringList Modelli(const QString& Cartella, const QString& Maschera)
{
    QDir cartella(Cartella);
    cartella.setNameFilters({Maschera});
    // Hidden and system files are listed too. entryList returns names only, which callers join to
    // the folder.
    cartella.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    cartella.setSorting(QDir::Name | QDir::IgnoreCase);
    return cartella.entryList();
}

// The date of an item as its list shows it; 01/01/3000 when it cannot be read.
QDateTime DataElemento(const QTreeWidgetItem& Elemento)
{
    const QDateTime data = QDateTime::fromString(Elemento.text(colData), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // An unreadable date counts as newest. A base item with such a date is marked "SI" against a
    // readable user copy, but not when both dates are unreadable, since they compare equal.
    return data.isValid() ? data : QDateTime(QDate(3000, 1, 1), QTime(0, 0));
}

QLabel* Etichetta(QWidget* Pannello, const QString& Testo)
{
    // A section title in the palette's highlight colour with white text, filling the background.
    auto* etichetta = new QLabel(Testo, Pannello);
    etichetta->setAutoFillBackground(true);
    QPalette colori = etichetta->palette();
    colori.setColor(QPalette::Window, colori.color(QPalette::Highlight));
    colori.setColor(QPalette::WindowText, Qt::white);
    etichetta->setPalette(colori);
    etichetta->setMargin(3);
    return etichetta;
}

TBalloonControl* CreaBalloon(QObject* Owner, const char* Nome, QWidget* Controllo, TBalloonHoriz Orizzontale,
                             TBalloonVert Verticale, const QString& Titolo, const QStringList& Testo)
{
    // Each balloon is set up here as an info balloon and only appears when btnHelpClick shows it.
    auto* balloon = new TBalloonControl(Owner);
    balloon->setObjectName(QString::fromLatin1(Nome));
    balloon->SetControl(Controllo);
    balloon->SetHorizontal(Orizzontale);
    balloon->SetVertical(Verticale);
    balloon->SetBalloonType(blnInfo);
    balloon->SetTitle(Titolo);
    balloon->SetText(Testo);
    return balloon;
}

} // namespace

TfrmGestioneModelliBASE::TfrmGestioneModelliBASE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGestioneModelli"));
    setWindowTitle(QStringLiteral("Gestione Modelli documenti"));
    setSizeGripEnabled(true);
    resize(1040, 560);
    // Without a main window the folders stay empty until ImpostaCartelle is called.
    if (TfrmMasterBASE* master = FormMaster())
        ImpostaCartelle(master->GetCartellaModelliBase(), master->GetCartellaModelli());

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(4, 4, 4, 4);
    btnHelp = new QPushButton(QStringLiteral("Mostra aiuto"), Panel1);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setToolTip(QStringLiteral("Aiuto"));
    btnHelp->setAutoDefault(false);
    barra->addWidget(btnHelp);
    barra->addStretch(1);

    pnlBase = new QWidget(this);
    pnlBase->setObjectName(QStringLiteral("pnlBase"));
    // Only the base list sorts by its header; the user list keeps the name order Modelli gives.
    lvDocBase = CreaLista(pnlBase, "lvDocBase", QStringLiteral("Documenti base"), true);
    lvDocBase->setSortingEnabled(true);
    lvDocBase->sortByColumn(colDocumento, Qt::AscendingOrder);
    pnlUtente = new QWidget(this);
    pnlUtente->setObjectName(QStringLiteral("pnlUtente"));
    lvDocUtente = CreaLista(pnlUtente, "lvDocUtente", QStringLiteral("Documenti utente"), false);

    // Every action is built by CreaAzione, which connects it to the one shared handler.
    actCopiaSuUtente = CreaAzione("actCopiaSuUtente", QStringLiteral("Copia >>"),
                                  QStringLiteral("Copia documenti selezionati su cartella utente"));
    actEliminaUtente = CreaAzione("actEliminaUtente", QStringLiteral("Elimina"),
                                  QStringLiteral("Elimina documenti selezionati dalla cartella utente"));
    actApriUtente = CreaAzione("actApriUtente", QStringLiteral("Apri"), QStringLiteral("Apri documenti utente selezionati"));
    actRescan = CreaAzione("actRescan", QStringLiteral("Aggiorna"), QStringLiteral("Aggiorna cartelle documenti"));
    actSelectAll = CreaAzione("actSelectAll", QStringLiteral("Seleziona tutto"), QString());
    actDeselectAll = CreaAzione("actDeselectAll", QStringLiteral("Deseleziona tutto"), QString());
    actInvert = CreaAzione("actInvert", QStringLiteral("Inverti selezione"), QString());

    pnlComandi = new QWidget(this);
    pnlComandi->setObjectName(QStringLiteral("pnlComandi"));
    auto* comandi = new QVBoxLayout(pnlComandi);
    comandi->addStretch(1);
    // A button only triggers its action, so the button and the action run the same code. Text and
    // tooltip are copied once, when the button is made.
    auto pulsante = [&](const char* nome, QAction* azione) {
        auto* p = new QPushButton(azione->text(), pnlComandi);
        p->setObjectName(QString::fromLatin1(nome));
        p->setToolTip(azione->toolTip());
        p->setAutoDefault(false);
        connect(p, &QPushButton::clicked, azione, &QAction::trigger);
        comandi->addWidget(p);
        return p;
    };
    btnCopiaSuUtente = pulsante("btnCopiaSuUtente", actCopiaSuUtente);
    btnEliminaUtente = pulsante("btnEliminaUtente", actEliminaUtente);
    btnApriUtente = pulsante("btnApriUtente", actApriUtente);
    btnRescan = pulsante("btnRescan", actRescan);
    comandi->addStretch(1);

    pnlInfo = new QLabel(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setAutoFillBackground(true);
    QPalette info = pnlInfo->palette();
    info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::WindowText, info.color(QPalette::ToolTipText));
    pnlInfo->setPalette(info);
    pnlInfo->setMargin(3);
    // Keeps the bar one line high even while its text is empty.
    pnlInfo->setMinimumHeight(pnlInfo->fontMetrics().height() + 8);

    pupMenu = new QMenu(this);
    pupMenu->setObjectName(QStringLiteral("pupMenu"));
    pupMenu->addActions({actSelectAll, actDeselectAll, actInvert});
    for (QTreeWidget* lista : {lvDocBase, lvDocUtente}) {
        lista->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lista, &QWidget::customContextMenuRequested, this, [this, lista](const QPoint& punto) {
            // Remembered for the select, deselect and invert commands, which act on the list the
            // menu was opened on. exec blocks until the menu closes.
            FListaMenu = lista;
            pupMenu->exec(lista->viewport()->mapToGlobal(punto));
        });
    }

    // The two lists share the width left by the commands.
    auto* centro = new QHBoxLayout;
    // Both lists stretch alike, so any extra width is shared equally between them.
    centro->addWidget(pnlBase, 1);
    centro->addWidget(pnlComandi);
    centro->addWidget(pnlUtente, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addLayout(centro, 1);
    layout->addWidget(pnlInfo);

    // Placed so that the three do not cover one another: the base one opens to the right, the
    // others to the left, at three heights.
    blBase = CreaBalloon(this, "blBase", lvDocBase, blnLeft, blnCenter, QStringLiteral("Documenti base"),
                         {QStringLiteral("Sono i modelli forniti con il programma."),
                          QStringLiteral("Non si possono modificare né eliminare, ma si possono copiare"),
                          QStringLiteral("nei documenti utente per personalizzarli."),
                          QStringLiteral("\"SI\" in \"Aggiornato?\": il modello base è più recente della copia utente.")});
    blUtente = CreaBalloon(this, "blUtente", lvDocUtente, blnMiddle, blnBottom, QStringLiteral("Documenti utente"),
                           {QStringLiteral("Sono i modelli personalizzati, che il programma usa al posto di quelli base."),
                            QStringLiteral("Si possono aprire e modificare con il programma di videoscrittura."),
                            QStringLiteral("Eliminando un documento utente il programma torna a usare il modello base.")});
    blComandi = CreaBalloon(this, "blComandi", pnlComandi, blnMiddle, blnTop, QStringLiteral("Comandi"),
                            {QStringLiteral("Copia: copia i documenti base selezionati nei documenti utente."),
                             QStringLiteral("Elimina: elimina i documenti utente selezionati."),
                             QStringLiteral("Apri: apre i documenti utente selezionati per modificarli."),
                             QStringLiteral("Aggiorna: legge di nuovo le cartelle dei documenti."),
                             QStringLiteral("Con il tasto destro sugli elenchi si selezionano tutti i documenti.")});
    connect(btnHelp, &QPushButton::clicked, this, &TfrmGestioneModelliBASE::btnHelpClick);
}

TfrmGestioneModelliBASE::~TfrmGestioneModelliBASE() = default;

QTreeWidget* TfrmGestioneModelliBASE::CreaLista(QWidget* Pannello, const char* Nome, const QString& Titolo,
                                                bool ConAggiornato)
{
    auto* layout = new QVBoxLayout(Pannello);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(0);
    layout->addWidget(Etichetta(Pannello, Titolo));
    auto* lista = new QTreeWidget(Pannello);
    lista->setObjectName(QString::fromLatin1(Nome));
    lista->setRootIsDecorated(false);
    lista->setAllColumnsShowFocus(true);
    QStringList colonne{QStringLiteral("Documento"), QStringLiteral("Data/Ora"), QStringLiteral("Dim. (Kb)")};
    if (ConAggiornato)
        colonne << QStringLiteral("Aggiornato?");
    lista->setHeaderLabels(colonne);
    for (int i = 0; i < colonne.size(); ++i) {
        // Larghezze has four entries, matching the most columns a list gets.
        lista->setColumnWidth(i, Larghezze[i]);
        if (i > colDocumento)
            lista->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    }
    layout->addWidget(lista, 1);
    return lista;
}

QAction* TfrmGestioneModelliBASE::CreaAzione(const char* Nome, const QString& Testo, const QString& Suggerimento)
{
    auto* azione = new QAction(Testo, this);
    azione->setObjectName(QString::fromLatin1(Nome));
    if (!Suggerimento.isEmpty())
        azione->setToolTip(Suggerimento);
    // The action passes itself, which is how the handler knows which command ran.
    connect(azione, &QAction::triggered, this, [this, azione] { actCopiaSuUtenteExecute(azione); });
    return azione;
}

void TfrmGestioneModelliBASE::ImpostaCartelle(const QString& Base, const QString& Utente)
{
    FCartellaBase = Base;
    FCartellaUtente = Utente;
}

void TfrmGestioneModelliBASE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, so reopening the dialog scans the folders again.
    FormShow();
}

void TfrmGestioneModelliBASE::FormShow()
{
    CaricaElencoModelli(FCartellaBase, lvDocBase);
    RicaricaUtente();
    // Wide enough, as far as the screen allows, for both lists to show their columns whole.
    int manca = 0;
    for (const QTreeWidget* lista : {lvDocBase, lvDocUtente})
        manca = std::max(manca, lista->header()->length() - lista->viewport()->width());
    if (manca > 0) {
        const QRect schermo = screen()->availableGeometry();
        QRect r = geometry();
        const int centro = r.center().x();
        // Both lists stretch equally, so widening by twice the shortfall gives each the whole of
        // it (60 short: +120, each list +60). The new width is capped at the screen width less the
        // frame borders.
        r.setWidth(std::min(r.width() + 2 * manca, schermo.width() - (frameGeometry().width() - r.width())));
        // Recentred on the old centre, and held so that neither edge leaves the screen.
        r.moveLeft(std::clamp(centro - r.width() / 2, schermo.left(), std::max(schermo.left(), schermo.right() - r.width())));
        setGeometry(r);
    }
}

void TfrmGestioneModelliBASE::RicaricaUtente()
{
    // Must follow the base list's load, because SegnalaAggiornati compares the user items against
    // it.
    CaricaElencoModelli(FCartellaUtente, lvDocUtente);
    SegnalaAggiornati();
}

void TfrmGestioneModelliBASE::Stato(const QString& Testo)
{
    pnlInfo->setText(Testo);
    // Painted at once, so the text shows while a long scan or copy runs without returning to the
    // event loop.
    pnlInfo->repaint();
}

void TfrmGestioneModelliBASE::CaricaElencoModelli(const QString& Cartella, QTreeWidget* Lista)
{
    Lista->clear();
    Stato(QStringLiteral("Scansione in corso della cartella ") + Cartella);
    const bool ordinata = Lista->isSortingEnabled();
    // Off while items are added, so each insertion does not sort again; the old setting comes back
    // afterwards.
    Lista->setSortingEnabled(false);
    for (const QString& nome : Modelli(Cartella, Mascherapredefinita)) {
        const QFileInfo file(QDir(Cartella).filePath(nome));
        auto* elemento = new QTreeWidgetItem(Lista);
        elemento->setFlags(elemento->flags() | Qt::ItemIsUserCheckable);
        elemento->setCheckState(colDocumento, Qt::Unchecked);
        elemento->setText(colDocumento, nome);
        elemento->setText(colData, Formats::formatDateTime(FormatoData, file.lastModified()));
        // Kilobytes with two decimals: 2560 bytes shows as 2.50.
        elemento->setText(colDimensione, Formats::formatFloat(QStringLiteral("0.00"), double(file.size()) / 1024));
        for (int c = colData; c < Lista->columnCount(); ++c)
            elemento->setTextAlignment(c, Qt::AlignCenter);
    }
    Lista->setSortingEnabled(ordinata);
    for (int c = 0; c < Lista->columnCount(); ++c)
        Lista->setColumnWidth(c, std::max({Larghezze[c], static_cast<const QAbstractItemView*>(Lista)->sizeHintForColumn(c), Lista->header()->sectionSizeHint(c)}));
    Stato(QString());
}

void TfrmGestioneModelliBASE::SegnalaAggiornati()
{
    // Each base item takes its mark from the first user item with the same name in any case; a
    // base item without a user copy keeps the empty text its reload gave it.
    for (int i = 0; i < lvDocBase->topLevelItemCount(); ++i) {
        QTreeWidgetItem* base = lvDocBase->topLevelItem(i);
        for (int j = 0; j < lvDocUtente->topLevelItemCount(); ++j) {
            const QTreeWidgetItem* utente = lvDocUtente->topLevelItem(j);
            if (utente->text(colDocumento).compare(base->text(colDocumento), Qt::CaseInsensitive) != 0)
                continue;
            // The dates compare as the lists show them, to the second, so equal dates leave no
            // mark.
            base->setText(colAggiornato, DataElemento(*base) > DataElemento(*utente) ? QStringLiteral("SI") : QString());
            break;
        }
    }
}

bool TfrmGestioneModelliBASE::CopiaModelli(const QString& Origine, const QString& Destinazione, const QString& Maschera,
                                           bool Chiedi, bool NonSovrascrivere)
{
    // The handler passes one file name as the mask, so a call normally copies that single file.
    const QStringList nomi = Modelli(Origine, Maschera.isEmpty() ? Mascherapredefinita : Maschera);
    if (nomi.isEmpty())
        return false;
    QDir().mkpath(Destinazione);
    for (const QString& nome : nomi) {
        // The user's copy of the same name in any case is the one replaced.
        const QString destinazione = Paths::resolve(Destinazione, nome);
        // Without asking, NonSovrascrivere alone decides. When asking, the answer decides and this
        // default no longer matters.
        bool sovrascrivi = !NonSovrascrivere;
        if (QFileInfo::exists(destinazione)) {
            if (Chiedi) {
                const UiButton risposta = UiServices::instance().question(
                    QStringLiteral("Il file ") + nome + QStringLiteral(" esiste già. Procedo alla sovrascrittura?"),
                    UiButton::Yes | UiButton::No | UiButton::Cancel);
                if (risposta == UiButton::Cancel) {
                    FAnnullato = true;
                    // Cancel answers true; the caller sees FAnnullato and stops its loop.
                    return true;
                }
                if (risposta == UiButton::No)
                    continue;
                sovrascrivi = true;
            }
            if (!sovrascrivi)
                return false;
        }
        // The user's old copy stays whole until the new one is there; the copy keeps the original's
        // date, which the newer mark compares.
        QString errore;
        if (!ReplacingFile::copy(QDir(Origine).filePath(nome), destinazione, &errore, true)) {
            UiServices::instance().error(errore);
            return false;
        }
    }
    return true;
}

void TfrmGestioneModelliBASE::EliminaModello(const QString& NomeFile, bool& Chiedi)
{
    UiServices& ui = UiServices::instance();
    if (Chiedi) {
        // Chiedi is shared with the caller's loop: "All" clears it, so the remaining files are
        // deleted without asking.
        const UiButton risposta = ui.question(QStringLiteral("Procedo alla cancellazione del file ") + NomeFile + QLatin1Char('?'),
                                              UiButton::Yes | UiButton::No | UiButton::Cancel | UiButton::All);
        if (risposta == UiButton::Cancel) {
            FAnnullato = true;
            return;
        }
        if (risposta == UiButton::No)
            return;
        if (risposta == UiButton::All)
            Chiedi = false;
    }
    // Also an error when remove reports success but the file is still there.
    if (!QFile::remove(NomeFile) || QFileInfo::exists(NomeFile))
        ui.error(QStringLiteral("Impossibile eliminare il file ") + NomeFile);
}

void TfrmGestioneModelliBASE::actCopiaSuUtenteExecute(QAction* Sender)
{
    auto spuntati = [](QTreeWidget* lista) {
        // The names of the checked items, as shown in the document column.
        QStringList nomi;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->checkState(colDocumento) == Qt::Checked)
                nomi << lista->topLevelItem(i)->text(colDocumento);
        return nomi;
    };
    // Cleared before each command, so a Cancel from an earlier one does not stop this one.
    FAnnullato = false;
    if (Sender == actCopiaSuUtente) {
        Stato(QStringLiteral("Copia documenti in corso..."));
        for (const QString& nome : spuntati(lvDocBase)) {
            Stato(QStringLiteral("Copia del file ") + FCartellaBase + nome);
            // Asks before replacing each file that already exists; a No skips only that file.
            CopiaModelli(FCartellaBase, FCartellaUtente, nome, true, true);
            if (FAnnullato)
                break;
        }
    } else if (Sender == actEliminaUtente) {
        bool chiedi = true;
        Stato(QStringLiteral("Eliminazione documenti in corso..."));
        for (const QString& nome : spuntati(lvDocUtente)) {
            Stato(QStringLiteral("Eliminazione del file ") + FCartellaUtente + nome);
            // The folder and the name are joined directly, so the user folder is expected to end
            // with a separator.
            EliminaModello(FCartellaUtente + nome, chiedi);
            if (FAnnullato)
                break;
        }
    } else if (Sender == actApriUtente) {
        for (const QString& nome : spuntati(lvDocUtente))
            UiServices::instance().openFile(FCartellaUtente + nome);
        // Only the user list is reloaded, without recomputing the marks; the return also leaves
        // the status text as it was.
        CaricaElencoModelli(FCartellaUtente, lvDocUtente);
        return;
    } else if (Sender == actRescan) {
        // The user list and the marks follow below, in RicaricaUtente.
        CaricaElencoModelli(FCartellaBase, lvDocBase);
    } else {
        // The list the menu was last opened on, or the base list if it has not been opened yet.
        QTreeWidget* lista = FListaMenu ? FListaMenu : lvDocBase;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem* elemento = lista->topLevelItem(i);
            const bool spuntato = elemento->checkState(colDocumento) == Qt::Checked;
            // Select all checks every item, invert flips each, deselect clears them all.
            const bool nuovo = Sender == actSelectAll || (Sender == actInvert && !spuntato);
            elemento->setCheckState(colDocumento, nuovo ? Qt::Checked : Qt::Unchecked);
        }
        // Returns without reloading, so the new checks stay.
        return;
    }
    Stato(QString());
    // Rebuilding the user list also clears its checks and brings the "SI" marks up to date after a
    // copy or delete.
    RicaricaUtente();
}

void TfrmGestioneModelliBASE::btnHelpClick()
{
    // All three balloons are shown together; their placement keeps them from covering one another.
    for (TBalloonControl* balloon : {blBase, blUtente, blComandi})
        balloon->ShowBalloon();
}
