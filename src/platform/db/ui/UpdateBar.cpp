#include "UpdateBar.h"

#include "db/DataSource.h"

#include <QStyle>

using DatasetCommands::Command;

UpdateBar::UpdateBar(QWidget* parent)
    : DataBar(QStringLiteral("UpdBar"),
              {{Command::Edit, "ubEdit", "Modifica", QStyle::SP_FileDialogDetailedView},
               {Command::Insert, "ubInsert", "Inserisci", QStyle::SP_FileIcon},
               {Command::Delete, "ubDelete", "Elimina", QStyle::SP_TrashIcon},
               {Command::Post, "ubPost", "Salva", QStyle::SP_DialogSaveButton},
               {Command::Cancel, "ubCancel", "Annulla", QStyle::SP_DialogCancelButton},
               {Command::RefreshAll, "ubRefreshAll", "Aggiorna", QStyle::SP_BrowserReload},
               {Command::RefreshKeys, "ubRefreshKeys", "Agg. Chiavi", QStyle::SP_BrowserReload},
               {Command::RefreshRows, "ubRefreshRows", "Agg. Righe", QStyle::SP_BrowserReload}},
              parent)
{
}

QString UpdateBar::captionOf(const Button& button) const
{
    if (button.command != Command::Post)
        return DataBar::captionOf(button);
    const DatasetState state = dataset() ? dataset()->state() : DatasetState::Inactive;
    if (state == DatasetState::Search)
        return QStringLiteral("Conferma");
    if (state == DatasetState::Delete)
        return QStringLiteral("Cancella");
    return QStringLiteral("Salva");
}
