/*
 * Holds the CPV codes as a flat list in which the depth of a node is its Poziom and its children
 * simply follow it. WczytajListe fills the list and sets the starting marks, and PokazWidok then
 * builds the visible rows as indexes into it, either as a tree or as search hits. Przelacz and
 * Rozwin change the marks and rebuild the rows through it. The selection is a row number in the
 * current view, so it is worked out anew at each rebuild.
 */
#include "estimate/dialogs/title/ListaCPV.h"

#include "core/ext_Kody.h"

#include <algorithm>
#include <cctype>

namespace lurax {
namespace {

bool Cyfra(char c) { return c >= '0' && c <= '9'; }

std::string Przyciety(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    std::size_t p = 0;
    while (p < s.size() && s[p] == ' ') ++p;
    return s.substr(p);
}

bool PoczatekRowny(const std::string& a, const std::string& b, std::size_t n) {
    return a.size() >= n && b.size() >= n && a.compare(0, n, b, 0, n) == 0;
}

}  // namespace

// Finds the first run of exactly eight digits followed by a hyphen and a digit. In "Roboty
// 45000000-7" the last digit is at 16, so the ten characters from 16 - 9 = 7 are returned. Nine
// digits before the hyphen do not match; without a match the result is empty.
std::string KodCPVZTekstu(const std::string& tekst) {
    int cyfry = 0;
    bool uzbrojony = false;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (Cyfra(c)) {
            if (uzbrojony) return tekst.substr(i - 9, 10);
            ++cyfry;
            continue;
        }
        uzbrojony = c == '-' && cyfry == 8;
        cyfry = 0;
    }
    return {};
}

// Level 0 is told by two characters and each further level by one more: "45" at level 0, "45210"
// at level 3.
std::string TWezelCPV::Prefiks() const { return Kod.substr(0, std::min<std::size_t>(Kod.size(), Poziom + 2)); }

// ---------------------------------------------------------------- the node list

void TListaCPV::WczytajListe(const std::vector<TRekordCPV>& rekordy, const std::string& kod) {
    wezly_.clear();
    wezly_.reserve(rekordy.size());
    wiersze_.clear();
    wybrany_ = -1;
    widok_ = kNiewczytany;
    // Once a branch is opened at some depth, later parents at that depth or above stay shut:
    // only the one path to the starting code opens.
    int otwartyPoziom = -1;
    for (const TRekordCPV& r : rekordy) {
        TWezelCPV w;
        w.Kod = r.Kod;
        w.Nazwa = r.Nazwa;
        w.Poziom = r.Poziom;
        // Levels 2 and 3 start as 'x' and get '+' or '-' below, once a deeper record of level 3 or
        // 4 directly follows them.
        if (r.Poziom == 0 && r.Kod.compare(0, 2, "45") != 0) w.Znak = '+';
        else if (r.Poziom == 2 || r.Poziom == 3) w.Znak = 'x';
        if (!wezly_.empty() && (r.Poziom == 3 || r.Poziom == 4) && wezly_.back().Poziom < r.Poziom) {
            TWezelCPV& rodzic = wezly_.back();
            // One more than the child's level is the prefix length of a parent one level up: 4
            // characters for a level 2 parent.
            const std::size_t n = static_cast<std::size_t>(r.Poziom) + 1;
            const bool otworz = PoczatekRowny(rodzic.Kod, kod, n) && otwartyPoziom < r.Poziom;
            rodzic.Znak = otworz ? '-' : '+';
            if (otworz) otwartyPoziom = r.Poziom;
        }
        wezly_.push_back(std::move(w));
    }
}

// ---------------------------------------------------------------- the view

bool TListaCPV::Trafiony(const TWezelCPV& w, const std::string& fraza) const {
    return w.Poziom > 0 && AnsiUpperCase(w.Nazwa).find(fraza) != std::string::npos;
}

bool TListaCPV::Pokaz(std::string kod, const std::string& fraza) { return PokazWidok(std::move(kod), fraza, true); }

bool TListaCPV::PokazWidok(std::string kod, const std::string& fraza, bool rozwijaj) {
    // The selected code has to be read before the rows are cleared below.
    if (kod.empty())
        if (const TWezelCPV* w = WybranyWezel()) kod = w->Kod;
    kod = Przyciety(kod);
    const bool drzewo = fraza.empty();
    widok_ = drzewo ? kDrzewo : kWyszukiwanie;
    fraza_ = fraza;
    const std::string wielka = AnsiUpperCase(fraza);
    wiersze_.clear();
    wybrany_ = -1;
    int zwinietyPoziom = -1;  // the nearest collapsed node above, -1 for none
    int trafionyPoziom = -1;
    for (int i = 0; i < static_cast<int>(wezly_.size()); ++i) {
        TWezelCPV& w = wezly_[static_cast<std::size_t>(i)];
        if (drzewo) {
            if (zwinietyPoziom >= 0 && w.Poziom > zwinietyPoziom) continue;
            zwinietyPoziom = -1;
        } else if (!Trafiony(w, wielka)) {
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(w.Poziom) + 2;
        // Keeps the deepest match: for "45211" the selection passes from "45" through "452" and
        // "4521" to "45211", as far as those rows are shown.
        if (w.Poziom > trafionyPoziom && PoczatekRowny(w.Kod, kod, n)) {
            trafionyPoziom = w.Poziom;
            wybrany_ = static_cast<int>(wiersze_.size());
            // Opened before the collapse test below, so the children are listed in this same pass.
            // A code no longer than the node's own prefix leaves it shut.
            if (rozwijaj && w.Znak == '+' && kod.size() > n) w.Znak = '-';
        }
        if (drzewo && w.Znak == '+') zwinietyPoziom = w.Poziom;
        wiersze_.push_back(i);
    }
    if (wybrany_ < 0 && !wiersze_.empty()) wybrany_ = 0;
    PoliczStanRozwin();
    return !wiersze_.empty();
}

// Counts the whole list, not just the shown rows. 1: nothing open; 2: some of level 2; 3: level 2
// fully open; 4: also some of level 3; 5: both fully open. Rozwin picks its next step from this.
void TListaCPV::PoliczStanRozwin() {
    int klasy = 0, klasyOtwarte = 0, kategorie = 0, kategorieOtwarte = 0;
    for (const TWezelCPV& w : wezly_) {
        if (!w.Rozwijalny()) continue;
        if (w.Poziom == 2) ++klasy, klasyOtwarte += w.Znak == '-';
        else if (w.Poziom == 3) ++kategorie, kategorieOtwarte += w.Znak == '-';
    }
    if (klasyOtwarte == klasy || kategorieOtwarte > 0)
        stanRozwin_ = kategorieOtwarte == kategorie ? 5 : kategorieOtwarte > 0 ? 4 : 3;
    else stanRozwin_ = klasyOtwarte > 0 ? 2 : 1;
}

void TListaCPV::UstawWybrany(int wiersz) {
    if (wiersz >= 0 && wiersz < static_cast<int>(wiersze_.size())) wybrany_ = wiersz;
}

const TWezelCPV* TListaCPV::WybranyWezel() const {
    if (wybrany_ < 0 || wybrany_ >= static_cast<int>(wiersze_.size())) return nullptr;
    return &wezly_[static_cast<std::size_t>(wiersze_[static_cast<std::size_t>(wybrany_)])];
}

// ---------------------------------------------------------------- expanding

void TListaCPV::Przelacz(TJak jak) {
    const TWezelCPV* wybrany = WybranyWezel();
    if (!wybrany || !wybrany->Rozwijalny()) return;
    TWezelCPV& w = wezly_[static_cast<std::size_t>(wiersze_[static_cast<std::size_t>(wybrany_)])];
    if (jak == kRozwin) w.Znak = '-';
    else if (jak == kZwin) w.Znak = '+';
    else w.Znak = w.Znak == '+' ? '-' : '+';
    // Only the node itself: its own code would reopen it on the way.
    const std::string kod = w.Prefiks();
    Pokaz(kod, fraza_);
}

// Cycles through three layouts: states 1 and 2 open level 2 alone, 3 and 4 open level 3 as well,
// and 5 closes both.
void TListaCPV::Rozwin() {
    const int stan = stanRozwin_;
    for (TWezelCPV& w : wezly_) {
        if (!w.Rozwijalny() || (w.Poziom != 2 && w.Poziom != 3)) continue;
        if (stan <= 2) w.Znak = w.Poziom == 2 ? '-' : '+';
        else if (stan <= 4) w.Znak = '-';
        else w.Znak = '+';
    }
    // The selection stays where it can; a branch just closed is not opened again for it.
    PokazWidok(std::string(), fraza_, false);
}

void TListaCPV::WybierzRodzica() {
    const TWezelCPV* w = WybranyWezel();
    if (!w) return;
    // Levels from 4 down count as one, so a level 5 row goes to a row of level 3 or less, not to
    // level 4.
    const int poziom = std::min(w->Poziom, 4);
    for (int r = wybrany_ - 1; r >= 0; --r)
        if (std::min(wezly_[static_cast<std::size_t>(wiersze_[static_cast<std::size_t>(r)])].Poziom, 4) < poziom) {
            wybrany_ = r;
            return;
        }
}

// ---------------------------------------------------------------- typed digits

bool TListaCPV::WpiszCyfre(char cyfra, std::int64_t ms) {
    if (ms - ostatniKlawisz_ >= 1000) wpisane_.clear();
    ostatniKlawisz_ = ms;
    const std::string szukane = wpisane_ + cyfra;
    // The shown rows are in code order, so the first code not below the digits is the one.
    const auto it = std::lower_bound(wiersze_.begin(), wiersze_.end(), szukane, [this](int i, const std::string& s) {
        return wezly_[static_cast<std::size_t>(i)].Kod.compare(0, s.size(), s) < 0;
    });
    // The search may land on a higher code: with 45 and 48 shown, "46" finds 48 and is refused.
    // The refused digit is not kept, so a 5 typed within a second still gives "45".
    if (it == wiersze_.end() || wezly_[static_cast<std::size_t>(*it)].Kod.compare(0, szukane.size(), szukane) != 0)
        return false;
    wpisane_ = szukane;
    wybrany_ = static_cast<int>(it - wiersze_.begin());
    return true;
}

}  // namespace lurax
