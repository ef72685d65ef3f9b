#pragma once

#include <QList>

class DataSource;
class DbTransaction;
class QProgressBar;
class QWidget;

// The data sources and the controls a form hands to its framework base.
using TDSrcArray = QList<DataSource*>;
using TControlsArray = QList<QWidget*>;

// What the main window asks of an archive form (single-page or list/detail); the archive base
// forms implement it. Other forms are refreshed on the transaction their caller names.
class IFormArchivio {
public:
    virtual ~IFormArchivio() = default;

    // The form's own transaction and its progress bar.
    virtual DbTransaction* TransazioneArchivio() const = 0;
    virtual QProgressBar* BarraAvanzamento() const = 0;
    // A list/detail form: it is told when the wheel turns over its focused grid.
    virtual bool ListaDettaglio() const = 0;
};

class QString;

// A support-archive form in the side panel of a list/detail form: it is told which archive to show
// and how its fields map onto the form that opened it.
class IArchivioSupporto {
public:
    virtual ~IArchivioSupporto() = default;
    virtual void ImpostaArchivio(QWidget* Form, int Archivio, const QString& Mappa) = 0;
};
