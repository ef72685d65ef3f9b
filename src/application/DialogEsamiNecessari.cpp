#include "DialogEsamiNecessari.h"

#include "Applicazione.h"
#include "FunzioniArchivi.h"
#include "Visite.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QToolButton>

TdlgEsamiNecessari::TdlgEsamiNecessari(QWidget* parent) : TfrmInfoBASE(parent)
{
    setObjectName(QStringLiteral("dlgEsamiNecessari"));
    setWindowTitle(QStringLiteral("Esami necessari"));
    AziendeLavVisiteTrovaEsami = new Dataset(QStringLiteral("AziendeLavVisiteTrovaEsami"), Tran,
                                             QStringLiteral("SELECT * FROM AZIENDE_LAV_VISITE_TROVA_ESAMI (:SIGLAAZIENDA, :C_LAVORATORE)"),
                                             this);
    AziendeLavVisiteTrovaEsami->setOrderingItems(VociOrdinamento({QStringLiteral("DES_ESAME")}));
    AziendeLavVisiteTrovaEsami->setOrderingItemNo(1);
    Ds->setDataset(AziendeLavVisiteTrovaEsami);

    auto* campi = new QFormLayout(tsDettagli);
    const std::pair<const char*, const char*> righe[] = {
        {"Esame", "DES_ESAME"}, {"Frequenza", "FREQUENZAPERIODICITA"}, {"Data ultima visita", "ULTIMAVISITA"},
        {"Giorni trascorsi", "GIORNITRASCORSI"}, {"Giorni ritardo", "GIORNIRITARDO"},
        {"Data prossima visita", "PROSSIMAVISITA"}, {"Note", "INFORMAZIONI"},
    };
    for (const auto& [etichetta, campo] : righe)
        campi->addRow(QString::fromUtf8(etichetta), new FieldPanel(Ds, QLatin1String(campo), tsDettagli));
    campi->insertRow(1, QString::fromUtf8("Periodicità"), NuovaPeriodicita(tsDettagli, Ds, "TIPOPERIODICITA"));

    auto* operazioni = new QGroupBox(QStringLiteral("Operazioni possibili sugli esami visualizzati"), this);
    auto* pulsanti = new QHBoxLayout(operazioni);
    auto pulsante = [&](const char* nome, const char* testo, const char* suggerimento) {
        QToolButton* b = NuovoPulsante(operazioni, nome, testo);
        b->setToolTip(QString::fromUtf8(suggerimento));
        pulsanti->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { btnAggiungiTuttiClick(b); });
        return b;
    };
    btnAggiungiTutti = pulsante("btnAggiungiTutti", "Aggiungi tutti gli esami", "Aggiungi tutti gli esami alla visita");
    btnAggiungiEsame = pulsante("btnAggiungiEsame", "Aggiungi esame corrente", "Aggiungi l'esame visualizzato alla visita");
    btnEliminaEsame = pulsante("btnEliminaEsame", "Elimina esame corrente", "Elimina l'esame visualizzato alla visita");
    btnEliminaEsami = pulsante("btnEliminaEsami", "Elimina tutti gli esami", "Elimina tutti gli esami alla visita");
    LayoutForm()->insertWidget(LayoutForm()->count() - 1, operazioni);
    ProgBar->hide();
    resize(820, 420);
}

void TdlgEsamiNecessari::ImpostaVisita(const QString& SiglaAzienda, int Lavoratore, int Visita)
{
    FSigla = SiglaAzienda;
    FLavoratore = Lavoratore;
    FVisita = Visita;
    AziendeLavVisiteTrovaEsami->close();
    AziendeLavVisiteTrovaEsami->setParam(QStringLiteral("SIGLAAZIENDA"), SiglaAzienda);
    AziendeLavVisiteTrovaEsami->setParam(QStringLiteral("C_LAVORATORE"), Lavoratore);
    AziendeLavVisiteTrovaEsami->open();
    const std::pair<const char*, const char*> titoli[] = {
        {"DES_ESAME", "Esame"}, {"TIPOPERIODICITA", "Periodicità"}, {"FREQUENZAPERIODICITA", "Frequenza"},
        {"ULTIMAVISITA", "Ultima visita"}, {"GIORNITRASCORSI", "GG trascorsi"}, {"GIORNIRITARDO", "GG ritardo"},
        {"PROSSIMAVISITA", "Prossima visita"}, {"INFORMAZIONI", "Note"},
    };
    for (const auto& [campo, titolo] : titoli)
        AziendeLavVisiteTrovaEsami->fieldByName(QLatin1String(campo))->displayLabel = QString::fromUtf8(titolo);
    ColonneGriglia(*Griglia, {QStringLiteral("DES_ESAME"), QStringLiteral("TIPOPERIODICITA"), QStringLiteral("FREQUENZAPERIODICITA"),
                              QStringLiteral("ULTIMAVISITA"), QStringLiteral("GIORNITRASCORSI"), QStringLiteral("GIORNIRITARDO"),
                              QStringLiteral("PROSSIMAVISITA"), QStringLiteral("INFORMAZIONI")});
    Griglia->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void TdlgEsamiNecessari::MostraEsamiNecessari(const QString& SiglaAzienda, int Lavoratore, int Visita)
{
    ImpostaVisita(SiglaAzienda, Lavoratore, Visita);
    ShowModal();
}

bool TdlgEsamiNecessari::Esegui(const QString& Procedura, const QVariant& Esame, bool ConEsame)
{
    try {
        QString sql = QStringLiteral("EXECUTE PROCEDURE %1 (:SIGLAAZIENDA, :C_LAVORATORE, :C_VISITA").arg(Procedura);
        if (ConEsame)
            sql += QStringLiteral(", :C_ESAME");
        fb::Statement procedura(Tran->handle(), sql + QLatin1Char(')'));
        procedura.setParam(QStringLiteral("SIGLAAZIENDA"), FSigla);
        procedura.setParam(QStringLiteral("C_LAVORATORE"), FLavoratore);
        procedura.setParam(QStringLiteral("C_VISITA"), FVisita);
        if (ConEsame)
            procedura.setParam(QStringLiteral("C_ESAME"), Esame);
        procedura.execute();
        Tran->commit();
        return true;
    } catch (const fb::Error& errore) {
        Tran->rollback();
        TApplicazione::GestisciEccezione(errore);
        return false;
    }
}

void TdlgEsamiNecessari::btnAggiungiTuttiClick(QObject* Sender)
{
    const bool righe = AziendeLavVisiteTrovaEsami->isOpen() && !AziendeLavVisiteTrovaEsami->isEmpty();
    const QVariant corrente = righe ? AziendeLavVisiteTrovaEsami->fieldByName(QStringLiteral("C_ESAME"))->value() : QVariant();
    bool fatto = false;
    if (Sender == btnAggiungiTutti)
        fatto = Esegui(QStringLiteral("AZIENDE_LAV_VISITE_CREA_ESAMI"), {}, false);
    else if (Sender == btnAggiungiEsame && righe)
        fatto = Esegui(QStringLiteral("AZIENDE_LAV_VISITE_CREA_ESAME"), corrente, true);
    else if (Sender == btnEliminaEsame && righe)
        fatto = Esegui(QStringLiteral("AZIENDE_LAV_VISITE_DEL_ESAMI"), corrente, true);
    else if (Sender == btnEliminaEsami)
        fatto = Esegui(QStringLiteral("AZIENDE_LAV_VISITE_DEL_ESAMI"), QVariant(), true);
    if (!fatto)
        return;
    UiServices::instance().information(QStringLiteral("Operazione completata con successo"));
    if (auto* visite = qobject_cast<TfrmVisite*>(parent()))
        visite->VisiteEsami->refresh();
}
