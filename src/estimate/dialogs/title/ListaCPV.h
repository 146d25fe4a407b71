// The CPV vocabulary as the browser holds it: one node per record in code order with its
// expand mark, the view built from it (the tree with collapsed branches hidden, or the nodes
// whose names hold a phrase), the selected row, the state of the expand-all button and the
// digits typed for the search by code. Also `KodCPVZTekstu`, which picks a CPV code out of
// any text. Plain C++, no widgets. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

// The first "dddddddd-d" in a text (exactly eight digits, a dash and one digit); empty when
// there is none.
std::string KodCPVZTekstu(const std::string& tekst);

// One record of the CPV table.
struct TRekordCPV {
    int Poziom = 0;     // 0 division, 1 group, 2 class, 3 category, 4 subcategory
    std::string Kod;    // 10 characters: eight digits, "-", check digit
    std::string Nazwa;  // cp1250
};

struct TWezelCPV {
    char Znak = ' ';  // ' ' plain, 'x' class or category without children, '+' collapsed, '-' expanded
    std::string Kod;
    std::string Nazwa;
    int Poziom = 0;
    // The significant digits: two for a division, one more per level.
    std::string Prefiks() const;
    bool Rozwijalny() const { return Znak == '+' || Znak == '-'; }
};

class TListaCPV {
public:
    enum TWidok : int { kNiewczytany = 0, kDrzewo = 1, kWyszukiwanie = 2 };
    enum TJak : int { kPrzelacz = 0, kRozwin = 1, kZwin = 2 };

    // Builds the nodes from the records in code order; the path to `kod` is expanded, every
    // other branch collapsed.
    void WczytajListe(const std::vector<TRekordCPV>& rekordy, const std::string& kod);
    // The view: with a phrase the matching nodes below the divisions, else the tree. An empty
    // code keeps the selected node. False when nothing is shown.
    bool Pokaz(std::string kod, const std::string& fraza);
    // Expands, collapses or toggles the selected node and shows the view again.
    void Przelacz(TJak jak);
    // The expand-all button: 1-2 classes open, 3-4 classes and categories open, 5 all closed.
    void Rozwin();
    // Selects the parent of the selected row (the nearest row above of a lower level).
    void WybierzRodzica();

    // A digit typed at time `ms` (milliseconds): the row whose code begins with the digits
    // typed so far is selected and true returned; without such a row the digit is dropped
    // and false returned. A pause of 1000 ms starts the digits again.
    bool WpiszCyfre(char cyfra, std::int64_t ms);
    const std::string& Wpisane() const { return wpisane_; }

    int Widok() const { return widok_; }
    // 1..5 as described at `Rozwin`.
    int StanRozwin() const { return stanRozwin_; }
    const std::vector<TWezelCPV>& Wezly() const { return wezly_; }
    // The shown rows as indexes into `Wezly`.
    const std::vector<int>& Wiersze() const { return wiersze_; }
    int Wybrany() const { return wybrany_; }  // shown row, -1 when none
    void UstawWybrany(int wiersz);
    const TWezelCPV* WybranyWezel() const;
    const std::string& Fraza() const { return fraza_; }

private:
    bool PokazWidok(std::string kod, const std::string& fraza, bool rozwijaj);
    void PoliczStanRozwin();
    // A node of a search result: below the divisions, its upper-cased name holds the phrase.
    bool Trafiony(const TWezelCPV& w, const std::string& fraza) const;

    std::vector<TWezelCPV> wezly_;
    std::vector<int> wiersze_;
    int wybrany_ = -1;
    int widok_ = kNiewczytany;
    int stanRozwin_ = 1;
    std::string fraza_;
    std::string wpisane_;
    std::int64_t ostatniKlawisz_ = 0;
};

}  // namespace lurax
