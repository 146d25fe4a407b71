/*
 * Defines the styles catalogue printouts share and adds their page header, whose lines name "Nag1"
 * and "Nag2", so the same document needs both functions.
 */
#include "print/WydrukKatalogu.h"

#include "core/ext_Liczby.h"
#include "print/LineDruk.h"

namespace lurax {

void StyleKatalogu(TStyle& s, int rozmiarNag2) {
    s.UstawStyl("NORM", 0, "Courier New", 0, 120);
    s.UstawStyl("BOLD", 0, "Courier New", 1, 120);
    s.UstawStyl("Nag1", 0, "Times New Roman", 2, 150);
    s.UstawStyl("Nag2", 0, "Times New Roman", 0, rozmiarNag2);
}

void NaglowekStronyKatalogu(TMLineWydruk& d, int szerokosc, TDateTime dzis) {
    TLinia& strona = d.NowaLiniaNaglowka();
    // The 50 blank columns match the date's 50, which centres the 20-column page number within
    // 120.
    strona.DodajPole(50, "").SetStyl("Nag1");
    strona.DodajNaSrodku("Strona %n", 20, "Nag1").Rodzaj = TPole::rNumerStrony;
    strona.DodajDoPrawej(DataStr(dzis), 50, "Nag1");
    d.NowaLiniaNaglowka().DodajKreske(szerokosc, 2).SetStyl("Nag2");
}

}  // namespace lurax
