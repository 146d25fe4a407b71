// Price levels: the defaults in the settings file, applying a predefined block of levels,
// and the stored record and blocks.
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"

#include <array>

namespace lurax {
namespace {

// Accessor indexes of the slots that hold list symbols (all but the block).
constexpr int kIndeksyList[] = {2, 10, 13, 11, 14, 7, 15, 9};

bool ZnakKodu(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// A value of the settings: the first of the keys with a non-empty value; otherwise empty when
// any key is present, and the default when none is.
std::string CzytajKlucze(const TMyIniSection& s, std::initializer_list<std::string> klucze, std::string_view def) {
    // Remembers a key that is present but blank, so that a value cleared on purpose is not
    // replaced by the default: a blank "SymbolCR" gives "", a missing one "CR000T".
    bool jest = false;
    for (const auto& k : klucze) {
        std::string w;
        if (!IniFindValue(s, k, w)) continue;
        if (!w.empty()) return w;
        jest = true;
    }
    return jest ? std::string() : std::string(def);
}

// The name the own-price lists get when old defaults are converted (internal letter code).
std::string NazwaWlasnych() { return NaKodWewn("Własne"_cpv); }

// Stands in for a section missing from the settings, so every key read from it falls back to its
// default. It is static because callers keep a reference to it.
const TMyIniSection& PustaSekcja() {
    static const TMyIniSection pusta;
    return pusta;
}

}  // namespace

bool SymbolPoziomuPoprawny(std::string_view s) {
    if (s.size() != 6) return false;
    const std::string_view rodzaj = s.substr(0, 2);
    if (rodzaj != "RO" && rodzaj != "NA" && rodzaj != "CR" && rodzaj != "MA" && rodzaj != "SP" && rodzaj != "SJ")
        return false;
    for (char c : s.substr(2))
        if (!ZnakKodu(c)) return false;
    return true;
}

void TPoziomyCen::OczyscSymbol(int n) {
    const std::string s = getSymbol(n);
    const std::string kod = s.size() > 2 ? s.substr(2) : std::string();
    if (SymbolPoziomuPoprawny(s) || kod == "    " || kod == "????") return;
    setSymbol(n, "");
}

// ---- Defaults

void TPoziomyCen::WczytajDomyslne(TMyIniFile& ustawienia) {
    const TMyIniSection* sekcja = ustawienia.FindSection(JestT() ? "DomyslnePozCenT" : "DomyslnePozCenI");
    const TMyIniSection& s = sekcja ? *sekcja : PustaSekcja();
    // Suffix of the last key tried for the first MA and SP lists: "SymbolM1" and "NazwaS1" when
    // JestT() holds, "SymbolM2" and "NazwaS2" otherwise.
    const std::string d = JestT() ? "1" : "2";
    setSymbol(1, CzytajKlucze(s, {"SymbolBlok"}, "01"));
    setSymbol(2, CzytajKlucze(s, {"SymbolRO"}, ""));
    setSymbol(10, CzytajKlucze(s, {"SymbolMA1", "SymbolMA", "SymbolM" + d}, ""));
    setSymbol(13, CzytajKlucze(s, {"SymbolMA2"}, "MA0000"));
    setSymbol(11, CzytajKlucze(s, {"SymbolSP1", "SymbolSP", "SymbolS" + d}, ""));
    setSymbol(14, CzytajKlucze(s, {"SymbolSP2"}, "SP0000"));
    setSymbol(7, CzytajKlucze(s, {"SymbolCR"}, "CR000T"));
    setSymbol(15, CzytajKlucze(s, {"SymbolCRs"}, "CR000S"));
    setSymbol(9, CzytajKlucze(s, {"SymbolNA"}, ""));
    // The block symbol in slot 1 is left out, as it is a two-character code that the six-character
    // check would blank.
    for (int n : kIndeksyList) OczyscSymbol(n);
    setNazwa(1, CzytajKlucze(s, {"NazwaBlok"}, ""));
    setNazwa(2, CzytajKlucze(s, {"NazwaRO"}, ""));
    setNazwa(10, CzytajKlucze(s, {"NazwaMA1", "NazwaMA", "NazwaM" + d}, ""));
    setNazwa(13, CzytajKlucze(s, {"NazwaMA2"}, "Pusty"));
    setNazwa(11, CzytajKlucze(s, {"NazwaSP1", "NazwaSP", "NazwaS" + d}, ""));
    setNazwa(14, CzytajKlucze(s, {"NazwaSP2"}, "Pusty"));
    setNazwa(7, CzytajKlucze(s, {"NazwaCR"}, "Pusty"));
    setNazwa(15, CzytajKlucze(s, {"NazwaCRs"}, "Pusty"));
    setNazwa(9, CzytajKlucze(s, {"NazwaNA"}, ""));
    setStawka(kStawkaR, IniReadFloat(s, "StawkaR", 0));
    setStawka(kStawkaKz, IniReadFloat(s, "StawkaKz", 0));
    setStawka(kStawkaDopl, IniReadFloat(s, "StawkaDopl", 0));
    setStawka(kStawkaVAT, IniReadFloat(s, "StawkaVAT", 0));
    if (JestT()) setStawka(kStawkaDopR, IniReadFloat(s, "StawkaDoplR", 0));
    // The mask drops bits outside kOdCalosci, so a stray number in the settings cannot carry other
    // bits into the field. The two mark-ups below get the same treatment.
    setOdCzegoDopl(3, static_cast<std::uint8_t>(IniReadInt(s, "OdCzegoDopl", 0) & kOdCalosci));
    fNarzutyKo->setStawka(static_cast<Single>(IniReadFloat(s, "StawkaKo", 0)));
    fNarzutyZysk->setStawka(static_cast<Single>(IniReadFloat(s, "StawkaZysk", 0)));
    fNarzutyKo->setOdCzego(static_cast<TOdCzego>(IniReadInt(s, "OdCzegoKo", 0) & kOdCalosci));
    fNarzutyZysk->setOdCzego(static_cast<TOdCzego>(IniReadInt(s, "OdCzegoZysk", 0) & kOdCalosci));
    OpisDoplaty = IniReadStr(s, "OpisDoplaty", "");
    VATzwolniony = IniReadBool(s, "VATzwolniony", false);
    // Settings written before two lists per kind existed: the first list becomes the own
    // prices, the second one is still to be chosen.
    if (PoprzedniaWersja < "05.03.1") {
        setSymbol(10, SymbolWlasnyMA()), setNazwa(10, NazwaWlasnych());
        fSymbole[9] = "MA????", setNazwa(13, "");
        setSymbol(11, SymbolWlasnySP()), setNazwa(11, NazwaWlasnych());
        fSymbole[10] = "SP????", setNazwa(14, "");
    }
    // "CR000I" is well formed and so passes the cleaning above; it is turned into "CR000T" here,
    // as Wczytaj does for stored records. fSymbole[6] is the slot of accessor 7.
    if (getSymbol(7) == "CR000I") fSymbole[6] = "CR000T";
}

// Each value goes under the first key that WczytajDomyslne tries for it, so a non-empty value
// written here wins over the fallback keys still in the section.
void TPoziomyCen::ZapiszDomyslne(TMyIniFile& ustawienia) {
    TMyIniSection& s = ustawienia.Section(JestT() ? "DomyslnePozCenT" : "DomyslnePozCenI");
    static constexpr std::pair<const char*, int> kSymbole[] = {{"SymbolBlok", 1}, {"SymbolRO", 2},   {"SymbolMA1", 10},
                                                               {"SymbolMA2", 13}, {"SymbolSP1", 11}, {"SymbolSP2", 14},
                                                               {"SymbolCR", 7},   {"SymbolCRs", 15}, {"SymbolNA", 9}};
    for (const auto& [klucz, n] : kSymbole) IniWriteStr(s, klucz, getSymbol(n));
    // Skips the six letters of "Symbol" to build the matching name key: "SymbolMA1" gives "MA1"
    // and then "NazwaMA1". Every key in the table must therefore start with that word.
    for (const auto& [klucz, n] : kSymbole) IniWriteStr(s, std::string("Nazwa") + (klucz + 6), getNazwa(n));
    IniWriteStr(s, "StawkaR", FixStr3(getStawka(kStawkaR)));
    IniWriteStr(s, "StawkaKz", FixStr3(getStawka(kStawkaKz)));
    IniWriteStr(s, "StawkaKo", FixStr3(fNarzutyKo->getStawka()));
    IniWriteStr(s, "StawkaZysk", FixStr3(fNarzutyZysk->getStawka()));
    IniWriteStr(s, "StawkaDopl", FixStr3(getStawka(kStawkaDopl)));
    IniWriteStr(s, "StawkaVAT", FixStr3(getStawka(kStawkaVAT)));
    if (JestT()) IniWriteStr(s, "StawkaDoplR", FixStr3(getStawka(kStawkaDopR)));
    // Masked as on reading, so the settings hold just the bits that WczytajDomyslne would keep.
    IniWriteInt(s, "OdCzegoKo", fNarzutyKo->getOdCzego() & kOdCalosci);
    IniWriteInt(s, "OdCzegoZysk", fNarzutyZysk->getOdCzego() & kOdCalosci);
    IniWriteInt(s, "OdCzegoDopl", getOdCzegoDopl(3) & kOdCalosci);
    IniWriteStr(s, "OpisDoplaty", OpisDoplaty);
    IniWriteBool(s, "VATzwolniony", VATzwolniony);
}

// ---- Blocks of levels

void TPoziomyCen::PobierzRO(const TPoziomRO& p) {
    // The symbol in slot 2 is not touched; WczytajBlok has set it before calling this.
    setNazwa(2, NaKodWewn2(p.Nazwa));
    setStawka(kStawkaR, p.StawkaR);
}

// Takes over the name, the rates and the bases of both mark-ups, then resets the surcharge, the
// VAT settings and the amounts, so nothing of the level used before mixes with the new one.
void TPoziomyCen::PobierzNA(const TPoziomNA& p) {
    setNazwa(9, NaKodWewn2(p.Nazwa));
    setStawka(kStawkaKz, p.StawkaKz);
    fNarzutyKo->setStawka(static_cast<Single>(p.StawkaKo));
    fNarzutyKo->setOdCzego(p.OdCzegoKo & kOdCalosci);
    fNarzutyZysk->setStawka(static_cast<Single>(p.StawkaZysk));
    fNarzutyZysk->setOdCzego(p.OdCzegoZysk & kOdCalosci);
    if (JestT()) {
        setOdCzegoDopl(3, kOdCalosci);
        setStawka(kStawkaDopR, 0);
    }
    OpisDoplaty.clear();
    setStawka(kStawkaDopl, 0);
    setStawka(kStawkaVAT, 0);
    VATzwolniony = false;
    DodDoplata = KwotaZysku = KwotaKosztow = 0;
}

// The changes go to a copy that replaces these levels only when everything succeeded, so a
// query failing half way leaves no half-applied block.
void TPoziomyCen::WczytajBlok(IZbioryPoziomow& zbiory) {
    // An empty block symbol means there is nothing to apply. WczytajBlok also leaves it empty
    // after a success, so a second call changes nothing.
    const std::string blok = Trim(getSymbol(1));
    if (blok.empty()) return;
    auto nowe = CreateKopia(fWlasciciel);
    const std::string pusty = "Pusty", brak = "Brak";
    // Block "00" is built in: it sets every list to its zero symbol without asking zbiory. The
    // rates and mark-ups keep the values copied from the current levels.
    if (blok == "00") {
        nowe->setSymbol(2, "RO0000"), nowe->setNazwa(2, brak);
        nowe->fSymbole[6] = "CR000T", nowe->setNazwa(7, pusty);
        nowe->fSymbole[11] = "CR000S", nowe->setNazwa(15, pusty);
        for (int n : {10, 13}) nowe->setSymbol(n, "MA0000"), nowe->setNazwa(n, pusty);
        for (int n : {11, 14}) nowe->setSymbol(n, "SP0000"), nowe->setNazwa(n, pusty);
        nowe->setSymbol(9, "NA0000"), nowe->setNazwa(9, brak);
    } else {
        // "A1" goes on to the lookup, while "a1" or "A" ends here. This return and the one for an
        // unknown block drop the copy, so the levels and the block symbol stay as they were.
        if (blok.size() != 2 || !ZnakKodu(blok[0]) || !ZnakKodu(blok[1])) return;
        TBlokPoziomow b;
        if (!zbiory.ZnajdzBlok(JestT() ? 'T' : 'I', blok, b)) return;
        // Accessor number and full symbol of each list. The block supplies the four-character
        // codes, while 10 and 11 get the own-price lists whatever the block says.
        const std::pair<int, std::string> listy[] = {
            {2, "RO" + b.P_RO},  {7, "CR" + b.P_CR},     {15, "CR" + b.P_CS}, {10, SymbolWlasnyMA()},
            {13, "MA" + b.P_MA}, {11, SymbolWlasnySP()}, {14, "SP" + b.P_SP}, {9, "NA" + b.P_NA}};
        for (const auto& [n, symbol] : listy) {
            // A list symbol of the block table that is not a level symbol names no table.
            const bool dobry = SymbolPoziomuPoprawny(symbol);
            // Slot() turns the accessor number into the array position, as the arrays are written
            // directly here.
            const int s = nowe->Slot(n);
            // With P_MA equal to "12" the symbol is "MA12", which fails the check: the slot gets
            // "MA0000" and an empty name, and no list name is looked up.
            nowe->fSymbole[s] = dobry ? symbol : symbol.substr(0, 2) + "0000";
            nowe->fNazwy[s] = dobry ? NaKodWewn2(zbiory.NazwaCennika(symbol)) : std::string();
        }
        // "RO0000" stands for no table, so there is nothing to look up. When ZnajdzRO finds
        // nothing, the name set above and the rate copied from the current levels remain; the NA
        // step below works the same way.
        if (const std::string ro = nowe->getSymbol(2); ro != "RO0000") {
            TPoziomRO r;
            if (zbiory.ZnajdzRO(ro, b.P_RO2, r)) nowe->PobierzRO(r);
        }
        if (const std::string na = nowe->getSymbol(9); na != "NA0000") {
            TPoziomNA p;
            if (zbiory.ZnajdzNA(na, b.P_NA2, p)) nowe->PobierzNA(p);
        }
    }
    nowe->setSymbol(1, "");
    // Assign takes over the whole copy, so the change flags are saved first and put back after it:
    // applying a block leaves them as they stood before the call. The eight entries are listed by
    // hand and must follow the size of fZmienione.
    const bool zmienione[8] = {fZmienione[0], fZmienione[1], fZmienione[2], fZmienione[3],
                               fZmienione[4], fZmienione[5], fZmienione[6], fZmienione[7]};
    Assign(*nowe);
    std::copy(std::begin(zmienione), std::end(zmienione), fZmienione);
}

// ---- Stored record

void TPoziomyCen::Zapisz(TStream& stream) {
    // The mark-up objects hold the current rates and bases; the array entries are brought up to
    // date from them just before the arrays are written. Wczytaj copies in the other direction.
    fStawki[kStawkaKo - 1] = fNarzutyKo->getStawka();
    fOdCzego[0] = fNarzutyKo->getOdCzego();
    fStawki[kStawkaZysk - 1] = fNarzutyZysk->getStawka();
    fOdCzego[1] = fNarzutyZysk->getOdCzego();
    TWermatObj::ZapiszNaglowek(stream);
    BlkWriteByte(stream, fStan);
    for (Single w : fWsp) BlkWriteSingle(stream, w);
    // The record holds the first nine slots. Slots 9 and 10 are stored by ZapiszCenniki2 and slot
    // 11 by ZapiszCennikScalony, so widening this loop would change the record's layout.
    for (int i = 0; i < 9; ++i) BlkWriteStr(stream, fSymbole[i]);
    for (int i = 0; i < 9; ++i) BlkWriteStr(stream, fNazwy[i]);
    for (Single s : fStawki) BlkWriteSingle(stream, s);
    for (std::uint8_t o : fOdCzego) BlkWriteByte(stream, o);
    BlkWriteStr(stream, OpisDoplaty);
    BlkWriteBool(stream, VATzwolniony);
    BlkWriteExtended(stream, DodDoplata);
    BlkWriteExtended(stream, KwotaKosztow);
    BlkWriteExtended(stream, KwotaZysku);
}

// Reads the fields in the order Zapisz writes them, skipping those a record of the given version
// does not hold. Version 5, for example, gives VATzwolniony and DodDoplata but neither OpisDoplaty
// nor the two amounts, which keep the values they had.
void TPoziomyCen::Wczytaj(TStream& stream, int wersja) {
    WyczyscZmiany();
    TWermatObj::WczytajNaglowek(stream, wersja);
    fStan = BlkGetByte(stream);
    for (Single& w : fWsp) BlkReadSingle(stream, w);
    for (int i = 0; i < 9; ++i) fSymbole[i] = BlkGetStr(stream);
    for (int i = 0; i < 9; ++i) fNazwy[i] = BlkGetStr(stream);
    for (Single& s : fStawki) BlkReadSingle(stream, s);
    for (std::uint8_t& o : fOdCzego) o = BlkGetByte(stream);
    if (wersja >= 6) OpisDoplaty = BlkGetStr(stream);
    if (wersja >= 2) {
        VATzwolniony = BlkGetBool(stream);
        DodDoplata = BlkGetExtended(stream);
    }
    if (wersja >= 7) {
        KwotaKosztow = BlkGetExtended(stream);
        KwotaZysku = BlkGetExtended(stream);
    }
    // Passes each symbol read, except the block's, through its setter and then blanks malformed
    // ones. The copy in s keeps the value intact while the setter writes to the slots.
    for (int n = 2; n <= 9; ++n) {
        const std::string s = fSymbole[n - 1];
        setSymbol(n, s);
        OczyscSymbol(n);
    }
    if (getStan(kUstalone)) setStan(kBylyUstalone, true);
    // Hands the rates and bases read into the arrays to the mark-up objects, which Zapisz takes
    // them from.
    fNarzutyKo->setStawka(fStawki[kStawkaKo - 1]);
    fNarzutyKo->setOdCzego(fOdCzego[0]);
    fNarzutyZysk->setStawka(fStawki[kStawkaZysk - 1]);
    fNarzutyZysk->setOdCzego(fOdCzego[1]);
    // The record has no second lists, so they start as the empty ones. WczytajCenniki2 has to come
    // after this call, or its symbols would be overwritten here.
    setSymbol(13, "MA0000"), setNazwa(13, "Pusty");
    setSymbol(14, "SP0000"), setNazwa(14, "Pusty");
    if (fSymbole[6] == "CR000I") fSymbole[6] = "CR000T";
}

// The block id tells the two kinds of levels apart, 130 when JestT() holds and 131 otherwise. Both
// symbols come before both names, and WczytajCenniki2 relies on that order.
void TPoziomyCen::ZapiszCenniki2(TStream& stream) const {
    BlkBeginBlock(stream, JestT() ? 130 : 131);
    BlkWriteStr(stream, fSymbole[9]);
    BlkWriteStr(stream, fSymbole[10]);
    BlkWriteStr(stream, fNazwy[9]);
    BlkWriteStr(stream, fNazwy[10]);
    BlkEndBlock(stream);
}

// Reads just the contents, so the block's id must have been taken from the stream already.
void TPoziomyCen::WczytajCenniki2(TStream& stream) {
    fSymbole[9] = BlkGetStr(stream);
    fSymbole[10] = BlkGetStr(stream);
    fNazwy[9] = BlkGetStr(stream);
    fNazwy[10] = BlkGetStr(stream);
    OczyscSymbol(13);
    OczyscSymbol(14);
}

// Slot 11, reached through accessor 15, has its own block: 132 when JestT() holds, otherwise 133.
void TPoziomyCen::ZapiszCennikScalony(TStream& stream) const {
    BlkBeginBlock(stream, JestT() ? 132 : 133);
    BlkWriteStr(stream, fSymbole[11]);
    BlkWriteStr(stream, fNazwy[11]);
    BlkEndBlock(stream);
}

void TPoziomyCen::WczytajCennikScalony(TStream& stream) {
    fSymbole[11] = BlkGetStr(stream);
    fNazwy[11] = BlkGetStr(stream);
    // Runs after both strings are read, so a malformed symbol is blanked without disturbing the
    // reading order.
    OczyscSymbol(15);
}

}  // namespace lurax
