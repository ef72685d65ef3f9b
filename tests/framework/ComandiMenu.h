#pragma once

#include "VoceMenu.h"

#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <utility>

// Every command below the main menu's top-level items, hidden ones included, with its picture.
inline QList<std::pair<QString, QIcon>> ComandiConImmagine(const QMenuBar& menu)
{
    QList<std::pair<QString, QIcon>> comandi;
    const std::function<void(const QMenu&)> visita = [&](const QMenu& sotto) {
        for (const QAction* voce : sotto.actions()) {
            if (voce->isSeparator())
                continue;
            comandi.append({voce->objectName(), voce->icon()});
            if (voce->menu())
                visita(*voce->menu());
        }
    };
    for (const QAction* principale : menu.actions())
        if (principale->menu())
            visita(*principale->menu());
    return comandi;
}

// The five user tools: one meaning, one picture.
inline const QStringList ComandiStrumentiUtente{"mnuStrumento1", "mnuStrumento2", "mnuStrumento3", "mnuStrumento4",
                                         "mnuStrumento5"};
