// Every window the menus and keys open, one row each, driven through the X server under a
// window manager: the window opens from its key or menu and takes the keyboard, shows its
// first row, each key its hint bar and buttons advertise shows its effect (or is a known
// no-op), a value typed into a field is kept or dropped as the leaving key says, Esc closes it
// and the keyboard goes back where it came from. The program's own list of window classes is
// the source: a class with no row must be listed with the reason it is not driven here. One
// program start serves each group of rows; a new window is one more row.
#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QThread>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

// A key of a window and what it must show: `widac` a fragment of what the program shows
// afterwards (empty: any change; "=": nothing changes, a documented no-op; "sonda:request=
// fragment": the probe's answer to the request shows the fragment); `wroc` the keys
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
// that open only with every other window closed. Every row starts and ends at the estimate's
// rows, but in the last group, which has no estimate: its rows start and end at the main window.
enum class TGrupa { Kosztorys, Wydruk, Menu, Normy, Cenniki, Wybor, Dane, BezOkien };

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
    // folders.
    const char* plik = nullptr;
    // Why the list with the keyboard does not open at its first row scrolled to its top (a
    // window that opens on the row it was called for): the runner checks every other list.
    const char* innyWiersz = nullptr;
};

constexpr TGrupa K = TGrupa::Kosztorys, D = TGrupa::Wydruk, M = TGrupa::Menu, N = TGrupa::Normy, C = TGrupa::Cenniki,
                 W = TGrupa::Wybor, B = TGrupa::Dane, E = TGrupa::BezOkien;

// Every row starts and ends at the estimate's rows. A key that moves the keyboard to the next
// control or row shows as a change of what has the keyboard.
const TOknoTabeli kTabelaOkien[] = {
    // The estimate type: Alt+T; "Wybierz" (Enter) takes the choice, "Anuluj" (Esc) leaves it.
    {K,
     "TKosztTyp",
     {"alt+t"},
     "*",
     false,
     {{"Tab", "", {}}, {"alt+p", "", {}}, {"alt+o", "", {}}, {"alt+i", "", {}}, {"alt+t", "", {}}},
     {},
     {"Escape"}},
    {K, "TKosztTyp", {"alt+t"}, "*", false, {}, {}, {"Return"}},
    // The price levels: P; Tab and the arrows go from field to field, and a rate typed is
    // kept whichever of them leaves it (its sides: PriceLevelsRoadTest). Esc asks whether to drop
    // the changes; Tak (Enter) drops them.
    {K,
     "TKosztPoziomy",
     {"p"},
     "*",
     false,
     {{"Tab", "", {}}, {"Down", "", {}}, {"Up", "", {}}},
     {{"edStawkaKo", {}, "70", "Down", "70,0"},
      {"edStawkaZysk", {}, "12", "Tab", "12,0"},
      {"edStawkaKz", {}, "8", "Up", "8,0"}},
     {"Escape", "Return"}},
    // A rate typed and left by Esc: the window asks whether to drop the changes, Tak (Enter)
    // drops them and closes it.
    {K,
     "TKosztPoziomy",
     {"p"},
     "*",
     false,
     {},
     {{"edStawkaKo", {}, "70", "Escape", "okno:TMsgOkienko"}},
     {"Return"},
     "TKosztorys",
     "grid"},
    // Its regulation texts and the per-group differentiation of the indirect costs, each a
    // window of its own over it.
    {K, "TXRtfViewer", {"p", "klik:btnRozporz1"}, "*", false, {{"Down", "=", {}}}, {}, {"Escape", "Escape"}},
    {K, "TKosztRoznic", {"p", "klik:btnRoznicKo"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape", "Escape"}},
    // The print menu: Alt+D (an estimate with errors lists them first, "Dalej" is Alt+D);
    // Down moves to the next printout, F3 opens the print options over it, "Cofnij" (Esc).
    {K,
     "TKosztDrukMenu",
     {"alt+d"},
     "*",
     false,
     {{"Down", "", {}}, {"F3", "TWydrukiOpcje", {"Escape"}}},
     {},
     {"Escape"}},
    // The printout in the estimate window (Alt+D, Dalej): F11 puts it into a window of its
    // own and takes the user back to the rows; the window is the second of "Okna", where
    // "Drukuj" (Enter) asks for the printer.
    {D,
     "TKosztWydruk",
     {"alt+d", "Return", "strony", "F11", "menu:alt+o", "2"},
     "*",
     false,
     {{"Return", "TWydrukiDrukuj", {"Escape"}}},
     {},
     {"Escape"},
     "TKosztorys",
     "*"},
    // The printout's F7 saves or sends it, Enter prints it, F3 its options.
    {D,
     "TWydrukiWyslij",
     {"alt+d", "Return", "strony", "F7"},
     "*",
     false,
     {{"Tab", "", {}}, {"alt+w", "", {}}, {"alt+z", "", {}}, {"alt+t", "", {}}, {"alt+y", "TExplorerDlg", {"Escape"}}},
     {},
     {"Escape"},
     "TKosztorys",
     "*"},
    {D,
     "TWydrukiDrukuj",
     {"alt+d", "Return", "strony", "Return"},
     "*",
     false,
     {{"Tab", "", {}}, {"alt+b", "", {}}, {"alt+c", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "*"},
    {D,
     "TWydrukiOpcje",
     {"alt+d", "Return", "strony", "F3"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "*"},
    // The printout's F4 edits its page template; the options' "Zmiana wyglądu wydruku" (on
    // their second page, Alt+M) its styles.
    {D, "TEdytorStrony", {"alt+d", "Return", "strony", "F4"}, "*", false, {}, {}, {"Escape"}, "TKosztorys", "*"},
    {D,
     "TWydrukiStyle",
     {"alt+d", "Return", "strony", "F3", "alt+m", "klik:btnStyle"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TWydrukiOpcje",
     "*"},
    // The estimate's names: F12; a name typed is kept when Tab or Enter leaves it.
    {K,
     "TKosztNazwyEdycja",
     {"F12"},
     "*",
     false,
     {{"Tab", "", {}}, {"alt+k", "TKosztInfo", {"Escape"}}, {"alt+p", "", {}}, {"alt+d", "", {"Escape"}}},
     {{"edZamawNazwa1", {}, "Gmina Lipno", "Tab", "GminaLipno"}, {"edWykonNazwa1", {}, "Firma", "Return", "Firma"}},
     {"Escape"}},
    // A name typed and left by Esc: "Anuluj" closes the window, the names as they were.
    {K,
     "TKosztNazwyEdycja",
     {"F12"},
     "*",
     false,
     {},
     {{"edZamawNazwa1", {}, "Zmiana", "Escape", "okno:TKosztorys"}},
     {}},
    // Its CPV dictionary (F4 in the CPV fields) and the estimate's comment ("&Komentarz /
    // notatka": the window's Alt+K comes before the main menu's "Kosztorysy").
    {K,
     "TKosztCPV",
     {"F12", "klik:edCPVsymbol", "F4"},
     "*",
     false,
     {{"Down", "", {}}},
     {},
     {"Escape"},
     "TKosztNazwyEdycja",
     "edCPVsymbol"},
    {K, "TKosztInfo", {"F12", "alt+k"}, "*", false, {}, {}, {"Escape"}, "TKosztNazwyEdycja", "*"},
    // Renumbering of the positions: 1.
    {K,
     "TKosztPrzenum",
     {"1"},
     "*",
     false,
     {{"Tab", "", {}}, {"alt+p", "", {}}, {"alt+g", "", {}}, {"alt+k", "", {}}},
     {},
     {"Escape"}},
    // The coefficients of the position: F9 (from any row, on the nearest position).
    {K, "TKosztWspRMS", {"F9"}, "*", false, {}, {}, {"Escape"}},
    // The table of composite elements: Tab.
    {K, "TKosztTES", {"Tab"}, "*", false, {}, {}, {"Escape"}},
    // The estimate's resource prices: L ("Limit / Ceny kosztorysu") opens with its values
    // panel shown and the keyboard in the prices; Esc closes the panel, T opens it again with
    // the keyboard; the arrows move in the prices.
    {K,
     "TKosztCeny",
     {"l"},
     "grid",
     false,
     {{"Escape", "TKosztCeny|TLurGrid|grid", {}}, {"Down", "", {}}, {"t", "pWartosci", {"!Escape"}}},
     {},
     {"Escape"},
     "TKosztorys",
     "grid",
     nullptr,
     false,
     {},
     nullptr,
     "the first row heads the labour; the keyboard starts on the first resource under it"},
    // The estimates' settings: U.
    {K, "TUstawKoszt", {"u"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
    // The estimate file's reader: Ctrl+Shift+F8.
    {K, "TWermatReader", {"ctrl+shift+F8"}, "*", false, {}, {}, {"Escape"}},
    // F4 in the item editor: the estimate's reference units on its header row.
    {K, "TKosztJednOdn", {"ctrl+Home", "Return", "F4"}, "*", false, {}, {}, {"Escape"}, "TKosztorys", "*"},
    // The estimate turned into a bill of quantities ("&P R Z E D M I A R" of its type): L
    // lists its resources ("Limit / Ceny kosztorysu").
    {K,
     "TKosztLimit",
     {"alt+t", "czekaj:TKosztTyp", "alt+p", "Return", "pytanie", "l"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "grid",
     nullptr,
     false,
     {},
     nullptr,
     "the first row heads the labour; the keyboard starts on the first resource under it"},

    // Kosztorysy > Otwórz: the estimate window in its selection mode over the open one, with
    // the windows of its keys.
    {M,
     "TKosztorys",
     {"menu:alt+k", "o"},
     "TKosTree",
     false,
     {{"F5", "TKosztSzukaj", {"Escape"}},
      {"p", "TKosztPop", {"Escape"}},
      {"F7", "TKosztWykaz", {"Escape"}},
      {"F2", "TWydrukiPodglad", {"Escape", "Escape"}}},
     {},
     {"Escape"},
     "TKosztorys",
     "grid",
     nullptr,
     false,
     {},
     nullptr,
     "the tree opens on the estimate the window has open"},
    // Its search (F5): a fragment of the symbol typed lists the one estimate ("Enter - Wybór"
    // offered; Down has nowhere to go); Esc closes the search and the keyboard is back in the tree.
    {M,
     "TKosztSzukaj",
     {"menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "F5"},
     "TLurEdit",
     false,
     {{"pisz:XRW", "Wybór", {}}, {"Down", "=", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "TKosTree"},
    // Its previous versions (P) of the saved estimate: Enter lists the chosen estimate's backups,
    // Esc goes back to the estimates, a second Esc closes the window.
    {M,
     "TKosztPop",
     {"ctrl+s", "menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "p"},
     "lb",
     false,
     {{"Return", "sonda:tekst lblInfo=Znalezione kopie kosztorysu XRW-00-001:", {}},
      {"Escape", "sonda:tekst lblInfo=Wybierz symbol kosztorysu:", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "TKosTree"},
    // Copying estimates in (F7): Alt+I reads the online account into the tree, Alt+K goes back
    // to the folder on the disk (its folder field takes the first Esc).
    {M,
     "TKosztWykaz",
     {"menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "F7"},
     "*",
     false,
     {{"alt+i", "sonda:przyciski=Kosztorysy w Internecie (moje konto programu e-LURAX)|tak", {}},
      {"alt+k", "sonda:przyciski=Kosztorysy w podanym katalogu na dysku/dyskietce|tak", {}}},
     {},
     {"Escape", "Escape"},
     "TKosztorys",
     "TKosTree"},
    // Kosztorysy > Ustawienia: the estimate's settings, the screen colours, the default print
    // options, the default price levels.
    {M,
     "TUstawKoszt",
     {"menu:alt+k", "u", "u"},
     "*",
     false,
     {{"Tab", "", {}}, {"alt+k", "TKoloryKoszt", {"Escape"}}},
     {},
     {"Escape"}},
    {M,
     "TKoloryKoszt",
     {"menu:alt+k", "u", "k"},
     "*",
     false,
     {{"Tab", "", {}}, {"alt+w", "QColorDialog", {"Escape"}}, {"alt+z", "TXZapiszWyslij", {"Escape"}}},
     {},
     {"Escape"}},
    {M, "TWydrukiOpcje", {"menu:alt+k", "u", "w"}, "*", false, {{"Tab", "", {}}, {"alt+t", "", {}}}, {}, {"Escape"}},
    {M, "TKosztPoziomy", {"menu:alt+k", "u", "p"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape", "Return"}},
    // Normy: the catalogues' names, the norms, composite elements and excavations, the links.
    {N,
     "TKnrNazwy",
     {"menu:alt+n", "a"},
     "gridNaz",
     false,
     {{"F2", "TKnrNazDruk", {"Escape"}},
      {"Down", "", {}},
      {"Return", "", {}},
      {"BackSpace", "", {}},
      {"F5", "", {"Escape"}}},
     {},
     {"Escape", "Escape", "Escape"}},
    {N,
     "TKnrNormy",
     {"menu:alt+n", "n"},
     "edSymbol",
     false,
     {{"F4", "", {"Escape"}}, {"F5", "TKnrSzukaj", {"Escape"}}},
     {},
     {"Escape"}},
    {N, "TKnrNScal", {"menu:alt+n", "e"}, "edSymbol", false, {{"F4", "", {"!Escape"}}}, {}, {"Escape"}},
    {N, "TKnrNScal", {"menu:alt+n", "w"}, "edSymbol", false, {{"F4", "", {"!Escape"}}}, {}, {"Escape"}},
    {N, "TKnrWykAth", {"menu:alt+n", "z"}, "Grid", false, {{"F5", "", {}}}, {}, {"Escape", "Escape"}},
    // Their printouts (F2 in the lists): Enter shows the preview; the range fields take their
    // Alt keys ("&od:", "&do:") before the main menu's "Okna".
    {N,
     "TKnrNazDruk",
     {"menu:alt+n", "a", "F2"},
     "edSymbOd",
     false,
     {{"Return", "TWydrukiPodglad", {"Escape"}},
      {"alt+4", "", {}},
      {"alt+3", "", {}},
      {"alt+2", "", {}},
      {"alt+s", "", {}},
      {"alt+1", "", {}}},
     {{"edSymbOd", {"alt+d", "alt+o"}, "0202", "Tab", "0202----"}},
     {"Escape"},
     "TKnrNazwy",
     "gridNaz"},
    // A range typed and left by Esc: the printout's dialog closes.
    {N,
     "TKnrNazDruk",
     {"menu:alt+n", "a", "F2"},
     "edSymbOd",
     false,
     {},
     {{"edSymbOd", {"alt+d", "alt+o"}, "0202", "Escape", "okno:TKnrNazwy"}},
     {},
     "TKnrNazwy",
     "gridNaz"},
    {N,
     "TKnrNorDruk",
     {"menu:alt+n", "n", "Tab", "F2"},
     "edSymbOd",
     false,
     {{"Return", "TWydrukiPodglad", {"Escape"}},
      {"alt+4", "", {}},
      {"alt+3", "", {}},
      {"alt+2", "", {}},
      {"alt+1", "", {}}},
     {{"edSymbOd", {"alt+d", "alt+o"}, "0202", "Tab", "0202----"}},
     {"Escape"},
     "TKnrNormy",
     "gridWybor"},
    {N,
     "TKnrNScDruk",
     {"menu:alt+n", "e", "Tab", "F2"},
     "edSymbOd",
     false,
     {{"Return", "TWydrukiPodglad", {"Escape"}},
      {"alt+3", "", {}},
      {"alt+2", "", {}},
      {"alt+1", "", {}},
      {"alt+s", "", {}}},
     {{"edSymbOd", {"alt+d", "alt+o"}, "A001", "Tab", "A001----"}},
     {"Escape"},
     "TKnrNScal",
     "*"},
    // The descriptions (F6 in the norms' list): a catalogue without them shows its list of
    // works, 0202 its descriptions, where Alt+E edits and Alt+T edits a table of the text.
    {N, "TKnrOpisy", {"menu:alt+n", "n", "Tab", "End", "F6"}, "*", false, {}, {}, {"Escape"}, "TKnrNormy", "gridWybor"},
    {N,
     "TKnrOpisy2",
     {"menu:alt+n", "n", "Tab", "Home", "Down", "Down", "F6"},
     "*",
     false,
     {{"alt+e", "EDYCJA", {}}},
     {},
     {"Escape", "Escape"},
     "TKnrNormy",
     "gridWybor"},
    {N,
     "TKnrOpisyTab",
     {"menu:alt+n", "n", "Tab", "Home", "Down", "Down", "F6", "alt+e", "alt+t"},
     "*",
     false,
     {},
     {},
     {"Escape"},
     "TKnrOpisy2",
     "*"},
    // Cenniki: materials and equipment with their search (F5), works prices, composite
    // elements, labour rates, overheads.
    {C,
     "TCenMater",
     {"menu:alt+c", "m"},
     "grid",
     false,
     {{"F5", "TCenSzukaj", {"Escape"}},
      {"F2", "TCenMatDruk", {"Escape"}},
      {"F3", "TCenPoziomy", {"Escape"}},
      {"F8", "TMsgOkienko", {"Escape"}},
      {"F12", "", {"!Escape"}},
      {"BackSpace", "", {}},
      {"Return", "", {}},
      {"F6", "", {}}},
     {},
     {"Escape", "Escape"}},
    {C,
     "TCenSprzet",
     {"menu:alt+c", "s"},
     "grid",
     false,
     {{"F5", "TCenSzukaj", {"Escape"}},
      {"F3", "TCenPoziomy", {"Escape"}},
      {"F8", "TMsgOkienko", {"Escape"}},
      {"F12", "", {"!Escape"}},
      {"BackSpace", "", {}},
      {"Return", "", {}},
      {"F6", "", {}}},
     {},
     {"Escape", "Escape"}},
    // The materials' search (F5): a letter typed at the index switches it to words and the
    // letters after it go on into the edit; the first hit shows in the hint bar, F3 the next
    // hit, F4 lists them (their names read after painting); Esc, Esc back in the materials.
    {C,
     "TCenSzukaj",
     {"menu:alt+c", "m", "czekaj:TCenMater/grid", "F5"},
     "edSzukaj",
     false,
     {{"pisz:Ce", "(1/", {}},
      {"F3", "(2/", {}},
      {"F4", "sonda:fokus=TCenSzukaj|", {}},
      {"alt+2", "", {}},
      {"alt+3", "", {}},
      {"alt+1", "", {}}},
     {},
     {"Escape", "Escape"},
     "TCenMater",
     "grid"},
    {C,
     "TKnrCennik",
     {"menu:alt+c", "c"},
     "gridKnr",
     false,
     {{"Return", "", {}}, {"F5", "", {"Escape"}}},
     {},
     {"Escape", "Escape"},
     "TKosztorys",
     "grid",
     nullptr,
     false,
     {},
     nullptr,
     "it stands on the catalogue of the price list in use, the list shown from its top"},
    {C,
     "TKnrCennik",
     {"menu:alt+c", "e"},
     "gridKnr",
     false,
     {{"Return", "", {}}},
     {},
     {"Escape", "Escape"},
     "TKosztorys",
     "grid",
     nullptr,
     false,
     {},
     nullptr,
     "it stands on the catalogue of the price list in use, the list shown from its top"},
    {C,
     "TCenStawkiRob",
     {"menu:alt+c", "r"},
     "grid",
     false,
     {{"F3", "TCenPoziomy", {"Escape"}}, {"F8", "TMsgOkienko", {"Escape"}}, {"Return", "", {}}},
     {},
     {"Escape", "Escape"}},
    {C,
     "TCenNarzuty",
     {"menu:alt+c", "n"},
     "grid",
     false,
     {{"F3", "TCenPoziomy", {"Escape"}},
      {"F8", "TMsgOkienko", {"Escape"}},
      {"F11", "TCenPozBlok", {"F11"}},
      {"Return", "", {}}},
     {},
     {"Escape", "Escape"}},
    // The materials' printout (F2): Alt+3 the kind, Enter the preview, "&do:" its range.
    {C,
     "TCenMatDruk",
     {"menu:alt+c", "m", "F2"},
     "edSymbOd",
     false,
     {{"alt+c", "", {}},
      {"alt+4", "", {}},
      {"alt+2", "", {}},
      {"alt+1", "", {}},
      {"alt+3", "", {}},
      {"Return", "TWydrukiPodglad", {"Escape"}}},
     {{"edSymbDo", {"alt+d"}, "17", "Tab", "17"}},
     {"Escape"},
     "TCenMater",
     "grid"},
    // The printout's preview: F3 its options over it (Esc closes them alone), Esc back to the
    // print dialog.
    {C,
     "TWydrukiPodglad",
     {"menu:alt+c", "m", "F2", "czekaj:TCenMatDruk", "Return"},
     "*",
     false,
     {{"F3", "", {"!Escape"}}, {"F7", "TWydrukiWyslij", {"Escape"}}},
     {},
     {"Escape"},
     "TCenMatDruk",
     "*"},
    // The price levels of the materials (F3): F6 adds price files, Enter renames a level
    // (Esc drops the name typed, Enter keeps it), F3 moves prices between levels.
    {C,
     "TCenPoziomy",
     {"menu:alt+c", "m", "F3"},
     "grid",
     true,
     {{"Down", "", {}}, {"F6", "TCenDokop", {"Escape"}}, {"F3", "TCenPrzenies", {"Escape"}}},
     {{"wiersze", {"Return"}, "Nowy", "Escape", "MA000W|W"}, {"wiersze", {"Return"}, "Nowy", "Return", "MA000W|Nowy"}},
     {"Escape"},
     "TCenMater",
     "grid"},
    {C,
     "TCenPrzenies",
     {"menu:alt+c", "m", "F3", "F3"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TCenPoziomy",
     "grid"},
    // The block levels of the overheads (F11), which take the overheads' place; F11 goes back.
    {C,
     "TCenPozBlok",
     {"menu:alt+c", "n", "F11"},
     "grid",
     true,
     {{"Down", "", {}},
      {"i", "", {}},
      {"t", "", {}},
      {"F8", "TMsgOkienko", {"Escape"}},
      {"F11", "TCenNarzuty", {"F11"}}},
     {},
     {"Escape"}},
    // Rozliczenia > Inwestycje: "&Inwestycje" shares its key with "&Internet", Alt+I opens the
    // first of them every time. A user without tables starts with a new one: the symbol takes
    // what is typed, and leaving asks whether to keep the new table (Nie).
    {M, "TWkiInw", {"menu:alt+i", "w"}, "TLurEdit", false, {{"x", "", {}}}, {}, {"Escape", "Escape", "n"}},
    {M,
     "TWkiPkrb",
     {"menu:alt+i", "r"},
     "TLurEdit",
     false,
     {{"F6", "", {"Escape"}}, {"x", "", {}}},
     {},
     {"Escape", "Escape", "n"}},
    {M,
     "TWkiPkpp",
     {"menu:alt+i", "p"},
     "TLurEdit",
     false,
     {{"F6", "", {"Escape"}}, {"x", "", {}}},
     {},
     {"Escape", "Escape", "n"}},
    // The estimate selection (Kosztorysy > Otwórz) on a marked estimate (Insert): F6 copies
    // out, E exports to a spreadsheet, L and T sum the estimates up; Enter opens the window.
    {W,
     "TKosztWykopUsun",
     {"menu:alt+k", "o", "F6", "Insert", "Return"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "TKosTree"},
    {W,
     "TKosztWykopUsunXlsx",
     {"menu:alt+k", "o", "e", "Insert", "Return"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "TKosTree"},
    {W,
     "TKosztZbiorczy",
     {"menu:alt+k", "o", "l", "Insert", "Return"},
     "*",
     false,
     {{"Down", "", {}}, {"alt+w", "", {}}, {"alt+l", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "TKosTree"},
    {W,
     "TKosztZbiorczy",
     {"menu:alt+k", "o", "t", "Insert", "Return"},
     "*",
     false,
     {},
     {},
     {"Escape"},
     "TKosztorys",
     "TKosTree"},
    // The estimate of these rows starts with an empty group, which its error list names (B);
    // Enter ("Pokaż błąd") shows the place of the error, F2 prints the list.
    {B, "TKosztPokaz", {"b"}, "lb", false, {{"F2", "TWydrukiPodglad", {"Escape"}}}, {}, {"Escape"}},
    {B, "TKosztPokaz", {"b"}, "lb", false, {}, {}, {"Return"}},
    // The options list: its button on the hint bar (it has no key); OK applies, Anuluj (Esc)
    // leaves the options as they were.
    {B,
     "TKosztOpcje",
     {"klik:bAktOpcje"},
     "grid",
     true,
     {{"Down", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "grid",
     nullptr,
     false,
     {},
     nullptr,
     "it starts on the unfolding of the positions, the option changed most"},
    {B,
     "TKosztOpcje",
     {"klik:bAktOpcje"},
     "grid",
     true,
     {{"Down", "", {}}},
     {},
     {"Return"},
     "TKosztorys",
     "grid",
     nullptr,
     false,
     {},
     nullptr,
     "it starts on the unfolding of the positions, the option changed most"},
    // A new position in the empty group (F7 asks what the new row is: "Pozycja", Alt+P): J
    // typed as its type moves on to the symbol, where F4 lists the one-off equipment costs;
    // F5 searches them. Esc closes the list and then leaves the position.
    {B,
     "TCenKJSprz",
     {"F7", "pytanie:alt+p", "pole:2", "pisz:J", "pole:3", "F4"},
     "grid",
     true,
     {{"Down", "", {}}, {"F5", "TCenSzukaj", {"Escape"}}},
     {},
     {"Escape", "Escape", "Escape", "Escape"}},
    // The norm search from the symbol of a new position: F4 the norm picker, F5 its search; the
    // words typed find the first hit, F3 the next, the keyboard staying in the search.
    {B,
     "TKnrSzukaj",
     {"F7", "pytanie:alt+p", "pole:3", "F4", "czekaj:TKnrNormy", "F5"},
     "edTxt",
     false,
     {{"pisz:ławy", "(1/", {}},
      {"F3", "(2/", {}},
      {"alt+k", "", {}},
      {"alt+2", "", {}},
      {"alt+3", "", {}},
      {"alt+1", "", {}}},
     {},
     {"Escape", "Escape", "Escape", "Escape", "Escape"}},
    // A composite excavation: W typed as the type of a new position, its symbol typed whole
    // asks for the excavation's parameters (its fields have no hints and no keys of their
    // own). Esc leaves them, then the position.
    {B,
     "TKosztNorB",
     {"F7", "pytanie:alt+p", "pole:2", "pisz:W", "pole:3", "pisz:10030010"},
     "*",
     false,
     {},
     {},
     {"Escape", "Escape", "Escape", "Escape"}},
    // A norm with scaffolding (0202-01-05-01) after a norm without: the next position proposed is
    // the scaffolding (Z 48010), whose working time F11 reckons from the positions marked
    // (Insert) in the estimate; Enter shows the reckoning. F6 shows the catalogue's tables;
    // Esc goes back to the marking, a second Esc leaves the scaffolding.
    {B,
     "TKosztRusztowanie",
     {"F7",
      "pytanie:alt+p",
      "pole:3",
      "pisz:0202010301",
      "pole:7",
      "pisz:12,5",
      "Return",
      "pole:3",
      "pisz:0202010501",
      "pole:7",
      "pisz:10",
      "Return",
      "pole:7",
      "F11",
      "ctrl+Home",
      "Down",
      "Down",
      "Insert",
      "Return",
      "pytanie"},
     "*",
     true,
     {{"Down", "", {}}, {"F6", "TKnrOpisy2", {"Escape"}}},
     {},
     {"Escape", "Escape", "Escape", "Escape", "Escape"}},
    // With no other window open (E): Normy > Usuwanie blokowe, the block deletion of the
    // user's own norms; in the estimate selection's archiving (F9) the button "Przejdź do
    // Archiwum" (it has no key), which asks first and then closes the selection. Both go back
    // to the main window.
    {E,
     "TKnrUsuwBlok",
     {"menu:alt+n", "b"},
     "edSymbOd",
     false,
     {{"Tab", "", {}}, {"alt+z", "", {}}},
     {},
     {"Escape"},
     "TMainForm",
     "*"},
    {E,
     "TInstArch",
     {"menu:alt+k", "o", "czekaj:TKosztorys", "F9", "klik:bWybWyswietlArch", "pytanie"},
     "*",
     false,
     {{"alt+a", "", {}}},
     {},
     {"Escape"},
     "TMainForm",
     "*",
     nullptr,
     false,
     {},
     nullptr,
     "its tree of the archive's estimates opens with none chosen"},
    // Administracja > Skojarzenia plików: Space ticks the estimates' files, "Akceptuj" (Enter)
    // makes the program their default in the run's own mimeapps.list; opened again the tick is
    // kept, and Esc leaves without a change.
    {E,
     "TInstRozsz",
     {"menu:alt+a", "s"},
     "cbLUR",
     false,
     {{"space", "sonda:zaznaczony cbLUR=tak", {}}},
     {},
     {"Return"},
     "TMainForm",
     "*",
     nullptr,
     false,
     {"zaznaczony cbLUR=nie"},
     "config/mimeapps.list=application/x-zenoliks-kosztorys=lurax.desktop;"},
    {E,
     "TInstRozsz",
     {"menu:alt+a", "s"},
     "cbLUR",
     false,
     {},
     {},
     {"Escape"},
     "TMainForm",
     "*",
     nullptr,
     false,
     {"zaznaczony cbLUR=tak", "zaznaczony cbLUZ=nie"},
     "data/applications/lurax.desktop=MimeType=application/x-zenoliks-kosztorys;"},
    // Cenniki > Intercenbud without the outside client: the window says why and stays with its
    // settings. "Zmiana ustawień" (Alt+U) shows them and Esc hides them; Enter with no source
    // set up shows them too. A login typed and accepted (Enter) reopens the source, which
    // cannot be reached and says so; the search (Enter) says the same, and the window stays.
    {E,
     "TCenICB",
     {"menu:alt+c", "i", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", "pytanie"},
     "edNazwa",
     false,
     {{"alt+u", "sonda:okna=InterCenBud - Ustawienia", {"!Escape"}},
      {"Return", "sonda:fokus=edUzytkownik", {}},
      {"pisz:jan", "sonda:tekst edUzytkownik=jan", {}},
      {"Tab", "sonda:fokus=edHaslo", {}},
      {"pisz:tajne", "sonda:tekst edHaslo=tajne", {}},
      {"Return", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", {"Return"}},
      {"Return", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", {"Return"}}},
     {{"edNazwa", {}, "cement", "Tab", "cement"}},
     {"Escape"},
     "TMainForm",
     "*"},
    // Opened again it keeps the login; the local source is chosen by the keyboard (Shift+Tab
    // to the radio buttons, Left) with a price file that is not there: accepted, the source
    // cannot be opened and says so; the search asks for the settings again.
    {E,
     "TCenICB",
     {"menu:alt+c", "i", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", "pytanie"},
     "edNazwa",
     false,
     {{"alt+u", "sonda:tekst edUzytkownik=jan", {}},
      {"shift+Tab", "sonda:fokus=rbInternet", {}},
      {"Left", "sonda:zaznaczony rbLokalnie=tak", {}},
      {"Tab", "sonda:fokus=edPlik", {}},
      {"pisz:/nie/ma/baza.icb", "sonda:tekst edPlik=/nie/ma/baza.icb", {}},
      {"Return", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", {"Return"}},
      {"Return", "sonda:fokus=edPlik", {}}},
     {},
     {"Escape", "Escape"},
     "TMainForm",
     "*",
     nullptr,
     false,
     {"tekst lblZrodlo=Wyszukiwanie w bazie internetowej:"}},
    // A new estimate copied from a template (Kosztorysy > Nowy, "Kopiowanie ze &wzorca"
    // ticked before the symbol): the table's estimate, saved (Ctrl+S), is the template; its
    // prices are copied too (Tak), and it is still open (Tak): the list of the groups copied
    // shows. Esc goes back to the template's symbol, then to the new symbol, then closes the
    // new estimate's window.
    {M,
     "TKosztWzorzec",
     {"ctrl+s", "menu:alt+k", "n", "czekaj:TKosztorys/edSym", "alt+w", "pisz:XRW00009", "Return",
      "czekaj:TKosztorys/edSymWzorzec", "pisz:XRW00001", "Return", "pytanie", "pytanie"},
     "grid",
     true,
     {},
     {},
     {"Escape", "Escape", "Escape"}},
    // Pomoc > O Programie.
    {M, "TAboutForm", {"menu:alt+p", "o"}, "*", false, {}, {}, {"Escape"}},
    // A composite element of the user's own from the estimate: the group gets a reference unit
    // first (Enter on its row, unit 050, quantity 1), then Ctrl+C, "Zaznaczanie pozycji do
    // utworzenia &elementu scalonego" marks it and opens the composite elements, where a new
    // element's whole symbol (its "+" added) lists what it takes from the estimate. Esc leaves
    // the list, the element's unit, the composite elements; the estimate stays in its marking,
    // so the row is the last of its start.
    {M,
     "TKnrWklej",
     {"ctrl+Home", "Down", "Return", "Return", "Return", "pisz:050", "pisz:1", "Return", "czekaj:TKosztorys/grid",
      "ctrl+c", "e", "czekaj:TKnrNScal/edSymbol", "pisz:A99901010101", "Return"},
     "grid",
     true,
     {},
     {},
     {"Escape", "Escape", "Escape", "Escape"},
     "TKosztorys",
     "grid",
     nullptr,
     true},
};

// The classes without a row of their own, each with the reason.
struct TBezWiersza {
    const char* klasa;
    const char* powod;
};
const std::vector<TBezWiersza> kBezWiersza = {};

// A key a window advertises that no row presses, with the reason: a documented no-op, a key
// that ends the road (it prints on a printer, quits, or leaves the program's windows), or a
// fault not mended yet ("fault: ..."). A key a window starts to advertise fails its rows
// until it is pressed in a row of the window or listed here.
struct TKlawiszPominiety {
    const char* klasa;  // "*": every window
    const char* klawisz;
    const char* powod;
};
const std::vector<TKlawiszPominiety> kNieNaciskane = {
    // F1 is the help of every window alike: it shows the assistant at the window's topic, beside
    // the main window and with the keyboard, not in the window.
    {"*", "F1", "the help: the assistant beside the main window takes the keyboard"},
    {"TKosztNazwyEdycja", "F4", "acts in the CPV fields alone, where the TKosztCPV row presses it"},
    {"TWydrukiOpcje", "alt+i", "not yet driven"},
    {"TWydrukiOpcje", "alt+p", "not yet driven"},
    {"TWydrukiOpcje", "alt+d", "not yet driven"},
    {"TWydrukiOpcje", "alt+k", "not yet driven"},
    {"TWydrukiOpcje", "alt+e", "not yet driven"},
    {"TKoloryKoszt", "alt+i", "not yet driven"},
    {"TKoloryKoszt", "alt+c", "not yet driven"},
    {"TKoloryKoszt", "alt+d", "not yet driven"},
    {"TUstawKoszt", "alt+z", "not yet driven"},
    {"TKosztPrzenum", "alt+e", "not yet driven"},
    {"TKosztorys", "Return", "not yet driven"},
    {"TKosztorys", "n", "not yet driven"},
    {"TKosztorys", "o", "not yet driven"},
    {"TKosztorys", "asterisk", "not yet driven"},
    {"TKosztorys", "BackSpace", "not yet driven"},
    {"TKosztorys", "F6", "not yet driven"},
    {"TKosztorys", "a", "not yet driven"},
    {"TKosztorys", "alt+a", "not yet driven"},
    {"TKosztorys", "e", "not yet driven"},
    {"TKosztorys", "alt+e", "not yet driven"},
    {"TKosztorys", "F8", "not yet driven"},
    {"TKosztorys", "l", "not yet driven"},
    {"TKosztorys", "t", "not yet driven"},
    {"TKosztSzukaj", "alt+t", "not yet driven"},
    {"TKosztWykaz", "Return", "not yet driven"},
    {"TUstawKoszt", "Return", "not yet driven"},
    {"TUstawKoszt", "k", "not yet driven"},
    {"TUstawKoszt", "z", "not yet driven"},
    {"TKoloryKoszt", "Return", "not yet driven"},
    {"TKoloryKoszt", "z", "not yet driven"},
    {"TKoloryKoszt", "c", "not yet driven"},
    {"TKoloryKoszt", "F2", "not yet driven"},
    {"TWydrukiOpcje", "Return", "not yet driven"},
    {"TKosztPoziomy", "alt+o", "not yet driven"},
    {"TKosztPoziomy", "alt+i", "not yet driven"},
    {"TKosztPoziomy", "alt+p", "not yet driven"},
    {"TWkiInw", "Return", "not yet driven"},
    {"TWkiPkrb", "Return", "not yet driven"},
    {"TWkiPkrb", "alt+r", "not yet driven"},
    {"TWkiPkpp", "Return", "not yet driven"},
    {"TWkiPkpp", "alt+r", "not yet driven"},
    {"TWkiPkpp", "alt+t", "not yet driven"},
    {"TKosztWzorzec", "Return", "not yet driven"},
    {"TKosztWzorzec", "F8", "not yet driven"},
    {"TAboutForm", "Return", "not yet driven"},
    {"TKnrWklej", "Return", "not yet driven"},
    {"TKosztWydruk", "F11",
     "puts the printout back into the estimate window and takes the user to the rows, which ends the road "
     "(PrintViewRoadTest drives it)"},
    {"TWydrukiWyslij", "Return", "not yet driven"},
    {"TWydrukiDrukuj", "Return", "prints on the printer, which ends the road"},
    {"TWydrukiDrukuj", "alt+s", "not yet driven"},
    {"TWydrukiDrukuj", "n", "not yet driven"},
    {"TWydrukiDrukuj", "alt+n", "not yet driven"},
    {"TWydrukiDrukuj", "z", "not yet driven"},
    {"TWydrukiDrukuj", "alt+z", "not yet driven"},
    {"TWydrukiDrukuj", "k", "not yet driven"},
    {"TWydrukiDrukuj", "alt+k", "not yet driven"},
    {"TWydrukiDrukuj", "alt+r", "not yet driven"},
    {"TWydrukiDrukuj", "alt+y", "not yet driven"},
    {"TWydrukiDrukuj", "alt+o", "not yet driven"},
    {"TEdytorStrony", "Return", "not yet driven"},
    {"TEdytorStrony", "F4", "not yet driven"},
    {"TWydrukiStyle", "Return", "not yet driven"},
    {"TKosztDrukMenu", "Return", "not yet driven"},
    {"TKosztDrukMenu", "F6", "not yet driven"},
    {"TKosztDrukMenu", "alt+p", "not yet driven"},
    {"TKosztDrukMenu", "alt+s", "not yet driven"},
    {"TKosztDrukMenu", "alt+u", "not yet driven"},
    {"TKosztDrukMenu", "alt+l", "not yet driven"},
    {"TKosztDrukMenu", "F9", "not yet driven"},
    {"TKosztCPV", "F2", "not yet driven"},
    {"TKosztCPV", "F5", "not yet driven"},
    {"TKosztCPV", "asterisk", "not yet driven"},
    {"TKosztCPV", "F11", "not yet driven"},
    {"TKosztCPV", "alt+w", "not yet driven"},
    {"TKosztPrzenum", "Return", "not yet driven"},
    {"TKosztWspRMS", "Return", "not yet driven"},
    {"TKosztWspRMS", "F4", "not yet driven"},
    {"TKosztCeny", "Return", "not yet driven"},
    {"TKosztCeny", "alt+r", "not yet driven"},
    {"TKosztCeny", "alt+m", "not yet driven"},
    {"TKosztCeny", "alt+s", "not yet driven"},
    {"TKosztCeny", "alt+c", "not yet driven"},
    {"TWermatReader", "alt+z", "not yet driven"},
    {"TWermatReader", "alt+d", "not yet driven"},
    {"TKosztJednOdn", "F7", "not yet driven"},
    {"TKosztLimit", "alt+i", "not yet driven"},
    {"TKosztLimit", "alt+r", "not yet driven"},
    {"TKosztLimit", "alt+m", "not yet driven"},
    {"TKosztLimit", "alt+s", "not yet driven"},
    {"TKosztLimit", "alt+g", "not yet driven"},
    {"TKnrNazwy", "F4", "not yet driven"},
    {"TKnrNormy", "alt+w", "not yet driven"},
    {"TKnrWykAth", "F2", "not yet driven"},
    {"TKnrWykAth", "F3", "not yet driven"},
    {"TKnrWykAth", "F6", "not yet driven"},
    {"TKnrWykAth", "Return", "not yet driven"},
    {"TKnrWykAth", "F7", "not yet driven"},
    {"TKnrWykAth", "F8", "not yet driven"},
    {"TKnrOpisy", "alt+o", "not yet driven"},
    {"TKnrOpisyTab", "Return", "not yet driven"},
    {"TKosztWykopUsun", "Return", "not yet driven"},
    {"TKosztWykopUsun", "alt+w", "not yet driven"},
    {"TKosztWykopUsun", "alt+z", "not yet driven"},
    {"TKosztWykopUsunXlsx", "Return", "not yet driven"},
    {"TKosztWykopUsunXlsx", "alt+w", "not yet driven"},
    {"TKosztWykopUsunXlsx", "alt+z", "not yet driven"},
    {"TKosztZbiorczy", "Return", "not yet driven"},
    {"TKosztZbiorczy", "alt+t", "not yet driven"},
    {"TKosztZbiorczy", "alt+i", "not yet driven"},
    {"TKosztZbiorczy", "F5", "not yet driven"},
    {"TKosztZbiorczy", "alt+v", "not yet driven"},
    {"TKnrUsuwBlok", "Return", "not yet driven"},
    {"TKnrUsuwBlok", "alt+n", "not yet driven"},
    {"TKnrUsuwBlok", "alt+a", "not yet driven"},
    {"TKnrUsuwBlok", "alt+p", "not yet driven"},
    {"TKnrUsuwBlok", "alt+s", "not yet driven"},
    {"TInstArch", "Return", "not yet driven"},
    {"TInstArch", "F5", "not yet driven"},
    {"TInstArch", "F8", "not yet driven"},
    {"TCenICB", "u", "not yet driven"},
    {"TCenICB", "m", "not yet driven"},
    {"TCenICB", "s", "not yet driven"},
    {"TCenMater", "F4", "not yet driven"},
    {"TCenMater", "F7", "not yet driven"},
    {"TCenMater", "F9", "not yet driven"},
    {"TCenSprzet", "F4", "not yet driven"},
    {"TCenSprzet", "F7", "not yet driven"},
    {"TCenSprzet", "F9", "not yet driven"},
    {"TCenSprzet", "j", "not yet driven"},
    {"TKnrCennik", "F2", "not yet driven"},
    {"TKnrCennik", "F4", "not yet driven"},
    {"TCenStawkiRob", "F9", "not yet driven"},
    {"TCenStawkiRob", "F7", "not yet driven"},
    {"TCenNarzuty", "F9", "not yet driven"},
    {"TCenNarzuty", "F7", "not yet driven"},
    {"TWydrukiPodglad", "Return", "not yet driven"},
    {"TCenPoziomy", "F7", "not yet driven"},
    {"TCenPrzenies", "Return", "not yet driven"},
    {"TCenPozBlok", "Return", "not yet driven"},
    {"TCenPozBlok", "F7", "not yet driven"},
    {"TCenKJSprz", "F11", "not yet driven"},
    {"TCenKJSprz", "F3", "not yet driven"},
    {"TCenKJSprz", "F6", "not yet driven"},
    {"TCenKJSprz", "F9", "not yet driven"},
    {"TCenKJSprz", "Return", "not yet driven"},
    {"TKosztNorB", "alt+r", "not yet driven"},
    {"TKosztNorB", "alt+d", "not yet driven"},
    {"TKosztRusztowanie", "Return", "not yet driven"},
};

// Window classes registered under a second name for a second use: the window shows the class.
std::string KlasaOkna(const std::string& klasa) { return klasa == "TKosztWykopUsunXlsx" ? "TKosztWykopUsun" : klasa; }

// A click into a control of the window in front, once it shows it.
::testing::AssertionResult Kliknij(TXRoad& x, const std::string& nazwa) {
    int px = 0, py = 0;
    QElapsedTimer t;
    t.start();
    while (!SrodekKontrolki(x, nazwa, px, py))
        if (t.elapsed() > 10000) return ::testing::AssertionFailure() << nazwa << " is not shown";
        else QThread::msleep(100);
    x.Klik(px, py);
    return ::testing::AssertionSuccess();
}

// "request=fragment": waits for the probe's answer to the request to show the fragment.
::testing::AssertionResult SondaPokazuje(TXRoad& x, const std::string& co, int limitMs = 8000) {
    const std::size_t r = co.find('=');
    return x.CzekajNa(co.substr(0, r), co.substr(r + 1), limitMs);
}

// "file=fragment": waits for the file under the run's folders to hold the fragment.
::testing::AssertionResult PlikZawiera(TXRoad& x, const std::string& co) {
    const std::size_t r = co.find('=');
    const std::string plik = x.home / co.substr(0, r), fragment = co.substr(r + 1);
    std::string tresc;
    QElapsedTimer t;
    t.start();
    do {
        std::ifstream in(plik, std::ios::binary);
        tresc.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (tresc.find(fragment) != std::string::npos) return ::testing::AssertionSuccess();
        QThread::msleep(100);
    } while (t.elapsed() < 5000);
    return ::testing::AssertionFailure() << plik << " does not hold \"" << fragment << "\": " << tresc;
}

// Its keys pressed; waits for the window to have the keyboard.
::testing::AssertionResult OtworzOkno(TXRoad& x, const TOknoTabeli& o) {
    for (const std::string k : o.otworz) {
        if (k.rfind("menu:", 0) == 0) {
            if (auto r = x.Menu(k.substr(5)); !r) return r;
        } else if (k.rfind("klik:", 0) == 0) {
            if (auto r = Kliknij(x, k.substr(5)); !r) return r;
        } else if (k.rfind("pisz:", 0) == 0) {
            x.Pisz(k.substr(5));
        } else if (k.rfind("czekaj:", 0) == 0) {
            // "czekaj:window" or "czekaj:window/control".
            const std::string w = k.substr(7), okno = w.substr(0, w.find('/'));
            const std::string kontrolka = w.find('/') == std::string::npos ? "*" : w.substr(w.find('/') + 1);
            if (auto r = x.FokusW(okno, kontrolka, 10000); !r) return r;
        } else if (k.rfind("sonda:", 0) == 0) {
            if (auto r = SondaPokazuje(x, k.substr(6), 10000); !r) return r;
        } else if (k.rfind("pole:", 0) == 0) {
            // Enter through the new position's fields up to the one given.
            const std::string pole = "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + k.substr(5);
            for (int i = 0; i < 6 && !x.CzekajNa("edytor", pole, 2000); ++i) x.Klawisz("Return");
            if (auto r = x.CzekajNa("edytor", pole, 3000); !r) return r;
        } else if (k.rfind("pytanie", 0) == 0) {
            // A question answered with Enter, or with the key given after a colon.
            if (x.FokusW("TMsgOkienko", "*", 5000)) x.Klawisz(k.size() > 8 ? k.substr(8) : "Return");
        } else if (k == "strony") {
            if (auto r = x.CzekajNa("tryby", "strony=", 30000); !r) return r;
            // The print run is over when the pages stop coming for a second.
            QElapsedTimer t;
            t.start();
            for (std::string przed, teraz; t.elapsed() < 30000; przed = teraz) {
                teraz = x.Sonda("tryby");
                if (teraz == przed && teraz.find("strony=0") == std::string::npos) break;
                QThread::msleep(1000);
            }
        } else {
            x.Klawisz(k);
        }
    }
    return x.FokusW(KlasaOkna(o.klasa), o.kontrolka);
}

::testing::AssertionResult NacisnijWOknie(TXRoad& x, const TKlawiszOkna& k) {
    const std::string widac = k.widac;
    if (widac == "=") {
        const std::string przed = StanProgramu(x);
        x.Klawisz(k.klawisz);
        QThread::msleep(1000);
        const std::string po = StanProgramu(x);
        return po == przed ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << k.klawisz << " should change nothing: " << po;
    }
    if (widac.empty()) return KlawiszDziala(x, k.klawisz);
    // "pisz:" text typed.
    if (std::string(k.klawisz).rfind("pisz:", 0) == 0) x.Pisz(std::string(k.klawisz).substr(5));
    else x.Klawisz(k.klawisz);
    if (widac.rfind("sonda:", 0) == 0) {
        auto r = SondaPokazuje(x, widac.substr(6));
        if (!r) r << " after " << k.klawisz;
        return r;
    }
    QElapsedTimer t;
    t.start();
    std::string po;
    do {
        if ((po = StanProgramu(x)).find(widac) != std::string::npos) return ::testing::AssertionSuccess();
        QThread::msleep(50);
    } while (t.elapsed() < 8000);
    return ::testing::AssertionFailure() << k.klawisz << " should show \"" << widac << "\": " << po;
}

// What a field shows, without the blanks of its mask.
std::string TekstPola(TXRoad& x, const std::string& pole) {
    const std::string t = x.Sonda("tekst " + pole);
    std::string s;
    for (char c : t.substr(0, t.find('|')))
        if (c != '_' && c != ' ') s += c;
    return s;
}

// The keyboard into the field (its keys, else a click), the value typed, the field left.
::testing::AssertionResult WpiszWPole(TXRoad& x, const TOknoTabeli& o, const TPoleOkna& p) {
    const bool wiersze = std::string(p.pole) == "wiersze";
    for (const char* k : p.dojdz) x.Klawisz(k);
    if (p.dojdz.empty())
        if (auto r = Kliknij(x, p.pole); !r) return r;
    if (auto r = x.FokusW(KlasaOkna(o.klasa), wiersze ? "*" : p.pole, 5000); !r) return r;
    x.Pisz(p.wpisz);
    x.Klawisz(p.wyjdz);
    if (const std::string z = p.zostaje; z.rfind("okno:", 0) == 0) {
        auto r = x.FokusW(z.substr(5), "*", 5000);
        if (!r) r << " after " << p.wpisz << " typed into " << p.pole << " and left by " << p.wyjdz;
        return r;
    }
    QElapsedTimer t;
    t.start();
    std::string jest;
    do {
        if (wiersze ? (jest = x.Sonda("wiersze")).find(p.zostaje) != std::string::npos
                    : (jest = TekstPola(x, p.pole)) == p.zostaje)
            return ::testing::AssertionSuccess();
        QThread::msleep(50);
    } while (t.elapsed() < 3000);
    return ::testing::AssertionFailure() << p.wpisz << " typed into " << p.pole << " and left by " << p.wyjdz
                                         << ": the field shows \"" << jest << "\", not \"" << p.zostaje << "\"";
}

// A number the probe's answer gives after "name=".
int LiczbaZSondy(const std::string& odp, const std::string& nazwa) {
    const std::size_t i = odp.find(nazwa + "=");
    return i == std::string::npos ? -1000 : std::atoi(odp.c_str() + i + nazwa.size() + 1);
}

// The list, tree or grid that takes the keyboard stands on its first row and shows its top.
::testing::AssertionResult NaPierwszymWierszu(TXRoad& x) {
    const std::string l = x.Sonda("fokus-listy");
    if (l.rfind("brak", 0) == 0) return ::testing::AssertionSuccess();
    if (LiczbaZSondy(l, "biezacy") == LiczbaZSondy(l, "pierwszy") && LiczbaZSondy(l, "przewiniecie") == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the list with the keyboard is not at its first row and top: " << l
                                         << x.Fokus();
}

// Keys compare as xdotool reads them: "Return" and "return" are one key.
std::string MaleLitery(std::string k) {
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// The keys the rows of a window class press in it: its keys, the keys that close it, the
// keys that reach and leave its fields.
std::set<std::string> NaciskaneWOknie(const std::string& klasa) {
    std::set<std::string> k;
    for (const TOknoTabeli& o : kTabelaOkien) {
        if (klasa != o.klasa) continue;
        for (const TKlawiszOkna& n : o.klawisze)
            if (std::string(n.klawisz).rfind("pisz:", 0) != 0) k.insert(MaleLitery(n.klawisz));
        for (const char* z : o.zamknij) k.insert(MaleLitery(z));
        for (const TPoleOkna& p : o.pola) {
            k.insert(MaleLitery(p.wyjdz));
            for (const char* d : p.dojdz) k.insert(MaleLitery(d));
        }
    }
    return k;
}

// Every key the window with the keyboard advertises is pressed in some row of its class or
// listed as not pressed here with the reason.
::testing::AssertionResult KazdyKlawiszNaciskany(TXRoad& x, const TOknoTabeli& o) {
    const std::set<std::string> naciskane = NaciskaneWOknie(o.klasa);
    std::string brak;
    std::istringstream s(x.Sonda("klawisze"));
    for (std::string k; std::getline(s, k);) {
        if (k.empty() || k == "brak" || naciskane.count(MaleLitery(k))) continue;
        bool pominiety = false;
        for (const TKlawiszPominiety& p : kNieNaciskane)
            pominiety = pominiety || ((o.klasa == std::string(p.klasa) || std::string(p.klasa) == "*") &&
                                      MaleLitery(k) == MaleLitery(p.klawisz));
        if (!pominiety) brak += " " + k;
    }
    if (brak.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << o.klasa << " advertises keys no row of it presses:" << brak
                                         << " (press each with its effect, or list it as not pressed with the reason)";
}

// One row: open, first row, keys, fields, close, the keyboard back where it was.
void PrzejdzWiersz(TXRoad& x, const TOknoTabeli& o) {
    const bool otwarte = OtworzOkno(x, o);
    // A message in the way shows its text.
    EXPECT_TRUE(otwarte) << x.Fokus() << x.Sonda("tekst lbl");
    if (otwarte && o.pierwszyWiersz) {
        const std::string g = x.Sonda("siatka");
        const std::size_t a = g.find("gora="), b = g.find("stale=");
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos &&
                    std::atoi(g.c_str() + a + 5) == std::atoi(g.c_str() + b + 6))
            << "the first row is not shown: " << g;
    }
    if (otwarte && !o.innyWiersz) {
        EXPECT_TRUE(NaPierwszymWierszu(x));
    }
    if (otwarte) {
        EXPECT_TRUE(KazdyKlawiszNaciskany(x, o));
        for (const std::string p : o.pokazuje) EXPECT_TRUE(SondaPokazuje(x, p));
        for (const TKlawiszOkna& k : o.klawisze) {
            EXPECT_TRUE(NacisnijWOknie(x, k));
            for (const std::string w : k.wroc) {
                if (w[0] == '!') x.Klawisz(w.substr(1));
                else if (!x.FokusW(KlasaOkna(o.klasa), "*", 1000)) x.Klawisz(w);
            }
            EXPECT_TRUE(x.FokusW(KlasaOkna(o.klasa), "*", 5000)) << "after " << k.klawisz << ": " << x.Sonda("modal");
        }
        for (const TPoleOkna& p : o.pola) EXPECT_TRUE(WpiszWPole(x, o, p));
        for (const char* z : o.zamknij)
            if (!x.FokusW(o.wracaOkno, o.wracaKontrolka, 1000)) x.Klawisz(z);
        EXPECT_TRUE(x.FokusW(o.wracaOkno, o.wracaKontrolka, 5000)) << o.klasa << " closed: " << x.Sonda("modal");
        if (o.plik) {
            EXPECT_TRUE(PlikZawiera(x, o.plik));
        }
    }
}

// Esc, while a window of the program has the keyboard, back to the bare main window (one Esc
// more there would ask to close the program).
::testing::AssertionResult WrocDoGlownego(TXRoad& x) {
    for (int i = 0; i < 5 && !x.FokusW("TMainForm", "*", 1500); ++i) x.Klawisz("Escape");
    return x.FokusW("TMainForm", "*");
}

// Signed up, a new estimate with a group and a position: the estimate's rows have the keyboard.
// The rows that build their own positions start from an empty group, which the estimate's
// error list names; the last group closes its estimate and starts from the bare main window.
void PrzejdzGrupe(TXRoad& x, TGrupa grupa, const std::string& uzytkownik) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, uzytkownik);
    if (::testing::Test::HasFatalFailure()) return;
    if (grupa == B) NowyKosztorys(x, "XRW00002");
    else NowyKosztorys(x, "XRW00001", nullptr, "0202010301", "12,5");
    if (::testing::Test::HasFatalFailure()) return;
    // The archive lists the account's estimates: one is there, closed ("Zamykanie kosztorysu",
    // Tak).
    if (grupa == E) {
        x.Klawisz("Escape");
        if (x.FokusW("TMsgOkienko", "*", 5000)) x.Klawisz("Return");
        ASSERT_TRUE(x.FokusW("TMainForm", "*")) << x.Sonda("okna");
    }
    for (const TOknoTabeli& o : kTabelaOkien) {
        if (o.grupa != grupa) continue;
        SCOPED_TRACE(std::string(o.klasa) + " from " + o.otworz.front());
        if (o.znanyBlad) {
            std::cerr << "skipped " << o.klasa << ": " << o.znanyBlad << "\n";
            continue;
        }
        PrzejdzWiersz(x, o);
        if (o.ostatni) return;
        ASSERT_TRUE(grupa == E ? WrocDoGlownego(x) : WrocDoWierszy(x));
    }
}

TEST_F(XRoadTest, WindowTableFromTheEstimate) { PrzejdzGrupe(*x, K, "tabela"); }

TEST_F(XRoadTest, WindowTableFromThePrintout) { PrzejdzGrupe(*x, D, "wydruk"); }

TEST_F(XRoadTest, WindowTableFromTheMenus) { PrzejdzGrupe(*x, M, "menu"); }

TEST_F(XRoadTest, WindowTableOfTheCatalogues) { PrzejdzGrupe(*x, N, "normy"); }

TEST_F(XRoadTest, WindowTableOfThePriceLists) { PrzejdzGrupe(*x, C, "cenniki"); }

TEST_F(XRoadTest, WindowTableOfTheEstimateSelection) { PrzejdzGrupe(*x, W, "wybor"); }

TEST_F(XRoadTest, WindowTableOfBuiltPositions) { PrzejdzGrupe(*x, B, "pozycje"); }

// Then the assistant (Pomoc > Pomoc), a window beside the main window: closed with Esc, it
// gives the keyboard back to the main window.
TEST_F(XRoadTest, WindowTableWithoutOtherWindows) {
    PrzejdzGrupe(*x, E, "bez");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WrocDoGlownego(*x));
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TAssist", "*", 10000)) << x->Sonda("okna");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 10000)) << x->Sonda("okna");
    EXPECT_EQ(x->Sonda("okna").find("TAssist"), std::string::npos) << "Esc closes the assistant";
}

// The program's list of window classes: each has a row or a reason, and no row or reason
// names a class the program does not have.
TEST_F(XRoadTest, WindowTableHasEveryWindow) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    std::set<std::string> klasy;
    std::istringstream s(x->Sonda("klasy"));
    for (std::string l; std::getline(s, l);)
        if (!l.empty()) klasy.insert(l);
    ASSERT_GT(klasy.size(), 10u) << x->Sonda("klasy");
    std::set<std::string> opisane;
    for (const TOknoTabeli& o : kTabelaOkien) {
        opisane.insert(o.klasa);
        // A key whose effect is a window of its own drives that window too.
        for (const TKlawiszOkna& k : o.klawisze)
            if (klasy.count(k.widac)) opisane.insert(k.widac);
    }
    for (const TBezWiersza& b : kBezWiersza) {
        EXPECT_FALSE(opisane.count(b.klasa)) << b.klasa << " has a row and a reason for none";
        opisane.insert(b.klasa);
    }
    for (const std::string& k : klasy) EXPECT_TRUE(opisane.count(k)) << k << " has no row in the window table";
    for (const std::string& k : opisane) EXPECT_TRUE(klasy.count(k)) << k << " is not a window of the program";
    // A key listed as not pressed belongs to a window with a row, and no row presses it.
    for (const TKlawiszPominiety& p : kNieNaciskane) {
        if (std::string(p.klasa) == "*") continue;
        EXPECT_TRUE(klasy.count(p.klasa)) << p.klasa << " is not a window of the program";
        EXPECT_FALSE(NaciskaneWOknie(p.klasa).count(MaleLitery(p.klawisz)))
            << p.klasa << " " << p.klawisz << " is pressed in a row and listed as not pressed";
    }
}

}  // namespace
}  // namespace lurax::test
