// Accepting an edited row of the resource prices window.
#include "estimate/dialogs/prices/CenyEdycja.h"
#include "estimate/dialogs/prices/CenyNawias.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Srodki.h"

#include <algorithm>

namespace lurax {

// Turns the texts of an edited price row into changes of one price variant. ZapiszWiersz opens the
// update bracket, writes the common fields and hands the price part to ZapiszT or ZapiszI, which
// read fields 8 and 9 differently. PoZmianieCeny and SprawdzPole work on texts alone. This
// constant links the two halves: PoZmianieCeny puts it in field 8, and ZapiszI compares against it
// to choose how the price is stored.
const std::string kBezStawki(4, '\x97');

namespace {

// Field texts carry the decimal comma and may carry thousands blanks.
Extended Liczba(std::string tekst) {
    // The blanks go first so that "1 234,50" is read as 1234.5.
    tekst.erase(std::remove(tekst.begin(), tekst.end(), ' '), tekst.end());
    return StrToFloatOrZero(tekst);
}

// The top bit of the type is masked off, so it does not affect the comparison.
bool JestMaterialem(const TSrodek& s) { return (s.Typ() & 0x7F) == kTypMaterial; }

void ZapiszT(TSrCenaT& c, const TPolaWiersza& pola, bool odmrozonaBezZmiany) {
    TSrodek& s = *c.Srodek();
    if (JestMaterialem(s)) {
        const int wm = WMZeZnaku(pola[8].empty() ? ' ' : pola[8][0]);
        c.setWM(static_cast<std::uint8_t>(wm));
        // The marker decides how field 9 is read: with 1 as a plain number, with 2 as a
        // percentage, so "12,5" is stored as 0.125. Other markers leave the rate alone.
        if (wm == 1) c.setStawka(Liczba(pola[9]));
        if (wm == 2) c.setStawka(Liczba(pola[9]) * 0.01L);
    }
    c.setCena(Liczba(pola[6]));
    // Replaces the price just written with the one from the price levels.
    if (odmrozonaBezZmiany) {
        bool zKZ = false;
        c.setCena(s.CenaZPoziomowT(zKZ));
    }
}

void ZapiszI(TSrCenaI& c, const TPolaWiersza& pola, bool odmrozonaBezZmiany) {
    TSrodek& s = *c.Srodek();
    const bool mat = JestMaterialem(s);
    const Extended cena = Liczba(pola[6]);
    // With a rate of "5,0" a price of "100,00" is stored as 100 without purchase costs and a rate
    // of 0.05. Dashes, or a resource that is not a material, mean the price already includes them.
    if (mat && pola[8] != kBezStawki) {
        c.setCenaBezKZ(cena);
        c.setStawka(Liczba(pola[8]) * 0.01L);
    } else {
        c.setCenaZKZ(cena);
    }
    if (mat) c.setMatInw(pola[9] == "$");
    if (odmrozonaBezZmiany) {
        bool zKZ = false;
        const Extended zPoziomow = s.CenaZPoziomowI(zKZ);
        c.setCena(zKZ, zPoziomow);
        // A material price without purchase costs needs a rate, so it takes the one from the
        // levels.
        if (!zKZ && mat) c.setStawka(s.Kosztorys().PoziomyCenI().getStawka(TPoziomyCen::kStawkaKz));
    }
}

}  // namespace

bool ZapiszWiersz(TWermat2& k, TSrCena& c, bool stronaT, const TPolaWiersza& pola, const std::string& cenaPrzedEdycja) {
    TNawiasCen nawias(k);
    TSrodek& s = *c.Srodek();
    if (pola[1] != s.Nazwa()) s.setNazwa(pola[1]);
    c.setIlosc(Liczba(pola[5]));
    // Read before the next line overwrites the flag.
    const bool bylaZamrozona = c.Zamrozona();
    c.setZamrozona(pola[10] == "C");
    c.Zmieniona = false;
    // Unfreezing alone returns the variant to the level price; if the price text was changed too,
    // the typed price stays.
    const bool odmrozonaBezZmiany = bylaZamrozona && !c.Zamrozona() && pola[6] == cenaPrzedEdycja;
    if (stronaT) ZapiszT(static_cast<TSrCenaT&>(c), pola, odmrozonaBezZmiany);
    else ZapiszI(static_cast<TSrCenaI&>(c), pola, odmrozonaBezZmiany);
    return nawias.Zamknij();
}

// A resource that is not a material returns false before any bracket is opened. On the offer side
// every marker other than 4 becomes 4, so a marker of 1 or 2 is replaced, not just a blank.
bool PrzelaczMatInw(TWermat2& k, TSrCena& c, bool stronaT) {
    if (!JestMaterialem(*c.Srodek())) return false;
    TNawiasCen nawias(k);
    if (stronaT) {
        auto& t = static_cast<TSrCenaT&>(c);
        t.setWM(t.WM() == 4 ? 0 : 4);
    } else {
        auto& i = static_cast<TSrCenaI&>(c);
        i.setMatInw(!i.MatInw());
    }
    return nawias.Zamknij();
}

void PoZmianieCeny(TPolaWiersza& pola, bool stronaT) {
    pola[7].clear();
    if (!stronaT) pola[8] = kBezStawki;
    // The price field gives its text with the mask's blanks before the digits.
    if (Trim(pola[6]) == "0,00") pola[10].assign(1, 'C');
}

std::string SprawdzPole(int pole, bool stronaT, const std::string& tekst) {
    // More than one character matches none of the letters.
    const char z = tekst.empty() ? ' ' : (tekst.size() == 1 ? tekst[0] : '\0');
    if (pole == 10) {
        if (z == ' ' || z == 'C') return {};
        return "Dozwolone wartości:|spacja - cena może być aktualizowana przez program|"
               "C - cena \"zamrożona\" - można ją zmienić tylko ręcznie"_cp;
    }
    if (pole == 8 && stronaT) {
        if (z == ' ' || z == '#' || z == '$' || z == '%' || z == '@') return {};
        return "Dozwolone wartości:|spacja - brak wyróżnika|# - mat.inwestora (liczy Kz)|$ - mat.inwestora (bez Kz)"_cp;
    }
    if (pole == 9 && !stronaT) {
        if (z == ' ' || z == '$') return {};
        return "Dozwolone wartości:|spacja - zwykły materiał|$ - materiał inwestora"_cp;
    }
    return {};
}

}  // namespace lurax
