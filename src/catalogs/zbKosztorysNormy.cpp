// Adapters of the norm catalogue data sets for loading items (see zbKosztorysNormy.h).
#include "catalogs/zbKosztorysNormy.h"

#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorS.h"
#include "catalogs/zbNorSB.h"
#include "catalogs/zbNorSM.h"
#include "catalogs/zbNorma.h"
#include "catalogs/zbWyk.h"

namespace lurax {
namespace {

// A plain byte range: an empty text, a digit, a small letter or an accented letter gives false.
bool JestLitera(const std::string& ws) { return !ws.empty() && ws[0] >= 'A' && ws[0] <= 'Z'; }

// The current record of the excavation norm table by field name.
class TRekordNorSB : public IRekordNorB {
public:
    // Keeps a reference to the table, not a copy of a row: each read or write goes to the row the
    // table stands on at that moment. The setters only set the field; there is no `Post` here.
    explicit TRekordNorSB(TZbNorSB& zb) : zb_(zb) {}
    std::string Symbol() override { return zb_.SymbolPelny(); }
    std::string Tekst(std::string_view pole) override { return zb_.FieldByName(std::string(pole)).AsString(); }
    Extended Liczba(std::string_view pole) override { return zb_.FieldByName(std::string(pole)).AsFloat(); }
    void UstawTekst(std::string_view pole, const std::string& w) override {
        zb_.FieldByName(std::string(pole)).SetAsString(w);
    }
    void UstawLiczbe(std::string_view pole, Extended w) override { zb_.FieldByName(std::string(pole)).SetAsFloat(w); }

private:
    TZbNorSB& zb_;
};

}  // namespace

void TKosztorysNaklady::CzytajNorme(const std::string& symbol, bool tylkoLitery, std::vector<TNakladNormy>& naklady,
                                    std::string& jmNormy) {
    // Cleared before the query, so a table that stays closed leaves an empty list and unit, not
    // those of the previous norm.
    naklady.clear();
    jmNormy.clear();
    naklady_.ZmienTryb(TZbNorm::kNormy, symbol);
    if (!naklady_.Active()) return;
    bool pierwszy = true;
    for (naklady_.First(); !naklady_.Eof(); naklady_.Next()) {
        // The unit is taken from the first row before the letter test below, so it is known even
        // when that row, or every row, is skipped.
        if (pierwszy) jmNormy = naklady_.PoleStr(10);
        pierwszy = false;
        // The values follow the member order of `TNakladNormy`; field 5 is the one number among
        // them.
        TNakladNormy n{naklady_.PoleStr(2),   naklady_.PoleStr(3), naklady_.PoleStr(4),
                       naklady_.PoleFloat(5), naklady_.PoleStr(6), naklady_.PoleStr(7)};
        // Kinds outside the letters are left to the query's reader, not the loading.
        if (tylkoLitery && !JestLitera(n.WS)) continue;
        naklady.push_back(std::move(n));
    }
}

void TKosztorysNaklady::WyczyscWarunki() { naklady_.WyczyscWarunki(); }

// `jm` is written only when the norm is found; otherwise the caller's value stays.
bool TKosztorysNazwyNorm::ZnajdzNorme(const std::string& symbol, std::string& jm) {
    if (!nazwy_.ZnajdzNorme(symbol, true)) return false;
    jm = nazwy_.PoleStr(2);
    return true;
}

Extended TKosztorysKatalogiNorm::WspolczynnikKatalogu(const std::string& symbol) {
    return wyk_.WspolczynnikKatalogu(symbol);
}

TKosztorysNormyScalone::TKosztorysNormyScalone(TZbNorS& elementy, TZbNorSM& naklady, TZbNorSB& wykopy)
    : elementy_(elementy), naklady_(naklady), wykopy_(wykopy) {}

TKosztorysNormyScalone::~TKosztorysNormyScalone() = default;

// Blank level numbers ask for the top level of the norm. The symbol returned is that of the first
// row found, so callers should go on with `znaleziony` rather than with what they searched for.
// The filter stays on after the call.
bool TKosztorysNormyScalone::SzukajNormyScalonej(const std::string& symbol, std::string& znaleziony) {
    elementy_.FiltrujPoziom(symbol, "", "", "");
    if (!elementy_.Active() || elementy_.IsEmpty()) return false;
    znaleziony = elementy_.SymbolPelny();
    return true;
}

// Copies the whole level into a vector, because the next call filters the same table anew. A
// caller can thus go down by the LP values of one element and still hold its siblings.
std::vector<TElementNorS> TKosztorysNormyScalone::Poziom(const std::string& symbol, const std::string& lp1,
                                                         const std::string& lp2, const std::string& lp3) {
    std::vector<TElementNorS> wynik;
    elementy_.FiltrujPoziom(symbol, lp1, lp2, lp3);
    if (!elementy_.Active()) elementy_.Open();
    for (elementy_.First(); !elementy_.Eof(); elementy_.Next()) {
        TElementNorS e;
        e.Klucze = {elementy_.SymbolPelny(), elementy_.LP(1), elementy_.LP(2), elementy_.LP(3),
                    elementy_.Zmodyfikowany()};
        e.Typ = elementy_.Typ();
        e.Symbol = elementy_.Symbol();
        e.Nazwa = elementy_.Nazwa();
        e.Jm = elementy_.Jm();
        e.JmPozycji = elementy_.PoleStr(8);
        e.Ilosc = elementy_.PoleFloat(9);
        e.Wzor = elementy_.PoleStr(10);
        e.NazwaLinii = elementy_.PoleStr(11);
        // Fields 12, 13 and 14 go to `Wsp[0]`, `Wsp[1]` and `Wsp[2]`.
        for (int k = 0; k < 3; ++k) e.Wsp[k] = elementy_.PoleFloat(12 + k);
        wynik.push_back(std::move(e));
    }
    return wynik;
}

// Filters by the symbol and three level numbers of the key; its modified mark plays no part. The
// columns start at 5 here, not at 2 as in `CzytajNorme`, and the last value comes from
// `NazwaSrodka`.
std::vector<TNakladNormy> TKosztorysNormyScalone::NakladyElementu(const TKluczeNorS& k) {
    std::vector<TNakladNormy> wynik;
    naklady_.FiltrujElement(k.Symbol, k.LP1, k.LP2, k.LP3);
    if (!naklady_.Active()) naklady_.Open();
    for (naklady_.First(); !naklady_.Eof(); naklady_.Next())
        wynik.push_back({naklady_.PoleStr(5), naklady_.PoleStr(6), naklady_.PoleStr(7), naklady_.PoleFloat(8),
                         naklady_.PoleStr(9), naklady_.NazwaSrodka()});
    return wynik;
}

// Null when the element has no excavation row. The record is made once, stays owned by this object
// and follows the table's current row, so a later successful call makes an earlier pointer show
// the new element. Read what is needed before asking again.
IRekordNorB* TKosztorysNormyScalone::DaneWykopu(const TKluczeNorS& k) {
    if (!wykopy_.ZnajdzElement(k.Symbol, k.LP1, k.LP2, k.LP3)) return nullptr;
    if (!rekord_) rekord_ = std::make_unique<TRekordNorSB>(wykopy_);
    return rekord_.get();
}

// Lifts the filters that `FiltrujPoziom` and `FiltrujElement` leave on the two tables after
// reading.
void TKosztorysNormyScalone::WyczyscWarunki() {
    elementy_.WyczyscWarunki();
    naklady_.WyczyscWarunki();
}

}  // namespace lurax
