/*
 * Converts RTF documents to PDF in a single headless soffice run, then reads each PDF's text with
 * pdftotext. The soffice profile and the output folder both sit in the instance's temporary
 * folder. Every problem goes into m_errore, and the list that converti returns holds one text per
 * input document.
 */
#include "DocumentiPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// A loaded machine makes LibreOffice slow; a conversion that hangs must still end the test.
constexpr int AttesaConversioneMs = 300'000;
// The time pdftotext gets for each document.
constexpr int AttesaTestoMs = 60'000;

} // namespace

DocumentiPdf::DocumentiPdf() = default;

QString DocumentiPdf::percorso(const QString& nome) const
{
    return m_cartella.filePath(nome);
}

QString DocumentiPdf::modelliBase()
{
    return QStringLiteral(QV_MODELLI_BASE_SORGENTE);
}

QStringList DocumentiPdf::converti(const QStringList& documentiRtf, bool posizioni)
{
    // Cleared so that errore() describes only this call.
    m_errore.clear();
    const QString uscita = m_cartella.filePath(QStringLiteral("pdf"));
    QDir().mkpath(uscita);
    // soffice takes the profile location as a URL, so the local path is turned into a file URL.
    QStringList argomenti{
        QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(m_cartella.filePath(QStringLiteral("profilo"))).toString(),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
        QStringLiteral("pdf"), QStringLiteral("--outdir"), uscita};
    argomenti << documentiRtf;
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(QStringLiteral("soffice"), argomenti);
    // After a timeout, the kill and the wait end the process before its output is read.
    if (!soffice.waitForFinished(AttesaConversioneMs)) {
        soffice.kill();
        soffice.waitForFinished();
        m_errore = QStringLiteral("soffice did not finish: ") + soffice.errorString();
    }
    // The merged output of soffice is kept to explain a document that gave no PDF.
    const QString messaggi = QString::fromLocal8Bit(soffice.readAll());

    QStringList testi;
    for (const QString& documento : documentiRtf) {
        // soffice names each PDF after the input's complete base name, so "a.b.rtf" gives
        // "a.b.pdf".
        const QString pdf = QDir(uscita).filePath(QFileInfo(documento).completeBaseName() + QStringLiteral(".pdf"));
        QString testo;
        if (QFileInfo::exists(pdf)) {
            QProcess pdftotext;
            QStringList opzioni{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
            if (posizioni)
                opzioni << QStringLiteral("-bbox");
            // The "-" argument makes pdftotext write to standard output.
            pdftotext.start(QStringLiteral("pdftotext"), opzioni << pdf << QStringLiteral("-"));
            if (pdftotext.waitForFinished(AttesaTestoMs) && pdftotext.exitCode() == 0)
                testo = QString::fromUtf8(pdftotext.readAllStandardOutput());
            else
                m_errore += QStringLiteral("\npdftotext failed on ") + pdf;
        } else {
            m_errore += QStringLiteral("\nno PDF from ") + documento + QStringLiteral(": ") + messaggi;
        }
        // An empty text is added too, so the list matches documentiRtf index by index.
        testi << testo;
    }
    return testi;
}
