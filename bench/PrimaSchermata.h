#pragma once

// An archive form's first screen: opened by the main window as its menu command opens it, until
// its grid holds and has laid out its first rows, against preparing, executing and reading the same
// first rows of the form's own statement (criteria, master values and ordering as the form binds
// them) with fb::Statement; and, to tell the form's own cost from what any window showing those rows
// costs, against the same fetch shown in a plain table view in a sub-window of the same size in the
// same MDI area, until painted.
#include "MasterBase.h"
#include "Misura.h"
#include "NucleoElenco.h"
#include "db/DbConnection.h"
#include "db/Dataset.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

struct TempiPrimaSchermata {
    double nostro = 0;
    double nudo = 0;
    double finestra = 0; // the plain table window
};

// The best of Giri openings (each opens the form anew; closing the previous one is not timed); the
// form stays open in Form.
inline TempiPrimaSchermata MisuraPrimaSchermata(TfrmMasterBASE& master, QPointer<QWidget>& form, const TClasseForm& classe,
                                                int giri)
{
    constexpr int kScreen = 50;
    TempiPrimaSchermata t;
    t.nostro = 1e300;
    for (int giro = 0; giro < giri; ++giro) {
        delete form.data();
        QCoreApplication::processEvents();
        t.nostro = std::min(t.nostro, bestMs(1, [&] {
            master.ApriForm(form, classe, {}, &TfrmNucleoElenco::Inizializza);
            qobject_cast<TfrmNucleoElenco*>(form.data())->Griglia->datasetModel()->rowCount();
            QCoreApplication::processEvents();
        }));
    }
    const DatasetSnapshot istantanea = qobject_cast<TfrmNucleoElenco*>(form.data())->QueryElenco()->snapshot();
    t.nudo = bestMs(giri, [&] {
        fb::Transaction tr(master.Conn->database());
        {
            fb::Statement st(tr, istantanea.sql);
            for (int p = 0; p < istantanea.paramNames.size(); ++p)
                st.setParam(istantanea.paramNames[p], istantanea.paramValues[p]);
            st.execute();
            leggiRighe(st, kScreen);
        }
        tr.commit();
    });
    const int colonne = qobject_cast<TfrmNucleoElenco*>(form.data())->Griglia->model()->columnCount();
    const QSize misura = form->window() == form.data() ? form->size() : form->parentWidget()->size();
    t.finestra = 1e300;
    for (int giro = 0; giro < giri; ++giro) {
        QPointer<QMdiSubWindow> sub;
        t.finestra = std::min(t.finestra, bestMs(1, [&] {
            auto* modello = new QStandardItemModel(0, colonne);
            fb::Transaction tr(master.Conn->database());
            {
                fb::Statement st(tr, istantanea.sql);
                for (int p = 0; p < istantanea.paramNames.size(); ++p)
                    st.setParam(istantanea.paramNames[p], istantanea.paramValues[p]);
                st.execute();
                for (int n = 0; n < kScreen && st.fetch(); ++n) {
                    QList<QStandardItem*> riga;
                    for (int c = 0; c < colonne && c < st.columnCount(); ++c)
                        riga << new QStandardItem(st.value(c).toString());
                    modello->appendRow(riga);
                }
            }
            tr.commit();
            auto* vista = new QTableView;
            vista->setModel(modello);
            modello->setParent(vista);
            sub = master.MDIArea->addSubWindow(vista);
            sub->resize(misura);
            sub->show();
            QCoreApplication::processEvents();
        }));
        delete sub.data();
        QCoreApplication::processEvents();
    }
    return t;
}
