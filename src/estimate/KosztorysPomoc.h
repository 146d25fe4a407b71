// The estimate window's help topic keys and first tips, decided without widgets: the key
// of the window per mode and of each control, and the balloons that guide a beginner
// through a new estimate. The window asks with the names of its controls
// (estimate/qt/uKosztorys_Wskazowki.cpp).
// Any thread (pure functions).
#pragma once

#include <string>
#include <vector>

namespace lurax {

struct TPytaniePomocy {
    std::string Kontrolka;          // the control's component name; empty for the window
    bool PrzyciskKlawisza = false;  // the control is a key button
    bool Pominiety = false;         // a zoom, page or select-all button
    int Tryb = 0;
    bool ImportATH = false;
    bool WybNowyWcisniety = false;
    bool WyborDlaEdytora = false;  // bAktWybor acts for the row editor
};
// "Koszt," and the key, or empty (the base form then asks the control's parent).
std::string TematPomocy(const TPytaniePomocy& p);

// ---- First tips.
struct TStanWskazowek {
    int Tryb = 0;
    // Mode 32: the estimate was created in this run, and it has no groups or one group of
    // fewer than 4 positions.
    bool NowyKosztorys = false;
    bool EdytorPracuje = false;
    int Rodzaj = 0;  // the row kind the editor edits, else the current row's
    int Pole = 0;
    bool Dopisywanie = false, DopisywanieCiagle = false;
    bool WScalonej = false;  // the edited position lies inside a merged position
    char LiteraTypu = ' ';
    bool SiatkaMaFokus = false, Zaznaczanie = false;
    bool BrakPozycji = false;
    bool PozycjaRozwinieta = false;
    bool PierwszaGrupaMaWiecejPozycji = false;  // the first group has more than 1 position
};
struct TDymek {
    std::string Kotwica;  // the control's name; "edytor" for the row editor's control, "siatka" the grid
    std::string Linia1, Linia2;
    bool F5 = false;       // the collapse hint (hides sooner when the tips run by themselves)
    bool Wybierz = false;  // the editor's choice list is opened and the balloon points at it
};
std::vector<TDymek> Wskazowki(const TStanWskazowek& s);

}  // namespace lurax
