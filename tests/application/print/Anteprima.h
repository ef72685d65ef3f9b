/*
 * Records the report each scripted preview receives, with its name, pages and texts, so tests can
 * read printed boxes by name.
 */
#pragma once

#include "core/ScriptedUi.h"
#include "print/ReportPreview.h"

#include <QStringList>

#include <vector>

// Every text of the previewed report's pages, page after page.
struct Anteprima {
    QString nome;
    QStringList testi;
    std::vector<PreparedPage> pagine;

    explicit Anteprima(ScriptedUi& ui)
    {
        // Texts append on each preview, while the name and the pages are replaced.
        ui.onPreview([this](QDialog& d) {
            const PreparedReport& r = dynamic_cast<ReportPreview&>(d).report();
            nome = r.name;
            pagine = r.pages;
            for (const PreparedPage& p : r.pages)
                testi << p.allTexts();
        });
    }
    // Gathers every box named casella, page after page.
    QStringList righe(const QString& casella) const
    {
        QStringList r;
        for (const PreparedPage& p : pagine)
            for (const PreparedText* t : p.named(casella))
                r << t->text();
        return r;
    }
};
