// The window table's rows from the estimate's keys. Every row starts and ends at the estimate's
// rows. A key that moves the keyboard to the next control or row shows as a change of what has
// the keyboard.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszeKosztorysu() {
    TCzescTabeli c;
    c.wiersze = {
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
        // drops them and closes it. The rate differs from the row before's, which the typing
        // pass accepts.
        {K,
         "TKosztPoziomy",
         {"p"},
         "*",
         false,
         {},
         {{"edStawkaKo", {}, "72", "Escape", "okno:TMsgOkienko"}},
         {"Return"},
         "TKosztorys",
         "grid"},
        // Its regulation texts and the per-group differentiation of the indirect costs, each a
        // window of its own over it.
        {K, "TXRtfViewer", {"p", "klik:btnRozporz1"}, "*", false, {{"Down", "=", {}}}, {}, {"Escape", "Escape"}},
        {K, "TKosztRoznic", {"p", "klik:btnRoznicKo"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape", "Escape"}},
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
        // The estimate's comment over its names ("&Komentarz / notatka": the window's Alt+K comes
        // before the main menu's "Kosztorysy"); their CPV dictionary is driven with the dialogs.
        {K, "TKosztInfo", {"F12", "alt+k"}, "*", false, {}, {}, {"Escape"}, "TKosztNazwyEdycja", "*"},
        // The table of composite elements: Tab.
        {K, "TKosztTES", {"Tab"}, "*", false, {}, {}, {"Escape"}},
        // The estimates' settings: U.
        {K, "TUstawKoszt", {"u"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
    };
    return c;
}

}  // namespace lurax::test
