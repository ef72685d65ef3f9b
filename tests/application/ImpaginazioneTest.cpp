#include "ArchiviAziendaliFixture.h"

#include "FunzioniArchivi.h"
#include "Impaginazione.h"
#include "ModalAndMDIForm.h"
#include "core/ScriptedUi.h"
#include "db/ui/LookupCombo.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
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

// The columns the drop-down lists of companies and workers show, wherever they are.
const QHash<QString, QStringList> ColonneTendine{
    {"LUAzienda", {"Sigla", "Ragione sociale", "Comune"}},
    {"LUCliente", {"Sigla", "Ragione sociale", "Comune"}},
    {"LULavoratore", {"Lavoratore", "Sesso", "Data nascita", "Note"}},
};

// A drop-down list of companies or workers without its columns, narrower than they are, or cutting
// a value.
QStringList TendineDiverse(const QWidget& finestra)
{
    QStringList difetti;
    for (LookupCombo* combo : finestra.findChildren<LookupCombo*>()) {
        const auto attese = ColonneTendine.constFind(combo->objectName());
        if (attese == ColonneTendine.constEnd() || !combo->isVisible() || !combo->isEnabled())
            continue;
        combo->showPopup();
        QCoreApplication::processEvents();
        QStringList titoli;
        const auto* tabella = qobject_cast<const QTableView*>(combo->view());
        for (int c = 0; tabella && c < tabella->model()->columnCount(); ++c)
            if (!tabella->isColumnHidden(c))
                titoli << tabella->model()->headerData(c, Qt::Horizontal).toString();
        if (titoli != *attese)
            difetti << QStringLiteral("%1/%2: drops down \"%3\"").arg(finestra.objectName(), combo->objectName(), titoli.join(QLatin1String(", ")));
        else if (tabella->viewport()->width() < tabella->horizontalHeader()->length())
            difetti << QStringLiteral("%1/%2: its list %3 wide, its columns %4")
                           .arg(finestra.objectName(), combo->objectName())
                           .arg(tabella->viewport()->width())
                           .arg(tabella->horizontalHeader()->length());
        else
            for (const QString& d : ValoriTagliati(*tabella->window()))
                difetti << QStringLiteral("%1/%2%3").arg(finestra.objectName(), combo->objectName(), d);
        combo->hidePopup();
    }
    return difetti;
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

// The dialogs and lists shown modally are looked at while they show, then closed.
class UiImpaginazione : public ScriptedUi {
public:
    explicit UiImpaginazione(std::function<void(QWidget&)> controlla) : m_controlla(std::move(controlla)) {}
    int execDialog(QDialog& dialog) override
    {
        dialog.show();
        QCoreApplication::processEvents();
        m_controlla(dialog);
        return QDialog::Rejected;
    }
    void prepareModal(QWidget& finestra) override
    {
        QTimer::singleShot(0, &finestra, [this, &finestra] {
            m_controlla(finestra);
            finestra.close();
        });
    }

private:
    std::function<void(QWidget&)> m_controlla;
};

struct Modo {
    const char* nome;
    int modalita;
};
void PrintTo(const Modo& modo, std::ostream* os) { *os << modo.nome; }

class Impaginazione : public ArchiviAziendaliFixture, public ::testing::WithParamInterface<Modo> {
protected:
    void SetUp() override
    {
        ArchiviAziendaliFixture::SetUp();
        if (IsSkipped())
            return;
        // The current company with a name as long as its column holds, and an invoice of the year
        // with a few lines for it: a long name must not widen the pages that show it.
        archive->run(QStringList{
            QStringLiteral("UPDATE AZIENDE SET RAGIONESOCIALE = '%1' WHERE SIGLA = 'A1'").arg(RagioneSocialeLunga),
            QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, DES_RAGIONESOCIALE, SPESE) "
                           "VALUES (%1, 1, '%1-01-15', 'A1', '%2', 15)")
                .arg(master->GetAnnoCorrente())
                .arg(RagioneSocialeLunga),
            QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, DES_DESCRIZIONE, QUANTITA, IMPORTO) "
                           "VALUES (%1, 1, 1, 'VISITA MEDICA', 12, 55.5)")
                .arg(master->GetAnnoCorrente()),
            QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, DES_DESCRIZIONE, QUANTITA, IMPORTO) "
                           "VALUES (%1, 1, 2, 'SOPRALLUOGO', 3, 9800)")
                .arg(master->GetAnnoCorrente()),
        });
        master->Aziende->refresh();
        master->setWindowState(Qt::WindowNoState);
        master->setGeometry(0, 0, 1400, 1000);
        ImpostaModalita(GetParam().modalita);
        QCoreApplication::processEvents();
    }

    // The faults of a window, each page of its page controls in turn.
    void controlla(QWidget& finestra)
    {
        ++controllate;
        const auto esamina = [&] {
            for (const QString& d : ControlliSchiacciati(finestra) + ControlliOltreIlBordo(finestra) + TitoliTagliati(finestra)
                                     + TitoliGrezzi(finestra) + ValoriTagliati(finestra) + GriglieStrette(finestra)
                                     + ColonneFuoriVista(finestra) + BarreTroncate(finestra) + BandeVuote(finestra)
                                     + TendineDiverse(finestra))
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
                    esamina();
                    pannello->setChecked(false);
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
// column's name, no value cut where the grid has room for it, no grid too narrow for its first
// column nor a column out of sight where the titles would fit, no bar hiding buttons or tabs nor
// holding an empty band, and the drop-down lists of companies and workers with their columns whole.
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
                         ::testing::Values(Modo{"Fisse", 3}, Modo{"Espandibili", 4}, Modo{"SchermoIntero", 5}),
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
