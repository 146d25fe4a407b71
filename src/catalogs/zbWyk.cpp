// The catalogue list with its group headers and coefficients, and the ATH symbol mapping.
#include "catalogs/zbWyk.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"

#include <algorithm>
#include <cctype>

namespace lurax {

namespace {

// Characters a .. b (1-based, inclusive), as far as the text reaches.
std::string Sub(const std::string& s, int a, int b) {
    // Out-of-range bounds are clamped and never raise: for "0101", 3 .. 9 gives "01", and for
    // "01", 3 .. 4 gives an empty string. The symbol parsers rely on this when they cut fixed
    // positions out of short texts.
    if (a < 1) a = 1;
    if (b > static_cast<int>(s.size())) b = static_cast<int>(s.size());
    if (a > b) return {};
    return s.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

std::string Od(const std::string& s, int a) { return Sub(s, a, static_cast<int>(s.size())); }

// Position i, 1-based. Outside the text it gives '\0', so a comparison with '-' simply fails and
// callers need no length check.
char Znak(const std::string& s, int i) {
    return i >= 1 && i <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i - 1)] : '\0';
}

// A catalogue code as the list and the marked set keep it: padded on the left to 4.
std::string Kod4(const std::string& code) {
    // "2" becomes "   2", and "0202" stays as it is. Only trailing blanks are cut first, so a code
    // that is already padded comes out unchanged.
    const std::string c = TrimRight(code);
    return c.size() >= 4 ? c : std::string(4 - c.size(), ' ') + c;
}

// Accepts digits alone, at most nine of them, so std::stoi can neither raise nor overflow an int.
// On failure `n` keeps its value.
bool Liczba(const std::string& s, int& n) {
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    n = std::stoi(s);
    return true;
}

// Every character that is not a digit becomes a blank; padded on the right to 2.
std::string Cyfry(const std::string& text) {
    // "1a" gives "1 " and an empty text gives two blanks, so a missing part still fills its two
    // places in the symbol.
    std::string s = text;
    for (char& c : s)
        if (c < '0' || c > '9') c = ' ';
    return s.size() < 2 ? s + std::string(2 - s.size(), ' ') : s;
}

}  // namespace

// ================================================================ TWykLista

void TWykLista::Wyczysc() {
    // Deletes the entries, so pointers obtained from Rekord or NaglowekKatalogu, and the Naglowek
    // links, must not be used after it.
    wpisy_.clear();
    indeks_.clear();
}

// Starts a new round for NaglowekKatalogu, which hands out a header just once while its mark is
// set.
void TWykLista::KasujZnaczniki() {
    for (auto& w : wpisy_) w->Znacznik = false;
}

// Reads the table in ROWID order, because a catalogue belongs to the last header row met before
// it. Side effects on `wyk`: it is left open, in row order and at its end, so callers needing
// another order must set it again.
void TWykLista::Zbuduj(TZbWyk& wyk) {
    Wyczysc();
    wyk.UstawIndeksWyk(TZbWyk::kWgWierszy);
    if (!wyk.Active()) wyk.Open();
    // Catalogues that come before the first header keep a null header and position -1.
    TWpis* header = nullptr;
    int headerPos = -1;
    for (wyk.First(); !wyk.Eof(); wyk.Next()) {
        // Entries are allocated one by one, so the raw `header` pointer stays valid when wpisy_
        // grows and moves its unique_ptrs.
        auto w = std::make_unique<TWpis>();
        const std::string knr = wyk.FieldByName("KNR").AsString();
        // The index this entry will get, since it is appended at the end of the pass.
        const int pos = Licznik();
        // A blank KNR marks a group header. It gets no code and no place in indeks_, so a search
        // by code cannot land on a header.
        if (TrimRight(knr).empty()) {
            w->Nazwa = wyk.FieldByName("NAZWA").AsString();
            header = w.get();
            headerPos = pos;
        } else {
            w->Naglowek = header;
            w->PozycjaNaglowka = headerPos;
            w->Kod = Kod4(knr);
            indeks_.emplace(w->Kod, pos);
        }
        wpisy_.push_back(std::move(w));
    }
}

// `code` must already have the left-padded form made by Kod4; "2" does not find the entry stored
// as "   2". An unknown code gives -1, which Rekord turns into null.
int TWykLista::IndeksKatalogu(const std::string& code) const {
    auto it = indeks_.find(code);
    return it == indeks_.end() ? -1 : it->second;
}

TWykLista::TWpis* TWykLista::Rekord(int i) const {
    return i >= 0 && i < Licznik() ? wpisy_[static_cast<std::size_t>(i)].get() : nullptr;
}

int TWykLista::IndeksNaglowka(int i) const {
    const TWpis* w = Rekord(i);
    return w && w->Naglowek ? w->PozycjaNaglowka : -1;
}

// Returns the header of a catalogue the first time it is asked for and marks it; later calls for
// the same group return null until KasujZnaczniki. Both positions are set in either case. For an
// unknown code they are -1, as the -1 passes through IndeksNaglowka and Rekord.
TWykLista::TWpis* TWykLista::NaglowekKatalogu(const std::string& code, int& position, int& headerPosition) {
    position = IndeksKatalogu(code);
    headerPosition = IndeksNaglowka(position);
    TWpis* header = Rekord(headerPosition);
    if (!header || header->Znacznik) return nullptr;
    header->Znacznik = true;
    return header;
}

// ================================================================ TZbWyk

TZbWyk::TZbWyk(int pageSize) : TZbior(pageSize) {
    UstawSciezke("LUR\\WYK");
    TZbWyk::DefiniujPola();
    UstawIndeksWyk(kWgKodu);
}

TZbWyk::~TZbWyk() = default;

void TZbWyk::DefiniujPola() {
    DodajPoleStr("TY", 2);
    DodajPoleStr("KNR", 12);
    DodajPoleStr("NAZWA", 50);
    DodajPoleStr("NOR_ILOSC", 8);
    DodajPoleStr("TYP", 6);
    DodajPoleFloat("WSPR", 5, 3);
    DodajPoleStr("P1", 2);
    DodajPoleStr("P2", 2);
    DodajPoleStr("ROZ", 50);
    DodajPoleStr("B", 1);
    DodajPoleStr("I", 1);
    DodajPoleStr("E", 1);
    DodajPoleStr("U", 1);
    DodajPoleInt("ROWID", 6);
}

// Change the order through this method, not by UstawKlucz alone: ZnajdzKatalog and
// KatalogiOznaczone compare trybWyk_ to decide whether the key must be switched. A mode without
// its own case gets the KNR key.
void TZbWyk::UstawIndeksWyk(int mode) {
    trybWyk_ = mode;
    switch (mode) {
        case kWgTypu: UstawKlucz("XTY", "TY,KNR"); break;
        case kWgWierszy: UstawKlucz("ROWID", "ROWID"); break;
        default: UstawKlucz("KNR", "KNR"); break;
    }
}

TWykLista& TZbWyk::GetLista() {
    if (!lista_) {
        // Stored in lista_ only after Zbuduj has finished, so an exception while reading leaves no
        // half-built list and the next call tries again. Once built, the list is reused and later
        // changes of the table do not show in it.
        auto l = std::make_unique<TWykLista>();
        l->Zbuduj(*this);
        lista_ = std::move(l);
    }
    return *lista_;
}

bool TZbWyk::ZnajdzKatalog(const std::string& symbol) {
    // The key below is a catalogue code, so the KNR key must be active; GetLista, for one, leaves
    // the data set in row order.
    if (trybWyk_ != kWgKodu) UstawIndeksWyk(kWgKodu);
    // The first four characters of a symbol hold its catalogue: "0202-01-01" searches for "0202".
    // Blanks are trimmed on both sides, so the padded "   2" searches for "2".
    const std::string key = Trim(symbol.substr(0, std::min<std::size_t>(4, symbol.size())));
    if (Active()) return FiltrujKlucz({key});
    // A closed list is restricted first, so that opening it reads only that catalogue.
    SetRange({key}, {key});
    Open();
    return !IsEmpty();
}

// An unknown catalogue gives 1, which leaves a multiplied value unchanged. Otherwise WSPR is read
// from the row ZnajdzKatalog has just found, so the data set's position changes with the call.
Extended TZbWyk::WspolczynnikKatalogu(const std::string& symbol) {
    return ZnajdzKatalog(symbol) ? FieldByName("WSPR").AsFloat() : 1.0L;
}

void TZbWyk::TypKatalogu(const std::string& symbol, std::string& type) {
    type = ZnajdzKatalog(symbol) ? FieldByName("TYP").AsString() : std::string("KNR");
}

std::string TZbWyk::TypKatalogu(const std::string& symbol) {
    std::string type;
    TypKatalogu(symbol, type);
    return type;
}

// Collects the codes of catalogues whose TY contains '!' at any place. The result is sorted and
// without duplicates; codes are padded by Kod4, so "   2" comes before "0202".
void TZbWyk::KatalogiOznaczone(std::vector<std::string>& list) {
    list.clear();
    if (trybWyk_ != kWgKodu) UstawIndeksWyk(kWgKodu);
    if (!Active()) Open();
    for (First(); !Eof(); Next())
        if (FieldByName("TY").AsString().find('!') != std::string::npos)
            list.push_back(Kod4(FieldByName("KNR").AsString()));
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// ================================================================ TZbWykAth

TZbWykAth::TZbWykAth(int pageSize) : TZbior(pageSize) {
    UstawSciezke("LUR\\WYKATH");
    TZbWykAth::DefiniujPola();
    UstawIndeks(kXATH);
}

void TZbWykAth::DefiniujPola() {
    DodajPoleStr("AKAT", 15);
    DodajPoleStr("ANR1", 9);
    DodajPoleStr("ANR2", 7);
    DodajPoleStr("SKAT", 4);
    DodajPoleStr("SROZ", 5);
    DodajPoleStr("STAB", 5);
    DodajPoleStr("SKOL", 5);
    DodajPoleStr("SWAR", 3);
}

// XATH serves the search from ATH symbols and XLUR the reverse one. The order of the key fields
// must match the order of the values given to FindKey in DopasujRaz and SymbolDoAth.
void TZbWykAth::UstawIndeks(int mode) {
    tryb_ = mode;
    if (mode == kXLUR) UstawKlucz("XLUR", "SKAT,SROZ,STAB,SKOL,SWAR", true);
    else UstawKlucz("XATH", "AKAT,ANR1,ANR2", true);
}

void TZbWykAth::Przygotuj(int mode) {
    const char* name = mode == kXLUR ? "XLUR" : "XATH";
    // Switches the key only when the other one is active, so a run of conversions in one direction
    // does not set it again each time.
    if (NazwaIndeksu() != name) UstawIndeks(mode);
    if (!Active()) Open();
}

// ---------------------------------------------------------------- ranges and mapping

bool TZbWykAth::PasujeZakres(const std::string& value, const std::string& searched, int& offset) {
    // A value without a dash must be equal and leaves `offset` alone. With a dash it is a range:
    // "01-05" accepts "3" and sets `offset` to 2, the distance from the lower bound, which Mapuj
    // then applies to the range on the other side.
    const auto dash = value.find('-');
    if (dash == std::string::npos) return value == searched;
    const std::string from = value.substr(0, dash);
    const std::string to = value.substr(dash + 1);
    // The searched text is brought to the width of the lower bound, cut on the right or filled
    // with zeros on the left. The bounds are compared as text, and without the fill "3" would sort
    // after "05".
    std::string s = searched.substr(0, std::min(from.size(), searched.size()));
    if (s.size() < from.size()) s.insert(0, from.size() - s.size(), '0');
    if (!(from <= s && s <= to)) return false;
    int a = 0, b = 0;
    // Bounds with other characters than digits can still match; `offset` then keeps the value it
    // came with.
    if (Liczba(s, a) && Liczba(from, b)) offset = a - b;
    return true;
}

// Gives the target text for one field. An empty `own` passes the source text through, a plain
// value replaces it, and a range is entered at `offset`: "10-14" with offset 2 gives "12".
std::string TZbWykAth::Mapuj(const std::string& own, const std::string& atText, int offset) {
    if (own.empty()) return atText;
    const auto dash = own.find('-');
    if (dash == std::string::npos) return own;
    const std::string from = own.substr(0, dash);
    if (offset == 0) return from;
    int a = 0, b = 0;
    // Bounds that are not numbers, or run backwards, give the lower bound as text. The b < a test
    // also keeps the divisor below at 1 or more.
    if (!Liczba(from, a) || !Liczba(own.substr(dash + 1), b) || b < a) return from;
    // The offset wraps round inside the range: for "10-14" an offset of 7 gives 10 + 7 % 5 = 12.
    // Zeros lost in the conversion are put back up to the width of `atText`, so "01-05" with
    // offset 2 gives "03" for a two-character text.
    std::string n = std::to_string(a + offset % (b - a + 1));
    if (n.size() < atText.size()) n.insert(0, atText.size() - n.size(), '0');
    return n;
}

// ---------------------------------------------------------------- ATH to own symbols

std::string TZbWykAth::PoprawPisownie(const std::string& athSymbol) {
    // Rewrites known spellings to the form "KNR 2-02 0101-01". Prefixes are tested on the
    // upper-case copy, while the pieces are cut from the trimmed original; a text that fits no
    // pattern is returned just trimmed.
    std::string s = Trim(athSymbol);
    const std::string u = AnsiUpperCase(s);
    const int len = static_cast<int>(s.size());
    auto head = [&](int n) { return Sub(u, 1, n); };
    // Must come before the shorter prefix on the next line: "KNNR 00-01 0101-01" becomes "KNNR 1
    // 0101-01" here, but would become "KNNR 01 0101-01" there.
    if (head(9) == "KNNR 00-0") return "KNNR " + Sub(s, 10, 10) + " " + Od(s, 12);
    if (head(8) == "KNNR 00-") return "KNNR " + Sub(s, 9, 10) + " " + Od(s, 12);
    // Drops the leading zero: "KNR 02-02 0101-01" becomes "KNR 2-02 0101-01".
    if (head(5) == "KNR 0" && Znak(s, 7) == '-') return "KNR " + Sub(s, 6, 9) + " " + Od(s, 11);
    if (len > 15 && Znak(s, 9) == '-' && Znak(s, 14) == '-' && Sub(s, 5, 8).find('-') == std::string::npos) {
        // A compact form such as "KNR 0202-0101-01".
        if (head(5) == "KNR 0") return "KNR " + Sub(s, 6, 6) + "-" + Sub(s, 7, 8) + " " + Od(s, 10);
        // A first digit other than zero is kept: "KNR 1201-0101-01" becomes "KNR 12-01 0101-01".
        if (head(4) == "KNR ") return "KNR " + Sub(s, 5, 6) + "-" + Sub(s, 7, 8) + " " + Od(s, 10);
        if (head(6) == "KNP NP") return "KNP " + Sub(s, 7, 8) + " " + Od(s, 10);
        return s;
    }
    if (len > 16 && Znak(s, 10) == '-' && Znak(s, 15) == '-') {
        // The two-zero prefixes are tested before the one-zero ones, so "KNNR N001-0101-01" gives
        // "KNNR 1 0101-01", while N010 falls through to "KNNR 10".
        if (head(8) == "KNNR N00") return "KNNR " + Sub(s, 9, 9) + " " + Od(s, 11);
        if (head(8) == "KSNR S00") return "KSNR " + Sub(s, 9, 9) + " " + Od(s, 11);
        if (head(7) == "KNNR N0") return "KNNR " + Sub(s, 8, 9) + " " + Od(s, 11);
        if (head(7) == "KSNR S0") return "KSNR " + Sub(s, 8, 9) + " " + Od(s, 11);
    }
    return s;
}

bool TZbWykAth::PasujeWiersz(const std::string& catalogue, const std::string& table, const std::string& column,
                             TTrafienie& hit) const {
    // The catalogue must be equal; table and column may also fall in a range, and "*" skips the
    // test of that part. `hit` is written only when the whole row fits, so a failed attempt leaves
    // no offsets behind.
    if (FieldByName("AKAT").AsString() != catalogue) return false;
    TTrafienie h;
    if (table != "*") {
        const std::string a = FieldByName("ANR1").AsString();
        if (a != table && !PasujeZakres(a, table, h.OffsetTablicy)) return false;
    }
    if (column != "*") {
        const std::string a = FieldByName("ANR2").AsString();
        if (a != column && !PasujeZakres(a, column, h.OffsetKolumny)) return false;
    }
    hit = h;
    return true;
}

bool TZbWykAth::DopasujRaz(const std::string& catalogue, const std::string& table, const std::string& column,
                           TTrafienie& hit) {
    // On success the data set stays on the matching row, and Szukaj reads the target fields from
    // there; nothing may move the position in between.
    FindKey({catalogue, table == "*" ? "" : table, column == "*" ? "" : column});
    if (IsEmpty()) return false;
    if (PasujeWiersz(catalogue, table, column, hit)) return true;
    // A range row sorts before the numbers it holds: the row before the key may be the one.
    Prior();
    return !Bof() && PasujeWiersz(catalogue, table, column, hit);
}

bool TZbWykAth::Dopasuj(const std::string& catalogue, const std::string& table, const std::string& column,
                        TTrafienie& hit) {
    // Tries the parts as written, then with a leading zero. For table "101" and column "1" the
    // order is 101/1, 101/01, 0101/1, 0101/01, and the first match wins.
    if (DopasujRaz(catalogue, table, column, hit)) return true;
    const bool shortColumn = column != "*" && !column.empty() && column.size() <= 2;
    if (shortColumn && DopasujRaz(catalogue, table, "0" + column, hit)) return true;
    if (table != "*" && table.size() == 3) {
        if (DopasujRaz(catalogue, "0" + table, column, hit)) return true;
        if (shortColumn && DopasujRaz(catalogue, "0" + table, "0" + column, hit)) return true;
    }
    return false;
}

bool TZbWykAth::Szukaj(const std::string& catalogue, const std::string& table, const std::string& column,
                       std::string& result) {
    const std::string cat = AnsiUpperCase(Trim(catalogue));
    TTrafienie hit;
    // Shorter searches only drop parts: each is tried once (retrying the whole search without
    // the column, or the table, would only repeat these same look-ups).
    const bool found = Dopasuj(cat, table, column, hit) || (column != "*" && Dopasuj(cat, table, "*", hit)) ||
                       (table != "*" && Dopasuj(cat, "*", "*", hit));
    if (!found) return false;
    // When only one of the two parts matched through a range, its offset serves the other part
    // too. With ANR2 "01-05" and column "03" the offset is 2, so an STAB of "10-14" gives "12"
    // even if ANR1 was an exact match.
    const int offTab = hit.OffsetTablicy != 0 ? hit.OffsetTablicy : hit.OffsetKolumny;
    const int offKol = hit.OffsetKolumny != 0 ? hit.OffsetKolumny : hit.OffsetTablicy;
    result = FieldByName("SKAT").AsString() + "-";
    if (table == "*") return true;
    // The result uses the caller's table and column even if the row was found without them, so
    // empty target fields copy the numbers across. SKAT "0202" with table "0101" and column "01"
    // starts "0202-01-01-01-", the fixed positions SymbolDoAth cuts from.
    const std::string t = table.size() == 3 ? "0" + table : table;
    result += Mapuj(FieldByName("SROZ").AsString(), Cyfry(Sub(t, 1, 2)), offTab) + "-" +
              Mapuj(FieldByName("STAB").AsString(), Cyfry(Sub(t, 3, 4)), offTab) + "-";
    if (column == "*") return true;
    const std::string c = column.size() == 1 ? "0" + column : column;
    result += Mapuj(FieldByName("SKOL").AsString(), Cyfry(Sub(c, 1, 2)), offKol) + "-" +
              Mapuj(FieldByName("SWAR").AsString(), ".", offKol) + ".";
    return true;
}

// `symbol` is cleared before `athSymbol` is read, so the two must not be the same string. An empty
// `symbol` afterwards means nothing matched.
void TZbWykAth::SymbolZAth(const std::string& athSymbol, std::string& symbol) {
    symbol.clear();
    TBezKontrolek hold(*this);
    Przygotuj(kXATH);
    const std::string s = PoprawPisownie(athSymbol);
    const auto dash = s.rfind('-');
    // The dash == 0 test is needed because dash - 1 would wrap round and make rfind search the
    // whole text.
    const auto blank = dash == std::string::npos || dash == 0 ? std::string::npos : s.rfind(' ', dash - 1);
    if (dash != std::string::npos && blank != std::string::npos) {
        // The whole text is tried as a catalogue first, since a bare name such as "KNR 2-02" has a
        // dash and a blank of its own.
        if (Szukaj(s, "*", "*", symbol)) return;
        const std::string catalogue = s.substr(0, blank);
        const std::string table = s.substr(blank + 1, dash - blank - 1);
        const auto next = s.find(' ', dash);
        if (next != std::string::npos) {
            if (Szukaj(catalogue, table, s.substr(dash + 1, next - dash - 1), symbol)) return;
            // Covers a symbol without a column: in "KNR 2-02 0101" the last dash belongs to the
            // catalogue, so the split above tried table "2" and column "02". Here the text is cut
            // at the blank after the dash, into "KNR 2-02" and "0101".
            if (Szukaj(s.substr(0, next), s.substr(next + 1), "*", symbol)) return;
        } else if (Szukaj(catalogue, table, s.substr(dash + 1), symbol)) {
            return;
        }
    } else {
        if (Szukaj(s, "*", "*", symbol)) return;
        const auto last = s.rfind(' ');
        if (last != std::string::npos && Szukaj(s.substr(0, last), s.substr(last + 1), "*", symbol)) return;
    }
    symbol.clear();
}

std::string TZbWykAth::SymbolZAth(const std::string& athSymbol) {
    std::string symbol;
    SymbolZAth(athSymbol, symbol);
    return symbol;
}

// ---------------------------------------------------------------- own symbols to ATH

bool TZbWykAth::PasujeWierszLur(const std::vector<std::string>& parts, TTrafienie& hit) const {
    // `parts` must hold five values: catalogue, then the four in the order of kPola. The first two
    // of those share the table offset and the last two the column offset; if both of a pair match
    // by range, the later one stands.
    if (FieldByName("SKAT").AsString() != parts[0]) return false;
    static const char* const kPola[] = {"SROZ", "STAB", "SKOL", "SWAR"};
    TTrafienie h;
    for (int i = 0; i < 4; ++i) {
        const std::string v = FieldByName(kPola[i]).AsString();
        const std::string& p = parts[static_cast<std::size_t>(i + 1)];
        int& offset = i < 2 ? h.OffsetTablicy : h.OffsetKolumny;
        if (v != p && !PasujeZakres(v, p, offset)) return false;
    }
    hit = h;
    return true;
}

void TZbWykAth::SymbolDoAth(const std::string& symbol, std::string& athSymbol) {
    athSymbol.clear();
    TBezKontrolek hold(*this);
    Przygotuj(kXLUR);
    // Fixed positions of an own symbol, with dashes at 5, 8, 11 and 14. Missing or blank parts
    // become empty strings, which match empty fields in the table.
    const std::string kat = TrimRight(Sub(symbol, 1, 4)), roz = TrimRight(Sub(symbol, 6, 7)),
                      tab = TrimRight(Sub(symbol, 9, 10)), kol = TrimRight(Sub(symbol, 12, 13)),
                      war = TrimRight(Sub(symbol, 15, 15));
    // From the most exact key to the catalogue alone. An empty part matches only an empty field,
    // so a row that maps a whole catalogue is reached by the last attempt.
    const std::vector<std::vector<std::string>> attempts = {{kat, roz, tab, kol, war},
                                                            {kat, roz, tab, kol, ""},
                                                            {kat, roz, tab, "", ""},
                                                            {kat, roz, "", "", ""},
                                                            {kat, "", "", "", ""}};
    for (const auto& parts : attempts) {
        FindKey(parts);
        if (IsEmpty()) return;
        TTrafienie hit;
        bool ok = PasujeWierszLur(parts, hit);
        if (!ok) {
            // As in DopasujRaz, a row holding a range may stand just before the position of the
            // searched key.
            Prior();
            ok = !Bof() && PasujeWierszLur(parts, hit);
        }
        if (!ok) continue;
        const int offTab = hit.OffsetTablicy != 0 ? hit.OffsetTablicy : hit.OffsetKolumny;
        const int offKol = hit.OffsetKolumny != 0 ? hit.OffsetKolumny : hit.OffsetTablicy;
        // Uses the symbol's own parts, not the shortened attempt: "0202-01-01-01" matched by a row
        // with AKAT "KNR 2-02" and its other fields empty gives "KNR 2-02 0101-01".
        athSymbol = FieldByName("AKAT").AsString() + " " + Mapuj(FieldByName("ANR1").AsString(), roz + tab, offTab) +
                    "-" + Mapuj(FieldByName("ANR2").AsString(), kol, offKol);
        return;
    }
}

std::string TZbWykAth::SymbolDoAth(const std::string& symbol) {
    std::string ath;
    SymbolDoAth(symbol, ath);
    return ath;
}

}  // namespace lurax
