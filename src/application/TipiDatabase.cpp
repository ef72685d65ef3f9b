#include "TipiDatabase.h"

#include <stdexcept>

const std::array<TTipoDatabase, 29> TipiDatabase = {{
    {1, "MANSIONI"},
    {2, "REPARTI"},
    {3, "COMUNI"},
    {4, "DESCRIZIONI"},
    {5, "MALATTIE"},
    {6, "RISCHI"},
    {7, "ATTIVITA"},
    {8, "DPI"},
    {9, "ESAMI"},
    {10, "AZIENDE_LAVORATORI"},
    {11, "AZIENDE_SOPRALLUOGHI"},
    {12, "RELAZIONI"},
    {13, "AZIENDE_LAVORATORI_VISITE"},
    {14, "VISITE_PRESCRIZIONI"},
    {15, "VISITE_LIMITAZIONI"},
    {16, "ESAMI_SPECIALISTICI"},
    {17, "SOSTANZE_CHIMICHE"},
    {18, "AZIENDE_REPARTI"},
    {19, "ANNI"},
    {20, "AZIENDE_RELAZIONI"},
    {21, "AZIENDE_MANSIONI"},
    {22, "VACCINI"},
    {23, "AZIENDE_LAVOR_VACCINAZIONI"},
    {24, "AZIENDE_LAVOR_RISCHI_ESAMI"},
    {25, "AZIENDE_MANSIONI_RISCHI_ESAMI"},
    {27, "FATTURE"},
    {26, "CONDIZIONI_PAGAMENTO"},
    {28, "CODICI_IVA"},
    {29, "AZIENDE"},
}};

int NumeroTabella(const QString& nome)
{
    const QString cercato = nome.toUpper();
    for (const TTipoDatabase& tipo : TipiDatabase) {
        if (QString::fromLatin1(tipo.Nome) == cercato && tipo.Numero > 0)
            return tipo.Numero;
    }
    throw std::logic_error((nome + QStringLiteral(" non definito")).toStdString());
}
