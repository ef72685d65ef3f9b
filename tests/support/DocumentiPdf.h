#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// RTF documents read back as a reader sees them: converted to PDF by LibreOffice headless and the
// PDF's text taken with pdftotext. Each instance has its own folder and LibreOffice profile, so
// tests converting at the same time do not share a profile (soffice refuses a profile in use).
// LibreOffice starts slowly: convert every document of a test in one call.
class DocumentiPdf {
public:
    DocumentiPdf();

    // Where to write a document to convert.
    QString percorso(const QString& nome) const;
    // One soffice run for all the documents; answers each one's text in order, an empty text for a
    // document that gave no PDF (errore() then says which and why). With posizioni each word comes
    // with its box on the page, as pdftotext -bbox writes it.
    QStringList converti(const QStringList& documentiRtf, bool posizioni = false);
    const QString& errore() const { return m_errore; }

    // The shipped templates as they are in the sources.
    static QString modelliBase();

private:
    QTemporaryDir m_cartella;
    QString m_errore;
};
