/*
 * Deletes a range of own norm records and words the question before it and the summary after it.
 * KluczZakresu turns two dashed symbols into a lower and an upper key, and UsunZakres walks the
 * checked tables with them, using an index seek for norm-key tables and a full read for
 * description tables. Both paths bring a record's key to 13 characters, so one range test and one
 * plus test serve them all. The counters are tied together by position: the index given to each
 * step in UsunZakres must match the name lists in TekstPodsumowania.
 */
#include "knr/KnrUsuwBlok.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryNor.h"
#include "core/CpLiteral.h"
#include "core/ext_Symbole.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace lurax {

namespace {

// Runs its action when the scope ends, so a table closes and the store hears of the change
// however the deletion ends.
template <class F>
class TNaKoniec {
public:
    explicit TNaKoniec(F f) : f_(std::move(f)) {}
    ~TNaKoniec() { f_(); }
    // Copying is barred because each copy would run the action again when it is destroyed.
    TNaKoniec(const TNaKoniec&) = delete;
    TNaKoniec& operator=(const TNaKoniec&) = delete;

private:
    F f_;
};

// Positions count from 1, and one past the end reads as a blank, so a short symbol needs no
// padding first.
char Znak(std::string_view s, std::size_t poz) { return poz <= s.size() ? s[poz - 1] : ' '; }

std::string TrimPrawy(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Both ends belong to the range. std::string compares characters as unsigned, which is why the
// 0xFF padding of an upper key sorts above every other character.
bool WZakresie(const std::string& klucz, const std::string& dolny, const std::string& gorny) {
    return !(klucz < dolny) && !(gorny < klucz);
}

// The 13th character decides: "+" puts the record under zPlusem, anything else, or a shorter key,
// under bezPlusa.
bool DoUsuniecia(const std::string& klucz, const TOpcjeUsuwania& o) {
    const bool plus = klucz.size() >= 13 && klucz[12] == '+';
    return plus ? o.zPlusem : o.bezPlusa;
}

// A norm-key table: seeks the lower key in its first tag and deletes up to the upper one.
int UsunNormowe(TMagazynWlasny& m, const std::string& tabela, const TOpcjeUsuwania& o, const std::string& dolny,
                const std::string& gorny) {
    auto t = m.NowaTabela(tabela);
    auto* n = dynamic_cast<TZbiorNormowyDBF*>(t.get());
    if (!n || !std::filesystem::exists(n->SciezkaPliku())) return 0;
    n->Aktywuj();
    // Set up right after opening, so the table is closed on every way out, an exception in the
    // loop included.
    TNaKoniec zamknij([&] { n->Zamknij(); });
    n->SetFiltered(false);
    const auto tagi = n->IndexDefs();
    if (!tagi.empty()) {
        n->SetIndexName(tagi.front().name);
        // The seek puts the cursor at the first key not below the lower one, which spares reading
        // the records before it. Without an index the loop starts at the first record instead.
        n->SetKey();
        n->UstawSymbol(dolny);
        n->GotoNearest();
    } else {
        n->First();
    }
    int ile = 0;
    while (!n->Eof()) {
        std::string klucz = n->SymbolKlucza();
        // Padding to 13 gives the plus mark its fixed place even when the table returns a shorter
        // key.
        klucz.resize(13, ' ');
        // Only in index order does a key above the range mean that no later one fits; in file
        // order the loop has to read to the end.
        if (!tagi.empty() && gorny < klucz) break;
        if (WZakresie(klucz, dolny, gorny) && DoUsuniecia(klucz, o)) {
            // There is no Next after Delete: the loop counts on Delete leaving the cursor on the
            // following record, and a further step would skip that one.
            n->Delete();
            ++ile;
        } else {
            n->Next();
        }
    }
    return ile;
}

// A description table keyed by its symbol field (few records: read in file order).
int UsunOpisy(TMagazynWlasny& m, const std::string& tabela, const TOpcjeUsuwania& o, const std::string& dolny,
              const std::string& gorny) {
    auto t = m.NowaTabela(tabela);
    if (!t || !std::filesystem::exists(t->SciezkaPliku())) return 0;
    t->Aktywuj();
    TNaKoniec zamknij([&] { t->Zamknij(); });
    t->SetIndexName("");
    // The symbol field has one of two names depending on the table. With neither present nothing
    // is deleted, and the guard still closes the table.
    TField* pole = t->FindField("SYM");
    if (!pole) pole = t->FindField("SYMNS");
    if (!pole) return 0;
    int ile = 0;
    for (t->First(); !t->Eof();) {
        std::string s = TrimPrawy(pole->AsString());
        // The plus follows the symbol directly in this field, so it is taken off, the rest is
        // padded to 12, and the mark is put back as the 13th character: "0202+" becomes "0202",
        // eight blanks and "+".
        const bool plus = !s.empty() && s.back() == '+';
        if (plus) s.pop_back();
        s.resize(12, ' ');
        s += plus ? '+' : ' ';
        if (WZakresie(s, dolny, gorny) && DoUsuniecia(s, o)) {
            t->Delete();
            ++ile;
        } else {
            t->Next();
        }
    }
    return ile;
}

}  // namespace

std::string KluczZakresu(std::string_view symbol, bool gorny) {
    std::string k;
    // Places 5, 8, 11 and 14 hold the separators and are left out; place 15, the table variant,
    // moves ahead of the column. "0202-03-05-12-a" gives the lower key "02020305a12".
    for (std::size_t p : {1, 2, 3, 4, 6, 7, 9, 10, 15, 12, 13, 16}) k += Znak(symbol, p);
    std::replace(k.begin(), k.end(), '.', ' ');
    if (!gorny) return TrimPrawy(k);
    // Blanks inside the key are raised as well as trailing ones. "0202-03" gives "020203", six
    // highest characters and "+", so the range covers the whole chapter.
    for (std::size_t i = 1; i < k.size(); ++i)
        if (k[i] == ' ') k[i] = kNajwyzszyZnakKlucza;
    return k + "+";
}

std::string SymbolDoPytania(std::string_view symbol) {
    std::string s = SymbNormyZKreskami(TrimPrawy(SymbNormyBezKresek(symbol)));
    if (s.size() > 16) s.resize(16);
    // Fifteen characters mean a table variant without a column. "0202-03-05-  -a" becomes
    // "0202-03-05-..-a.", whose final dot PoziomZakresu reads as level 4.
    if (s.size() == 15) s = s.substr(0, 10) + "-..-" + s[14] + ".";
    return s;
}

int PoziomZakresu(std::string_view krotki) {
    switch (krotki.size()) {
        case 4: return 1;
        case 7: return 2;
        case 10: return 3;
        case 16: return krotki[15] == '.' ? 4 : 5;
        default: return 0;
    }
}

std::string TekstPytania(const TOpcjeUsuwania& o, std::string_view od, std::string_view do_) {
    std::string grupy;
    auto dodaj = [&](std::string t) { grupy += (grupy.empty() ? "" : ", ") + t; };
    if (o.normy) dodaj("norm");
    if (o.nazwy) dodaj("nazw norm");
    if (o.opisy) dodaj("opisów"_cp);
    if (o.nors || o.norsN || o.norsM || o.norsB) dodaj("elem. scalonych");
    const std::string rodzaj = o.bezPlusa && o.zPlusem ? "wszystkie pozycje"
                               : o.bezPlusa            ? "tylko pozycje bez plusa"
                                                       : "tylko pozycje z plusem";
    const std::string s = SymbolDoPytania(od), e = SymbolDoPytania(do_);
    std::string zakres;
    if (s != e) {
        // An end coarser than the start is worded as "to the end of": from "0202-03" (level 2) to
        // "0203" (level 1) runs through that whole catalogue.
        zakres = PoziomZakresu(e) < PoziomZakresu(s) ? "(" + rodzaj + " od \"" + s + "\" do końca \""_cp + e + "\")"
                                                     : "(" + rodzaj + " od \"" + s + "\" do \"" + e + "\" włącznie)"_cp;
    } else {
        const int p = PoziomZakresu(s);
        const std::string co = p == 1   ? " z katalogu \""
                               : p == 2 ? " z rozdziału \""_cp
                               : p == 3 ? " z tabelki \""
                                        : " o symbolu \"";
        zakres = "(" + rodzaj + co + s + "\")";
    }
    return "Czy na pewno usunąć wybrany zakres "_cp + grupy + "\r" + zakres + " ?";
}

std::string TekstPodsumowania(const TOpcjeUsuwania& o, const TLicznikiUsuwania& ile) {
    if (std::all_of(ile.begin(), ile.end(), [](int n) { return n == 0; }))
        return "Nie znaleziono żadnych rekordów\rspełniających podane kryteria"_cp;
    const bool tylkoNormy = o.normy && !o.nazwy && !o.opisy && !o.nors && !o.norsN && !o.norsM && !o.norsB;
    if (tylkoNormy) return "Usunięto "_cp + std::to_string(ile[0]) + " rekordów ze zbioru NORMA.DBF"_cp;
    static const char* const nazwy[9] = {"NORMA", "NAZNORM", "NAZWY", "NOPIS", "OPISY",
                                         "NORS",  "NORSN",   "NORSM", "NORSB"};
    // The order must follow the counters of UsunZakres. Entry 3 is shown as NOPIS, but its count
    // comes from the table OPISYNS.
    const bool zaznaczone[9] = {o.normy, o.nazwy, o.nazwy, o.opisy, o.opisy, o.nors, o.norsN, o.norsM, o.norsB};
    std::string t = "\x0bUsunięto :"_cp;
    for (int i = 0; i < 9; ++i)
        if (zaznaczone[i])
            t += "\r - " + std::to_string(ile[static_cast<std::size_t>(i)]) + " rekordów ze zbioru "_cp + nazwy[i] +
                 ".DBF";
    return t;
}

TLicznikiUsuwania UsunZakres(TMagazynWlasny& m, const TOpcjeUsuwania& o, const std::string& dolny,
                             const std::string& gorny, const std::function<void(const std::string&)>& naTabele) {
    TLicznikiUsuwania ile{};
    // Declared before any table is opened, so it runs last, after the table in work has closed,
    // and also when a deletion throws with some records already gone.
    TNaKoniec odswiez([&] { m.Odswiez(); });
    auto krok = [&](std::size_t i, bool wlaczony, const std::string& nazwa, const std::string& tabela, bool opis) {
        if (!wlaczony) return;
        if (naTabele) naTabele(nazwa);
        // A step with an empty table name is still announced through naTabele, but leaves its
        // counter at zero.
        if (!tabela.empty())
            ile[i] = opis ? UsunOpisy(m, tabela, o, dolny, gorny) : UsunNormowe(m, tabela, o, dolny, gorny);
    };
    krok(0, o.normy, "NORMA", "NORMA", false);
    krok(1, o.nazwy, "NAZNORM", "NAZNORM2", false);
    krok(2, o.nazwy, "NAZWY", "", false);
    krok(3, o.opisy, "OPISYNS", "OPISYNS", true);
    krok(4, o.opisy, "OPISY", "OPISY", true);
    krok(5, o.nors, "NORS", "NORS", false);
    krok(6, o.norsN, "NORSN", "NORSN", false);
    krok(7, o.norsM, "NORSM", "NORSM", false);
    krok(8, o.norsB, "NORSB", "NORSB", false);
    return ile;
}

}  // namespace lurax
