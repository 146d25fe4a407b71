/*
 * Turns flat, fixed-width search rows into a list in tree order, where each norm follows the
 * catalogue, chapter and table entries that group it. Rows are compared with the one before, so
 * equal symbols should arrive next to each other. Entries that match a row themselves get a
 * running hit number, and the walking methods stop at those alone. Names are not fetched while
 * filling; the first request for a missing one loads a batch through the name source.
 */
#include "knr/KnrSearchResults.h"

#include "catalogs/zb_net.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

#include <algorithm>

#include <array>

namespace lurax {

namespace {

std::string Cut(const std::string& row, std::size_t from, std::size_t n) {
    return from < row.size() ? row.substr(from, n) : std::string{};
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A row's level from its filled fields: padding leaves the unused parts blank, so the
// lengths of the text say nothing.
int PoziomWiersza(const std::string& row) {
    // Tested from the deepest field up, so the first filled one gives the level.
    if (!Blank(Cut(row, 8, 2))) return 3;
    if (!Blank(Cut(row, 6, 2))) return 2;
    if (!Blank(Cut(row, 4, 2))) return 1;
    return 0;
}

}  // namespace

std::string KluczSymbolu(const std::string& symbol) {
    return BezSpacjiNaKoncu(SymbNormyNaKlucz(SymbNormyBezKresek(symbol)));
}

void TKnrSearchResults::Wyczysc() {
    items_.clear();
    Biezacy = -1;
    LiczbaTrafien = 0;
}

void TKnrSearchResults::Dodaj(int level, std::string symbol, bool hit, std::string extra) {
    TSearchRec rec;
    rec.Poziom = level;
    rec.Symbol = std::move(symbol);
    rec.Dodatek = std::move(extra);
    if (hit) rec.Numer = ++LiczbaTrafien;
    items_.push_back(std::move(rec));
}

void TKnrSearchResults::Wypelnij(const std::vector<std::string>& rows) {
    Wyczysc();
    // Only the latest key of each level is remembered, so a group that returns after another one
    // gets a second entry.
    std::array<std::string, 3> previous;  // catalogue, chapter, table keys of the last row
    std::array<int, 3> groups{-1, -1, -1};
    for (const auto& raw : rows) {
        if (Blank(Cut(raw, 0, 4))) continue;
        std::string row = raw.size() < 13 ? raw + std::string(13 - raw.size(), ' ') : raw;
        int level = PoziomWiersza(row);
        // The table key includes the variant at place 10, so one table with two variants makes two
        // entries.
        std::array<std::string, 3> keys{
            row.substr(0, 4), row.substr(0, 4) + "-" + row.substr(4, 2),
            row.substr(0, 4) + "-" + row.substr(4, 2) + "-" + row.substr(6, 2) + "-  -" + row.substr(10, 1) + " "};
        for (int l = 0; l < 3 && l <= level; ++l) {
            if (keys[l] == previous[l]) continue;
            previous[l] = keys[l];
            // Without this, rows A-01, B, A-01 would open A again but skip its chapter, whose old
            // key would still match.
            for (int d = l + 1; d < 3; ++d) previous[d].clear();
            // The index the new entry is about to get; indexes stay valid when the vector grows.
            groups[l] = Count();
            // A group is a hit only if the row ends at its level; one opened for a deeper row
            // keeps number 0.
            Dodaj(l, keys[l], l == level);
        }
        if (level == 3) {
            std::string symbol = row.substr(0, 4) + "-" + row.substr(4, 2) + "-" + row.substr(6, 2) + "-" +
                                 row.substr(8, 2) + "-" + row.substr(10, 3);
            Dodaj(3, symbol, true, Cut(row, 13, std::string::npos));
            for (int g : groups)
                if (g >= 0) ++items_[g].LiczbaNorm;
        }
    }
}

bool TKnrSearchResults::Dalej() {
    if (LiczbaTrafien == 0) return false;
    for (int i = Biezacy + 1; i < Count(); ++i)
        if (items_[i].Numer > 0) return Biezacy = i, true;
    // Starts over from the top and may come back to the current entry, so a single hit is found
    // again and again.
    for (int i = 0; i < Count(); ++i)
        if (items_[i].Numer > 0) return Biezacy = i, true;
    return false;
}

// A negative index counts as 0; with no hit from there on, Biezacy stays unchanged.
void TKnrSearchResults::UstawOd(int index) {
    for (int i = std::max(index, 0); i < Count(); ++i)
        if (items_[i].Numer > 0) {
            Biezacy = i;
            return;
        }
}

bool TKnrSearchResults::JestNastepne() const {
    for (int i = Biezacy + 1; i < Count(); ++i)
        if (items_[i].Numer > 0) return true;
    return false;
}

// A bad index throws through at(). The reference holds until the list is cleared or refilled.
const std::string& TKnrSearchResults::Nazwa(int index) {
    if (!items_.at(index).NazwaWczytana) WczytajNazwy(index);
    return items_[index].Nazwa;
}

void TKnrSearchResults::WczytajNazwy(int from) {
    std::vector<int> picked;
    // Gathers up to 20 unnamed entries from here on at visible levels, so scrolling costs one
    // query per batch.
    for (int i = from; i < Count() && picked.size() < 20; ++i)
        if (!items_[i].NazwaWczytana && items_[i].Poziom <= PoziomWidoku) picked.push_back(i);
    if (picked.empty()) picked.push_back(from);
    // A table found through its norms carries their table variant; a catalogue that names its
    // tables without one is asked for that key too.
    auto bezWariantu = [this](int i) {
        const std::string k = KluczSymbolu(items_[i].Symbol);
        return items_[i].Poziom == 2 && k.size() > 8 ? k.substr(0, 8) : std::string();
    };
    std::string list;
    for (int i : picked) {
        list += (list.empty() ? "" : ",") + CytujSql(KluczSymbolu(items_[i].Symbol));
        if (const std::string k = bezWariantu(i); !k.empty()) list += "," + CytujSql(k);
    }
    std::vector<std::pair<std::string, std::string>> found;
    if (names_) found = names_("SELECT SYMBOL,NAZWA FROM " + TabelaNazw + " WHERE (SYMBOL IN (" + list + "))");
    for (int i : picked) {
        auto& rec = items_[i];
        // The dots remain when no name is found, and the entry still counts as loaded, so it is
        // not asked for again.
        rec.Nazwa = std::string(20, '.');
        const std::string key = KluczSymbolu(rec.Symbol), other = bezWariantu(i);
        bool exact = false;
        for (const auto& [symbol, name] : found) {
            const std::string s = BezSpacjiNaKoncu(symbol);
            // The full key wins whatever order the answer comes in; the name without variant
            // serves only until an exact one turns up.
            if (s == key) rec.Nazwa = name, exact = true;
            else if (!exact && !other.empty() && s == other) rec.Nazwa = name;
        }
        rec.NazwaWczytana = true;
    }
}

}  // namespace lurax
