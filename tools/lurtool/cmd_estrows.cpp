// lurtool est-rows FILE [WIDTH]: the estimate grid's row map of an estimate file as the
// estimate window lays it out for a grid WIDTH pixels wide (default 1000): the layout
// variant, the header column widths, then one line per row with its kind, its tree-tag bits,
// its object and its height.
#include "Command.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysMapa.h"
#include "estimate/KosztorysOknoProste.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace lurax;

constexpr const char* kUsage =
    "usage: lurtool est-rows FILE [WIDTH]\n"
    "  WIDTH  the grid's width in pixels (default 1000; the scroll arrow takes 17)\n"
    "Prints \"variant = N\", \"width = W\" (usable), \"header1 = ...\" and \"header2 = ...\"\n"
    "(column widths), then one line per row: ROW KIND TAG OBJECT HEIGHT, where TAG is the\n"
    "16 tree-tag bits (bit 15 first) and OBJECT the class with the group's full symbol or\n"
    "the position's full number.\n";

// A null object gives "-", so the column is never blank. The cast relies on the row kind: r and o
// must come from the same RodzajWiersza call. For other kinds PozycjaObiektu may yield null, and
// then the class name stands alone.
std::string Obiekt(TRodzajWiersza r, TWermatObj* o) {
    if (!o) return "-";
    std::string s = o->ClassName();
    if (r == rwGrupa) s += " " + ToUtf8(static_cast<TGrupa*>(o)->getSymbolPelny());
    else if (TPozycja* p = TMapaWierszy::PozycjaObiektu(o)) s += " " + ToUtf8(p->getNumerPelny());
    return s;
}

// Bit b lands at character 15 - b, so the text reads like a binary number: tag 5 gives
// "0000000000000101".
std::string Bity(std::uint16_t tag) {
    std::string s(16, '0');
    for (int b = 0; b < 16; ++b)
        if (tag & (1u << b)) s[static_cast<std::size_t>(15 - b)] = '1';
    return s;
}

int EstRows(const lurtool::Args& args) {
    // The test for no arguments must stay first, since args[0] is read after it.
    if (args.empty() || args.size() > 2 || args[0] == "--help") {
        (args.size() == 1 && args[0] == "--help" ? std::cout : std::cerr) << kUsage;
        return args.size() == 1 && args[0] == "--help" ? 0 : 2;
    }
    int szerokosc = 1000;
    if (args.size() == 2) {
        try {
            szerokosc = std::stoi(args[1]);
        } catch (const std::exception&) {
            // Zero lies outside the accepted range, so text that is no number gets the same
            // message as a width that is too small.
            szerokosc = 0;
        }
        if (szerokosc < 100 || szerokosc > 100000) {
            std::cerr << "lurtool est-rows: the width must be 100 to 100000 pixels\n";
            return 2;
        }
    }
    try {
        TWermat2 k;
        k.WczytajZPliku(args[0], true);
        k.Przelicz();
        TKosztorysOknoProste okno(&k);
        TKosztWymiary w(okno);
        // The arrow and grid widths are inputs to the measuring, so they are set before Zmierz.
        // The map is then built on the same w, so the printed column widths belong to the layout
        // that produced the rows.
        w.UstawSzerokoscStrzalki(17);
        w.UstawSzerokoscSiatki(szerokosc);
        w.Zmierz();
        w.UstawUklad(true);
        TMapaWierszy mapa(okno, w);
        mapa.Buduj(nullptr, rwNull);
        std::cout << "variant = " << w.Wariant() << "\nwidth = " << w.W() << "\nheader1 =";
        for (int i = 0; i < TKosztWymiary::kKolumn1; ++i) std::cout << ' ' << w.SzerokoscKolumny1(i);
        std::cout << "\nheader2 =";
        for (int i = 0; i < TKosztWymiary::kKolumn2; ++i) std::cout << ' ' << w.SzerokoscKolumny2(i);
        std::cout << '\n';
        // Map rows count from 0, unlike the estimate's own lists. RodzajWiersza fills both r and
        // o, which are uninitialised until then.
        for (int i = 0; i < mapa.Ilosc(); ++i) {
            TRodzajWiersza r;
            TWermatObj* o;
            mapa.RodzajWiersza(i, r, o);
            std::cout << i << ' ' << NazwaRodzajuWiersza(r) << ' ' << Bity(mapa.TagWiersza(i)) << ' ' << Obiekt(r, o)
                      << ' ' << mapa.Wysokosc(i) << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << "lurtool est-rows: " << ToUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

// Stands outside the unnamed namespace, so this name has external linkage and must be unique in
// the program.
lurtool::Registration estRowsReg{"est-rows", "FILE [WIDTH]   the estimate grid's rows, their kinds, tags and heights",
                                 &EstRows};
