// The estimate window's decisions that need no widgets: its modes and private messages, the
// hint bar and the captions of each mode, the flow of the top panels' buttons (lists of
// controls and widths in, places and visibility out), which controls each panel lists for
// a mode and a width, the enabled states of the choice buttons and what the tree's keys do.
// The window (estimate/qt/uKosztorys*) only applies the answers.
// Any thread (pure functions).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lurax {

// ---- Modes.
enum : int {
    kTrybStart = 0,
    kTrybSzkolka = 1,
    kTrybWybor = 10,
    kTrybWykop = 11,
    kTrybArchiwum = 12,
    kTrybUsuwanie = 13,
    kTrybEksportATH = 14,
    kTrybEksportExcel = 15,
    kTrybLimit = 16,
    kTrybTabela = 17,
    kTrybZaznaczanie = 19,
    kTrybNowy = 20,
    kTrybWzorzec = 21,
    kTrybNazwy = 22,
    kTrybOtwieranie = 30,
    kTrybOtwarty = 31,
    kTrybAktualizacja = 32,
    kTrybWydruki = 35,
};
// Marking modes: the tree carries check boxes.
constexpr bool TrybZaznaczania(int t) { return (t >= kTrybWykop && t <= kTrybTabela) || t == kTrybZaznaczanie; }
// Modes of the choice panel (the tree shows).
constexpr bool TrybWyboru(int t) {
    return t == kTrybWybor || TrybZaznaczania(t) || (t >= kTrybNowy && t <= kTrybNazwy);
}

// ---- The window's private messages, every number of the estimate window's family (posted
// in order; each is a Qt event type through FormMessageType).
enum class TKomunikat : int {
    Start = 0x7EB,           // first show
    UstawTryb = 0x7FC,       // WParam: the mode
    ListaZamknieta = 0x7FD,  // WParam bit 0: the tree stays loaded
    ZmianaDrzewa = 0x7FE,    // the deferred change of the tree
    Nazwy = 0x801,           // the names window of a new estimate
    Limit = 0x804,           // the limit hint
    Drukuj = 0x806,          // WParam: the printing step
    Wiersz808 = 0x808,
    SprawdzNazwy = 0x810,
    PoziomyCen = 0x811,
    PierwszaGrupa = 0x812,
    Znaleziony = 0x813,
    Wiersz81A = 0x81A,
    Wiersz81F = 0x81F,
    Wiersz820 = 0x820,
    EdycjaIlosci = 0x821,
    Wiersz822 = 0x822,
    ListaBledow = 0x824,
    BladWybrany = 0x825,  // WParam: the 0-based line of `TWermat2::getBledy` (checked on arrival)
    LinieObmiaru = 0x826,
    Wiersz82E = 0x82E,
    DalszeDopisywanie = 0x838,
    NowyOkres = 0x842,
};

// ---- Hint bar.
struct TStanPaska {
    int Tryb = 0;
    bool EdytorPracuje = false;
    bool WyborDlaWki = false;
    bool ImportATH = false;      // an ATH file waits for its symbol
    bool FokusWSymbolu = false;  // edSym (mode 20) or edSymWzorzec (21) has the focus
    bool DrzewoPuste = false;
    bool WzorceNaLiscie = false;  // mode 21: templates are listed
    bool WyborRusztowania = false;
    bool ZaznaczanieDoKopii = false;
    bool UkladKompaktowy = false;  // the narrow strip beside another window
    bool UkladWaski = false;
    bool OknaRozmieszczone = false;
    bool TrybPrzegladania = false;
    bool InneZrodlo = false;   // another window is the copy source
    bool DrukDostepny = true;  // the print menu and preview can be opened
    std::string TekstWiersza;  // the current row's key text
};

struct TPasek {
    bool Ustaw = true;          // false: the bar is left as it is (the tutorial's setup)
    bool ZmienAkceptuj = true;  // false: the accept text stays (only its hint changes)
    std::string Akceptuj, AkceptujPodp;
    bool ZmienAnuluj = true;  // false: the cancel text set with the accept text stays
    std::string Anuluj, AnulujPodp;
    std::string Srodek;
    bool DrukujZaraz = false;  // the print-at-once box shows
};
TPasek PasekTrybu(const TStanPaska& s);

// ---- Captions.
struct TTytul {
    std::string Main, Tryb, Tryb2;
    bool ShowKind = false, ShowSymbol = false;
    bool Zmien = true;  // mode 1 leaves the captions unchanged
};
struct TStanTytulu {
    int Tryb = 0;
    bool Rozliczanie = false;
    bool ImportATH = false;
    bool Nowy = false;  // a new estimate is open
    bool TrybPrzegladania = false;
    bool WyborRusztowania = false;
    bool ZaznaczanieDoKopii = false;
    std::string DomenaILogin;  // mode 10's second caption
};
TTytul TytulTrybu(const TStanTytulu& s);
std::string NazwaTypuKosztorysu(int typ, bool rozliczanie, bool przedmiar);
// The help context key of a mode ("" for none).
std::string KontekstTrybu(int tryb);

// ---- Flow of a top panel.
enum class TRodzajKontrolki { Przycisk, Przerwa, Etykieta, Bevel, Ukryty };
struct TKontrolkaPrzeplywu {
    std::string Nazwa;  // empty for a gap
    TRodzajKontrolki Rodzaj = TRodzajKontrolki::Przycisk;
    int Szerokosc = 0;
    int Lewa = 0;  // the label's or bevel's current left (kept when nothing else moves it)
};
struct TMiejsce {
    int Lewa = 0, Szerokosc = 0, Gora = 0;
    bool Widoczny = false;
};
struct TWynikPrzeplywu {
    std::map<std::string, TMiejsce> Miejsca;  // every named control of A, B and C
    int KoniecA = 0;                          // x where the left flow ended
    int M = 0;                                // the right group's left limit after B
    bool ZEtykietami = false;
    int Wysokosc = 39;
};
struct TListy {
    std::vector<std::string> A, B, C;  // "" is a gap
};
// `szerokosci`: every control's width; `rodzaje`: the kinds other than a plain button;
// `R`: the right limit; `G`: the gap.
TWynikPrzeplywu Przeplyw(const TListy& listy, const std::map<std::string, int>& szerokosci,
                         const std::map<std::string, TRodzajKontrolki>& rodzaje, int szerokosc, int R, int G);

// Which controls the choice panel lists.
struct TStanWyboru {
    int Tryb = 0;
    int Szerokosc = 0;  // the window's client width
    bool Rozliczanie = false;
    bool WyborDlaWki = false;
};
TListy UkladWybor(const TStanWyboru& s);

struct TStanAkt {
    int Szerokosc = 0, Wysokosc = 0;  // client
    bool UkladKompaktowy = false;
    bool JestZrodlo = false;  // some window is the copy source
    bool ToOknoZrodlem = false;
    bool Zaznaczanie = false;  // marking for copy or scaffolding
    bool Rozmieszczone = false;
};
TListy UkladAkt(const TStanAkt& s);

// ---- The choice buttons' enabled states.
struct TStanPrzyciskow {
    int Tryb = 0;
    bool Zablokowane = false;
    bool DrzewoPuste = true;
    bool ImportATH = false;
    bool Zalogowany = false;
    bool DrzewoMaFokus = false;
    int RodzajWybranego = 0;  // 0 none, 1 building, 2 object, 3/4 estimate
    int TypWybranego = 0;     // the estimate's kind (3: under an object)
};
std::map<std::string, bool> WlaczonePrzyciski(const TStanPrzyciskow& s);

// ---- Keys of the tree: the button a key clicks ("" none). Letters and function keys as
// Qt key codes; `alt`/`ctrl` the modifiers.
std::string PrzyciskKlawiszaDrzewa(int key, bool alt, bool ctrl);

}  // namespace lurax
