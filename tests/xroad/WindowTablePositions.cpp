// The window table's rows of the windows that need positions the rows build themselves.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszePozycji() {
    TCzescTabeli c;
    c.wiersze = {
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
        // F3 the price-level files of one-off costs, F6 the other order, F9 the level chooser
        // (Esc folds it), Enter corrects the costs of the unit (Esc leaves the row editor).
        {B,
         "TCenKJSprz",
         {"F7", "pytanie:alt+p", "pole:2", "pisz:J", "pole:3", "F4"},
         "grid",
         true,
         {{"Down", "", {}},
          {"F5", "TCenSzukaj", {"Escape"}},
          {"F3", "TCenPoziomy", {"Escape"}},
          {"F6", "", {}},
          {"F6", "", {}},
          {"F9", "TPopupWindow", {"Escape"}},
          {"Return", "", {"!Escape"}}},
         {},
         {"Escape", "Escape", "Escape", "Escape"}},
        // F11 hands the unit's index to the symbol of the position, which goes on to its name.
        {B,
         "TCenKJSprz",
         {"F7", "pytanie:alt+p", "pole:2", "pisz:J", "pole:3", "F4"},
         "grid",
         true,
         {{"Down", "", {}}},
         {},
         {"F11"},
         "TKosztorys",
         "QPlainTextEdit"},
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
        // own). Alt+R shows the drawing and formulas beside it (Esc closes them); "Dalej" (Alt+D)
        // is refused while the type is not whole or names no excavation of the catalogue (Enter
        // takes the message). Esc leaves them, then the position.
        {B,
         "TKosztNorB",
         {"F7", "pytanie:alt+p", "pole:2", "pisz:W", "pole:3", "pisz:10030010"},
         "*",
         false,
         {{"alt+r", "TXRtfViewer", {"Escape"}}, {"alt+d", "sonda:tekst lbl=wykop", {"Return"}}},
         {},
         {"Escape", "Escape", "Escape", "Escape"}},
        // A norm with scaffolding (0202-01-05-01) after a norm without: the next position proposed is
        // the scaffolding (Z 48010), whose working time F11 reckons from the positions marked
        // (Insert) in the estimate; Enter shows the reckoning. F6 shows the catalogue's tables;
        // Enter edits the size row (Down) in the reckoning's row editor (Esc leaves it; Alt+A
        // takes the reckoning over: ScaffoldingRoadTest). Esc goes back to the marking, a second
        // Esc leaves the scaffolding.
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
         {{"Down", "", {}},
          {"F6", "TKnrOpisy2", {"Escape"}},
          {"Return", "sonda:rusztowanie=edytor=edWlk", {"!Escape"}}},
         {},
         {"Escape", "Escape", "Escape", "Escape", "Escape"}},
    };
    return c;
}

}  // namespace lurax::test
