/*
 * Measures the open estimate in characters, picks one of thirteen layout variants from the grid's
 * width and the kind of estimate, and gives the height of each row kind. Measuring walks the
 * groups and positions for the longest texts and numbers, then turns those maxima into column
 * sizes. A changed measurement raises a flag that stays up until the next layout pass, so Zmierz
 * comes before UstawUklad. That pass sets the variant's flags first and then recomputes the fields
 * and columns, which are public for readers to take.
 */
#include "estimate/KosztWymiary.h"

#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysOkno.h"

#include <algorithm>
#include <cstdint>

namespace lurax {

namespace {

// The length of a position's full number ("3.12" for the twelfth sub-position of the third),
// counted without building it: the walk measures every position of the estimate.
int DlugoscNumeru(const TPozycja& p) {
    int n = 0;
    for (const TPozycja* q = &p; q; q = q->Nadrzedna()) {
        if (q != &p) ++n;  // the dot
        std::int64_t nr = q->Numer();
        if (nr < 0) ++n, nr = -nr;  // the sign
        // The do loop counts a digit even for number 0. For 3.12 the walk adds 2 digits, the dot,
        // then 1 digit: 4.
        do ++n;
        while (nr /= 10);
    }
    return n;
}

// The walk of the measurement: every group, every position of every group, and the
// sub-positions of merged positions (those whose own rows stand for their sub-positions).
struct TMierzenie {
    TPomiarKosztorysu m;
    // Raw maxima, kept apart from m because its defaults are the minimum sizes and the decimals
    // are added just once, after the walk.
    int cyfryIlosci = 0, cyfryPoprz = 0, cyfryOkresu = 0, cyfryCeny = 0, cyfryWartosci = 0, cyfryLinii = 0;
    int mnoznikJedn = 0, mnoznik = 0, symbolPoz = 0, numSt = 0;

    void Wartosc(Extended x) { cyfryWartosci = std::max(cyfryWartosci, LiczbaCyfr(x)); }
    void Pozycja(TPozycja& p) {
        m.NumerPozycji = std::max(m.NumerPozycji, DlugoscNumeru(p));
        symbolPoz = std::max<int>(symbolPoz, static_cast<int>(p.Symbol().size()));
        numSt = std::max<int>(numSt, static_cast<int>(p.NumSpec().size()));
        cyfryIlosci = std::max(cyfryIlosci, LiczbaCyfr(p.Ilosc()));
        cyfryPoprz = std::max(cyfryPoprz, LiczbaCyfr(p.getIloscPoprzednie()));
        cyfryOkresu = std::max(cyfryOkresu, LiczbaCyfr(p.getIloscOkresu()));
        cyfryCeny = std::max(cyfryCeny, LiczbaCyfr(p.WartosciJedn().Ogolem));
        Wartosc(p.WartosciPoz().Ogolem);
        TSkladniki& linie = p.Skladniki();
        mnoznikJedn = std::max<int>(mnoznikJedn, static_cast<int>(linie.MnozJMstr().size()));
        mnoznik = std::max<int>(mnoznik, static_cast<int>(linie.MnozNSstr().size()));
        for (int i = 1; i <= linie.GetCount(); ++i)
            cyfryLinii = std::max(cyfryLinii, LiczbaCyfr(linie.GetItem(i)->getWartosc()));
        // Sub-positions in other states are not measured, so they widen no column.
        if (p.PoliczonaJako == 0 || p.PoliczonaJako == 3) {
            TPozycje& pod = p.PozycjeScal();
            for (int i = 1; i <= pod.GetCount(); ++i) Pozycja(*pod.GetItem(i));
        }
    }
};

}  // namespace

std::string_view NazwaRodzajuWiersza(int rodzaj) {
    // Indexed by the enumeration value, so the order must follow TRodzajWiersza; a name left out
    // would shift the later ones without a compile error.
    static constexpr std::array<std::string_view, kRodzajowWierszy> kNazwy = {
        "rwNull",      "rwNowy",     "rwNagKoszt", "rwGrupa",    "rwPozycja", "rwSrodek", "rwSrPozRMS",
        "rwSrPozKjs",  "rwSrodekT",  "rwMaterPom", "rwSkladnik", "rwPozOpis", "rwPozR",   "rwPozM",
        "rwPozS",      "rwPozT",     "rwPozCR",    "rwCrR",      "rwCrM",     "rwCrS",    "rwCrT",
        "rwRazemPozI", "rwRazemGrT", "rwRazemGrI", "rwKosztT",   "rwKosztI"};
    return rodzaj >= 0 && rodzaj < kRodzajowWierszy ? kNazwy[static_cast<std::size_t>(rodzaj)] : std::string_view();
}

TKosztWymiary::TKosztWymiary(IKosztorysOkno& okno) : fOkno(okno) {}

bool TKosztWymiary::Zmierz() {
    TMierzenie w;
    // With no estimate open the measurement stays at the defaults.
    if (TWermat2* k = fOkno.Kosztorys()) {
        TGrupy& grupy = k->Grupy();
        for (int i = 1; i <= grupy.GetCount(); ++i) {
            TGrupa& g = *grupy.Grupa(i);
            w.m.GlebokoscGrup = std::max(w.m.GlebokoscGrup, g.getPoziom());
            w.m.SymbolGrupy = std::max<int>(w.m.SymbolGrupy, static_cast<int>(g.getSymbolPelny().size()));
            w.Wartosc(g.Wartosci().WartosciPozRazem().Ogolem);
            TPozycje& pozycje = g.Pozycje();
            for (int j = 1; j <= pozycje.GetCount(); ++j) w.Pozycja(*pozycje.GetItem(j));
        }
        w.Wartosc(k->Wartosci().WartosciPozRazem().Ogolem);
        const int dIl = k->getDokladnosc(1), dCen = k->getDokladnosc(2);
        TPomiarKosztorysu& m = w.m;
        m.SymbolPozycji = std::min(25, std::max(m.SymbolPozycji, w.symbolPoz));
        // Stays 0 when no position has a specification number; otherwise a length of 1 gives 3 and
        // 20 gives 15.
        if (w.numSt > 0) m.Specyfikacja = std::max(3, std::min(w.numSt, 15));
        // Whole digits, decimals and two more characters: 6 digits with 3 decimals give 11.
        m.Ilosc = std::max(m.Ilosc, w.cyfryIlosci) + dIl + 2;
        m.IloscPoprzednia = std::max(m.IloscPoprzednia, w.cyfryPoprz) + dIl + 2;
        m.IloscOkresu = std::max(12, std::max(m.IloscOkresu, w.cyfryOkresu) + dIl + 2);
        m.CenaJedn = std::max(m.CenaJedn, w.cyfryCeny) + dCen + 2;
        // Seven digits give 2 + 7 + 4 = 13 characters.
        const int g = std::max(m.Wartosc, w.cyfryWartosci);
        // Room for the thousands' blanks, the comma and two decimals.
        m.Wartosc = (g - 1) / 3 + g + 4;
        m.WartoscLinii = std::max(m.WartoscLinii, w.cyfryLinii) + dIl + 2;
        m.MnoznikJedn = w.mnoznikJedn > 0 ? w.mnoznikJedn + 1 : 0;
        m.Mnoznik = w.mnoznik > 0 ? w.mnoznik + 1 : 0;
    }
    const bool zmieniony = !(w.m == fPomiar);
    fPomiar = w.m;
    // Only raised here, never lowered, so a second, equal measurement before the layout pass does
    // not lose the change.
    if (zmieniony) fPomiarZmieniony = true;
    return zmieniony;
}

// The order of the tests matters: below 450 pixels the width alone decides, and a przedmiar
// estimate is settled before the traditional test. No open estimate counts as traditional, so k is
// not null past that test. A traditional estimate gets variant 4 at 639 pixels, 5 at 640 and 7
// from 1100.
int TKosztWymiary::WybierzWariant() const {
    TWermat2* k = fOkno.Kosztorys();
    const bool przedmiar = k && k->getTrybPrzedmiar();
    const bool tradycyjny = !k || k->JestTradycyjny();
    if (fW < 450) return 0;
    if (przedmiar && fW < 640) return 1;
    if (przedmiar && k->OkresyWPrzedmiarze()) return 3;
    if (przedmiar) return 2;
    if (tradycyjny) return fW < 640 ? 4 : fW < 980 ? 5 : fW < 1100 ? 6 : 7;
    const bool para = fOkno.Dokowanie().ParaZKopia();
    if (fW < 640) return para ? 9 : 8;
    if (fW < 900) return para ? 11 : 10;
    return 12;
}

bool TKosztWymiary::UstawUklad(bool Force) {
    const int w = fSzerokoscSiatki - fStrzalka - 2;
    const int staryW = fW;
    // Stored before the choice, since WybierzWariant reads fW.
    fW = w;
    const int wariant = WybierzWariant();
    TWermat2* k = fOkno.Kosztorys();
    const bool typ0 = !k || k->getTypJednostek() == 0;
    // Set before the early return, so a call that recomputes nothing also clears the previous
    // change.
    fWariantZmieniony = wariant != fWariant;
    const bool trzeba = Force || fWariantZmieniony || typ0 != fTypJedn0 || w != staryW || fPomiarZmieniony;
    if (!trzeba) return false;
    fWariant = wariant;
    fTypJedn0 = typ0;
    // These are the variants chosen below 640 pixels. The flags must be set before Przelicz,
    // because the spacing and line height getters depend on them.
    fWaski = wariant == 0 || wariant == 1 || wariant == 4 || wariant == 8 || wariant == 9;
    fKompaktowy = wariant == 0;
    fPrzedmiar = wariant >= 1 && wariant <= 3;
    fOkresy = wariant == 3;
    fPomiarZmieniony = false;
    // Any recomputation drops the user's column widths, a plain change of the grid's width
    // included.
    fWlasneSzerokosci = false;
    Przelicz();
    return true;
}

void TKosztWymiary::Przelicz() {
    LiczGrupe(Grupa, false);
    LiczGrupe(Naglowek, true);
    LiczPozycje();
    LiczZalezne();
    UstawKolumny();
}

// The line height is 16, or 14 in the compact variant, so group and position rows both come to 24
// or 20 pixels. Kinds without a case, and numbers outside the kinds, get 0.
int TKosztWymiary::WysokoscWiersza(int rodzaj) const {
    const int h = WysokoscLinii();
    switch (rodzaj) {
        case rwNagKoszt: return 26;
        case rwGrupa: return h + 6 + (fKompaktowy ? 0 : 2);
        case rwPozycja: return h + 7 + (fKompaktowy ? -1 : 1);
        case rwSrodek:
        case rwSrPozRMS:
        case rwSrPozKjs:
        case rwSrodekT:
        case rwMaterPom: return h + 2;
        case rwSkladnik: return h + 3;
        case rwPozOpis: return 20;
        case rwPozR:
        case rwPozM:
        case rwPozS:
        case rwPozT:
        case rwPozCR: return h + 2;
        case rwCrR:
        case rwCrM:
        case rwCrS:
        case rwCrT: return h + 1;
        // Four text lines: 71 pixels, or 63 when compact.
        case rwRazemPozI: return 4 * h + 7;
        default: return 0;
    }
}

// Depends on the compact flag, so a value kept by a caller goes stale when the variant changes.
int TKosztWymiary::MaxWysokoscWiersza() const {
    int m = 0;
    for (int r = 0; r < kRodzajowWierszy; ++r) m = std::max(m, WysokoscWiersza(r));
    return m;
}

}  // namespace lurax
