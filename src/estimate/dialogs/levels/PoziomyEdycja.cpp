// TPoziomyEdycja: the slots, the sets of levels and the other side.
#include "estimate/dialogs/levels/PoziomyEdycja.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysOtwieranie.h"

namespace lurax {

namespace {

// Entry n-1 belongs to slot n, so slot 5 reads the fifth entry and edits model index 13. The slot
// must be 1 to 8, because nothing checks the range.
constexpr int kIndeksy[TPoziomyEdycja::kSloty] = {2, 7, 15, 10, 13, 11, 14, 9};
// Bits 1 to 8 are set and bit 0 stays clear, because a set of slots uses bit n for slot n. Slot 3
// alone is 8.
constexpr int kWszystkie = 0x1FE;

int Bit(int slot) { return 1 << slot; }

// Skips the two kind letters and takes the next four characters: "CR000T" gives "000T". A symbol
// under six characters gives an empty string, which the lookup reads as no level chosen.
std::string Kod(const std::string& symbol) { return symbol.size() >= 6 ? symbol.substr(2, 4) : std::string(); }

}  // namespace

int TPoziomyEdycja::IndeksSlotu(int slot) { return kIndeksy[slot - 1]; }

// The empty string for slots 1 and 8 keeps SlotyDoUstawienia from ever counting them as holding an
// empty list.
std::string TPoziomyEdycja::PustySymbol(int slot) {
    switch (slot) {
        case 2: return "CR000T";
        case 3: return "CR000S";
        case 4:
        case 5: return "MA0000";
        case 6:
        case 7: return "SP0000";
        default: return {};
    }
}

TPoziomyEdycja::TPoziomyEdycja(IKatalogPoziomow& katalog, TWermatMgr* mgr) : katalog_(katalog), mgr_(mgr) {}

TPoziomyEdycja::~TPoziomyEdycja() = default;

TPoziomyCen& TPoziomyEdycja::Domyslne(bool t) {
    if (t) return DomyslnePoziomyCenT();
    return DomyslnePoziomyCenI();
}

void TPoziomyEdycja::Przygotuj(bool stronaKosztorysu) {
    // There is no manager in this mode, so the branch must return before mgr_ is used. Strona
    // dereferences the two copies made here, so this has to run before any level is read.
    if (TrybDomyslny()) {
        kopiaT_ = Domyslne(true).CreateKopia(nullptr);
        kopiaI_ = Domyslne(false).CreateKopia(nullptr);
        StronaT = true, StronaPrzedmiaru = false;
        return;
    }
    mgr_->UtworzWermatTymczasowy();
    // Strona now answers with the working copy's levels; while the flag is true it answers with
    // the estimate's.
    zapisana_ = false;
    TWermat2& k = Kopia();
    StronaT = k.JestT();
    StronaPrzedmiaru = k.getTrybPrzedmiar() && !stronaKosztorysu;
}

void TPoziomyEdycja::Zwolnij() {
    zapisana_ = false;
    // Closes the per-base choice first, so NarzutyOd returns null instead of reaching for levels
    // of a deleted working copy.
    BezNarzutowOd();
    if (mgr_) mgr_->UsunWermatTymczasowy();
}

TWermat2& TPoziomyEdycja::Kopia() const { return mgr_->getWermatTymczasowy(); }
TWermat2& TPoziomyEdycja::Kosztorys() const { return mgr_->getWermat(); }

TPoziomyCen& TPoziomyEdycja::Strona(bool t) const {
    if (TrybDomyslny()) return t ? *kopiaT_ : *kopiaI_;
    TWermat2& k = zapisana_ ? Kosztorys() : Kopia();
    return t ? k.PoziomyCenT() : k.PoziomyCenI();
}

// Uses the side remembered when the panel was opened, not StronaT, and looks the set up again at
// each call, so callers should not keep the pointer.
TWermatNarzuty* TPoziomyEdycja::NarzutyOd() const {
    if (!narzutyOd_.Otwarte) return nullptr;
    TPoziomyCen& p = Strona(narzutyOd_.StronaT);
    return narzutyOd_.Zysk ? &p.NarzutyZysk() : &p.NarzutyKo();
}

void TPoziomyEdycja::WybierzNarzutyOd(bool zysk) { narzutyOd_ = {true, StronaT, zysk}; }

// ---- Slots.

bool TPoziomyEdycja::PoziomyKompletne() const {
    // The flags start as false, so the answer means something only after SprawdzPoziomy or
    // UstawSymbol has filled them.
    for (bool b : brak_)
        if (b) return false;
    return true;
}

std::string TPoziomyEdycja::Symbol(int slot) const { return Biezace().getSymbol(IndeksSlotu(slot)); }
std::string TPoziomyEdycja::Nazwa(int slot) const { return Biezace().getNazwa(IndeksSlotu(slot)); }
void TPoziomyEdycja::UstawNazwe(int slot, const std::string& nazwa) { Biezace().setNazwa(IndeksSlotu(slot), nazwa); }

bool TPoziomyEdycja::ZnajdzPoziom(int slot, const std::string& symbol, std::string& nazwa) {
    nazwa.clear();
    const std::string s = Trim(symbol);
    // A level never chosen holds its kind's letters alone: it is missing, not the first list
    // whose symbol begins with them.
    if (Trim(Kod(s)).empty()) return false;
    for (const std::string& w : katalog_.Wpisy(slot)) {
        // This is a prefix match and the first fitting line wins, so the order of the chooser
        // lines matters when a symbol is shorter than the one in the line.
        if (w.compare(0, s.size(), s) != 0) continue;
        // Skips the symbol and the three characters of " - ". With a six-character symbol the name
        // starts at offset 9; a line with nothing after that gives an empty name but still counts
        // as found.
        std::string reszta = w.size() > s.size() + 3 ? w.substr(s.size() + 3) : std::string();
        while (!reszta.empty() && reszta.back() == ' ') reszta.pop_back();
        nazwa = NaKodWewn(reszta);
        return true;
    }
    // No labour-rate or overhead file: the levels' own rates, listed by no chooser. Treating
    // it as missing would block every acceptance after a rate typed by hand.
    return (slot == 1 || slot == 8) && Kod(s) == "0000";
}

void TPoziomyEdycja::UstawSymbol(int slot, const std::string& symbol, const std::string& wiersz) {
    const std::string s = PadRight(symbol, 6);
    std::string nazwa;
    // The missing flag is refreshed before the early return below, so it is right even when the
    // symbol does not change.
    brak_[slot - 1] = !ZnajdzPoziom(slot, s, nazwa);
    const int n = IndeksSlotu(slot);
    const bool stawki = slot == 1 || slot == 8;
    // An unchanged price list needs no work and keeps its stored name. Slots 1 and 8 go on,
    // because the same file may be set again with another row.
    if (!stawki && PadRight(Biezace().getSymbol(n), 6) == s) return;
    Biezace().setSymbol(n, s);
    Biezace().setNazwa(n, nazwa);
    // Only an existing labour-rate or overhead file has rows to fetch. With code "0000" the rates
    // already in the levels stay as they are.
    if (!stawki || brak_[slot - 1] || Kod(s) == "0000") return;
    std::string w = Trim(wiersz);
    if (w.empty()) {
        w = katalog_.WybierzWiersz(slot, s);
        // When the user picks no row, the new symbol and name remain and the rates keep their old
        // values.
        if (w.empty()) return;
        if (PoWyborzeWiersza) PoWyborzeWiersza();
    }
    PobierzWiersz(slot, s, w);
}

void TPoziomyEdycja::PobierzWiersz(int slot, const std::string& symbol, const std::string& wiersz) {
    // A row that is not in the file leaves the rates as they were.
    if (slot == 1) katalog_.PobierzStawkeR(symbol, wiersz, Biezace());
    else katalog_.PobierzNarzuty(symbol, wiersz, Biezace());
}

// Refreshes only the missing flags; the names found are dropped and the levels stay untouched.
// Needed after changes that write symbols without UstawSymbol.
void TPoziomyEdycja::SprawdzPoziomy() {
    std::string nazwa;
    for (int slot = 1; slot <= kSloty; ++slot) brak_[slot - 1] = !ZnajdzPoziom(slot, Symbol(slot), nazwa);
}

int TPoziomyEdycja::SlotyDoUstawienia(bool zeStawkami, bool pytaj) {
    int wszystkie = kWszystkie;
    // Without rates the set shrinks from 0x1FE to 0xFC, that is slots 2 to 7.
    if (!zeStawkami) wszystkie &= ~(Bit(1) | Bit(8));
    int brakujace = 0, puste = 0;
    for (int slot = 1; slot <= kSloty; ++slot) {
        if (!(wszystkie & Bit(slot))) continue;
        if (Brak(slot)) brakujace |= Bit(slot);
        const std::string pusty = PustySymbol(slot);
        if (!pusty.empty() && Symbol(slot) == pusty) puste |= Bit(slot);
    }
    // The question makes sense only when some slots are missing and others are not. With slots 2
    // and 3 missing out of 0xFC, brakujace is 0x0C and 0xF0 remains, so it is asked; with all or
    // none missing the whole set is returned.
    if (!brakujace || !(wszystkie & ~brakujace) || !pytaj) return wszystkie;
    const std::string tytul = "Zmiana poziomów cen"_cp + (zeStawkami ? " i stawek" : "");
    const std::string tekst = "Czy przepisać wszystkie poziomy"_cp + (zeStawkami ? "/stawki" : "") + " ?\r" +
                              "(TAK - wszystkie,  NIE - tylko brakujące)"_cp;
    switch (PokazOkienko(tytul, tekst, mbQuestion, mbTak | mbNie | mbAnuluj)) {
        case mrTak: return wszystkie;
        // Slots holding an empty-list symbol are filled too, although the lookup may have found
        // that symbol.
        case mrNie: return brakujace | puste;
        // Both callers ask for the set before they change a level, so cancelling leaves the levels
        // as they were.
        default: throw EAbort();
    }
}

// A slot outside the set keeps its level, with one exception: when rates are not being set, a
// missing slot 1 or 8 gets its "0000" symbol, so that it no longer counts as missing.
void TPoziomyEdycja::UstawSlotZestawu(int slot, int sloty, bool zeStawkami, const std::string& symbol,
                                      const std::string& wiersz) {
    if (sloty & Bit(slot)) UstawSymbol(slot, symbol, wiersz);
    else if (!zeStawkami && Brak(slot) && slot == 1) UstawSymbol(1, "RO0000", "");
    else if (!zeStawkami && Brak(slot) && slot == 8) UstawSymbol(8, "NA0000", "");
}

void TPoziomyEdycja::WczytajBlokPoziomow(const std::string& blok, bool zeStawkami, bool pytaj) {
    const int sloty = SlotyDoUstawienia(zeStawkami, pytaj);
    auto ustaw = [&](int slot, const std::string& symbol, const std::string& wiersz = {}) {
        UstawSlotZestawu(slot, sloty, zeStawkami, symbol, wiersz);
    };
    const std::string klucz = blok.substr(0, 2);
    TBlokPoziomow b;
    // Key "00", or a key the catalogue does not know for this side, falls through to the
    // empty-list symbols below.
    if (klucz != "00" && katalog_.ZnajdzBlok(StronaT, klucz, b)) {
        // The block names both the file and its row. If the row is blank, UstawSymbol lets the
        // user pick one.
        ustaw(1, "RO" + b.P_RO, b.P_RO2);
        ustaw(2, "CR" + b.P_CR);
        ustaw(3, "CR" + b.P_CS);
        ustaw(4, "MA000W");
        ustaw(5, "MA" + b.P_MA);
        ustaw(6, "SP000W");
        ustaw(7, "SP" + b.P_SP);
        ustaw(8, "NA" + b.P_NA, b.P_NA2);
    } else {
        ustaw(1, "RO0000");
        for (int slot : {4, 5}) ustaw(slot, "MA0000");
        for (int slot : {6, 7}) ustaw(slot, "SP0000");
        ustaw(8, "NA0000");
        ustaw(2, "CR000T");
        ustaw(3, "CR000S");
    }
    SprawdzPoziomy();
}

void TPoziomyEdycja::UstawDomyslnePoziomy(bool zeStawkami, bool pytaj) {
    // Here the defaults themselves are being edited, so the levels come from block "01" instead of
    // being copied from the defaults.
    if (TrybDomyslny()) return WczytajBlokPoziomow("01", zeStawkami, pytaj);
    const TPoziomyCen& d = Domyslne(StronaT);
    // Model index 1 belongs to no slot: it holds the key of a price block still to be loaded.
    const std::string blok = Trim(d.getSymbol(1));
    if (!blok.empty()) return WczytajBlokPoziomow(blok, zeStawkami, pytaj);
    const int sloty = SlotyDoUstawienia(zeStawkami, pytaj);
    TPoziomyCen& p = Biezace();
    // The three coefficients are copied whatever set of slots was chosen.
    for (int i = 1; i <= 3; ++i) p.setWsp(i, d.getWsp(i));
    p.setSymbol(1, "");
    p.setNazwa(1, "");
    auto kopiuj = [&](int n) { p.setSymbol(n, d.getSymbol(n)), p.setNazwa(n, d.getNazwa(n)); };
    if (sloty & Bit(1)) {
        kopiuj(2);
        p.setStawka(TPoziomyCen::kStawkaR, d.getStawka(TPoziomyCen::kStawkaR));
    } else if (!zeStawkami && Brak(1)) {
        p.setSymbol(2, "RO0000");
    }
    for (int slot = 2; slot <= 7; ++slot)
        if (sloty & Bit(slot)) kopiuj(IndeksSlotu(slot));
    if (sloty & Bit(8)) {
        kopiuj(9);
        for (int n : {TPoziomyCen::kStawkaKz, TPoziomyCen::kStawkaDopl, TPoziomyCen::kStawkaVAT})
            p.setStawka(n, d.getStawka(n));
        p.setOdCzegoDopl(3, d.getOdCzegoDopl(3));
        p.OpisDoplaty = d.OpisDoplaty;
        p.VATzwolniony = d.VATzwolniony;
        p.DodDoplata = d.DodDoplata;
        p.KwotaZysku = d.KwotaZysku;
        p.KwotaKosztow = d.KwotaKosztow;
        p.NarzutyKo().Kopiuj(d.NarzutyKo(), false);
        p.NarzutyZysk().Kopiuj(d.NarzutyZysk(), false);
        if (StronaT) p.setStawka(TPoziomyCen::kStawkaDopR, Domyslne(true).getStawka(TPoziomyCen::kStawkaDopR));
    } else if (!zeStawkami && Brak(8)) {
        p.setSymbol(9, "NA0000");
    }
    SprawdzPoziomy();
}

void TPoziomyEdycja::UstalPoziomyStrony() {
    if (TrybDomyslny()) return RozwinSymbole(true);
    const TPoziomyCen& p = Biezace();
    // An estimate from an ATH file whose levels were never set holds the file's rates, also
    // when it was stored before they were (closed at the program's end, say): the defaults
    // and their block bring the price lists, not rates the file never had.
    std::unique_ptr<TPoziomyCen> zPliku;
    // The snapshot must be taken before either branch below overwrites the levels.
    if (PoziomyZPliku()) zPliku = p.CreateKopia(nullptr);
    if (p.getStan(TPoziomyCen::kBylyUstalone) || p.getStan(TPoziomyCen::kKonwersjaDOS)) RozwinSymbole(false);
    else KopiujZDrugiejStrony();
    if (!zPliku) return;
    // The "0000" symbols set next make UstawSymbol return before it fetches a row, so the rates
    // restored here survive.
    PrzywrocStawki(Biezace(), *zPliku);
    // The rates are the file's own, not a row of a rate file.
    UstawSymbol(1, "RO0000", "");
    UstawSymbol(8, "NA0000", "");
    SprawdzPoziomy();
}

void TPoziomyEdycja::RozwinSymbole(bool zapiszDomyslne) {
    TPoziomyCen& p = Biezace();
    bool zmiana = false;
    const std::string blok = Trim(p.getSymbol(1));
    if (!blok.empty()) {
        WczytajBlokPoziomow(blok, true, false);
        // Clearing the key makes the block load once; otherwise the next call would load it again
        // over the user's edits.
        p.setSymbol(1, "");
        zmiana = true;
    }
    if (p.getSymbol(13) == "MA????") {
        UstawSymbol(5, katalog_.NajnowszySymbol(3), "");
        zmiana = true;
    }
    if (p.getSymbol(14) == "SP????") {
        UstawSymbol(7, katalog_.NajnowszySymbol(4), "");
        zmiana = true;
    }
    if (!zmiana || !zapiszDomyslne) return;
    // Only the defaults in memory: the settings file is written by an acceptance of the
    // defaults and by the program's end. An estimate's levels keep the defaults' price block:
    // without it the next new estimate would take the levels as set and never ask for them.
    TPoziomyCen& d = Domyslne(StronaT);
    const std::string symbolBloku = d.getSymbol(1), nazwaBloku = d.getNazwa(1);
    d.Assign(p);
    if (TrybDomyslny()) return;
    d.setSymbol(1, symbolBloku);
    d.setNazwa(1, nazwaBloku);
}

void TPoziomyEdycja::KopiujZDrugiejStrony() {
    TPoziomyCen& p = Biezace();
    const TPoziomyCen& o = Strona(!StronaT);
    bool tak = false;
    // The copy is offered only when the other side was set and does not come from a DOS
    // conversion. Otherwise the code goes on as if the answer were no and takes the defaults.
    if (o.getStan(TPoziomyCen::kBylyUstalone) && !o.getStan(TPoziomyCen::kKonwersjaDOS)) {
        const std::string tytul =
            "Kosztorys "_cp + (StronaT ? "tradycyjny" : "inwestorski") + " nie był dotąd liczony !"_cp;
        const std::string tekst =
            "Czy chcesz skopiować ceny\rz kosztorysu "_cp + (StronaT ? "inwestorskiego" : "tradycyjnego") + " ?";
        tak = OkienkoTakNie(tytul, tekst);
    }
    if (!tak) {
        p.Assign(Domyslne(StronaT));
        RozwinSymbole(true);
        SprawdzPoziomy();
        return;
    }
    const TPoziomyCen& d = Domyslne(StronaT);
    // Materials 1 and equipment 1 are each side's own slots: taken from the other side's.
    const std::string ma1 = o.getSymbol(10), nma1 = o.getNazwa(10), sp1 = o.getSymbol(11), nsp1 = o.getNazwa(11);
    p.Assign(o);
    // Blanks trim to an empty key, so RozwinSymbole finds no block to load over the copied levels.
    p.setSymbol(1, "  ");
    // The labour-rate file (index 2), the works prices (index 7) and the R rate come from this
    // side's defaults, not from the other side.
    for (int n : {2, 7}) p.setSymbol(n, d.getSymbol(n)), p.setNazwa(n, d.getNazwa(n));
    p.setStawka(TPoziomyCen::kStawkaR, d.getStawka(TPoziomyCen::kStawkaR));
    if (StronaT) {
        KopiaZI = true;
    } else {
        KopiaZT = true;
        // The investor side keeps indirect costs on R+S. A rate copied from another base would not
        // fit, so the default rate replaces it; a rate already on R+S stays.
        if (p.NarzutyKo().getOdCzego() != (kOdR | kOdS)) {
            p.NarzutyKo().setStawka(d.NarzutyKo().getStawka());
            p.NarzutyKo().setOdCzego(kOdR | kOdS);
        }
    }
    p.setSymbol(10, ma1), p.setNazwa(10, nma1);
    p.setSymbol(11, sp1), p.setNazwa(11, nsp1);
    // The resource prices are copied in the same direction as the levels, so that the two agree.
    if (StronaT) Kopia().Srodki().KopiujCenyIDoT();
    else Kopia().Srodki().KopiujCenyTDoI();
    // With this mark the next UstalPoziomyStrony only expands symbols and does not offer the copy
    // again.
    p.setStan(TPoziomyCen::kBylyUstalone, true);
    SprawdzPoziomy();
}

void TPoziomyEdycja::Zamien(bool sprzet) {
    TPoziomyCen& p = Biezace();
    const int a = sprzet ? 11 : 10, b = sprzet ? 14 : 13;
    const std::string sa = p.getSymbol(a), na = p.getNazwa(a);
    p.setSymbol(a, p.getSymbol(b)), p.setNazwa(a, p.getNazwa(b));
    p.setSymbol(b, sa), p.setNazwa(b, na);
    // The missing flags move with the symbols, which saves a new lookup. They are indexed by slot
    // minus one: 3 and 4 for materials, 5 and 6 for equipment.
    std::swap(brak_[sprzet ? 5 : 3], brak_[sprzet ? 6 : 4]);
}

}  // namespace lurax
