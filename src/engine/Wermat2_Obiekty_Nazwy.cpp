/*
 * Holds the descriptive texts of an estimate as fifteen numbered fields plus a comment and a CPV
 * symbol and name. The setters store a text as given and report a change to the owner only when it
 * differs, while the getters strip trailing blanks. Clearing, copying and block reading write the
 * fields directly and report nothing. The dictionary methods fill the texts, store them or compare
 * them, using the estimate's symbol as the key and card numbers to find the three parties. A flag
 * chooses between a plain name and the split description, and it also decides what goes into the
 * container header.
 */
#include "engine/Wermat2_Obiekty_Nazwy.h"

#include "core/BlkStream.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"

#include <array>
#include <string>
#include <string_view>

namespace lurax {
namespace {

// Labels in the order of the text numbers: entry i - 1 names text i. A change to the enum must be
// matched here.
constexpr const char* kNazwyPol[TNazwyKoszt::kPola] = {
    "ProstaNazwa", "Budowa",      "Obiekt",      "RodzajRobot", "Lokaliz1",
    "Lokaliz2",    "ZamawNazwa1", "ZamawNazwa2", "ZamawAdres",  "WykonNazwa1",
    "WykonNazwa2", "WykonAdres",  "SporzNazwa1", "SporzNazwa2", "SporzAdres",
};
constexpr int kMaksNaglowka = 59;

void ZapiszDoNaglowka(TStream& stream, std::string_view tekst) {
    // Blanks go first, so they do not use up the limit: a text of 70 characters ending in 15
    // blanks is kept whole at 55. The cut comes before the conversion to the internal letter code.
    std::string t = BezSpacjiNaKoncu(tekst);
    if (t.size() > kMaksNaglowka) t.resize(kMaksNaglowka);
    BlkWriteStr(stream, NaKodWewn(t));
}

}  // namespace

TNazwyKoszt::TNazwyKoszt(TWermat2* wlasciciel) : TWermatObj("$NAZWY$"), fWlasciciel(wlasciciel) { Wyczysc(); }

std::unique_ptr<TNazwyKoszt> TNazwyKoszt::CreateKopia(TWermat2* wlasciciel, const TNazwyKoszt& inne) {
    auto n = std::make_unique<TNazwyKoszt>(wlasciciel);
    n->Assign(inne);
    return n;
}

// Leaves the card numbers and the difference flags as they were.
void TNazwyKoszt::Wyczysc() {
    fPodzialBudObRR = true;
    for (auto& p : fPola) p.clear();
    fKomentarz.clear();
    fCPVsymbol.clear();
    fCPVnazwa.clear();
}

// The owner, the card numbers and the difference flags are not copied, so a copy keeps the owner
// given to its constructor.
void TNazwyKoszt::Assign(const TNazwyKoszt& inne) {
    fPodzialBudObRR = inne.fPodzialBudObRR;
    for (int i = 0; i < kPola; ++i) fPola[i] = inne.fPola[i];
    fKomentarz = inne.fKomentarz;
    fCPVsymbol = inne.fCPVsymbol;
    fCPVnazwa = inne.fCPVnazwa;
}

// Compares the texts as stored, so a trailing blank counts as a difference here although the
// getters hide it.
bool TNazwyKoszt::Rowne(const TNazwyKoszt& inne) const {
    if (fPodzialBudObRR != inne.fPodzialBudObRR) return false;
    for (int i = 0; i < kPola; ++i)
        if (fPola[i] != inne.fPola[i]) return false;
    return fKomentarz == inne.fKomentarz && fCPVsymbol == inne.fCPVsymbol && fCPVnazwa == inne.fCPVnazwa;
}

void TNazwyKoszt::Zmieniono() {
    if (fWlasciciel) fWlasciciel->Changed(this, kZmianaTekstow, kMaskaEl1do8);
}

std::string TNazwyKoszt::SymbolKosztorysu() const {
    return fWlasciciel ? fWlasciciel->SymbolBezKresek() : std::string();
}

void TNazwyKoszt::setPodzialBudObRR(bool wartosc) {
    if (wartosc == fPodzialBudObRR) return;
    fPodzialBudObRR = wartosc;
    Zmieniono();
}

std::string TNazwyKoszt::getPole(int n) const {
    // Text numbers start at 1 and the array at 0; a number outside the range reads as empty.
    if (n < 1 || n > kPola) return {};
    return BezSpacjiNaKoncu(fPola[n - 1]);
}

void TNazwyKoszt::setPole(int n, const std::string& tekst) {
    // A number out of range is ignored silently. The comparison uses the stored text, so adding or
    // removing only trailing blanks is still a change.
    if (n < 1 || n > kPola || fPola[n - 1] == tekst) return;
    fPola[n - 1] = tekst;
    Zmieniono();
}

std::string TNazwyKoszt::getKomentarz() const { return BezSpacjiNaKoncu(fKomentarz); }
std::string TNazwyKoszt::getCPVsymbol() const { return BezSpacjiNaKoncu(fCPVsymbol); }
std::string TNazwyKoszt::getCPVnazwa() const { return BezSpacjiNaKoncu(fCPVnazwa); }

void TNazwyKoszt::setKomentarz(const std::string& tekst) {
    if (tekst == fKomentarz) return;
    fKomentarz = tekst;
    Zmieniono();
}

void TNazwyKoszt::setCPVsymbol(const std::string& tekst) {
    if (tekst == fCPVsymbol) return;
    fCPVsymbol = tekst;
    Zmieniono();
}

void TNazwyKoszt::setCPVnazwa(const std::string& tekst) {
    if (tekst == fCPVnazwa) return;
    fCPVnazwa = tekst;
    Zmieniono();
}

std::string TNazwyKoszt::getNazwa() const { return getPole(fPodzialBudObRR ? kRodzajRobot : kProstaNazwa); }

// Lines "A", "", "C" give "A", two CRs and "C", so an empty middle line keeps its place. An empty
// first line adds no separator.
std::string TNazwyKoszt::getFirma(int n) const {
    std::string wynik;
    for (int i = n; i < n + 3; ++i) {
        if (!wynik.empty()) wynik += '\r';
        wynik += getPole(i);
    }
    // Separators of empty trailing parts carry nothing: a party with only its second line
    // filled reads as that line alone.
    while (!wynik.empty() && wynik.back() == '\r') wynik.pop_back();
    return wynik;
}

// The line break is there even when both lines are empty, so the result is never an empty string.
std::string TNazwyKoszt::getLokalizacja() const { return getPole(kLokaliz1) + "\r\n" + getPole(kLokaliz2); }

// Takes the first two lines and drops the rest. Each line that differs reports its own change, so
// one call can report two.
void TNazwyKoszt::setLokalizacja(const std::string& tekst) {
    setPole(kLokaliz1, LiniaNr(1, tekst));
    setPole(kLokaliz2, LiniaNr(2, tekst));
}

std::string TNazwyKoszt::getOpis(int maks) const {
    const std::array<std::string, 3> czesci = {getPole(kBudowa), getPole(kObiekt), getPole(kRodzajRobot)};
    return PolaczTeksty(czesci, " / ", "...", 80, maks);
}

void TNazwyKoszt::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisPolaBool("PodzialBudObRR", fPodzialBudObRR), nullptr);
    // Descriptions travel in the internal letter code, and these texts are held in cp1250.
    auto napis = [](std::string_view nazwa, const std::string& tekst) {
        return NaKodWewn(OpisPolaNapis(nazwa, tekst));
    };
    for (int i = 1; i <= kPola; ++i) callback(node, napis(kNazwyPol[i - 1], getPole(i)), nullptr);
    callback(node, napis("Komentarz", getKomentarz()), nullptr);
    callback(node, napis("CPVsymbol", getCPVsymbol()), nullptr);
    callback(node, napis("CPVnazwa", getCPVnazwa()), nullptr);
}

// ---- Dictionary

void TNazwyKoszt::WczytajZeSlownika(ISlownikNazw& slownik, IKartyFirm& karty) {
    const std::string symbol = SymbolKosztorysu();
    // This also drops the comment and the CPV texts and turns the split description on, so
    // KartyFirm below is called with true.
    Wyczysc();
    setPole(kBudowa, slownik.Nazwa(symbol, 1));
    setPole(kObiekt, slownik.Nazwa(symbol, 3));
    setLokalizacja(slownik.Nazwa(symbol, 2));
    // The card numbers are output arguments. They stay in the public members, from where
    // ZapiszDoSlownika writes them back.
    slownik.KartyFirm(symbol, fPodzialBudObRR, KartaZamaw, KartaWykon, KartaSporz);
    // Each party is paired with the first of its three consecutive text numbers; the contractor's
    // start at 10, so its card fills 10, 11 and 12.
    const std::pair<std::int32_t, int> strony[] = {
        {KartaZamaw, kZamawNazwa1}, {KartaWykon, kWykonNazwa1}, {KartaSporz, kSporzNazwa1}};
    for (const auto& [nr, pole] : strony) {
        TKartaFirmy karta;
        // A party without a card, or whose card is not found, keeps the empty texts left by
        // Wyczysc.
        if (nr == 0 || !karty.ZnajdzKarte(nr, karta)) continue;
        setPole(pole, karta.Nazwa1);
        setPole(pole + 1, karta.Nazwa2);
        setPole(pole + 2, karta.AdresPelny);
    }
}

void TNazwyKoszt::ZapiszDoSlownika(ISlownikNazw& slownik, bool wymus) {
    const std::string symbol = SymbolKosztorysu();
    if (fPodzialBudObRR) {
        // Without wymus only a missing name is filled in, so existing dictionary entries survive.
        // The location has no test of its own: it is written together with the construction name.
        if (wymus || slownik.Nazwa(symbol, 1).empty()) {
            slownik.ZapiszNazwe(symbol, 1, getPole(kBudowa));
            slownik.ZapiszNazwe(symbol, 2, getLokalizacja());
        }
        if (wymus || slownik.Nazwa(symbol, 3).empty()) slownik.ZapiszNazwe(symbol, 3, getPole(kObiekt));
    }
    // Card numbers are written on every call, whatever the flag or wymus says.
    slownik.ZapiszKarty(symbol, KartaZamaw, KartaWykon, KartaSporz);
}

bool TNazwyKoszt::PorownajZeSlownikiem(ISlownikNazw& slownik, IKartyFirm& karty) {
    const std::string symbol = SymbolKosztorysu();
    if (fPodzialBudObRR) {
        // Dictionary texts are trimmed because getPole trims its side; otherwise trailing blanks
        // alone would show as a difference.
        RozneBudowa = getPole(kBudowa) != BezSpacjiNaKoncu(slownik.Nazwa(symbol, 1));
        RozneObiekt = getPole(kObiekt) != BezSpacjiNaKoncu(slownik.Nazwa(symbol, 3));
        const std::string lok = slownik.Nazwa(symbol, 2);
        RozneLokalizacja = getPole(kLokaliz1) != BezSpacjiNaKoncu(LiniaNr(1, lok)) ||
                           getPole(kLokaliz2) != BezSpacjiNaKoncu(LiniaNr(2, lok));
    }
    slownik.KartyFirm(symbol, fPodzialBudObRR, KartaZamaw, KartaWykon, KartaSporz);
    auto rozna = [&](std::int32_t nr, int pole) {
        TKartaFirmy karta;
        // With no card to compare against, the party counts as not different.
        if (nr == 0 || !karty.ZnajdzKarte(nr, karta)) return false;
        return getPole(pole) != BezSpacjiNaKoncu(karta.Nazwa1) || getPole(pole + 1) != BezSpacjiNaKoncu(karta.Nazwa2) ||
               getPole(pole + 2) != BezSpacjiNaKoncu(karta.AdresPelny);
    };
    RozneZamaw = rozna(KartaZamaw, kZamawNazwa1);
    RozneWykon = rozna(KartaWykon, kWykonNazwa1);
    RozneSporz = rozna(KartaSporz, kSporzNazwa1);
    // True means that none of the six difference flags is set; the flags tell the caller which
    // part differs.
    return !(RozneBudowa || RozneObiekt || RozneLokalizacja || RozneZamaw || RozneWykon || RozneSporz);
}

// ---- Stored forms

void TNazwyKoszt::ZapiszNaglowek(TStream& stream) const {
    TWermatObj::ZapiszNaglowek(stream);
    // The record holds five texts in a fixed order and no flag. Without the split description the
    // construction and object places are written empty, and the plain name takes the last place.
    ZapiszDoNaglowka(stream, fPodzialBudObRR ? fPola[kBudowa - 1] : std::string());
    ZapiszDoNaglowka(stream, fPola[kZamawNazwa1 - 1]);
    ZapiszDoNaglowka(stream, fPola[kZamawAdres - 1]);
    ZapiszDoNaglowka(stream, fPodzialBudObRR ? fPola[kObiekt - 1] : std::string());
    ZapiszDoNaglowka(stream, fPola[(fPodzialBudObRR ? kRodzajRobot : kProstaNazwa) - 1]);
}

void TNazwyKoszt::WczytajNaglowek(TStream& stream, int wersja) {
    TWermatObj::WczytajNaglowek(stream, wersja);
    Wyczysc();
    // Must follow the order of ZapiszNaglowek. The last text goes to kRodzajRobot even if it was
    // written as a plain name; getNazwa still returns it, because Wyczysc has turned the split
    // description on.
    for (int pole : {kBudowa, kZamawNazwa1, kZamawAdres, kObiekt, kRodzajRobot})
        fPola[pole - 1] = ZKoduWewn(BlkGetStr(stream));
}

void TNazwyKoszt::Zapisz101(TStream& stream) const {
    BlkBeginBlock(stream, 101);
    BlkWriteBool(stream, fPodzialBudObRR);
    // Texts are written in number order with no count, so Wczytaj101 has to read exactly kPola of
    // them. They go out as stored, trailing blanks included.
    for (const auto& p : fPola) BlkWriteStr(stream, p);
    BlkEndBlock(stream);
}

void TNazwyKoszt::Wczytaj101(TStream& stream) {
    fPodzialBudObRR = BlkGetBool(stream);
    for (auto& p : fPola) p = BlkGetStr(stream);
}

void TNazwyKoszt::Zapisz120(TStream& stream) const {
    BlkBeginBlock(stream, 120);
    BlkWriteStr(stream, fKomentarz);
    BlkEndBlock(stream);
}

void TNazwyKoszt::Wczytaj120(TStream& stream) { fKomentarz = BlkGetStr(stream); }

void TNazwyKoszt::Zapisz121(TStream& stream) const {
    BlkBeginBlock(stream, 121);
    BlkWriteStr(stream, fCPVsymbol);
    BlkWriteStr(stream, fCPVnazwa);
    BlkEndBlock(stream);
}

void TNazwyKoszt::Wczytaj121(TStream& stream) {
    fCPVsymbol = BlkGetStr(stream);
    fCPVnazwa = BlkGetStr(stream);
}

}  // namespace lurax
