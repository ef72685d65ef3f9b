/*
 * Builds the update toolbar's eight buttons through DataBar. Only the post button's caption is
 * overridden, and it changes with the bound data set's state.
 */
#include "UpdateBar.h"

#include "db/DataSource.h"

using DatasetCommands::Command;

UpdateBar::UpdateBar(QWidget* parent)
    : DataBar(QStringLiteral("UpdBar"),
              {{Command::Edit, "ubEdit", "Modifica"},
               {Command::Insert, "ubInsert", "Inserisci"},
               {Command::Delete, "ubDelete", "Elimina"},
               {Command::Post, "ubPost", "Salva"},
               {Command::Cancel, "ubCancel", "Annulla"},
               {Command::RefreshAll, "ubRefreshAll", "Aggiorna"},
               {Command::RefreshKeys, "ubRefreshKeys", "Agg. Chiavi"},
               {Command::RefreshRows, "ubRefreshRows", "Agg. Righe"}},
              parent)
{
}

QString UpdateBar::captionOf(const Button& button) const
{
    if (button.command != Command::Post)
        return DataBar::captionOf(button);
    // With no data set bound, the state counts as Inactive, which falls through to "Salva".
    const DatasetState state = dataset() ? dataset()->state() : DatasetState::Inactive;
    if (state == DatasetState::Search)
        return QStringLiteral("Conferma");
    if (state == DatasetState::Delete)
        return QStringLiteral("Cancella");
    return QStringLiteral("Salva");
}
