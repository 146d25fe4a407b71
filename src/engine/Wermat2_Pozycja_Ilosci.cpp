// Quantities of an item: normalisation by the estimate's precision, units of the norm,
// of the item and of editing, settlement-period quantities and the agreement of the
// quantity with the measurement lines.
#include "engine/Wermat2_Pozycja.h"

#include "core/units/zbiorJednos.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"

#include <cmath>

namespace lurax {

// Keeps an item's quantity in its own unit, fSJM, and turns it to and from the units of the norm
// and of editing. A typed quantity is rounded in the unit it came in, then, unless rounding is
// off, to 0.001 of the base unit, and only then converted and compared with the stored one. A real
// change refreshes the norm-unit copy and drops calculated results. Period quantities lie in a
// vector made on demand, where slot 0 holds the sum of earlier periods and slot n that of period
// n.
Extended TPozycja::NormalizujIlosc(Extended x, const std::string& jm) const {
    const TWermat2& k = Kosztorys();
    ZaokraglijDoMiejsc(x, k.getDokladnosc(1));
    const std::string podstawa = JednostkaPodstawowa(fSJM);
    x = PrzeliczIlosc(jm, podstawa, x);
    if (!k.getBezZaokraglen()) ZaokraglijDo(x, 0.001L);
    return PrzeliczIlosc(podstawa, fSJM, x);
}

// The comparison comes after normalising, so input that rounds to the present quantity drops no
// results. Without powiadom only the item's own flag is cleared and no change notice goes out.
void TPozycja::UstawIlosc(const std::string& jm, bool powiadom, Extended x) {
    x = NormalizujIlosc(x, jm);
    if (Rozne(x, fIlosc)) {
        fIlosc = x;
        fIloscNor = PrzeliczIlosc(fSJM, fSJMnor, fIlosc);
        if (fRusztowanie) fRusztowanie->Automatyczna = false;
        if (JestScalona()) {
            fPoliczonaJedn = false;
            for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) fPozycjeScal.GetItem(i)->KasujPoliczone(true);
        }
        if (powiadom) Zmiana(kZmianaWartosci);
        else fPoliczona = false;
    }
    // A quantity set by hand stands until the lines change.
    fSkladniki.fPoliczoneDoPoz = true;
}

// With settlement periods the edited quantity is that of the current period, not the whole;
// setIloscEd makes the same choice, so a value shown and typed back lands in the same place.
Extended TPozycja::getIloscEd() const {
    if (Kosztorys().OkresyWKosztorysie()) return PrzeliczIlosc(getSJMjedn(), getSJMed(), getIloscOkresu());
    return PrzeliczIlosc(fSJM, getSJMed(), fIlosc);
}

void TPozycja::setIloscEd(Extended x) {
    if (Kosztorys().OkresyWKosztorysie()) setIloscOkresu(x);
    else UstawIlosc(getSJMed(), true, x);
}

void TPozycja::setIloscNor(Extended x) { UstawIlosc(fSJMnor, true, x); }

Extended TPozycja::getCenaJednEd() const { return PrzeliczCene(getSJMjedn(), getSJMed(), WartosciJedn().Ogolem); }

Extended TPozycja::ZaokraglijNaklad(Extended x) const {
    const bool dokladnie = fSJMnor == fSJM && Kosztorys().getTypJednostek() == 1;
    ZaokraglijDo(x, dokladnie ? 0.00001L : 0.001L);
    return x;
}

// ---- Settlement periods

const std::vector<Extended>& TPozycja::getIloscOkresy() {
    // One slot more than there are periods, because slot 0 is not a period.
    if (!fIloscOkresy)
        fIloscOkresy = std::make_unique<std::vector<Extended>>(Kosztorys().OkresyRozl().GetCount() + 1, 0);
    return *fIloscOkresy;
}

void TPozycja::UstawLiczbeOkresow(int n, int dodane) {
    if (n < 0) n = 0;
    // Without periods an item that never had quantities per period keeps none: the first
    // use makes them (all 0), as this would.
    if (n == 0 && !fIloscOkresy) {
        for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) fPozycjeScal.GetItem(i)->UstawLiczbeOkresow(0, dodane);
        return;
    }
    if (!fIloscOkresy) fIloscOkresy = std::make_unique<std::vector<Extended>>();
    std::vector<Extended>& v = *fIloscOkresy;
    v.resize(static_cast<size_t>(n) + 1, 0);
    // The last `dodane` slots are cleared even if they existed before, since resize zeroes only
    // new ones: n = 5 and dodane = 2 clear slots 4 and 5. When all periods are new, slot 0 is
    // cleared too.
    const int od = dodane >= n ? 0 : n - dodane + 1;
    for (int i = od; i <= n; ++i) v[i] = 0;
    for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) fPozycjeScal.GetItem(i)->UstawLiczbeOkresow(n, dodane);
}

Extended TPozycja::getIloscOkresuNr(int n) const {
    if (!fIloscOkresy || n < 0 || n >= static_cast<int>(fIloscOkresy->size())) return 0;
    return (*fIloscOkresy)[n];
}

Extended TPozycja::getIloscOkresu() const {
    return PrzeliczIlosc(fSJM, getSJMjedn(), getIloscOkresuNr(Kosztorys().OkresyRozl().Aktualny()));
}

Extended TPozycja::getIloscPoprzednie() const { return PrzeliczIlosc(fSJM, getSJMjedn(), getIloscOkresuNr(0)); }

void TPozycja::setIloscOkresu(Extended x) {
    UstawIloscOkresu(Kosztorys().OkresyRozl().Aktualny(), NormalizujIlosc(x, getSJMed()));
}

// Takes x in fSJM, already normalised. An unchanged value returns early and leaves the sub-items
// as they are.
void TPozycja::UstawIloscOkresu(int n, Extended x) {
    getIloscOkresy();
    if (n < 0) return;
    std::vector<Extended>& v = *fIloscOkresy;
    if (n >= static_cast<int>(v.size())) v.resize(static_cast<size_t>(n) + 1, 0);
    if (!Rozne(x, v[n])) return;
    v[n] = x;
    if (JestScalona()) {
        // Sub-items take the same share of their own quantity: 50 out of 200 gives 0.25, so a
        // sub-item of 40 gets 10. A zero quantity gives them 0 instead of a division by zero.
        const Extended czynnik = Rowne(fIlosc, 0) ? 0 : x / fIlosc;
        for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) {
            TPozycja* s = fPozycjeScal.GetItem(i);
            s->UstawIloscOkresu(n, s->fIlosc * czynnik);
        }
    }
    Zmiana(kZmianaWartosci);
}

void TPozycja::LiczPoprzednie(int n) {
    getIloscOkresy();
    std::vector<Extended>& v = *fIloscOkresy;
    const TOkresyRozl& okresy = Kosztorys().OkresyRozl();
    Extended suma = 0;
    // The chain runs to earlier periods only; the bound guards a damaged chain.
    int p = n >= 1 && n <= okresy.GetCount() ? okresy.getPoprzedni(n) : 0;
    for (int krok = 0; p >= 1 && p <= okresy.GetCount() && krok < okresy.GetCount(); ++krok) {
        // A period past the end of the vector has no quantity yet and adds nothing.
        if (p < static_cast<int>(v.size())) suma += v[p];
        p = okresy.getPoprzedni(p);
    }
    v[0] = suma;
    for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) fPozycjeScal.GetItem(i)->LiczPoprzednie(n);
}

// ---- Agreement with the measurement lines

void TPozycja::LiczZgodnosc(Extended sumaLinii) {
    // Lines that carry no quantity cannot contradict it, so they count as agreement; an item
    // without lines never does.
    if (fSkladniki.GetCount() == 0 || JestRusztowaniem()) IloscZgodna = false;
    else IloscZgodna = !fSkladniki.MaLinieIlosci() || ZgodneZaokraglenie(IloscCala, sumaLinii);
}

// Tells whether q can come from s by rounding up or down to ever coarser powers of ten. For s =
// 12.34 the first step that changes it is 0.1, giving 12.3 and 12.4, then step 1 gives 12 and 13;
// any of these four agrees.
bool ZgodneZaokraglenie(Extended q, Extended s) {
    if (Rowne(q, s)) return true;
    if (Rowne(q, 0) || Rowne(s, 0)) return false;
    Extended d = 0.00001L;
    for (int i = 0; i < 30; ++i) {
        Extended t = s;
        ZaokraglijDo(t, d);
        if (Rozne(t, s)) break;
        d *= 10;
    }
    // The step may not exceed 1 or either amount, or a small sum would agree with almost anything.
    const Extended granica = std::min({std::fabs(s), 1.0L, std::fabs(q)});
    Extended dol = s, gora = s;
    while (d - granica <= 0.000001L) {
        Extended t = dol;
        ZaokraglijDo(t, d);
        if (t > dol) t -= d;
        dol = t;
        t = gora;
        ZaokraglijDo(t, d);
        if (t < gora) t += d;
        gora = t;
        if (Rowne(dol, q) || Rowne(gora, q)) return true;
        d *= 10;
    }
    return false;
}

}  // namespace lurax
