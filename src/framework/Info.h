#pragma once

#include <QDialog>

class QLabel;
class QFrame;
class QPushButton;

// "Informazioni": a small window that stays on top and shows a title and a text, more transparent
// while it is not active. The backup reminder and the first-run archive show it without waiting;
// they place it themselves and may hide its buttons. Closed, it frees itself.
class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* owner = nullptr);

    void ImpostaTesti(const QString& Titolo, const QString& Testo);

    QLabel* pnlCaption = nullptr;
    QFrame* Shape1 = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* MemoTesto = nullptr;
    QWidget* pnlBottoni = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnulla = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplicaLivello();

    // Transparency levels out of 255: nearly opaque while active, faint behind other windows.
    int FLivelloAttivo = 20;
    int FLivelloInattivo = 200;
};
