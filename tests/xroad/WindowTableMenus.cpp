// The window table's rows of the main menu's windows.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszeMenu() {
    TCzescTabeli c;
    c.wiersze = {

        // Kosztorysy > Otwórz: the estimate window in its selection mode over the open one, with
        // the windows of its keys.
        {M,
         "TKosztorys",
         {"menu:alt+k", "o"},
         "TKosTree",
         false,
         {{"F5", "TKosztSzukaj", {"Escape"}},
          {"p", "TKosztPop", {"Escape"}},
          {"F7", "TKosztWykaz", {"Escape"}},
          {"F2", "TWydrukiPodglad", {"Escape", "Escape"}}},
         {},
         {"Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         false,
         {},
         nullptr,
         "the tree opens on the estimate the window has open"},
        // Its search (F5): a fragment of the symbol typed lists the one estimate ("Enter - Wybór"
        // offered; Down has nowhere to go), Alt+T ticks the search of the estimates' contents; Esc
        // closes the search and the keyboard is back in the tree.
        {M,
         "TKosztSzukaj",
         {"menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "F5"},
         "TLurEdit",
         false,
         {{"pisz:XRW", "Wybór", {}}, {"Down", "=", {}}, {"alt+t", "sonda:przyciski=(wolniej)|tak", {}}},
         {},
         {"Escape"},
         "TKosztorys",
         "TKosTree"},
        // Its previous versions (P) of the saved estimate: Enter lists the chosen estimate's backups,
        // Esc goes back to the estimates, a second Esc closes the window.
        {M,
         "TKosztPop",
         {"ctrl+s", "menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "p"},
         "lb",
         false,
         {{"Return", "sonda:tekst lblInfo=Znalezione kopie kosztorysu XRW-00-001:", {}},
          {"Escape", "sonda:tekst lblInfo=Wybierz symbol kosztorysu:", {}}},
         {},
         {"Escape"},
         "TKosztorys",
         "TKosTree"},
        // Copying estimates in (F7): Alt+I reads the online account into the tree, where Enter
        // lists the estimate it stands on for its new symbol (Esc goes back to the tree), Alt+K goes
        // back to the folder on the disk (its folder field takes the first Esc).
        {M,
         "TKosztWykaz",
         {"menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "F7"},
         "*",
         false,
         {{"alt+i", "sonda:przyciski=Kosztorysy w Internecie (moje konto programu e-LURAX)|tak", {}},
          {"Return", "ENTER - Poprawienie symbolu", {"!Escape"}},
          {"alt+k", "sonda:przyciski=Kosztorysy w podanym katalogu na dysku/dyskietce|tak", {}}},
         {},
         {"Escape", "Escape"},
         "TKosztorys",
         "TKosTree"},
        // Kosztorysy > Ustawienia: the estimate's settings, the screen colours, the default print
        // options, the default price levels.
        {M,
         "TUstawKoszt",
         {"menu:alt+k", "u", "u"},
         "*",
         false,
         {{"Tab", "", {}}, {"alt+k", "TKoloryKoszt", {"Escape"}}},
         {},
         {"Escape"}},
        // The colours: "Więcej" (Alt+W, Alt+I) opens the colour dialog for the background and
        // the text, "Zapisz" (Z, Alt+Z) the file to save to, "Czytaj" (C, Alt+C) the chooser of a
        // colours file, "Przywróć Domyślne" (F2, Alt+D) asks first (Esc: Nie).
        {M,
         "TKoloryKoszt",
         {"menu:alt+k", "u", "k"},
         "*",
         false,
         {{"Tab", "", {}},
          {"alt+w", "QColorDialog", {"Escape"}},
          {"alt+i", "QColorDialog", {"Escape"}},
          {"alt+z", "TXZapiszWyslij", {"Escape"}},
          {"z", "TXZapiszWyslij", {"Escape"}},
          {"alt+c", "TExplorerDlg|Wybór pliku z kolorami kosztorysu", {"Escape"}},
          {"c", "TExplorerDlg|Wybór pliku z kolorami kosztorysu", {"Escape"}},
          {"F2", "TMsgOkienko|Uwaga|", {"Escape"}},
          {"alt+d", "TMsgOkienko|Uwaga|", {"Escape"}}},
         {},
         {"Escape"}},
        // A background colour chosen in its box (Up: white) and Enter: the colours are taken
        // without the question that Esc asks after a change.
        {M, "TKoloryKoszt", {"menu:alt+k", "u", "k"}, "*", false, {{"Tab", "", {}}}, {}, {"Up", "Return"}},
        {M,
         "TWydrukiOpcje",
         {"menu:alt+k", "u", "w"},
         "*",
         false,
         {{"Tab", "", {}}, {"alt+t", "", {}}},
         {},
         {"Escape"}},
        {M, "TKosztPoziomy", {"menu:alt+k", "u", "p"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape", "Return"}},
        // Rozliczenia > Inwestycje: "&Inwestycje" shares its key with "&Internet", Alt+I opens the
        // first of them every time. A user without tables starts with a new one: the symbol takes
        // what is typed, Enter goes on to the new table's names (Esc drops the table), and leaving
        // asks whether to keep the new table (Nie). F6 and "Tekst rozporządzenia" (Alt+R) show the
        // regulation, "Tabela wskaźników" (Alt+T) chooses a file of the user's own indicators.
        {M,
         "TWkiInw",
         {"menu:alt+i", "w"},
         "TLurEdit",
         false,
         {{"x", "", {}}, {"pisz:RW", "TLurEdit|-|XRW", {}}, {"Return", "TWkiNazwy|WKI XRW - NAZWY", {"Escape"}}},
         {},
         {"Escape", "Escape", "n"}},
        {M,
         "TWkiPkrb",
         {"menu:alt+i", "r"},
         "TLurEdit",
         false,
         {{"F6", "", {"Escape"}},
          {"alt+r", "TXRtfViewer|Tekst Rozporządzenia MI z 18.05.2004 r.", {"Escape"}},
          {"x", "", {}},
          {"pisz:RW", "TLurEdit|-|XRW", {}},
          {"Return", "TWkiNazwy|PKRB XRW - NAZWY", {"Escape"}}},
         {},
         {"Escape", "Escape", "n"}},
        {M,
         "TWkiPkpp",
         {"menu:alt+i", "p"},
         "TLurEdit",
         false,
         {{"F6", "", {"Escape"}},
          {"alt+r", "TXRtfViewer|Tekst Rozporządzenia MI z 18.05.2004 r.", {"Escape"}},
          {"alt+t", "TExplorerDlg|Wybierz własną tabelę wskaźników PKPP", {"Escape"}},
          {"x", "", {}},
          {"pisz:RW", "TLurEdit|-|XRW", {}},
          {"Return", "TWkiNazwy|PKPP XRW - NAZWY", {"Escape"}}},
         {},
         {"Escape", "Escape", "n"}},
        // A new estimate copied from a template (Kosztorysy > Nowy, "Kopiowanie ze &wzorca"
        // ticked before the symbol): the table's estimate, saved (Ctrl+S), is the template, marked
        // by the Enter after its symbol and copied by the next; its prices are copied too (Tak),
        // and it is still open (Tak): the list of the groups copied shows: Enter edits the group's
        // symbol (Esc drops the edit), F8 refuses to delete the only group. Esc goes back to the
        // template's symbol, then to the new symbol, then closes the new estimate's window.
        {M,
         "TKosztWzorzec",
         {"ctrl+s", "menu:alt+k", "n", "czekaj:TKosztorys/edSym", "alt+w", "pisz:XRW00009", "Return",
          "czekaj:TKosztorys/edSymWzorzec", "pisz:XRW00001", "Return", "Return", "pytanie", "pytanie"},
         "grid",
         true,
         {{"Return", "TKosztWzorzec|QLineEdit|ed|", {"!Escape"}}, {"F8", "TMsgOkienko|Błąd|", {"Return"}}},
         {},
         {"Escape", "Escape", "Escape"}},
        // Pomoc > O Programie, closed by Esc and by its "OK" (Enter).
        {M, "TAboutForm", {"menu:alt+p", "o"}, "*", false, {}, {}, {"Escape"}},
        {M, "TAboutForm", {"menu:alt+p", "o"}, "*", false, {}, {}, {"Return"}},
        // A composite element of the user's own from the estimate: the group gets a reference unit
        // first (Enter on its row, unit 050, quantity 1), then Ctrl+C, "Zaznaczanie pozycji do
        // utworzenia &elementu scalonego" marks it and opens the composite elements, where a new
        // element's whole symbol (its "+" added) lists what it takes from the estimate. Enter
        // accepts the list (the group's name and unit) and writes the element, Esc leaves the
        // composite elements. The estimate may stay in its marking, so the row is the last of its
        // start.
        {M,
         "TKnrWklej",
         {"ctrl+Home", "Down", "Return", "Return", "Return", "pisz:050", "pisz:1", "Return", "czekaj:TKosztorys/grid",
          "ctrl+c", "e", "czekaj:TKnrNScal/edSymbol", "pisz:A99901010101", "Return"},
         "grid",
         true,
         {},
         {},
         {"Return", "Escape", "Escape", "Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         true},
    };
    return c;
}

}  // namespace lurax::test
