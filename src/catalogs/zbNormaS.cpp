// Composite-norm base: element keys, modes and steps.
#include "catalogs/zbNormaS.h"

#include "catalogs/zbNazNorm2.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

namespace lurax {

// The three element numbers are added after the fields of TZbNorm, 4 characters wide each, so LP
// can build their names from a level.
TZbNormS::TZbNormS(int pageSize) : TZbNorm(pageSize) {
    for (const char* lp : {"LP1", "LP2", "LP3"}) DodajPoleStr(lp, 4);
}

// Both sides of the comparison in ZnajdzElement are trimmed, so the key form has to lose its
// trailing blanks as well.
std::string TZbNormS::KluczSymbolu(const std::string& symbol) {
    return TrimRight(SymbNormyNaKlucz(SymbNormyBezKresek(symbol)));
}

std::string TZbNormS::LP(int level) const { return TrimRight(FieldByName("LP" + std::to_string(level)).AsString()); }

// The index is set only when another one is active, so repeated searches do not set it again. Its
// column order is the order in which ZnajdzElement and KluczElementu give their key values.
void TZbNormS::UstawIndeksElementow() {
    if (NazwaIndeksu() != "XNORS") UstawKlucz("XNORS", "SYMBOL,LP1,LP2,LP3");
}

bool TZbNormS::ZnajdzElement(const std::string& symbol, const std::string& lp1, const std::string& lp2,
                             const std::string& lp3) {
    UstawIndeksElementow();
    const std::string key = KluczSymbolu(symbol);
    if (!Active()) Open();
    // The outcome of FindKey is not used: the row reached is compared with all four key parts
    // below, so a neighbouring row does not count as a hit.
    FindKey({key, lp1, lp2, lp3});
    if (!Active() || IsEmpty()) return false;
    return TrimRight(FieldByName("SYMBOL").AsString()) == key && LP(1) == TrimRight(lp1) && LP(2) == TrimRight(lp2) &&
           LP(3) == TrimRight(lp3);
}

int TZbNormS::PoziomTrybu() const {
    switch (ZbiorTryb()) {
        case kKatalogi: return 1;
        case kRozdzialy: return 2;
        case kTablice: return 3;
        case kNormyWariantu: return 4;
        case kNormyS: return 5;
        case kElementy1: return 6;
        case kElementy2: return 7;
        case kElementy3: return 8;
        default: return -1;
    }
}

// Below the chapters the chain runs kTablice, kNormyWariantu, kNormyS; other modes follow the base
// class. PoprzedniTryb walks the same chain backwards, so a change here needs its mirror there.
int TZbNormS::NastepnyTryb(int mode) {
    switch (mode) {
        case kRozdzialy: return kTablice;
        case kTablice: return kNormyWariantu;
        case kNormyWariantu: return kNormyS;
        default: return TZbNorm::NastepnyTryb(mode);
    }
}

int TZbNormS::PoprzedniTryb(int mode) {
    switch (mode) {
        case kTablice: return kRozdzialy;
        case kNormyWariantu: return kTablice;
        case kNormyS: return kNormyWariantu;
        default: return TZbNorm::PoprzedniTryb(mode);
    }
}

std::vector<std::string> TZbNormS::KluczElementu() const {
    return {TrimRight(FieldByName("SYMBOL").AsString()), LP(1), LP(2), LP(3)};
}

// The symbol is element 0 of the key, so the level itself is the index of its number. At level 2
// the key {S, "A001", "A004", ""} becomes {S, "A001", "A005", ""}. A number that is not 4
// characters long, such as a blank one, stays as it is.
void TZbNormS::NastepnyElement(int level) {
    TZbiorUpdate update(*this, false);
    std::vector<std::string> key = KluczElementu();
    if (level >= 1 && level <= 3) {
        std::string& lp = key[static_cast<std::size_t>(level)];
        if (lp.size() == 4) lp[3] = static_cast<char>(lp[3] + 1);
    }
    FindKey(key);
    update.Koniec();
}

void TZbNormS::PoprzedniElement() {
    TZbiorUpdate update(*this, false);
    // The search comes first so that Prior counts from the row of this key.
    FindKey(KluczElementu());
    Prior();
    update.Koniec();
}

std::string TZbNormS::PrzejdzDalej(const std::string& symbol) {
    TZbNazNorm names;
    // Only names marked as composite take part, so the steps below pass over catalogues, chapters
    // and tables of plain norms.
    names.Filter = names.ZbiorTabela() + ".NORMAS='T'";
    names.Filtered = true;
    names.Open();
    names.SzukajNormy(symbol, false);
    // Stays false for the norm and element steps, which move this data set itself; the caller then
    // gets an empty string and knows that the group has not changed.
    bool moved = false;
    switch (ZbiorTryb()) {
        case kRozdzialy: moved = names.NastepnyKatalog(); break;
        case kWariantyTablic: moved = names.NastepnyRozdzial(); break;
        case kNormy: moved = names.NastepnaTablica(); break;
        case kNormyS: NastepnaNorma(); break;
        case kElementy1: NastepnyElement(1); break;
        case kElementy2: NastepnyElement(2); break;
        case kElementy3: NastepnyElement(3); break;
        default: break;
    }
    if (!moved) return {};
    // A server record takes a new value only while it is being edited.
    if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert)
        FieldByName("SYMBOL").SetAsString(names.SymbolKlucza());
    return names.SymbolPelny();
}

}  // namespace lurax
