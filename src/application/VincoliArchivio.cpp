/*
 * Holds the archive rules a user's data can break, in one static table that VincoliArchivio hands
 * out read-only. The first entries name a CHECK constraint by table, column, form label,
 * constraint name and message. The rest give only table, column and label, for columns that must
 * be filled. The messages are worded as predicates about the column. Three messages used by many
 * constraints are shared strings, so entries with the same rule read the same.
 */
#include "VincoliArchivio.h"

namespace {

// Used by the constraints that limit a column to a fixed set of codes, such as FLAG_IDONEITA or
// the ESITO columns.
const char* const Elenco = "ammette soltanto i valori del suo elenco";
// Used by ANNI.INCREMENTALEFATTURE and FATTURE.NUMERO.
const char* const Almeno1 = "deve essere almeno 1";
// Used by the frequency columns (the FREQUENZAPERIODICITA columns, the FREQPERIOD columns and
// FREQUENZAAVVISO).
const char* const NonNegativo = "non può essere negativo";

// Each CHECK constraint of the schema, then the columns to be filled that no default, trigger,
// generator or master link fills, by the labels of the forms that edit them.
const TVincoloArchivio Vincoli[] = {
    {"ANNI", "INCREMENTALEFATTURE", "Progressivo fatture", "CK_ANNI_INCREMENTALE", Almeno1},
    {"AZIENDE", "LAVORATORI_FREQPERIOD", "Frequenza visite lavoratori", "CK_AZIENDE_LAVORATORI_FREQ", NonNegativo},
    {"AZIENDE", "SIGLAUTENTE", "Sigla", "CK_AZIENDE_SIGLAUTENTE", "è obbligatorio: inserire un valore"},
    {"AZIENDE", "SOPRALLUOGO_FREQPERIOD", "Frequenza sopralluogo", "CK_AZIENDE_SOPRALLUOGO_FREQ", NonNegativo},
    {"AZIENDE_LAVORATORI", "SESSO", "Sesso", "CK_AZIENDE_LAVORATORI_SESSO", "ammette soltanto M o F"},
    {"AZIENDE_LAVORATORI", "VISITA_FREQPERIOD", "Frequenza visita medica", "CK_AZIENDE_LAVORATORI_VIS_FREQ", NonNegativo},
    {"AZIENDE_LAVORATORI_CARTELLE", "FLAG_MOTIVAZIONE", "Motivazione", "CK_AZIENDE_LAV_CARTELLE_MOTIVO", Elenco},
    {"AZIENDE_LAVORATORI_VISITE", "CLASSE_AUDIOMETRIA", "Classe", "CK_AZIENDE_LAV_VISITE_AUDIO", Elenco},
    {"AZIENDE_LAVORATORI_VISITE", "CLASSE_SPIROMETRIA", "Classe", "CK_AZIENDE_LAV_VISITE_SPIRO", Elenco},
    {"AZIENDE_LAVORATORI_VISITE", "FLAG_ALLEGATO8AB_POSITIVO", "Esito", "CK_AZIENDE_LAV_VISITE_8AB", Elenco},
    {"AZIENDE_LAVORATORI_VISITE", "FLAG_ESITO_ALCOOL", "Esito", "CK_AZIENDE_LAV_VISITE_ALCOOL", Elenco},
    {"AZIENDE_LAVORATORI_VISITE", "FLAG_IDONEITA", "Giudizio", "CK_AZIENDE_LAV_VISITE_IDONEITA", Elenco},
    {"AZIENDE_LAVORATORI_VISITE", "FLAG_MOTIVAZIONE", "Motivazione", "CK_AZIENDE_LAV_VISITE_MOTIVO", Elenco},
    {"AZIENDE_LAVORATORI_VISITE", "FLAG_PREVENTIVA", "Tipo visita", "CK_AZIENDE_LAV_VISITE_TIPO", Elenco},
    {"AZIENDE_LAVOR_RISCHI_ESAMI", "FREQUENZAPERIODICITA", "Frequenza", "CK_AZ_LAV_RISCHI_ESAMI_FREQ", NonNegativo},
    {"AZIENDE_LAVOR_VACCINI", "FREQUENZAPERIODICITA", "Frequenza", "CK_AZ_LAV_VACCINI_FREQ", NonNegativo},
    {"AZIENDE_LAVOR_VISITE_ESAMI", "ESITO", "Esito", "CK_AZIENDE_LAV_VIS_ESAMI_ESITO", Elenco},
    {"AZIENDE_LAV_VISITE_ESAMI_SPEC", "ESITO", "Esito", "CK_AZIENDE_LAV_VIS_SPEC_ESITO", Elenco},
    {"AZIENDE_LAV_VISITE_SOST_CHIM", "ESITO", "Esito", "CK_AZIENDE_LAV_VIS_SOST_ESITO", Elenco},
    {"AZIENDE_MANSIONI_RISCHI_ESAMI", "FREQUENZAPERIODICITA", "Frequenza", "CK_AZ_MANSIONI_RIS_ESAMI_FREQ", NonNegativo},
    {"CODICI_IVA", "VALORE", "Valore (%)", "CK_CODICI_IVA_VALORE", "deve essere compreso tra 0 e 100"},
    {"ESAMI", "FREQUENZAPERIODICITA", "Frequenza", "CK_ESAMI_FREQ", NonNegativo},
    {"EVENTI", "FLAG_TIPO", "Tipo evento", "CK_EVENTI_FLAG_TIPO", Elenco},
    {"FATTURE", "NUMERO", "Numero", "CK_FATTURE_NUMERO", Almeno1},
    {"FATTURE_DETT", "IMPORTO", "Importo", "CK_FATTURE_DETT_IMPORTO",
     "dà alla riga un importo troppo grande: importo e quantità per importo possono arrivare al massimo a "
     "9.999.999.999,99",
     "FATTURE_DETT_BIU"},
    {"MANSIONI_RISCHI_ESAMI", "FREQUENZAPERIODICITA", "Frequenza", "CK_MANSIONI_RISCHI_ESAMI_FREQ", NonNegativo},
    {"RISCHI_ESAMI", "FREQUENZAPERIODICITA", "Frequenza", "CK_RISCHI_ESAMI_FREQ", NonNegativo},
    {"VACCINI", "FREQUENZAPERIODICITA", "Frequenza", "CK_VACCINI_FREQ", NonNegativo},
    {"VALORIDEFAULT", "CODICE", "Codice", "CK_VALORIDEFAULT_RIGA", "deve essere 1"},
    {"VALORIDEFAULT", "FREQUENZAAVVISO", "Tempo avviso standard", "CK_VALORIDEFAULT_AVVISO_FREQ", NonNegativo},
    {"VALORIDEFAULT", "PERIODICITAAVVISO", "Tempo avviso standard", "CK_VALORIDEFAULT_AVVISO", Elenco},
    {"VALORIDEFAULT", "SOPRALLUOGO_FREQPERIOD", "Frequenza", "CK_VALORIDEFAULT_SOPRALL_FREQ", NonNegativo},
    {"VERSIONE", "CODICE", "Codice", "CK_VERSIONE_RIGA", "deve essere 1"},

    {"ANNI", "ANNO", "Anno"},
    {"AZIENDE_LAVORATORI_DPI", "C_DPI", "DPI"},
    {"AZIENDE_LAVORATORI_RISCHI", "C_RISCHIO", "Rischio"},
    {"AZIENDE_LAVORATORI_VISITE", "C_LAVORATORE", "Lavoratore"},
    {"AZIENDE_LAVOR_RISCHI_ESAMI", "C_ESAME", "Esame"},
    {"AZIENDE_LAVOR_VACCINAZIONI", "C_LAVORATORE", "Lavoratore"},
    {"AZIENDE_LAVOR_VACCINI", "C_VACCINO", "Vaccino"},
    {"AZIENDE_LAVOR_VISITE_ESAMI", "C_ESAME", "Esame"},
    {"AZIENDE_LAV_VISITE_ESAMI_SPEC", "C_ESAME_SPECIALISTICO", "Esame specialistico"},
    {"AZIENDE_LAV_VISITE_LIMITAZIONI", "C_LIMITAZIONE", "Limitazione"},
    {"AZIENDE_LAV_VISITE_PRESCRIZIONI", "C_PRESCRIZIONE", "Prescrizione"},
    {"AZIENDE_LAV_VISITE_SOST_CHIM", "C_SOSTANZA_CHIMICA", "Sostanza chimica"},
    {"AZIENDE_MANSIONI", "C_MANSIONE", "Mansione"},
    {"AZIENDE_MANSIONI_RISCHI", "C_RISCHIO", "Rischio"},
    {"AZIENDE_MANSIONI_RISCHI_ESAMI", "C_ESAME", "Esame"},
    {"AZIENDE_REPARTI", "C_REPARTO", "Reparto"},
    {"AZIENDE_REPARTI_LAV", "C_LAVORATORE", "Lavoratore"},
    {"EVENTI", "DATA", "Data"},
    {"FATTURE", "ANNO", "Anno"},
    {"FATTURE_IVA", "ALIQUOTA", "Aliquota"},
    {"MANSIONI_RISCHI", "C_RISCHIO", "Rischio"},
    {"MANSIONI_RISCHI_ESAMI", "C_ESAME", "Esame"},
    {"RISCHI_ESAMI", "C_ESAME", "Esame"},
    {"RISCHI_ESAMI", "C_RISCHIO", "Rischio"},
    {"TIPI_VISITE", "TIPO", "Tipo"},
};

} // namespace

// The span covers the whole array, in its written order: first the constraint entries, then the
// three-field required-column entries. One constraint entry, on FATTURE_DETT.IMPORTO, carries a
// sixth name, FATTURE_DETT_BIU. Several columns share a label (for example "Esito" and "Classe"),
// so a label alone does not tell the table and column apart.
std::span<const TVincoloArchivio> VincoliArchivio()
{
    // The array has static storage, so the span stays valid for the life of the program.
    return Vincoli;
}
