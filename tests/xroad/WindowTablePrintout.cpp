// The window table's rows of the estimate's printout and the windows over it, and of the
// estimate's settings and price levels.
#include "WindowTable.h"

namespace lurax::test {

namespace {

// Enter pressed `n` times, each moving the keyboard to the next field of the window.
std::vector<TKlawiszOkna> EnterDoNastepnegoPola(int n, std::vector<TKlawiszOkna> przed) {
    for (int i = 0; i < n; ++i) przed.push_back({"Return", "", {}});
    return przed;
}

}  // namespace

TCzescTabeli WierszeWydruku() {
    TCzescTabeli c;
    c.wiersze = {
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
         {{"Tab", "", {}},
          {"alt+w", "", {}},
          {"alt+z", "", {}},
          {"alt+t", "", {}},
          {"alt+y", "TExplorerDlg", {"Escape"}}},
         {},
         {"Escape"},
         "TKosztorys",
         "*"},
        // "Dalej" (Enter) saves the current printout into the printouts' folder: the choice is
        // confirmed (OK), then the result is shown (OK).
        {D,
         "TWydrukiWyslij",
         {"alt+d", "Return", "strony", "F7"},
         "*",
         false,
         {},
         {},
         {"Return", "Return", "Return"},
         "TKosztorys",
         "*",
         nullptr,
         false,
         {},
         "data/lurax/wydruki/XRW-00-001.wyd=Wydruk"},
        // The print dialog: the pages, the modes by their key caps and Alt letters (each shown
        // held down), duplex, colour, the advanced panel. Enter prints on the printer.
        {D,
         "TWydrukiDrukuj",
         {"alt+d", "Return", "strony", "Return"},
         "*",
         false,
         {{"Tab", "", {}},
          {"alt+b", "", {}},
          {"alt+c", "", {}},
          {"k", "|Książeczka|wcisniety", {}},
          {"z", "|Zmniejszone|wcisniety", {}},
          {"n", "|Normalnie|wcisniety", {}},
          {"alt+k", "|Książeczka|wcisniety", {}},
          {"alt+z", "|Zmniejszone|wcisniety", {}},
          {"alt+n", "|Normalnie|wcisniety", {}},
          {"alt+r", "|Druk dwustronny|tak", {}},
          {"alt+y", "|Wydruk kolorowy|tak", {}},
          {"alt+o", "|Wydruk w formie metapliku (EMF)|", {}},
          {"alt+s", "|Wybrane strony: |tak", {}}},
         {},
         {"Escape"},
         "TKosztorys",
         "*"},
        // The print options over the estimate: its page template (Alt+E), the settings of
        // another estimate (Alt+K: the list, the estimate chosen, "Potwierdź", Tak; the one
        // chosen is this open estimate, whose lock the reading must not run into), the
        // defaults (Alt+D, "Potwierdź", Tak). Then Esc asks whether to drop the changes (Tak).
        {D,
         "TWydrukiOpcje",
         {"alt+d", "Return", "strony", "F3"},
         "*",
         false,
         {{"Tab", "", {}},
          {"alt+e", "TEdytorStrony", {"Escape"}},
          {"alt+k", "TKosztWykaz", {"Return", "alt+t"}},
          {"alt+d", "Potwierdź", {"alt+t"}}},
         {},
         {"Escape", "alt+t"},
         "TKosztorys",
         "*"},
        // The printout's F4 edits its page template: F4 opens the blocks to insert, Esc closes
        // them; Enter with no block chosen saves the template and closes the editor.
        {D,
         "TEdytorStrony",
         {"alt+d", "Return", "strony", "F4"},
         "*",
         false,
         {{"F4", "", {"!Escape"}}},
         {},
         {"Escape"},
         "TKosztorys",
         "*"},
        {D, "TEdytorStrony", {"alt+d", "Return", "strony", "F4"}, "*", false, {}, {}, {"Return"}, "TKosztorys", "*"},
        // The options' "Zmiana wyglądu wydruku" (on their second page, Alt+M) edits the styles;
        // Enter keeps them in the options.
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
        {D,
         "TWydrukiStyle",
         {"alt+d", "Return", "strony", "F3", "alt+m", "klik:btnStyle"},
         "*",
         false,
         {},
         {},
         {"Return"},
         "TWydrukiOpcje",
         "*"},
        // The default print options (Kosztorysy > Ustawienia > Domyślne Opcje Wydruków): a
        // change accepted with Enter shows when they open again; the estimate kinds (Alt+I,
        // Alt+P, Alt+T), the factory settings (Alt+D, "Potwierdź", Tak) and another estimate's
        // (Alt+K); the factory settings accepted show at the next opening.
        {D, "TWydrukiOpcje", {"menu:alt+k", "u", "w", "klik:cbSymbolKoszt", "space"}, "*", false, {}, {}, {"Return"}},
        {D,
         "TWydrukiOpcje",
         {"menu:alt+k", "u", "w"},
         "*",
         false,
         {{"alt+i", "|Kosztorys Inwestorski|tak", {}},
          {"alt+p", "|Przedmiar|tak", {}},
          {"alt+t", "|Kosztorys Tradycyjny/Ofertowy|tak", {}},
          {"alt+k", "TKosztWykaz", {"Escape"}},
          {"alt+d", "Potwierdź", {"alt+t"}}},
         {},
         {"Return"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {"przyciski=|Drukuj symbol koszt.|nie"}},
        {D,
         "TWydrukiOpcje",
         {"menu:alt+k", "u", "w"},
         "*",
         false,
         {},
         {},
         {"Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {"przyciski=|Drukuj symbol koszt.|tak"}},
        // The estimates' settings (U): the key caps open the palette (K) and the rounding (Z,
        // Alt+Z); Enter walks the fields and accepts in the last one, which the next opening
        // shows.
        {D,
         "TUstawKoszt",
         {"u"},
         "*",
         false,
         EnterDoNastepnegoPola(9, {{"space", "Wyświetlaj \"Nazwy\" i \"Poziomy Cen\"|tak", {}},
                                   {"k", "TKoloryKoszt", {"Escape"}},
                                   {"z", "TUstawZaokr", {"Escape"}},
                                   {"alt+z", "TUstawZaokr", {"Escape"}}}),
         {},
         {"Return"}},
        {D,
         "TUstawKoszt",
         {"u"},
         "*",
         false,
         {},
         {},
         {"Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {"przyciski=Wyświetlaj \"Nazwy\" i \"Poziomy Cen\"|tak"}},
        // The price levels (P): the investor side (Alt+I) asks whether to copy the prices of
        // the other side (Nie: its defaults), the offer side (Alt+O), the preset list its hint
        // advertises (Alt+P; not the bill-of-quantities box). Esc asks whether to drop the
        // changes; Tak (Enter) drops them.
        {D,
         "TKosztPoziomy",
         {"p"},
         "*",
         false,
         {{"alt+i", "nie był dotąd liczony", {"alt+n"}},
          {"alt+o", "|Kosztorys  O F E R T O W Y|tak", {}},
          {"alt+p", "sonda:fokus=QListWidget", {"!Escape"}}},
         {},
         {"Escape", "Return"}},
    };
    return c;
}

}  // namespace lurax::test
