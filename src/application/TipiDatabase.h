#pragma once

#include <QString>

#include <array>

// The product's tables by number. The number names a table in change messages, lookup and
// quick-insert kinds and records-clipboard items, and is kept in grid files and clipboard items,
// so a value never changes. The framework takes the number as an int: an enumerator converts.
struct TTabella {
    enum Numero : int {
        Mansioni = 1,
        Reparti = 2,
        Comuni = 3,
        Descrizioni = 4,
        Malattie = 5,
        Rischi = 6,
        Attivita = 7,
        DPI = 8,
        Esami = 9,
        AziendeLavoratori = 10,
        AziendeSopralluoghi = 11,
        Relazioni = 12,
        AziendeLavoratoriVisite = 13,
        VisitePrescrizioni = 14,
        VisiteLimitazioni = 15,
        EsamiSpecialistici = 16,
        SostanzeChimiche = 17,
        AziendeReparti = 18,
        Anni = 19,
        AziendeRelazioni = 20,
        AziendeMansioni = 21,
        Vaccini = 22,
        AziendeLavorVaccinazioni = 23,
        AziendeLavorRischiEsami = 24,
        AziendeMansioniRischiEsami = 25,
        CondizioniPagamento = 26,
        Fatture = 27,
        CodiciIVA = 28,
        Aziende = 29,
    };

    // The table's name in the archive, from the table map.
    static QString Nome(Numero numero);
};

// The table map: each table's number with its name in the archive.
struct TTipoDatabase {
    TTabella::Numero Numero;
    const char* Nome;
};

extern const std::array<TTipoDatabase, 29> TipiDatabase;

// The number of a table, its name compared without regard to case. A table the map lacks is a
// programming error: std::logic_error "<name> non definito".
int NumeroTabella(const QString& nome);
