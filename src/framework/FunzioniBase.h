#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The program parameters the main window keeps; forms copy them out, change fields and store the
// copy back. A value type: a form never holds a reference into the main window's record.
struct TParametriProgramma {
    QString FileUltimaCopia;
    QDateTime DataUltimaCopia;
    QString CartellaCopie;       // empty: the BAK folder of the program
    bool Debug = false;
    std::uint8_t ModalitaFinestre = 0; // 0..5
    bool FinestreMultiple = false;
    bool NascondiBarreForm = false;
    bool Toolbars = false;
    QString Azienda;             // SIGLA of the current company
    int Anno = 0;
    int StatoLogin = 0;          // -1 while the login runs, 100 accepted, -100 refused
    QString CartellaGBAK;

    bool operator==(const TParametriProgramma&) const = default;
};

// One notice of the notices tree. An empty Titolo marks a group heading, never checked or counted.
struct TAvviso {
    int Indice = -1; // -1: a blank notice
    QString Titolo;
    QString Riservato;
    QString Dettagli;
    std::function<void(int parametro)> Risolvi;
    int ParametroRisolvi = 0;
    std::function<std::uint8_t()> Verifica;
    std::uint8_t Stato = 0;
};

// The lines of a print layout's section that are not blank, without their carriage returns.
inline QStringList RigheNonVuote(const QString& Testo)
{
    QStringList righe;
    for (QString riga : Testo.split(QLatin1Char('\n'))) {
        riga.remove(QLatin1Char('\r'));
        if (!riga.trimmed().isEmpty())
            righe << riga;
    }
    return righe;
}
