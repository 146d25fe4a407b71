/*
 * Keeps a main unit and a list of additional units, and derives each unit's indicator by dividing
 * the owner's total by that unit's quantity. A change of the main unit goes through its setters,
 * which notify the owner and then copy the main unit into the child objects still marked as
 * inheriting, level by level. Additional units stay with their owner and are not handed down. The
 * stored block holds codes and quantities but no indicators, so loading fills the fields directly
 * and recalculates the indicators at the end.
 */
#include "engine/Wermat2_Obiekty_JednOdnies.h"

#include "core/units/zbiorJednos.h"
#include "core/BlkStream.h"
#include "core/Granice.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Listy.h"

#include <cstdio>

namespace lurax {
namespace {

// Version 2 blocks carry the list of additional units; the reader skips that list for lower
// versions.
constexpr std::uint8_t kWersjaBloku = 2;
constexpr std::uint16_t kBlokJednOdnies = 122;
constexpr std::uint32_t kMaskaJednOdnies = 510;

// A quantity that counts as equal to 0 gives an indicator of 0 instead of a division by zero.
Extended Iloraz(Extended wartosc, Extended ilosc) { return Rowne(ilosc, 0) ? 0 : wartosc / ilosc; }

}  // namespace

// For a group this already calls back into the owner: it asks for the parent's units, and copying
// them can also call Powiadom and JednOdniesPodrzedne. The owner must be able to answer these
// calls while this object is being built.
TJednOdnies::TJednOdnies(IJednOdniesWlasciciel& wlasciciel) : fWlasciciel(wlasciciel) {
    if (!wlasciciel.JestKosztorysem()) setDomyslne(true);
}

// Turning inheritance off keeps the units copied so far, which then count as the group's own.
void TJednOdnies::setDomyslne(bool wartosc) {
    fDomyslne = wartosc;
    if (!wartosc || fWlasciciel.JestKosztorysem()) return;
    if (TJednOdnies* nadrzedne = fWlasciciel.JednOdniesNadrzedne()) Kopiuj(*nadrzedne, true);
}

// Takes over the main unit only. The flag has to be set last, because setSJM and setIlosc clear it
// whenever they change a value.
void TJednOdnies::Kopiuj(const TJednOdnies& zrodlo, bool domyslne) {
    setSJM(zrodlo.fSJM);
    setIlosc(zrodlo.fIlosc);
    fDomyslne = domyslne || zrodlo.fDomyslne;
}

// Recursive through Kopiuj: a child whose values change runs its own Propaguj. The descent stops
// at a child with its own units, so groups inheriting from that child keep its values, and also at
// a child that already holds the same values.
void TJednOdnies::Propaguj() {
    fWlasciciel.Powiadom(*this, kZmianaTekstow, kMaskaJednOdnies);
    for (TJednOdnies* dziecko : fWlasciciel.JednOdniesPodrzedne())
        if (dziecko && dziecko->fDomyslne) dziecko->Kopiuj(*this, true);
}

// Setting the code already held returns early, so an inheriting group goes on inheriting.
void TJednOdnies::setSJM(const std::string& kod) {
    if (kod == fSJM) return;
    fSJM = kod;
    if (kod.empty()) fDodatkowe.clear();
    Propaguj();
    fDomyslne = false;
}

void TJednOdnies::setIlosc(Extended x) {
    if (Rowne(x, fIlosc)) return;
    fIlosc = x;
    // The indicator uses this object's own total, so an inheriting group shares the parent's
    // quantity but not its cost per unit.
    fWskaznik = Iloraz(fWartosc, fIlosc);
    Propaguj();
    fDomyslne = false;
}

void TJednOdnies::setWartosc(Extended x) {
    if (Rowne(x, fWartosc)) return;
    fWartosc = x;
    PrzeliczWskazniki();
}

// With a total of 1000, a main quantity of 50 gives 20 and an additional quantity of 4 gives 250.
void TJednOdnies::PrzeliczWskazniki() {
    fWskaznik = Iloraz(fWartosc, fIlosc);
    for (TJednostkaDodatkowa& j : fDodatkowe) j.Wskaznik = Iloraz(fWartosc, j.Ilosc);
}

std::string TJednOdnies::getNazwaJM() const { return fSJM.empty() ? std::string() : NazwaJednostki(fSJM); }

// The range check for all access to additional units. Number 0 is rejected here too, so callers
// deal with the main unit first.
const TJednOdnies::TJednostkaDodatkowa& TJednOdnies::Dodatkowa(int n) const {
    if (n < 1 || n > GetCount()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "TJednOdnies - indeks spoza zakresu (%d/%d)", n, GetCount());
        throw EWermatError(buf);
    }
    return fDodatkowe[n - 1];
}

std::string TJednOdnies::getSJMx(int n) const { return n == 0 ? fSJM : Dodatkowa(n).SJM; }

std::string TJednOdnies::getNazwaJMx(int n) const {
    const std::string kod = getSJMx(n);
    return kod.empty() ? std::string() : NazwaJednostki(kod);
}

Extended TJednOdnies::getIloscx(int n) const { return n == 0 ? fIlosc : Dodatkowa(n).Ilosc; }

Extended TJednOdnies::getWskaznikx(int n) const { return n == 0 ? fWskaznik : Dodatkowa(n).Wskaznik; }

void TJednOdnies::setSJMx(int n, const std::string& kod) {
    if (n == 0) return setSJM(kod);
    // The const_cast reuses the checked lookup; it is legal because this method is not const and
    // the list belongs to this object.
    auto& j = const_cast<TJednostkaDodatkowa&>(Dodatkowa(n));
    if (j.SJM == kod) return;
    j.SJM = kod;
    // Notifies without Propaguj, since children inherit only the main unit. An empty code leaves
    // the unit in the list here, unlike in setSJM.
    fWlasciciel.Powiadom(*this, kZmianaTekstow, kMaskaJednOdnies);
}

void TJednOdnies::setIloscx(int n, Extended x) {
    if (n == 0) return setIlosc(x);
    auto& j = const_cast<TJednostkaDodatkowa&>(Dodatkowa(n));
    if (Rowne(j.Ilosc, x)) return;
    j.Ilosc = x;
    j.Wskaznik = Iloraz(fWartosc, x);
    fWlasciciel.Powiadom(*this, kZmianaTekstow, kMaskaJednOdnies);
}

void TJednOdnies::DodajJednostke(int n) {
    // With two units, 3 appends and 2 inserts between them, while 0 and 4 throw before the list is
    // touched.
    if (n != GetCount() + 1) Dodatkowa(n);  // the range check; count + 1 appends
    fDodatkowe.insert(fDodatkowe.begin() + (n - 1), TJednostkaDodatkowa{});
}

// Makes additional unit n (already taken out of the list as `j`) the main unit. A unit
// without a code empties the main code, and emptying the main code through its setter
// would drop every additional unit: the others are held aside meanwhile so that nothing
// but the promoted unit leaves the list.
void TJednOdnies::Promuj(int n) {
    // A copy rather than a reference, because the erase below destroys the element.
    const TJednostkaDodatkowa j = fDodatkowe[n - 1];
    fDodatkowe.erase(fDodatkowe.begin() + (n - 1));
    std::vector<TJednostkaDodatkowa> pozostale;
    pozostale.swap(fDodatkowe);
    setSJM(j.SJM);
    setIlosc(j.Ilosc);
    fDodatkowe.swap(pozostale);
}

// A number of 0 or below addresses the main unit.
void TJednOdnies::UsunJednostke(int n) {
    if (n > 0) {
        Dodatkowa(n);
        fDodatkowe.erase(fDodatkowe.begin() + (n - 1));
        fWlasciciel.Powiadom(*this, kZmianaTekstow, kMaskaJednOdnies);
    } else if (GetCount() > 0) {
        Promuj(1);
    } else {
        setSJM("");
        setIlosc(0);
    }
}

void TJednOdnies::UstawGlowna(int n) {
    if (n <= 0) return;
    Dodatkowa(n);
    // With main unit M and additional units A, B, choosing n = 2 makes the list M, A, B; Promuj(3)
    // then takes out B, leaving B as the main unit and M, A as the additional ones.
    TJednostkaDodatkowa dawna{fSJM, fIlosc, fWskaznik};
    fDodatkowe.insert(fDodatkowe.begin(), dawna);
    Promuj(n + 1);
}

void TJednOdnies::Zapisz(TStream& stream) const {
    // Inherited units are not stored, so the presence of a block means that the owner has units of
    // its own.
    if (fDomyslne) return;
    BlkBeginBlock(stream, kBlokJednOdnies);
    BlkWriteByte(stream, kWersjaBloku);
    const int wlasciciel = fWlasciciel.NrWlasciciela();
    BlkWriteInt(stream, wlasciciel);
    BlkWriteStr(stream, fSJM);
    BlkWriteExtended(stream, fIlosc);
    if (wlasciciel == 0) {
        BlkWriteInt(stream, GetCount());
        for (const TJednostkaDodatkowa& j : fDodatkowe) {
            BlkWriteStr(stream, j.SJM);
            BlkWriteExtended(stream, j.Ilosc);
        }
    }
    BlkEndBlock(stream);
}

void TJednOdnies::Wczytaj(TStream& stream, IJednOdniesWlasciciel& kosztorys) {
    const std::uint8_t wersja = BlkGetByte(stream);
    const std::int32_t nr = BlkGetInt(stream);
    TJednOdnies* cel = kosztorys.JednOdniesNr(nr);
    if (!cel) throw EWermatReadError("Plik jest uszkodzony !");
    // Fields are written directly, without the setters, so loading sends no notifications and
    // copies nothing to child groups.
    cel->fDomyslne = false;
    BlkReadStr(stream, cel->fSJM);
    BlkReadExtended(stream, cel->fIlosc);
    if (wersja >= 2 && nr <= 0) {
        const std::int32_t ile = BlkGetInt(stream);
        // Each unit takes at least a length byte and a 10-byte quantity.
        WymagajMiejsca(stream, ile, 11);
        cel->fDodatkowe.clear();
        for (int i = 0; i < ile; ++i) {
            TJednostkaDodatkowa j;
            BlkReadStr(stream, j.SJM);
            BlkReadExtended(stream, j.Ilosc);
            cel->fDodatkowe.push_back(std::move(j));
        }
    }
    // Indicators are not in the block and must be derived from the quantities just read.
    cel->PrzeliczWskazniki();
}

void TJednOdnies::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisPolaBool("Domyslne", fDomyslne), nullptr);
    callback(node, OpisPolaStr("SJM     ", fSJM), nullptr);
    callback(node, OpisPolaExt("Ilosc   ", fIlosc), nullptr);
    callback(node, OpisPolaExt("Wskaznik", fWskaznik), nullptr);
    callback(node, OpisPolaExt("Wartosc ", fWartosc), nullptr);
    for (int i = 1; i <= GetCount(); ++i) {
        const std::string nr = std::to_string(i);
        callback(node, OpisPolaStr("SJM_" + nr, fDodatkowe[i - 1].SJM), nullptr);
        callback(node, OpisPolaExt("Ilo_" + nr, fDodatkowe[i - 1].Ilosc), nullptr);
        callback(node, OpisPolaExt("Wsk_" + nr, fDodatkowe[i - 1].Wskaznik), nullptr);
    }
}

}  // namespace lurax
