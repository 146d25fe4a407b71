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
    };
    c.pominiete = {
        {"TUstawKoszt", "alt+z", "not yet driven"},     {"TKosztPrzenum", "alt+e", "not yet driven"},
        {"TUstawKoszt", "Return", "not yet driven"},    {"TUstawKoszt", "k", "not yet driven"},
        {"TUstawKoszt", "z", "not yet driven"},         {"TKosztPoziomy", "alt+o", "not yet driven"},
        {"TKosztPoziomy", "alt+i", "not yet driven"},   {"TKosztPoziomy", "alt+p", "not yet driven"},
        {"TKosztDrukMenu", "Return", "not yet driven"}, {"TKosztDrukMenu", "F6", "not yet driven"},
        {"TKosztDrukMenu", "alt+p", "not yet driven"},  {"TKosztDrukMenu", "alt+s", "not yet driven"},
        {"TKosztDrukMenu", "alt+u", "not yet driven"},  {"TKosztDrukMenu", "alt+l", "not yet driven"},
        {"TKosztDrukMenu", "F9", "not yet driven"},     {"TKosztCPV", "F2", "not yet driven"},
        {"TKosztCPV", "F5", "not yet driven"},          {"TKosztCPV", "asterisk", "not yet driven"},
        {"TKosztCPV", "F11", "not yet driven"},         {"TKosztCPV", "alt+w", "not yet driven"},
        {"TKosztPrzenum", "Return", "not yet driven"},  {"TKosztWspRMS", "Return", "not yet driven"},
        {"TKosztWspRMS", "F4", "not yet driven"},       {"TKosztCeny", "Return", "not yet driven"},
        {"TKosztCeny", "alt+r", "not yet driven"},      {"TKosztCeny", "alt+m", "not yet driven"},
        {"TKosztCeny", "alt+s", "not yet driven"},      {"TKosztCeny", "alt+c", "not yet driven"},
        {"TWermatReader", "alt+z", "not yet driven"},   {"TWermatReader", "alt+d", "not yet driven"},
        {"TKosztJednOdn", "F7", "not yet driven"},      {"TKosztLimit", "alt+i", "not yet driven"},
        {"TKosztLimit", "alt+r", "not yet driven"},     {"TKosztLimit", "alt+m", "not yet driven"},
        {"TKosztLimit", "alt+s", "not yet driven"},     {"TKosztLimit", "alt+g", "not yet driven"},
    };
    return c;
}

}  // namespace lurax::test
