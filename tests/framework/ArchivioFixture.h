/*
 * Sets up a throw-away database for the archive form tests, a main window attached to it, and
 * small test forms of each kind. SetUp creates the tables, an exception, two triggers and the
 * rows, points the program folder at a temporary directory, then creates the main window, attaches
 * it to the database and shows it. Tests open forms through apri, which goes through the window's
 * ApriForm exactly as the program does. TearDown deletes the forms before the window so their
 * transactions end first, then restores the program folder. The window records clipboard notes in
 * appunti and creates its clipboard and report forms on first request.
 */
#pragma once

#include "ArchivioCore.h"
#include "ArchivioSupportoBase.h"
#include "Base.h"
#include "BasePageC.h"
#include "ClipboardBase.h"
#include "DwnExpandPanel.h"
#include "FastReportBase.h"
#include "GiroTab.h"
#include "MasterProva.h"
#include "RTFReportBase.h"
#include "ScPanel.h"
#include "StampaAnagraficaBase.h"
#include "TestArchive.h"
#include "ZoomBase.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "db/DbConnection.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/MemoBinder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

// A main window on a throw-away archive, attached but not started, that numbers the test tables:
// CATALOGO 1, USI 2; any other name stops with "<name> non definito", as the product's map does.
class TMasterArchivio : public TMasterProva {
public:
    TMasterArchivio()
    {
        // Marked ready at once, so the window behaves as already started without running any
        // start-up.
        FPronto = true;
        setGeometry(40, 40, 1100, 760);
    }
    // Matching ignores case, so "usi" gives 2; any other name throws a logic_error that carries
    // the name.
    int GetNumeroTabella(const QString& nome) override
    {
        if (nome.compare(QLatin1String("CATALOGO"), Qt::CaseInsensitive) == 0)
            return 1;
        if (nome.compare(QLatin1String("USI"), Qt::CaseInsensitive) == 0)
            return 2;
        throw std::logic_error((nome + QStringLiteral(" non definito")).toStdString());
    }
    // Records each note as "table|quantity|description|data", for example (1, 2, "ALFA", "x")
    // gives "1|2|ALFA|x". The return value comes from accettaAppunti, so a test can make the add
    // fail.
    bool AggiungiAppunto(int tabella, int quantita, const QString& descrizione, const QString& dati) override
    {
        appunti << QStringLiteral("%1|%2|%3|%4").arg(tabella).arg(quantita).arg(descrizione, dati);
        return accettaAppunti;
    }

    // Stays empty unless a test sets supporto, and the same holds for zoom.
    TClasseForm ClasseArchivioSupporto() override { return supporto; }
    // Returns null until appuntiForm() has created the clipboard form; asking for it does not
    // create it.
    QWidget* GetAppunti() override { return FAppunti; }
    // Created on first use as a child of the window, then the same instance is returned each time.
    TfrmClipboardBASE& appuntiForm()
    {
        if (!FAppunti)
            FAppunti = new TfrmClipboardBASE(this);
        return *FAppunti;
    }
    TClasseForm ClasseZoom() override { return zoom; }
    TClasseForm ClasseStampaAnagrafica() override
    {
        // Each call builds a new print form owned by the given owner.
        return [](QWidget* owner) -> QWidget* { return new TfrmStampaAnagraficaBASE(owner); };
    }
    // Like the RTF report form below, created once as a child of the window and reused after that.
    QWidget* GetFormFastReport() override
    {
        if (!FStampa)
            FStampa = new TfrmFastReportBASE(this);
        return FStampa;
    }
    QWidget* GetFormRTFReport() override
    {
        if (!FDocumenti)
            FDocumenti = new TfrmRTFReportBASE(this);
        return FDocumenti;
    }

    QStringList appunti;
    bool accettaAppunti = true;
    TClasseForm supporto;
    TClasseForm zoom;

private:
    TfrmClipboardBASE* FAppunti = nullptr;
    TfrmFastReportBASE* FStampa = nullptr;
    TfrmRTFReportBASE* FDocumenti = nullptr;

protected:
    // Calls QMainWindow's handler directly, so any showEvent of TMasterProva or its bases is
    // skipped when the window is shown.
    void showEvent(QShowEvent* event) override { QMainWindow::showEvent(event); }
};

// The single-page test form on CATALOGO: code, description and a memo in pnlDati.
class TfrmCatalogo : public TfrmBase {
public:
    // The default query includes NOTE. Only when the query mentions NOTE are the three controls
    // bound to their fields; with a narrower query they stay unbound.
    explicit TfrmCatalogo(QWidget* owner, const QString& sql = QStringLiteral(
                                              "SELECT CODICE, DESCRIZIONE, GRUPPO, NOTE FROM CATALOGO ORDER BY CODICE"))
        : TfrmBase(owner)
    {
        setObjectName(QStringLiteral("frmCatalogo"));
        Query->setSql(sql);
        eCodice = new QLineEdit(pnlDati);
        eCodice->setObjectName(QStringLiteral("eCodice"));
        eDescrizione = new QLineEdit(pnlDati);
        eDescrizione->setObjectName(QStringLiteral("eDescrizione"));
        mNote = new QPlainTextEdit(pnlDati);
        mNote->setObjectName(QStringLiteral("mNote"));
        auto* layout = new QVBoxLayout(pnlDati);
        layout->addWidget(eCodice);
        layout->addWidget(eDescrizione);
        layout->addWidget(mNote);
        if (sql.contains(QLatin1String("NOTE"))) {
            new LineEditBinder(eCodice, Ds, QStringLiteral("CODICE"));
            new LineEditBinder(eDescrizione, Ds, QStringLiteral("DESCRIZIONE"));
            new MemoBinder(mNote, Ds, QStringLiteral("NOTE"));
        }
    }
    // A test can change tabella to make the form report a different table name.
    QString NomeTabella() override { return tabella; }
    QWidget* PrimoControllo() override { return eDescrizione; }
    // Empty unless a test sets predefiniti.
    QString CampiValoriPredefiniti() override { return predefiniti; }

    QLineEdit* eCodice;
    QLineEdit* eDescrizione;
    QPlainTextEdit* mNote;
    QString tabella = QStringLiteral("CATALOGO");
    QString predefiniti;
};

// The list/detail test form on USI, with a lookup of CATALOGO it registers for table 1, and the
// catalogue rows of the current use as a detail query.
class TfrmUsi : public TfrmBasePageC {
public:
    explicit TfrmUsi(QWidget* owner) : TfrmBasePageC(owner)
    {
        setObjectName(QStringLiteral("frmUsi"));
        Query->setSql(QStringLiteral("SELECT CODICE, C_CATALOGO, DESCRIZIONE FROM USI ORDER BY CODICE"));
        // The lookup query runs in the form's own transaction Tran.
        qryCatalogo = new Dataset(this);
        qryCatalogo->setObjectName(QStringLiteral("qryCatalogo"));
        qryCatalogo->setTransaction(Tran);
        qryCatalogo->setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM CATALOGO ORDER BY CODICE"));
        DsCatalogo = new DataSource(qryCatalogo, this);
        qryDettaglio = new Dataset(this);
        qryDettaglio->setObjectName(QStringLiteral("qryDettaglio"));
        qryDettaglio->setTransaction(Tran);
        qryDettaglio->setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM CATALOGO"));
        // The detail query follows the form's main data source. With use 10 current, whose
        // C_CATALOGO is 2, the link selects catalogue row 2, BETA.
        qryDettaglio->setMasterSource(Ds);
        qryDettaglio->setMasterLinks({QStringLiteral("CODICE=USI.C_CATALOGO")});
        DsDettaglio = new DataSource(qryDettaglio, this);
        eDescrizione = new QLineEdit(ScrollPanelDettagli->Contents());
        eDescrizione->setObjectName(QStringLiteral("eDescrizioneUso"));
        mNote = new QPlainTextEdit(ScrollPanelDettagli->Contents());
        mNote->setObjectName(QStringLiteral("mNoteUso"));
        // Moved down 40 pixels so it does not sit on top of eDescrizione at the origin of the
        // panel.
        mNote->move(0, 40);
        // Only the description is bound; mNote stays unbound.
        new LineEditBinder(eDescrizione, Ds, QStringLiteral("DESCRIZIONE"));
    }
    void FormCreate() override
    {
        TfrmBasePageC::FormCreate();
        // Registered under table 1, CATALOGO, after the base set-up has run.
        RegistraQuery(qryCatalogo, 1);
    }
    QString NomeTabella() override { return QStringLiteral("USI"); }
    bool ElencoDataSource(TDSrcArray& elenco) override
    {
        // The base class's sources come first, then the lookup and the detail sources are
        // appended.
        TfrmBasePageC::ElencoDataSource(elenco);
        elenco << DsCatalogo << DsDettaglio;
        return true;
    }
    // Replaces the whole list with mNote alone.
    void ControlliSenzaInvio(TControlsArray& controlli) override { controlli = {mNote}; }
    // Setting primo to false leaves the form with no first control.
    QWidget* PrimoControllo() override { return primo ? eDescrizione : nullptr; }
    void EscludiRefreshQuery(Dataset* query, int stato, bool& escludi) override
    {
        // Only the query a test puts in escluso is excluded; with escluso null, no non-null query
        // is excluded.
        escludi = query == escluso;
        Q_UNUSED(stato);
    }
    bool IncollaDagliAppunti(const TAppunto& a) override
    {
        // Records each pasted note in the same format the main window uses, and always accepts it.
        incollati << QStringLiteral("%1|%2|%3|%4").arg(a.Tabella).arg(a.Quantita).arg(a.Descrizione, a.Dati);
        return true;
    }
    // Records "objectName:state" after each refresh, in the order the refreshes happen.
    void DopoRefreshQuery(Dataset* query, int stato) override { dopo << QStringLiteral("%1:%2").arg(query->objectName()).arg(stato); }

    Dataset* qryCatalogo;
    DataSource* DsCatalogo;
    Dataset* qryDettaglio;
    DataSource* DsDettaglio;
    QLineEdit* eDescrizione;
    QPlainTextEdit* mNote;
    bool primo = true;
    Dataset* escluso = nullptr;
    QStringList dopo;
    QStringList incollati;
};

// The lookup window of the test archive: kind 1 lists CATALOGO by description and follows table
// 1; any other kind lists nothing.
class TfrmZoomCatalogo : public TfrmZoomBASE {
public:
    explicit TfrmZoomCatalogo(QWidget* owner) : TfrmZoomBASE(owner)
    {
        qryCatalogo = new Dataset(this);
        qryCatalogo->setObjectName(QStringLiteral("qryCatalogo"));
        qryCatalogo->setTransaction(Tran);
        qryCatalogo->setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM CATALOGO ORDER BY DESCRIZIONE"));
    }
    // Nothing asks for it; a name the map lacks would stop the broadcast if anything did.
    QString NomeTabella() override { return QStringLiteral("MANCANTE"); }
    // Only kind 1 does anything: it points Ds at the catalogue query, registers it for table 1,
    // opens it and shows the window.
    void ApriArchivio(int tipo) override
    {
        if (tipo != 1)
            return;
        Ds->setDataset(qryCatalogo);
        RegistraQuery(qryCatalogo, 1);
        qryCatalogo->open();
        show();
    }
    Dataset* qryCatalogo;
};

// The support archive of the test archive: the catalogue, copied into the caller by the map.
class TfrmSupportoCatalogo : public TfrmArchivioSupportoBASE {
public:
    explicit TfrmSupportoCatalogo(QWidget* owner) : TfrmArchivioSupportoBASE(owner)
    {
        Query->setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM CATALOGO ORDER BY CODICE"));
    }
    // The base set-up runs first, then the query is bound, registered for table 1 and opened.
    void ImpostaArchivio(QWidget* chiamante, int archivio, const QString& mappa) override
    {
        TfrmArchivioSupportoBASE::ImpostaArchivio(chiamante, archivio, mappa);
        Ds->setDataset(Query);
        RegistraQueries({Query}, {1});
        Query->open();
    }
};

// The test tables: CATALOGO (a trigger refuses the description VIETATA with its own exception,
// another fails the delete of code 99 with an arithmetic error), USI referring to CATALOGO, and
// the defaults table with one row.
class ArchivioFixture : public ::testing::Test {
protected:
    // The exception is created before the triggers that raise it. Row 99 exists so that deleting
    // it can fail in CATALOGO_BD, and VALORIDEFAULT gets its single row with both defaults null.
    void SetUp() override
    {
        archive = std::make_unique<TestArchive>();
        archive->run(QStringList{
            "CREATE TABLE CATALOGO (CODICE INTEGER NOT NULL PRIMARY KEY, DESCRIZIONE VARCHAR(60), GRUPPO INTEGER, "
            "NOTE VARCHAR(200))",
            "CREATE TABLE USI (CODICE INTEGER NOT NULL PRIMARY KEY, C_CATALOGO INTEGER REFERENCES CATALOGO (CODICE), "
            "DESCRIZIONE VARCHAR(60))",
            "CREATE TABLE VALORIDEFAULT (CODICE INTEGER NOT NULL PRIMARY KEY, DESCRIZIONE_STD VARCHAR(60), "
            "GRUPPO_STD INTEGER)",
            "CREATE EXCEPTION E_VIETATA 'Descrizione non ammessa'",
        });
        archive->run(QStringLiteral("CREATE TRIGGER CATALOGO_BIU FOR CATALOGO BEFORE INSERT OR UPDATE AS "
                                    "BEGIN IF (NEW.DESCRIZIONE = 'VIETATA') THEN EXCEPTION E_VIETATA; END"));
        archive->run(QStringLiteral("CREATE TRIGGER CATALOGO_BD FOR CATALOGO BEFORE DELETE AS "
                                    "DECLARE X INTEGER; BEGIN IF (OLD.CODICE = 99) THEN X = 1 / 0; END"));
        archive->run(QStringList{
            "INSERT INTO CATALOGO VALUES (1, 'ALFA', 1, NULL)",
            "INSERT INTO CATALOGO VALUES (2, 'BETA', 2, NULL)",
            "INSERT INTO CATALOGO VALUES (3, 'GAMMA', 2, NULL)",
            "INSERT INTO CATALOGO VALUES (4, 'DELTA', 2, NULL)",
            "INSERT INTO CATALOGO VALUES (99, 'BLINDATO', 3, NULL)",
            "INSERT INTO USI VALUES (10, 2, 'USO DI BETA')",
            "INSERT INTO USI VALUES (11, 3, 'USO DI GAMMA')",
            "INSERT INTO VALORIDEFAULT VALUES (1, NULL, NULL)",
        });
        // The previous program folder is saved so TearDown can restore it.
        cartellaPrecedente = Paths::programDir();
        // The program folder is set to the temporary directory before the main window is created.
        Paths::setProgramDir(programma.path());
        master = std::make_unique<TMasterArchivio>();
        // The window is attached to the database and shown, but its start-up is not run.
        master->Conn->attach(archive->params());
        master->show();
    }
    void TearDown() override
    {
        // The forms' transactions end before the main window detaches.
        if (master)
            qDeleteAll(master->findChildren<TfrmArchivioCore*>());
        // The window goes after its forms have already been deleted.
        master.reset();
        // Skipped when no folder was saved, for example when SetUp stopped before saving it.
        if (!cartellaPrecedente.isNull())
            Paths::setProgramDir(cartellaPrecedente);
    }

    // Opened as the main window opens a form: created, stored, then initialised.
    template <class T, class... Args>
    T* apri(QPointer<T>& variabile, Args... args)
    {
        // The extra arguments are copied into the factory and passed on to the constructor, so
        // apri(f, sql) builds TfrmCatalogo(owner, sql). The form is created, stored in the pointer
        // and then initialised, in the same order the program uses.
        master->ApriForm(
            variabile, [args...](QWidget* owner) -> QWidget* { return new T(owner, args...); }, {},
            &TfrmArchivioCore::Inizializza);
        // Runs the posted events so anything the opening queued has happened. The QPointer returns
        // null if the form has already been deleted.
        QCoreApplication::processEvents();
        return variabile.data();
    }

    void ImpostaModalita(int modalita)
    {
        // The window's parameters are read, their window mode is narrowed to one byte, and they
        // are written back.
        TParametriProgramma parametri = master->GetParametri();
        parametri.ModalitaFinestre = std::uint8_t(modalita);
        master->SetParametri(parametri);
    }
    // Closed as the user closes it, and gone.
    static void Chiudi(QWidget* form)
    {
        form->close();
        // Runs the pending deferred deletes, so a form that schedules its own deletion on close is
        // really gone when Chiudi returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The names of the buttons of the form's tool bar and title bar among Controlli.
    static std::string PulsantiBarra(const TfrmArchivioCore& form, const QList<QWidget*>& controlli)
    {
        // pnlTop may be missing. A control is counted when it sits in the tool bar or the title
        // bar, and the order of controlli is kept.
        const QWidget* pnlTop = form.findChild<QWidget*>(QStringLiteral("pnlTop"));
        QStringList pulsanti;
        for (const QWidget* w : controlli)
            if (form.ToolBarPrincipale->isAncestorOf(w) || (pnlTop && pnlTop->isAncestorOf(w)))
                pulsanti << w->objectName();
        return pulsanti.join(QLatin1Char(' ')).toStdString();
    }

    // Rows of the archive as "CODICE|DESCRIZIONE" lines.
    QStringList righe(const QString& sql)
    {
        // Commits the archive's own transaction while keeping it open, before reading with it.
        archive->transaction().commitRetaining();
        return TestArchive::rows(archive->transaction(), sql);
    }

    ScriptedUi ui;
    // Removed with its contents when the fixture is destroyed, which happens after master, since
    // members are destroyed in reverse order.
    QTemporaryDir programma;
    std::unique_ptr<TestArchive> archive;
    std::unique_ptr<TMasterArchivio> master;
    QString cartellaPrecedente;
};
