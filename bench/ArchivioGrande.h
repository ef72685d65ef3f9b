#pragma once

// A practice's archive at full scale, written through the program's own schema and triggers: the
// catalogues, companies with their departments, workers with risks (whose exams the risk brings),
// vaccines and vaccinations, visits with their exams, limitations and prescriptions, the agenda's
// events (the triggers write a worker's from the latest visit's next date, the exams done and the
// vaccinations; then a few deadlines of each company), invoices with their lines. Names carry accents and
// apostrophes. The same seed and reference date give the same archive.
//
// Rows go in with prepared statements in large transactions, in the order that keeps the triggers'
// work small: the exams done and the vaccinations before the worker rows whose due dates they give.
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

struct DimensioniArchivio {
    int aziende = 500;
    int lavoratori = 200000;
    int visite = 1000000;
    int scadenze = 5000; // the companies' own deadlines; the triggers write the workers' events
    int fatture = 20000;
    quint64 seme = 20260101;
    QDate oggi = QDate::currentDate(); // the dates fall around it, the next visits in the year after

    // Every count times the factor (at least one of each).
    DimensioniArchivio inScala(double fattore) const
    {
        DimensioniArchivio d = *this;
        for (int* n : {&d.aziende, &d.lavoratori, &d.visite, &d.scadenze, &d.fatture})
            *n = std::max(1, int(*n * fattore));
        return d;
    }
};

namespace archivio_grande {

const QStringList Cognomi = {
    "Rossi", "D'Angelo", "Esposito", "Dell'Acqua", "Bianchi", "Romano", "Colombo", "Ricci", "De Luca", "D'Amico",
    "Marino", "Greco", "Bruno", "Gallo", "Conti", "Mancini", "Costa", "Giordano", "Lo Russo", "Sant'Ambrogio",
    "Lombardi", "Moretti", "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi", "Caruso", "Nicolò", "Cantù",
    "Mazzà", "Pirrò", "D'Alessandro", "Dall'Ara", "Fabbri", "Martinelli", "Vitale", "Serra", "Coppola", "Parisi"};
const QStringList Nomi = {"Niccolò", "Giulia", "Mattia", "Sofia", "Francesco", "Aurora", "Noè", "Zoè", "Lorenzo", "Chiara",
                          "Andrea", "Martina", "Gabriele", "Elisa", "Mosè", "Anna", "Giovanni", "Beatrice", "Tommaso", "Noemi",
                          "Luca", "Ilaria", "Nicolò", "Chloé", "Pietro", "Alice", "Raffaele", "Lucia", "Michele", "Giorgia"};
const QStringList Attivita = {"Officine meccaniche", "Costruzioni edili", "Trasporti", "Ceramiche", "Lavanderia industriale",
                              "Caseificio", "Cantina sociale", "Falegnameria", "Tipografia", "Panificio", "Fonderia",
                              "Cooperativa agricola", "Carpenteria metallica", "Pelletteria", "Vetreria"};
const QStringList Luoghi = {"dell'Adda", "di Cantù", "di Forlì", "Sant'Angelo", "della Valle d'Aosta", "di Città di Castello",
                            "Sant'Elpidio", "di Portofino", "dell'Aquila", "di Sarzana", "di Cefalù", "d'Ivrea", "di Mirandola"};
const QStringList Forme = {"S.p.A.", "S.r.l.", "& C. S.n.c.", "S.a.s.", "Soc. Coop."};
const QStringList Vie = {"Via Sant'Anna", "Corso Vittorio Emanuele II", "Piazza dell'Unità", "Via dei Mille", "Viale Cavour",
                         "Via Niccolò Tommaseo", "Vicolo dell'Oca", "Via Città di Forlì"};
const QStringList Rischi = {"Rumore", "Vibrazioni mano-braccio", "Movimentazione manuale dei carichi", "Videoterminali",
                            "Agenti chimici", "Polveri di legno duro", "Lavoro notturno", "Agenti biologici",
                            "Radiazioni ottiche artificiali", "Silice cristallina", "Movimenti ripetitivi", "Lavoro in quota",
                            "Stress lavoro-correlato", "Microclima severo", "Amianto", "Guida di automezzi"};
const QStringList Esami = {"Audiometria", "Spirometria", "Elettrocardiogramma", "Esame del visus", "Emocromo",
                           "Transaminasi", "Creatininemia", "Drug test", "Alcol test", "Rx torace", "Visita oculistica",
                           "Visita ortopedica", "Test di Lasègue", "Piombemia", "Glicemia", "Ecografia addominale"};
const QStringList Vaccini = {"Antitetanica", "Epatite B", "Antinfluenzale", "Morbillo-parotite-rosolia", "Antitifica",
                             "Febbre gialla"};
const QStringList Limitazioni = {"Non sollevare carichi oltre 10 kg", "Evitare il lavoro notturno", "Evitare l'esposizione al rumore",
                                 "Non lavorare in quota", "Limitare l'uso di videoterminali a 4 ore"};
const QStringList Prescrizioni = {"Usare gli otoprotettori", "Usare i guanti", "Usare la mascherina FFP3", "Pause di 15 minuti ogni 2 ore",
                                  "Usare le calzature antinfortunistiche"};
const QStringList Reparti = {"Produzione", "Magazzino", "Amministrazione", "Manutenzione", "Spedizioni", "Qualità"};
const QStringList Servizi = {"Visita medica periodica", "Sopralluogo dell'ambiente di lavoro", "Riunione periodica",
                             "Audiometria", "Spirometria", "Relazione sanitaria annuale", "Consulenza"};

// Prepared inserts on one transaction, committed (retaining) every so many rows.
class Scrittore {
public:
    explicit Scrittore(fb::Database& db) : m_tran(db) {}

    fb::Statement& prepara(const QString& sql)
    {
        m_statements.push_back(std::make_unique<fb::Statement>(m_tran, sql));
        return *m_statements.back();
    }
    void esegui(fb::Statement& st, const QVariantList& valori)
    {
        for (int i = 0; i < valori.size(); ++i)
            st.setParam(i, valori[i]);
        st.execute();
        if (++m_righe % 20000 == 0)
            m_tran.commitRetaining();
    }
    qint64 valore(const QString& sql)
    {
        fb::Statement st(m_tran, sql);
        st.execute();
        return st.fetch() ? st.value(0).toLongLong() : 0;
    }
    fb::Transaction& transazione() { return m_tran; }
    void chiudi()
    {
        m_statements.clear();
        m_tran.commit();
    }

private:
    fb::Transaction m_tran;
    std::vector<std::unique_ptr<fb::Statement>> m_statements;
    qint64 m_righe = 0;
};

} // namespace archivio_grande

// What one step wrote: its name, the rows written by it and by its triggers, the seconds taken.
struct FaseGenerazione {
    QString nome;
    qint64 righe = 0;
    double secondi = 0;
};

// Fills the attached archive (files/NEW.GBK restored: the municipalities and VAT codes of the
// initial archive, nothing else) and tells each step as it ends. Throws fb::Error when the engine refuses a row.
inline void GeneraArchivio(fb::Database& db, const DimensioniArchivio& d, const std::function<void(const FaseGenerazione&)>& fatto)
{
    using namespace archivio_grande;
    std::mt19937_64 caso(d.seme);
    auto tra = [&caso](int minimo, int massimo) { return std::uniform_int_distribution<int>(minimo, massimo)(caso); };
    auto uno = [&](const QStringList& l) { return l[tra(0, int(l.size()) - 1)]; };
    auto giorno = [&](int daGiorni, int aGiorni) { return d.oggi.addDays(tra(daGiorni, aGiorni)); };

    Scrittore s(db);
    QElapsedTimer tempo;
    auto fase = [&](const QString& nome, const std::function<qint64()>& lavoro) {
        tempo.start();
        const qint64 righe = lavoro();
        s.transazione().commitRetaining();
        fatto({nome, righe, double(tempo.nsecsElapsed()) / 1e9});
    };
    // The catalogues' codes come from their sequences, as the forms take them.
    auto catalogo = [&](const QString& tabella, const QStringList& voci, const QString& colonne = QString(),
                        const std::function<QVariantList()>& altri = {}) {
        fb::Statement& st = s.prepara(QStringLiteral("INSERT INTO %1 (CODICE, DESCRIZIONE%2) VALUES (NEXT VALUE FOR GEN_%1, ?%3) RETURNING CODICE")
                                          .arg(tabella, colonne.isEmpty() ? QString() : QStringLiteral(", ") + colonne,
                                               QStringLiteral(", ?").repeated(colonne.isEmpty() ? 0 : int(colonne.count(QLatin1Char(','))) + 1)));
        std::vector<int> codici;
        for (const QString& voce : voci) {
            QVariantList valori{voce};
            if (altri)
                valori += altri();
            s.esegui(st, valori);
            codici.push_back(st.value(0).toInt());
        }
        return codici;
    };

    std::vector<int> rischi, esami, vaccini, limitazioni, prescrizioni, reparti;
    // The initial archive's exemption for health services and 22%.
    const std::vector<int> iva = {1, 2};
    std::vector<std::vector<int>> esamiDelRischio;
    fase(QStringLiteral("Cataloghi"), [&] {
        reparti = catalogo(QStringLiteral("REPARTI"), Reparti);
        rischi = catalogo(QStringLiteral("RISCHI"), Rischi);
        const QStringList periodo = {"AA", "MM"};
        esami = catalogo(QStringLiteral("ESAMI"), Esami, QStringLiteral("TIPOPERIODICITA, FREQUENZAPERIODICITA"),
                         [&] { return QVariantList{uno(periodo), tra(1, 2) == 1 ? 1 : 2}; });
        vaccini = catalogo(QStringLiteral("VACCINI"), Vaccini, QStringLiteral("TIPOPERIODICITA, FREQUENZAPERIODICITA"),
                           [&] { return QVariantList{QStringLiteral("AA"), tra(1, 10)}; });
        limitazioni = catalogo(QStringLiteral("VISITE_LIMITAZIONI"), Limitazioni);
        prescrizioni = catalogo(QStringLiteral("VISITE_PRESCRIZIONI"), Prescrizioni);
        fb::Statement& re = s.prepara(QStringLiteral(
            "INSERT INTO RISCHI_ESAMI (C_RISCHIO, C_ESAME, TIPOPERIODICITA, FREQUENZAPERIODICITA) VALUES (?, ?, 'AA', ?)"));
        qint64 righe = qint64(reparti.size() + rischi.size() + esami.size() + vaccini.size() + limitazioni.size()
                              + prescrizioni.size());
        for (size_t r = 0; r < rischi.size(); ++r) {
            esamiDelRischio.emplace_back();
            for (size_t k = 0, quanti = size_t(tra(1, 3)); k < quanti; ++k) {
                const int esame = esami[(r * 3 + k) % esami.size()];
                s.esegui(re, {rischi[r], esame, tra(1, 2)});
                esamiDelRischio.back().push_back(esame);
                ++righe;
            }
        }
        return righe;
    });

    // Companies "G1".."G500" with three departments each.
    auto sigla = [](int azienda) { return QStringLiteral("G%1").arg(azienda + 1); };
    fase(QStringLiteral("Aziende"), [&] {
        fb::Statement& az = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE, INDIRIZZO, CAP, PARTITAIVA, TELEFONO1, EMAIL, DATORELAVORO, "
            "C_CODICE_IVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        fb::Statement& rep = s.prepara(QStringLiteral("INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES (?, ?)"));
        for (int a = 0; a < d.aziende; ++a) {
            // One draw after the other (the arguments of one call may be taken in any order).
            QString nome = uno(Attivita);
            nome += QLatin1Char(' ') + uno(Luoghi);
            nome += QLatin1Char(' ') + uno(Forme);
            QString datore = uno(Cognomi);
            datore += QLatin1Char(' ') + uno(Nomi);
            s.esegui(az, {sigla(a), QStringLiteral("AZ%1").arg(a + 1), nome, QStringLiteral("%1, %2").arg(uno(Vie)).arg(tra(1, 200)),
                          QStringLiteral("%1").arg(tra(10000, 98000)), QStringLiteral("%1").arg(tra(10000000, 99999999), 11, 10, QLatin1Char('0')),
                          QStringLiteral("0%1 %2").arg(tra(10, 99)).arg(tra(100000, 999999)), QStringLiteral("info@azienda%1.it").arg(a + 1),
                          datore, iva.back()});
            for (int r = 0; r < 3; ++r)
                s.esegui(rep, {sigla(a), reparti[size_t(a + r) % reparti.size()]});
        }
        return qint64(d.aziende) * 4;
    });

    // Workers spread evenly over the companies, each with its department.
    struct Lavoratore {
        int codice;
        int azienda;
    };
    std::vector<Lavoratore> lavoratori;
    lavoratori.reserve(size_t(d.lavoratori));
    const qint64 primoLavoratore = s.valore(QStringLiteral("SELECT GEN_ID(GEN_AZIENDE_LAVORATORI, 0) FROM RDB$DATABASE")) + 1;
    fase(QStringLiteral("Lavoratori"), [&] {
        fb::Statement& st = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, SESSO, DATANASCITA, CODICEFISCALE, INDIRIZZO, "
            "C_REPARTO, TELEFONO1, EMAIL, VISITA_TIPOPERIOD, VISITA_FREQPERIOD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'AA', 1)"));
        // The first company is the practice's largest client (2% of the workers, so a fiftieth of
        // the visits: 20,000 at full scale); the others share the rest evenly.
        const int grande = d.aziende > 1 ? d.lavoratori / 50 : d.lavoratori;
        auto aziendaDi = [&](int l) {
            return l < grande ? 0 : 1 + int(qint64(l - grande) * (d.aziende - 1) / std::max(1, d.lavoratori - grande));
        };
        for (int l = 0; l < d.lavoratori; ++l) {
            const Lavoratore lav{int(primoLavoratore) + l, aziendaDi(l)};
            lavoratori.push_back(lav);
            const QString cognome = uno(Cognomi);
            const QString nome = uno(Nomi);
            s.esegui(st, {sigla(lav.azienda), lav.codice, cognome, nome, tra(0, 2) == 0 ? "F" : "M", giorno(-65 * 365, -18 * 365),
                          QStringLiteral("CF%1").arg(lav.codice, 14, 10, QLatin1Char('0')),
                          QStringLiteral("%1, %2").arg(uno(Vie)).arg(tra(1, 300)), reparti[size_t(lav.azienda + tra(0, 2)) % reparti.size()],
                          QStringLiteral("3%1").arg(tra(100000000, 999999999)),
                          QStringLiteral("%1.%2@posta.it").arg(nome.toLower(), QString::number(lav.codice))});
        }
        s.transazione().execute(QStringLiteral("SET GENERATOR GEN_AZIENDE_LAVORATORI TO %1").arg(primoLavoratore + d.lavoratori - 1));
        return qint64(d.lavoratori);
    });

    // Each worker's risks are chosen now: the visits do the exams those risks call for.
    std::vector<std::vector<int>> rischiDi(lavoratori.size());
    for (auto& r : rischiDi) {
        const int primo = tra(0, int(rischi.size()) - 1);
        r.push_back(primo);
        if (tra(0, 1))
            r.push_back((primo + tra(1, int(rischi.size()) - 1)) % int(rischi.size()));
    }

    // Visits: a yearly one for each worker going back from today, the latest ones with the next
    // date; most with an exam, some with a limitation or a prescription.
    const qint64 primaVisita = s.valore(QStringLiteral("SELECT GEN_ID(GEN_AZIENDE_LAVORATORI_VISITE, 0) FROM RDB$DATABASE")) + 1;
    fase(QStringLiteral("Visite con i dettagli"), [&] {
        fb::Statement& vis = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_MOTIVAZIONE, FLAG_PREVENTIVA, "
            "FLAG_IDONEITA, DATAPROSSIMAVISITA, ANAMNESI_LAVORATIVA, NOTEBREVI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        fb::Statement& esa = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA, ESITO) VALUES (?, ?, ?, ?, ?, ?)"));
        fb::Statement& lim = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE_LAV_VISITE_LIMITAZIONI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_LIMITAZIONE) VALUES (?, ?, ?, ?)"));
        fb::Statement& pre = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE_LAV_VISITE_PRESCRIZIONI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_PRESCRIZIONE) VALUES (?, ?, ?, ?)"));
        qint64 righe = 0;
        const QStringList motivi = {"I", "I", "I", "C", "S", "A"};
        const QStringList tipi = {"E", "E", "E", "P"};
        const QStringList esiti = {"N", "N", "O", "P", "A"};
        for (qint64 v = 0; v < d.visite; ++v) {
            const size_t l = size_t(v % qint64(lavoratori.size()));
            const qint64 anni = v / qint64(lavoratori.size()); // 0: the latest visit
            const Lavoratore& lav = lavoratori[l];
            const QString az = sigla(lav.azienda);
            const int codice = int(primaVisita + v);
            const QDate data = d.oggi.addYears(-int(anni)).addDays(-tra(1, 330));
            const bool ultime = anni < 2;
            const QString idoneita = tra(0, 9) == 0 ? QStringLiteral("L") : tra(0, 9) == 0 ? QStringLiteral("P") : QStringLiteral("I");
            s.esegui(vis, {az, codice, lav.codice, data, uno(motivi), uno(tipi), idoneita,
                           ultime || tra(0, 1) ? QVariant(data.addYears(1)) : QVariant(),
                           QStringLiteral("Lavora come %1 da %2 anni; nessun infortunio.").arg(uno(Reparti).toLower()).arg(tra(1, 30)),
                           QStringLiteral("Visita dell'anno %1").arg(data.year())});
            ++righe;
            if (tra(0, 4) != 0) {
                const std::vector<int>& esamiRischio = esamiDelRischio[size_t(rischiDi[l][0])];
                s.esegui(esa, {az, lav.codice, codice, esamiRischio[size_t(tra(0, int(esamiRischio.size()) - 1))], data, uno(esiti)});
                ++righe;
            }
            if (idoneita == QLatin1String("L")) {
                s.esegui(lim, {az, lav.codice, codice, limitazioni[size_t(tra(0, int(limitazioni.size()) - 1))]});
                ++righe;
            }
            if (idoneita == QLatin1String("P")) {
                s.esegui(pre, {az, lav.codice, codice, prescrizioni[size_t(tra(0, int(prescrizioni.size()) - 1))]});
                ++righe;
            }
        }
        s.transazione().execute(QStringLiteral("SET GENERATOR GEN_AZIENDE_LAVORATORI_VISITE TO %1").arg(primaVisita + d.visite - 1));
        return righe;
    });

    // A worker in four is vaccinated: the vaccine row with its periodicity first, then the
    // vaccination, which makes it due (a vaccination of a vaccine not listed would list it with the
    // catalogue's periodicity).
    fase(QStringLiteral("Vaccinazioni e vaccini"), [&] {
        fb::Statement& vaz = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
            "VALUES (?, NEXT VALUE FOR GEN_VACCINAZIONI, ?, ?, ?)"));
        fb::Statement& vac = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE_LAVOR_VACCINI (SIGLAAZIENDA, C_LAVORATORE, C_VACCINO, TIPOPERIODICITA, FREQUENZAPERIODICITA) "
            "VALUES (?, ?, ?, 'AA', ?)"));
        qint64 righe = 0;
        for (const Lavoratore& lav : lavoratori) {
            if (tra(0, 3) != 0)
                continue;
            const int vaccino = vaccini[size_t(tra(0, int(vaccini.size()) - 1))];
            const QDate data = giorno(-3650, -30);
            s.esegui(vac, {sigla(lav.azienda), lav.codice, vaccino, tra(1, 10)});
            s.esegui(vaz, {sigla(lav.azienda), lav.codice, data, vaccino});
            righe += 2;
        }
        return righe;
    });

    // The risks last: each brings its exams, whose due dates the visits' exams give.
    fase(QStringLiteral("Rischi ed esami dei lavoratori"), [&] {
        fb::Statement& st = s.prepara(QStringLiteral(
            "INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, FLAG_IMPORTAESAMI) VALUES (?, ?, ?, 'S')"));
        qint64 righe = 0;
        for (size_t l = 0; l < lavoratori.size(); ++l)
            for (int r : rischiDi[l]) {
                s.esegui(st, {sigla(lavoratori[l].azienda), lavoratori[l].codice, rischi[size_t(r)]});
                righe += 1 + qint64(esamiDelRischio[size_t(r)].size());
            }
        return righe;
    });

    fase(QStringLiteral("Scadenze delle aziende"), [&] {
        fb::Statement& st = s.prepara(QStringLiteral(
            "INSERT INTO EVENTI (SIGLAAZIENDA, FLAG_TIPO, DES_EVENTO, DATA, FLAG_ELIMINATO) VALUES (?, 'A', ?, ?, 'N')"));
        const QStringList scadenze = {"Riunione periodica", "Sopralluogo annuale", "Relazione sanitaria", "Aggiornamento DVR",
                                      "Formazione dell'RLS"};
        for (int e = 0; e < d.scadenze; ++e)
            s.esegui(st, {sigla(tra(0, d.aziende - 1)), uno(scadenze), giorno(-730, 730)});
        return qint64(d.scadenze);
    });

    // Invoices of the last five years, numbered from 1 each year, with two to four lines.
    fase(QStringLiteral("Fatture con le righe"), [&] {
        fb::Statement& anno = s.prepara(QStringLiteral(
            "UPDATE OR INSERT INTO ANNI (ANNO, INCREMENTALEFATTURE) VALUES (?, ?) MATCHING (ANNO)"));
        fb::Statement& fat = s.prepara(QStringLiteral(
            "INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, C_CODICE_IVA, SPESE, NOTEBREVI) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        fb::Statement& riga = s.prepara(QStringLiteral(
            "INSERT INTO FATTURE_DETT (ANNO, NUMERO, DES_DESCRIZIONE, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (?, ?, ?, ?, ?, ?)"));
        const int anni = 5;
        const int perAnno = (d.fatture + anni - 1) / anni;
        qint64 righe = 0;
        for (int f = 0; f < d.fatture; ++f) {
            const int a = d.oggi.year() - anni + f / perAnno;
            const int numero = f % perAnno + 1;
            if (numero == 1)
                s.esegui(anno, {a, 1});
            const QDate data(a, 1 + (numero - 1) * 12 / perAnno, tra(1, 28));
            s.esegui(fat, {a, numero, data, sigla(tra(0, d.aziende - 1)), iva.back(), tra(0, 3) == 0 ? 15.0 : 0.0,
                           QStringLiteral("Prestazioni dell'anno %1").arg(a)});
            const int quante = tra(2, 4);
            for (int r = 0; r < quante; ++r)
                s.esegui(riga, {a, numero, uno(Servizi), tra(1, 40), QStringLiteral("%1.%2").arg(tra(20, 400)).arg(tra(0, 99), 2, 10, QLatin1Char('0')),
                                iva[size_t(tra(0, 1))]});
            righe += 1 + quante;
            if (numero == perAnno || f + 1 == d.fatture)
                s.esegui(anno, {a, numero + 1});
        }
        s.esegui(anno, {d.oggi.year(), 1}); // the current year, still without invoices
        return righe;
    });
    s.chiudi();
}
