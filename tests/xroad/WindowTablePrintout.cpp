// The window table's rows of the estimate's printout and the windows over it.
#include "WindowTable.h"

namespace lurax::test {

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
    };
    c.pominiete = {
        {"TWydrukiOpcje", "alt+i", "not yet driven"},   {"TWydrukiOpcje", "alt+p", "not yet driven"},
        {"TWydrukiOpcje", "alt+d", "not yet driven"},   {"TWydrukiOpcje", "alt+k", "not yet driven"},
        {"TWydrukiOpcje", "alt+e", "not yet driven"},   {"TWydrukiOpcje", "Return", "not yet driven"},
        {"TWydrukiWyslij", "Return", "not yet driven"}, {"TWydrukiDrukuj", "alt+s", "not yet driven"},
        {"TWydrukiDrukuj", "n", "not yet driven"},      {"TWydrukiDrukuj", "alt+n", "not yet driven"},
        {"TWydrukiDrukuj", "z", "not yet driven"},      {"TWydrukiDrukuj", "alt+z", "not yet driven"},
        {"TWydrukiDrukuj", "k", "not yet driven"},      {"TWydrukiDrukuj", "alt+k", "not yet driven"},
        {"TWydrukiDrukuj", "alt+r", "not yet driven"},  {"TWydrukiDrukuj", "alt+y", "not yet driven"},
        {"TWydrukiDrukuj", "alt+o", "not yet driven"},  {"TEdytorStrony", "Return", "not yet driven"},
        {"TEdytorStrony", "F4", "not yet driven"},      {"TWydrukiStyle", "Return", "not yet driven"},
    };
    return c;
}

}  // namespace lurax::test
