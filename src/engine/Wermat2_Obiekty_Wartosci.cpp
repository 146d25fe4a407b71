/*
 * Does the arithmetic on cost breakdowns and on the sets of overhead rates applied to them. A
 * breakdown is walked by index through Kwota(i), and its total is an amount like the others: it
 * follows the components only when Sumuj is called. In a rate set each setter ends in UstawStawke,
 * which rounds, ignores changes that are too small, marks the set as the object's own and tells
 * the owner. Copying and loading write the rates directly, so the owner hears nothing.
 */
#include "engine/Wermat2_Obiekty_Wartosci.h"

#include "core/BlkStream.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"

#include <cmath>
#include <cstring>

namespace lurax {
namespace {

// Rates are fractions, so this step is 0.01 of a percent.
constexpr Extended kKrokStawki = 0.0001L;

}  // namespace

// ---- TWartosci

void TWartosci::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    static const char* const nazwy[kPola] = {"Robocizna   ", "Material    ", "KosztyZakupu", "Sprzet      ",
                                             "KosztyOgolne", "Zysk        ", "Ogolem      "};
    for (int i = 0; i < kPola; ++i) callback(node, OpisPolaExt(nazwy[i], Kwota(i)), nullptr);
}

void TWartosci::Zeruj() {
    for (int i = 0; i < kPola; ++i) {
        Kwota(i) = 0;
        Przekroczenia[i] = false;
    }
}

void TWartosci::Pomnoz(Extended czynnik) {
    for (int i = 0; i < kPola; ++i) Kwota(i) *= czynnik;
}

void TWartosci::Kopiuj(const TWartosci& zrodlo) {
    for (int i = 0; i < kPola; ++i) {
        Kwota(i) = zrodlo.Kwota(i);
        Przekroczenia[i] = zrodlo.Przekroczenia[i];
    }
}

void TWartosci::Sumuj() { Ogolem = Robocizna + Material + KosztyZakupu + Sprzet + KosztyOgolne + Zysk; }

void TWartosci::Dodaj(const TWartosci& inne) {
    for (int i = 0; i < kPola; ++i) Kwota(i) += inne.Kwota(i);
}

void TWartosci::Zaokraglij(bool doPelnych) { ZaokraglijDo(doPelnych ? 1.0L : 0.01L); }

void TWartosci::ZaokraglijDo(Extended krok) {
    for (int i = 0; i < kPola; ++i) lurax::ZaokraglijDo(Kwota(i), krok);
}

void TWartosci::SprawdzZakres(int cyfry, int cyfryM, int cyfryRazem) {
    for (int i = 0; i < kPola; ++i) {
        // Index 1 is the materials and 6 the total. With 3 digits 999.99 fits, while 1000 and
        // -1000 do not.
        const int n = i == 1 ? cyfryM : i == 6 ? cyfryRazem : cyfry;
        Przekroczenia[i] = !MiesciSie(n, Kwota(i));
    }
}

Extended TWartosci::KosztyBezposrednie() const { return Robocizna + Material + Sprzet; }

// With labour 30 and total 120 the target's labour becomes 0.25. The target's own total is not
// written, except in the zero case, where Zeruj clears it together with the flags.
void TWartosci::Udzialy(TWartosci& cel) const {
    if (Ogolem == 0) {
        cel.Zeruj();
        return;
    }
    for (int i = 0; i < kPola - 1; ++i) cel.Kwota(i) = Kwota(i) / Ogolem;
}

void ZaokraglijWartosci(TWartosci& wartosci, int n) {
    for (int i = 0; i < TWartosci::kPola; ++i) ZaokraglijDoMiejsc(wartosci.Kwota(i), n);
}

// A set of 5 adds labour (1) and purchase costs (4). The whole set takes the stored total instead,
// which may differ from the sum of the components after rounding.
Extended SumaOdCzego(const TWartosci& w, TOdCzego zbior, Extended czynnik) {
    if (zbior == kOdCalosci) return w.Ogolem * czynnik;
    Extended suma = 0;
    for (int bit = 0; bit < 6; ++bit)
        if (zbior & (1 << bit)) suma += w.Kwota(bit);
    return suma * czynnik;
}

// ---- TWermatNarzuty

void TWermatNarzuty::Zmieniono() {
    if (fWlasciciel) fWlasciciel->NarzutyZmienione(*this);
}

// The rate is rounded before the comparison, so 0.12344 over a stored 0.1234 is no change. The new
// state is complete before the owner is told, because the owner may read the set during the call.
bool TWermatNarzuty::UstawStawke(int i, Single stawka) {
    ZaokraglijDoSingle(stawka, kKrokStawki);
    if (!Rozne(stawka, fStawki[i])) return false;
    fStawki[i] = stawka;
    fZmienione = true;
    Zmieniono();
    return true;
}

// 0 stands both for no rates at all and for differing ones; StawkiRozne tells them apart by also
// asking for the bases.
Single TWermatNarzuty::getStawka() const {
    Single wspolna = 0;
    for (Single s : fStawki) {
        if (s == 0) continue;
        if (wspolna == 0) wspolna = s;
        else if (s != wspolna) return 0;
    }
    return wspolna;
}

TOdCzego TWermatNarzuty::getOdCzego() const {
    TOdCzego zbior = 0;
    for (int i = 0; i < 5; ++i)
        if (fStawki[i] != 0) zbior |= static_cast<TOdCzego>(1 << i);
    return zbior;
}

// The owner is told once per changed rate, so during these calls it can see a set that is only
// partly updated.
void TWermatNarzuty::UstawStawki(TOdCzego zbior, Single stawka) {
    for (int i = 0; i < 5; ++i) UstawStawke(i, (zbior & (1 << i)) ? stawka : 0.0f);
}

void TWermatNarzuty::setStawka(Single stawka) {
    ZaokraglijDoSingle(stawka, kKrokStawki);
    // The bases exist only as non-zero rates. Setting 0 therefore loses them, and the next
    // non-zero rate goes on labour alone.
    const TOdCzego zbior = getOdCzego();
    UstawStawki(zbior ? zbior : TOdCzego(kOdR), stawka);
}

// The common rate is read before any rate is overwritten. If it is 0, the new bases leave no
// trace.
void TWermatNarzuty::setOdCzego(TOdCzego zbior) {
    if (zbior != getOdCzego()) UstawStawki(zbior, getStawka());
}

bool TWermatNarzuty::StawkiRozne() const { return getStawka() == 0 && getOdCzego() != 0; }

// The rates are widened back onto their 0.0001 step first: as singles they carry a binary
// error (0.7 is 0.69999999) that would otherwise decide grosze of large amounts.
Extended TWermatNarzuty::Kwota(const TWartosci& w) const {
    auto s = [this](int i) { return ZaokraglonaDo(fStawki[i], kKrokStawki); };
    return w.Robocizna * s(0) + w.Material * s(1) + w.KosztyZakupu * s(2) + w.Sprzet * s(3) + w.KosztyOgolne * s(4);
}

// `Zmienione` is not compared: an inherited set and an own set with the same rates are equal.
bool TWermatNarzuty::Rowne(const TWermatNarzuty& inne) const {
    for (int i = 0; i < 5; ++i)
        if (Rozne(fStawki[i], inne.fStawki[i])) return false;
    return true;
}

// The owner is not copied; each set goes on reporting to its own.
void TWermatNarzuty::Kopiuj(const TWermatNarzuty& zrodlo, bool zFlaga) {
    for (int i = 0; i < 5; ++i) fStawki[i] = zrodlo.fStawki[i];
    fZmienione = zFlaga && zrodlo.fZmienione;
}

void TWermatNarzuty::WczytajStawke(TOdCzego zbior, Single stawka) {
    ZaokraglijDoSingle(stawka, kKrokStawki);
    for (int i = 0; i < 5; ++i) fStawki[i] = (zbior & (1 << i)) ? stawka : 0.0f;
    fZmienione = true;
}

// Only the flag is dropped here. The rates stay as they are until something else writes them.
void TWermatNarzuty::KasujZmienione() {
    if (!fZmienione) return;
    fZmienione = false;
    Zmieniono();
}

// A set is stored as its flag byte and five rates; every group and item has three, so a
// set moves in one transfer.
namespace {

constexpr std::size_t kBajtowZestawu = 1 + 5 * sizeof(Single);

void ZapiszZestaw(TStream& stream, bool zmienione, const Single (&stawki)[5]) {
    char bajty[kBajtowZestawu];
    bajty[0] = zmienione ? 1 : 0;
    // The rates start at offset 1, which is not aligned for a single, so they are copied as bytes.
    std::memcpy(bajty + 1, stawki, sizeof stawki);
    BlkWrite(stream, bajty, kBajtowZestawu);
}

}  // namespace

// The rates are taken exactly as stored, without rounding to the step.
void TWermatNarzuty::Wczytaj(TStream& stream) {
    char bajty[kBajtowZestawu];
    BlkRead(stream, bajty, kBajtowZestawu);
    fZmienione = bajty[0] != 0;
    std::memcpy(fStawki, bajty + 1, sizeof fStawki);
}

void TWermatNarzuty::Zapisz(TStream& stream) const { ZapiszZestaw(stream, fZmienione, fStawki); }

void TWermatNarzuty::ZapiszDziedziczone(TStream& stream) const { ZapiszZestaw(stream, false, fStawki); }

std::string TWermatNarzuty::Opis() const {
    // A set without any rate also ends here and gives "0,0%".
    if (!StawkiRozne()) return FixStr1(Extended(getStawka()) * 100) + "%";
    static const char* const litery[5] = {"R", "M", "T", "S", "Ko"};
    std::string opis;
    bool ujete[5] = {};
    for (int i = 0; i < 5; ++i) {
        // With R and S at 0.125 and M at 0.1, the first pass collects R and S and marks both, the
        // second takes M, and S is skipped when its turn comes.
        if (fStawki[i] == 0 || ujete[i]) continue;
        std::string grupa;
        for (int j = i; j < 5; ++j) {
            if (fStawki[j] != fStawki[i]) continue;
            ujete[j] = true;
            if (!grupa.empty()) grupa += ',';
            grupa += litery[j];
        }
        // A trailing ",0" is cut in this form only; a common rate keeps it.
        std::string procent = FixStr1(Extended(fStawki[i]) * 100);
        if (procent.size() >= 2 && procent.compare(procent.size() - 2, 2, ",0") == 0)
            procent.resize(procent.size() - 2);
        if (!opis.empty()) opis += "  ";
        opis += grupa + ":" + procent + "%";
    }
    return opis;
}

void TWermatNarzuty::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisPolaBool("Zmienione ", fZmienione), nullptr);
    static const char* const nazwy[5] = {"StawkaOdR ", "StawkaOdM ", "StawkaOdKz", "StawkaOdS ", "StawkaOdKo"};
    for (int i = 0; i < 5; ++i) callback(node, OpisPolaExt(nazwy[i], fStawki[i]), nullptr);
}

}  // namespace lurax
