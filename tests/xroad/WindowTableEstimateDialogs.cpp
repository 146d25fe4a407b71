// The window table's rows of the estimate's dialogs whose keys are driven one by one: the print
// menu, the CPV dictionary, the renumbering, the coefficients, the prices, the file reader, the
// reference units and the limit. Every row starts and ends at the estimate's rows; some rows
// leave the estimate changed for the row after them to read.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszeOkienKosztorysu() {
    TCzescTabeli c;
    c.wiersze = {
        // The print menu: Alt+D (an estimate with errors lists them first, "Dalej" is Alt+D);
        // Down moves to the next printout, F3 opens the print options over it; the Alt letters
        // choose the form of the printout and its blind variant; F9 pops up the spreadsheet
        // menu under its button; F6 opens a saved printout (the preview starts with the file
        // chooser, and the menu is gone: Alt+D again); "Dalej" (Enter) prints into the estimate
        // window, which Esc leaves for the rows. "Cofnij" (Esc).
        {O,
         "TKosztDrukMenu",
         {"alt+d"},
         "*",
         false,
         {{"Down", "", {}},
          {"F3", "TWydrukiOpcje", {"Escape"}},
          {"alt+u", "Uproszczony|tak", {}},
          {"alt+s", "Skrócony|tak", {}},
          {"alt+p", "Pełny|tak", {}},
          {"alt+l", "Ślepy|tak", {}},
          {"F9", "QMenu", {"!Escape"}},
          {"F6", "TExplorerDlg", {"Escape", "alt+d"}},
          {"Return", "strony", {"Escape", "alt+d"}}},
         {},
         {"Escape"}},
        // The estimate's names: F12; the CPV dictionary over them (F4 in the CPV fields). Its
        // numpad * expands every class; F5 asks for a phrase and shows the rows that hold it (Esc
        // goes back to the tree); F2 prints the rows in the preview; "&Wczytaj inne działy" loads
        // every division (and is then disabled); F11 puts the chosen code into the field it came
        // from and closes it (F4 opens it again).
        {O,
         "TKosztCPV",
         {"F12", "klik:edCPVsymbol", "F4"},
         "*",
         false,
         {{"Down", "", {}},
          {"asterisk", "", {}},
          {"F5", "|Szukanie|", {"z", "i", "e", "m", "Return"}},
          {"Escape", "Wybierz rodzaj", {}},
          {"F2", "TWydrukiPodglad", {"Escape"}},
          {"alt+w", "sonda:tekst bInneDzialy=|wyl|", {}},
          {"F11", "sonda:tekst edCPVsymbol=45", {"F4"}}},
         {},
         {"Escape"},
         "TKosztNazwyEdycja",
         "edCPVsymbol"},
        // Renumbering of the positions: 1; a start typed and taken with "OK" (Enter) renumbers
        // the group, which the next row's "from the chosen one" shows.
        {O, "TKosztPrzenum", {"1"}, "*", false, {}, {{"edStart", {}, "30", "Return", "okno:TKosztorys"}}, {}},
        // The choices of the scope; "Ręczna &edycja kolumny LP" closes it and edits the number
        // in the row editor (Esc leaves it, 1 opens the window again).
        {O,
         "TKosztPrzenum",
         {"1"},
         "*",
         false,
         {{"Tab", "", {}},
          {"alt+p", "", {}},
          {"alt+g", "", {}},
          {"alt+k", "", {}},
          {"alt+e", "sonda:edytor=rodzaj=4 pole=1\n", {"Escape", "1"}}},
         {},
         {"Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {"tekst rbPozycje=(30)"}},
        // The coefficients of the position: F9 (from any row, on the nearest position). R typed
        // and left by Enter; Enter through the other totals accepts them, which the next row
        // shows.
        {O, "TKosztWspRMS", {"F9"}, "*", false, {}, {{"edR", {}, "1,5", "Return", "1,500"}}, {"Return", "Return"}},
        // F4 builds R as a product: its first factor is the total, the keyboard in the second;
        // "Cofnij" (Esc) gives the total back. Closing after a change asks; Tak (Enter) drops it.
        {O,
         "TKosztWspRMS",
         {"F9"},
         "*",
         false,
         {{"F4", "|edR2|", {"!Escape"}}},
         {},
         {"Escape", "Return"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {"tekst edR=1,500|"}},
        // The estimate's resource prices: L ("Limit / Ceny kosztorysu") opens with its values
        // panel shown and the keyboard in the prices; Esc closes the panel, T opens it again with
        // the keyboard; the arrows move in the prices; Enter edits the row on its price (Esc
        // leaves the edit); the tick boxes hide the labour, materials, equipment and works prices.
        {O,
         "TKosztCeny",
         {"l"},
         "grid",
         false,
         {{"Escape", "TKosztCeny|TLurGrid|grid", {}},
          {"Down", "", {}},
          {"t", "pWartosci", {"!Escape"}},
          {"Return", "(F10 - domy", {"!Escape"}},
          {"alt+r", "|R|nie", {}},
          {"alt+m", "|M|nie", {}},
          {"alt+s", "|S|nie", {}},
          {"alt+c", "Ceny Robót|nie", {}}},
         {},
         {"Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {},
         nullptr,
         "the first row heads the labour; the keyboard starts on the first resource under it"},
        // The estimate file's reader: Ctrl+Shift+F8; "&zwin/rozwin" folds the chosen node's level
        // (the root alone is left), "&drugie okno >>>" shows the second tree.
        {O,
         "TWermatReader",
         {"ctrl+shift+F8"},
         "*",
         false,
         {{"alt+z", "sonda:lista tree=widocznych=1\n", {}}, {"alt+d", "sonda:tekst tree2=|widoczny", {}}},
         {},
         {"Escape"}},
        // F4 in the item editor: the estimate's reference units on its header row; F7 adds the
        // first unit in place of the empty main one: its code, Enter, its quantity, Enter.
        {O,
         "TKosztJednOdn",
         {"ctrl+Home", "Return", "F4"},
         "*",
         false,
         {},
         {{"wiersze", {"F7"}, "020\n5", "Return", "020|szt"}},
         {"Escape"},
         "TKosztorys",
         "*"},
        // The estimate turned into a bill of quantities ("&P R Z E D M I A R" of its type): L
        // lists its resources ("Limit / Ceny kosztorysu"). "&ilościowy" is the only form a bill
        // of quantities has and is chosen already: its key takes the keyboard to it; the tick
        // boxes hide the kinds and the groups.
        {O,
         "TKosztLimit",
         {"alt+t", "czekaj:TKosztTyp", "alt+p", "Return", "pytanie", "l"},
         "*",
         false,
         {{"Tab", "", {}},
          {"alt+i", "", {}},
          {"alt+r", "Robocizna|nie", {}},
          {"alt+m", "Materiały|nie", {}},
          {"alt+s", "Sprzęt|nie", {}},
          {"alt+g", "Podział na grupy|tak", {}}},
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
    return c;
}

}  // namespace lurax::test
