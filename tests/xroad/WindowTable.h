// The window table's rows: the windows the menus and keys open, each row driven through the X
// server under a window manager by WindowTableTest.cpp. Each program start has a file of its own
// rows, so that a window is one more row in the file of the start it opens from.
#pragma once

#include <string>
#include <vector>

namespace lurax::test {

// A key of a window and what it must show: `widac` a fragment of what the program shows
// afterwards (empty: any change; "=": nothing changes, a documented no-op; "sonda:request=
// fragment": the probe's answer to the request shows the fragment; "strony": the estimate's
// printout has its pages, the print run over); `wroc` the keys
// that bring the window back afterwards (a sub-window closed), each given only while the
// keyboard is elsewhere ("!" first: given in any case, as for a panel inside the window).
struct TKlawiszOkna {
    const char* klawisz;
    const char* widac;
    std::vector<const char*> wroc;
};

// A value typed into a field that the keyboard reaches with `dojdz` (keys from where the
// window opens), left by `wyjdz`: the field then shows `zostaje` (the blanks of its mask left
// out). The field "wiersze" is the grid's own editor: its rows then show `zostaje`. "okno:"
// and a window class: leaving the field puts the keyboard into that window (Esc closes the
// window, or a question about the changes comes).
struct TPoleOkna {
    const char* pole;
    std::vector<const char*> dojdz;
    const char* wpisz;
    const char* wyjdz;
    const char* zostaje;
};

// The program start a row belongs to (each a test of its own, so that they run side by side):
// the estimate's keys, its printout, the main menu, the catalogue and price-list windows, the
// estimate selection, the windows that need positions the rows build themselves, and those
// that open only with every other window closed, the estimate's dialogs driven key by key and
// the keys of the estimate selection itself. Every row starts and ends at the estimate's rows,
// but in the group without other windows, which has no estimate: its rows start and end at the
// main window.
enum class TGrupa { Kosztorys, Wydruk, Menu, Normy, Cenniki, Wybor, Dane, BezOkien, OknaKosztorysu, KlawiszeWyboru };

struct TOknoTabeli {
    TGrupa grupa;
    const char* klasa;  // the window
    // Keys from the estimate's rows; "menu:" a main menu's Alt key, "klik:" a click into a
    // control, "pisz:" text typed, "czekaj:" a wait for the keyboard in a window, "sonda:
    // request=fragment" a wait for the probe's answer to show the fragment, "pytanie" a
    // question answered with Enter when one comes, "strony" a wait for the estimate's printout
    // to have its pages.
    std::vector<const char*> otworz;
    const char* kontrolka;  // where the keyboard lands ("*": anywhere in the window)
    bool pierwszyWiersz;    // its grid shows its first row
    std::vector<TKlawiszOkna> klawisze;
    std::vector<TPoleOkna> pola;
    std::vector<const char*> zamknij;  // the keys that close it, given while it is not closed
    // Where the keyboard goes back: the window and control ("TKosztorys", "grid" by default).
    const char* wracaOkno = "TKosztorys";
    const char* wracaKontrolka = "grid";
    // A fault of the window known and not mended yet: the row is skipped with it.
    const char* znanyBlad = nullptr;
    // The row leaves no estimate open: the last of its group.
    bool ostatni = false;
    // What the probe shows once the window has the keyboard: "request=fragment" each.
    std::vector<const char*> pokazuje = {};
    // What the window wrote, once it is closed: "file=fragment", the file under the run's own
    // folders ("file!entry=fragment": an entry of the zip archive the file is).
    const char* plik = nullptr;
    // Why the list with the keyboard does not open at its first row scrolled to its top (a
    // window that opens on the row it was called for): the runner checks every other list.
    const char* innyWiersz = nullptr;
};

constexpr TGrupa K = TGrupa::Kosztorys, D = TGrupa::Wydruk, M = TGrupa::Menu, N = TGrupa::Normy, C = TGrupa::Cenniki,
                 W = TGrupa::Wybor, B = TGrupa::Dane, E = TGrupa::BezOkien, O = TGrupa::OknaKosztorysu,
                 S = TGrupa::KlawiszeWyboru;

// A key a window advertises that no row presses, with the reason: a documented no-op, a key
// that ends the road (it prints on a printer, quits, or leaves the program's windows), or a
// fault not mended yet ("fault: ..."). A key a window starts to advertise fails its rows
// until it is pressed in a row of the window or listed here.
struct TKlawiszPominiety {
    const char* klasa;  // "*": every window
    const char* klawisz;
    const char* powod;
};

// The rows of one program start, in the order they are driven, and the keys their windows
// advertise that no row presses yet.
struct TCzescTabeli {
    std::vector<TOknoTabeli> wiersze;
    std::vector<TKlawiszPominiety> pominiete = {};
};

TCzescTabeli WierszeKosztorysu();
TCzescTabeli WierszeWydruku();
TCzescTabeli WierszeMenu();
TCzescTabeli WierszeNorm();
TCzescTabeli WierszeCennikow();
TCzescTabeli WierszeWyboru();
TCzescTabeli WierszePozycji();
TCzescTabeli WierszeBezOkien();
TCzescTabeli WierszeOkienKosztorysu();
TCzescTabeli WierszeKlawiszyWyboru();

class TXRoad;
// The typing pass over the window `klasa` with the keyboard (once a class in a run): every
// field a user can type into takes a typed value and keeps it when left; a refusal says so.
// True when the pass's Enter in the last field accepted the window.
bool PrzepiszPolaOkna(TXRoad& x, const std::string& klasa);

}  // namespace lurax::test
