// The estimate type dialog's rules.
#include "estimate/dialogs/type/TypKosztorysu.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include <algorithm>

namespace lurax {

// Converts between the estimate's stored settings and the plain choice record, and derives
// warnings and enabled states from them. CzytajTyp brings stored values into the ranges the
// controls offer, and ZapiszTyp writes the record back through RodzajKosztorysu. BrakPoziomowCen
// judges a type not yet written, while PoziomyGotowe reads the estimate's own type, so it answers
// for a new choice only after ZapiszTyp.
TWyborTypu CzytajTyp(const TWermat2& k) {
    TWyborTypu w;
    const std::uint8_t rodzaj = k.getTypKosztorysu();
    // Tested first because a bill of quantities keeps its former kind stored beneath this flag.
    if (k.getTrybPrzedmiar()) w.Typ = TTypWyboru::Przedmiar;
    else if (rodzaj == TWermat2::kOfertowy || rodzaj == TWermat2::kOfertowyBezKZ) w.Typ = TTypWyboru::Ofertowy;
    else if (rodzaj == TWermat2::kInwestorski) w.Typ = TTypWyboru::Inwestorski;
    else w.Typ = TTypWyboru::Tradycyjny;
    w.JednProste = k.getTypJednostek() != 0;
    w.BKZ = k.BezKZ();
    w.BezZaokr = k.getBezZaokraglen();
    w.DoklIlosc = std::clamp<int>(k.getDokladnosc(1), 1, 5);
    // A stored 0 clamps to 2, 3 steps down to 2, and 7 clamps to 4.
    w.DoklCena = KrokCeny(std::clamp<int>(k.getDokladnosc(2), 2, 4));
    return w;
}

std::uint8_t RodzajKosztorysu(const TWyborTypu& w, std::uint8_t stary) {
    switch (w.Typ) {
        case TTypWyboru::Tradycyjny: return w.BKZ ? TWermat2::kTradycyjnyBezKZ : TWermat2::kTradycyjny;
        case TTypWyboru::Ofertowy: return w.BKZ ? TWermat2::kOfertowyBezKZ : TWermat2::kOfertowy;
        case TTypWyboru::Inwestorski: return TWermat2::kInwestorski;
        case TTypWyboru::Przedmiar: break;
    }
    // Keeping the old kind lets it return when the bill-of-quantities mode is left.
    return stary;
}

void ZapiszTyp(TWermat2& k, const TWyborTypu& w) {
    k.setTrybPrzedmiar(w.Typ == TTypWyboru::Przedmiar);
    // Purchase costs have no setter here: they are carried by the kind, so BKZ is dropped for
    // Inwestorski and Przedmiar.
    k.setTypKosztorysu(RodzajKosztorysu(w, k.getTypKosztorysu()));
    k.setTypJednostek(w.JednProste ? 1 : 0);
    k.setDokladnosc(1, static_cast<std::uint8_t>(w.DoklIlosc));
    k.setDokladnosc(2, static_cast<std::uint8_t>(w.DoklCena));
    k.setBezZaokraglen(w.BezZaokr);
}

std::string BrakPoziomowCen(const TWermat2& k, TTypWyboru typ) {
    if (typ == TTypWyboru::Przedmiar) return {};
    const bool inw = typ == TTypWyboru::Inwestorski;
    // Ofertowy shares the traditional side's levels.
    const TPoziomyCen& p = inw ? k.PoziomyCenI() : k.PoziomyCenT();
    if (p.getStan(TPoziomyCen::kUstalone)) return {};
    const std::string strona = inw ? "inwestorskiego" : "tradycyjnego";
    if (!p.getStan(TPoziomyCen::kBylyUstalone))
        return "Nie ustalono dotąd poziomów cen\rdla kosztorysu "_cp + strona + " !";
    return "Trzeba uzupełnić poziomy cen\rdla kosztorysu "_cp + strona + " !";
}

bool PoziomyGotowe(const TWermat2& k) {
    return k.getTrybPrzedmiar() || k.getPoziomyCen().getStan(TPoziomyCen::kUstalone);
}

TWlaczenia Wlaczenia(const TWyborTypu& w, bool przegladanie) {
    TWlaczenia e;
    e.KosztyZakupu = w.Typ != TTypWyboru::Przedmiar && w.Typ != TTypWyboru::Inwestorski;
    // Unit-price decimals can be chosen only with simple units.
    e.DoklCena = w.Typ != TTypWyboru::Przedmiar && w.JednProste;
    e.Typy = !przegladanie;
    return e;
}

}  // namespace lurax
