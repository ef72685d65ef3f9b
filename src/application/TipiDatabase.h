#pragma once

#include <QString>

#include <array>

// The product's table map: the number that names a table in change messages, lookup and
// quick-insert kinds and records-clipboard items.
struct TTipoDatabase {
    int Numero;
    const char* Nome;
};

extern const std::array<TTipoDatabase, 29> TipiDatabase;

// The number of a table, its name compared without regard to case. A table the map lacks is a
// programming error: std::logic_error "<name> non definito".
int NumeroTabella(const QString& nome);
