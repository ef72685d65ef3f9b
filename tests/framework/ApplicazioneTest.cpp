#include "Applicazione.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

// The program puts Qt's own texts into Italian at start, also in the C locale the tests (and CI)
// run in: the standard buttons and the file dialog's labels and buttons.
TEST(Applicazione, QtsStandardButtonsAndFileDialogsSpeakItalian)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::C) << "the catalogue must not depend on the machine's locale";
    ASSERT_TRUE(TApplicazione::InstallaTraduzioniQt());
    // The other tests of this process keep Qt's own texts.
    struct Rimuovi {
        ~Rimuovi() { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)); }
    } rimuovi;

    const struct {
        QDialogButtonBox::StandardButton pulsante;
        const char* testo;
    } pulsanti[] = {{QDialogButtonBox::Cancel, "Annulla"}, {QDialogButtonBox::Yes, "&Sì"}, {QDialogButtonBox::Save, "Salva"},
                    {QDialogButtonBox::Close, "Chiudi"}, {QDialogButtonBox::Open, "Apri"}};
    for (const auto& p : pulsanti) {
        QDialogButtonBox riga(p.pulsante);
        EXPECT_EQ(riga.button(p.pulsante)->text(), QString::fromUtf8(p.testo));
    }

    QFileDialog dialogo;
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    auto testo = [&](const char* nome) {
        const auto* etichetta = dialogo.findChild<QLabel*>(QLatin1String(nome));
        return etichetta ? etichetta->text() : QStringLiteral("(manca %1)").arg(QLatin1String(nome));
    };
    EXPECT_EQ(testo("lookInLabel"), QStringLiteral("Cerca in:"));
    EXPECT_EQ(testo("fileNameLabel"), QStringLiteral("&Nome del file:"));
    EXPECT_EQ(testo("fileTypeLabel"), QStringLiteral("File di tipo:"));
    QStringList testiPulsanti;
    for (const QPushButton* p : dialogo.findChildren<QPushButton*>())
        testiPulsanti << p->text();
    EXPECT_TRUE(testiPulsanti.contains(QStringLiteral("&Salva"))) << testiPulsanti.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(testiPulsanti.contains(QStringLiteral("Annulla"))) << testiPulsanti.join(QLatin1Char('|')).toStdString();
}
