/*
 * Maps each TTabella number to its archive table name and back, both by a linear scan of one fixed
 * array. A name or number not in the array throws std::logic_error, with the rejected value in its
 * message.
 */
#include "TipiDatabase.h"

#include <stdexcept>

// The 29 entries may be in any order; a scan returns the first match.
const std::array<TTipoDatabase, 29> TipiDatabase = {{
    {TTabella::Mansioni, "MANSIONI"},
    {TTabella::Reparti, "REPARTI"},
    {TTabella::Comuni, "COMUNI"},
    {TTabella::Descrizioni, "DESCRIZIONI"},
    {TTabella::Malattie, "MALATTIE"},
    {TTabella::Rischi, "RISCHI"},
    {TTabella::Attivita, "ATTIVITA"},
    {TTabella::DPI, "DPI"},
    {TTabella::Esami, "ESAMI"},
    {TTabella::AziendeLavoratori, "AZIENDE_LAVORATORI"},
    {TTabella::AziendeSopralluoghi, "AZIENDE_SOPRALLUOGHI"},
    {TTabella::Relazioni, "RELAZIONI"},
    {TTabella::AziendeLavoratoriVisite, "AZIENDE_LAVORATORI_VISITE"},
    {TTabella::VisitePrescrizioni, "VISITE_PRESCRIZIONI"},
    {TTabella::VisiteLimitazioni, "VISITE_LIMITAZIONI"},
    {TTabella::EsamiSpecialistici, "ESAMI_SPECIALISTICI"},
    {TTabella::SostanzeChimiche, "SOSTANZE_CHIMICHE"},
    {TTabella::AziendeReparti, "AZIENDE_REPARTI"},
    {TTabella::Anni, "ANNI"},
    {TTabella::AziendeRelazioni, "AZIENDE_RELAZIONI"},
    {TTabella::AziendeMansioni, "AZIENDE_MANSIONI"},
    {TTabella::Vaccini, "VACCINI"},
    {TTabella::AziendeLavorVaccinazioni, "AZIENDE_LAVOR_VACCINAZIONI"},
    {TTabella::AziendeLavorRischiEsami, "AZIENDE_LAVOR_RISCHI_ESAMI"},
    {TTabella::AziendeMansioniRischiEsami, "AZIENDE_MANSIONI_RISCHI_ESAMI"},
    {TTabella::Fatture, "FATTURE"},
    {TTabella::CondizioniPagamento, "CONDIZIONI_PAGAMENTO"},
    {TTabella::CodiciIVA, "CODICI_IVA"},
    {TTabella::Aziende, "AZIENDE"},
}};

int NumeroTabella(const QString& nome)
{
    // Only the argument is uppercased, and the stored names are uppercase, so "aziende" finds
    // AZIENDE. An empty name matches nothing and throws.
    const QString cercato = nome.toUpper();
    for (const TTipoDatabase& tipo : TipiDatabase) {
        if (QString::fromLatin1(tipo.Nome) == cercato)
            return tipo.Numero;
    }
    throw std::logic_error((nome + QStringLiteral(" non definito")).toStdString());
}

QString TTabella::Nome(Numero numero)
{
    for (const TTipoDatabase& tipo : TipiDatabase) {
        if (tipo.Numero == numero)
            return QString::fromLatin1(tipo.Nome);
    }
    // The message carries the number as an int.
    throw std::logic_error(std::to_string(int(numero)) + " non definito");
}
