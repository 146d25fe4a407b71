// The found symbols of a norm search as a tree of catalogues, chapters, tables and norms, with
// the walk over its hits and the names loaded on demand. A result row is the search fields each
// padded to its width: KKKK RR TT KK W W P, then the norm's extra text (resource index or
// position numbers).
// Threads: main (GUI) thread only; the name source is called from `Nazwa`.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lurax {

struct TSearchRec {
    int Poziom = 0;  // 0 catalogue, 1 chapter, 2 table, 3 norm or element
    std::string Symbol;
    std::string Dodatek;
    std::string Nazwa;
    bool NazwaWczytana = false;
    int LiczbaNorm = 0;
    int Numer = 0;  // ordinal as a hit, 0 for an entry that only groups hits
};

class TKnrSearchResults {
public:
    // Answers "SELECT SYMBOL,NAZWA FROM NAZNORM2 WHERE ..." as (symbol, name) pairs.
    using TZrodloNazw = std::function<std::vector<std::pair<std::string, std::string>>(const std::string& sql)>;

    explicit TKnrSearchResults(TZrodloNazw names = {}) : names_(std::move(names)) {}

    int Biezacy = -1;
    int PoziomWidoku = 3;
    int LiczbaTrafien = 0;
    std::string TabelaNazw = "NAZNORM2";

    void Wypelnij(const std::vector<std::string>& rows);
    void Wyczysc();
    // Moves to the next hit, wrapping to the first; false when there is none.
    bool Dalej();
    // The current hit becomes the first hit at or after the index.
    void UstawOd(int index);
    bool JestNastepne() const;
    const std::string& Nazwa(int index);

    int Count() const { return static_cast<int>(items_.size()); }
    const TSearchRec& operator[](int index) const { return items_.at(index); }

private:
    void Dodaj(int level, std::string symbol, bool hit, std::string extra = {});
    void WczytajNazwy(int from);

    std::vector<TSearchRec> items_;
    TZrodloNazw names_;
};

// A catalogue key as a search key for NAZNORM2: the symbol without its dashes, right-trimmed.
std::string KluczSymbolu(const std::string& symbol);

}  // namespace lurax
