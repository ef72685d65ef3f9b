/*
 * Implements the product's answers to the framework main window's hooks. Each Classe... method
 * returns a capture-free lambda that builds a product form under whatever owner the framework
 * passes later. The Get... methods return fixed names, table lists, the help path and the print
 * header. Invoice numbering reads the year's highest number from FATTURE and sets the counter
 * through the SETTA_GENERATORI procedure, either on the caller's transaction or on the window's
 * own Tran. ValoriDefault is opened and closed around each read of the practice's settings, so
 * none of these methods leaves it open.
 */
#include "Master.h"

#include "ArchivioSupporto.h"
#include "FastReport.h"
#include "RTFReport.h"
#include "Menu.h"
#include "GestioneArchivioBase.h"
#include "Operatori.h"
#include "Opzioni.h"
#include "SelezioneAzienda.h"
#include "SelezioneUtenteBase.h"
#include "StampaAnagrafica.h"
#include "TipiDatabase.h"
#include "VincoliArchivio.h"
#include "Zoom.h"
#include "core/CommandIcons.h"
#include "core/Paths.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QApplication>

TfrmMaster::TfrmMaster(QWidget* parent) : TfrmMasterBASE(parent)
{
    setObjectName(QStringLiteral("frmMaster"));
    ImpostaVincoliArchivio(VincoliArchivio());
    // Every window without a picture of its own shows the program's, not the toolkit's.
    QApplication::setWindowIcon(CommandIcons::icon(QStringLiteral("Programma")));
}

int TfrmMaster::UltimoNumeroDocumento(int anno, std::uint8_t tipo)
{
    if (anno <= 0)
        anno = GetAnnoCorrente();
    // Only type 1 runs the query; any other type returns 0 at once without touching the database,
    // for example tipo 2 answers 0.
    if (tipo != 1)
        return 0;
    fb::Statement massimo(Tran->handle(), QStringLiteral("SELECT MAX(NUMERO) AS MYMAX FROM FATTURE WHERE ANNO = :ANNO"));
    massimo.setParam(QStringLiteral("ANNO"), anno);
    massimo.execute();
    // MAX always yields one row in SQL, holding NULL when the year has no invoices; a year with
    // invoices numbered 1 to 57 answers 57.
    return massimo.fetch() ? massimo.value(0).toInt() : 0;
}

void TfrmMaster::SettaGeneratori(DbTransaction* transazione, int anno, std::uint8_t tipo, int valore)
{
    // A transaction passed by the caller is left open, so the counter change is committed or
    // rolled back together with the caller's own work.
    DbTransaction* su = transazione ? transazione : Tran;
    fb::Statement setta(su->handle(), QStringLiteral("EXECUTE PROCEDURE SETTA_GENERATORI (:ANNO, :TIPO, :VALORE)"));
    setta.setParam(QStringLiteral("ANNO"), anno);
    setta.setParam(QStringLiteral("TIPO"), int(tipo));
    setta.setParam(QStringLiteral("VALORE"), valore);
    setta.execute();
    // The main window's transaction is committed explicitly, else the counter would be lost at close.
    if (!transazione)
        Tran->commit();
}

int TfrmMaster::NumeroTabella(const QString& nome)
{
    // The leading :: reaches the free function of the same name; without it the call would resolve
    // to this method and recurse.
    return ::NumeroTabella(nome);
}

void TfrmMaster::AbilitaMenu()
{
    // The framework's items are enabled first, then the product's two extra menus.
    TfrmMasterBASE::AbilitaMenu();
    AbilitaVoce(QStringLiteral("Aziende"), QStringLiteral("GRUPPOAZIENDE"));
    AbilitaVoce(QStringLiteral("Agenda"), QStringLiteral("GRUPPOAGENDA"));
}

void TfrmMaster::DopoAvvio()
{
    TfrmMasterBASE::DopoAvvio();
    // Without a live connection there is no settings table to read, so the due events stay closed.
    if (!Conn || !Conn->isConnected())
        return;
    ValoriDefault->open();
    // A negative recNo() means ValoriDefault has no row, and then the field is not looked up at
    // all.
    const Field* avvio = ValoriDefault->recNo() >= 0 ? ValoriDefault->findField(QStringLiteral("EVENTI_AVVIO")) : nullptr;
    // Only the exact value "S" opens the list; any other value, or a missing field, leaves it
    // shut.
    const bool mostra = avvio && avvio->asString() == QLatin1String("S");
    ValoriDefault->close();
    // The events are opened only when the menu form is this product's TfrmMenu; the cast yields
    // null for any other menu form.
    if (auto* menu = qobject_cast<TfrmMenu*>(FFormMenu); menu && mostra)
        menu->mnuEventiScadenzaClick(nullptr);
}

QStringList TfrmMaster::GetTabelleNuovoArchivio()
{
    // The product's tables are appended after the framework's own list, which keeps its order.
    return TfrmMasterBASE::GetTabelleNuovoArchivio()
           + QStringList{"AGGIORNAMENTI", "AGGIORNAMENTI_DETT", "ATTIVITA", "AZIENDE", "AZIENDE_LAVORATORI",
                         "AZIENDE_LAVORATORI_DPI", "AZIENDE_LAVORATORI_RISCHI", "AZIENDE_LAVOR_RISCHI_ESAMI",
                         "AZIENDE_LAVOR_VACCINI", "AZIENDE_MANSIONI", "AZIENDE_MANSIONI_RISCHI",
                         "AZIENDE_MANSIONI_RISCHI_ESAMI", "AZIENDE_REPARTI", "AZIENDE_REPARTI_LAV", "CODICI_IVA",
                         "COMUNI", "CONDIZIONI_PAGAMENTO", "DESCRIZIONI", "DPI", "ESAMI", "ESAMI_SPECIALISTICI",
                         "MALATTIE", "MANSIONI", "MANSIONI_RISCHI", "MANSIONI_RISCHI_ESAMI", "OPERATORI", "REPARTI",
                         "RISCHI", "RISCHI_ESAMI", "SOSTANZE_CHIMICHE", "VACCINI", "VALORIDEFAULT",
                         "VISITE_LIMITAZIONI", "VISITE_PRESCRIZIONI"};
}

QStringList TfrmMaster::GetCataloghiIniziali()
{
    return {"COMUNI", "CODICI_IVA"};
}

TClasseForm TfrmMaster::ClasseMenu()
{
    // The framework receives a factory, not a form, and supplies the owner when it builds the
    // menu.
    return [](QWidget* owner) { return new TfrmMenu(owner); };
}

QString TfrmMaster::GetFileHelp()
{
    return Paths::programDir() + QStringLiteral("/Quorvata.hlp");
}

QString TfrmMaster::GetIntestazioneStampe()
{
    ValoriDefault->open();
    // With no settings row, or no RAGIONESOCIALE field, the header is an empty string.
    const Field* ragione = ValoriDefault->recNo() >= 0 ? ValoriDefault->findField(QStringLiteral("RAGIONESOCIALE")) : nullptr;
    const QString intestazione = ragione ? ragione->asString() : QString();
    ValoriDefault->close();
    return intestazione;
}

void TfrmMaster::PreparaQueryMaster()
{
    TfrmMasterBASE::PreparaQueryMaster();
    // Orderings that are already set, by the base class or by an earlier call, are kept, so this
    // setup runs only once per query.
    if (!Aziende->orderingItems().isEmpty())
        return;
    // Every column ascending or descending; the companies are listed by the user's code.
    Aziende->prepare();
    QStringList ordinamenti;
    for (const QString& campo : Aziende->fieldNames())
        ordinamenti << campo + QLatin1Char('=') + campo + QLatin1Char(';') + campo + QStringLiteral(" DESC");
    Aziende->setOrderingItems(ordinamenti);
    // The ordering number is the column index plus one: SIGLAUTENTE at index 2 selects item 3, and
    // if the column is missing, indexOf gives -1 and the number becomes 0.
    Aziende->setOrderingItemNo(int(Aziende->fieldNames().indexOf(QStringLiteral("SIGLAUTENTE"))) + 1);
    // Both code columns get the same caption, whichever of them the query has.
    for (const char* sigla : {"SIGLA", "SIGLAUTENTE"})
        if (Field* f = Aziende->findField(QString::fromLatin1(sigla)))
            f->displayLabel = QStringLiteral("Sigla");
}

TClasseForm TfrmMaster::ClasseStampaAnagrafica()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmStampaAnagrafica(owner); };
}

QWidget* TfrmMaster::GetFormFastReport()
{
    // Without a connection nothing is made and the answer is null; the QPointer turns null again
    // if the form is destroyed, so the next call rebuilds it.
    if (!frmFastReport && Conn)
        frmFastReport = new TfrmFastReport(this);
    return frmFastReport;
}

QWidget* TfrmMaster::GetFormRTFReport()
{
    if (!frmRTFReport && Conn)
        frmRTFReport = new TfrmRTFReport(this);
    return frmRTFReport;
}

TClasseForm TfrmMaster::ClasseOpzioni()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmOpzioni(owner); };
}

TClasseForm TfrmMaster::ClasseSelezioneAzienda()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmSelezioneAzienda(owner); };
}

TClasseForm TfrmMaster::ClasseSelezioneAnno()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmSelezioneAnno(owner); };
}

TClasseForm TfrmMaster::ClasseOperatori()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmOperatori(owner); };
}

// The product's login dialog and console are the framework's under the product's captions.
TClasseForm TfrmMaster::ClasseSelezioneUtente()
{
    return [](QWidget* owner) -> QWidget* {
        auto* form = new TfrmSelezioneUtenteBASE(owner);
        form->setWindowTitle(QStringLiteral("Selezione utente"));
        return form;
    };
}

TClasseForm TfrmMaster::ClasseGestioneArchivio()
{
    return [](QWidget* owner) -> QWidget* {
        auto* form = new TfrmGestioneArchivioBASE(owner);
        form->setWindowTitle(QStringLiteral("Amministrazione Archivio"));
        return form;
    };
}

TClasseForm TfrmMaster::ClasseZoom()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmZoom(owner); };
}

TClasseForm TfrmMaster::ClasseArchivioSupporto()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmArchivioSupporto(owner); };
}
