#include "DialogNecessari.h"

#include "FunzioniArchivi.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>

TdlgNecessariBASE::TdlgNecessariBASE(QWidget* parent, const char* NomeElenco, const QString& Sql,
                                     const QList<TColonnaCatalogo>& Colonne, std::initializer_list<TDettaglio> Dettagli,
                                     const QString& Operazioni)
    : TfrmInfoBASE(parent), FColonne(Colonne)
{
    Elenco = new Dataset(QString::fromLatin1(NomeElenco), Tran, Sql, this);
    Elenco->setOrderingItems(VociOrdinamento({QString::fromLatin1(Colonne.first().Campo)}));
    Elenco->setOrderingItemNo(1);
    Ds->setDataset(Elenco);

    auto* campi = new QFormLayout(tsDettagli);
    for (const TDettaglio& d : Dettagli)
        campi->addRow(QString::fromUtf8(d.Etichetta), new FieldPanel(Ds, QLatin1String(d.Campo), tsDettagli));
    campi->insertRow(1, QString::fromUtf8("Periodicità"), NuovaPeriodicita(tsDettagli, Ds, "TIPOPERIODICITA"));

    auto* operazioni = new QGroupBox(Operazioni, this);
    FPulsanti = new QHBoxLayout(operazioni);
    LayoutForm()->insertWidget(LayoutForm()->count() - 1, operazioni);
    ProgBar->hide();
    resize(820, 420);
}

QToolButton* TdlgNecessariBASE::Operazione(const char* Nome, const char* Testo, const char* Suggerimento)
{
    QToolButton* b = NuovoPulsante(FPulsanti->parentWidget(), Nome, Testo);
    b->setToolTip(QString::fromUtf8(Suggerimento));
    FPulsanti->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, b] { OperazioneClick(b); });
    return b;
}

void TdlgNecessariBASE::ApriElenco(const QList<QPair<QString, QVariant>>& Parametri)
{
    Elenco->close();
    for (const auto& [nome, valore] : Parametri)
        Elenco->setParam(nome, valore);
    Elenco->open();
    TColonnaCatalogo prima = FColonne.first();
    prima.Estesa = true;
    ColonneCatalogo(*Griglia, *Elenco, {}, QList<TColonnaCatalogo>{prima} + FColonne.mid(1));
}
