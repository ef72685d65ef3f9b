/*
 * Adds OK and Annulla in a button box to a dialog's layout and hands both buttons back through the
 * reference parameters.
 */
#include "PulsantiDialogo.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

void AggiungiOkAnnulla(QDialog& Dialogo, QBoxLayout& Layout, std::function<bool()> Conferma, QPushButton*& btnOK,
                       QPushButton*& btnAnnulla)
{
    auto* pulsanti = new QDialogButtonBox;
    btnOK = pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnnulla = pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    Layout.addWidget(pulsanti);
    // Conferma is moved into the lambda; when it answers false the dialog stays open.
    QObject::connect(btnOK, &QPushButton::clicked, &Dialogo, [&Dialogo, Conferma = std::move(Conferma)] {
        if (Conferma())
            Dialogo.accept();
    });
    QObject::connect(btnAnnulla, &QPushButton::clicked, &Dialogo, &QDialog::reject);
}
