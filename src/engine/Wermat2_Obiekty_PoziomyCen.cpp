/*
 * Stores the symbols, names, coefficients and rates of one side's price levels and compares them
 * with another set. Callers pass accessor numbers, which Slot turns into positions in twelve fixed
 * slots, so that 10 and 11 reach the first lists of the object's own side. Numbers out of range
 * read as empty or zero and are ignored by the setters. OznaczRoznice reads both objects through
 * the same accessors and fills eight change flags, which stay until they are cleared, taken from
 * another object or computed again.
 */
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"

#include <cstdio>

namespace lurax {
namespace {

// Slot numbers (1-based) of the fixed lists.
constexpr int kSlotBlok = 1, kSlotRO = 2, kSlotMAT = 3, kSlotMAI = 4, kSlotSPT = 5, kSlotSPI = 6, kSlotCR = 7,
              kSlotSJ = 8, kSlotNA = 9, kSlotMA2 = 10, kSlotSP2 = 11, kSlotCRs = 12;

// These names, the ones below and kKolejnoscOpisu run in parallel: the third entry, SymbolMA1, is
// read with accessor 10. A new entry must go into all three at the same place, and the loops in
// OpiszPola count nine.
const char* const kNazwySymboli[] = {"SymbolBlok", "SymbolRO", "SymbolMA1", "SymbolMA2", "SymbolSP1",
                                     "SymbolSP2",  "SymbolCR", "SymbolCRs", "SymbolNA"};
const char* const kNazwyNazw[] = {"NazwaBlok", "NazwaRO", "NazwaMA1", "NazwaMA2", "NazwaSP1",
                                  "NazwaSP2",  "NazwaCR", "NazwaCRs", "NazwaNA"};
// Accessor indexes in the order of the dump.
constexpr int kKolejnoscOpisu[] = {1, 2, 10, 13, 11, 14, 7, 15, 9};

// The code after the two-letter prefix: "MA000W" gives "000W", and a text of two characters or
// fewer gives an empty string.
std::string Kod(std::string_view symbol) {
    return symbol.size() > 2 ? std::string(symbol.substr(2, 4)) : std::string();
}

Single NaSingle(Extended x, Extended krok) {
    ZaokraglijDo(x, krok);
    return static_cast<Single>(x);
}

}  // namespace

// A blank symbol is not an empty level here, so JestCennik tests for a blank code itself.
bool PustyPoziomCen(std::string_view symbol) {
    return Kod(symbol) == "0000" || symbol == "CR000I" || symbol == "CR000T" || symbol == "CR000S";
}

bool CennikWlasny(std::string_view symbol) { return symbol == "MA000W" || symbol == "SP000W"; }

TPoziomyCen::TPoziomyCen(TWermat2* wlasciciel)
    : TWermatObj("$POZCEN$"),
      fWlasciciel(wlasciciel),
      fNarzutyKo(std::make_unique<TWermatNarzuty>()),
      fNarzutyZysk(std::make_unique<TWermatNarzuty>()) {
    // Both overhead objects must exist by now, because Wyczysc resets their rates.
    Wyczysc();
}

TPoziomyCen::~TPoziomyCen() = default;

std::unique_ptr<TPoziomyCen> TPoziomyCenT::CreateKopia(TWermat2* wlasciciel) const {
    auto p = std::make_unique<TPoziomyCenT>(wlasciciel);
    p->Assign(*this);
    return p;
}

std::unique_ptr<TPoziomyCen> TPoziomyCenI::CreateKopia(TWermat2* wlasciciel) const {
    auto p = std::make_unique<TPoziomyCenI>(wlasciciel);
    p->Assign(*this);
    return p;
}

void TPoziomyCen::Wyczysc() {
    fStan = 0;
    // Coefficients start from 1, while the rates and amounts below go to 0. The change flags are
    // not touched here.
    for (auto& w : fWsp) w = 1;
    for (int i = 0; i < kSloty; ++i) {
        fSymbole[i].clear();
        fNazwy[i].clear();
    }
    for (auto& s : fStawki) s = 0;
    for (auto& o : fOdCzego) o = 0;
    OpisDoplaty.clear();
    VATzwolniony = false;
    DodDoplata = KwotaKosztow = KwotaZysku = 0;
    fNarzutyKo->setStawka(0);
    fNarzutyZysk->setStawka(0);
}

void TPoziomyCen::Assign(const TPoziomyCen& z) {
    // Comes before the self-assignment test, so assigning an object to itself still clears its
    // change flags.
    WyczyscZmiany();
    if (&z == this) return;
    fStan = z.fStan;
    for (int i = 0; i < 3; ++i) fWsp[i] = z.fWsp[i];
    // Copied slot by slot, not by accessor, so both sides' lists keep their places. If contractor
    // levels are assigned from investor ones, accessor 10 afterwards reads the contractor list the
    // source held in slot 3, not the investor list in slot 4.
    for (int i = 0; i < kSloty; ++i) {
        fSymbole[i] = z.fSymbole[i];
        fNazwy[i] = z.fNazwy[i];
    }
    for (int i = 0; i < kStawki; ++i) fStawki[i] = z.fStawki[i];
    for (int i = 0; i < 3; ++i) fOdCzego[i] = z.fOdCzego[i];
    OpisDoplaty = z.OpisDoplaty;
    VATzwolniony = z.VATzwolniony;
    DodDoplata = z.DodDoplata;
    KwotaKosztow = z.KwotaKosztow;
    KwotaZysku = z.KwotaZysku;
    fNarzutyKo->Kopiuj(*z.fNarzutyKo, true);
    fNarzutyZysk->Kopiuj(*z.fNarzutyZysk, true);
}

void TPoziomyCen::UstawPuste() {
    Wyczysc();
    const std::string brak = "Brak", pusty = "Pusty";
    setSymbol(2, "RO0000"), setNazwa(2, brak);
    // Accessors 10 and 11 fill the own side's first lists only; the other side's slots stay blank
    // from Wyczysc.
    for (int n : {10, 13}) setSymbol(n, "MA0000"), setNazwa(n, pusty);
    for (int n : {11, 14}) setSymbol(n, "SP0000"), setNazwa(n, pusty);
    fSymbole[kSlotCR - 1] = "CR000T", setNazwa(7, pusty);
    fSymbole[kSlotCRs - 1] = "CR000S", setNazwa(15, pusty);
    setSymbol(9, "NA0000"), setNazwa(9, brak);
    // Set last, because Wyczysc zeroes the whole state byte.
    setStan(kBylyUstalone, true);
    setStan(kUstalone, true);
}

// State numbers start from 1: number 3 tests the bit with value 4.
bool TPoziomyCen::getStan(int n) const { return n >= 1 && n <= 8 && (fStan >> (n - 1)) & 1; }

void TPoziomyCen::setStan(int n, bool wartosc) {
    if (n < 1 || n > 8) return;
    const auto bit = static_cast<std::uint8_t>(1u << (n - 1));
    fStan = wartosc ? (fStan | bit) : (fStan & ~bit);
}

void TPoziomyCen::WyczyscZmiany() {
    for (auto& z : fZmienione) z = false;
}

Extended TPoziomyCen::getWsp(int n) const { return n >= 1 && n <= 3 ? Extended(fWsp[n - 1]) : 0; }

void TPoziomyCen::setWsp(int n, Extended wartosc) {
    if (n >= 1 && n <= 3) fWsp[n - 1] = NaSingle(wartosc, 0.001L);
}

// Accessor 10 is index 2 on the contractor's side and index 3 on the investor's, and 13 to 15
// reach the last three slots. Number 12 gives -1, so setSymbol and setNazwa ignore it.
int TPoziomyCen::Slot(int n) const {
    switch (n) {
        case 10: return (JestT() ? kSlotMAT : kSlotMAI) - 1;
        case 11: return (JestT() ? kSlotSPT : kSlotSPI) - 1;
        case 13: return kSlotMA2 - 1;
        case 14: return kSlotSP2 - 1;
        case 15: return kSlotCRs - 1;
        default: return n >= 1 && n <= 9 ? n - 1 : -1;
    }
}

std::string TPoziomyCen::getSymbol(int n) const {
    if (n == 12) {
        // The unit-cost symbol follows the first equipment list unless that one is empty or
        // own-price, since "SP0000" and "SP000W" both have "000" here. With "SP000W" first and
        // "SP1234" second the result is "SJ1234".
        const std::string& sp1 = fSymbole[Slot(11)];
        const std::string kod = sp1.size() >= 5 && sp1.substr(2, 3) == "000" ? Kod(fSymbole[kSlotSP2 - 1]) : Kod(sp1);
        return "SJ" + kod;
    }
    const int s = Slot(n);
    return s < 0 ? std::string() : fSymbole[s];
}

// Accepts a full symbol or a bare code and puts the slot's own prefix before it, so "SP1234" given
// to a materials slot is stored as "MA1234".
void TPoziomyCen::setSymbol(int n, std::string_view tekst) {
    const int s = Slot(n);
    if (s < 0) return;
    const int slot = s + 1;
    if (slot == kSlotBlok) {
        fSymbole[s] = PadRight(tekst, 2);
        return;
    }
    std::string_view kod = tekst;
    // Two characters that do not start with a digit are a prefix without a code: "MA" leaves the
    // code blank, while "12" is kept as a code and padded.
    if (kod.size() == 2 && !(kod[0] >= '0' && kod[0] <= '9')) kod = {};
    else if (kod.size() == 6) kod.remove_prefix(2);
    std::string k = PadRight(kod, 4);
    // A blank code becomes "0000" for RO and NA only. The other slots keep the spaces, which
    // JestCennik, JestMA2 and JestSP2 trim and take as no list.
    const bool puste = k == "    ";
    switch (slot) {
        case kSlotRO: fSymbole[s] = "RO" + (puste ? std::string("0000") : k); break;
        case kSlotMAT:
        case kSlotMAI:
        case kSlotMA2: fSymbole[s] = "MA" + k; break;
        case kSlotSPT:
        case kSlotSPI:
        case kSlotSP2: fSymbole[s] = "SP" + k; break;
        // The empty works list has a form for each side, and PustyPoziomCen knows both.
        case kSlotCR: fSymbole[s] = k == "0000" ? (JestT() ? "CR000T" : "CR000I") : "CR" + k; break;
        case kSlotSJ: fSymbole[s] = "SJ" + k; break;
        case kSlotNA: fSymbole[s] = "NA" + (puste ? std::string("0000") : k); break;
        case kSlotCRs: fSymbole[s] = "CR" + k; break;
    }
}

std::string TPoziomyCen::getNazwa(int n) const {
    const int s = Slot(n);
    return s < 0 ? std::string() : fNazwy[s];
}

void TPoziomyCen::setNazwa(int n, std::string_view tekst) {
    if (const int s = Slot(n); s >= 0) fNazwy[s] = tekst;
}

Extended TPoziomyCen::getStawka(int n) const { return n >= 1 && n <= kStawki ? Extended(fStawki[n - 1]) : 0; }

void TPoziomyCen::setStawka(int n, Extended wartosc) {
    if (n >= 1 && n <= kStawki) fStawki[n - 1] = NaSingle(wartosc, n == kStawkaR ? 0.01L : 0.001L);
}

std::uint8_t TPoziomyCen::getOdCzegoDopl(int n) const {
    if (n < 1 || n > 3) return 0;
    const std::uint8_t z = fOdCzego[n - 1];
    // The investor's side cannot store the kOdKz bit, so a whole set loses it in the setter.
    // Giving it back here lets OznaczRoznice find whole sets on both sides equal.
    return n == 3 && z == (kOdCalosci & ~kOdKz) ? std::uint8_t(kOdCalosci) : z;
}

void TPoziomyCen::setOdCzegoDopl(int n, std::uint8_t zbior) {
    if (n < 1 || n > 3) return;
    if (!JestT()) zbior &= ~kOdKz;
    fOdCzego[n - 1] = zbior;
}

// True only for a real catalogue: "MA1234" passes, while a blank code, "MA0000" and the own-price
// "MA000W" do not.
bool TPoziomyCen::JestCennik(int n) const {
    const std::string s = getSymbol(n);
    return !Trim(Kod(s)).empty() && !PustyPoziomCen(s) && !CennikWlasny(s);
}

// Unlike JestCennik, this counts an own-price "MA000W" as a second list.
bool TPoziomyCen::JestMA2() const {
    const std::string k = Trim(Kod(fSymbole[kSlotMA2 - 1]));
    return !k.empty() && k != "0000";
}

bool TPoziomyCen::JestSP2() const {
    const std::string k = Trim(Kod(fSymbole[kSlotSP2 - 1]));
    return !k.empty() && k != "0000";
}

// Levels without an owner, such as the program defaults, are judged by their state bits alone.
bool TPoziomyCen::SaUstalone() const {
    return getStan(kUstalone) && getStan(kBylyUstalone) && !getStan(kKonwersjaDOS) &&
           !(fWlasciciel && fWlasciciel->getFlagi(TWermat2::kFlagaKonwZDOSa));
}

// Index i holds the flag that getZmienione reads as i + 1. All eight are assigned on each call, so
// nothing has to be cleared first.
void TPoziomyCen::OznaczRoznice(const TPoziomyCen& inne) {
    auto rozna = [&](int n) { return Rozne(getStawka(n), inne.getStawka(n)); };
    // Accessors 10 and 11 are resolved by each object for its own side, so contractor and investor
    // levels can be compared.
    auto symbol = [&](int n) { return getSymbol(n) != inne.getSymbol(n); };
    auto nazwa = [&](int n) { return getNazwa(n) != inne.getNazwa(n); };
    bool* z = fZmienione;
    z[0] = Rozne(getWsp(1), inne.getWsp(1)) || Rozne(getWsp(2), inne.getWsp(2)) || Rozne(getWsp(3), inne.getWsp(3));
    z[1] = rozna(kStawkaR);
    z[2] = symbol(10) || symbol(13);
    z[3] = symbol(11) || symbol(14);
    z[4] = symbol(7) || symbol(15);
    z[5] = rozna(kStawkaKz);
    // Takes in the previous flag, so a change of the kStawkaKz rate marks both.
    z[6] = z[5] || !fNarzutyKo->Rowne(*inne.fNarzutyKo) || !fNarzutyZysk->Rowne(*inne.fNarzutyZysk) ||
           rozna(kStawkaDopl) || getOdCzegoDopl(3) != inne.getOdCzegoDopl(3) || rozna(kStawkaVAT) ||
           VATzwolniony != inne.VATzwolniony || Rozne(DodDoplata, inne.DodDoplata) ||
           Rozne(KwotaKosztow, inne.KwotaKosztow) || Rozne(KwotaZysku, inne.KwotaZysku);
    // The overall flag. z[5] is absent because z[6] contains it. List names count only here, so a
    // renamed list with the same symbol marks number 8 alone.
    z[7] = z[0] || z[1] || z[2] || z[3] || z[4] || z[6] || symbol(1) || nazwa(1) || symbol(2) || nazwa(2) ||
           nazwa(10) || nazwa(13) || nazwa(11) || nazwa(14) || nazwa(7) || symbol(9) || nazwa(9) ||
           OpisDoplaty != inne.OpisDoplaty;
}

void TPoziomyCenT::OznaczRoznice(const TPoziomyCen& inne) {
    // Must run first, since it assigns all the flags and would wipe a mark made here.
    TPoziomyCen::OznaczRoznice(inne);
    // Exactly as singles: both values passed through the same rounding when they were set.
    if (inne.JestT() &&
        static_cast<Single>(getStawka(kStawkaDopR)) != static_cast<Single>(inne.getStawka(kStawkaDopR))) {
        UstawZmienione(7);
    }
    // The base computed the overall flag before this rate was compared, so a mark in 7 has to be
    // carried over to 8.
    if (getZmienione(7)) UstawZmienione(8);
}

void TPoziomyCen::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    auto linia = [&](const std::string& s) { callback(node, s, nullptr); };
    linia(OpisPolaBool("Ustalone", getStan(kUstalone)));
    linia(OpisPolaBool("BylyUstalone", getStan(kBylyUstalone)));
    linia(OpisPolaBool("KonwersjaDOS", getStan(kKonwersjaDOS)));
    std::uint8_t zm[8];
    for (int i = 0; i < 8; ++i) zm[i] = fZmienione[i];
    linia(OpisPolaHex("Zmienione", zm, 8));
    linia(OpisPolaExt("WspR", getWsp(1)));
    linia(OpisPolaExt("WspM", getWsp(2)));
    linia(OpisPolaExt("WspS", getWsp(3)));
    for (int i = 0; i < 9; ++i) linia(OpisPolaNapis(kNazwySymboli[i], getSymbol(kKolejnoscOpisu[i])));
    for (int i = 0; i < 9; ++i) linia(OpisPolaNapis(kNazwyNazw[i], getNazwa(kKolejnoscOpisu[i])));
    linia(OpisPolaExt("StawkaR", getStawka(kStawkaR)));
    linia(OpisPolaExt("StawkaKz", getStawka(kStawkaKz)));
    linia(OpisPolaExt("StawkaDopl", getStawka(kStawkaDopl)));
    linia(OpisPolaExt("StawkaVAT", getStawka(kStawkaVAT)));
    // Shows the set as stored, without the completion getOdCzegoDopl makes, so an investor's whole
    // set appears here without the kOdKz bit.
    linia(OpisPolaHex("OdCzegoDopl", &fOdCzego[2], 1));
    linia(OpisPolaNapis("OpisDoplaty", OpisDoplaty));
    // The overheads are handed over as objects, not as finished lines of text.
    callback(node, "NarzutyKo", fNarzutyKo.get());
    callback(node, "NarzutyZysk", fNarzutyZysk.get());
    linia(OpisPolaBool("VATzwolniony", VATzwolniony));
    linia(OpisPolaExt("KwotaKosztow", KwotaKosztow));
    linia(OpisPolaExt("KwotaZysku", KwotaZysku));
}

void TPoziomyCenT::OpiszPola(void* node, const TOpisCallback& callback) {
    TPoziomyCen::OpiszPola(node, callback);
    callback(node, OpisPolaExt("StawkaDopR", getStawka(kStawkaDopR)), nullptr);
}

}  // namespace lurax
