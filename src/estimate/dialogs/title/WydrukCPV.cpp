// The printout of the CPV browser.
#include "estimate/dialogs/title/WydrukCPV.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "estimate/dialogs/title/ListaCPV.h"

#include <algorithm>
#include <cstdint>

namespace lurax {

namespace {

// The width shared by headings, gaps and rules. The columns of a row add up to it: 10 for the
// short code, 12 for the full code and 78 for indent and name together.
constexpr int kSzerCPV = 100;

// Windows colour values keep blue in the high byte.
constexpr std::int32_t kZielony = 0x008000, kNiebieski = 0x800000, kCzerwony = 0x000080;

void Odstep(TMLine& b, const char* styl = "Odstep") {
    TLinia& l = b.NowaLinia();
    l.Styl = styl;
    l.DodajNaSrodku(" ", kSzerCPV, styl);
}

void Kreska(TMLine& b, std::uint8_t rodzaj) { b.NowaLinia().DodajKreske(kSzerCPV, rodzaj); }

}  // namespace

// `Wiersz` composes the names "Kod0", "Naz0" and so on from the node's level, so renaming a style
// here means changing it there too. The base styles are set first.
void TWydrukCPV::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    const char* tnr = "Times New Roman";
    s.UstawStyl("Nagl", 0, tnr, 1, 60).SetCharset(238);
    s.UstawStyl("Nagl2", 0, tnr, 1, 90).SetCharset(238);
    s.UstawStyl("Kod", 0, "Courier New", 2, 120);
    s.UstawStyl("Kod0", kZielony, "Courier New", 1, 100);
    s.UstawStyl("Kod1", kNiebieski, "Courier New", 1, 100);
    s.UstawStyl("Kod2", kCzerwony, "Courier New", 1, 100);
    s.UstawStyl("Kod3", 0, "Courier New", 1, 100);
    s.UstawStyl("Naz0", kZielony, tnr, 1, 70).SetCharset(238);
    s.UstawStyl("Naz1", kNiebieski, tnr, 1, 90).SetCharset(238);
    s.UstawStyl("Naz2", kCzerwony, tnr, 1, 100).SetCharset(238);
    s.UstawStyl("Naz3", 0, tnr, 1, 110).SetCharset(238);
    s.UstawStyl("Naz4", 0, tnr, 0, 110).SetCharset(238);
    s.UstawStyl("Odstep", 0, tnr, 0, 400).SetCharset(238);
    s.UstawStyl("Odstep2", 0, tnr, 0, 800).SetCharset(238);
}

void TWydrukCPV::Przygotuj() {
    TWydruk::Przygotuj();
    const TListaCPV& lista = Lista();
    Tekst().Korzen().Styl = "Kod3";
    const bool szukanie = lista.Widok() == TListaCPV::kWyszukiwanie;
    Tytul(szukanie);
    const int stan = lista.StanRozwin();
    const std::vector<int>& wiersze = lista.Wiersze();
    const int razem = static_cast<int>(wiersze.size());
    for (int i = 0; i < razem; ++i) {
        Wiersz(lista.Wezly().at(static_cast<std::size_t>(wiersze[static_cast<std::size_t>(i)])), stan);
        DoProgress(i + 1, razem);
        // An interrupted printout ends here, without the closing gaps and rule.
        if (Przerwano()) return;
    }
    TMLine& koniec = Tekst().NowyBlok();
    // With the gap added after the loop, the tree closes with five gaps and a search result with
    // one.
    if (!szukanie)
        for (int i = 0; i < 4; ++i) Odstep(koniec);
    Odstep(koniec);
    Kreska(koniec, 2);
}

// The tree gets the heading alone. A search result also gets the browser's label, or an empty line
// of text when `EtykietaSzukania` is not set.
void TWydrukCPV::Tytul(bool szukanie) {
    TMLine& k = Tekst().Korzen();
    TLinia& t = k.NowaLinia();
    t.DodajOdstep(11);
    t.DodajDoLewej("CPV   -   Wspólny Słownik Zamówień"_cp, 89, "Nagl");
    if (!szukanie) return;
    Odstep(k);
    k.NowaLinia().DodajNaSrodku(Trim(EtykietaSzukania ? EtykietaSzukania() : std::string()), kSzerCPV, "Nagl2");
    Odstep(k);
    Kreska(k, 2);
}

void TWydrukCPV::Wiersz(const TWezelCPV& w, int stan) {
    TMLine& b = Tekst().NowyBlok();
    const int poziom = w.Poziom;
    // Higher levels get more space above. With `stan` 1 a division has 3 gaps and a class 1; in
    // the other states a division has 5 and a subcategory 1. A level 4 row with `stan` 1 gives -1,
    // and the loop does not run.
    const int puste = (stan == 1 ? 3 : 5) - poziom;
    for (int i = 0; i < puste; ++i) Odstep(b);
    if (poziom == 0) Kreska(b, 2);
    else if (poziom == 1) Kreska(b, 3);
    else if (poziom == 2) Odstep(b);
    else if (poziom == 4) Odstep(b, "Odstep2");
    // The indent is taken off the name's width below, so the right edge stays put: for a class 10
    // + 12 + 2 + 76 = 100.
    const int wciecie = poziom <= 1 ? 0 : poziom == 2 ? 2 : 4;
    TLinia& l = b.NowaLinia();
    // From level 4 down the short code is left blank and the full code stands alone.
    l.DodajDoLewej(poziom > 3 ? std::string() : w.Prefiks(), 10, "Kod" + std::to_string(poziom));
    l.DodajDoLewej(w.Kod, 12, "Kod");
    if (wciecie > 0) l.DodajOdstep(wciecie);
    l.DodajDoLewej(w.Nazwa, 78 - wciecie, "Naz" + std::to_string(std::min(poziom, 4)));
    // Divisions and groups repeat below the rule they have above. Classes get a thin rule once the
    // tree is opened past the first state, categories a shorter one from state 4, set in by 21 to
    // start near the full code's end.
    if (poziom == 0) Kreska(b, 2);
    else if (poziom == 1) Kreska(b, 3);
    else if (poziom == 2 && stan > 1) b.NowaLinia().DodajCienkaKreske(98);
    else if (poziom == 3 && stan > 3) {
        TLinia& r = b.NowaLinia();
        r.DodajOdstep(21);
        r.DodajCienkaKreske(75);
    }
    if (poziom >= 1 && poziom <= 3 && stan > 3) Odstep(b);
}

}  // namespace lurax
