/*
 * Edits one row of a norm's inputs, held in a vector that the caller owns. Zacznij copies a row
 * into the public fields, the Pole methods check a field as it is left and fill in the fields that
 * depend on it, and Akceptuj builds a record from the fields and puts it into the vector. Until
 * then the vector stays untouched. The kind must be settled before the symbol, and both before the
 * unit, because each check reads the fields set earlier. An answer with Istniejacy set points at a
 * row that already holds the same input.
 */
#include "knr/KnrEdytorSrodkow.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"

namespace lurax {

namespace {

bool Procent(const std::string& symbol) { return symbol == "%M" || symbol == "%R"; }

TWyjsciePola Blad(std::string message) { return {false, std::move(message), -1}; }

}  // namespace

char RodzajSrodka(const std::string& ws) {
    if (ws == "A") return 'R';
    if (ws == "F") return 'S';
    return ws.empty() ? ' ' : 'M';
}

void TEdytorSrodkow::Zacznij(int index, bool nowy, bool wlasna, bool serwis) {
    if (!wlasna && !serwis) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    index_ = index;
    nowy_ = nowy;
    wlasna_ = wlasna;
    // An index outside the vector, such as -1 for an empty norm, gives no record and leaves the
    // fields blank. When adding, just the kind is taken over from the row at `index`.
    const TSrodekNormy* rec = index >= 0 && index < static_cast<int>(inputs_.size()) ? &inputs_[index] : nullptr;
    Rodzaj = rec ? RodzajSrodka(rec->Ws) : ' ';
    OstatniRodzaj = Rodzaj;
    Symbol = rec && !nowy ? rec->IndSr : "";
    Nazwa = rec && !nowy ? rec->Nazwa : "";
    Jednostka = rec && !nowy ? rec->KodSww : "";
    Ilosc = rec && !nowy ? rec->Ilosc : 0.0L;
    Znak = rec && !nowy ? rec->Wyr : "";
}

// A null `symbol` matches on WS alone. Trailing spaces are cut from the stored symbol, so the
// caller passes one already cut. The row being corrected is skipped, but in adding the row at
// index_ is a neighbour and counts.
int TEdytorSrodkow::Szukaj(const std::string& ws1, const std::string& ws2, const std::string* symbol) const {
    for (int i = 0; i < static_cast<int>(inputs_.size()); ++i) {
        if (!nowy_ && i == index_) continue;
        const auto& in = inputs_[i];
        if ((in.Ws == ws1 || in.Ws == ws2) && (!symbol || BezSpacjiNaKoncu(in.IndSr) == *symbol)) return i;
    }
    return -1;
}

std::optional<TPozycjaSlownika> TEdytorSrodkow::Zasob(const std::string& symbol) const {
    // An equipment input's unit is checked against the equipment list, not the materials.
    return Rodzaj == 'S' ? lists_.Sprzet(symbol) : lists_.Material(symbol);
}

TWyjsciePola TEdytorSrodkow::PoleRodzaj(char kind) {
    char previous = OstatniRodzaj;
    if (kind != 'R' && kind != 'M' && kind != 'S') {
        // OstatniRodzaj keeps the last valid kind, so typing M, then X, then M again does not
        // clear the symbol.
        Rodzaj = ' ';
        return Blad("Błędna wartość - dozwolone są: R, M, S"_cp);
    }
    Rodzaj = kind;
    OstatniRodzaj = kind;
    if (kind != 'R') {
        if (previous != kind) Symbol.clear();
        return {};
    }
    // A labour row being corrected stays where it is; a new one, or one changed to labour, goes to
    // the labour row already present.
    if (previous != 'R' || nowy_) {
        int existing = Szukaj("A", "A", nullptr);
        if (existing >= 0) return {true, {}, existing};
    }
    Symbol = "999";
    Nazwa = "Robotnik budowlany"_cp;
    Jednostka = "149";
    return {};
}

TWyjsciePola TEdytorSrodkow::PoleSymbol(const std::string& typed) {
    std::string symbol = BezSpacjiNaKoncu(typed);
    if (Rodzaj == 'S') {
        Symbol = symbol;
        if (auto eq = lists_.Sprzet(symbol)) Nazwa = eq->Nazwa;
        return {};
    }
    std::optional<TPozycjaSlownika> material;
    if (!Procent(symbol)) {
        if (symbol.size() > 6) material = lists_.Material(symbol);
        if (!material) return Blad("Nieznany symbol materiału"_cp);
    }
    // The search for a duplicate runs just for a changed symbol. The test of index_ comes before
    // the indexing and guards it.
    bool changed = nowy_ || index_ < 0 || BezSpacjiNaKoncu(inputs_[index_].IndSr) != symbol;
    if (changed) {
        // Percentage materials are stored under D, other materials under B or E, so each group is
        // searched separately.
        int existing = Procent(symbol) ? Szukaj("D", "D", &symbol) : Szukaj("B", "E", &symbol);
        if (existing >= 0) return {true, {}, existing};
    }
    Symbol = symbol;
    if (!material) {
        Nazwa = "Materiały pomocnicze"_cp;
        Jednostka.clear();
        Znak.clear();
    } else {
        Nazwa = material->Nazwa;
        // A unit already entered stays if it fits the material's own unit; otherwise the
        // material's unit replaces it.
        if (!JednostkaPasuje(material->Jednostka, Jednostka)) Jednostka = material->Jednostka;
    }
    return {};
}

TWyjsciePola TEdytorSrodkow::PoleJednostka(const std::string& code) {
    std::string filter = "R";
    if (Rodzaj != 'R') {
        auto res = Zasob(Symbol);
        filter = res ? res->Jednostka : "";
    }
    if (!JednostkaPasuje(filter, code)) return Blad({});
    Jednostka = code;
    return {};
}

TWyjsciePola TEdytorSrodkow::PoleIlosc(long double quantity) {
    if (quantity == 0.0L) return Blad("Błąd - podaj ilość różną od zera !"_cp);
    Ilosc = quantity;
    return {};
}

TWyjsciePola TEdytorSrodkow::PoleZnak(const std::string& mark) {
    if (mark != " " && mark != "^" && !mark.empty()) return Blad({});
    Znak = mark == "^" ? "^" : "";
    return {};
}

int TEdytorSrodkow::Akceptuj() {
    if (!wlasna_) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    TSrodekNormy rec;
    rec.Ws = Rodzaj == 'R' ? "A" : Rodzaj == 'S' ? "F" : Procent(Symbol) ? "D" : "B";
    rec.IndSr = Symbol;
    rec.KodSww = Jednostka;
    rec.Ilosc = Ilosc;
    rec.Wyr = Znak;
    rec.Nazwa = Nazwa;
    int at = index_;
    if (nowy_) {
        // With index_ 2 of 5 rows the new one lands at 3; with -1 and no rows it lands at 0.
        at = std::min(index_ + 1, static_cast<int>(inputs_.size()));
        inputs_.insert(inputs_.begin() + at, rec);
    } else {
        inputs_.at(at) = rec;
    }
    // Moving index_ to the written row makes the next added input follow this one.
    index_ = at;
    return at;
}

}  // namespace lurax
