// The description table model: spans, edits of rows and columns, the numbering row and the
// stored block.
#include "catalogs/KnrTabelka.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include <algorithm>
#include <cstdio>

namespace lurax {

namespace {

// Holds a table as a full grid of cells in which a merged area has one main cell at its top left
// and covered cells for the rest. A covered cell uses its span fields differently: KolSpan and
// WierSpan hold the column and row of its main cell. Edits change the spans of main cells and the
// grid, and then call Przelicz, which works out the covered cells anew. Zapisz stores only cells
// that are not covered, and Wczytaj rebuilds the coverage as it goes to know which cells the
// stream contains.
const std::string_view kKomorka = "Nieprawidłowy numer komórki tabeli (%d/%d)"_cpv;
const std::string_view kKolumna = "Nieprawidłowy numer kolumny tabeli (%d/%d)"_cpv;
const std::string_view kWiersz = "Nieprawidłowy numer wiersza tabeli (%d/%d)"_cpv;

// The pattern ends in " (%d/%d)": the numbers are put in by hand.
[[noreturn]] void BladIndeksu(std::string_view wzor, int i, int n) {
    // Keeps the text up to the bracket: index 5 of 3 columns ends in "(5/3)", with the index as
    // passed, counted from 0.
    std::string m(wzor.substr(0, wzor.find("(%d")));
    throw EListError(m + "(" + std::to_string(i) + "/" + std::to_string(n) + ")");
}

void Sprawdz(std::string_view wzor, int i, int n) {
    if (i < 0 || i >= n) BladIndeksu(wzor, i, n);
}

TRow NowyWiersz(int kolumny) {
    TRow r;
    r.Komorki.resize(static_cast<std::size_t>(kolumny));
    return r;
}

// Limits a span before it is narrowed to a byte, so 0 or a negative value becomes 1.
std::uint8_t Bajt(int v) { return static_cast<std::uint8_t>(std::clamp(v, 1, TTabelka::kMaks)); }

}  // namespace

TTabelka::TTabelka() : wiersze_(1, NowyWiersz(1)), kolumny_(1) {}

const TRow& TTabelka::Wiersz(int wiersz) const {
    Sprawdz(kWiersz, wiersz, LiczbaWierszy());
    return wiersze_[static_cast<std::size_t>(wiersz)];
}

const TCol& TTabelka::Kolumna(int kol) const {
    Sprawdz(kKolumna, kol, LiczbaKolumn());
    return kolumny_[static_cast<std::size_t>(kol)];
}

const TCell& TTabelka::Komorka(int wiersz, int kol) const {
    const TRow& r = Wiersz(wiersz);
    Sprawdz(kKomorka, kol, static_cast<int>(r.Komorki.size()));
    return r.Komorki[static_cast<std::size_t>(kol)];
}

// Reuses the range checks of the const access; the cast is sound because this method is not const.
// Callers report the change through Zmien themselves.
TCell& TTabelka::Edytuj(int wiersz, int kol) { return const_cast<TCell&>(Komorka(wiersz, kol)); }

std::string TTabelka::Etykieta() const { return "Tablica " + symbol_; }

void TTabelka::UstawSymbol(const std::string& v) {
    if (symbol_ != v) symbol_ = v, Zmien();
}

void TTabelka::UstawTytul(const std::string& v) {
    if (tytul_ != v) tytul_ = v, Zmien();
}

// Like the other setters, calls Zmien only if the value really differs.
void TTabelka::UstawTekst(int wiersz, int kol, const std::string& v) {
    TCell& c = Edytuj(wiersz, kol);
    if (c.Tekst != v) c.Tekst = v, Zmien();
}

void TTabelka::UstawWysrodkowana(int wiersz, int kol, bool v) {
    TCell& c = Edytuj(wiersz, kol);
    if (c.Wysrodkowana != v) c.Wysrodkowana = v, Zmien();
}

void TTabelka::UstawSzerokosc(int kol, int v) {
    // Called only for its range check, which raises the error before the vector is indexed.
    Kolumna(kol);
    auto& w = kolumny_[static_cast<std::size_t>(kol)].Szerokosc;
    const auto nowa = static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF));
    if (w != nowa) w = nowa, Zmien();
}

void TTabelka::UstawWyrownanie(int kol, int v) {
    Kolumna(kol);
    auto& w = kolumny_[static_cast<std::size_t>(kol)].Wyrownanie;
    if (w != v) w = static_cast<std::uint8_t>(v), Zmien();
}

void TTabelka::UstawKolSpan(int wiersz, int kol, int v) {
    TCell& c = Edytuj(wiersz, kol);
    // A covered cell is left alone because its span fields hold the main cell's position, and
    // overwriting them would lose the link.
    if (c.Pokryta || c.KolSpan == Bajt(v)) return;
    c.KolSpan = Bajt(v);
    // Trims the span to the table: in 3 columns, a span of 5 set at column 1 ends up as 2.
    Przelicz();
    Zmien();
}

void TTabelka::UstawWierSpan(int wiersz, int kol, int v) {
    TCell& c = Edytuj(wiersz, kol);
    if (c.Pokryta || c.WierSpan == Bajt(v)) return;
    c.WierSpan = Bajt(v);
    Przelicz();
    Zmien();
}

// Marks the area of a main cell as covered. With both spans 2 at row 1, column 2, the cells (1,3),
// (2,2) and (2,3) get KolSpan 2 and WierSpan 1. A cell covered here loses its own spans but keeps
// its text.
void TTabelka::Pokryj(int wiersz, int kol) {
    TCell& c = wiersze_[static_cast<std::size_t>(wiersz)].Komorki[static_cast<std::size_t>(kol)];
    // The span is cut at the table's edge, so the loops below stay inside the grid.
    c.WierSpan = static_cast<std::uint8_t>(std::clamp<int>(c.WierSpan, 1, LiczbaWierszy() - wiersz));
    c.KolSpan = static_cast<std::uint8_t>(std::clamp<int>(c.KolSpan, 1, LiczbaKolumn() - kol));
    for (int w = wiersz; w < wiersz + c.WierSpan; ++w)
        for (int k = kol; k < kol + c.KolSpan; ++k) {
            if (w == wiersz && k == kol) continue;
            TCell& p = wiersze_[static_cast<std::size_t>(w)].Komorki[static_cast<std::size_t>(k)];
            p.Pokryta = true;
            p.KolSpan = static_cast<std::uint8_t>(kol);
            p.WierSpan = static_cast<std::uint8_t>(wiersz);
        }
}

// First gives the covered cells back as single cells, since their span fields hold positions and
// not sizes, then covers again from the main cells. Every row must have as many cells as there are
// columns by then.
void TTabelka::Przelicz() {
    for (TRow& r : wiersze_)
        for (TCell& c : r.Komorki)
            if (c.Pokryta) c.Pokryta = false, c.KolSpan = 1, c.WierSpan = 1;
    // Going row by row reaches a main cell before the cells it covers, so these are skipped and do
    // not act as main cells.
    for (int w = 0; w < LiczbaWierszy(); ++w)
        for (int k = 0; k < LiczbaKolumn(); ++k)
            if (!wiersze_[static_cast<std::size_t>(w)].Komorki[static_cast<std::size_t>(k)].Pokryta) Pokryj(w, k);
}

bool TTabelka::DodajKolumne(int i) {
    // An index equal to the count is allowed and appends.
    if (i < 0 || i > LiczbaKolumn()) BladIndeksu(kKolumna, i, LiczbaKolumn());
    if (LiczbaKolumn() >= kMaks) return false;
    kolumny_.insert(kolumny_.begin() + i, TCol{});
    for (std::size_t w = 0; w < wiersze_.size(); ++w) {
        auto& cells = wiersze_[w].Komorki;
        if (i < static_cast<int>(cells.size())) {
            // Must be looked at before the insertion, while its stored position still fits the
            // row. With a main cell at column 1 spanning 3, a column inserted at 2 widens it to 4,
            // whereas one inserted at 1 only shifts it.
            const TCell& c = cells[static_cast<std::size_t>(i)];
            // A merged cell of this row that reaches over the new column takes it in.
            if (c.Pokryta && c.WierSpan == w) {
                TCell& g = cells[c.KolSpan];
                g.KolSpan = Bajt(g.KolSpan + 1);
            }
        }
        cells.insert(cells.begin() + i, TCell{});
    }
    Przelicz();
    Zmien();
    return true;
}

bool TTabelka::DodajWiersz(int i) {
    if (i < 0 || i > LiczbaWierszy()) BladIndeksu(kWiersz, i, LiczbaWierszy());
    if (LiczbaWierszy() >= kMaks) return false;
    // When appending there is no row at i, and no merged area can reach across the new one.
    if (i < LiczbaWierszy()) {
        const auto& cells = wiersze_[static_cast<std::size_t>(i)].Komorki;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const TCell& c = cells[k];
            // Comparing with k picks the main cell's own column, so an area two columns wide grows
            // by one row and not by two.
            if (c.Pokryta && c.KolSpan == k) {
                TCell& g = wiersze_[c.WierSpan].Komorki[k];
                g.WierSpan = Bajt(g.WierSpan + 1);
            }
        }
    }
    wiersze_.insert(wiersze_.begin() + i, NowyWiersz(LiczbaKolumn()));
    Przelicz();
    Zmien();
    return true;
}

void TTabelka::UsunKolumne(int i) {
    Kolumna(i);
    for (std::size_t w = 0; w < wiersze_.size(); ++w) {
        auto& cells = wiersze_[w].Komorki;
        const TCell& c = cells[static_cast<std::size_t>(i)];
        // Only the main cell's own row narrows the span, so an area several rows high shrinks
        // once. If column i holds the main cell itself, that cell goes with the column and
        // Przelicz frees the rest of its area.
        if (c.Pokryta && c.WierSpan == w) {
            TCell& g = cells[c.KolSpan];
            g.KolSpan = Bajt(g.KolSpan - 1);
        }
        cells.erase(cells.begin() + i);
    }
    kolumny_.erase(kolumny_.begin() + i);
    Przelicz();
    Zmien();
}

void TTabelka::UsunWiersz(int i) {
    Wiersz(i);
    const auto& cells = wiersze_[static_cast<std::size_t>(i)].Komorki;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const TCell& c = cells[k];
        // As in DodajWiersz, the main cell's column alone shortens the area, and only if it begins
        // above row i.
        if (c.Pokryta && c.KolSpan == k) {
            TCell& g = wiersze_[c.WierSpan].Komorki[k];
            g.WierSpan = Bajt(g.WierSpan - 1);
        }
    }
    wiersze_.erase(wiersze_.begin() + i);
    Przelicz();
    Zmien();
}

// Tells a row that numbers the columns, with letters and two-digit numbers counted separately:
// "a", "b", "01", "02" passes and "a", "c" does not.
bool TTabelka::WierszNumeracji(int wiersz) const {
    const TRow& r = Wiersz(wiersz);
    char litera = 'a';
    int numer = 1;
    for (std::size_t k = 0; k < r.Komorki.size(); ++k) {
        const TCell& c = r.Komorki[k];
        // Empty and covered cells are passed over except in the first column, which has to carry a
        // mark.
        if (k > 0 && (c.Pokryta || c.Tekst.empty())) continue;
        if (c.Pokryta) return false;
        char liczba[16];
        std::snprintf(liczba, sizeof liczba, "%.2d", numer);
        if (c.Tekst == std::string(1, litera)) ++litera;
        else if (c.Tekst == liczba) ++numer;
        else return false;
    }
    return true;
}

// Searches from the bottom and gives -1 if no row qualifies.
int TTabelka::OstatniWierszNumeracji() const {
    for (int w = LiczbaWierszy() - 1; w >= 0; --w)
        if (WierszNumeracji(w)) return w;
    return -1;
}

int TTabelka::WyrownanieKomorki(int wiersz, int kol) const {
    // A centred cell overrides its column. The result 2 means centred, which is the column's
    // stored 1, so the two scales must not be mixed.
    if (Komorka(wiersz, kol).Wysrodkowana) return 2;
    switch (Kolumna(kol).Wyrownanie) {
        case 0: return 0;
        case 1: return 2;
        default: return 1;
    }
}

// Replaces the position of a covered cell by that of its main cell. One step is enough, because
// Przelicz does not leave a main cell covered.
void TTabelka::KomorkaGlowna(int& wiersz, int& kol) const {
    const TCell& c = Komorka(wiersz, kol);
    if (!c.Pokryta) return;
    wiersz = c.WierSpan;
    kol = c.KolSpan;
}

void TTabelka::Zapisz(TStream& s) const {
    BlkBeginBlock(s, kBlok);
    BlkWriteStr(s, symbol_);
    BlkWriteStr(s, tytul_);
    BlkWriteByte(s, static_cast<std::uint8_t>(LiczbaWierszy()));
    BlkWriteByte(s, static_cast<std::uint8_t>(LiczbaKolumn()));
    for (const TCol& c : kolumny_) {
        BlkWriteWord(s, c.Szerokosc);
        BlkWriteByte(s, c.Wyrownanie);
    }
    for (const TRow& r : wiersze_)
        for (const TCell& c : r.Komorki) {
            // Covered cells are left out; the spans of the main cells are enough to find them
            // again.
            if (c.Pokryta) continue;
            BlkWriteByte(s, c.KolSpan);
            BlkWriteByte(s, c.WierSpan);
            BlkWriteBool(s, c.Wysrodkowana);
            BlkWriteStr(s, c.Tekst);
        }
    BlkEndBlock(s);
}

// Expects the block header to be read already, with end as the block's absolute end. The fields
// are filled directly, so a read error leaves the table partly changed.
void TTabelka::Wczytaj(TStream& s, std::int64_t end) {
    symbol_ = BlkGetStr(s);
    tytul_ = BlkGetStr(s);
    const int wiersze = BlkGetByte(s);
    const int kolumny = BlkGetByte(s);
    // Every column takes three bytes: a count beyond the block is damage.
    if (wiersze == 0 || kolumny == 0 || kolumny * 3 > end - s.Position()) throw EReadError(kSReadError);
    kolumny_.assign(static_cast<std::size_t>(kolumny), TCol{});
    for (TCol& c : kolumny_) {
        c.Szerokosc = BlkGetWord(s);
        c.Wyrownanie = BlkGetByte(s);
    }
    wiersze_.assign(static_cast<std::size_t>(wiersze), NowyWiersz(kolumny));
    for (int w = 0; w < wiersze; ++w)
        for (int k = 0; k < kolumny; ++k) {
            TCell& c = wiersze_[static_cast<std::size_t>(w)].Komorki[static_cast<std::size_t>(k)];
            // Such a cell has no data in the stream. In a row of three whose first cell spans 2,
            // only cells 0 and 2 are stored.
            if (c.Pokryta) continue;
            c.KolSpan = Bajt(BlkGetByte(s));
            c.WierSpan = Bajt(BlkGetByte(s));
            c.Wysrodkowana = BlkGetBool(s);
            c.Tekst = BlkGetStr(s);
            // Must follow each cell at once; otherwise the next cells would be read out of step
            // with the stream.
            Pokryj(w, k);
        }
    // A table just read counts as unchanged.
    zmieniona_ = false;
}

}  // namespace lurax
