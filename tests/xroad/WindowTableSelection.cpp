// The window table's rows of the estimate selection.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszeWyboru() {
    TCzescTabeli c;
    c.wiersze = {
        // The estimate selection (Kosztorysy > Otwórz) on a marked estimate (Insert): F6 copies
        // out, E exports to a spreadsheet, L and T sum the estimates up; Enter opens the window,
        // which shows its destination panel at once for a short list. Alt+W sends by e-mail, Alt+Z
        // saves into the folder again; Enter writes the zipped estimate there and asks whether to
        // show the folder (Esc: Nie).
        {W,
         "TKosztWykopUsun",
         {"menu:alt+k", "o", "F6", "Insert", "Return"},
         "*",
         false,
         {{"Tab", "", {}}, {"alt+w", "", {}}, {"alt+z", "", {}}},
         {},
         {"Return", "Escape"},
         "TKosztorys",
         "TKosTree",
         nullptr,
         false,
         {},
         "home/XRW00001.LUZ=XRW00001.LUR"},
        {W,
         "TKosztWykopUsunXlsx",
         {"menu:alt+k", "o", "e", "Insert", "Return"},
         "*",
         false,
         {{"Tab", "", {}}, {"alt+w", "", {}}, {"alt+z", "", {}}},
         {},
         {"Return", "Escape"},
         "TKosztorys",
         "TKosTree",
         nullptr,
         false,
         {},
         "home/XRW-00-001.xlsx!xl/worksheet2.xml=3641.41"},
        // The collective limit: Alt+I takes the investor side and Alt+T the traditional one back;
        // F5 opens the marked estimate in a window of its own (Esc closes it); Enter builds the
        // limit and shows it.
        {W,
         "TKosztZbiorczy",
         {"menu:alt+k", "o", "l", "Insert", "Return"},
         "*",
         false,
         {{"Down", "", {}},
          {"alt+w", "", {}},
          {"alt+l", "", {}},
          {"alt+i", "", {}},
          {"alt+t", "", {}},
          {"F5", "TKosztorys", {"Escape"}},
          {"Return", "TKosztLimit", {"Escape"}}},
         {},
         {"Escape"},
         "TKosztorys",
         "TKosTree"},
        // The collective table: Alt+V leaves VAT out, Enter corrects the unit and quantity of the
        // estimate's row in the row editor (Esc leaves it).
        {W,
         "TKosztZbiorczy",
         {"menu:alt+k", "o", "t", "Insert", "Return"},
         "*",
         false,
         {{"alt+v", "", {}}, {"Return", "", {"!Escape"}}},
         {},
         {"Escape"},
         "TKosztorys",
         "TKosTree"},
    };
    return c;
}

}  // namespace lurax::test
