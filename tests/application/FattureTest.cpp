#include "FattureFixture.h"
#include "Aziende.h"
#include "FunzioniArchivi.h"
#include "Fatture.h"
#include "Impaginazione.h"
#include "VerificaNumerazione.h"

#include "db/DataSource.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LookupCombo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

// Once the form's layout stops moving: the status bar and the panel's room settle over a few passes.
void Assesta(const QWidget* form)
{
    auto posizioni = [form] {
        QList<QRect> g{form->geometry()};
        for (const QWidget* w : form->findChildren<QWidget*>())
            g << w->geometry();
        return g;
    };
    QList<QRect> prima = posizioni();
    for (int fermi = 0, giri = 0; fermi < 3 && giri < 500; ++giri) {
        QTest::qWait(10);
        const QList<QRect> ora = posizioni();
        fermi = ora == prima ? fermi + 1 : 0;
        prima = ora;
    }
}

class FattureTest : public FattureFixture {
protected:
    // Invoices 1 and 3 of 2024, the form opened and its numbering panel shown for the missing 2.
    TVerificaNumerazione* apriConNumeroMancante(QPointer<TfrmFatture>& form)
    {
        fattura(1, QDate(2024, 3, 10));
        fattura(3, QDate(2024, 3, 30));
        if (!apri(form))
            return nullptr;
        TVerificaNumerazione* pannello = form->FVerificaNumerazione;
        if (!QTest::qWaitFor([&] { return !pannello->isHidden(); }, 5000))
            return nullptr;
        Assesta(form);
        return pannello;
    }
    // The same in that window mode, the invoices stored before gone.
    TVerificaNumerazione* apriInModalita(QPointer<TfrmFatture>& form, int modalita)
    {
        ImpostaModalita(modalita);
        archive->run(QStringLiteral("DELETE FROM FATTURE"));
        return apriConNumeroMancante(form);
    }
    static void chiudi(TfrmFatture* form)
    {
        form->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

const QString MessaggioData = QStringLiteral("Errore nella data inserita. \r\nLa data deve appartenere all'anno corrente, \r\n"
                                             "oppure compresa tra le date della fattura precedente e della successiva.");

// The form at that size, through the sub-window that frames it.
void Dimensiona(QWidget* form, const QSize& dimensione)
{
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        cornice->resize(dimensione.grownBy(cornice->contentsMargins()));
    else
        form->resize(dimensione);
    QCoreApplication::processEvents();
}

bool Vai(TfrmFatture* form, int numero)
{
    return form->Query->locate(QStringLiteral("NUMERO"), {numero});
}

TEST_F(FattureTest, TheDateMustLieInTheYearAndBetweenTheNeighbouringInvoices)
{
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));

    // The year's first invoice: only the year bounds its date.
    form->Query->insert();
    EXPECT_EQ(form->Query->fieldByName("NUMERO")->asInteger(), 1);
    EXPECT_EQ(form->Query->fieldByName("DATA")->value().toDate(), QDate(2024, 6, 15));
    struct Caso {
        QDate data;
        bool valida;
    };
    auto prova = [&](std::initializer_list<Caso> casi) {
        for (const Caso& c : casi) {
            form->Query->fieldByName("DATA")->setValue(c.data);
            EXPECT_EQ(form->DataFatturaValida(), c.valida) << form->Query->fieldByName("NUMERO")->asInteger() << " "
                                                           << c.data.toString(Qt::ISODate).toStdString();
        }
    };
    prova({{QDate(2024, 1, 1), true}, {QDate(2024, 12, 31), true}, {QDate(2023, 12, 31), false}, {QDate(2025, 1, 1), false}});
    // Refused: the message, and the invoice stays as typed.
    form->Query->fieldByName("DATA")->setValue(QDate(2023, 12, 31));
    form->Query->fieldByName("NOTEBREVI")->setValue("PRIMA");
    EXPECT_THROW(form->Query->post(), SilentAbort);
    EXPECT_EQ(ui.messageTexts(), QStringList{MessaggioData});
    EXPECT_EQ(form->Query->state(), DatasetState::Insert);
    EXPECT_EQ(form->Query->fieldByName("NOTEBREVI")->asString(), "PRIMA");
    form->Query->cancel();

    fattura(1, QDate(2024, 3, 10));
    fattura(2, QDate(2024, 3, 20));
    fattura(3, QDate(2024, 3, 30));
    form->Query->refresh();
    ASSERT_TRUE(Vai(form, 2));
    form->Query->edit();
    prova({{QDate(2024, 3, 10), true}, {QDate(2024, 3, 30), true}, {QDate(2024, 3, 15), true},
           {QDate(2024, 3, 9), false}, {QDate(2024, 3, 31), false}});
    form->Query->cancel();

    // A new invoice follows the last: on or after its date, within the year.
    form->Query->insert();
    EXPECT_EQ(form->Query->fieldByName("NUMERO")->asInteger(), 4);
    prova({{QDate(2024, 3, 30), true}, {QDate(2024, 3, 29), false}, {QDate(2024, 12, 31), true}, {QDate(2025, 1, 2), false}});
    form->Query->cancel();

    // A stored date that breaks the rule keeps the invoice from being deleted until corrected.
    archive->run(QStringLiteral("UPDATE FATTURE SET DATA = '2024-04-15' WHERE NUMERO = 2"));
    form->Query->refresh();
    ASSERT_TRUE(Vai(form, 2));
    ui.answer(UiButton::Yes);
    form->Query->deleteRecord();
    EXPECT_THROW(form->Query->post(), SilentAbort);
    EXPECT_EQ(ui.messageTexts().constLast(), MessaggioData);
    EXPECT_EQ(righe("SELECT COUNT(*) FROM FATTURE"), QStringList{"3"});
}

TEST_F(FattureTest, DeletingTheLastInvoiceOffersItsNumberBackElseTheGapIsReported)
{
    fattura(1, QDate(2024, 3, 10));
    fattura(2, QDate(2024, 3, 20));
    fattura(3, QDate(2024, 3, 30));
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    EXPECT_TRUE(form->FVerificaNumerazione->isHidden());

    // Yes: the next invoice takes the freed number.
    ASSERT_TRUE(Vai(form, 3));
    ui.answer(UiButton::Yes);
    ui.answer(UiButton::Yes);
    form->Query->deleteRecord();
    form->Query->post();
    EXPECT_EQ(ui.messageTexts(), (QStringList{"Sei sicuro di voler cancellare la registrazione corrente?",
                                              "Il documento eliminato era l'ultimo dell'archivio. Correggo il progressivo?",
                                              "Progressivo modificato correttamente"}));
    EXPECT_EQ(righe("SELECT INCREMENTALEFATTURE FROM ANNI WHERE ANNO = 2024"), QStringList{"3"});
    form->Query->insert();
    EXPECT_EQ(form->Query->fieldByName("NUMERO")->asInteger(), 3);
    form->Query->post();
    EXPECT_EQ(righe("SELECT NUMERO FROM FATTURE ORDER BY NUMERO"), (QStringList{"1", "2", "3"}));

    // No: the number stays used, and the next invoice leaves a gap the panel lists.
    ASSERT_TRUE(Vai(form, 3));
    ui.answer(UiButton::Yes);
    ui.answer(UiButton::No);
    form->Query->deleteRecord();
    form->Query->post();
    form->Query->insert();
    EXPECT_EQ(form->Query->fieldByName("NUMERO")->asInteger(), 4);
    form->Query->post();
    EXPECT_FALSE(form->FVerificaNumerazione->isHidden());
    EXPECT_EQ(form->FVerificaNumerazione->Risultato, "1=OK\r\n2=OK\r\n3=NO\r\n4=OK");
    form->FVerificaNumerazione->btnDettagliNumerazione->click();
    ASSERT_EQ(form->FVerificaNumerazione->lvNumerazione->topLevelItemCount(), 4);
    EXPECT_EQ(form->FVerificaNumerazione->lvNumerazione->topLevelItem(2)->text(2), "NO");

    // Any other invoice goes without a question about the numbering.
    const qsizetype prima = ui.messages().size();
    ASSERT_TRUE(Vai(form, 1));
    ui.answer(UiButton::Yes);
    form->Query->deleteRecord();
    form->Query->post();
    EXPECT_EQ(ui.messageTexts().mid(prima), QStringList{"Sei sicuro di voler cancellare la registrazione corrente?"});
    EXPECT_EQ(form->FVerificaNumerazione->Risultato, "1=NO\r\n2=OK\r\n3=NO\r\n4=OK");
}

// The first screen does not wait for the numbering: the gaps show once the list is painted.
TEST_F(FattureTest, OpeningChecksTheNumberingOnceTheListIsPainted)
{
    fattura(1, QDate(2024, 3, 10));
    fattura(3, QDate(2024, 3, 30));
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->FVerificaNumerazione->isHidden(); }, 5000));
    EXPECT_EQ(form->FVerificaNumerazione->Risultato, "1=OK\r\n2=NO\r\n3=OK");
}

// The form opens on its list: the details and the lines are made, and the lines read, when their
// page first shows, on the invoice then current.
TEST_F(FattureTest, OpeningMakesNeitherPageNorReadsTheLinesUntilShown)
{
    fattura(1, QDate(2024, 3, 10));
    fattura(2, QDate(2024, 3, 20));
    archive->run(QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (2024, 2, 1, 80, 1)"));
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(ArchiviAziendaliFixture::apri(form));
    EXPECT_FALSE(form->PaginaPronta(form->tsDettagli));
    EXPECT_FALSE(form->PaginaPronta(form->tsRighe));
    EXPECT_EQ(form->GrigliaDett, nullptr);
    EXPECT_FALSE(form->FattureDett->isOpen());
    EXPECT_FALSE(form->Aziende->isOpen()) << "the clients are read by their combo";

    // As the user picks a page, by its tab.
    auto scheda = [&](QWidget* pagina) {
        QTabBar* schede = form->PageC->tabBar();
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(form->PageC->indexOf(pagina)).center());
        QCoreApplication::processEvents();
        return form->PageC->currentWidget() == pagina;
    };
    ASSERT_TRUE(Vai(form, 2));
    ASSERT_TRUE(scheda(form->tsRighe));
    ASSERT_NE(form->GrigliaDett, nullptr);
    EXPECT_TRUE(form->GrigliaDett->isVisible());
    ASSERT_TRUE(form->FattureDett->isOpen());
    EXPECT_EQ(form->FattureDett->recordCount(), 1);
    EXPECT_EQ(form->FattureDett->fieldByName("IMPORTO")->asFloat(), 80.0);
    EXPECT_FALSE(form->PaginaPronta(form->tsDettagli));

    ASSERT_TRUE(scheda(form->tsDettagli));
    ASSERT_NE(form->LUCliente, nullptr);
    EXPECT_TRUE(form->LUCliente->isVisible());
    EXPECT_EQ(form->LUCliente->currentText(), "ACME SPA");
}

// Invoices 1 and 2, a new one numbered 4 by hand (the gap reported), then changed to 3: the gap is
// gone and the next invoice is 4.
TEST_F(FattureTest, AnInvoiceRenumberedIntoTheGapLeavesNoGapBehind)
{
    fattura(1, QDate(2024, 3, 10));
    fattura(2, QDate(2024, 3, 20));
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    form->Query->insert();
    ASSERT_EQ(form->Query->fieldByName("NUMERO")->asInteger(), 3);
    form->Query->fieldByName("NUMERO")->setValue(4);
    form->Query->post();
    EXPECT_FALSE(form->FVerificaNumerazione->isHidden());
    ASSERT_TRUE(Vai(form, 4));
    form->Query->edit();
    form->Query->fieldByName("NUMERO")->setValue(3);
    form->Query->post();
    EXPECT_TRUE(form->FVerificaNumerazione->isHidden());
    form->Query->insert();
    EXPECT_EQ(form->Query->fieldByName("NUMERO")->asInteger(), 4);
    form->Query->cancel();
}

// Two clients of one name are told apart by the drop-down's code and town; "Apri cliente" opens
// the companies form on the invoice's client.
TEST_F(FattureTest, TheClientsDropDownTellsThemApartAndOpensTheCompany)
{
    archive->run(QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE, DES_COMUNE) VALUES ('C3', 'ACME2', 'ACME SPA', 'PISA')"));
    fattura(1, QDate(2024, 3, 10), "C3");
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    form->PageC->setCurrentWidget(form->tsDettagli);
    QCoreApplication::processEvents();
    const QAbstractItemModel* elenco = form->LUCliente->model();
    auto riga = [&](int r) {
        QStringList celle;
        for (int c = 0; c < elenco->columnCount(); ++c)
            celle << elenco->index(r, c).data().toString();
        return celle.join(QLatin1Char('|'));
    };
    QStringList titoli, righe;
    for (int c = 0; c < elenco->columnCount(); ++c)
        titoli << elenco->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < elenco->rowCount(); ++r)
        righe << riga(r);
    EXPECT_EQ(titoli, (QStringList{"Sigla", "Cliente", "Comune"}));
    EXPECT_EQ(righe, (QStringList{"ACME|ACME SPA|", "ACME2|ACME SPA|PISA", "BETA|BETA SRL|"}));
    EXPECT_EQ(form->LUCliente->currentText(), "ACME SPA");
    EXPECT_EQ(form->LUCliente->currentIndex(), 1);
    auto* vista = qobject_cast<QTableView*>(form->LUCliente->view());
    ASSERT_TRUE(vista);
    EXPECT_EQ(vista->columnWidth(0), 100);
    EXPECT_EQ(vista->columnWidth(2), 200);
    form->LUCliente->showPopup();
    QCoreApplication::processEvents();
    EXPECT_GE(vista->columnWidth(1), vista->fontMetrics().horizontalAdvance(QStringLiteral("ACME SPA"))) << "the name whole";
    EXPECT_EQ(vista->columnWidth(2), 200);
    EXPECT_LE(vista->horizontalHeader()->sectionViewportPosition(2) + 200, vista->viewport()->width()) << "every column in sight";
    form->LUCliente->hidePopup();

    form->pnlDettagliCliente->setChecked(true);
    form->btnApriCliente->click();
    QCoreApplication::processEvents();
    auto* aziende = FormAperto<TfrmAziende>(master.get());
    ASSERT_TRUE(aziende);
    EXPECT_EQ(aziende->Query->fieldByName("SIGLA")->asString(), "C3");
    EXPECT_EQ(aziende->PageC->currentWidget(), aziende->tsDettagli);
}

// "Sigla" in the client's details is the sigla the user gave the invoice's own client, wherever the
// clients' list was left; a new invoice shows none until its client is chosen.
TEST_F(FattureTest, TheClientsDetailsShowTheInvoicesOwnClientsSigla)
{
    fattura(1, QDate(2024, 3, 10), "B2");
    fattura(2, QDate(2024, 3, 11), "A1");
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    form->PageC->setCurrentWidget(form->tsDettagli);
    form->pnlDettagliCliente->setChecked(true);
    QCoreApplication::processEvents();
    auto* sigla = form->findChild<QLabel*>(QStringLiteral("pSIGLAUTENTE"));
    ASSERT_TRUE(sigla);
    for (const auto& [numero, atteso] : {std::pair{1, "BETA"}, std::pair{2, "ACME"}, std::pair{1, "BETA"}}) {
        ASSERT_TRUE(Vai(form, numero));
        EXPECT_EQ(sigla->text(), atteso) << numero;
    }
    form->Query->insert();
    EXPECT_EQ(sigla->text(), "");
    const int beta = form->LUCliente->findText(QStringLiteral("BETA SRL"));
    ASSERT_GE(beta, 0);
    form->LUCliente->setCurrentIndex(beta);
    emit form->LUCliente->activated(beta);
    EXPECT_EQ(sigla->text(), "BETA");
    form->Query->cancel();
}

// Folded or unfolded, the panel stands on its room beside the row count: no page lies under it,
// whichever shows, so it covers none of their totals. Dragged, it stays where the user left it;
// with no gap left, it goes with its room.
TEST_F(FattureTest, TheNumberingPanelCoversNoPageUntilDragged)
{
    QPointer<TfrmFatture> form;
    TVerificaNumerazione* pannello = apriConNumeroMancante(form);
    ASSERT_TRUE(pannello);
    EXPECT_FALSE(form->pnlPostoVerifica->isHidden());
    auto pagine = [&] { return QRect(form->PageC->mapTo(form, QPoint(0, 0)), form->PageC->size()); };
    for (const bool aperto : {false, true}) {
        if (aperto)
            pannello->btnDettagliNumerazione->click();
        ASSERT_EQ(pannello->Aperto(), aperto);
        ASSERT_EQ(pannello->lvNumerazione->isVisible(), aperto);
        // At 560 pixels the list has no room beside the explanation and goes under it.
        for (const QSize& dimensione : {form->size(), QSize(700, 560), QSize(560, 700), QSize(1100, 800)}) {
            Dimensiona(form, dimensione);
            ASSERT_EQ(form->size(), dimensione);
            Assesta(form);
            const QWidget* numeroRighe = form->stNumRighe->parentWidget();
            const QRect righe(numeroRighe->mapTo(form, QPoint(0, 0)), numeroRighe->size());
            for (int pagina = 0; pagina < form->PageC->count(); ++pagina) {
                form->PageC->setCurrentIndex(pagina);
                QCoreApplication::processEvents();
                const char* stato = aperto ? "unfolded" : "folded";
                EXPECT_FALSE(pagine().intersects(pannello->geometry())) << stato << " " << pagina << " " << dimensione.width();
                EXPECT_FALSE(righe.intersects(pannello->geometry())) << stato << " " << pagina << " " << dimensione.width();
                EXPECT_TRUE(form->rect().contains(pannello->geometry())) << stato << " " << pagina << " " << dimensione.width();
            }
            if (aperto) {
                EXPECT_FALSE(pannello->lvNumerazione->geometry().intersects(pannello->MemoAiuto->geometry())) << dimensione.width();
            }
        }
    }
    pannello->btnDettagliNumerazione->click();
    form->PageC->setCurrentIndex(0);

    // By its caption, inside the form.
    const QPoint presa = pannello->lblCaption->rect().center();
    const QPoint prima = pannello->pos();
    auto mouse = [&](QEvent::Type tipo, const QPoint& dove, Qt::MouseButtons tasti) {
        QMouseEvent evento(tipo, dove, pannello->lblCaption->mapToGlobal(dove), Qt::LeftButton, tasti, Qt::NoModifier);
        QCoreApplication::sendEvent(pannello->lblCaption, &evento);
    };
    mouse(QEvent::MouseButtonPress, presa, Qt::LeftButton);
    mouse(QEvent::MouseMove, presa - QPoint(200, 150), Qt::LeftButton);
    EXPECT_EQ(pannello->pos(), prima - QPoint(200, 150));
    // Dropped there, it leaves no room behind.
    mouse(QEvent::MouseButtonRelease, presa - QPoint(200, 150), Qt::NoButton);
    Assesta(form);
    EXPECT_EQ(pannello->pos(), prima - QPoint(200, 150));
    EXPECT_TRUE(form->pnlPostoVerifica->isHidden());
    EXPECT_TRUE(BandeVuote(*form).isEmpty()) << BandeVuote(*form).join(QLatin1Char('\n')).toStdString();
    Dimensiona(form, form->size() + QSize(40, 30));
    Assesta(form);
    EXPECT_EQ(pannello->pos(), prima - QPoint(200, 150));
    // A form made smaller keeps it whole, its button in reach, unfolded too.
    pannello->btnDettagliNumerazione->click();
    Dimensiona(form, QSize(pannello->geometry().right() - 100, pannello->geometry().bottom() - 60));
    Assesta(form);
    EXPECT_TRUE(form->rect().contains(pannello->geometry()));
    pannello->btnDettagliNumerazione->click();

    fattura(2, QDate(2024, 3, 20));
    pannello->Verifica();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pannello->isHidden());
    EXPECT_TRUE(form->pnlPostoVerifica->isHidden());
}

// In a window of fixed size as in a sizeable one, the form grows by the numbering panel's room while
// it shows, so the pages keep their height; once the panel hides, the form is back at its size, with
// no empty band where the panel stood.
TEST_F(FattureTest, TheNumberingPanelTakesNoHeightFromThePagesAndLeavesNoBandOnceHidden)
{
    master->setWindowState(Qt::WindowNoState);
    master->setGeometry(0, 0, 1400, 1000);
    for (int modalita : {3, 4}) {
        SCOPED_TRACE(modalita);
        QPointer<TfrmFatture> form;
        TVerificaNumerazione* pannello = apriInModalita(form, modalita);
        ASSERT_TRUE(pannello);
        Assesta(form);
        EXPECT_EQ(form->height(), 640 + pannello->height());
        // Unfolded and folded again, it is back at the folded panel's size.
        pannello->btnDettagliNumerazione->click();
        Assesta(form);
        pannello->btnDettagliNumerazione->click();
        Assesta(form);
        EXPECT_EQ(form->height(), 640 + pannello->height());
        fattura(2, QDate(2024, 3, 20));
        pannello->Verifica();
        Assesta(form);
        ASSERT_TRUE(pannello->isHidden());
        EXPECT_EQ(form->height(), 640);
        EXPECT_TRUE(BandeVuote(*form).isEmpty()) << BandeVuote(*form).join(QLatin1Char('\n')).toStdString();
        chiudi(form);
    }
}

// Unfolded, the panel lists the numbers beside its explanation, in the band its folded form
// already takes: whatever the mode, the pages keep their height and the row count stays in sight.
// The list is as high as the form could still grow by, a few rows at least.
TEST_F(FattureTest, UnfoldedTheNumberingPanelTakesNoHeightFromThePagesAndCoversNoRowCount)
{
    master->setWindowState(Qt::WindowNoState);
    master->setGeometry(0, 0, 1400, 1000);
    for (int modalita : {3, 4, 5}) {
        SCOPED_TRACE(modalita);
        QPointer<TfrmFatture> form;
        TVerificaNumerazione* pannello = apriInModalita(form, modalita);
        ASSERT_TRUE(pannello);
        auto dove = [&](const QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
        // It stands on its room once the status bar is laid out again.
        auto alSuoPosto = [&] {
            Assesta(form);
            return dove(form->pnlPostoVerifica) == pannello->geometry();
        };
        ASSERT_TRUE(alSuoPosto());
        const int pagine = form->PageC->height();
        const int altezzaForm = form->height();
        const QWidget* numeroRighe = form->stNumRighe->parentWidget();
        pannello->btnDettagliNumerazione->click();
        ASSERT_TRUE(pannello->Aperto());
        EXPECT_TRUE(alSuoPosto());
        EXPECT_EQ(form->PageC->height(), pagine);
        EXPECT_GE(form->height(), altezzaForm);
        EXPECT_FALSE(pannello->geometry().intersects(dove(form->PageC)));
        EXPECT_FALSE(pannello->geometry().intersects(dove(numeroRighe)));
        EXPECT_TRUE(form->rect().contains(pannello->geometry()));
        QTreeWidget* elenco = pannello->lvNumerazione;
        ASSERT_TRUE(elenco->isVisible());
        ASSERT_GT(elenco->topLevelItemCount(), 0);
        EXPECT_GE(elenco->viewport()->height() / elenco->visualItemRect(elenco->topLevelItem(0)).height(), 4);
        for (const QWidget* w : {static_cast<QWidget*>(pannello->MemoAiuto), static_cast<QWidget*>(pannello->btnDettagliNumerazione)})
            EXPECT_FALSE(elenco->geometry().intersects(w->geometry())) << w->objectName().toStdString();
        EXPECT_TRUE(BandeVuote(*form).isEmpty()) << BandeVuote(*form).join(QLatin1Char('\n')).toStdString();
        // Folded again, the form is as it was.
        pannello->btnDettagliNumerazione->click();
        EXPECT_TRUE(alSuoPosto());
        EXPECT_EQ(form->PageC->height(), pagine);
        EXPECT_EQ(form->height(), altezzaForm);
        chiudi(form);
    }
}

// Unfolded while its window is maximised, the panel takes its room from the pages; the window
// restored, the form grows for it, as had it been unfolded there.
TEST_F(FattureTest, UnfoldedInAMaximisedWindowTheFormGrowsForThePanelOnceRestored)
{
    master->setWindowState(Qt::WindowNoState);
    master->setGeometry(0, 0, 1400, 1000);
    ImpostaModalita(4);
    QPointer<TfrmFatture> form;
    TVerificaNumerazione* pannello = apriConNumeroMancante(form);
    ASSERT_TRUE(pannello);
    Assesta(form);
    const int pagine = form->PageC->height();
    auto* finestra = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_TRUE(finestra);
    finestra->showMaximized();
    Assesta(form);
    pannello->btnDettagliNumerazione->click();
    Assesta(form);
    finestra->showNormal();
    Assesta(form);
    EXPECT_EQ(form->PageC->height(), pagine);
    EXPECT_GT(pannello->height(), pannello->AltezzaChiusa()) << "the list has the rows the form grew by";
}

// At the default size and on a full screen every memo and list of the form shows a few lines, the
// explanation of the numbering panel whole, and the folded panel lies over none of them.
TEST_F(FattureTest, EveryMemoAndListShowsItsLinesAndThePanelCoversNone)
{
    // A work area that holds the form's default size, as on a 1400 x 1000 screen.
    master->setGeometry(0, 0, 1400, 1000);
    QPointer<TfrmFatture> form;
    TVerificaNumerazione* pannello = apriConNumeroMancante(form);
    ASSERT_TRUE(pannello);
    auto righeViste = [](QAbstractScrollArea* area, int altezzaRiga) { return area->viewport()->height() / altezzaRiga; };
    struct Caso {
        int pagina;
        const char* nome;
        int righe;
    };
    const Caso casi[] = {{0, "Griglia", 10}, {1, "mNOTE", 3}, {2, "GrigliaDett", 5}, {2, "mDES_DESCRIZIONE_ESTESA", 3}};
    // The unfolded list has 160 pixels more where the form can grow by them, and the folded
    // panel's height where the form is already as high as its area.
    const std::pair<QSize, int> dimensioni[] = {{form->size(), 8}, {QSize(1180, 880), 4}};
    for (const auto& [dimensione, righeElenco] : dimensioni) {
        Dimensiona(form, dimensione);
        ASSERT_EQ(form->size(), dimensione);
        for (const Caso& caso : casi) {
            form->PageC->setCurrentIndex(caso.pagina);
            QCoreApplication::processEvents();
            auto* area = form->findChild<QAbstractScrollArea*>(QLatin1String(caso.nome));
            ASSERT_TRUE(area) << caso.nome;
            const auto* griglia = qobject_cast<QTableView*>(area);
            const int altezzaRiga = griglia ? griglia->verticalHeader()->defaultSectionSize() : area->fontMetrics().lineSpacing();
            EXPECT_GE(righeViste(area, altezzaRiga), caso.righe) << caso.nome << " " << dimensione.height();
            const QRect dove(area->mapTo(form, QPoint(0, 0)), area->size());
            EXPECT_FALSE(dove.intersects(pannello->geometry())) << caso.nome << " " << dimensione.height();
        }
        // Its lines as its document laid them out, within its view.
        const QPlainTextEdit* memo = pannello->MemoAiuto;
        ASSERT_TRUE(memo->isVisible());
        EXPECT_GE(memo->document()->lineCount(), 3);
        EXPECT_LE(memo->document()->lineCount() * memo->fontMetrics().lineSpacing() + 2 * memo->document()->documentMargin(),
                  memo->viewport()->height())
            << "the explanation needs no scrolling";
        EXPECT_GE(memo->height(), 49);

        pannello->btnDettagliNumerazione->click();
        Assesta(form);
        QTreeWidget* elenco = pannello->lvNumerazione;
        ASSERT_GT(elenco->topLevelItemCount(), 0);
        EXPECT_GE(righeViste(elenco, elenco->visualItemRect(elenco->topLevelItem(0)).height()), righeElenco) << dimensione.height();
        EXPECT_TRUE(form->rect().contains(pannello->geometry()));
        EXPECT_FALSE(elenco->geometry().intersects(pannello->btnDettagliNumerazione->geometry()));
        pannello->btnDettagliNumerazione->click();
        Assesta(form);
    }
}

TEST_F(FattureTest, TwoUsersSavingTheSameNumberTheSecondIsRefusedAndKeepsWhatWasTyped)
{
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    form->Query->insert();
    ASSERT_EQ(form->Query->fieldByName("NUMERO")->asInteger(), 1);
    form->Query->fieldByName("NOTEBREVI")->setValue("SECONDO UTENTE");
    // Another user stores number 1 meanwhile.
    fattura(1, QDate(2024, 6, 14));
    EXPECT_THROW(form->Query->post(), SilentAbort);
    const QString usato = QString::fromUtf8("Il numero 1 del 2024 è già della fattura del 14/06/2024");
    EXPECT_EQ(ui.messageTexts(), QStringList{usato});
    EXPECT_EQ(form->Query->state(), DatasetState::Insert);
    EXPECT_EQ(form->Query->fieldByName("NOTEBREVI")->asString(), "SECONDO UTENTE");
    // The next number, typed, goes through.
    form->Query->fieldByName("NUMERO")->setValue(2);
    form->Query->post();
    EXPECT_EQ(righe("SELECT NUMERO, NOTEBREVI FROM FATTURE ORDER BY NUMERO"), (QStringList{"1|", "2|SECONDO UTENTE"}));
    // Renumbered to a number in use, it says the same and stays in edit.
    form->Query->edit();
    form->Query->fieldByName("NUMERO")->setValue(1);
    EXPECT_THROW(form->Query->post(), SilentAbort);
    EXPECT_EQ(ui.messageTexts().last(), usato);
    EXPECT_EQ(form->Query->state(), DatasetState::Edit);
    EXPECT_EQ(form->Query->fieldByName("NUMERO")->asInteger(), 1);
    form->Query->cancel();
    EXPECT_EQ(righe("SELECT NUMERO, NOTEBREVI FROM FATTURE ORDER BY NUMERO"), (QStringList{"1|", "2|SECONDO UTENTE"}));
}

// "Pagata?" pays the balance the archive holds at the save: a line another user added meanwhile
// refuses the save as any change made meanwhile does, and once read again the invoice is paid whole.
TEST_F(FattureTest, PaidIsTheBalanceTheArchiveHoldsAtTheSave)
{
    fattura(1, QDate(2024, 6, 14));
    const QString riga = QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, DES_DESCRIZIONE, IMPORTO, "
                                        "C_CODICE_IVA, ALIQUOTAIVA) VALUES (2024, 1, %1, 'VISITA', 100, 1, 22)");
    archive->run(riga.arg(1));
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    ASSERT_EQ(form->Query->fieldByName("SALDO")->asFloat(), 122.0);
    form->Query->edit();
    form->chkPagato->click();
    ASSERT_EQ(form->Query->fieldByName("PAGAMENTI")->asFloat(), 122.0);
    archive->run(riga.arg(2));
    try {
        form->Query->post();
        ADD_FAILURE() << "saved paid 122 with a balance of 244";
    } catch (const DatasetError& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("La registrazione è stata modificata da un altro utente")))
            << e.message().toStdString();
    }
    EXPECT_EQ(form->Query->state(), DatasetState::Edit);
    EXPECT_EQ(righe("SELECT FLAG_PAGATO, PAGAMENTI, SALDO FROM FATTURE"), QStringList{"N|0|244"});
    form->Query->cancel();
    form->Query->refresh();
    form->Query->edit();
    form->chkPagato->click();
    form->Query->post();
    EXPECT_EQ(righe("SELECT FLAG_PAGATO, PAGAMENTI, RIMANENZA FROM FATTURE"), QStringList{"S|244|0"});
}

TEST_F(FattureTest, ANewInvoiceTakesTheDefaultsAndItsLinesTheHeadersRateTheTotalsAreReadBack)
{
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    // In another calendar year a new invoice of 2024 starts only when confirmed.
    WallClock::set([] { return QDateTime(QDate(2025, 1, 8), QTime(9, 0)); });
    ui.answer(UiButton::Cancel);
    form->Query->insert();
    EXPECT_EQ(form->Query->state(), DatasetState::Browse);
    EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf8("L'anno selezionato è differente da quello corrente. Proseguo lo stesso?")});
    ui.answer(UiButton::Ok);
    form->Query->insert();
    EXPECT_EQ(form->Query->state(), DatasetState::Insert);
    EXPECT_EQ(form->Query->fieldByName("ANNO")->asInteger(), 2024);
    form->Query->cancel();
    WallClock::set([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 0)); });

    form->Query->insert();
    EXPECT_EQ(form->Query->fieldByName("C_CODICE_IVA")->asInteger(), 1);
    EXPECT_EQ(form->Query->fieldByName("PERC_RITENUTA")->asFloat(), 20.0);
    EXPECT_EQ(form->Query->fieldByName("FLAG_PAGATO")->asString(), "N");
    form->Query->fieldByName("C_CLIENTE")->setValue("A1");
    form->Query->fieldByName("PERC_RITENUTA")->setValue(0);
    form->Query->post();

    form->FattureDett->append();
    EXPECT_EQ(form->FattureDett->fieldByName("QUANTITA")->asFloat(), 1.0);
    EXPECT_EQ(form->FattureDett->fieldByName("UNITAMISURA")->asString(), "NM");
    EXPECT_EQ(form->FattureDett->fieldByName("DES_CODICE_IVA")->asString(), "IVA 22");
    form->FattureDett->fieldByName("QUANTITA")->setValue(2);
    form->FattureDett->fieldByName("IMPORTO")->setValue(50);
    form->FattureDett->post();
    EXPECT_EQ(form->FattureDett->fieldByName("IMPOSTA")->asString(), "22");
    EXPECT_EQ(form->Query->fieldByName("DES_RAGIONESOCIALE")->asString(), "ACME SPA");
    EXPECT_EQ(form->Query->fieldByName("TOTALE")->asFloat(), 122.0);
    EXPECT_EQ(form->findChild<FieldPanel*>("pTOTTOTALE")->text(), form->Query->fieldByName("TOTALE")->displayText());

    // "Pagata?" pays the balance only while the invoice is being changed.
    form->chkPagato->setChecked(true);
    form->chkPagatoClick();
    EXPECT_EQ(form->Query->state(), DatasetState::Browse);
    EXPECT_EQ(form->Query->fieldByName("PAGAMENTI")->asFloat(), 0.0);
    form->Query->edit();
    form->chkPagato->click();
    ASSERT_TRUE(form->chkPagato->isChecked());
    EXPECT_EQ(form->Query->fieldByName("PAGAMENTI")->asFloat(), 122.0);
    form->Query->post();
    EXPECT_EQ(righe("SELECT FLAG_PAGATO, PAGAMENTI, RIMANENZA FROM FATTURE"), QStringList{"S|122|0"});
    form->Query->edit();
    form->chkPagato->click();
    EXPECT_EQ(form->Query->fieldByName("PAGAMENTI")->asFloat(), 0.0);
    form->Query->cancel();
}

// A line whose amount the archive cannot hold (a computation too large for its type, or beyond the
// line's largest amount) is refused in Italian, naming the field and the largest amount, and stays
// as typed; one within it is stored.
TEST_F(FattureTest, ALineTooLargeIsRefusedNamingTheFieldAndTheLargestAmount)
{
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    form->Query->insert();
    form->Query->fieldByName("C_CLIENTE")->setValue("A1");
    form->Query->post();
    const QString rifiuto = QString::fromUtf8(
        "Il campo \"Importo\" dà alla riga un importo troppo grande: importo e quantità per importo possono "
        "arrivare al massimo a 9.999.999.999,99.");
    struct Caso {
        double quantita;
        double importo;
        bool salvata;
    };
    const Caso casi[] = {
        {1000, 1000000000000.0, false}, // the product overflows the engine's arithmetic
        {1, 20000000000.0, false},      // computed, but beyond the line's largest amount
        {0.001, 1000000000000.0, false},
        {1, 9999999999.99, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.importo);
        const qsizetype mostrati = ui.messageTexts().size();
        form->FattureDett->append();
        form->FattureDett->fieldByName("QUANTITA")->setValue(c.quantita);
        form->FattureDett->fieldByName("IMPORTO")->setValue(c.importo);
        if (c.salvata) {
            form->FattureDett->post();
            EXPECT_EQ(righe("SELECT IMPONIBILELORDO FROM FATTURE_DETT"), QStringList{"9999999999.99"});
            continue;
        }
        EXPECT_THROW(form->FattureDett->post(), SilentAbort);
        EXPECT_EQ(ui.messageTexts().mid(mostrati), QStringList{rifiuto});
        EXPECT_EQ(form->FattureDett->state(), DatasetState::Insert);
        EXPECT_EQ(form->FattureDett->fieldByName("IMPORTO")->asFloat(), c.importo);
        form->FattureDett->cancel();
    }
}

// The row count and the totals come from one statement over what the list shows.
TEST_F(FattureTest, TheListTotalsFollowTheSearch)
{
    fattura(1, QDate(2024, 3, 10), "A1", 100);
    fattura(2, QDate(2024, 3, 20), "B2", 40.5);
    fattura(3, QDate(2024, 3, 30), "A1", 10);
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    auto totale = [&] { return form->TotaliFatture->fieldByName("TOTTOTALE")->asFloat(); };
    EXPECT_DOUBLE_EQ(totale(), 150.5);
    EXPECT_EQ(form->stNumRighe->text(), "3");
    form->eRicercaLike->setText("bet");
    form->btnRicercaLikeClick(form->btnRicercaLike);
    EXPECT_EQ(form->Query->recordCount(), 1);
    EXPECT_DOUBLE_EQ(totale(), 40.5);
    EXPECT_DOUBLE_EQ(form->TotaliFatture->fieldByName("TOTSALDO")->asFloat(), 40.5);
    EXPECT_EQ(form->stNumRighe->text(), "1");
    form->btnRicercaLikeClick(form->btnAnnullaFiltroDescr);
    EXPECT_DOUBLE_EQ(totale(), 150.5);
    EXPECT_EQ(form->stNumRighe->text(), "3");

    // A change given up leaves them; a stored one moves them.
    ASSERT_TRUE(Vai(form, 1));
    form->Query->edit();
    form->Query->fieldByName("SPESE")->setValue(7);
    form->Query->cancel();
    EXPECT_DOUBLE_EQ(totale(), 150.5);
    form->Query->edit();
    form->Query->fieldByName("SPESE")->setValue(7);
    form->Query->post();
    EXPECT_DOUBLE_EQ(totale(), 57.5);
    ui.answer(UiButton::Yes);
    form->Query->deleteRecord();
    form->Query->post();
    EXPECT_DOUBLE_EQ(totale(), 50.5);
    EXPECT_EQ(form->findChild<FieldPanel*>("pTOTTOTALE")->text(), form->TotaliFatture->fieldByName("TOTTOTALE")->displayText());
    EXPECT_EQ(form->stNumRighe->text(), "2");
}

// The check reads the numbers once: a mistyped huge number lists the first missing ones only.
TEST_F(FattureTest, TheNumberingCheckListsTheGapsFromOneOrFromTheLowest)
{
    for (int n : {5, 6, 8})
        fattura(n, QDate(2024, 3, n));
    TVerificaNumerazione panel;
    panel.Transazione = master->Tran;
    panel.Tabella = QStringLiteral("FATTURE");
    panel.Campo = QStringLiteral("NUMERO");
    panel.Condizione = QStringLiteral("WHERE ANNO = :ANNO");
    panel.Parametri = {{QStringLiteral("ANNO"), 2024}};
    panel.Verifica();
    EXPECT_EQ(panel.Risultato, "1=NO\r\n2=NO\r\n3=NO\r\n4=NO\r\n5=OK\r\n6=OK\r\n7=NO\r\n8=OK");
    EXPECT_FALSE(panel.isHidden());
    panel.DalMinimo = 1;
    panel.btnDettagliNumerazione->click();
    EXPECT_EQ(panel.height(), panel.AltezzaAperta());
    panel.Verifica();
    EXPECT_EQ(panel.Risultato, "5=OK\r\n6=OK\r\n7=NO\r\n8=OK");
    EXPECT_EQ(panel.height(), panel.AltezzaChiusa()) << "a new check folds the details";
    EXPECT_EQ(panel.lvNumerazione->topLevelItemCount(), 4);

    fattura(2000000000, QDate(2024, 3, 31));
    panel.DalMinimo = 0;
    panel.Verifica();
    const QStringList righe = panel.Risultato.split("\r\n");
    EXPECT_EQ(righe.size(), 1003);
    EXPECT_EQ(righe.constLast(), "1003=NO");
    EXPECT_EQ(panel.AltriMancanti, 2000000000LL - 1003 - 1);

    panel.Parametri = {{QStringLiteral("ANNO"), 2031}};
    panel.Verifica();
    EXPECT_TRUE(panel.Risultato.isEmpty());
    EXPECT_TRUE(panel.isHidden());
}

} // namespace
