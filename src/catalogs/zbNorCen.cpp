// The inputs of norms with prices: price columns of the query, rates, the unit price of a
// norm and the cache of norm totals.
#include "catalogs/zbNorCen.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbWyk.h"
#include "catalogs/zb_x.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"

#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"

namespace lurax {

namespace {

// The cast gives a column without a price the same DECIMAL(9,2) type as a priced one.
const char* const kNullCena = "CAST(NULL AS DECIMAL(9,2))";

// Works on its own copy, so callers can round an expression in place: 4.1625 gives 4.16.
Extended DoGrosza(Extended x) {
    ZaokraglijDo(x, 0.01L);
    return x;
}

// A price list of the kind that the price-level lists know.
bool CennikZnany(const std::string& symbol, int kind) {
    // The symbol goes unquoted into the query as a table name, so its form is checked before its
    // kind and its presence in the price levels.
    if (!SymbolCennikaPoprawny(symbol)) return false;
    if (RodzajPozCen(symbol) != (kind == TZbNorCen::kMaterialy ? kPozMA : kPozSP)) return false;
    return !NieznanyPoziomCen(symbol);
}

}  // namespace

// ---------------------------------------------------------------- life and fields

TZbNorCen::TZbNorCen(int pageSize) : TZbNorma(pageSize) { DodajPolaCen(); }

TZbNorCen::~TZbNorCen() {
    try {
        // Closed here, while the price lists and the cache still exist; an exception must not
        // leave a destructor, or the program would terminate.
        Close();
    } catch (...) {}
}

void TZbNorCen::DefiniujPola() {
    TZbNorma::DefiniujPola();
    // Virtual calls made while the base is being constructed do not reach this override, which is
    // why the constructor adds the price fields itself.
    DodajPolaCen();
}

void TZbNorCen::DodajPolaCen() {
    // Columns of the inputs' query only: the table's own pages leave them empty.
    DodajPoleStr("SJM_CENA", 3).FieldKind = TFieldKind::fkCalculated;
    // These names must match the aliases that PolaSelect gives its columns.
    for (const char* c : {"SR_CENA1", "SR_CENA2", "SR_CENA3", "SR_CENA4"})
        DodajPoleFloat(c, 9, 2).FieldKind = TFieldKind::fkCalculated;
}

// ---------------------------------------------------------------- the select list

std::string TZbNorCen::WyrazenieCeny(const std::string& list, int kind) const {
    // No list is a normal choice and leaves cenyDostepne_ alone; a list that is named but not
    // known lowers it and the column reads as NULL.
    if (list.empty()) return kNullCena;
    if (!CennikZnany(list, kind)) {
        cenyDostepne_ = false;
        return kNullCena;
    }
    return "(SELECT " + list + ".CENA FROM " + list + " WHERE " + list + ".INDE=NORMA.IND_SR)";
}

std::string TZbNorCen::PolaSelect() const {
    // Set anew for each built query and lowered by WyrazenieCeny, so one unknown list among the
    // eight is enough to make it false.
    cenyDostepne_ = true;
    std::string s = TZbNorma::PolaSelect() +
                    ", CASE  WHEN NORMA.WS in ('B', 'D', 'E') THEN   (SELECT MATER.SJM FROM MATER WHERE "
                    "MATER.INDE=NORMA.IND_SR)  ELSE NULL END AS SJM_CENA";
    for (int n = 1; n <= 4; ++n) {
        const std::string& ma = cenniki_[n - 1][0];
        const std::string& sp = cenniki_[n - 1][1];
        // A column with neither list needs no CASE. With only one of the two set, the other branch
        // gets NULL from WyrazenieCeny.
        if (ma.empty() && sp.empty()) {
            s += std::string(", ") + kNullCena + " AS SR_CENA" + std::to_string(n);
            continue;
        }
        s += ", CASE  WHEN NORMA.WS IN ('B', 'D', 'E') THEN " + WyrazenieCeny(ma, kMaterialy) +
             "  WHEN NORMA.WS = 'F' THEN " + WyrazenieCeny(sp, kSprzet) + "  ELSE " + kNullCena + " END" +
             " AS SR_CENA" + std::to_string(n);
    }
    return s;
}

// ---------------------------------------------------------------- rates and lists

Single TZbNorCen::GetStawka(int index) const { return index >= 1 && index <= 4 ? stawki_[index - 1] : 0.0F; }

void TZbNorCen::SetStawka(int index, Single value) {
    // Setting the same rate again returns early, which keeps the computed sums and the cache.
    if (index < 1 || index > 4 || stawki_[index - 1] == value) return;
    stawki_[index - 1] = value;
    // The rates enter the total of whichever norm is computed, so the whole cache goes, not just
    // the current norm.
    Uniewaznij();
}

std::string TZbNorCen::GetCennik(int n, int kind) const {
    if (n < 1 || n > 4 || kind < kMaterialy || kind > kSprzet) return {};
    return cenniki_[n - 1][kind - 1];
}

void TZbNorCen::SetCennik(int n, int kind, const std::string& symbol) {
    if (n < 1 || n > 4 || kind < kMaterialy || kind > kSprzet) return;
    std::string& c = cenniki_[n - 1][kind - 1];
    if (c == symbol) return;
    c = symbol;
    Uniewaznij();
    // The columns are part of the query: the inputs are asked again with the new ones.
    if (ZbiorTryb() == kNormy) ZmienTryb(kNormy, ZbiorTrybParam());
}

void TZbNorCen::WyczyscWarunki(bool reopen) {
    // While WPrzejsciu() holds, the chosen lists survive the clearing; otherwise they go, and the
    // cached totals with them.
    if (!WPrzejsciu()) WyczyscCenniki();
    TZbNorma::WyczyscWarunki(reopen);
}

void TZbNorCen::WyczyscCenniki() {
    for (auto& n : cenniki_)
        for (auto& c : n) c.clear();
    cenyDostepne_ = false;
    Uniewaznij();
}

void TZbNorCen::Uniewaznij() {
    if (cache_) cache_->Wyczysc();
    WyczyscDane();
}

// An empty symbol_ marks that nothing is computed. Clearing dane_ destroys the records, so
// pointers obtained from DaneSrodka end here.
void TZbNorCen::WyczyscDane() {
    dane_.clear();
    symbol_.clear();
    for (auto& s : sumy_) s = 0;
    kompletna_ = false;
}

TNorCenCache& TZbNorCen::Cache() {
    if (!cache_) cache_ = std::make_unique<TNorCenCache>(*this);
    return *cache_;
}

void TZbNorCen::InternalPost() {
    TZbNorma::InternalPost();
    // Clearing the symbol is enough: the next Aktualizuj sees a mismatch and computes again.
    symbol_.clear();
    if (cache_) cache_->Usun(SymbolPelny());
}

void TZbNorCen::InternalDelete() {
    // The symbol is read before the base deletes the record, because afterwards the cursor no
    // longer stands on it.
    if (cache_) cache_->Usun(SymbolPelny());
    TZbNorma::InternalDelete();
    symbol_.clear();
}

// ---------------------------------------------------------------- the unit price

void TZbNorCen::Aktualizuj() {
    // The getters call this first, so the sums follow the cursor: they are recomputed when it
    // stands on another norm and dropped when there is no record.
    if (!Active() || IsEmpty() || SymbolBezKresek() != symbol_) PoliczCene();
}

Extended TZbNorCen::CenaSkladnika(int k) {
    Aktualizuj();
    if (symbol_.empty()) return 0;
    if (k >= kR && k <= kZ) return sumy_[k - 1];
    // Any k outside 1..7 gives the total. M' is left out because M already contains it.
    return sumy_[kR - 1] + sumy_[kM - 1] + sumy_[kS - 1] + sumy_[kKz - 1] + sumy_[kKp - 1] + sumy_[kZ - 1];
}

bool TZbNorCen::CenaKompletna() {
    Aktualizuj();
    return !symbol_.empty() && kompletna_;
}

TNorDaneSrodka* TZbNorCen::DaneSrodka() {
    Aktualizuj();
    if (symbol_.empty()) return nullptr;
    // The key is built as in DodajSrodek, with the index untrimmed. Inputs sharing kind and index
    // share a key, and find may return any of them.
    auto it = dane_.find(FieldByName("WS").AsString() + FieldByName("IND_SR").AsString());
    return it == dane_.end() ? nullptr : it->second.get();
}

void TZbNorCen::PoliczCene() {
    // Cleared before the state check, so during an edit or on an empty set the price reads as 0
    // and incomplete.
    WyczyscDane();
    if (State() != TDataSetState::dsBrowse || IsEmpty()) return;
    DisableControls();
    // The server pages keep no bookmarks: the place is the record's number in the answer.
    const int numer = ActiveRecNo();
    auto wroc = [&] {
        // A negative number means the place is unknown and no move is made. From record 9 back to
        // 12 the step is MoveBy(3).
        const int teraz = ActiveRecNo();
        if (numer >= 0 && teraz >= 0 && teraz != numer) MoveBy(numer - teraz);
    };
    try {
        Policz();
    } catch (...) {
        // Half-built sums are dropped. A second failure on the way back is swallowed, so that the
        // controls are enabled again and the caller gets the first exception.
        WyczyscDane();
        try {
            wroc();
        } catch (...) {}
        EnableControls();
        throw;
    }
    // Back on the record the caller stood on before anyone hears of the new price.
    wroc();
    EnableControls();
    Fire(OnPoliczona);
}

// The sums of one walk over a norm's inputs.
struct TZbNorCen::TSumyNormy {
    // bazaM is m without the inputs marked "^"; it is the base of the auxiliary-material
    // percentage.
    Extended r = 0, m = 0, s = 0, bazaM = 0;
    bool kompletna = true;
    bool ostatniR = false, ostatniM = false, ostatniS = false;
    // The walk goes backwards: the last input of a kind it meets is the first in query order.
    TNorDaneSrodka *pierwszyR = nullptr, *pierwszyM = nullptr, *pierwszyS = nullptr;
    // A percentage input waits here until the whole norm is summed; dane points to a record owned
    // by dane_.
    struct TNarzut {
        TNorDaneSrodka* dane = nullptr;
        Extended udzial = 0;
        bool naR = false;
    } pomocnicze, narzutN;
};

void TZbNorCen::Policz() {
    const std::string sym = SymbolBezKresek();
    IdzNaKoniecNormy(sym);
    TSumyNormy sumy;
    do {
        DodajSrodek(sumy);
        // The Bof test ends the walk for a norm at the start of the set, where no record of
        // another norm comes before it.
        Prior();
    } while (!Bof() && SymbolBezKresek() == sym);
    ZamknijSumy(sumy, sym);
}

void TZbNorCen::IdzNaKoniecNormy(const std::string& sym) {
    Resync(0);
    while (!Eof() && SymbolBezKresek() == sym) Next();
    // The loop stops either on the first input of the next norm, which needs one step back, or at
    // the end of the set, where the symbol may still match.
    if (SymbolBezKresek() != sym) Prior();
    if (SymbolBezKresek() != sym) throw EZbioryInternal("Niespodziewana pozycja zbioru!");
}

Extended TZbNorCen::CenaSrodka(const std::string& ws, bool& kompletna) {
    auto cena = [&] {
        Extended c = FieldByName("SR_CENA1").AsFloat();
        // The second column only stands in for a zero first one; columns 3 and 4 take no part in
        // the unit price.
        if (Rowne(c, 0)) c = FieldByName("SR_CENA2").AsFloat();
        return c;
    };
    Extended p = 0;
    if (ws == "B" || ws == "E") {
        p = cena();
        // Without a price no unit is read, so the one test below covers both a missing price and a
        // missing unit.
        const std::string jm = Rowne(p, 0) ? std::string() : TrimRight(FieldByName("SJM_CENA").AsString());
        if (jm.empty()) {
            kompletna = false;
            return p;
        }
        try {
            p = PrzeliczJednostke(jm, FieldByName("KOD_SWW").AsString(), true, p);
        } catch (const EJednosError&) {
            // The failed call assigned nothing, so p keeps the unconverted price and only
            // completeness is lost.
            kompletna = false;
        }
    } else if (ws == "A") {
        p = static_cast<Extended>(StawkaR());
        if (Rowne(p, 0)) kompletna = false;
    } else if (ws == "F") {
        p = cena();
        if (Rowne(p, 0)) kompletna = false;
    }
    return p;
}

void TZbNorCen::DodajSrodek(TSumyNormy& sumy) {
    const std::string ws = FieldByName("WS").AsString();
    const std::string ind = FieldByName("IND_SR").AsString();
    const std::string indeks = TrimRight(ind);
    const Extended il = FieldByName("IL_SR").AsFloat();
    auto dane = std::make_unique<TNorDaneSrodka>();
    Extended p = 0;
    if (ws == "D") {
        // "%N" has its own slot; any other D input is the auxiliary one, counted on labour for
        // "%R" and on materials otherwise. A quantity of 2.5 becomes the share 0.025.
        TSumyNormy::TNarzut& n = indeks == "%N" ? sumy.narzutN : sumy.pomocnicze;
        n.dane = dane.get();
        n.udzial = il * 0.01L;
        n.naR = indeks == "%R";
    } else {
        p = CenaSrodka(ws, sumy.kompletna);
    }
    dane->Cena = p;
    Extended v = 0;
    if (il >= 0) {
        // Rounded per input before summing, so the kind's sum agrees with the values shown: 1.25
        // at 3.33 gives 4.16. A D input has price 0 here and gets its value in ZamknijSumy.
        v = DoGrosza(il * p);
        dane->Wartosc = v;
    } else {
        sumy.kompletna = false;  // a negative quantity adds nothing to its kind
    }
    ZaliczDoRodzaju(sumy, *dane, v);
    // Moving the unique_ptr leaves the record at the same address, so the pointers already stored
    // in sumy stay valid.
    dane_.emplace(ws + ind, std::move(dane));
}

void TZbNorCen::ZaliczDoRodzaju(TSumyNormy& sumy, TNorDaneSrodka& dane, Extended v) {
    const std::string rodzaj = RodzajSrodka();
    bool* ostatni = nullptr;
    TNorDaneSrodka** pierwszy = nullptr;
    if (rodzaj == "M") {
        sumy.m += v;
        if (FieldByName("WYR").AsString() != "^") sumy.bazaM += v;
        ostatni = &sumy.ostatniM, pierwszy = &sumy.pierwszyM;
    } else if (rodzaj == "R") {
        sumy.r += v;
        ostatni = &sumy.ostatniR, pierwszy = &sumy.pierwszyR;
    } else if (rodzaj == "S") {
        sumy.s += v;
        ostatni = &sumy.ostatniS, pierwszy = &sumy.pierwszyS;
    }
    // Overwritten at each input, while the flag below is set only once, by the first one met.
    if (pierwszy) *pierwszy = &dane;
    if (ostatni && !*ostatni) {
        dane.OstatniWRodzaju = true;
        *ostatni = true;
    }
}

// Example: R 100, M 50 (base 40), S 20, auxiliary 2.5% and "%N" 10% add 1.00 and 5.00, so M is 56.
// With rates Kz 0.1, Ko 0.5 and Z 0.1, Kz is 5.60, Kp 60, Z 18 and the total 259.60.
void TZbNorCen::ZamknijSumy(TSumyNormy& sumy, const std::string& sym) {
    for (TNorDaneSrodka* p : {sumy.pierwszyR, sumy.pierwszyM, sumy.pierwszyS})
        if (p) p->PierwszyWRodzaju = true;
    Extended r = sumy.r, m = sumy.m;
    const Extended s = sumy.s;
    // Applied before the surcharges, so a "%R" surcharge counts on the corrected labour.
    if (ZbiorWyk) r = DoGrosza(r * ZbiorWyk->WspolczynnikKatalogu(sym));
    // Taken before either surcharge, so "%N" does not count on the auxiliary materials.
    const Extended mPrim = m;
    if (sumy.pomocnicze.dane) {
        const Extended v = DoGrosza((sumy.pomocnicze.naR ? r : sumy.bazaM) * sumy.pomocnicze.udzial);
        sumy.pomocnicze.dane->Wartosc = v;
        m += v;
    }
    if (sumy.narzutN.dane) {
        const Extended v = DoGrosza(mPrim * sumy.narzutN.udzial);
        sumy.narzutN.dane->Wartosc = v;
        m += v;
    }
    const Extended kz = DoGrosza(static_cast<Extended>(StawkaKz()) * m);
    const Extended kp = DoGrosza(static_cast<Extended>(StawkaKo()) * (r + s));
    const Extended z = DoGrosza(static_cast<Extended>(StawkaZ()) * (r + s + kp));
    sumy_[kR - 1] = r;
    sumy_[kM - 1] = m;
    sumy_[kMPrim - 1] = mPrim;
    sumy_[kS - 1] = s;
    sumy_[kKz - 1] = kz;
    sumy_[kKp - 1] = kp;
    sumy_[kZ - 1] = z;
    kompletna_ = sumy.kompletna;
    // Set last: until the sums are complete, the norm does not count as computed.
    symbol_ = sym;
}

// ---------------------------------------------------------------- the cache

std::optional<Extended> TNorCenCache::Cena(const std::string& symbol) {
    // A stored "none" is a hit too, so a norm that was not found is not searched for again.
    if (auto it = wpisy_.find(symbol); it != wpisy_.end()) return it->second;
    const std::optional<Extended> value = Oblicz(symbol);
    wpisy_[symbol] = value;
    return value;
}

std::optional<Extended> TNorCenCache::Oblicz(const std::string& symbol) {
    if (!owner_.PokazNorme(symbol)) return std::nullopt;
    const Extended total = ZaokraglijWielkosc(owner_.CenaSkladnika(TZbNorCen::kRazem));
    // The sign carries completeness: 259.60 with a price missing is returned as -259.60.
    return owner_.CenaKompletna() ? total : -total;
}

}  // namespace lurax
