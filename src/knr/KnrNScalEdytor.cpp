// Row editor rules of the composite elements window.
#include "knr/KnrNScalEdytor.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "knr/KnrNScalPoziom.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace lurax {

namespace {

const char* const kRobotnik = "Robotnik budowlany";

// The cast to unsigned char is needed: toupper is undefined for negative values, which accented
// letters can have as plain char.
std::string Upper(const std::string& s) {
    std::string t = s;
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

// Reads a typed quantity: "1 234,5" becomes "1234.5" and gives 1234.5. Empty text gives 0, and
// strtold stops at the first character it can't read, so "12x" gives 12.
Extended Liczba(const std::string& t) {
    std::string s = Trim(t);
    for (char& c : s)
        if (c == ',') c = '.';
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s.empty() ? 0.0L : std::strtold(s.c_str(), nullptr);
}

// The kinds whose symbol refers to another norm or element; the symbols of M, R and S name
// resources instead.
bool NormaOdwolania(char t) { return t == ' ' || t == 'A' || t == 'W'; }

// The names of the excavation norms, as the base norm look-up asks for them.
class TNazwyWykopow : public IZbiorNorm {
public:
    explicit TNazwyWykopow(IMagazynNScal& m) : m_(m) {}
    // Passes on just the name; the unit that the store also returns is dropped.
    bool SzukajNormy(const std::string& symbol, std::string& pole3) override {
        std::string jm;
        return m_.Nazwa(KluczNScal(symbol), jm, pole3);
    }

private:
    IMagazynNScal& m_;
};

}  // namespace

// For example, 12.5 with 5 places gives "12,50000". Liczba turns such text back into a number when
// the row is accepted.
std::string TekstIlosci(Extended x, int miejsca) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lf", miejsca, x);
    std::string t = buf;
    for (char& c : t)
        if (c == '.') c = ',';
    return t;
}

char RodzajWS(const std::string& ws) {
    switch (PierwszyZnak(ws)) {
        case 'A': return 'R';
        case 'B':
        case 'D':
        case 'E': return 'M';
        case 'F': return 'S';
        default: return ' ';
    }
}

// The kind decides first: labour, materials and equipment return before `nazwyWlasne` is looked
// at, so an own name counts just for references. After that comes the name of the reference, and
// forty dots stand in for a name that can't be found.
std::string NazwaPozycji(IMagazynNScal& m, const TWierszNS& w, const std::vector<TWierszNS>& nazwyWlasne) {
    const char t = PierwszyZnak(Pole(w, "TYP"));
    const std::string symb = Trim(Pole(w, "SYMB"));
    std::string nazwa, jm;
    switch (t) {
        case 'R': return kRobotnik;
        case 'M':
            if (symb.starts_with('%')) return "Materiały pomocnicze"_cp;
            return m.Material(symb, nazwa, jm) ? nazwa : std::string(40, '.');
        case 'S': return m.Sprzet(symb, nazwa, jm) ? nazwa : std::string(40, '.');
        default: break;
    }
    for (const TWierszNS& n : nazwyWlasne)
        if (TenSamKlucz("NORSN", n, w)) return TrimRight(Pole(n, "NAZWA"));
    if (!symb.empty() && m.Nazwa(KluczNScal(SymbolOdwolania(symb)), jm, nazwa)) return nazwa;
    return std::string(40, '.');
}

// The rows are the editor's own copy and stay as they were at construction, even after Akceptuj
// writes to the store. The store is held by reference and must outlive the editor.
TEdytorNScal::TEdytorNScal(IMagazynNScal& m, std::vector<TWierszNS> wiersze, TKluczNS klucz, bool pozycje, bool wykop)
    : m_(m), kopie_(m), wiersze_(std::move(wiersze)), klucz_(std::move(klucz)), pozycje_(pozycje), wykop_(wykop) {}

char TEdytorNScal::Typ() const {
    const std::string& t = W[pozycje_ ? kPozTyp : kSrTyp];
    return t.empty() ? ' ' : t[0];
}

// The number sits in the LP column one deeper than the displayed key: with a key of depth 1 it is
// read from LP2. `i` must be a valid row index.
std::string TEdytorNScal::NumerWiersza(std::size_t i) const {
    return Trim(Pole(wiersze_[i], "LP" + std::to_string(LpPoziomu())));
}

// An index outside the rows loads an empty row. The values loaded here are also the baseline that
// the field exits later compare with.
void TEdytorNScal::Zacznij(int index, bool nowy) {
    index_ = index;
    nowy_ = nowy;
    const bool jest = index >= 0 && index < static_cast<int>(wiersze_.size());
    const TWierszNS pusty;
    const TWierszNS& w = jest ? wiersze_[static_cast<std::size_t>(index)] : pusty;
    if (pozycje_) {
        W.assign(kPozKolumn, {});
        W[kPozNumer] = jest ? NumerWiersza(static_cast<std::size_t>(index)) : std::string();
        W[kPozTyp] = Pole(w, "TYP").empty() && jest ? " " : Pole(w, "TYP");
        if (W[kPozTyp].empty()) W[kPozTyp] = " ";
        const std::string symb = Trim(Pole(w, "SYMB"));
        W[kPozSymbol] = NormaOdwolania(Typ()) && !symb.empty() ? SymbolOdwolania(symb) : symb;
        W[kPozZnak] = Pole(w, "MOD");
        W[kPozNazwa] = jest ? NazwaPozycji(m_, w, m_.Wiersze("NORSN", KluczNScal(klucz_.Symbol))) : std::string();
        W[kPozJm] = Trim(Pole(w, "SJM"));
        W[kPozIlosc] = jest ? TekstIlosci(PoleLiczba(w, "ILOSC"), 5) : std::string();
        W[kPozWzor] = Pole(w, "WZOR");
        // A new item uses the row at `index` as its template: kind, symbol, mark, name and unit
        // stay, the number moves on, and the quantity and formula start empty.
        if (nowy) {
            W[kPozNumer] = NastepnyNumer(W[kPozNumer]);
            W[kPozIlosc].clear();
            W[kPozWzor].clear();
        }
    } else {
        W.assign(kSrKolumn, {});
        const char r = RodzajWS(Pole(w, "WS"));
        W[kSrTyp] = jest ? std::string(1, r) : std::string();
        const std::string inde = Trim(Pole(w, "INDE"));
        // Labour is stored without a symbol and shown as 999; AkceptujSrodek reverses this. A D
        // record with an empty INDE is shown as "%M".
        W[kSrSymbol] = r == 'R' ? "999" : Pole(w, "WS") == "D" && inde.empty() ? "%M" : inde;
        std::string nazwa, jm;
        if (r == 'R') W[kSrNazwa] = kRobotnik;
        else if (W[kSrSymbol].starts_with('%')) W[kSrNazwa] = "Materiały pomocnicze"_cp;
        else if (r == 'M' && m_.Material(inde, nazwa, jm)) W[kSrNazwa] = nazwa;
        else if (r == 'S' && m_.Sprzet(inde, nazwa, jm)) W[kSrNazwa] = nazwa;
        W[kSrJm] = Trim(Pole(w, "SJM"));
        W[kSrIlosc] = jest && !nowy ? TekstIlosci(PoleLiczba(w, "ILOSC"), 5) : std::string();
        W[kSrZnak] = nowy ? std::string() : Pole(w, "WYR");
    }
    // StaryTyp and StarySymbol let the exits tell a changed field from one merely passed through,
    // so an untouched row is not looked up again and keeps its name and unit.
    StaryTyp = std::string(1, Typ());
    StarySymbol = W[pozycje_ ? kPozSymbol : kSrSymbol];
    PoParametrach = false;
    jmOdwolania_.clear();
}

bool TEdytorNScal::Wlaczona(int k, bool kolumnaWzoru) const {
    const char t = Typ();
    if (pozycje_) {
        switch (k) {
            case kPozZnak: return NormaOdwolania(t) && !Trim(W[kPozSymbol]).empty();
            case kPozNazwa: return NormaOdwolania(t);
            case kPozJm: return t == ' ' || t == 'A' || t == 'M';
            // The quantity of an excavation's item is switched off here, and Akceptuj leaves its
            // ILOSC as it was.
            case kPozIlosc: return !wykop_;
            case kPozWzor: return kolumnaWzoru;
            default: return true;
        }
    }
    // Among the inputs just a material has an editable unit and mark; for labour and equipment the
    // exits fill in the unit themselves.
    if (k == kSrJm || k == kSrZnak) return t == 'M';
    return k != kSrNazwa;
}

// The descriptions must stay in the order of the kPoz and kSr column constants. The symbol's
// description is chosen here by kind, not through Wlaczona: labour gets one starting with "N",
// because its symbol is fixed.
std::vector<std::string> TEdytorNScal::Opisy(bool kolumnaWzoru) const {
    auto e = [&](int k) { return std::string(Wlaczona(k, kolumnaWzoru) ? "T" : "N"); };
    const char t = Typ();
    if (pozycje_) {
        std::string symbol = t == 'W'   ? "T N W +"
                             : t == 'M' ? "T M X cc99999c;0;_"
                             : t == 'R' ? "N M"
                             : t == 'S' ? "T M X 99999c;0;_"
                                        : "T N F +";
        return {"T M X L999;0;_",
                "T M X c;0;_",
                symbol,
                e(kPozZnak) + " M X c;0;_",
                e(kPozNazwa) + " T 1 59",
                e(kPozJm) + " M X 999;0;_",
                e(kPozIlosc) + " L - 7 5",
                e(kPozWzor) + " T 0 0"};
    }
    std::string symbol = t == 'R' ? "N M" : t == 'S' ? "T M X 99999c;0;_" : "T M X cc99999c;0;_";
    return {"T M X l;0;_", symbol, "N T", e(kSrJm) + " M X 999;0;_", "T L - 5 5", e(kSrZnak) + " M X c;0;_"};
}

// Runs the check for the column being left. Columns without a case, such as the name and the
// quantity, are accepted as typed.
TWyjscieNScal TEdytorNScal::Wyjdz(int k) {
    if (pozycje_) {
        switch (k) {
            case kPozNumer: return Numer();
            case kPozTyp: return Rodzaj();
            case kPozSymbol: return Symbol();
            case kPozZnak:
                // The mark is normalised before the test, so "m" is accepted and stored as "M".
                W[k] = Upper(Trim(W[k]));
                if (!W[k].empty() && W[k] != "M") return {false, " "};
                return {};
            case kPozJm: return Jednostka();
            case kPozWzor: return WzorPola();
            default: return {};
        }
    }
    switch (k) {
        case kSrTyp: return RodzajSrodka();
        case kSrSymbol: return SymbolSrodka();
        case kSrJm: return Jednostka();
        case kSrZnak:
            W[k] = Trim(W[k]);
            if (!W[k].empty() && W[k] != "^") return {false, " "};
            return {};
        default: return {};
    }
}

TWyjscieNScal TEdytorNScal::Numer() {
    std::string n;
    if (!NormalizujNumer(W[kPozNumer], n)) return {false, " "};
    W[kPozNumer] = n;
    const std::string dotad = index_ >= 0 && !nowy_ ? NumerWiersza(static_cast<std::size_t>(index_)) : std::string();
    // A row keeping its own number passes. Otherwise a number in use sends the editor to its row:
    // changing 3 to 5 while 5 exists opens row 5 and does not create a second 5.
    if (n == dotad) return {};
    for (std::size_t i = 0; i < wiersze_.size(); ++i)
        if (NumerWiersza(i) == n && Trim(Pole(wiersze_[i], "LP1")) != "") {
            TWyjscieNScal w;
            w.Istniejacy = static_cast<int>(i);
            return w;
        }
    return {};
}

TWyjscieNScal TEdytorNScal::Rodzaj() {
    std::string t = Upper(W[kPozTyp]);
    if (t.empty()) t = " ";
    const char c = t[0];
    // The content of an excavation can't hold references to elements (A) or further excavations
    // (W).
    const std::string dozwolone = wykop_ ? " MRS" : " AMRSW";
    if (dozwolone.find(c) == std::string::npos) return {false, " "};
    W[kPozTyp] = std::string(1, c);
    // The symbol is reset just when the kind really changes, so passing through the field keeps
    // what was typed. The "A" put in here is what SymbolWedlugTypu takes for an empty reference.
    if (std::string(1, c) != StaryTyp) {
        switch (c) {
            case 'A': W[kPozSymbol] = "A"; break;
            case 'W': W[kPozSymbol] = "A300"; break;
            case 'R':
                W[kPozSymbol] = "999";
                W[kPozNazwa] = kRobotnik;
                W[kPozJm] = "149";
                break;
            default: W[kPozSymbol].clear(); break;
        }
        StaryTyp = std::string(1, c);
        // The old symbol belonged to the previous kind. Clearing it makes the symbol exit check
        // the new one even if the same text is typed again.
        StarySymbol.clear();
    }
    return {};
}

bool TEdytorNScal::Odwolanie(const std::string& symbol, char typ, std::string& nazwa, std::string& jm,
                             std::string& blad) {
    // The symbol is padded to 17 characters, so s[15] can be read even for a short one. A blank
    // there refuses the symbol even when the store knows its name.
    const std::string s = PadRight(symbol, 17);
    if (!m_.Nazwa(KluczNScal(s), jm, nazwa) || s[15] == ' ') {
        blad = "Nieznany symbol";
        return false;
    }
    // A reference must have content of the right sort: a norm (blank kind) needs inputs, an
    // element needs item rows in NORS.
    if (typ == ' ') {
        std::vector<TWierszNS> n;
        if (!m_.Naklady(KluczNScal(s), n)) {
            blad = "Nie znaleziono normy o tym symbolu";
            return false;
        }
    } else if (m_.Wiersze("NORS", KluczNScal(s)).empty()) {
        blad = "Nie znaleziono elementu o tym symbolu";
        return false;
    }
    return true;
}

TWyjscieNScal TEdytorNScal::Symbol() {
    std::string s = TrimRight(W[kPozSymbol]);
    char t = Typ();
    // An element symbol beginning with A300 is an excavation, so the kind switches to W by itself
    // and the excavation rules apply from here on.
    if (t == 'A' && s.starts_with("A300")) {
        t = 'W';
        W[kPozTyp] = "W";
    }
    // This comes before the test for an unchanged symbol, so leaving an excavation's symbol goes
    // through its parameters even when the text is the same.
    if (t == 'W') return SymbolWykopu(s);
    if (s == TrimRight(StarySymbol) && std::string(1, t) == StaryTyp) return {};
    // An element may contain neither itself nor an element that leads back to it.
    if (t == 'A' && (KluczNScal(s) == KluczNScal(klucz_.Symbol) || kopie_.Zapetlenie(klucz_.Symbol, s)))
        return {false, "To jest symbol bieżącego elementu scalonego !|Taka pozycja spowodowałaby \"zapętlenie\"."_cp};
    return SymbolWedlugTypu(s, t);
}

// An excavation's symbol names a base norm; its parameters are asked for before the row
// takes it.
TWyjscieNScal TEdytorNScal::SymbolWykopu(const std::string& s) {
    W[kPozZnak].clear();
    TNazwyWykopow nazwy(m_);
    std::string nazwa;
    if (!TDaneNorB::SzukajNormyBazowej(nazwy, PadRight(s, 17), nazwa)) return {false, "Nieprawidłowy symbol wykopu"_cp};
    // The symbol is accepted in two passes. The first returns with ParametryWykopu set and leaves
    // StarySymbol alone; after the dialog PoParametrach is true and the second pass fills the row.
    // The flag is then dropped, so the next exit asks again.
    if (!PoParametrach) {
        TWyjscieNScal w;
        w.ParametryWykopu = true;
        return w;
    }
    // A name already in the field is kept. For a blank one the store's name comes before the name
    // of the base norm.
    if (Trim(W[kPozNazwa]).empty()) {
        std::string jm, wlasna;
        W[kPozNazwa] = m_.Nazwa(KluczNScal(s), jm, wlasna) ? wlasna : nazwa;
    }
    W[kPozJm] = "040";
    StarySymbol = s;
    PoParametrach = false;
    return {};
}

// A norm reference (or an empty one), a material, labour or equipment: the row takes its
// name and unit.
TWyjscieNScal TEdytorNScal::SymbolWedlugTypu(const std::string& s, char t) {
    std::string nazwa, jm, blad;
    switch (t) {
        case ' ':
        case 'A':
            // A symbol of nothing but dashes and spaces, or a lone "A" among them, means an item
            // without a reference: "A - -" is reduced to "A". Such a row is marked "M" at once, as
            // its content can't come from elsewhere.
            if (const std::string rdzen = UsunSpacje(ZamienZnak(s, '-', ' ')); rdzen.empty() || rdzen == "A") {
                W[kPozSymbol].clear();
                W[kPozZnak] = "M";
                break;
            }
            if (!Odwolanie(s, t, nazwa, jm, blad)) return {false, blad};
            W[kPozNazwa] = nazwa;
            W[kPozJm] = jm;
            jmOdwolania_ = jm;
            // A newly chosen reference starts without the mark of modified content.
            W[kPozZnak].clear();
            break;
        case 'M':
            if (s == "%M" || s == "%R") {
                W[kPozNazwa] = "Materiały pomocnicze"_cp;
                W[kPozJm].clear();
                break;
            }
            if (!m_.Material(s, nazwa, jm)) return {false, "Nieznany symbol"};
            W[kPozNazwa] = nazwa;
            W[kPozJm] = jm;
            break;
        case 'R':
            W[kPozNazwa] = kRobotnik;
            W[kPozJm] = "149";
            break;
        case 'S':
            if (!m_.Sprzet(s, nazwa, jm)) return {false, "Nieznany symbol"};
            W[kPozNazwa] = nazwa;
            // The unit is fixed for equipment; the one returned by the list is not used.
            W[kPozJm] = "148";
            break;
        default: return {false, " "};
    }
    // Taken from the field and not from `s`, because an empty reference has cleared the field. The
    // error returns above skip this, so a refused symbol is checked again at the next exit.
    StarySymbol = W[kPozSymbol];
    return {};
}

// The result is what JednostkaPasuje compares the typed unit with. A material, or a named
// reference, for which the store gives no unit yields "0"; a percentage material, equipment and an
// excavation yield an empty text.
std::string TEdytorNScal::FiltrJednostki() const {
    const char t = Typ();
    const std::string s = Trim(W[pozycje_ ? kPozSymbol : kSrSymbol]);
    std::string nazwa, jm;
    switch (t) {
        case ' ':
        case 'A':
            if (!pozycje_) return {};
            if (!s.empty() && m_.Nazwa(KluczNScal(PadRight(s, 17)), jm, nazwa) && !Trim(jm).empty()) return Trim(jm);
            return s.empty() ? std::string() : "0";
        case 'M':
            if (s.starts_with('%')) return {};
            return m_.Material(s, nazwa, jm) && !Trim(jm).empty() ? Trim(jm) : "0";
        case 'R': return "R";
        default: return {};
    }
}

TWyjscieNScal TEdytorNScal::Jednostka() {
    const int k = pozycje_ ? kPozJm : kSrJm;
    W[k] = Trim(W[k]);
    // Percentage materials carry no unit, so a blank one is accepted before the filter is asked.
    if (W[k].empty() && Typ() == 'M' && Trim(W[pozycje_ ? kPozSymbol : kSrSymbol]).starts_with('%')) return {};
    if (!JednostkaPasuje(FiltrJednostki(), W[k])) {
        TWyjscieNScal w{false, " "};
        w.ListaJednostek = true;
        return w;
    }
    return {};
}

TWyjscieNScal TEdytorNScal::WzorPola() {
    const std::string wzor = Trim(W[kPozWzor]);
    const std::string dotad =
        index_ >= 0 && !nowy_ ? Trim(Pole(wiersze_[static_cast<std::size_t>(index_)], "WZOR")) : std::string();
    // An unchanged or cleared formula leaves the quantity alone, so an amount typed by hand is not
    // overwritten by passing through this field.
    if (wzor.empty() || wzor == dotad) return {};
    try {
        // The quantity is assigned after the evaluation, so a formula that raises an Exception
        // leaves the earlier amount in place. With no evaluator set the result is 0, shown as
        // "0,00000".
        W[kPozIlosc] = TekstIlosci(Wzor ? Wzor(wzor) : 0.0L, 5);
    } catch (const Exception&) {
        return {false, "Błąd we wzorze"_cp};
    }
    return {};
}

TWyjscieNScal TEdytorNScal::RodzajSrodka() {
    std::string t = Upper(Trim(W[kSrTyp]));
    if (t != "M" && t != "R" && t != "S") return {false, " "};
    W[kSrTyp] = t;
    // Returning here keeps the symbol; the code below replaces or clears it for the new kind.
    if (t == StaryTyp) return {};
    if (t == "R") {
        for (std::size_t i = 0; i < wiersze_.size(); ++i)
            if (RodzajWS(Pole(wiersze_[i], "WS")) == 'R' && static_cast<int>(i) != index_) {
                TWyjscieNScal w;
                w.Istniejacy = static_cast<int>(i);
                return w;
            }
        W[kSrSymbol] = "999";
        W[kSrNazwa] = kRobotnik;
        W[kSrJm] = "149";
    } else {
        W[kSrSymbol].clear();
    }
    StaryTyp = t;
    StarySymbol.clear();
    return {};
}

TWyjscieNScal TEdytorNScal::SymbolSrodka() {
    const std::string s = Trim(W[kSrSymbol]);
    const char t = Typ();
    if (s == Trim(StarySymbol)) return {};
    for (std::size_t i = 0; i < wiersze_.size(); ++i) {
        // The row being corrected is not its own duplicate, but in adding the row at index_ is a
        // different one and is compared too.
        if (static_cast<int>(i) == index_ && !nowy_) continue;
        // D rows are reduced to "%", so percentage materials count as one input: typing "%R" while
        // a "%M" row exists leads to that row.
        const std::string inny = Pole(wiersze_[i], "WS") == "D" ? "%" : Trim(Pole(wiersze_[i], "INDE"));
        const bool rowny = s.starts_with('%') ? inny.starts_with('%') : inny == s;
        if (RodzajWS(Pole(wiersze_[i], "WS")) == t && rowny) {
            TWyjscieNScal w;
            w.Istniejacy = static_cast<int>(i);
            return w;
        }
    }
    std::string nazwa, jm;
    if (t == 'M') {
        if (s == "%M" || s == "%R") {
            W[kSrNazwa] = "Materiały pomocnicze"_cp;
            W[kSrJm].clear();
        } else if (m_.Material(s, nazwa, jm)) {
            W[kSrNazwa] = nazwa;
            W[kSrJm] = jm;
        } else {
            return {false, "Nieznany symbol materiału"_cp};
        }
    } else if (t == 'S') {
        if (!m_.Sprzet(s, nazwa, jm)) return {false, "Nieznany symbol sprzętu"_cp};
        W[kSrNazwa] = nazwa;
        W[kSrJm] = "148";
    }
    StarySymbol = s;
    return {};
}

// A resource row of a merged element: its symbol and unit, quantity and mark.
void TEdytorNScal::AkceptujSrodek(const TWierszNS* stary) {
    TZmianaNS z(m_);
    // The record starts from the displayed item's key, which ties the input to that item.
    TWierszNS r = WierszKlucza(klucz_);
    const std::string s = Trim(W[kSrSymbol]);
    const char t = Typ();
    r["WS"] = s == "%M" || s == "%R" ? "D" : t == 'M' ? "B" : t == 'R' ? "A" : "F";
    r["INDE"] = t == 'R' ? std::string() : s == "%M" || s == "%R" ? s : s;
    r["SJM"] = Trim(W[kSrJm]);
    r["ILOSC"] = TekstLiczby(Liczba(W[kSrIlosc]));
    r["WYR"] = Trim(W[kSrZnak]);
    // If the edit changed the record's NORSM key, the old record is deleted and the new one saved
    // without a predecessor; otherwise both would remain.
    if (stary && !TenSamKlucz("NORSM", *stary, r)) z.Usun("NORSM", *stary);
    z.Zapisz("NORSM", r, stary && TenSamKlucz("NORSM", *stary, r) ? stary : nullptr);
    z.Wykonaj();
}

void TEdytorNScal::ZapiszWlasnaNazwe(const TWierszNS& r) {
    // The own name is kept only where it differs from the reference's.
    const TKluczNS kp = KluczWiersza(r);
    TWierszNS bezNazwy = r;
    // Called with no own names, NazwaPozycji gives the name the row would show by default, which
    // the typed name is then compared with.
    const std::string domyslna = NazwaPozycji(m_, bezNazwy, {});
    TWierszNS n = WierszKlucza(kp);
    n["NAZWA"] = TrimRight(W[kPozNazwa]);
    std::vector<TWierszNS> wlasne;
    for (const TWierszNS& w : m_.Wiersze("NORSN", KluczNScal(kp.Symbol)))
        if (TenSamKlucz("NORSN", w, n)) wlasne.push_back(w);
    TZmianaNS zn(m_);
    if (TrimRight(W[kPozNazwa]) != TrimRight(domyslna) && !Trim(W[kPozNazwa]).empty())
        zn.Zapisz("NORSN", n, wlasne.empty() ? nullptr : &wlasne.front());
    zn.Wykonaj();
}

bool TEdytorNScal::Akceptuj() {
    const TWierszNS* stary = Stary();
    if (!pozycje_) {
        AkceptujSrodek(stary);
        return false;
    }
    TZmianaNS z(m_);
    const int lp = LpPoziomu();
    // Starting from the old row keeps the columns that the editor doesn't show; the key columns
    // are then set from the displayed key.
    TWierszNS r = stary ? *stary : TWierszNS{};
    for (auto& [p, v] : WierszKlucza(klucz_)) r[p] = v;
    const std::string starNumer = stary ? Trim(Pole(*stary, "LP" + std::to_string(lp))) : std::string();
    r["LP" + std::to_string(lp)] = W[kPozNumer];
    const char t = Typ();
    const std::string symbol = Trim(W[kPozSymbol]);
    const std::string starySymb = stary ? Trim(Pole(*stary, "SYMB")) : std::string();
    // References are brought to the form of the SYMB column before the comparison below, so a
    // difference in notation alone does not count as a new reference.
    const std::string symb = NormaOdwolania(t) ? TrimRight(SymbNormyBezKresek(PadRight(symbol, 17))) : symbol;
    const bool odwolanie = NormaOdwolania(t) && symb != starySymb;
    const bool znak = (stary ? Pole(*stary, "MOD") : std::string()) != W[kPozZnak];
    r["TYP"] = std::string(1, t);
    r["SYMB"] = t == 'R' ? "999" : symb;
    r["MOD"] = W[kPozZnak];
    r["SJM"] = Trim(W[kPozJm]);
    if (!wykop_) r["ILOSC"] = TekstLiczby(Liczba(W[kPozIlosc]));
    r["WZOR"] = Trim(W[kPozWzor]);
    // The number is part of the row's identity, so a renumbered row is deleted under the old
    // number and saved as a new one.
    const bool przenumerowany = stary && starNumer != W[kPozNumer];
    if (przenumerowany) z.Usun("NORS", *stary);
    z.Zapisz("NORS", r, stary && !przenumerowany ? stary : nullptr);
    z.Wykonaj();
    bool wejdz = false;
    // The call stands left of && so that it also runs for a row whose mark was removed; the window
    // enters the content just when the call succeeds and the mark is "M".
    if (odwolanie || znak || (nowy_ && W[kPozZnak] == "M")) wejdz = kopie_.ZastosujModyfikacje(r) && W[kPozZnak] == "M";
    if (przenumerowany) {
        TKluczNS k = klucz_;
        // The dependent rows are still stored under the old number, so the key is built with it:
        // changing 3 to 5 passes the key ending in 3 and the new number 5.
        k.LP(lp) = starNumer;
        kopie_.PrzenumerujPodrzedne(k, W[kPozNumer]);
    }
    // Materials, labour and equipment are left out, since NazwaPozycji ignores own names for them.
    if (NormaOdwolania(t)) ZapiszWlasnaNazwe(r);
    return wejdz;
}

}  // namespace lurax
