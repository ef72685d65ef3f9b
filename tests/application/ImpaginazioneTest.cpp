#include "ArchiviAziendaliFixture.h"

#include "FunzioniArchivi.h"
#include "Impaginazione.h"
#include "MenuPrincipale.h"
#include "ModalAndMDIForm.h"
#include "ThunderbirdTreeMain.h"
#include "core/DesktopUi.h"
#include "core/ScriptedUi.h"
#include "core/WallClock.h"
#include "db/ui/LookupCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace {

// The menu commands that open no window of their own: archive maintenance (file dialogs and long
// work), the window arrangement, the shell opens and the user's tools.
const QStringList SenzaFinestra{
    "mnuSelezionaArchivio", "mnuCreaCopia",        "mnuCreaCopiaRemota",      "mnuApriCartellaBAK",
    "mnuRipristinaCopia",   "mnuCompattaArchivio", "mnuNuovoArchivio",        "mnuConvertiArchivio",
    "mnuControlloCoerenza", "mnuSistemaFinestre",  "mnuInCascataFinestre",    "mnuSistemaIconeFinestre",
    "mnuChiudiTutteFinestre", "mnuMinimizzaTutteFinestre", "mnuHelp",        "mnuSitoWeb",
    "mnuStrumento1",        "mnuStrumento2",       "mnuStrumento3",           "mnuStrumento4",
    "mnuStrumento5"};

// A company name of the full length of its column, in wide capitals.
const QString RagioneSocialeLunga =
    QStringLiteral("SOCIETA COOPERATIVA MANUTENZIONI MECCANICHE WALTER MARTINELLI E FIGLI LAVORAZIONI METALLICHE SRL UNI");

// The columns the drop-down lists of companies and workers show, wherever they are, each with the
// least width in average characters: a name or a note is shown as a grid shows its field (its
// length, at most 40 characters), even before any is written.
struct ColonnaTendina {
    const char* titolo;
    int caratteri;
};
const QHash<QString, QList<ColonnaTendina>> ColonneTendine{
    {"LUAzienda", {{"Sigla", 0}, {"Ragione sociale", 40}, {"Comune", 0}}},
    {"LUCliente", {{"Sigla", 0}, {"Ragione sociale", 40}, {"Comune", 0}}},
    {"LULavoratore", {{"Lavoratore", 40}, {"Sesso", 0}, {"Data nascita", 0}, {"Note", 40}}},
};

// A drop-down list of companies or workers without its columns, narrower than they are, a column
// narrower than it should be, or cutting a value.
QStringList TendineDiverse(const QWidget& finestra)
{
    QStringList difetti;
    for (LookupCombo* combo : finestra.findChildren<LookupCombo*>()) {
        const auto attese = ColonneTendine.constFind(combo->objectName());
        if (attese == ColonneTendine.constEnd() || !combo->isVisible() || !combo->isEnabled())
            continue;
        combo->showPopup();
        QCoreApplication::processEvents();
        QStringList titoli, titoliAttesi;
        for (const ColonnaTendina& c : *attese)
            titoliAttesi << QString::fromUtf8(c.titolo);
        const auto* tabella = qobject_cast<const QTableView*>(combo->view());
        QStringList strette;
        for (int c = 0; tabella && c < tabella->model()->columnCount(); ++c)
            if (!tabella->isColumnHidden(c)) {
                titoli << tabella->model()->headerData(c, Qt::Horizontal).toString();
                const int caratteri = titoli.size() <= attese->size() ? attese->at(titoli.size() - 1).caratteri : 0;
                if (tabella->columnWidth(c) < caratteri * tabella->fontMetrics().averageCharWidth())
                    strette << QStringLiteral("\"%1\" %2 wide").arg(titoli.last()).arg(tabella->columnWidth(c));
            }
        if (titoli != titoliAttesi)
            difetti << QStringLiteral("%1/%2: drops down \"%3\"").arg(finestra.objectName(), combo->objectName(), titoli.join(QLatin1String(", ")));
        else if (tabella->viewport()->width() < tabella->horizontalHeader()->length())
            difetti << QStringLiteral("%1/%2: its list %3 wide, its columns %4")
                           .arg(finestra.objectName(), combo->objectName())
                           .arg(tabella->viewport()->width())
                           .arg(tabella->horizontalHeader()->length());
        else if (!strette.isEmpty())
            difetti << QStringLiteral("%1/%2: %3").arg(finestra.objectName(), combo->objectName(), strette.join(QLatin1String(", ")));
        else
            for (const QString& d : ValoriTagliati(*tabella->window()))
                difetti << QStringLiteral("%1/%2%3").arg(finestra.objectName(), combo->objectName(), d);
        combo->hidePopup();
    }
    return difetti;
}

// One Alt with a letter for two things of the window on screen: its pages, buttons and labels, and
// the main window's menus.
QStringList AcceleratoriDoppi(const QWidget& finestra)
{
    QMap<QChar, QStringList> chi;
    if (const auto* principale = qobject_cast<const QMainWindow*>(&finestra); principale && principale->menuBar()) {
        const QList<QAction*> menu = principale->menuBar()->actions();
        for (const QAction* voce : menu)
            if (const int posto = Mnemonici::Posizione(menu, voce); posto >= 0)
                chi[voce->text()[posto].toUpper()] << QStringLiteral("menu %1").arg(voce->text().trimmed());
    }
    const auto segna = [&chi](const QString& testo) {
        if (const QChar lettera = Mnemonici::Segnata(testo); !lettera.isNull())
            chi[lettera] << QString(testo).remove(QLatin1Char('&'));
    };
    for (const QWidget* w : finestra.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (const auto* schede = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < schede->count(); ++i)
                if (schede->isTabVisible(i) && schede->isTabEnabled(i))
                    segna(schede->tabText(i));
        } else if (const auto* pulsante = qobject_cast<const QAbstractButton*>(w)) {
            segna(pulsante->text());
        } else if (const auto* etichetta = qobject_cast<const QLabel*>(w); etichetta && etichetta->buddy()) {
            segna(etichetta->text());
        } else if (const auto* gruppo = qobject_cast<const QGroupBox*>(w)) {
            segna(gruppo->title());
        }
    }
    QStringList doppi;
    for (auto it = chi.constBegin(); it != chi.constEnd(); ++it)
        if (it->size() > 1)
            doppi << QStringLiteral("%1: Alt+%2 for %3").arg(finestra.objectName(), it.key(), it->join(QLatin1String(", ")));
    return doppi;
}

// Every visible command of the main menu, in menu order.
QList<QAction*> Comandi(const QMenuBar& menu)
{
    QList<QAction*> comandi;
    const std::function<void(const QMenu&)> visita = [&](const QMenu& sotto) {
        for (QAction* voce : sotto.actions()) {
            if (voce->isSeparator() || !voce->isVisible())
                continue;
            if (voce->menu())
                visita(*voce->menu());
            else if (!SenzaFinestra.contains(voce->objectName()))
                comandi << voce;
        }
    };
    for (const QAction* principale : menu.actions())
        if (principale->menu())
            visita(*principale->menu());
    return comandi;
}

// The dialogs, print previews and lists shown modally are prepared as the desktop prepares them,
// looked at while they show, then closed with the answer set.
class UiImpaginazione : public ScriptedUi {
public:
    explicit UiImpaginazione(std::function<void(QWidget&)> controlla) : m_controlla(std::move(controlla)) {}
    int execDialog(QDialog& dialog) override
    {
        DesktopUi::prepare(dialog, DesktopUi::dialogParent());
        dialog.show();
        QCoreApplication::processEvents();
        m_controlla(dialog);
        return risposta;
    }
    void printPreview(QDialog& anteprima) override { execDialog(anteprima); }
    void prepareModal(QWidget& finestra) override
    {
        DesktopUi::prepare(finestra, DesktopUi::dialogParent());
        QTimer::singleShot(0, &finestra, [this, &finestra] {
            m_controlla(finestra);
            finestra.close();
        });
    }

    int risposta = QDialog::Rejected;

private:
    std::function<void(QWidget&)> m_controlla;
};

// A window mode on a screen: the main window as large as a maximised one on it.
struct Modo {
    const char* nome;
    int modalita;
    QSize schermo;
};
void PrintTo(const Modo& modo, std::ostream* os) { *os << modo.nome; }

class Impaginazione : public ArchiviAziendaliFixture, public ::testing::WithParamInterface<Modo> {
protected:
    void SetUp() override
    {
        WallClock::set([] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)); });
        ArchiviAziendaliFixture::SetUp();
        if (IsSkipped())
            return;
        master->Anni->refresh();
        ASSERT_TRUE(master->Anni->locate(QStringLiteral("ANNO"), {2026}));
        // The current company with a name as long as its column holds, and an invoice of the year
        // with a few lines for it: a long name must not widen the pages that show it. Names,
        // descriptions and notes as long as a practice's in every list the walk shows: a report,
        // the invoice's lines (one of a thousand at ten million less a cent), visits and exams of
        // the last month.
        archive->run(QStringList{
            QStringLiteral("UPDATE AZIENDE SET RAGIONESOCIALE = '%1', DES_COMUNE = 'SAN GIOVANNI IN PERSICETO' WHERE SIGLA = 'A1'")
                .arg(RagioneSocialeLunga),
            "UPDATE AZIENDE SET RAGIONESOCIALE = 'COSTRUZIONI E TRASPORTI PADANA VENETA S.P.A.' WHERE SIGLA = 'B2'",
            "UPDATE AZIENDE_LAVORATORI SET COGNOME = 'DE ROSSI', NOME = 'GIANFRANCO MARIA', DATANASCITA = DATE '1971-04-12', "
            "NOTEBREVI = 'Portatore di protesi acustica' WHERE CODICE = 50",
            "UPDATE ESAMI SET DESCRIZIONE = 'SPIROMETRIA CON CURVA FLUSSO-VOLUME' WHERE CODICE = 21",
            "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATA, DATAVISITE_DAL, DATAVISITE_AL, NOTEBREVI) "
            "VALUES ('A1', 2026, 1, DATE '2026-12-01', DATE '2026-01-01', DATE '2026-12-31', 'Consegnata al datore di lavoro')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA, ANNORELAZIONE, "
            "C_RELAZIONE) VALUES ('A1', 61, 50, DATE '2026-12-02', 'E', 2026, 1)",
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA) "
            "VALUES ('A1', 50, 61, 21, DATE '2026-12-02')",
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE) VALUES (60, 'Visita medica preventiva')",
            QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, DES_RAGIONESOCIALE, SPESE) "
                           "VALUES (2026, 1, '2026-01-15', 'A1', '%1', 15)")
                .arg(RagioneSocialeLunga),
            "INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, DES_DESCRIZIONE, QUANTITA, IMPORTO) "
            "VALUES (2026, 1, 1, 'VISITA MEDICA', 12, 55.5)",
            "INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, DES_DESCRIZIONE, QUANTITA, IMPORTO) "
            "VALUES (2026, 1, 2, 'SOPRALLUOGO', 3, 9800)",
            // VAT code 1: the initial archive's exemption for health services.
            "INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, C_DESCRIZIONE, DES_DESCRIZIONE, QUANTITA, IMPORTO, C_CODICE_IVA) "
            "VALUES (2026, 1, 3, 60, 'Visita medica preventiva', 3, 45, 1)",
            "INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, DES_DESCRIZIONE, QUANTITA, IMPORTO, C_CODICE_IVA) "
            "VALUES (2026, 1, 4, 'Sopralluogo annuale negli ambienti di lavoro', 1, 150, 1)",
            "INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, DES_DESCRIZIONE, QUANTITA, IMPORTO, C_CODICE_IVA) "
            "VALUES (2026, 1, 5, 'Consulenza', 1000, 9999999.99, 1)",
        });
        master->Aziende->refresh();
        master->setWindowState(Qt::WindowNoState);
        master->setGeometry(QRect(QPoint(0, 0), GetParam().schermo));
        ImpostaModalita(GetParam().modalita);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        ArchiviAziendaliFixture::TearDown();
        WallClock::set({});
    }

    // The faults of a window, each page of its page controls in turn.
    void controlla(QWidget& finestra)
    {
        ++controllate;
        // A summary's results are looked at once shown.
        for (QPushButton* visualizza : finestra.findChildren<QPushButton*>(QStringLiteral("btnVisualizza")))
            if (visualizza->isVisible() && visualizza->isEnabled())
                visualizza->click();
        QCoreApplication::processEvents();
        const auto esamina = [&] {
            // The windows over the main window, on the test's screen in the modes of its size: over a
            // main window larger than the screen, Qt itself places them past its edge.
            const QSize schermo = GetParam().schermo;
            const bool sulloSchermo = &finestra != master.get() && schermo.boundedTo(master->screen()->availableSize()) == schermo;
            const QStringList fuori = sulloSchermo ? FinestraFuoriSchermo(finestra) : QStringList();
            for (const QString& d : fuori + ControlliSchiacciati(finestra) + ControlliOltreIlBordo(finestra) + ControlliFuoriPortata(finestra)
                                     + GriglieBasse(finestra) + TitoliTagliati(finestra)
                                     + TitoliGrezzi(finestra) + ValoriTagliati(finestra) + GriglieStrette(finestra)
                                     + ColonneFuoriVista(finestra) + ColonneCorte(finestra) + BarreTroncate(finestra)
                                     + BandeVuote(finestra)
                                     + TendineDiverse(finestra) + AcceleratoriDoppi(finestra)
                                     + InvioAllIndietro(finestra))
                if (!difetti.contains(d))
                    difetti << d;
        };
        // A folded panel is looked at unfolded too.
        const auto giro = [&] {
            esamina();
            for (QGroupBox* pannello : finestra.findChildren<QGroupBox*>())
                if (pannello->isVisible() && pannello->isCheckable() && !pannello->isChecked()) {
                    pannello->setChecked(true);
                    QCoreApplication::processEvents();
                    if (pannello->height() < pannello->minimumSizeHint().height())
                        difetti << QStringLiteral("%1/%2: unfolded %3 high, its controls %4")
                                       .arg(finestra.objectName(), pannello->objectName())
                                       .arg(pannello->height())
                                       .arg(pannello->minimumSizeHint().height());
                    esamina();
                    pannello->setChecked(false);
                }
            for (TThunderbirdTree* albero : finestra.findChildren<TThunderbirdTree*>())
                for (const auto& sezione : albero->Root()->Children())
                    if (albero->isVisible() && !sezione->Expanded()) {
                        sezione->Expand();
                        QCoreApplication::processEvents();
                        esamina();
                        sezione->Collapse();
                    }
        };
        giro();
        for (QTabWidget* pagine : finestra.findChildren<QTabWidget*>()) {
            if (!pagine->isVisible())
                continue;
            const int prima = pagine->currentIndex();
            for (int i = 0; i < pagine->count(); ++i)
                if (pagine->isTabVisible(i) && pagine->isTabEnabled(i)) {
                    pagine->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    giro();
                }
            pagine->setCurrentIndex(prima);
        }
    }

    // The archive forms open in the main window, MDI children or embedded.
    QList<QWidget*> forms() const
    {
        QList<QWidget*> aperte;
        for (QWidget* f : master->findChildren<TModalAndMDIForm*>())
            if (f->isVisible())
                aperte << f;
        return aperte;
    }

    QStringList difetti;
    int controllate = 0;
};

} // namespace

// What the menus open, at its default size in the window mode chosen, page by page and with its
// folded panels unfolded, over a company with a name of the full length: no control below its
// minimum size hint nor reaching beyond the edge of what holds it, no grid title cut or showing a
// column's name, no value cut where the grid or the grids beside it have room for it, no grid too
// narrow for its first column nor a column out of sight where the titles would fit nor columns
// short of the grid's edge, no bar hiding buttons or tabs nor holding an empty band, the drop-down
// lists of companies and workers with their columns whole, no Alt with a letter meaning two things
// in the window (pages, buttons, labels, the main menu), and Enter moving through each page as it
// is read, never back up or to the left.
TEST_P(Impaginazione, EveryWindowTheMenusOpenShowsItsControlsWhole)
{
    UiImpaginazione dialoghi([this](QWidget& d) { controlla(d); });
    const QList<QAction*> comandi = Comandi(*master->MainMenu);
    ASSERT_GT(comandi.size(), 30);
    for (QAction* voce : comandi) {
        SCOPED_TRACE(voce->objectName().toStdString());
        QWidgetList prima;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                prima << w;
        const int giaControllate = controllate;
        voce->trigger();
        QCoreApplication::processEvents();
        if (!forms().isEmpty())
            controlla(*master);
        // Each form's list, its print confirmed, in the print preview.
        for (QWidget* form : forms())
            if (auto* tabellare = form->findChild<QAction*>(QStringLiteral("mnuStampaTabellare")); tabellare && tabellare->isEnabled()) {
                dialoghi.risposta = QDialog::Accepted;
                tabellare->trigger();
                dialoghi.risposta = QDialog::Rejected;
            }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!prima.contains(w) && w->isVisible()) {
                controlla(*w);
                w->close();
            }
        EXPECT_GT(controllate, giaControllate) << "the command showed no window";
        master->TrovaVoceMenu(QStringLiteral("Chiudi tutte"))->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(forms().isEmpty());
    }
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modi, Impaginazione,
                         ::testing::Values(Modo{"Fisse", 3, {1400, 1000}}, Modo{"Espandibili", 4, {1400, 1000}},
                                           Modo{"SchermoIntero", 5, {1400, 1000}}, Modo{"Fisse_1366", 3, {1366, 740}},
                                           Modo{"Espandibili_1366", 4, {1366, 740}}, Modo{"SchermoIntero_1366", 5, {1366, 740}}),
                         [](const ::testing::TestParamInfo<Modo>& info) { return std::string(info.param.nome); });

namespace {

class InserimentoRapidoImpaginazione : public ArchiviAziendaliFixture {};

} // namespace

// The quick insert the "Nuovo" buttons open, of every kind it inserts.
TEST_F(InserimentoRapidoImpaginazione, EachKindShowsItsControlsWhole)
{
    QStringList difetti;
    int mostrati = 0;
    UiImpaginazione dialoghi([&](QWidget& d) {
        ++mostrati;
        difetti << ControlliSchiacciati(d);
    });
    const TTabella::Numero tipi[] = {TTabella::Mansioni, TTabella::Reparti, TTabella::Comuni, TTabella::Descrizioni,
                                      TTabella::Rischi, TTabella::Attivita, TTabella::Esami, TTabella::VisitePrescrizioni,
                                      TTabella::VisiteLimitazioni, TTabella::EsamiSpecialistici, TTabella::SostanzeChimiche,
                                      TTabella::Vaccini, TTabella::CondizioniPagamento, TTabella::CodiciIVA};
    for (const TTabella::Numero tipo : tipi)
        EXPECT_EQ(InserimentoRapido(tipo), 0);
    EXPECT_EQ(mostrati, int(std::size(tipi)));
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}
