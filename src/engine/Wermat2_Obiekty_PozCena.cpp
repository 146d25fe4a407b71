/*
 * Keeps an item's price for one side with its active and own flags, and the type and rate of its
 * auxiliary materials. The price is stored per norm unit but rounded in the unit of the item's
 * unit values, so a newly set price goes through UstawCene before the flags change. Property
 * setters report a real change to the item through Changed, while UstawCene, clearing and the
 * stream readers store silently. The two price flags travel apart from the main price record, as a
 * mode byte or inside a sub-item block.
 */
#include "engine/Wermat2_Obiekty_PozCena.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Kontener.h"
#include "engine/Wermat2_Pozycja.h"

namespace lurax {

// ---- TPozCena

TPozCena::TPozCena(TPozycja& pozycja) : TWermatObj("*CR*"), fPozycja(pozycja) { ZerujBajty(fCena); }

TPozycjeRO& TPozCena::ListaPozycji() { return fPozycja.ListaSiebie(); }

bool TPozCena::JestZerowa() const { return Rowne(fCena, 0); }

void TPozCena::Wyczysc(bool zAktywna) {
    fWlasna = false;
    fCena = 0;
    if (zAktywna) fAktywna = false;
}

void TPozCena::Assign(const TPozCena& z, bool tylkoFlaga) {
    fAktywna = z.fAktywna;
    if (tylkoFlaga) return;
    fWlasna = z.fWlasna;
    fCena = z.fCena;
}

void TPozCena::Zmiana() { fPozycja.Changed(this, kZmianaNormy, kMaskaEl1do8); }

void TPozCena::setAktywna(bool b) {
    if (b == fAktywna) return;
    fAktywna = b;
    if (!b) fWlasna = false;
    Zmiana();
}

void TPozCena::setWlasna(bool b) {
    if (b == fWlasna) return;
    fWlasna = b;
    // Written directly, not through setAktywna, so that changing both flags sends a single notice.
    if (b) fAktywna = true;
    Zmiana();
}

bool TPozCena::UstawCene(Extended x) { return UstawCene(x, fPozycja.Kosztorys().getDokladnosc(2)); }

// With a norm unit of 100 m3, a unit of m3 and two places, 123.45 becomes 1.2345, is rounded to
// 1.23 and is stored as 123.00. A later 123.46 rounds to the same price and returns false.
bool TPozCena::UstawCene(Extended x, int miejsca) {
    const std::string& nor = fPozycja.SJMnor();
    const std::string jedn = fPozycja.getSJMjedn();
    Extended c = PrzeliczCene(nor, jedn, x);
    ZaokraglijDoMiejsc(c, miejsca);
    c = PrzeliczCene(jedn, nor, c);
    if (!Rozne(c, fCena)) return false;
    fCena = c;
    return true;
}

void TPozCena::setCenaWlasna(Extended x) {
    if (!UstawCene(x)) return;
    fAktywna = fWlasna = true;
    Zmiana();
}

void TPozCena::setCena(int tryb, Extended x) { UstawCeneTrybu(tryb, x, fPozycja.Kosztorys().getDokladnosc(2)); }

void TPozCena::setCenaDokladna(Extended x) { UstawCeneTrybu(2, x, 9); }

void TPozCena::UstawCeneTrybu(int tryb, Extended x, int miejsca) {
    if (UstawCene(x, miejsca)) {
        // An own price is always an active one, as the stored mode byte has it: an own price
        // left inactive would price the item by its resources until the estimate is reopened.
        fWlasna = tryb > 1;
        if (fWlasna) fAktywna = true;
        Zmiana();
    } else {
        // The price stayed the same, so setWlasna sends the notice only if the own flag changes.
        setWlasna(tryb > 1);
    }
}

void TPozCena::PobierzCene(IZbiorWermata* lista, IZbiorWermata* listaA) {
    // The empty test must come first, since the next one reads the first character.
    IZbiorWermata* zbior = !fPozycja.Symbol().empty() && fPozycja.Symbol()[0] == 'A' ? listaA : lista;
    // Without an active catalogue the present price stays; a symbol missing from an active one
    // sets it to 0.
    if (!zbior || !zbior->Aktywny()) return;
    Extended cena = 0;
    if (!zbior->Cena(fPozycja.Symbol(), cena)) cena = 0;
    setCena(1, cena);
}

void TPozCena::UstawZWartosci() {
    // The total is converted to the norm unit because UstawCene expects that unit and converts
    // back itself to round.
    UstawCene(PrzeliczCene(fPozycja.getSJMjedn(), fPozycja.SJMnor(), fPozycja.WartosciJedn().Ogolem));
}

// The numbering differs from setCena's mode: here 1 is own, there a value above 1 is.
std::uint8_t TPozCena::ZapiszTryb(bool wymusWlasna) const {
    if (wymusWlasna || fWlasna) return 1;
    return fAktywna ? 2 : 0;
}

void TPozCena::WczytajTryb(std::uint8_t tryb) {
    // A byte other than 0 or 1, not just 2, reads as active but not own.
    fAktywna = tryb != 0;
    fWlasna = tryb == 1;
}

void TPozCena::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    TRekordStaly<10 + 56> r(stream);  // the price, then 56 bytes kept zero
    r.WezExtended(fCena);
}

void TPozCena::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteExtended(stream, fCena);
    // The padding must keep the length that Wczytaj takes in one piece, or the next object would
    // be read from the wrong place.
    const char zera[56] = {};
    BlkWrite(stream, zera, sizeof zera);
}

// No header here; the field order must match ZapiszBlok.
void TPozCena::WczytajBlok(TStream& stream) {
    BlkReadBool(stream, fAktywna);
    BlkReadBool(stream, fWlasna);
    BlkReadExtended(stream, fCena);
}

void TPozCena::ZapiszBlok(TStream& stream) const {
    BlkWriteBool(stream, fAktywna);
    BlkWriteBool(stream, fWlasna);
    BlkWriteExtended(stream, fCena);
}

void TPozCena::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisPolaBool("Aktywna", fAktywna), nullptr);
    callback(node, OpisPolaBool("Wlasna", fWlasna), nullptr);
    callback(node, OpisPolaExt("Cena", fCena), nullptr);
}

// ---- TMaterPom

void TMaterPom::setTyp(std::uint8_t t) {
    if (t == fTyp) return;
    fTyp = t;
    fPozycja.Changed(this, kZmianaWartosci, kMaskaEl1do8);
}

void TMaterPom::setStawka(Extended x) {
    // Rounded before the comparison, so a difference that rounding removes sends no notice.
    ZaokraglijDo(x, 0.00001L);
    if (!Rozne(x, fStawka)) return;
    fStawka = x;
    fPozycja.Changed(this, kZmianaWartosci, kMaskaEl1do8);
}

// Goes through the setters, so the item gets up to two notices and none when both values agree.
// The calculated amount and overflow mark are not copied.
void TMaterPom::Assign(const TMaterPom& z) {
    setTyp(z.fTyp);
    setStawka(z.fStawka);
}

std::string TMaterPom::getNazwa() { return NaKodWewn("Materiały pomocnicze"_cpv); }

void TMaterPom::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    TRekordStaly<1 + 10> r(stream);
    fTyp = r.Wez<std::uint8_t>();
    r.WezExtended(fStawka);
}

void TMaterPom::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteByte(stream, fTyp);
    BlkWriteExtended(stream, fStawka);
}

void TMaterPom::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    std::string typ;
    OpisTypuMaterPom(fTyp, typ);
    callback(node, OpisPolaStr("Typ    ", typ), nullptr);
    callback(node, OpisPolaExt("Stawka ", fStawka), nullptr);
    callback(node, OpisPolaExt("Wartosc", Wartosc), nullptr);
}

}  // namespace lurax
