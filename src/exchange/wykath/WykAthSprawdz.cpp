/*
 * Counts rows of the mapping table whose key equals that of the row before, and appends rows for
 * catalogues it lacks. The check depends on index order, since each row is compared only with its
 * predecessor. Both jobs move the table's current record and may leave another index active, so
 * callers must not count on either staying put.
 */
#include "exchange/wykath/WykAthSprawdz.h"

#include "catalogs/zbWyk.h"
#include "core/CpLiteral.h"

#include <set>

namespace lurax {

namespace {

// Joins `ile` fields from number `od` on without a separator: od 4 with ile 5 reads fields 4 to 8.
std::string Klucz(TZbWykAth& t, int od, int ile) {
    std::string k;
    for (int i = od; i < od + ile; ++i) k += t.PoleStr(i);
    return k;
}

// Repetitions of one order; the number of the first, -1 when none.
int Licz(TZbWykAth& t, int od, int ile, int& pierwsza) {
    int n = 0;
    std::string poprzedni;
    bool jest = false;
    pierwsza = -1;
    for (t.First(); !t.Eof(); t.Next()) {
        const std::string k = Klucz(t, od, ile);
        // `jest` keeps the first row, which has no predecessor, from matching. Three equal rows
        // count as 2.
        if (jest && k == poprzedni && k != "?") {
            ++n;
            if (pierwsza < 0) pierwsza = t.ActiveRecNo();
        }
        poprzedni = k;
        jest = true;
    }
    return n;
}

}  // namespace

TPowtorzenia SprawdzPowtorzenia(TZbWykAth& t) {
    TBezKontrolek bez(t);
    const int tryb = t.Tryb();
    const int rekord = t.ActiveRecNo();
    TPowtorzenia p;
    int gdzieAth = -1, gdzieLur = -1;
    t.UstawIndeks(TZbWykAth::kXATH);
    p.Ath = Licz(t, 1, 3, gdzieAth);
    t.UstawIndeks(TZbWykAth::kXLUR);
    p.Lur = Licz(t, 4, 5, gdzieLur);
    if (gdzieAth >= 0) {
        t.UstawIndeks(TZbWykAth::kXATH);
        t.IdzDoNumeru(gdzieAth);
    } else if (gdzieLur >= 0) {
        // The second count left the own order active, so only the record has to be set.
        t.IdzDoNumeru(gdzieLur);
    } else {
        t.UstawIndeks(tryb);
        if (rekord >= 0) t.IdzDoNumeru(rekord);
        else t.First();
    }
    return p;
}

std::string TekstPowtorzen(const TPowtorzenia& p) {
    if (p.Ath == 0 && p.Lur == 0) return "Nie znaleziono żadnych\rpowtórzonych symboli"_cp;
    return std::string(1, '\x0B') + "Znaleziono powtórzone symbole:\r- w formacie Athenasoft: "_cp +
           std::to_string(p.Ath) + "\r" + "- w formacie Luraxa: " + std::to_string(p.Lur);
}

std::string KatalogWyk(const std::string& knr) {
    std::string k = knr;
    while (!k.empty() && k.back() == ' ') k.pop_back();
    if (k.empty()) return k;
    if (k.size() > 4) return k.substr(0, 4);
    return std::string(4 - k.size(), ' ') + k;
}

int DodajNoweKatalogi(TZbWykAth& t, TZbWyk& wyk) {
    t.UstawIndeks(TZbWykAth::kXLUR);
    if (!t.Active()) t.Open();
    // A catalogue counts as present when any row maps into it.
    std::set<std::string> sa;
    for (t.First(); !t.Eof(); t.Next()) sa.insert(KatalogWyk(t.PoleStr(4)));
    wyk.UstawIndeksWyk(TZbWyk::kWgWierszy);
    if (!wyk.Active()) wyk.Open();
    int dodane = 0;
    for (wyk.First(); !wyk.Eof(); wyk.Next()) {
        const std::string kat = KatalogWyk(wyk.FieldByName("KNR").AsString());
        // insert also records the catalogue, so a later list row cut to the same four characters
        // adds nothing.
        if (kat.empty() || !sa.insert(kat).second) continue;
        t.Append();
        t.UstawPoleStr(1, "?");
        t.UstawPoleStr(4, kat);
        t.Post();
        ++dodane;
    }
    return dodane;
}

}  // namespace lurax
