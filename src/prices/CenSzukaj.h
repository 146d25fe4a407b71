// The price search without a window: the conditions a search by the start of the name or by
// words anywhere in the name sends (every typed word quoted, "%" and "_" escaped), the job a
// worker thread runs for it, and the hit list grouped by catalogue levels with names fetched
// lazily.
// Threads: `TThreadData::Wykonaj` runs on the job manager's worker; everything else on the
// main thread.
#pragma once

#include "core/ThreadMgr.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TZbiorSql;

// Modes: 0 by index, 1 by the start of the name, 2 by words anywhere in the name.
enum : int { kSzukajIndeks = 0, kSzukajPoczatek = 1, kSzukajFragment = 2 };

// The text as a LIKE pattern's body: "\", "%" and "_" stand for themselves.
std::string WzorzecLike(const std::string& tekst);
// The conditions of a name search, one per word (joined with AND by the caller); `nazwa2`
// adds the long names of a table that has them. Mode 0 and a blank text give none.
std::vector<std::string> WarunkiSzukania(int tryb, const std::string& tekst, bool nazwa2);
// The whole statement a name search sends for the catalogue's table ("CEN\MATER").
std::string SqlSzukania(const std::string& tabela, int tryb, const std::string& tekst);
// Whether a catalogue's table is the materials one (it has long names) or the equipment one.
bool TabelaMaterialow(const std::string& tabela);
bool TabelaSprzetu(const std::string& tabela);

// One job's parameters and results, owned by the worker thread.
class TThreadData : public TJobData {
public:
    int Tryb = 0;
    std::string Tekst;
    std::string Tabela;
    std::vector<std::string> Indeksy;  // found INDE values in index order
    // Runs the query and collects the INDE values until the end or until `przerwano` says so.
    void Wykonaj(const std::function<bool()>& przerwano);

private:
    std::unique_ptr<TZbiorSql> zbior_;
};

class TSearchResults {
public:
    struct TWpis {
        int Poziom = 0;
        std::string Indeks;
        std::string Nazwa;
        bool NazwaWczytana = false;
        int NrTrafienia = 0;  // 1..N for hits, 0 for group entries added for context
    };
    // Names of indexes as one query answers them (a map from INDE to name).
    using TPobierzNazwy = std::function<std::map<std::string, std::string>(const std::vector<std::string>&)>;

    explicit TSearchResults(std::string tabela = {}) : tabela_(std::move(tabela)) {}

    const std::string& Tabela() const { return tabela_; }
    bool Sprzet() const { return TabelaSprzetu(tabela_); }
    int Count() const { return static_cast<int>(wpisy_.size()); }
    const TWpis& Wpis(int i) const { return wpisy_[static_cast<std::size_t>(i)]; }
    int Trafienia() const { return n_; }
    int Biezacy() const { return biezacy_; }
    void UstawBiezacy(int i) { biezacy_ = i; }
    int Zakladka = 3;  // entries whose level is at most the tab are listed

    void Wczytaj(const std::vector<std::string>& indeksy);
    void Clear();
    // The first hit after the current entry, wrapping; -1 when there is none.
    int NastepnyIndeks() const;
    int Nastepny();
    // The first hit from entry i onwards (wrapping), -1 when none.
    int TrafienieOd(int i) const;
    // The entries listed at the tab, as positions in the list.
    std::vector<int> DoListy(int zakladka) const;
    // The name of entry i, fetching up to 20 missing names of the listed entries from it on.
    const std::string& Nazwa(int i, const TPobierzNazwy& pobierz);

private:
    void Dodaj(int poziom, const std::string& indeks, bool trafienie);

    std::string tabela_;
    std::vector<TWpis> wpisy_;
    int n_ = 0;
    int biezacy_ = -1;
};

// The statement that names up to 20 indexes of the table.
std::string SqlNazw(const std::string& tabela, const std::vector<std::string>& indeksy);
// Names through the service (and the user's own rows) in the display letter code.
std::map<std::string, std::string> PobierzNazwy(const std::string& tabela, const std::vector<std::string>& indeksy);

}  // namespace lurax
