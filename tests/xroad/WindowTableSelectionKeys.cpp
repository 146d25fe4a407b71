// The window table's rows of the estimate selection's own keys (Kosztorysy > Otwórz over the
// open estimate): the tree's moves, a new estimate, the recent estimates, the ATH menu, and the
// operations chosen after the estimates were marked.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszeKlawiszyWyboru() {
    TCzescTabeli c;
    c.wiersze = {
        // Backspace goes from the estimate up to its object, Enter on the object enters its
        // first estimate; the keypad's * collapses and expands everything (its caption says
        // which comes next), the * of the main keys is a letter the tree swallows. N starts a
        // new estimate at its symbol (Tab goes back to the tree, N again leaves it), O lists
        // the recent estimates, A and Alt+A show the ATH menu, Alt+E marks for the spreadsheet
        // export (Esc leaves the marking).
        {S,
         "TKosztorys",
         {"menu:alt+k", "o"},
         "TKosTree",
         false,
         {{"BackSpace", "sonda:drzewo=wybrany=XRW00\n", {}},
          {"Return", "sonda:drzewo=wybrany=XRW00001\n", {}},
          {"KP_Multiply", "sonda:tekst bWybRozwin=Rozwiń|", {}},
          {"KP_Multiply", "sonda:tekst bWybRozwin=Zwiń|", {}},
          {"asterisk", "=", {}},
          {"n", "sonda:fokus=|edSym|", {"!Tab", "!n"}},
          {"o", "TPopupWindow", {"Escape"}},
          {"a", "|QMenu", {"!Escape"}},
          {"alt+a", "|QMenu", {"!Escape"}},
          {"alt+e", "sonda:tryby=tryb=15", {"!Escape"}}},
         {},
         {"Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {},
         nullptr,
         "the tree opens on the estimate the window has open"},
        // The estimate marked first (Insert: the marking before the operation is chosen), the
        // operation's key opens its window on the marked estimate at once.
        {S,
         "TKosztorys",
         {"menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "Insert", "sonda:tryby=tryb=19"},
         "TKosTree",
         false,
         {{"F6", "TKosztWykopUsun|Potwierdź listę kosztorysów do wykopiowania", {"Escape", "!Escape", "!Insert"}},
          {"e",
           "TKosztWykopUsun|Potwierdź listę kosztorysów do zapisania w formacie Excela",
           {"Escape", "!Escape", "!Insert"}},
          {"F8",
           "TKosztWykopUsun|Potwierdź listę kosztorysów do usunięcia",
           {"Escape", "Escape", "!Escape", "!Insert"}},
          {"l", "TKosztZbiorczy|Tworzenie Zbiorczego Limitu", {"Escape", "!Escape", "!Insert"}},
          {"t", "TKosztZbiorczy|Tworzenie Zbiorczej Tabeli Elementów Scalonych", {"Escape"}}},
         {},
         {"Escape", "Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {},
         nullptr,
         "the tree opens on the estimate the window has open"},
    };
    return c;
}

}  // namespace lurax::test
