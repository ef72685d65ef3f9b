#include "ArchiviAziendaliFixture.h"

#include "BasePageC.h"
#include "Messaggi.h"
#include "TipiDatabase.h"

#include <QAction>
#include <QCoreApplication>
#include <QSignalSpy>

#include <map>
#include <memory>
#include <vector>

namespace {

using TrasmissioneTest = ArchiviAziendaliFixture;

// The table a data set reads its rows from, as the table map numbers it; 0 for a procedure, a view
// or a table the map lacks.
int TabellaLetta(const Dataset& dati)
{
    const QString tabella = dati.sqlFrom().simplified().section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"')).toUpper();
    for (const TTipoDatabase& tipo : TipiDatabase)
        if (tabella == QLatin1String(tipo.Nome))
            return tipo.Numero;
    return 0;
}

} // namespace

// The archive forms of the menus open at once, each page made: a change broadcast of a table
// re-reads, in each form but the one the table belongs to, every open list that shows its rows.
TEST_F(TrasmissioneTest, EveryOpenFormHearsTheChangesOfTheTablesItShows)
{
    // The single-table catalogues show nothing of other tables.
    for (const char* voce : {"Aziende", "Esami", "Mansioni", "Rischi", "Vaccini", "Mansioni / Rischi / Esami", "Lavoratori",
                             "Reparti Azienda", "Sopralluoghi", "Visite", "Programma Sanitario", "Relazioni",
                             "Vaccinazioni", "Fatture"}) {
        QAction* comando = master->TrovaVoceMenu(QString::fromUtf8(voce));
        ASSERT_TRUE(comando) << voce;
        comando->trigger();
        QCoreApplication::processEvents();
    }
    struct Lista {
        QString nome;
        std::unique_ptr<QSignalSpy> letture;
    };
    std::map<int, std::vector<Lista>> perTabella;
    for (TfrmArchivioCore* form : master->findChildren<TfrmArchivioCore*>()) {
        if (auto* pagine = qobject_cast<TfrmBasePageC*>(form))
            pagine->PreparaPagine();
        for (Dataset* dati : form->findChildren<Dataset*>()) {
            const int tabella = TabellaLetta(*dati);
            if (tabella == 0 || !dati->isOpen() || tabella == form->NumeroTabella())
                continue;
            perTabella[tabella].push_back(
                {form->objectName() + QLatin1Char('.') + dati->objectName(),
                 std::make_unique<QSignalSpy>(dati, &AbstractDataset::recordsReset)});
        }
    }
    ASSERT_FALSE(perTabella.empty());
    for (const auto& [tabella, liste] : perTabella) {
        SCOPED_TRACE(TTabella::Nome(TTabella::Numero(tabella)).toStdString());
        for (auto& [altra, daAzzerare] : perTabella)
            for (Lista& lista : daAzzerare)
                lista.letture->clear();
        InviaMessaggio(master.get(), TMessaggio::DatiCambiati, tabella, int(DatasetState::Insert));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (const Lista& lista : liste)
            EXPECT_FALSE(lista.letture->isEmpty()) << lista.nome.toStdString();
    }
}
