/*
 * These tests cover TfrmArchivioGenerico, the one form that an archive number passed to
 * Inizializza turns into a specific catalogue. The first test walks every supported number,
 * checking the caption, table, shown page, focused control and grid titles. It posts a new row and
 * reads it back from the archive. Unsupported numbers must leave the form bare. The second test
 * registers queries on another open form and checks which table edits make those queries refresh.
 */
#include "CataloghiFixture.h"

#include "ArchivioGenerico.h"
#include "TipiDatabase.h"
#include "Comuni.h"

#include "db/DataSource.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QLabel>
#include <QTabWidget>

namespace {

using ArchivioGenericoTest = CataloghiFixture;

} // namespace

TEST_F(ArchivioGenericoTest, TheArchiveNumberChoosesCaptionTableSheetFocusAndGridTitle)
{
    // Each case pairs an archive number with the expected caption, table name, current page object
    // name, first control name and grid titles joined by "|".
    struct Caso {
        TTabella::Numero numero;
        const char* titolo;
        const char* tabella;
        const char* scheda;
        const char* primo;
        const char* colonne; // grid titles
    };
    const Caso casi[] = {
        {TTabella::Mansioni, "Archivio Mansioni", "MANSIONI", "tsGenerico", "eDescrizione", "Mansione"},
        {TTabella::Reparti, "Archivio Reparti", "REPARTI", "tsGenerico", "eDescrizione", "Reparto"},
        {TTabella::Descrizioni, "Archivio Descrizioni", "DESCRIZIONI", "tsEstesa", "eDescrizioneEstesa", "Descrizione|Descrizione estesa"},
        {TTabella::Malattie, "Archivio Malattie", "MALATTIE", "tsNote", "eDescrizioneNote", "Malattie|Note brevi"},
        {TTabella::Rischi, "Archivio Rischi", "RISCHI", "tsNote", "eDescrizioneNote", "Rischi|Note brevi"},
        {TTabella::Attivita, "Archivio Attività", "ATTIVITA", "tsEstesa", "eDescrizioneEstesa", "Descrizione|Descrizione estesa"},
        {TTabella::DPI, "Archivio DPI", "DPI", "tsNote", "eDescrizioneNote", "DPI|Note brevi"},
        {TTabella::VisitePrescrizioni, "Archivio Prescrizioni Visite", "VISITE_PRESCRIZIONI", "tsEstesa", "eDescrizioneEstesa", "Descrizione"},
        {TTabella::VisiteLimitazioni, "Archivio Limitazioni Visite", "VISITE_LIMITAZIONI", "tsEstesa", "eDescrizioneEstesa", "Descrizione"},
        {TTabella::EsamiSpecialistici, "Archivio Esami Specialistici", "ESAMI_SPECIALISTICI", "tsNote", "eDescrizioneNote", "Descrizione"},
        {TTabella::SostanzeChimiche, "Archivio Sostanze Chimiche", "SOSTANZE_CHIMICHE", "tsNote", "eDescrizioneNote", "Descrizione"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo);
        QPointer<TfrmArchivioGenerico> form;
        // The number reaches Inizializza as the only argument.
        ASSERT_TRUE(apri(form, {int(c.numero)}, &TfrmArchivioGenerico::Inizializza));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.titolo));
        const auto* caption = form->findChild<QLabel*>(QStringLiteral("CaptionIcona"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->text(), form->windowTitle());
        // A label narrower than its size hint would cut off the end of the caption.
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << "the title bar shows the whole caption";
        EXPECT_EQ(form->NomeTabella(), QLatin1String(c.tabella));
        EXPECT_EQ(form->PageC->currentWidget()->objectName(), QLatin1String(c.scheda));
        ASSERT_TRUE(form->Query->isOpen());
        QStringList titoli;
        for (int i = 0; i < form->Griglia->datasetModel()->columnCount(); ++i)
            titoli << form->Griglia->datasetModel()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titoli.join(QLatin1Char('|')), QString::fromUtf8(c.colonne));
        // A new row: its description edit takes the focus; the code comes from the table's generator.
        form->Query->append();
        ASSERT_TRUE(form->PrimoControllo());
        EXPECT_EQ(form->PrimoControllo()->objectName(), QLatin1String(c.primo));
        EXPECT_EQ(form->window()->focusWidget(), form->PrimoControllo());
        form->Query->fieldByName(QStringLiteral("DESCRIZIONE"))->setValue(QStringLiteral("nuova voce"));
        form->Query->post();
        // The text was posted in lower case but is found as "NUOVA VOCE", so the stored
        // description is upper-cased on the way. CODICE > 0 confirms that the row received a
        // positive code.
        EXPECT_EQ(righe(QStringLiteral("SELECT DESCRIZIONE FROM %1 WHERE CODICE > 0").arg(QLatin1String(c.tabella)))
                      .contains(QStringLiteral("NUOVA VOCE")),
                  true);
        form->close();
        // The close is processed before the next case opens another form.
        QCoreApplication::processEvents();
    }

    // A number the product does not have changes nothing.
    for (int numero : {int(TTabella::Comuni), int(TTabella::Esami), 99}) {
        SCOPED_TRACE(numero);
        QPointer<TfrmArchivioGenerico> form;
        ASSERT_TRUE(apri(form, {numero}, &TfrmArchivioGenerico::Inizializza));
        // With no matching number, the window keeps its default title, gets no dataset and has no
        // first control.
        EXPECT_EQ(form->windowTitle(), "ArchivioGenericoBase");
        EXPECT_FALSE(form->Ds->dataset());
        EXPECT_EQ(form->PrimoControllo(), nullptr);
        form->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(ArchivioGenericoTest, EditingADiseaseRefreshesFormsThatRegisteredItAndAnActivityRefreshesNothing)
{
    archive->run(QStringList{"INSERT INTO MALATTIE (CODICE, DESCRIZIONE) VALUES (1, 'ASMA')",
                             "INSERT INTO ATTIVITA (CODICE, DESCRIZIONE) VALUES (1, 'EDILIZIA')"});
    // Another archive form with a query on each table, registered for its number.
    QPointer<TfrmComuni> altro;
    ASSERT_TRUE(apri(altro));
    // Each query runs on the other form's transaction and is registered under a table number; that
    // number is what the later edits are matched against.
    auto lettura = [&](const char* sql, int tabella) {
        auto* q = new Dataset(altro);
        q->setTransaction(altro->Tran);
        q->setSql(QString::fromLatin1(sql));
        q->open();
        altro->RegistraQuery(q, tabella);
        return q;
    };
    Dataset* malattie = lettura("SELECT CODICE, DESCRIZIONE FROM MALATTIE", TTabella::Malattie);
    Dataset* attivita = lettura("SELECT CODICE, DESCRIZIONE FROM ATTIVITA", TTabella::Attivita);

    struct Caso {
        TTabella::Numero numero;
        Dataset* letta;
        const char* vista; // what the other form shows after the post
    };
    // After the disease edit, the registered query must show the upper-cased new text. After the
    // activity edit, it must still show the old "EDILIZIA" even though the row changed.
    const Caso casi[] = {{TTabella::Malattie, malattie, "ASMA BRONCHIALE"}, {TTabella::Attivita, attivita, "EDILIZIA"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        QPointer<TfrmArchivioGenerico> form;
        ASSERT_TRUE(apri(form, {int(c.numero)}, &TfrmArchivioGenerico::Inizializza));
        form->Query->edit();
        form->Query->fieldByName(QStringLiteral("DESCRIZIONE"))->setValue(
            c.numero == TTabella::Malattie ? QStringLiteral("asma bronchiale") : QStringLiteral("edilizia civile"));
        form->Query->post();
        // Lets any queued refresh run before the registered query is read.
        QCoreApplication::processEvents();
        c.letta->first();
        EXPECT_EQ(c.letta->fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), QLatin1String(c.vista));
    }
}
