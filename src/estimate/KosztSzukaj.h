// The search over a tree of estimates, without its window: matching the words of a query in
// a search line (the matches enclosed in chr(1) and chr(2)), the search job over the nodes
// (symbol hits, then text hits, at most 1000 lines), the shortening of a line that does not
// fit its column, the names text of the selected estimate, and what accepting a hit opens.
// Threads: `TZadanieSzukania::Wykonaj` and `TekstNazw` run in a job thread and read the nodes
// only through their accessors; the rest is plain and may be called anywhere.
#pragma once

#include "estimate/KosTreeCzytnik.h"
#include "estimate/KosTreeDane.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

inline constexpr char kZnacznikOd = '\x01';
inline constexpr char kZnacznikDo = '\x02';
inline constexpr int kLimitWynikow = 1000;

// Marks every word of the lower-cased query in the line; false (the line then undefined)
// when a word is missing. A word found where a match already begins is not marked again.
bool DopasujSlowa(std::string& linia, std::string_view zapytanieMale);

// A line's text cut to fit `szerokosc` pixels when a letter A takes `szerokoscA`: the part
// between the name and the first match goes first, then the tail.
std::string SkrocTekst(const std::string& tekst, int szerokosc, int szerokoscA);

// The notice that ends a search that hit the limit.
std::string TekstLimitu();

struct TWynikSzukania {
    std::string Linia;
    TKTNode* Wezel = nullptr;  // none for the limit notice
};

// One search: the nodes of the tree in tree order (taken on the main thread with a hold on
// them), the query and whether the contents are searched.
struct TZadanieSzukania {
    std::unique_ptr<TKTNodes> Wezly;
    std::shared_ptr<const void> Trzymaj;
    std::string Zapytanie;
    bool Tresc = false;
    std::vector<TWynikSzukania> Wyniki;
    // Results so far and the share of nodes walked (0-100); called about every `odstep`.
    std::function<void(const std::vector<TWynikSzukania>&, int procent)> OnPostep;
    std::chrono::milliseconds Odstep{3000};

    // Walks the nodes until the end or until `przerwane` says so.
    void Wykonaj(const std::function<bool()>& przerwane);

private:
    bool Dodaj(std::string linia, TKTNode* wezel);
};

// What the names job needs, gathered on the main thread.
struct TNazwyWybranego {
    std::string Symbol;  // without dashes and trailing blanks
    TKTNode* Budowa = nullptr;
    TKTNode* Obiekt = nullptr;
    TKosTreeType Typ = TKosTreeType::kttLuraxNET;
    std::string Katalog;
    std::shared_ptr<const void> Trzymaj;
};
std::string TekstNazw(const TNazwyWybranego& w, const TKTCzytajKosztorys& czytaj);

// What accepting a line opens inside its estimate.
struct TCelTrafienia {
    enum TRodzaj { Kosztorys, Pozycja, Grupa, Srodek } Rodzaj = Kosztorys;
    std::string Gdzie;     // group symbol, or the resource's symbol
    std::string Szczegol;  // item number, or the resource's name in the internal letter code
};
TCelTrafienia CelTrafienia(const std::string& linia);

}  // namespace lurax
