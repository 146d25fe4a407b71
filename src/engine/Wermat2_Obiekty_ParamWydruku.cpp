/*
 * Keeps one set of elements, one order and three attachment texts for each side (P, T, I), and
 * beside them switches, parameters, header texts and styles that the sides share. Calls that take
 * no side ask Strona(), so a change of the owner's mode changes which set, order and attachments
 * they reach, and no data moves. Numbers are 1-based outside and become index n - 1 inside. Order
 * and set are tied: NormalizujStrone repairs the order and then cuts the set to it. OznaczZmiany
 * compares with a previous object and records the stale printouts.
 */
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "core/SysUtils.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lurax {
namespace {

// Numbers missing from the table, such as 6 to 9, are 0 after DomyslneOpcje. Entries 14 and 26 are
// inverted: 26 is on by default, so its key KalkLinieNagl falls back to false. Switches 4 and 5
// have no settings key.
constexpr TOpcjaWydruku kOpcjeWydruku[] = {
    {2, "SymbolKoszt", "JestSymbolKoszt", true, false},
    {3, "DataJest", "JestData", true, false},
    {4, "DataZmiana", nullptr, false, false},
    {5, "Slepy", nullptr, false, false},
    {10, "TabTylkoOgolem", "TabTylkoOgolem", false, false},
    {11, "TabNazwyOsobno", "TabNazwyOsobno", false, false},
    {12, "TabRozbicieCR", "TabRozbicieCRupr", false, false},
    {13, "TabRozbicieKonc", "TabRozbicieOgolem", false, false},
    {14, "TabPodgrupy", "TabBrakPodGrup", true, true},
    {15, "TabWskazniki", "TabWskazniki", false, false},
    {20, "KalkSymbPoz", "KalkSymbPoz", true, false},
    {21, "KalkNumSpec", "KalkNumSpec", true, false},
    {22, "KalkOpisyPoz", "KalkOpisyPoz", false, false},
    {23, "KalkSklad", "KalkSklad", false, false},
    {24, "KalkNagSklad", "KalkNagSklad", false, false},
    {25, "KalkRuszt", "KalkRuszt", false, false},
    {26, "KalkNagPoz", "KalkLinieNagl", true, true},
    {27, "KalkGrupyStr", "KalkGrupyStr", false, false},
    {28, "KalkUprLinie", "KalkUprLinie", false, false},
    {29, "KalkPodGrStr", "KalkPodGrStr", false, false},
    {30, "PrzedSymbPoz", "PrzedSymbPoz", true, false},
    {31, "PrzedNumSpec", "PrzedNumSpec", true, false},
    {32, "PrzedOpisyPoz", "PrzedOpisyPoz", false, false},
    {33, "PrzedSklad", "PrzedSkladniki", true, false},
    {34, "PrzedNagSklad", "PrzedNaglSklad", true, false},
    {35, "PrzedRuszt", "PrzedRusztowania", true, false},
    {36, "PrzedWspRMS", "PrzedWspRMS", false, false},
    {37, "PrzedPodGrStr", "PrzedPodGrStr", false, false},
    {38, "PrzedGrupyStr", "PrzedGrupyStr", false, false},
    {39, "PrzedNaklady", "PrzedNaklady", false, false},
    {40, "LimitR", "LimitR", true, false},
    {41, "LimitM", "LimitM", true, false},
    {42, "LimitS", "LimitS", true, false},
    {43, "LimitCR", "LimitCR", false, false},
    {44, "LimitWartosci", "LimitWartosci", true, false},
    {45, "LimitGrupy", "LimitGrupy", false, false},
};

constexpr TParamWydruku::TKolejnosc kDomyslnaP = {1, 8, 2, 4, 5, 3};
constexpr TParamWydruku::TKolejnosc kDomyslnaT = {1, 8, 2, 3, 4, 5, 6, 7};
constexpr std::int32_t kDomyslneParametry[7] = {20, 10, 15, 25, 84, 2, 0};
const char* const kNazwyParametrow[7] = {"MargLewy",   "MargPrawy", "MargGorny",   "MargDolny",
                                         "LiniiNaStr", "LimitDokl", "KalkRozwScal"};

std::uint16_t Elementy(std::initializer_list<int> el) {
    std::uint16_t z = 0;
    for (int n : el) z |= ElementWyd(n);
    return z;
}

// The texts of the attachments 9..11 by side: P 11..13, T 5..7, I 8..10.
int TekstZalacznika(TParamWydruku::TStrona s, int element) {
    // Indexed by TStrona, hence the order P, T, I. The result is a 1-based text number: side T
    // with element 10 gives 5 + 10 - 9 = 6, stored in fTeksty[5].
    static constexpr int kPierwszy[3] = {11, 5, 8};
    return kPierwszy[s] + element - 9;
}

bool Zawiera(const TParamWydruku::TKolejnosc& k, int element) {
    return std::find(k.begin(), k.end(), element) != k.end();
}

}  // namespace

std::span<const TOpcjaWydruku> OpcjeWydruku() { return kOpcjeWydruku; }

TParamWydruku::TParamWydruku(TWermat2* wlasciciel) : TWermatObj("$PARWYD$"), fWlasciciel(wlasciciel) { Domyslne(); }

TParamWydruku::~TParamWydruku() = default;

std::unique_ptr<TParamWydruku> TParamWydruku::CreateKopia(TWermat2* wlasciciel, const TParamWydruku& inne) {
    auto p = std::make_unique<TParamWydruku>(wlasciciel);
    p->Assign(inne);
    return p;
}

TParamWydruku::TStrona TParamWydruku::Strona() const {
    if (fWlasciciel && fWlasciciel->getTrybPrzedmiar()) return kStronaP;
    return !fWlasciciel || fWlasciciel->JestT() ? kStronaT : kStronaI;
}

void TParamWydruku::Domyslne() {
    fZakres[kStronaP] = Elementy({1, 2, 4});
    fZakres[kStronaT] = fZakres[kStronaI] = Elementy({1, 2, 3, 4, 5});
    fKolejnosc[kStronaP] = kDomyslnaP;
    fKolejnosc[kStronaT] = fKolejnosc[kStronaI] = kDomyslnaT;
    // Cleared before DomyslneOpcje, which writes the two header lines; in the other order they
    // would be lost.
    for (auto& t : fTeksty) t.clear();
    DomyslneOpcje();
}

// Resets only what the sides share; sets, orders and attachment texts stay. DataWydruku stays too,
// but with switch 4 off again getDataWydruku ignores it and returns today.
void TParamWydruku::DomyslneOpcje() {
    for (auto& o : fOpcje) o = 0;
    for (const auto& o : kOpcjeWydruku) fOpcje[o.Nr - 1] = o.Domyslna;
    for (auto& p : fParametry) p = 0;
    std::copy(std::begin(kDomyslneParametry), std::end(kDomyslneParametry), fParametry);
    fTeksty[kNagFirmy1 - 1] = DomyslnyNaglowek1;
    fTeksty[kNagFirmy2 - 1] = DomyslnyNaglowek2;
    fTeksty[kKosztorysant - 1].clear();
    KalkTypWydr = 0;
    fStyle.clear();
    ZmienioneWyd = kMaskaElementow;
}

void TParamWydruku::Assign(const TParamWydruku& z) {
    if (&z == this) return;
    for (int s = 0; s < 3; ++s) {
        fZakres[s] = z.fZakres[s];
        fKolejnosc[s] = z.fKolejnosc[s];
    }
    for (int i = 0; i < kTeksty; ++i) fTeksty[i] = z.fTeksty[i];
    AssignOpcje(z);
}

// Type 0 is the fallback for a type that does not fit; without an estimate the type passes
// unchanged. Type 2 for a traditional estimate outside bill-of-quantities mode becomes 0, but
// stays 2 when slepy is true.
std::uint8_t TParamWydruku::DopasujKalkTyp(std::uint8_t typ, const TWermat2* k, bool slepy) {
    if (!k) return typ;
    if (typ == 1 && k->getTrybPrzedmiar()) return 0;
    if (typ == 2 && !k->getTrybPrzedmiar() && k->JestTradycyjny() && !slepy) return 0;
    return typ;
}

void TParamWydruku::AssignOpcje(const TParamWydruku& z) {
    if (&z == this) return;
    std::copy(std::begin(z.fOpcje), std::end(z.fOpcje), fOpcje);
    std::copy(std::begin(z.fParametry), std::end(z.fParametry), fParametry);
    for (int i = 0; i < 3; ++i) fTeksty[i] = z.fTeksty[i];
    DataWydruku = z.DataWydruku;
    // Must follow the copy of fOpcje, because the blind switch is read from this object. The type
    // is fitted to this owner, so it can differ from the one in z.
    KalkTypWydr = DopasujKalkTyp(z.KalkTypWydr, fWlasciciel, getOpcjaSurowa(kOpcjaSlepy));
    fStyle = z.fStyle;
    ZmienioneWyd = z.ZmienioneWyd;
    ZmianaKolejn = z.ZmianaKolejn;
    ZmianaStylow = z.ZmianaStylow;
    ZmianaMarg = z.ZmianaMarg;
    ZmianaWart = z.ZmianaWart;
}

// ---- Orders

int TParamWydruku::getKolejnosc(int pozycja) const {
    return pozycja >= 1 && pozycja <= kPozycje ? getKolejnosci()[pozycja - 1] : 0;
}

// Counts filled slots wherever they stand. DodajZalacznik uses the count as the index of the first
// free slot, which holds only while the order is packed, as NormalizujKolejnosc leaves it.
int TParamWydruku::IloscKolejnosci() const {
    const auto& k = getKolejnosci();
    return static_cast<int>(std::count_if(k.begin(), k.end(), [](std::uint8_t e) { return e != 0; }));
}

void TParamWydruku::PrzesunElement(int z, int na) {
    if (z < 1 || z > kPozycje || na < 1 || na > kPozycje || z == na) return;
    auto& k = fKolejnosc[Strona()];
    // Rotates just the stretch between the two positions, so the rest keep their places. In 1, 8,
    // 2, 4 moving 1 to 3 gives 8, 2, 1, 4, and moving 3 to 1 gives 2, 1, 8, 4.
    if (z < na) std::rotate(k.begin() + (z - 1), k.begin() + z, k.begin() + na);
    else std::rotate(k.begin() + (na - 1), k.begin() + (z - 1), k.begin() + z);
}

// Appends the lowest attachment number not yet in the current side's order and returns it, or
// returns 0 when all three are there or no slot is free. The element's bit in fZakres is not set
// here.
int TParamWydruku::DodajZalacznik() {
    auto& k = fKolejnosc[Strona()];
    const int n = IloscKolejnosci();
    if (n >= kPozycje) return 0;
    for (int e = 9; e <= 11; ++e) {
        if (Zawiera(k, e)) continue;
        k[n] = static_cast<std::uint8_t>(e);
        return e;
    }
    return 0;
}

void TParamWydruku::UsunZalacznik(int pozycja) {
    if (pozycja < 1 || pozycja > kPozycje) return;
    // Runs before the order is touched, because it raises Exception for anything but elements 9 to
    // 11: a position that holds 3, or is empty, leaves text and order as they were.
    setZalacznik(getKolejnosc(pozycja), std::string());
    auto& k = fKolejnosc[Strona()];
    std::copy(k.begin() + pozycja, k.end(), k.begin() + (pozycja - 1));
    k[kPozycje - 1] = 0;
}

// Zeroes repeats, zeroes elements foreign to the side, packs the rest to the left and inserts
// missing defaults. For P the order 2, 9, 2, 7 loses the second 2 and the 7, packs to 2, 9 and
// ends as 1, 8, 2, 4, 5, 3, 9. An empty order becomes the default one.
void TParamWydruku::NormalizujKolejnosc(TKolejnosc& k, TStrona strona) {
    TKolejnosc wzor = strona == kStronaP ? kDomyslnaP : kDomyslnaT;
    bool byl[2][16] = {};
    for (int i = 0; i < kPozycje; ++i) {
        for (auto [tab, b] : {std::pair{&k, byl[0]}, std::pair{&wzor, byl[1]}}) {
            std::uint8_t& e = (*tab)[i];
            // Values above 15 would overrun the 16 flags, so they are passed over here; the next
            // loop drops them, as no default order holds them.
            if (e == 0 || e > 15) continue;
            if (b[e]) e = 0;
            else b[e] = true;
        }
    }
    // Attachments are in no default order but are the user's own elements: they stay where
    // they stand (repeats were dropped above).
    for (auto& e : k)
        if (e != 0 && !Zawiera(wzor, e) && (e < 9 || e > 11)) e = 0;
    TKolejnosc zwarta{};
    int n = 0;
    for (std::uint8_t e : k)
        if (e != 0) zwarta[n++] = e;
    for (int i = 0; i < kPozycje; ++i) {
        const std::uint8_t e = wzor[i];
        if (e == 0 || Zawiera(zwarta, e)) continue;
        // Shifts the tail right to free slot i. No element falls off the end, since 8 defaults and
        // 3 attachments fill at most 11 of 12 slots. The earlier defaults are already in, so at
        // least i slots are filled and no gap arises.
        std::copy_backward(zwarta.begin() + i, zwarta.end() - 1, zwarta.end());
        zwarta[i] = e;
    }
    k = zwarta;
}

// The order goes first, since the set is then cut to the elements found in it: bit 9 without
// attachment 9 in the order is cleared. Bits are never added, so an inserted default joins the
// order but not the set.
void TParamWydruku::NormalizujStrone(TStrona strona) {
    NormalizujKolejnosc(fKolejnosc[strona], strona);
    std::uint16_t z = 0;
    for (std::uint8_t e : fKolejnosc[strona])
        if (e != 0 && e < 16) z |= ElementWyd(e);
    fZakres[strona] &= z;
}

// ---- Switches, parameters, texts

bool TParamWydruku::getOpcja(int n) const {
    // Switch 10 masks others on reading: while it is on, 11 to 13 read as off, and while it is
    // off, 15 does. Their stored values survive and count again once 10 changes back.
    if (n >= 11 && n <= 13 && getOpcjaSurowa(10)) return false;
    if (n == 15 && !getOpcjaSurowa(10)) return false;
    return getOpcjaSurowa(n);
}

void TParamWydruku::setOpcja(int n, bool wartosc) {
    if (n >= 1 && n <= kOpcje) fOpcje[n - 1] = wartosc;
}

std::int32_t TParamWydruku::getParametr(int n) const { return n >= 1 && n <= kParametry ? fParametry[n - 1] : 0; }

void TParamWydruku::setParametr(int n, std::int32_t wartosc) {
    if (n >= 1 && n <= kParametry) fParametry[n - 1] = wartosc;
}

std::string TParamWydruku::getTekst(int n) const { return n >= 1 && n <= kTeksty ? fTeksty[n - 1] : std::string(); }

void TParamWydruku::setTekst(int n, const std::string& tekst) {
    if (n >= 1 && n <= kTeksty) fTeksty[n - 1] = tekst;
}

TDateTime TParamWydruku::getDataWydruku() const {
    return getOpcjaSurowa(kOpcjaDataZmiana) ? DataWydruku : std::floor(Now());
}

std::string TParamWydruku::getZalacznik(int element) const {
    if (element < 9 || element > 11) throw Exception(std::string("TParamWydruku.getZalacznik - błędny parametr"_cpv));
    return fTeksty[TekstZalacznika(Strona(), element) - 1];
}

void TParamWydruku::setZalacznik(int element, const std::string& tekst) {
    if (element < 9 || element > 11) throw Exception(std::string("TParamWydruku.setZalacznik - błędny parametr"_cpv));
    fTeksty[TekstZalacznika(Strona(), element) - 1] = tekst;
}

// Packs the style into one value: font name, '$', eight hex digits of colour, '^' and one hex
// digit of style bits. Colour 255 with style 3 ends the value in $000000FF^3. The mask keeps the
// style to the single digit getStyl reads.
void TParamWydruku::setStyl(std::string_view nazwa, const TStylWydruku& styl) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "$%08X^%X", static_cast<unsigned>(styl.Kolor),
                  static_cast<unsigned>(styl.Styl & 15));
    IniSetValue(fStyle, nazwa, styl.Czcionka + buf);
}

// Returns false and leaves styl alone when the name has no entry. A value without '$' is just a
// font name; colour and style are then 0, as is a part that does not parse.
bool TParamWydruku::getStyl(std::string_view nazwa, TStylWydruku& styl) const {
    std::string w;
    if (!IniFindValue(fStyle, nazwa, w)) return false;
    const auto dolar = w.find('$');
    styl.Czcionka = w.substr(0, dolar);
    styl.Kolor = 0;
    styl.Styl = 0;
    if (dolar == std::string::npos) return true;
    std::int32_t kolor = 0;
    if (TryStrToInt("$" + w.substr(dolar + 1, 8), kolor)) styl.Kolor = static_cast<std::uint32_t>(kolor);
    if (const auto d = w.find('^', dolar); d != std::string::npos && d + 1 < w.size()) {
        std::int32_t s = 0;
        if (TryStrToInt("$" + w.substr(d + 1, 1), s)) styl.Styl = static_cast<std::uint8_t>(s);
    }
    return true;
}

void TParamWydruku::AssignStyle(const TParamWydruku* inne) {
    if (inne) fStyle = inne->fStyle;
    else fStyle.clear();
}

// ---- Comparison

bool TParamWydruku::OznaczZmiany(const TParamWydruku& stare) {
    const TStrona s = Strona();
    // Both helpers compare through getOpcja, so masking counts. With 12 stored as on, turning 10
    // on changes what 12 reads as, and that alone marks elements 1 to 8 and sets ZmianaWart.
    auto opcjeRowne = [&](std::initializer_list<int> nr) {
        for (int n : nr)
            if (getOpcja(n) != stare.getOpcja(n)) return false;
        return true;
    };
    auto zakresOpcji = [&](int od, int doN) {
        for (int n = od; n <= doN; ++n)
            if (getOpcja(n) != stare.getOpcja(n)) return false;
        return true;
    };
    std::uint16_t oznaczone = 0;
    // A change in any of these marks elements 1 to 8 at once, in the set or not; the finer checks
    // below run only when none of them changed.
    if (!opcjeRowne({kOpcjaSymbolKoszt, kOpcjaDataJest, kOpcjaSlepy, 12}) ||
        getDataWydruku() != stare.getDataWydruku() || getTekst(1) != stare.getTekst(1) ||
        getTekst(2) != stare.getTekst(2) || getTekst(3) != stare.getTekst(3)) {
        oznaczone = Elementy({1, 2, 3, 4, 5, 6, 7, 8});
    } else {
        // An element that entered or left the set is stale: from {1, 2, 4} to {1, 2, 5} is 22 ^ 38
        // = 48, elements 4 and 5.
        oznaczone = static_cast<std::uint16_t>(fZakres[s] ^ stare.fZakres[s]);
        if (!opcjeRowne({10, 11, 13, 15, 14})) oznaczone |= ElementWyd(2);
        if (!zakresOpcji(20, 29) || getParametr(kKalkRozwScal) != stare.getParametr(kKalkRozwScal) ||
            KalkTypWydr != stare.KalkTypWydr)
            oznaczone |= ElementWyd(3);
        if (!zakresOpcji(30, 39)) oznaczone |= ElementWyd(4);
        if (!zakresOpcji(40, 45) || getParametr(kLimitDokl) != stare.getParametr(kLimitDokl))
            oznaczone |= ElementWyd(5);
    }
    for (int e = 9; e <= 11; ++e)
        if (getZalacznik(e) != stare.getZalacznik(e)) oznaczone |= ElementWyd(e);
    // Stale marks add up over calls, while the four flags below are set afresh each time. The
    // result looks at this call's marks only, so older ones do not make it true.
    ZmienioneWyd |= oznaczone;
    ZmianaKolejn = fKolejnosc[s] != stare.fKolejnosc[s];
    ZmianaStylow = getParametr(kLiniiNaStr) != stare.getParametr(kLiniiNaStr) || fStyle != stare.fStyle;
    ZmianaMarg = false;
    for (int n = kMargLewy; n <= kMargDolny; ++n) ZmianaMarg |= getParametr(n) != stare.getParametr(n);
    ZmianaWart = getOpcja(12) != stare.getOpcja(12);
    return oznaczone != 0 || ZmianaKolejn || ZmianaStylow || ZmianaMarg || ZmianaWart;
}

// ---- Dump

void TParamWydruku::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    auto linia = [&](const std::string& t) { callback(node, t, nullptr); };
    const char* zakresy[3] = {"ZakresP", "ZakresT", "ZakresI"};
    for (int s = 0; s < 3; ++s) linia(OpisPolaHex(zakresy[s], &fZakres[s], 2));
    const char* kolejnosci[3] = {"KolejnoscP", "KolejnoscT", "KolejnoscI"};
    for (int s = 0; s < 3; ++s) linia(OpisPolaHex(kolejnosci[s], fKolejnosc[s].data(), kPozycje));
    // Shows the stored switches, not what getOpcja makes of them under switch 10.
    for (const auto& o : kOpcjeWydruku) linia(OpisPolaBool(o.Nazwa, getOpcjaSurowa(o.Nr)));
    linia(OpisPolaData("DataWydruku", DataWydruku));
    std::string typ;
    NazwaTypuKalkulacji(KalkTypWydr, typ);
    // The viewer reads every line in the estimate's letter code; the name is cp1250.
    linia(OpisPolaStr("KalkTypWydr", NaKodWewn(typ)));
    for (int n = 1; n <= 7; ++n) linia(OpisPolaInt(kNazwyParametrow[n - 1], getParametr(n)));
    linia(OpisPolaNapis("NagFirmy1", getTekst(1)));
    linia(OpisPolaNapis("NagFirmy2", getTekst(2)));
    linia(OpisPolaNapis("Kosztorysant", getTekst(3)));
    const std::pair<const char*, int> zal[] = {{"ZalacznikP", 11}, {"ZalacznikT", 5}, {"ZalacznikI", 8}};
    for (const auto& [nazwa, od] : zal)
        for (int i = 0; i < 3; ++i) linia(OpisPolaNapis(std::string(nazwa) + std::to_string(i + 1), getTekst(od + i)));
    for (size_t i = 0; i < fStyle.size(); ++i) linia("fStyle[" + std::to_string(i) + "] = " + fStyle[i]);
    linia(OpisPolaHex("ZmienioneWyd", &ZmienioneWyd, 2));
    linia(OpisPolaBool("ZmianaKolejn", ZmianaKolejn));
    linia(OpisPolaBool("ZmianaStylow", ZmianaStylow));
    linia(OpisPolaBool("ZmianaMarg", ZmianaMarg));
    linia(OpisPolaBool("ZmianaWart", ZmianaWart));
}

}  // namespace lurax
