// The window table's rows of the catalogue windows.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszeNorm() {
    TCzescTabeli c;
    c.wiersze = {
        // Normy: the catalogues' names, the norms, composite elements and excavations, the links.
        {N,
         "TKnrNazwy",
         {"menu:alt+n", "a"},
         "gridNaz",
         false,
         // F4 drops the range chooser inside the window; Esc folds it up again.
         {{"F4", "Wybierz zakres", {"!Escape"}},
          {"F2", "TKnrNazDruk", {"Escape"}},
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
         // Alt+W ticks "oddzielny wybór wariantów" and a second one clears it again.
         {{"F4", "", {"Escape"}}, {"F5", "TKnrSzukaj", {"Escape"}}, {"alt+w", "", {}}, {"alt+w", "", {}}},
         {},
         {"Escape"}},
        {N, "TKnrNScal", {"menu:alt+n", "e"}, "edSymbol", false, {{"F4", "", {"!Escape"}}}, {}, {"Escape"}},
        {N, "TKnrNScal", {"menu:alt+n", "w"}, "edSymbol", false, {{"F4", "", {"!Escape"}}}, {}, {"Escape"}},
        // The ATH symbol mapping: F3 finds no repeated symbol in the sample rows, F6 moves the
        // order between the header's two spans, Enter corrects and F7 adds a row in the row
        // editor (Esc drops either), F8 asks before it deletes (Esc: Nie), F2 adds the catalogues
        // of the catalogue list the mapping lacks (Tak, then the count), F5 the test panel.
        {N,
         "TKnrWykAth",
         {"menu:alt+n", "z"},
         "Grid",
         false,
         {{"F3", "sonda:tekst lbl=Nie znaleziono żadnych powtórzonych symboli", {"Escape"}},
          {"F6", "sonda:siatka=naglowek=0", {}},
          {"F6", "sonda:siatka=naglowek=3", {}},
          {"Return", "sonda:podpowiedz=Podaj nazwę katalogu ATH", {"!Escape"}},
          {"F7", "sonda:podpowiedz=Podaj nazwę katalogu ATH", {"!Escape"}},
          {"F8", "sonda:tekst lbl=Czy na pewno chcesz usunąć ten rekord ?", {"Escape"}},
          {"F2", "sonda:tekst lbl=Czy uzupełnić automatycznie", {"Return", "Escape"}},
          {"F5", "", {}}},
         {},
         {"Escape", "Escape"}},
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
        // Text typed into the works changes them; Alt+O (the catalogue's general assumptions)
        // then asks whether to save them first (Esc: Anuluj, the text stays), and so does Esc,
        // answered Nie.
        {N,
         "TKnrOpisy",
         {"menu:alt+n", "n", "Tab", "End", "F6"},
         "*",
         false,
         {{"pisz:abc", "F2 - Zapis zmian", {}},
          {"alt+o", "sonda:tekst lbl=Czy zapisać wprowadzone zmiany ?", {"Escape"}}},
         {},
         {"Escape", "n"},
         "TKnrNormy",
         "gridWybor",
         "the list of works stays open after Esc and \"n\" once its Alt+S is advertised; the rows after it "
         "then cannot open"},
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
        // Enter is a new line inside the cell (Alt+Enter accepts): the table changed, Esc asks
        // whether to drop the change (Tak).
        {N,
         "TKnrOpisyTab",
         {"menu:alt+n", "n", "Tab", "Home", "Down", "Down", "F6", "alt+e", "alt+t"},
         "*",
         false,
         {{"Return", "", {}}},
         {},
         {"Escape", "Return"},
         "TKnrOpisy2",
         "*"},
    };
    return c;
}

}  // namespace lurax::test
