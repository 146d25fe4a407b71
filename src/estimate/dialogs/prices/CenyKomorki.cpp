// Cell texts of the resource prices window.
#include "estimate/dialogs/prices/CenyKomorki.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/dialogs/prices/CenyEdycja.h"

#include <algorithm>

namespace lurax {

// Produces the cell texts of the prices window from a row descriptor. TekstKomorki goes by what
// the row points to: a price variant, else a works item, else a band or sum row known only by its
// code. That code selects both the title in TytulWiersza and the amount in KwotaWiersza, so a new
// code has to be added to both.
const std::string kSumaMaterialowWewn = NaKodWewn("RAZEM - Materiały"_cp);
const std::string kSumaSprzetuWewn = NaKodWewn("RAZEM - Sprzęt"_cp);
const std::string kZwyklyMaterialWewn = NaKodWewn("  _ - zwykły materiał"_cp);

std::string NaglowekCennikow(const std::string& symbolM, const std::string& symbolS) {
    auto czesc = [](const std::string& s, const char* odstep) {
        // The length test keeps substr from throwing on an empty or one-character symbol, which
        // then gives just itself and the gap. "MA0012" becomes "MA 0012"; characters after the
        // sixth are dropped.
        return s.substr(0, 2) + odstep + (s.size() > 2 ? s.substr(2, 4) : std::string());
    };
    std::string t = czesc(symbolM, " ");
    if (!symbolS.empty()) t += "|" + czesc(symbolS, "  ");
    return t;
}

// A band and its sum row share one amount, so "R" and "SR" give the same figure. An unknown code
// gives 0.
Extended KwotaWiersza(const std::string& kod, const TWartosciKosztorys& w) {
    const TWartosciX& z = w.WartosciPozZwykle();
    const Extended roboty = w.WartosciPozCRupr().Ogolem;
    if (kod == "R" || kod == "SR") return z.Robocizna;
    if (kod == "M" || kod == "SM") return z.Material;
    if (kod == "S" || kod == "SS") return z.Sprzet;
    if (kod == "C" || kod == "CR") return roboty;
    // Works prices count as direct costs: labour 100, materials 200, equipment 50 and works 30
    // give 380.
    if (kod == "KB") return z.Robocizna + z.Material + z.Sprzet + roboty;
    if (kod == "KZ") return z.KosztyZakupu;
    if (kod == "KP") return z.KosztyOgolne;
    if (kod == "ZY") return z.Zysk;
    if (kod == "RZ") return w.WartosciPozRazem().Ogolem;
    return 0;
}

namespace {

std::string TytulWiersza(const std::string& kod) {
    if (kod == "R") return "R O B O C I Z N A";
    if (kod == "M") return "M A T E R I A Ł Y"_cp;
    if (kod == "S") return "S P R Z Ę T"_cp;
    if (kod == "C") return "C E N Y   R O B Ó T"_cp;
    if (kod == "SR") return "RAZEM - Robocizna";
    // The constant is in the internal letter code, so it is converted back to match the other
    // titles here.
    if (kod == "SM") return ZKoduWewn(kSumaMaterialowWewn);
    if (kod == "SS") return ZKoduWewn(kSumaSprzetuWewn);
    if (kod == "CR") return "RAZEM - Ceny robót"_cp;
    if (kod == "KB") return "Koszty bezpośrednie"_cp;
    if (kod == "KZ") return "Koszty zakupu";
    if (kod == "KP") return "Koszty pośrednie"_cp;
    if (kod == "ZY") return "Zysk";
    if (kod == "RZ") return "WARTOŚĆ KOSZTORYSU"_cp;
    return {};
}

std::string Cena2(Extended x) { return NumStr(2, x); }

std::string KomorkaPozycji(TPozycja& p, int kolumna, const TKontekstKomorek& k) {
    switch (kolumna) {
        case 0: {
            // The second symbol, when present, is shown in place of the first.
            std::string s = p.Symbol2().empty() ? p.Symbol() : p.Symbol2();
            // Line breaks in a symbol become blanks, which keeps the cell on one line.
            std::replace(s.begin(), s.end(), '\r', ' ');
            std::replace(s.begin(), s.end(), '\n', ' ');
            // Pads or cuts the symbol to 17 characters, so the name starts at the nineteenth
            // character in each works row.
            s.resize(17, ' ');
            return s + " " + p.getNazwa();
        }
        case 2: return p.getNazwaJM();
        case 5: return NumStr(k.DokladnoscLimitu, p.IloscJedn);
        case 6: return Cena2(p.getCena().Cena());
        case 7: return KwotaLimitu(p.WartosciPoz().Ogolem);
        default: return {};
    }
}

std::string KomorkaCeny(TSrCena& c, int kolumna, const TKontekstKomorek& k) {
    TSrodek& s = *c.Srodek();
    const std::uint8_t typ = s.Typ() & 0x7F;
    const bool mat = typ == kTypMaterial;
    // The casts are unchecked: StronaT must match the side the variant belongs to, or the wrong
    // class is read.
    auto* ct = k.StronaT ? static_cast<TSrCenaT*>(&c) : nullptr;
    auto* ci = k.StronaT ? nullptr : static_cast<TSrCenaI*>(&c);
    switch (kolumna) {
        case 0: return s.Symbol();
        case 1: return s.Nazwa();
        case 2: return NazwaJednostki(s.SJM());
        case 3:
        case 4: {
            // Labour has no comparison prices. For other resources columns 3 and 4 ask for
            // comparison price 1 and 2, and a zero is left blank.
            if (typ == kTypRobocizna) return {};
            const Extended p = s.CenaPorownawcza(kolumna - 2);
            return Rowne(p, 0) ? std::string() : Cena2(p);
        }
        case 5: return NumStr(k.DokladnoscLimitu, c.Ilosc);
        // An investor-side material whose price includes purchase costs shows that full price,
        // matching the dashes in column 8.
        case 6: return Cena2(ci && mat && ci->WliczoneKZ() ? ci->getCenaZKZ() : c.Cena());
        case 7: return KwotaLimitu(c.getWartosc());
        case 8:
            if (ct) return mat && ct->WM() != 0 ? std::string(1, ZnakWM(ct->WM())) : std::string();
            // The rate is kept as a fraction, so 0.05 is shown as 5. A zero rate and resources
            // other than materials show the dashes as well.
            return mat && !ci->WliczoneKZ() && !Rowne(c.Stawka(), 0) ? FixStr1(c.Stawka() * 100) : kBezStawki;
        case 9:
            if (ct) {
                if (!mat) return {};
                // Mirrors ZapiszT: marker 1 shows the rate as an amount, marker 2 as a percentage.
                if (ct->WM() == 1) return Cena2(c.Stawka());
                if (ct->WM() == 2) return FixStr1(c.Stawka() * 100);
                return {};
            }
            return mat && ci->MatInw() ? "$" : "";
        case 10: return c.Zamrozona() ? "C" : "";
        default: return {};
    }
}

}  // namespace

std::string TekstKomorki(const TWierszCen& w, int kolumna, const TKontekstKomorek& k) {
    if (w.Cena) return KomorkaCeny(*w.Cena, kolumna, k);
    if (w.Pozycja) return KomorkaPozycji(*w.Pozycja, kolumna, k);
    if (kolumna == 1) return TytulWiersza(w.Kod);
    // Without computed values the amount stays blank instead of showing zero.
    if (kolumna == 7 && k.Wartosci) return KwotaLimitu(KwotaWiersza(w.Kod, *k.Wartosci));
    return {};
}

}  // namespace lurax
