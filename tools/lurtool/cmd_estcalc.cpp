// lurtool est-calc FILE [--level N] [--detail estimate|groups|items] [--full]: the values of an
// estimate as the program calculates them, one "key = value" per line, for checking a
// calculation from outside. The naming is stable (see `--help` and Usage below); amounts are
// printed to the grosz (half away from zero), quantities and hours with 15 significant
// digits, both with 18 with --full. Groups and items are keyed by their places in the tree,
// never by their symbols, which siblings may share.
#include "Command.h"

#include "core/ProgramState.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PozycjaKz.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Wartosci.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace lurax;

// The key names listed here are spelled out again in the Wypisz functions below, so a renamed or
// added key has to be changed in both places. The same text goes to stdout for --help and to
// stderr for a bad command line.
constexpr const char* kUsage =
    "usage: lurtool est-calc FILE [--level N] [--detail estimate|groups|items] [--full]\n"
    "  --level N   rounding level 0-5 to calculate at (default 5, the program's own)\n"
    "  --detail    estimate (default): the estimate's records; groups: also every group;\n"
    "              items: also every item and every resource\n"
    "  --full      amounts, quantities and hours with 18 significant digits\n"
    "              (otherwise amounts to the grosz, quantities and hours with 15)\n"
    "Keys (one \"key = value\" per line; REC.C stands for the seven components\n"
    "REC.R REC.M REC.Kz REC.S REC.Ko REC.Z REC.total):\n"
    "  level\n"
    "  estimate.ordinary.C  estimate.worksprice.C  estimate.items.C  estimate.split.C\n"
    "  estimate.surchargeR.C  estimate.all.C  estimate.all.overflow.C (0/1)\n"
    "  estimate.hours  estimate.lumpsum.Ko  estimate.lumpsum.Z  estimate.surcharge\n"
    "  estimate.net  estimate.vat  estimate.gross  estimate.investor_materials\n"
    "  estimate.overflow.net  estimate.overflow.gross (0/1)\n"
    "  group[PATH].symbol (the group's full symbol)\n"
    "  group[PATH].own.ordinary.C  group[PATH].own.worksprice.total  group[PATH].own.items.total\n"
    "  group[PATH].own.surchargeR.C  group[PATH].own.hours, the same under .sub (with subgroups)\n"
    "  item[PATH/N].quantity  .unit  .C (final values)  .hours  .kz[I].value  .aux.value\n"
    "  item[PATH/N].use[I].symbol  .quantity  .price  .value\n"
    "    PATH is the group's place in the tree: its place among its siblings (1, 2, ...),\n"
    "    after its parent's PATH and a dot (group[2.1] is the first subgroup of the second\n"
    "    top group); N is the item's place in its group; the M-th sub-item of an item is\n"
    "    item[PATH/N.M]\n"
    "  resource[I].kind  .symbol  .unit  .quantity  .variantT[J].quantity  .variantI[J].quantity\n";

// The order must match TWartosci::Kwota(i) and Przekroczenia[i], since both are read with the same
// index as these names. If kPola grew without a new name here, the last entries would be null
// pointers and building a key from them would be undefined.
const char* const kSkladniki[TWartosci::kPola] = {"R", "M", "Kz", "S", "Ko", "Z", "total"};

// Each "key = value" line ends up in Tekst; the other methods only turn their argument into text
// first. The stream is held by reference and must outlive the object.
class Wypis {
public:
    Wypis(std::ostream& out, bool pelne) : out_(out), pelne_(pelne) {}

    // Takes the amount by value because the rounding changes its argument in place. Without
    // --full, 1234.5 prints as "1234.50", and -0.004 becomes a zero that the comparison below
    // strips of its sign, giving "0.00". With --full nothing is rounded to the grosz and 1234.5
    // prints as "1234.5".
    void Kwota(const std::string& klucz, Extended x) {
        char buf[64];
        if (pelne_) {
            std::snprintf(buf, sizeof buf, "%.18Lg", x);
        } else {
            // Rounding comes before snprintf because "%.2Lf" alone follows the floating-point
            // rounding mode: by default the exact tie 0.125 would print as 0.12, where half away
            // from zero gives 0.13.
            ZaokraglijDo(x, 0.01L);
            std::snprintf(buf, sizeof buf, "%.2Lf", x == 0 ? 0.0L : x);  // no "-0.00"
        }
        Tekst(klucz, buf);
    }
    // The g format drops trailing zeros and changes to an exponent for very small or very large
    // values: 2.50 prints as "2.5" and 0.00001 as "1e-05". A reader of the output must accept both
    // forms.
    void Liczba(const std::string& klucz, Extended x) {
        char buf[64];
        std::snprintf(buf, sizeof buf, pelne_ ? "%.18Lg" : "%.15Lg", x);
        Tekst(klucz, buf);
    }
    void Tekst(const std::string& klucz, const std::string& wartosc) { out_ << klucz << " = " << wartosc << '\n'; }
    // One line per component: the key "estimate.all" yields "estimate.all.R" through
    // "estimate.all.total", each formatted as an amount.
    void Rekord(const std::string& klucz, const TWartosci& w) {
        for (int i = 0; i < TWartosci::kPola; ++i) Kwota(klucz + "." + kSkladniki[i], w.Kwota(i));
    }
    // Same key endings as Rekord, but the values are flags, so --full has no effect on them.
    void Przekroczenia(const std::string& klucz, const TWartosci& w) {
        for (int i = 0; i < TWartosci::kPola; ++i) Tekst(klucz + "." + kSkladniki[i], w.Przekroczenia[i] ? "1" : "0");
    }

private:
    std::ostream& out_;
    bool pelne_;
};

// Only reads stored results and calculates nothing, so Przelicz must have run on the estimate
// before.
void WypiszKosztorys(Wypis& w, const TWartosciKosztorys& k) {
    w.Rekord("estimate.ordinary", k.WartosciPozZwykle());
    w.Rekord("estimate.worksprice", k.WartosciPozCRupr());
    w.Rekord("estimate.items", k.WartosciPozRazem());
    // Builds the keys Rekord would build, but goes through Liczba: as an amount, a share of 12.345
    // would lose its third decimal without --full.
    for (int i = 0; i < TWartosci::kPola; ++i)
        w.Liczba(std::string("estimate.split.") + kSkladniki[i], k.RozbicieProcentowe().Kwota(i));
    w.Rekord("estimate.surchargeR", k.WartosciDoplataR());
    w.Rekord("estimate.all", k.WartosciWszystkie());
    w.Przekroczenia("estimate.all.overflow", k.WartosciWszystkie());
    w.Liczba("estimate.hours", k.IloscRoboczogodzin);
    w.Kwota("estimate.lumpsum.Ko", k.WartoscKwotaKosztow);
    w.Kwota("estimate.lumpsum.Z", k.WartoscKwotaZysku);
    w.Kwota("estimate.surcharge", k.WartoscDoplaty);
    w.Kwota("estimate.net", k.WartoscKosztNetto);
    w.Kwota("estimate.vat", k.WartoscVAT);
    w.Kwota("estimate.gross", k.WartoscKosztBrutto);
    w.Kwota("estimate.investor_materials", k.WartoscMatInw);
    w.Tekst("estimate.overflow.net", k.PrzekroczenieNetto ? "1" : "0");
    w.Tekst("estimate.overflow.gross", k.PrzekroczenieBrutto ? "1" : "0");
}

// Called twice for each group, with a key ending in ".own" and one ending in ".sub", so both sets
// carry the same names. Unlike the estimate's records, worksprice and items give only their totals
// here.
void WypiszGrupe(Wypis& w, const std::string& klucz, const TWartosciGrupa& g) {
    w.Rekord(klucz + ".ordinary", g.WartosciPozZwykle());
    w.Kwota(klucz + ".worksprice.total", g.WartosciPozCRupr().Ogolem);
    w.Kwota(klucz + ".items.total", g.WartosciPozRazem().Ogolem);
    w.Rekord(klucz + ".surchargeR", g.WartosciDoplataR());
    w.Liczba(klucz + ".hours", g.IloscRoboczogodzin);
}

// `miejsce` is the item's place in its group ("3"), a sub-item's below its item ("3.2").
void WypiszPozycje(Wypis& w, const std::string& sciezka, const std::string& miejsce, TPozycja& p) {
    // With the path "2.1" and the place "3.2" the key is "item[2.1/3.2]": the second sub-item of
    // the third item in group 2.1.
    const std::string klucz = "item[" + sciezka + "/" + miejsce + "]";
    w.Liczba(klucz + ".quantity", p.Ilosc());
    w.Tekst(klucz + ".unit", ToUtf8(p.SJM()));
    w.Rekord(klucz, p.WartosciPoz());
    w.Liczba(klucz + ".hours", p.WartosciPoz().IloscRoboczogodzin);
    // The engine's lists count from 1 to GetCount() inclusive, and the number in the key is that
    // same index.
    for (int i = 1; i <= p.ListaKz().GetCount(); ++i)
        w.Kwota(klucz + ".kz[" + std::to_string(i) + "].value", p.ListaKz().GetItem(i)->Wartosc);
    w.Kwota(klucz + ".aux.value", p.MaterPom().Wartosc);
    for (int i = 1; i <= p.Srodki().GetCount(); ++i) {
        const TPozSrodek& u = *p.Srodki().GetItem(i);
        const std::string k = klucz + ".use[" + std::to_string(i) + "]";
        // A use without a resource still gets its symbol line, with an empty value, so each use
        // has the same four keys. The kind letter in front keeps apart resources of different
        // kinds that share a symbol.
        w.Tekst(k + ".symbol",
                u.Srodek() ? std::string(1, ZnakTypu(u.Srodek()->Typ())) + ToUtf8(u.Srodek()->Symbol()) : "");
        w.Liczba(k + ".quantity", u.Wartosci().IloscWsp);
        w.Kwota(k + ".price", u.Wartosci().Cena);
        w.Kwota(k + ".value", u.Wartosci().Wartosc);
    }
    // Sub-items follow all of their item's own lines. The group path stays the same and only the
    // place grows: under "3" the second sub-item is "3.2", and its first sub-item would be
    // "3.2.1".
    for (int i = 1; i <= p.PozycjeScal().GetCount(); ++i)
        WypiszPozycje(w, sciezka, miejsce + "." + std::to_string(i), *p.PozycjeScal().GetItem(i));
}

// The tree place of every group in list order ("2.1"): parents stand before their children.
std::vector<std::string> Sciezki(TWermat2& k) {
    // For a list of A, A's children A1 and A2, then B, the result is "1", "1.1", "1.2", "2". Entry
    // i - 1 of the result belongs to group i of the list, so the list must not change while the
    // paths are in use.
    std::map<const TGrupa*, std::pair<std::string, int>> wezly;  // a group's place, its children so far
    int glowne = 0;
    std::vector<std::string> sciezki;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        const TGrupa* g = k.Grupy().Grupa(i);
        const TGrupa* rodzic = g->Nadrzedna();
        // A group with no parent, or whose parent has not been met yet, takes the next top-level
        // number. Correct nesting therefore rests on parents standing first in the list.
        const auto r = rodzic ? wezly.find(rodzic) : wezly.end();
        // The counter raised is the one stored with the parent, so siblings get successive numbers
        // even when other groups stand between them in the list.
        std::string sciezka =
            r == wezly.end() ? std::to_string(++glowne) : r->second.first + "." + std::to_string(++r->second.second);
        // The path is copied into the map before the next line moves it out; in the other order
        // children would build on a moved-from string.
        wezly[g] = {sciezka, 0};
        sciezki.push_back(std::move(sciezka));
    }
    return sciezki;
}

// The index is the resource's place in the estimate's list and has no tie to the index in use[I].
// To match a use with its resource, join .kind and .symbol, as the use's symbol does. Variant
// lines appear only for resources whose CenyT or CenyI list has entries.
void WypiszSrodki(Wypis& w, TWermat2& k) {
    for (int i = 1; i <= k.Srodki().GetCount(); ++i) {
        const TSrodek& s = *k.Srodki().Srodek(i);
        const std::string klucz = "resource[" + std::to_string(i) + "]";
        w.Tekst(klucz + ".kind", std::string(1, ZnakTypu(s.Typ())));
        w.Tekst(klucz + ".symbol", ToUtf8(s.Symbol()));
        w.Tekst(klucz + ".unit", ToUtf8(s.SJM()));
        w.Liczba(klucz + ".quantity", s.IloscRazem);
        for (int j = 1; j <= s.CenyT().GetCount(); ++j)
            w.Liczba(klucz + ".variantT[" + std::to_string(j) + "].quantity", s.CenyT().GetItem(j)->Ilosc);
        for (int j = 1; j <= s.CenyI().GetCount(); ++j)
            w.Liczba(klucz + ".variantI[" + std::to_string(j) + "].quantity", s.CenyI().GetItem(j)->Ilosc);
    }
}

struct Opcje {
    std::string plik;
    int poziom = 5;
    int szczegoly = 0;  // 0 estimate, 1 groups, 2 items
    bool pelne = false;
};

// Returns false for an unknown option, a wrong value, an empty argument, a second file or no file
// at all. An option that lacks its value fails its own test, and its leading dash then sends it to
// the final refusal. A file whose name starts with a dash has to be given with a folder, as
// "./-x.lur".
bool CzytajOpcje(const lurtool::Args& args, Opcje& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--full") {
            o.pelne = true;
        } else if (a == "--level" && i + 1 < args.size()) {
            const std::string& n = args[++i];
            // The length test comes first, so "", "10" and "-1" are refused before the character
            // is used; "3" becomes '3' - '0' = 3.
            if (n.size() != 1 || n[0] < '0' || n[0] > '5') return false;
            o.poziom = n[0] - '0';
        } else if (a == "--detail" && i + 1 < args.size()) {
            const std::string& d = args[++i];
            if (d == "estimate") o.szczegoly = 0;
            else if (d == "groups") o.szczegoly = 1;
            else if (d == "items") o.szczegoly = 2;
            else return false;
        } else if (!a.empty() && a[0] != '-' && o.plik.empty()) {
            o.plik = a;
        } else {
            return false;
        }
    }
    return !o.plik.empty();
}

// Exit codes are 0 for success, 1 for a failure while loading, calculating or printing, and 2 for
// a bad command line, which is found before the file is opened.
int EstCalc(const lurtool::Args& args) {
    // Help is recognised only as the sole argument; next to others, --help is refused as an
    // unknown option.
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kUsage;
        return 0;
    }
    Opcje o;
    if (!CzytajOpcje(args, o)) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        TWermat2 kosztorys;
        kosztorys.WczytajZPliku(o.plik, true);
        // The level is set through a free function, not on the estimate, and must be in place
        // before Przelicz for the results to be calculated at it.
        SetPoziomZaokraglania(o.poziom);
        kosztorys.Przelicz();
        Wypis w(std::cout, o.pelne);
        w.Tekst("level", std::to_string(o.poziom));
        WypiszKosztorys(w, kosztorys.Wartosci());
        // Both detail loops below index this one list, so a group has the same path in its group
        // keys and in its items' keys.
        const std::vector<std::string> sciezki = Sciezki(kosztorys);
        // The levels add up: "items" is 2 and passes this test too, so it prints the groups as
        // well.
        if (o.szczegoly >= 1) {
            for (int i = 1; i <= kosztorys.Grupy().GetCount(); ++i) {
                TGrupa& g = *kosztorys.Grupy().Grupa(i);
                const std::string klucz = "group[" + sciezki[static_cast<size_t>(i - 1)] + "]";
                w.Tekst(klucz + ".symbol", ToUtf8(g.getSymbolPelny()));
                // Note the pairing: WartosciPoz is the group's own items, Wartosci includes its
                // subgroups. Swapping them would still compile, as both have the same type here.
                WypiszGrupe(w, klucz + ".own", g.WartosciPoz());
                WypiszGrupe(w, klucz + ".sub", g.Wartosci());
            }
        }
        if (o.szczegoly >= 2) {
            for (int i = 1; i <= kosztorys.Grupy().GetCount(); ++i) {
                TGrupa& g = *kosztorys.Grupy().Grupa(i);
                for (int j = 1; j <= g.Pozycje().GetCount(); ++j)
                    WypiszPozycje(w, sciezki[static_cast<size_t>(i - 1)], std::to_string(j), *g.Pozycje().GetItem(j));
            }
            WypiszSrodki(w, kosztorys);
        }
    } catch (const std::exception& e) {
        // Lines printed before the failure stay on stdout, so a caller must check the exit code
        // before trusting that the list is complete.
        std::cerr << "lurtool est-calc: " << ToUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}

lurtool::Registration estCalcReg{
    "est-calc", "FILE [--level N] [--detail estimate|groups|items] [--full]   calculated values", &EstCalc};

}  // namespace
