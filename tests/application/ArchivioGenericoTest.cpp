#include "CataloghiFixture.h"

#include "ArchivioGenerico.h"
#include "Comuni.h"

#include "db/DataSource.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QTabWidget>

namespace {

using ArchivioGenericoTest = CataloghiFixture;

} // namespace

TEST_F(ArchivioGenericoTest, TheArchiveNumberChoosesCaptionTableSheetFocusAndGridTitle)
{
    struct Caso {
        int numero;
        const char* titolo;
        const char* tabella;
        const char* scheda;
        const char* primo;
        const char* colonne; // grid titles
    };
    const Caso casi[] = {
        {1, "Archivio Mansioni", "MANSIONI", "tsGenerico", "eDescrizione", "Mansione"},
        {2, "Archivio Reparti", "REPARTI", "tsGenerico", "eDescrizione", "Reparto"},
        {4, "Archivio Descrizioni", "DESCRIZIONI", "tsEstesa", "eDescrizioneEstesa", "Descrizione|Descrizione estesa"},
        {5, "Archivio Malattie", "MALATTIE", "tsNote", "eDescrizioneNote", "Malattie|Note brevi"},
        {6, "Archivio Rischi", "RISCHI", "tsNote", "eDescrizioneNote", "Rischi|Note brevi"},
        {7, "Archivio Attività", "ATTIVITA", "tsEstesa", "eDescrizioneEstesa", "Descrizione|Descrizione estesa"},
        {8, "Archivio DPI", "DPI", "tsNote", "eDescrizioneNote", "DPI|Note brevi"},
        {14, "Archivio Prescrizioni Visite", "VISITE_PRESCRIZIONI", "tsEstesa", "eDescrizioneEstesa", "Descrizione"},
        {15, "Archivio Limitazioni Visite", "VISITE_LIMITAZIONI", "tsEstesa", "eDescrizioneEstesa", "Descrizione"},
        {16, "Archivio Esami Specialistici", "ESAMI_SPECIALISTICI", "tsNote", "eDescrizioneNote", "Descrizione"},
        {17, "Archivio Sostanze Chimiche", "SOSTANZE_CHIMICHE", "tsNote", "eDescrizioneNote", "Descrizione"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo);
        QPointer<TfrmArchivioGenerico> form;
        ASSERT_TRUE(apri(form, {c.numero}, &TfrmArchivioGenerico::Inizializza));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.titolo));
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
        EXPECT_EQ(righe(QStringLiteral("SELECT DESCRIZIONE FROM %1 WHERE CODICE > 0").arg(QLatin1String(c.tabella)))
                      .contains(QStringLiteral("NUOVA VOCE")),
                  true);
        form->close();
        QCoreApplication::processEvents();
    }

    // A number the product does not have changes nothing.
    for (int numero : {3, 9, 99}) {
        SCOPED_TRACE(numero);
        QPointer<TfrmArchivioGenerico> form;
        ASSERT_TRUE(apri(form, {numero}, &TfrmArchivioGenerico::Inizializza));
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
    auto lettura = [&](const char* sql, int tabella) {
        auto* q = new Dataset(altro);
        q->setTransaction(altro->Tran);
        q->setSql(QString::fromLatin1(sql));
        q->open();
        altro->RegistraQuery(q, tabella);
        return q;
    };
    Dataset* malattie = lettura("SELECT CODICE, DESCRIZIONE FROM MALATTIE", 5);
    Dataset* attivita = lettura("SELECT CODICE, DESCRIZIONE FROM ATTIVITA", 7);

    struct Caso {
        int numero;
        Dataset* letta;
        const char* vista; // what the other form shows after the post
    };
    const Caso casi[] = {{5, malattie, "ASMA BRONCHIALE"}, {7, attivita, "EDILIZIA"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        QPointer<TfrmArchivioGenerico> form;
        ASSERT_TRUE(apri(form, {c.numero}, &TfrmArchivioGenerico::Inizializza));
        form->Query->edit();
        form->Query->fieldByName(QStringLiteral("DESCRIZIONE"))->setValue(
            c.numero == 5 ? QStringLiteral("asma bronchiale") : QStringLiteral("edilizia civile"));
        form->Query->post();
        QCoreApplication::processEvents();
        c.letta->first();
        EXPECT_EQ(c.letta->fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), QLatin1String(c.vista));
    }
}
