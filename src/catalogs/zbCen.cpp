// Price-list data sets: prices with the value cache, labour and overhead rates copied into an
// estimate's price levels, blocks of levels and the names of levels.
#include "catalogs/zbCen.h"

#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

namespace lurax {

namespace {

// The current row of a list found by a key range stands on that very key: a range on a
// shorter key also takes in longer ones ("1510101" .. "1510101+"), whose prices are not
// this index's.
bool WierszKlucza(TZbior& zbior, const std::string& index) {
    // The order matters: an inactive or empty list has no row for PoleRowne to read. The index
    // goes through NormalizujKlucz first, so the comparison uses the key form of this list and not
    // the caller's spelling.
    return zbior.Active() && !zbior.IsEmpty() && zbior.PoleRowne(0, zbior.NormalizujKlucz(0, index));
}

Extended Liczba(const TDataSet& zbior, const char* name) { return zbior.FieldByName(name).AsFloat(); }

}  // namespace

// ---------------------------------------------------------------- materials and equipment

TZbCenMS::TZbCenMS(int pageSize) : TZbior(pageSize) { UstawSciezke("CEN\\"); }

void TZbCenMS::UstawTabele() {
    TZbior::UstawTabele();
    if (!CacheEnabled()) return;
    std::string name, key, value;
    // The old cache name is fetched but not passed on. The two-argument UstawCache takes only the
    // key and value fields, so prices of the new table are not filed under the previous table's
    // name.
    PodajCache(name, key, value);
    UstawCache(key, value);
}

Extended TZbCenMS::Cena(const std::string& index) {
    if (CacheEnabled()) {
        std::string v = WartoscZCache(index);
        // An empty answer means the cache has nothing to offer, and the search goes on to the list
        // itself. The entry "@" is a final answer that reads as price 0, so no key range is set
        // for it.
        if (!v.empty()) return StrToFloatOrZero(v == "@" ? "0" : v);
    }
    // Stays 0 when the range fails or its row belongs to a longer key. If the list is open, that 0
    // is cached too, so an index without a price is not searched for again.
    Extended cena = 0;
    if (FiltrujKlucz({index}) && WierszKlucza(*this, index)) cena = Liczba(*this, "CENA");
    // A closed list answered nothing: its 0 must not stand for the index in the cache.
    if (CacheEnabled() && Active()) ZapiszWCache(index, FloatToStrGeneral(cena));
    return cena;
}

void TZbCenMS::UstawCene(const std::string& index, Extended price) {
    const bool found = FindKey({index});
    // An unchanged price is no edit at all, so a list that cannot be written accepts it.
    if (found && Rowne(Liczba(*this, "CENA"), price)) return;
    // Edit and Append stand outside the try block: if either throws, the error goes straight to
    // the caller and Cancel is not called.
    if (found) Edit();
    else Append();
    try {
        // A found row with an equal price has already returned above, so this test serves mainly
        // the appended row: when its fresh CENA already equals the price, the new row is dropped
        // and neither the list nor the cache changes.
        if (Rowne(Liczba(*this, "CENA"), price)) {
            Cancel();
            return;
        }
        FieldByName("INDE").SetAsString(index);
        FieldByName("CENA").SetAsFloat(price);
        Post();
    } catch (...) {
        // Abandons the pending row before passing the error on, so the data set does not stay in
        // editing. The cache line below is then skipped and keeps its earlier price.
        Cancel();
        throw;
    }
    // Reached only after Post has succeeded, so a later Cena call returns the stored price without
    // asking the list.
    if (CacheEnabled()) ZapiszWCache(index, FloatToStrGeneral(price));
}

TZbCenMA::TZbCenMA(int pageSize) : TZbCenMS(pageSize) {
    // A virtual call made while the base constructor runs cannot reach this class, so each list
    // defines its own fields here, with the class named explicitly.
    TZbCenMA::DefiniujPola();
    UstawKlucz("INDE", "INDE");
}

void TZbCenMA::DefiniujPola() {
    DodajPoleStr("INDE", 8);
    DodajPoleFloat("CENA", 9, 2);
}

TZbCenSP::TZbCenSP(int pageSize) : TZbCenMS(pageSize) {
    TZbCenSP::DefiniujPola();
    UstawKlucz("INDE", "INDE");
}

void TZbCenSP::DefiniujPola() {
    DodajPoleStr("INDE", 6);
    DodajPoleFloat("CENA", 5, 2);
}

// ---------------------------------------------------------------- one-off costs

TZbCenKJS::TZbCenKJS(int pageSize) : TZbior(pageSize) {
    UstawSciezke("CEN\\");
    TZbCenKJS::DefiniujPola();
    UstawKlucz("INDE", "INDE");
}

void TZbCenKJS::DefiniujPola() {
    DodajPoleStr("INDE", 6);
    DodajPoleFloat("MONT", 8, 2);
    DodajPoleFloat("ZALA", 7, 2);
    DodajPoleFloat("TRA1", 8, 2);
    DodajPoleFloat("TRA2", 7, 2);
}

// On false the array is left untouched, so the caller must not read it. The parameter is a plain
// pointer despite the 4, and the caller must provide room for four values.
bool TZbCenKJS::Koszty(const std::string& index, Extended koszty[4]) {
    if (!FiltrujKlucz({index}) || !WierszKlucza(*this, index)) return false;
    static const char* const pola[4] = {"MONT", "ZALA", "TRA1", "TRA2"};
    for (int i = 0; i < 4; ++i) koszty[i] = Liczba(*this, pola[i]);
    return true;
}

// ---------------------------------------------------------------- lists by symbol

void TZbCen::SetCennik(const std::string& symbol) {
    // The data set is closed before its table changes and reopened once the key is set. The event
    // comes last, so its handlers see the new list, and an Open that throws fires no event.
    Close();
    SetZbiorTabela(symbol);
    const std::string kind = symbol.substr(0, 2);
    // TZbCen itself sets no key in its constructor, so a plain TZbCen gets one here. For a symbol
    // of another kind the key set earlier stays.
    if (kind == "RO" || kind == "NA") UstawKlucz("GC", "GC");
    Open();
    Fire(OnZmianaCennika);
}

TZbCenRO::TZbCenRO(int pageSize) : TZbCen(pageSize) {
    TZbCenRO::DefiniujPola();
    UstawKlucz("GC", "GC");
}

void TZbCenRO::DefiniujPola() {
    DodajPoleStr("GC", 2);
    DodajPoleStr("NAZWA_GC", 30);
    DodajPoleFloat("SZ_A", 5, 1);
    DodajPoleFloat("SZ_B", 5, 1);
    DodajPoleFloat("SZ_C", 5, 1);
    DodajPoleFloat("SZG_01", 6, 2);
}

Extended TZbCenRO::StawkaRG() const {
    return (Liczba(*this, "SZ_A") + 1) * Liczba(*this, "SZG_01") * (Liczba(*this, "SZ_B") + 1) *
           (Liczba(*this, "SZ_C") + 1);
}

// Needs the list to stand on the wanted row. Replaces just one name and the labour rate, leaving
// the other settings of the levels alone.
void TZbCenRO::PobierzDoPoziomow(TPoziomyCen& poziomy) const {
    poziomy.setNazwa(2, NaKodWewn(FieldByName("NAZWA_GC").AsString()));
    poziomy.setStawka(TPoziomyCen::kStawkaR, static_cast<Single>(StawkaRG()));
}

TZbCenNA::TZbCenNA(int pageSize) : TZbCen(pageSize) {
    TZbCenNA::DefiniujPola();
    UstawKlucz("GC", "GC");
}

void TZbCenNA::DefiniujPola() {
    DodajPoleStr("GC", 2);
    DodajPoleStr("NAZWA_GC", 30);
    DodajPoleFloat("GC_T", 5, 1);
    DodajPoleFloat("GC_KO", 5, 1);
    DodajPoleFloat("OD_K", 2, 0);
    DodajPoleFloat("GC_Z", 5, 1);
    DodajPoleFloat("OD_Z", 2, 0);
}

void TZbCenNA::PobierzDoPoziomow(TPoziomyCen& poziomy) const {
    poziomy.setNazwa(9, NaKodWewn(FieldByName("NAZWA_GC").AsString()));
    // The row holds percentages and the levels hold fractions: 7.5 in GC_T becomes 0.075. GC_KO
    // and GC_Z are scaled the same way below.
    poziomy.setStawka(TPoziomyCen::kStawkaKz, static_cast<Single>(Liczba(*this, "GC_T") * 0.01L));
    // The row has no columns for the surcharge, VAT and fixed amounts, so they are cleared;
    // otherwise values from an earlier choice would remain beside the new rates.
    poziomy.OpisDoplaty.clear();
    poziomy.setStawka(TPoziomyCen::kStawkaDopl, 0);
    poziomy.setStawka(TPoziomyCen::kStawkaVAT, 0);
    poziomy.VATzwolniony = false;
    poziomy.DodDoplata = poziomy.KwotaZysku = poziomy.KwotaKosztow = 0;
    poziomy.NarzutyKo().setStawka(static_cast<Single>(Liczba(*this, "GC_KO") * 0.01L));
    poziomy.NarzutyZysk().setStawka(static_cast<Single>(Liczba(*this, "GC_Z") * 0.01L));
    // The base is stored as a number whose bits name the cost parts. Masking with kOdCalosci drops
    // bits outside the known parts before each side narrows the set further.
    const auto odK = static_cast<TOdCzego>(static_cast<std::int64_t>(Liczba(*this, "OD_K")) & kOdCalosci);
    const auto odZ = static_cast<TOdCzego>(static_cast<std::int64_t>(Liczba(*this, "OD_Z")) & kOdCalosci);
    if (poziomy.JestT()) {
        // The overhead base leaves out kOdKo, so the overhead is not charged on itself; the profit
        // base below may include it.
        poziomy.NarzutyKo().setOdCzego(odK & (kOdR | kOdM | kOdKz | kOdS));
        poziomy.NarzutyZysk().setOdCzego(odZ & (kOdR | kOdM | kOdKz | kOdS | kOdKo));
        poziomy.setOdCzegoDopl(3, kOdCalosci);
        poziomy.setStawka(TPoziomyCen::kStawkaDopR, 0);
    } else {
        // The investor's side charges no purchase costs: they are never a base there.
        poziomy.NarzutyKo().setOdCzego(kOdR | kOdS);
        // OD_Z is still honoured on this side, but without kOdKz: a row that sets that bit keeps
        // it in the branch above and loses it here.
        poziomy.NarzutyZysk().setOdCzego(odZ & (kOdR | kOdM | kOdS | kOdKo));
        poziomy.setOdCzegoDopl(3, kOdR | kOdM | kOdS | kOdKo | kOdZ);
    }
}

// ---------------------------------------------------------------- blocks and names

TZbBlok::TZbBlok(int pageSize) : TZbior(pageSize) {
    UstawSciezke("CEN\\BLOK");
    TZbBlok::DefiniujPola();
    UstawKlucz("XPOZ", "TYP,POZ");
}

void TZbBlok::DefiniujPola() {
    DodajPoleStr("TYP", 1);
    DodajPoleStr("POZ", 2);
    DodajPoleStr("NAZWA", 30);
    DodajPoleStr("P_RO", 4);
    DodajPoleStr("P_RO2", 2);
    for (const char* p : {"P_CR", "P_CS", "P_MA", "P_SP", "P_NA"}) DodajPoleStr(p, 4);
    DodajPoleStr("P_NA2", 2);
}

// The values must follow the key's field order, TYP and then POZ: contractor block "01" is
// searched as "T", "01".
bool TZbBlok::Znajdz(bool wykonawcy, const std::string& numer) { return FindKey({wykonawcy ? "T" : "I", numer}); }

TZbNazwyPC::TZbNazwyPC(int pageSize) : TZbior(pageSize) {
    UstawSciezke("NAZWYPC");
    TZbNazwyPC::DefiniujPola();
    UstawTryb(kWszystkie);
}

void TZbNazwyPC::DefiniujPola() {
    DodajPoleStr("SYMBOL", 6);
    DodajPoleStr("NAZWA", 40);
}

void TZbNazwyPC::UstawTryb(int kind) {
    // This is the class's own tryb_, separate from the private one behind ZbiorTryb(). It is set
    // before UstawKlucz so that WarunekPoziomu already answers for the new kind when the key is
    // rebuilt.
    tryb_ = kind;
    UstawKlucz("XSYM", "SYMBOL", false, kind != kWszystkie);
    Fire(OnAfterZmianaTrybu);
}

std::string TZbNazwyPC::WarunekPoziomu() {
    static const char* const warunki[] = {" SYMBOL LIKE 'RO%' ", " SYMBOL LIKE 'NA%' ", " SYMBOL LIKE 'CR%' ",
                                          " SYMBOL LIKE 'MA%' ", " SYMBOL LIKE 'SP%' ", " SYMBOL LIKE 'SJ%' "};
    // The kind is the position in the table, so kind 2 gives the "CR" condition. The range test
    // keeps kWszystkie (6) and other values from reading past the six entries; they get an empty
    // condition.
    return tryb_ >= 0 && tryb_ <= 5 ? warunki[tryb_] : std::string();
}

std::string TZbNazwyPC::NazwaCennika(const std::string& symbol) {
    // The exact-key check prevents a longer symbol in the range from lending its name: asking for
    // "RO1" must not return the name of "RO10".
    if (FiltrujKlucz({symbol}) && WierszKlucza(*this, symbol)) return FieldByName("NAZWA").AsString();
    return std::string(40, '.');
}

}  // namespace lurax
