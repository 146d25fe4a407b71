// The window table's rows of the estimate selection.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszeWyboru() {
    TCzescTabeli c;
    c.wiersze = {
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
    };
    c.pominiete = {
        {"TKosztWykopUsun", "Return", "not yet driven"},    {"TKosztWykopUsun", "alt+w", "not yet driven"},
        {"TKosztWykopUsun", "alt+z", "not yet driven"},     {"TKosztWykopUsunXlsx", "Return", "not yet driven"},
        {"TKosztWykopUsunXlsx", "alt+w", "not yet driven"}, {"TKosztWykopUsunXlsx", "alt+z", "not yet driven"},
        {"TKosztZbiorczy", "Return", "not yet driven"},     {"TKosztZbiorczy", "alt+t", "not yet driven"},
        {"TKosztZbiorczy", "alt+i", "not yet driven"},      {"TKosztZbiorczy", "F5", "not yet driven"},
        {"TKosztZbiorczy", "alt+v", "not yet driven"},
    };
    return c;
}

}  // namespace lurax::test
