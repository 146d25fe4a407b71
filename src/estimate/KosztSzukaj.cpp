/*
 * Finds estimates by symbol or by words in their text, and prepares the hits for display and
 * opening. `Wykonaj` lower-cases the query once, walks the nodes and passes each text line through
 * `DopasujSlowa`, while `Dodaj` collects the hits and stops the walk at the limit. Matches travel
 * inside the line itself as pairs of marker characters: `SkrocTekst` keeps those pairs balanced
 * when it cuts, and `CelTrafienia` strips them before it parses the line. `TekstNazw` stands apart
 * from the search and describes a selected symbol, reading the estimate itself only when the
 * symbol is a full one.
 */
#include "estimate/KosztSzukaj.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"

#include <algorithm>

namespace lurax {

namespace {

// A negative length becomes 0 instead of wrapping to a huge unsigned value.
std::size_t DlugoscPola(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

std::string PierwszaLinia(const std::string& s) { return s.substr(0, s.find_first_of("\r\n")); }

std::string Cudzyslow(const std::string& s) { return "\"" + s + "\""; }

// An empty prefix matches everything, so `Wykonaj` turns blank queries away first.
bool ZaczynaSie(std::string_view tekst, std::string_view poczatek) {
    return tekst.size() >= poczatek.size() && tekst.compare(0, poczatek.size(), poczatek) == 0;
}

}  // namespace

bool DopasujSlowa(std::string& linia, std::string_view zapytanie) {
    // Words are sought in this lower-cased copy while the markers go into both strings at the same
    // offsets, which relies on lower-casing keeping the length.
    std::string kopia = AnsiLowerCase(linia);
    std::size_t i = 0;
    bool jakiekolwiek = false;
    while (i < zapytanie.size()) {
        while (i < zapytanie.size() && zapytanie[i] == ' ') ++i;
        const std::size_t koniec = std::min(zapytanie.find(' ', i), zapytanie.size());
        // Reached when only blanks were left at the end of the query.
        if (koniec == i) break;
        const std::string_view slowo = zapytanie.substr(i, koniec - i);
        i = koniec;
        jakiekolwiek = true;
        // Each word is sought from the start of the line, so the order of the words does not
        // matter and only the first occurrence is marked.
        const std::size_t p = kopia.find(slowo);
        if (p == std::string::npos) return false;
        // A place already highlighted is not highlighted again: "beton bet" marks beton once.
        if (p > 0 && kopia[p - 1] == kZnacznikOd) continue;
        // The closing marker goes in first, because the opening one shifts what follows it: for a
        // 5-letter word at 4, insert at 9, then at 4.
        for (std::string* s : {&linia, &kopia}) {
            s->insert(p + slowo.size(), 1, kZnacznikDo);
            s->insert(p, 1, kZnacznikOd);
        }
    }
    // A query of blanks alone matches nothing.
    return jakiekolwiek;
}

std::string SkrocTekst(const std::string& tekst, int szerokosc, int szerokoscA) {
    const auto znaczniki =
        std::count_if(tekst.begin(), tekst.end(), [](char c) { return c == kZnacznikOd || c == kZnacznikDo; });
    // The markers are not counted as taking width, so they are added to the room: 200 pixels at 10
    // per letter with one match give 20 + 2 = 22. A zero letter width leaves only the markers'
    // count and avoids dividing by zero.
    const long n = static_cast<long>(znaczniki) + (szerokoscA > 0 ? szerokosc / szerokoscA : 0);
    std::string t = tekst;
    const std::size_t ostatniDo = t.rfind(kZnacznikDo);
    // The length needed to show everything through the last match, plus three dots when text
    // follows it.
    long e = ostatniDo == std::string::npos ? 0 : static_cast<long>(ostatniDo) + 1;
    if (e < static_cast<long>(t.size())) e += 3;
    if (e > n) {
        // The extra 4 make up for the inserted dots and one possible marker: with e = 50 and n =
        // 40, 14 characters go and 3 or 4 come back.
        const long d = e - n + 4;
        const std::size_t przecinek = t.find(',');
        const std::size_t pierwszyOd = t.find(kZnacznikOd);
        long start = przecinek == std::string::npos ? -1 : static_cast<long>(przecinek) + 10;
        // When the place 10 characters from the comma is missing or not before the first match,
        // the cut is centred between the end of the first match and the start of the last: for 20,
        // 60 and d = 14 it starts at 33.
        if (start < 0 || (pierwszyOd != std::string::npos && start >= static_cast<long>(pierwszyOd))) {
            const std::size_t pierwszyDo = t.find(kZnacznikDo);
            const std::size_t ostatniOd = t.rfind(kZnacznikOd);
            start = (static_cast<long>(pierwszyDo == std::string::npos ? 0 : pierwszyDo) +
                     static_cast<long>(ostatniOd == std::string::npos ? 0 : ostatniOd) - d) /
                    2;
        }
        // The computed start can be negative or past the end, which `substr` and `replace` would
        // not accept.
        start = std::clamp(start, 0L, static_cast<long>(t.size()));
        const long ile = std::min(d, static_cast<long>(t.size()) - start);
        const std::string usuniete = t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(ile));
        const auto otwarte = std::count(usuniete.begin(), usuniete.end(), kZnacznikOd);
        const auto zamkniete = std::count(usuniete.begin(), usuniete.end(), kZnacznikDo);
        std::string wstawka = "...";
        // If the cut swallowed an opening marker but not its closing one, the highlight is
        // reopened after the dots; in the reverse case it is closed before them.
        if (otwarte > zamkniete) wstawka += kZnacznikOd;
        else if (zamkniete > otwarte) wstawka.insert(wstawka.begin(), kZnacznikDo);
        t.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(ile), wstawka);
    }
    // Whatever still does not fit loses its tail; with n below 3 only the dots remain.
    if (static_cast<long>(t.size()) > n) t = t.substr(0, static_cast<std::size_t>(std::max(n - 3, 0L))) + "...";
    return t;
}

std::string TekstLimitu() {
    return "[wyniki ograniczono do " + std::to_string(kLimitWynikow) + " pozycji, sprecyzuj warunki szukania]";
}

// ---------------------------------------------------------------- the job

bool TZadanieSzukania::Dodaj(std::string linia, TKTNode* wezel) {
    // The hit after the 1000th is replaced by the notice, so the list can hold 1001 rows, the last
    // without a node. Exactly 1000 hits give no notice.
    if (static_cast<int>(Wyniki.size()) >= kLimitWynikow) {
        Wyniki.push_back({TekstLimitu(), nullptr});
        return false;
    }
    Wyniki.push_back({std::move(linia), wezel});
    return true;
}

void TZadanieSzukania::Wykonaj(const std::function<bool()>& przerwane) {
    Wyniki.clear();
    const std::string zapytanie = AnsiLowerCase(Zapytanie);
    if (Trim(zapytanie).empty() || !Wezly) return;
    const int ile = Wezly->Count();
    auto raport = std::chrono::steady_clock::now();
    for (int i = 0; i < ile; ++i) {
        // Stopping keeps the results gathered so far.
        if (przerwane && przerwane()) return;
        TKTNode* w = (*Wezly)[i];
        const std::string symbol = AnsiLowerCase(w->Symbol);
        // The whole query, inner blanks included, must begin one of the node's two symbol forms;
        // the text lines below are matched word by word.
        if (ZaczynaSie(symbol, zapytanie) || ZaczynaSie(AnsiLowerCase(w->GetSymbol()), zapytanie))
            if (!Dodaj(PierwszaLinia(w->GetNazwa()), w)) return;
        for (const TKTLinia* l = w->GetTekstSzukania(Tresc ? 1 : 0); l; l = l->Nastepna) {
            if (przerwane && przerwane()) return;
            // A copy, because `DopasujSlowa` alters the line even when it fails.
            std::string linia = l->Tekst;
            if (DopasujSlowa(linia, zapytanie) && !Dodaj(std::move(linia), w)) return;
        }
        const auto teraz = std::chrono::steady_clock::now();
        // Checked once per node, so one long node can delay a report. The callback runs on the
        // thread of `Wykonaj`, and the share stays below 100: node 50 of 200 gives 25.
        if (OnPostep && teraz - raport > Odstep) {
            raport = teraz;
            OnPostep(Wyniki, i * 100 / std::max(ile, 1));
        }
    }
}

// ---------------------------------------------------------------- names

std::string TekstNazw(const TNazwyWybranego& w, const TKTCzytajKosztorys& czytaj) {
    // The symbol's length decides the level: the first field alone is a "budowa", the first two an
    // "obiekt", and 8 characters an estimate that has to be read.
    const std::size_t bud = DlugoscPola(SymbKos1), ob = DlugoscPola(SymbKos1 + SymbKos2);
    auto budowa = [&] { return w.Budowa ? "- budowa: " + Cudzyslow(w.Budowa->GetNazwa()) : std::string(); };
    if (w.Symbol.size() == bud) return budowa();
    if (w.Symbol.size() == ob)
        return budowa() + "\r" + "- obiekt: " + Cudzyslow(w.Obiekt ? w.Obiekt->GetNazwa() : std::string());
    if (w.Symbol.size() != 8 || !czytaj) return {};
    TWermat2 k;
    // An estimate that cannot be read gives an empty text, not an error.
    if (!czytaj(k, w.Typ, w.Katalog, w.Symbol, false)) return {};
    const TNazwyKoszt& n = k.Nazwy();
    if (!n.PodzialBudObRR()) return "nazwa: " + Cudzyslow(n.getPole(TNazwyKoszt::kProstaNazwa));
    return "- budowa: " + Cudzyslow(n.getPole(TNazwyKoszt::kBudowa)) + "\r" +
           "- obiekt: " + Cudzyslow(n.getPole(TNazwyKoszt::kObiekt)) + "\r" + "- rodzaj robót: "_cp +
           Cudzyslow(n.getPole(TNazwyKoszt::kRodzajRobot));
}

// ---------------------------------------------------------------- accepting

TCelTrafienia CelTrafienia(const std::string& wiersz) {
    std::string linia;
    // Markers may fall inside the tag or the symbol, where they would spoil the comparisons below.
    for (char c : wiersz)
        if (c != kZnacznikOd && c != kZnacznikDo) linia += c;
    TCelTrafienia cel;
    const std::size_t tab = linia.find('\t');
    // Without a tab, as with the limit notice, the target stays the estimate as a whole; an
    // unknown tag ends the same way.
    if (tab == std::string::npos) return cel;
    const std::string tag = linia.substr(0, tab);
    const std::string reszta = linia.substr(tab + 1);
    const std::size_t przecinek = reszta.find(", ");
    const std::string prefiks = przecinek == std::string::npos ? reszta : reszta.substr(0, przecinek);
    const std::string nazwa = przecinek == std::string::npos ? std::string() : reszta.substr(przecinek + 2);
    if (tag == "poz:") {
        // "G1. 12(opis)" gives group "G1" and item "12"; without ". " the whole text is the group
        // and the item stays empty.
        const std::string p = prefiks.substr(0, prefiks.find("(opis)"));
        const std::size_t kropka = p.find(". ");
        cel.Rodzaj = TCelTrafienia::Pozycja;
        cel.Gdzie = p.substr(0, kropka);
        cel.Szczegol = kropka == std::string::npos ? std::string() : p.substr(kropka + 2);
    } else if (tag == "gr:") {
        cel.Rodzaj = TCelTrafienia::Grupa;
        cel.Gdzie = prefiks;
    } else if (tag == "rms:") {
        cel.Rodzaj = TCelTrafienia::Srodek;
        cel.Gdzie = prefiks;
        cel.Szczegol = NaKodWewn(nazwa);
    }
    return cel;
}

}  // namespace lurax
