/*
 * Checks the catalogue lookup windows the main window hands out through GetFormZoom, and the
 * support archive window that copies a picked row into a caller's dataset. The fixture seeds two
 * companies and catalogue rows, starts the main window with ALFA as current company, and in
 * TearDown deletes the top-level lookup windows before the base tear-down. The first test walks a
 * table of kinds, checking caption, dataset, columns, row order and reuse, then that a
 * data-changed message refreshes listed rows. The second test builds an in-memory worker row as
 * the caller and double-clicks the first listed row.
 */
#include "ArchivioSupporto.h"
#include "Master.h"
#include "Messaggi.h"
#include "TipiDatabase.h"
#include "Zoom.h"
#include "../framework/MasterFixture.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/MemDataset.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/DbGrid.h"

#include <QAbstractItemModel>
#include <QApplication>

namespace {

// The product's main window on an archive with two companies, the current one ALFA, and a few
// rows in every catalogue its lookup windows list.
struct ZoomTest : MasterFixture<TfrmMaster> {
    void SetUp() override
    {
        MasterFixture<TfrmMaster>::SetUp();
        // The base can mark the test skipped; nothing is seeded then.
        if (IsSkipped())
            return;
        // Companies and catalogues go first: the second batch reads the companies' keys through
        // sigla.
        archive->run(QStringList{
            "INSERT INTO AZIENDE (SIGLAUTENTE, RAGIONESOCIALE) VALUES ('ALFA', 'ALFA SRL')",
            "INSERT INTO AZIENDE (SIGLAUTENTE, RAGIONESOCIALE) VALUES ('BETA', 'BETA SPA')",
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE, NOTEBREVI) VALUES (1, 'SALDATORE', 'B')",
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE, NOTEBREVI) VALUES (2, 'IMPIEGATO', 'A')",
            "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (1, 'OFFICINA')",
            "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (2, 'MAGAZZINO')",
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (1, 'VISITA', 'VISITA MEDICA')",
            "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE) VALUES (1, 'OCCHIALI')",
            "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE) VALUES (1, 'NO CARICHI')",
            "INSERT INTO ESAMI_SPECIALISTICI (CODICE, DESCRIZIONE, NOTEBREVI) VALUES (1, 'AUDIOMETRIA', 'Z')",
            "INSERT INTO ESAMI_SPECIALISTICI (CODICE, DESCRIZIONE, NOTEBREVI) VALUES (2, 'SPIROMETRIA', 'A')",
            "INSERT INTO SOSTANZE_CHIMICHE (CODICE, DESCRIZIONE, NOTEBREVI) VALUES (1, 'TOLUENE', 'T')",
        });
        // Company rows are keyed by the key the database gave each company; BETA's department
        // shows that the company lookup lists only the current company's rows.
        archive->run(QStringList{
            QStringLiteral("INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO, DES_REPARTO) VALUES (%1, 1, 'OFFICINA')").arg(sigla("ALFA")),
            QStringLiteral("INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO, DES_REPARTO) VALUES (%1, 2, 'MAGAZZINO')").arg(sigla("BETA")),
            QStringLiteral("INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE, DES_MANSIONE) VALUES (%1, 1, 'SALDATORE')").arg(sigla("ALFA")),
            QStringLiteral("INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE, DES_MANSIONE) VALUES (%1, 2, 'IMPIEGATO')").arg(sigla("ALFA")),
        });
        // The options are written before avvia so the main window starts with ALFA as current
        // company.
        scriviOpzioni(QStringLiteral("[GENERALI]\nAZIENDA=ALFA\n"));
        avvia();
    }
    void TearDown() override
    {
        // Lookup windows have no owner: they go before the main window's connection.
        QList<QPointer<TfrmZoomBASE>> finestre;
        // Held as QPointer so a window already destroyed by an earlier deletion is null, and
        // deleting null does nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* z = qobject_cast<TfrmZoomBASE*>(w))
                finestre << z;
        qDeleteAll(finestre);
        MasterFixture<TfrmMaster>::TearDown();
    }
    // The company's key as a quoted SQL literal (the test's own seed).
    QString sigla(const char* utente)
    {
        // Commits pending work, keeping the transaction open, before reading the key.
        archive->transaction().commitRetaining();
        fb::Statement st(archive->transaction(), QStringLiteral("SELECT SIGLA FROM AZIENDE WHERE SIGLAUTENTE = ?"));
        st.setParam(0, QString::fromLatin1(utente));
        st.execute();
        // A company of the given user comes back as, for example, 'K' with its quotes; an unknown
        // one gives an empty string.
        return st.fetch() ? QLatin1Char('\'') + st.value(0).toString() + QLatin1Char('\'') : QString();
    }
    // Header captions in column order, as the model exposes them.
    static QStringList colonne(const DbGrid* griglia)
    {
        QStringList r;
        for (int i = 0; i < griglia->model()->columnCount(); ++i)
            r << griglia->model()->headerData(i, Qt::Horizontal).toString();
        return r;
    }
    // Walks from first to eof, so the dataset's cursor is left past the last row.
    static QStringList valori(AbstractDataset* q, const char* campo)
    {
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->fieldByName(QString::fromLatin1(campo))->asString();
        return r;
    }
};

} // namespace

TEST_F(ZoomTest, EachKindListsItsCatalogueUnderItsCaptionAndOrder)
{
    // For each kind: the caption, the query's object name, the column captions, a field to read
    // and its values in the window's own order.
    const struct {
        TTabella::Numero tipo;
        const char* caption;
        const char* query;
        QStringList colonne;
        const char* campo;
        QStringList righe;
    } casi[] = {
        {TTabella::Mansioni, "Selezione mansione...", "Mansioni", {"Mansione", "Note brevi"}, "DESCRIZIONE", {"IMPIEGATO", "SALDATORE"}},
        {TTabella::Reparti, "Selezione reparti...", "Reparti", {"Reparto"}, "DESCRIZIONE", {"MAGAZZINO", "OFFICINA"}},
        {TTabella::Descrizioni, "Selezione descrizione...", "Descrizioni", {"Descrizione"}, "DESCRIZIONE", {"VISITA"}},
        {TTabella::VisitePrescrizioni, "Selezione prescrizione...", "VisitePrescrizioni", {"Descrizione"}, "DESCRIZIONE", {"OCCHIALI"}},
        {TTabella::VisiteLimitazioni, "Selezione limitazione...", "VisiteLimitazioni", {"Descrizione"}, "DESCRIZIONE", {"NO CARICHI"}},
        {TTabella::EsamiSpecialistici, "Selezione esame specialistico...", "EsamiSpecialistici", {"Descrizione", "Note brevi"}, "NOTEBREVI", {"A", "Z"}},
        {TTabella::SostanzeChimiche, "Selezione sostanze chimiche...", "SostanzeChimiche", {"Descrizione", "Note brevi"}, "NOTEBREVI", {"T"}},
        {TTabella::AziendeReparti, "Selezione reparto azienda corrente...", "RepartiAzienda", {"Reparto", "Note brevi"}, "DES_REPARTO", {"OFFICINA"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        auto* zoom = qobject_cast<TfrmZoom*>(master->GetFormZoom(c.tipo));
        ASSERT_TRUE(zoom);
        EXPECT_EQ(zoom->Quale(), c.tipo);
        EXPECT_EQ(zoom->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(zoom->isVisible());
        auto* query = qobject_cast<Dataset*>(zoom->Ds->dataset());
        ASSERT_TRUE(query);
        EXPECT_EQ(query->objectName(), c.query);
        EXPECT_TRUE(query->isOpen());
        EXPECT_EQ(colonne(zoom->Griglia), c.colonne);
        EXPECT_EQ(valori(query, c.campo), c.righe);
        // Asking again for the same kind returns the window already open.
        EXPECT_EQ(master->GetFormZoom(c.tipo), zoom);
    }
    // Each kind answers a change of its table, the company's departments one of the departments too.
    archive->run(QStringList{"INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (3, 'UFFICIO')",
                             QStringLiteral("INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO, DES_REPARTO) VALUES (%1, 3, 'UFFICIO')").arg(sigla("ALFA"))});
    // The last argument carries the dataset state as an int; a departments change refreshes both
    // the Reparti and the AziendeReparti windows.
    InviaMessaggio(master.get(), TMessaggio::DatiCambiati, TTabella::Reparti, int(DatasetState::Insert));
    QCoreApplication::processEvents();
    EXPECT_EQ(valori(qobject_cast<TfrmZoom*>(master->GetFormZoom(TTabella::Reparti))->Ds->dataset(), "DESCRIZIONE"),
              (QStringList{"MAGAZZINO", "OFFICINA", "UFFICIO"}));
    EXPECT_EQ(valori(qobject_cast<TfrmZoom*>(master->GetFormZoom(TTabella::AziendeReparti))->Ds->dataset(), "DES_REPARTO"),
              (QStringList{"OFFICINA", "UFFICIO"}));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();

    // A kind outside the table lists nothing and shows nothing.
    auto* altro = qobject_cast<TfrmZoom*>(master->GetFormZoom(TTabella::Comuni));
    ASSERT_TRUE(altro);
    EXPECT_EQ(altro->Ds->dataset(), nullptr);
    EXPECT_FALSE(altro->isVisible());
}

TEST_F(ZoomTest, TheSupportArchivesListTheCurrentCompanysDepartmentsAndDutiesIntoTheCaller)
{
    // The caller: a form whose data source Ds is editing a worker's duty and department.
    QWidget chiamante;
    // The caller's dataset lives in memory, with fields named as the map's lines name them.
    MemDataset lavoratore;
    for (const char* campo : {"C_REPARTO", "C_MANSIONE"})
        lavoratore.defineField(QString::fromLatin1(campo), FieldType::Integer);
    for (const char* campo : {"DES_REPARTO", "DES_MANSIONE"})
        lavoratore.defineField(QString::fromLatin1(campo), FieldType::String, 60);
    lavoratore.open();
    // Named Ds because the map's DATASET=Ds line names this source; chiamante owns it.
    auto* ds = new DataSource(&lavoratore, &chiamante);
    ds->setObjectName(QStringLiteral("Ds"));
    // An inserted row receives the picked values, checked after the loop.
    lavoratore.insert();

    const struct {
        TTabella::Numero archivio;
        const char* caption;
        const char* campo;
        QStringList righe;
        const char* mappa;
    } casi[] = {
        {TTabella::AziendeReparti, "Reparti Azienda", "DES_REPARTO", {"OFFICINA"}, "DATASET=Ds\r\nC_REPARTO=C_REPARTO\r\nDES_REPARTO=DES_REPARTO"},
        {TTabella::AziendeMansioni, "Mansioni Azienda", "DES_MANSIONE", {"IMPIEGATO", "SALDATORE"}, "DATASET=Ds\r\nC_MANSIONE=C_MANSIONE\r\nDES_MANSIONE=DES_MANSIONE"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.archivio);
        TfrmArchivioSupporto supporto;
        supporto.ImpostaArchivio(&chiamante, c.archivio, QString::fromLatin1(c.mappa));
        EXPECT_EQ(supporto.windowTitle(), c.caption);
        AbstractDataset* elenco = supporto.Ds->dataset();
        ASSERT_TRUE(elenco && elenco->isOpen());
        EXPECT_EQ(valori(elenco, c.campo), c.righe);
        // Each support window shows one column.
        EXPECT_EQ(colonne(supporto.Griglia).size(), 1);
        // Moves to the first listed row so the double-click picks OFFICINA for departments and
        // IMPIEGATO for duties.
        elenco->first();
        supporto.GrigliaDblClick();
        EXPECT_EQ(lavoratore.fieldByName(QString::fromLatin1(c.campo))->asString(), c.righe.constFirst());
    }
    // The codes travel with the descriptions: OFFICINA is department 1 and IMPIEGATO duty 2 in the
    // seed.
    EXPECT_EQ(lavoratore.fieldByName("C_REPARTO")->asInteger(), 1);
    EXPECT_EQ(lavoratore.fieldByName("C_MANSIONE")->asInteger(), 2);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    // Drops the inserted row.
    lavoratore.cancel();
}
