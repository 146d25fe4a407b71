// Template record operations.
#include "print/Szablony_Types.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/BlokiDanych.h"

namespace lurax {

namespace {

// The bit of each row in the order of `WierszePoziomow`, which is not the order of the bits: row 0
// has the value 2 and row 2 has 1. Reading and setting a mask share this table, so both name the
// same rows.
constexpr std::uint16_t kBityPoziomow[recSzablon::kWierszePoziomow] = {2,  4,    1,   8,   16,  2048, 32,
                                                                       64, 4096, 128, 256, 512, 1024};

// Copies the fields of one part, or of all with `kCzescWszystko`; a number with no part here
// changes nothing. The target's `Przedmiar` decides whether level and value parts are taken, so
// price labels never reach a bill of quantities.
void KopiujCzesc(const recSzablon& z, recSzablon& c, int czesc) {
    const bool poziomy = !c.Przedmiar;
    auto jest = [&](int n) { return czesc == kCzescWszystko || czesc == n; };
    if (jest(1)) {
        c.JestSymbol = z.JestSymbol;
        c.Tytul = z.Tytul;
        c.TytulOkresy = z.TytulOkresy;
    }
    if (jest(2)) {
        c.OpisBudowa = z.OpisBudowa;
        c.OpisNazwa = z.OpisNazwa;
        c.OpisObiekt = z.OpisObiekt;
        c.OpisRodzaj = z.OpisRodzaj;
        c.OpisLokaliz = z.OpisLokaliz;
    }
    if (jest(3)) {
        c.OpisZamaw = z.OpisZamaw;
        c.DaneZamawSlepy = z.DaneZamawSlepy;
    }
    if (jest(4)) c.OpisWykon = z.OpisWykon;
    // Labels only; the switches of these rows are part `kCzescWierszePoziomow`.
    if (jest(5) && poziomy)
        for (auto p : {&recSzablon::OpisPoziomCR, &recSzablon::OpisPoziomRO, &recSzablon::OpisStawkaR,
                       &recSzablon::OpisDoplR, &recSzablon::OpisPoziomMA, &recSzablon::OpisPoziomMA2,
                       &recSzablon::OpisKz, &recSzablon::OpisPoziomSP, &recSzablon::OpisPoziomSP2, &recSzablon::OpisKo,
                       &recSzablon::OpisZysk, &recSzablon::OpisDopl, &recSzablon::OpisVAT})
            c.*p = z.*p;
    if (jest(6)) c.OpisSporz = z.OpisSporz;
    if (jest(7)) c.OpisData = z.OpisData;
    // Again without the switches, which are part `kCzescWierszeWartosci`.
    if (jest(8) && poziomy)
        for (auto p : {&recSzablon::OpisNetto, &recSzablon::OpisSlownieNetto, &recSzablon::OpisBrutto,
                       &recSzablon::OpisSlownieBrutto, &recSzablon::OpisMatInw, &recSzablon::OpisSlownieMatInw})
            c.*p = z.*p;
    if (jest(13)) c.OpisKosztSporz = z.OpisKosztSporz;
    if (jest(kCzescWierszePoziomow) && poziomy) c.WierszePoziomow = z.WierszePoziomow;
    if (jest(kCzescWierszeWartosci) && poziomy) c.WierszeWartosci = z.WierszeWartosci;
}

}  // namespace

// `Przedmiar` and `Tradycyjny` must be set before the call, since they choose the wording and are
// not changed here. With both false the investor's wording is used, such as the title
// "INWESTORSKI".
void SzablonDomyslny(recSzablon& s) {
    const bool p = s.Przedmiar;
    const bool inw = !p && !s.Tradycyjny;
    s.OpisZamaw = "Inwestor:";
    s.OpisWykon = "Wykonawca:";
    s.OpisSporz = "Sporządzający:"_cp;
    s.OpisKosztSporz = p ? "Przedmiar sporządził:"_cp : "Kosztorys sporządził:"_cp;
    s.OpisData = p ? "Data opracowania przedmiaru:" : "Data opracowania kosztorysu:";
    s.OpisBudowa = "Budowa:";
    s.OpisNazwa = "Nazwa robót:"_cp;
    s.OpisObiekt = "Obiekt:";
    s.OpisRodzaj = "Rodzaj robót:"_cp;
    s.OpisLokaliz = "Lokalizacja:";
    s.Tytul = p ? "ROBÓT"_cp : inw ? "INWESTORSKI" : "";
    s.TytulOkresy = p ? "ROBÓT"_cp : "POWYKONAWCZY";
    s.JestSymbol = true;
    s.DaneZamawSlepy = false;
    if (p) {
        // A bill of quantities prints neither price levels nor values.
        for (auto q : {&recSzablon::OpisNetto, &recSzablon::OpisSlownieNetto, &recSzablon::OpisBrutto,
                       &recSzablon::OpisSlownieBrutto, &recSzablon::OpisMatInw, &recSzablon::OpisSlownieMatInw,
                       &recSzablon::OpisPoziomCR, &recSzablon::OpisPoziomRO, &recSzablon::OpisStawkaR,
                       &recSzablon::OpisDoplR, &recSzablon::OpisPoziomMA, &recSzablon::OpisPoziomMA2,
                       &recSzablon::OpisKz, &recSzablon::OpisPoziomSP, &recSzablon::OpisPoziomSP2, &recSzablon::OpisKo,
                       &recSzablon::OpisZysk, &recSzablon::OpisDopl, &recSzablon::OpisVAT})
            (s.*q).clear();
        // With all switches off the mask functions still report their fallbacks, 2 and 3, not 0.
        s.WierszePoziomow.fill(false);
        s.WierszeWartosci.fill(false);
        return;
    }
    s.OpisNetto = inw ? "Wartość szacunkowa netto:"_cp : "Wartość robót netto:"_cp;
    s.OpisSlownieNetto = "Słownie netto:"_cp;
    s.OpisBrutto = inw ? "Wartość szacunkowa brutto:"_cp : "Wartość robót brutto:"_cp;
    s.OpisSlownieBrutto = "Słownie brutto:"_cp;
    s.OpisMatInw = "Wartość materiałów inwestora netto:"_cp;
    s.OpisSlownieMatInw = "Słownie:"_cp;
    s.OpisPoziomCR = "poziom cen robót"_cp;
    s.OpisPoziomRO = "poziom cen robocizny";
    s.OpisStawkaR = "stawka robocizny kalkulacyjnej";
    s.OpisDoplR = "dopłata do robocizny"_cp;
    s.OpisPoziomMA = "poziom cen materiałów"_cp;
    // The second material and equipment labels start empty although their rows are switched on
    // below.
    s.OpisPoziomMA2.clear();
    s.OpisKz = "koszty zakupu materiałów"_cp;
    s.OpisPoziomSP = "poziom cen sprzętu"_cp;
    s.OpisPoziomSP2.clear();
    s.OpisKo = "narzuty kosztów pośrednich"_cp;
    s.OpisZysk = "zysk";
    s.OpisDopl = "dopłaty (opusty)"_cp;
    s.OpisVAT = "podatek VAT";
    s.WierszePoziomow.fill(true);
    // Net value and net in words, mask 3, the same as the fallback of `MaskaWartosciSzablonu`.
    s.WierszeWartosci = {true, true, false, false, false, false};
}

// Joins the bits of the rows switched on: rows 0 and 1 give 2 | 4 = 6. The result is never 0, so
// no rows at all and row 0 alone both give 2.
std::uint16_t MaskaPoziomowSzablonu(const recSzablon& s) {
    std::uint16_t m = 0;
    for (int i = 0; i < recSzablon::kWierszePoziomow; ++i)
        if (s.WierszePoziomow[i]) m |= kBityPoziomow[i];
    return m ? m : 2;
}

// Row i is bit i here, so no table is needed: rows 0 and 2 give 1 + 4 = 5.
std::uint8_t MaskaWartosciSzablonu(const recSzablon& s) {
    std::uint8_t m = 0;
    for (int i = 0; i < recSzablon::kWierszeWartosci; ++i)
        if (s.WierszeWartosci[i]) m |= static_cast<std::uint8_t>(1 << i);
    return m ? m : 3;
}

// Sets every row, so one whose bit is missing goes off. A mask of 0 switches all rows off and is
// read back as 2.
void UstawMaskePoziomow(recSzablon& s, std::uint16_t maska) {
    for (int i = 0; i < recSzablon::kWierszePoziomow; ++i) s.WierszePoziomow[i] = (maska & kBityPoziomow[i]) != 0;
}

// Bits 6 and 7 have no row and are dropped.
void UstawMaskeWartosci(recSzablon& s, std::uint8_t maska) {
    for (int i = 0; i < recSzablon::kWierszeWartosci; ++i) s.WierszeWartosci[i] = (maska & (1 << i)) != 0;
}

void KopiujSzablon(const recSzablon& zrodlo, recSzablon& cel) { cel.Kopiuj(zrodlo); }

// The target's purchase-costs switch is what its body says: reading without an estimate
// would clear it, which is a matter of rendering, not of the stored template.
void KopiujCzescSzablonu(const recSzablon& zrodlo, recSzablon& cel, int czesc) {
    // A template copied onto itself would only have its body read and written again.
    if (&zrodlo == &cel) return;
    TBlokiDanych l(cel);
    // Fills the target from its body before the part is replaced, so that `Zapisz` keeps the other
    // parts.
    l.Wczytaj(false);
    KopiujCzesc(zrodlo, cel, czesc);
    l.Zapisz();
}

// Element 7 has no kind, so 8 follows 6 directly and maps to kind 6.
int RodzajWzorcaElementu(int element) {
    if (element >= 1 && element <= 6) return element - 1;
    if (element == 8) return 6;
    throw EAbort();
}

// The inverse of `RodzajWzorcaElementu`, but an unknown kind gives 0 instead of an exception.
int ElementSzablonu(int rodzaj) {
    if (rodzaj >= 0 && rodzaj <= 5) return rodzaj + 1;
    return rodzaj == 6 ? 8 : 0;
}

}  // namespace lurax
