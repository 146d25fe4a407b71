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
        // offered; Down has nowhere to go); Esc closes the search and the keyboard is back in the tree.
        {M,
         "TKosztSzukaj",
         {"menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "F5"},
         "TLurEdit",
         false,
         {{"pisz:XRW", "Wybór", {}}, {"Down", "=", {}}},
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
        // Copying estimates in (F7): Alt+I reads the online account into the tree, Alt+K goes back
        // to the folder on the disk (its folder field takes the first Esc).
        {M,
         "TKosztWykaz",
         {"menu:alt+k", "o", "czekaj:TKosztorys/TKosTree", "F7"},
         "*",
         false,
         {{"alt+i", "sonda:przyciski=Kosztorysy w Internecie (moje konto programu e-LURAX)|tak", {}},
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
        {M,
         "TKoloryKoszt",
         {"menu:alt+k", "u", "k"},
         "*",
         false,
         {{"Tab", "", {}}, {"alt+w", "QColorDialog", {"Escape"}}, {"alt+z", "TXZapiszWyslij", {"Escape"}}},
         {},
         {"Escape"}},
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
        // what is typed, and leaving asks whether to keep the new table (Nie).
        {M, "TWkiInw", {"menu:alt+i", "w"}, "TLurEdit", false, {{"x", "", {}}}, {}, {"Escape", "Escape", "n"}},
        {M,
         "TWkiPkrb",
         {"menu:alt+i", "r"},
         "TLurEdit",
         false,
         {{"F6", "", {"Escape"}}, {"x", "", {}}},
         {},
         {"Escape", "Escape", "n"}},
        {M,
         "TWkiPkpp",
         {"menu:alt+i", "p"},
         "TLurEdit",
         false,
         {{"F6", "", {"Escape"}}, {"x", "", {}}},
         {},
         {"Escape", "Escape", "n"}},
        // A new estimate copied from a template (Kosztorysy > Nowy, "Kopiowanie ze &wzorca"
        // ticked before the symbol): the table's estimate, saved (Ctrl+S), is the template; its
        // prices are copied too (Tak), and it is still open (Tak): the list of the groups copied
        // shows. Esc goes back to the template's symbol, then to the new symbol, then closes the
        // new estimate's window.
        {M,
         "TKosztWzorzec",
         {"ctrl+s", "menu:alt+k", "n", "czekaj:TKosztorys/edSym", "alt+w", "pisz:XRW00009", "Return",
          "czekaj:TKosztorys/edSymWzorzec", "pisz:XRW00001", "Return", "pytanie", "pytanie"},
         "grid",
         true,
         {},
         {},
         {"Escape", "Escape", "Escape"}},
        // Pomoc > O Programie.
        {M, "TAboutForm", {"menu:alt+p", "o"}, "*", false, {}, {}, {"Escape"}},
        // A composite element of the user's own from the estimate: the group gets a reference unit
        // first (Enter on its row, unit 050, quantity 1), then Ctrl+C, "Zaznaczanie pozycji do
        // utworzenia &elementu scalonego" marks it and opens the composite elements, where a new
        // element's whole symbol (its "+" added) lists what it takes from the estimate. Esc leaves
        // the list, the element's unit, the composite elements; the estimate stays in its marking,
        // so the row is the last of its start.
        {M,
         "TKnrWklej",
         {"ctrl+Home", "Down", "Return", "Return", "Return", "pisz:050", "pisz:1", "Return", "czekaj:TKosztorys/grid",
          "ctrl+c", "e", "czekaj:TKnrNScal/edSymbol", "pisz:A99901010101", "Return"},
         "grid",
         true,
         {},
         {},
         {"Escape", "Escape", "Escape", "Escape"},
         "TKosztorys",
         "grid",
         nullptr,
         true},
    };
    c.pominiete = {
        {"TKoloryKoszt", "alt+i", "not yet driven"}, {"TKoloryKoszt", "alt+c", "not yet driven"},
        {"TKoloryKoszt", "alt+d", "not yet driven"}, {"TKosztSzukaj", "alt+t", "not yet driven"},
        {"TKosztWykaz", "Return", "not yet driven"}, {"TKoloryKoszt", "Return", "not yet driven"},
        {"TKoloryKoszt", "z", "not yet driven"},     {"TKoloryKoszt", "c", "not yet driven"},
        {"TKoloryKoszt", "F2", "not yet driven"},    {"TWkiInw", "Return", "not yet driven"},
        {"TWkiPkrb", "Return", "not yet driven"},    {"TWkiPkrb", "alt+r", "not yet driven"},
        {"TWkiPkpp", "Return", "not yet driven"},    {"TWkiPkpp", "alt+r", "not yet driven"},
        {"TWkiPkpp", "alt+t", "not yet driven"},     {"TKosztWzorzec", "Return", "not yet driven"},
        {"TKosztWzorzec", "F8", "not yet driven"},   {"TAboutForm", "Return", "not yet driven"},
        {"TKnrWklej", "Return", "not yet driven"},
    };
    return c;
}

}  // namespace lurax::test
