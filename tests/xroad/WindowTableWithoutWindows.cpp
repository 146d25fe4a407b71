// The window table's rows of the windows that open only with every other window closed: no
// estimate is open, the rows start and end at the main window.
#include "WindowTable.h"

namespace lurax::test {

TCzescTabeli WierszeBezOkien() {
    TCzescTabeli c;
    c.wiersze = {
        // With no other window open (E): Normy > Usuwanie blokowe, the block deletion of the
        // user's own norms; in the estimate selection's archiving (F9) the button "Przejdź do
        // Archiwum" (it has no key), which asks first and then closes the selection. Both go back
        // to the main window. The block deletion's "Dalej" (Enter) names what is missing: the
        // catalogue, then (its Alt letters untick NORMA and NAZNORM, though the main menu
        // underlines the same letters) the tables; with both it asks, and "n" keeps everything.
        // The archive's Enter and F8 say that no estimate is marked, F5 searches the archive. F4 in
        // the block deletion's symbol (its hint advertises it) opens the norms to pick from.
        {E,
         "TKnrUsuwBlok",
         {"menu:alt+n", "b"},
         "edSymbOd",
         false,
         {{"F4", "TKnrNormy", {"Escape"}},
          {"Return", "sonda:tekst lbl=Musisz podać co najmniej", {"Return"}},
          {"alt+n", "sonda:zaznaczony NORMA=nie", {}},
          {"alt+a", "sonda:zaznaczony NAZNORM, NAZWY=nie", {}},
          {"alt+o", "sonda:fokus=TKnrUsuwBlok|TLurNorma|edSymbOd", {}},
          {"pisz:A999", "sonda:tekst edSymbOd=A999", {}},
          {"Return", "sonda:tekst lbl=Nie zaznaczono żadnego ze zbiorów", {"Return"}},
          {"alt+n", "sonda:zaznaczony NORMA=tak", {}},
          {"Return", "sonda:tekst lbl=Czy na pewno usunąć wybrany zakres norm", {"n"}},
          {"alt+p", "sonda:zaznaczony NOPIS, OPISY=tak", {}},
          {"alt+s", "sonda:zaznaczony NORSM=tak", {}},
          {"Tab", "", {}},
          {"alt+z", "", {}}},
         {},
         {"Escape"},
         "TMainForm",
         "*"},
        {E,
         "TInstArch",
         {"menu:alt+k", "o", "czekaj:TKosztorys", "F9", "klik:bWybWyswietlArch", "pytanie"},
         "*",
         false,
         {{"Return", "sonda:tekst lbl=Nie zaznaczono żadnego kosztorysu", {"Return"}},
          {"F8", "sonda:tekst lbl=Nie zaznaczono żadnego kosztorysu", {"Return"}},
          {"F5", "TKosztSzukaj", {"Escape"}},
          {"alt+a", "", {}}},
         {},
         {"Escape"},
         "TMainForm",
         "*",
         nullptr,
         false,
         {},
         nullptr,
         "its tree of the archive's estimates opens with none chosen"},
        // Administracja > Skojarzenia plików: Space ticks the estimates' files, "Akceptuj" (Enter)
        // makes the program their default in the run's own mimeapps.list; opened again the tick is
        // kept, and Esc leaves without a change.
        {E,
         "TInstRozsz",
         {"menu:alt+a", "s"},
         "cbLUR",
         false,
         {{"space", "sonda:zaznaczony cbLUR=tak", {}}},
         {},
         {"Return"},
         "TMainForm",
         "*",
         nullptr,
         false,
         {"zaznaczony cbLUR=nie"},
         "config/mimeapps.list=application/x-zenoliks-kosztorys=lurax.desktop;"},
        {E,
         "TInstRozsz",
         {"menu:alt+a", "s"},
         "cbLUR",
         false,
         {},
         {},
         {"Escape"},
         "TMainForm",
         "*",
         nullptr,
         false,
         {"zaznaczony cbLUR=tak", "zaznaczony cbLUZ=nie"},
         "data/applications/lurax.desktop=MimeType=application/x-zenoliks-kosztorys;"},
        // Cenniki > Intercenbud without the outside client: the window says why and stays with its
        // settings. "Zmiana ustawień" (Alt+U) shows them and Esc hides them; Enter with no source
        // set up shows them too. A login typed and accepted (Enter) reopens the source, which
        // cannot be reached and says so; the search (Enter) says the same, and the window stays.
        {E,
         "TCenICB",
         {"menu:alt+c", "i", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", "pytanie"},
         "edNazwa",
         false,
         {{"alt+u", "sonda:okna=InterCenBud - Ustawienia", {"!Escape"}},
          {"Return", "sonda:fokus=edUzytkownik", {}},
          {"pisz:jan", "sonda:tekst edUzytkownik=jan", {}},
          {"Tab", "sonda:fokus=edHaslo", {}},
          {"pisz:tajne", "sonda:tekst edHaslo=tajne", {}},
          {"Return", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", {"Return"}},
          {"Return", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", {"Return"}}},
         {{"edNazwa", {}, "cement", "Tab", "cement"}},
         {"Escape"},
         "TMainForm",
         "*"},
        // Opened again it keeps the login; the local source is chosen by the keyboard (Shift+Tab
        // to the radio buttons, Left) with a price file that is not there: accepted, the source
        // cannot be opened and says so; the search asks for the settings again.
        {E,
         "TCenICB",
         {"menu:alt+c", "i", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", "pytanie"},
         "edNazwa",
         false,
         {{"alt+u", "sonda:tekst edUzytkownik=jan", {}},
          {"shift+Tab", "sonda:fokus=rbInternet", {}},
          {"Left", "sonda:zaznaczony rbLokalnie=tak", {}},
          {"Tab", "sonda:fokus=edPlik", {}},
          {"pisz:/nie/ma/baza.icb", "sonda:tekst edPlik=/nie/ma/baza.icb", {}},
          {"Return", "sonda:tekst lbl=Korzystanie z Intercenbudu niemożliwe", {"Return"}},
          {"Return", "sonda:fokus=edPlik", {}}},
         {},
         {"Escape", "Escape"},
         "TMainForm",
         "*",
         nullptr,
         false,
         {"tekst lblZrodlo=Wyszukiwanie w bazie internetowej:"}},
    };
    // The letters on the keys of "M", "S" and "Zmiana ustawień" act in the results list; in the
    // criteria, which hold the keyboard otherwise, they are typed.
    const char* wyniki = "acts in the results list, which needs the outside price client the road lacks";
    c.pominiete = {
        {"TCenICB", "u", wyniki},
        {"TCenICB", "m", wyniki},
        {"TCenICB", "s", wyniki},
    };
    return c;
}

}  // namespace lurax::test
