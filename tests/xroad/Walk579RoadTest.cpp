// The estimate window walked through the X server with a window manager: its captions, the
// update panel and the hint bar per row, a second window, closing with and without changes
// and where the keyboard lands after each.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace walk579 {

// The walk's runs, named so that they are picked out together.
class Walk579 : public XRoadTest {};

// The hint and the enabled state of a key button, as the probe gives them ("hint|wl").
::testing::AssertionResult Przycisk(TXRoad& x, const std::string& nazwa, const std::string& podpowiedz, bool wl) {
    return x.CzekajNa("podpowiedz-kontrolki " + nazwa, podpowiedz + (wl ? "|wl" : "|wyl"), 5000);
}

// The update panel follows the row: the header, group and position rows each give their key
// text and the buttons that act on them.
TEST_F(Walk579, EstimateWindowFollowsTheRowAndClosesAsked) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "pliszka");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->CzekajNa("okna", "TKosztorys|Kosztorys: XRW-00-001\n"));
    EXPECT_TRUE(x->CzekajNa("napis pCapMain", "Kosztorys:|widoczny"));
    EXPECT_TRUE(x->CzekajNa("napis pCapSymbol", "XRW-00-001|widoczny"));
    EXPECT_TRUE(x->CzekajNa("napis pCapTryb", "AKTUALIZACJA|widoczny"));
    EXPECT_TRUE(x->CzekajNa("napis pCapTypKoszt", " Typ kosztorysu:  ")) << x->Sonda("napis pCapTypKoszt");
    EXPECT_TRUE(x->CzekajNa("napis pCapTypKoszt", "|widoczny"));

    struct {
        const char* klawisz;
        const char* pasek;
        const char* popraw;
        const char* dodaj;
        const char* usun;
        bool modyf;
    } const wiersze[] = {
        {"ctrl+Home", "|Enter - Parametry ekon.-techn.    F7 - Nowy dział (grupa)|",
         "Enter - Poprawianie nagłówka kosztorysu", "F7 - Dopisanie nowego działu (grupy)", "", false},
        {"Down", "|F7 - Dopisanie nowego działu (grupy)   Shift+F7 - Podgrupa|",
         "Enter - Poprawianie symbolu/nazwy działu (grupy)",
         "F7 - Dopisanie nowego działu (grupy) Shift+F7 - Dopisanie nowej podgrupy", "F8 - Usunięcie całej grupy",
         false},
        {"Down", "|F7 - Dopisanie nowej pozycji   Shift+F6 - Wprowadzenie opisu pozycji|",
         "Enter - Poprawianie pozycji", "F7 - Dopisanie nowej pozycji Shift+F7 - Dopisanie na podstawie pozycji ATH",
         "F8 - Usunięcie pozycji", true},
    };
    for (const auto& w : wiersze) {
        SCOPED_TRACE(w.pasek);
        x->Klawisz(w.klawisz);
        ASSERT_TRUE(x->CzekajNa("podpowiedz", w.pasek, 5000));
        EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
        EXPECT_TRUE(Przycisk(*x, "bAktPopraw", w.popraw, true));
        EXPECT_TRUE(Przycisk(*x, "bAktDodaj", w.dodaj, true));
        EXPECT_TRUE(Przycisk(*x, "bAktUsun", w.usun, *w.usun != 0));
        EXPECT_TRUE(
            Przycisk(*x, "bAktModyf", "F5 - Modyfikacja zawartości pozycji (nakładów, ceny robót itp.)", w.modyf));
    }

    // A resource of the expanded position.
    x->Klawisz("Right");
    x->Klawisz("Down");
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "|F7 - Dopisanie nowego środka|", 5000));
    EXPECT_TRUE(Przycisk(*x, "bAktPopraw", "Enter - Poprawianie środka", true));
    EXPECT_TRUE(Przycisk(*x, "bAktUsun", "F8 - Usunięcie środka", true));
    x->Klawisz("Left");
    ASSERT_TRUE(x->CzekajNa("siatka grid", "wiersz=2 "));

    // Ctrl+F4 while a row is being added ends only the adding: the window stays.
    x->Klawisz("F7");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=4 "));
    x->Klawisz("ctrl+F4");
    ASSERT_TRUE(x->CzekajNa("edytor", "brak"));
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("kosztorysy", "symbol=XRW00001 tryb=32 aktywne=1\n"));
    EXPECT_TRUE(x->CzekajNa("modal", "-||", 1000));

    // F4 opens a second estimate window at the choice of estimates; Esc closes it and the
    // keyboard goes back to the first window's row.
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    EXPECT_TRUE(x->CzekajNa("kosztorysy", "symbol=- tryb=10 aktywne=1\nsymbol=XRW00001 tryb=32 aktywne=0\n"))
        << x->Sonda("kosztorysy");
    EXPECT_TRUE(x->CzekajNa("napis pCapMain", "Wybór kosztorysu|widoczny"));
    EXPECT_TRUE(x->CzekajNa("napis pCapTryb2", " : pliszka|widoczny")) << x->Sonda("napis pCapTryb2");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorysy", "symbol=XRW00001 tryb=32 aktywne=1\n"));
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("siatka grid", "wiersz=2 "));

    // Esc on a new estimate asks whether to save it; Anuluj keeps it open at its row.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Zamykanie kosztorysu XRW-00-001|"));
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Czy chcesz zapisać ten nowy kosztorys ?")) << x->Sonda("tekst lbl");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("kosztorysy", "symbol=XRW00001 tryb=32 aktywne=1\n"));

    // "Tylko zapisz" saves and keeps it open; a second Esc then closes it without a question,
    // and the window opened straight on the new estimate goes with it.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Zamykanie kosztorysu XRW-00-001|"));
    x->Klawisz("alt+z");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
    // Saved: nothing is left to undo.
    EXPECT_TRUE(Przycisk(*x, "bAktCofnij", "Alt+Backspace - Cofnięcie ostatnich operacji", false));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorysy", "brak"));
    EXPECT_TRUE(x->CzekajNa("modal", "-||", 1000));
    EXPECT_TRUE(x->CzekajNa("aktywne", "TMainForm"));

    // Opened from the choice: a change, then Esc and Tak saves it and goes back to the choice
    // with the keyboard in the tree; Esc there closes the window.
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("End");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    ASSERT_TRUE(x->CzekajNa("kosztorys", "P|"));
    x->Klawisz("ctrl+End");
    x->Klawisz("F8");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    ASSERT_TRUE(x->CzekajNa("kosztorys", "G|1|Grupa\n"));
    EXPECT_EQ(x->Sonda("kosztorys").find("P|"), std::string::npos) << x->Sonda("kosztorys");
    // Ctrl+F4 asks as Esc does; Anuluj keeps the window with its row.
    x->Klawisz("ctrl+F4");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Zamykanie kosztorysu XRW-00-001|"));
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Czy chcesz zachować dokonane zmiany ?")) << x->Sonda("tekst lbl");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("kosztorysy", "symbol=XRW00001 tryb=32 aktywne=1\n"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Zamykanie kosztorysu XRW-00-001|"));
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Czy chcesz zachować dokonane zmiany ?")) << x->Sonda("tekst lbl");
    x->Klawisz("alt+t");
    ASSERT_TRUE(x->CzekajNa("kosztorysy", "symbol=- tryb=10 aktywne=1\n"));
    EXPECT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorysy", "brak"));
    EXPECT_TRUE(x->CzekajNa("aktywne", "TMainForm"));
}

// The norm symbol typed in Normy > Normy proste: the first position takes only a catalogue
// letter (upper-cased) or moves a digit on, "=" at the end is the "+" of an own norm. Then
// the estimate's reference units edited in place: the number field left backwards skips the
// name nobody types, Esc in a new row goes back to its first field before it gives up.
TEST_F(Walk579, NormSymbolAndCellEditorKeys) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kos");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
    ASSERT_TRUE(x->CzekajNa("tekst edSymbol", "_201-__-__-__-___|"));
    x->Pisz("x");
    x->Pisz("k");
    EXPECT_TRUE(x->CzekajNa("tekst edSymbol", "K201-__-__-__-___|", 5000));
    x->Klawisz("ctrl+a");
    x->Pisz("2");
    EXPECT_TRUE(x->CzekajNa("tekst edSymbol", "_2__-__-__-__-___|", 5000));
    x->Pisz("0201030200=");
    EXPECT_TRUE(x->CzekajNa("tekst edSymbol", "_202-01-03-02-00+|", 5000));
    for (int i = 0; i < 3 && !x->FokusW("TMainForm", "*", 2000); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TMainForm", "*"));

    NowyKosztorys(*x, "XRW00004");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+Home");
    x->Klawisz("Return");
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid"));
    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurEdit"));
    // The code's mask filled moves on to the quantity.
    x->Pisz("020");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurLiczba"));
    // The first Left drops the selection, the second leaves the field for the code.
    x->Klawisz("Left");
    x->Klawisz("Left");
    EXPECT_TRUE(x->FokusW("TKosztJednOdn", "TLurEdit"));
    EXPECT_TRUE(x->CzekajNa("fokus", "|020\n")) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurLiczba"));
    x->Pisz("5");
    // Esc in the quantity of a new row: back to its code, the row still open.
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztJednOdn", "TLurEdit"));
    EXPECT_TRUE(x->CzekajNa("okna", "TKosztJednOdn", 1000));
    // Esc in the code gives the row up: the grid without it.
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid"));
    EXPECT_EQ(x->Sonda("wiersze").find("020|"), std::string::npos) << x->Sonda("wiersze");
    // Typed through, Enter in the last field takes the row.
    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurEdit"));
    x->Pisz("020");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurLiczba"));
    x->Pisz("5");
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid"));
    EXPECT_TRUE(x->CzekajNa("wiersze", "020|szt"));
}

// A left click in the middle of a control of the window with the keyboard.
::testing::AssertionResult Kliknij(TXRoad& x, const std::string& nazwa) {
    int px = 0, py = 0;
    if (!SrodekKontrolki(x, nazwa, px, py)) return ::testing::AssertionFailure() << nazwa << " is not shown";
    x.Klik(px, py);
    return ::testing::AssertionSuccess();
}

// The printout's styles (options, "Zmiana wyglądu wydruku"): "Zapisz" asks for the sheet's
// file name, refusing the characters no file name takes and an empty name, and asks before
// it writes over a sheet; "Wczytaj" looks for sheets where the last one went.
TEST_F(Walk579, StyleSheetSavedThroughTheFileNameBox) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "czapla");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00005", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PokazWydruk(*x));
    x->Klawisz("F3");
    ASSERT_TRUE(x->FokusW("TWydrukiOpcje", "*"));
    x->Klawisz("alt+m");
    ASSERT_TRUE(x->CzekajNa("tekst btnStyle", "|widoczny"));
    ASSERT_TRUE(Kliknij(*x, "btnStyle"));
    ASSERT_TRUE(x->FokusW("TWydrukiStyle", "*"));
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Wskaż myszką element do zmiany czcionki i koloru"));

    ASSERT_TRUE(Kliknij(*x, "btnZapisz"));
    ASSERT_TRUE(x->CzekajNa("fokus", "|TLurEdit|edPlik|"));
    const std::string katalog = x->Sonda("tekst edKatalog");
    x->Pisz("a?b.c");
    EXPECT_TRUE(x->CzekajNa("tekst edPlik", "abc|", 3000));
    x->Klawisz("ctrl+a");
    x->Klawisz("BackSpace");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|BŁĄD !|"));
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Uzupełnij nazwę pliku|"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TLurEdit|edPlik|"));
    x->Pisz("moje");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TWydrukiStyle", "*"));
    const std::string folder = katalog.substr(0, katalog.find('|'));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "moje.sty")) << folder;

    // The same name again: asked, and Nie leaves the box open with the name.
    ASSERT_TRUE(Kliknij(*x, "btnZapisz"));
    ASSERT_TRUE(x->CzekajNa("fokus", "|TLurEdit|edPlik|"));
    x->Klawisz("ctrl+a");
    x->Pisz("moje");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Potwierdź|"));
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "już istnieje. Czy mam go pokryć?|")) << x->Sonda("tekst lbl");
    x->Klawisz("alt+n");
    EXPECT_TRUE(x->CzekajNa("fokus", "|TLurEdit|edPlik|"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TWydrukiStyle", "*"));

    ASSERT_TRUE(Kliknij(*x, "btnWczytaj"));
    ASSERT_TRUE(x->CzekajNa("modal", "TExplorerDlg|"));
    EXPECT_TRUE(x->CzekajNa("wybor", "katalog=" + folder)) << x->Sonda("wybor");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TWydrukiStyle", "*"));
    x->Klawisz("alt+a");
    EXPECT_TRUE(x->FokusW("TWydrukiOpcje", "*"));
}

// The page editor (F4 at the printout) from its first block to that block's text, the
// keyboard in it.
::testing::AssertionResult DoTekstuBloku(TXRoad& x) {
    if (auto r = PokazWydruk(x); !r) return r;
    x.Klawisz("F4");
    if (auto r = x.FokusW("TEdytorStrony", "*"); !r) return r;
    x.Klawisz("Tab");
    if (auto r = x.CzekajNa("fokus", "|TPanelEx|blok", 5000); !r) return r;
    x.Klawisz("Return");
    return x.CzekajNa("fokus", "|mText", 8000);
}

// A title changed in the page editor is the estimate's own template: saved with the estimate,
// it is the one the page editor shows when the estimate is opened again.
TEST_F(Walk579, ChangedTemplateStaysWithTheEstimate) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "mewa");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00006", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(DoTekstuBloku(*x));
    x->Klawisz("ctrl+End");
    x->Pisz("QWZ");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Na pewno?", 8000)) << x->Sonda("modal");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 8000)) << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Zapisać ?", 8000)) << x->Sonda("modal");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    ASSERT_TRUE(WrocDoWierszy(*x));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Zamykanie kosztorysu XRW-00-006|"));
    x->Klawisz("alt+t");
    ASSERT_TRUE(x->CzekajNa("kosztorysy", "brak"));

    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("End");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    ASSERT_TRUE(DoTekstuBloku(*x));
    EXPECT_TRUE(x->CzekajNa("fokus", "QWZ", 5000)) << x->Fokus();
}

// Okna > Rozmieść sąsiadująco: a second view of the estimate in a strip beside its window,
// its caption telling it apart. In the strip rows are picked, not edited: F7 acts on no row,
// Enter only on the header and group rows. Esc closes the view without a question (it never
// saves) and the keyboard goes back to the estimate's own window.
TEST_F(Walk579, SecondViewBesideTheEstimate) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "gil");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00007", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+o"));
    x->Klawisz("r");
    ASSERT_TRUE(x->CzekajNa("kosztorysy", "symbol=XRW00007 tryb=32 aktywne=1\nsymbol=XRW00007 tryb=32 aktywne=0\n"));
    EXPECT_TRUE(x->CzekajNa("okna", "TKosztorys|Kosztorys: XRW-00-007 Kopia\n")) << x->Sonda("okna");
    EXPECT_TRUE(x->CzekajNa("okna", "TKosztorys|Kosztorys: XRW-00-007\n"));
    for (int i = 0; i < 3 && !x->CzekajNa("napis pCapSymbol", "XRW-00-007 Kopia|", 1500); ++i) x->Klawisz("ctrl+Tab");
    ASSERT_TRUE(x->CzekajNa("napis pCapSymbol", "XRW-00-007 Kopia|widoczny"));
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    ASSERT_TRUE(x->CzekajNa("prostokat formularz", " 240 ")) << x->Sonda("prostokat formularz");
    const struct {
        const char* klawisz;
        bool popraw;
    } wiersze[] = {{"ctrl+Home", true}, {"Down", true}, {"Down", false}};
    for (int w = 0; w < 3; ++w) {
        SCOPED_TRACE(w);
        x->Klawisz(wiersze[w].klawisz);
        ASSERT_TRUE(x->CzekajNa("siatka grid", "wiersz=" + std::to_string(w) + " "));
        EXPECT_TRUE(x->CzekajNa("podpowiedz-kontrolki bAktPopraw", wiersze[w].popraw ? "|wl\n" : "|wyl\n", 5000));
        EXPECT_TRUE(x->CzekajNa("podpowiedz-kontrolki bAktDodaj", "|wyl\n", 5000));
    }
    // The key of a button that is off does nothing.
    x->Klawisz("F7");
    EXPECT_FALSE(x->CzekajNa("edytor", "rodzaj=", 2000));
    EXPECT_TRUE(x->CzekajNa("siatka grid", "wiersz=2 "));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorysy", "symbol=XRW00007 tryb=32 aktywne=1\n"));
    EXPECT_TRUE(x->CzekajNa("modal", "-||", 1000));
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("okna", "TKosztorys|Kosztorys: XRW-00-007\n"));
    EXPECT_TRUE(x->CzekajNa("napis pCapSymbol", "XRW-00-007|widoczny"));
}

// The limit (L) of an estimate made a bill of quantities, F5: the one-line box asks for the text to find; Enter on an
// empty box does nothing, a text not found is said so, and Esc gives the search up.
TEST_F(Walk579, SearchTextBoxOfTheLimit) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "drozd");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00008", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    // A bill of quantities lists its resources in the limit.
    x->Klawisz("alt+t");
    ASSERT_TRUE(x->FokusW("TKosztTyp", "*"));
    x->Klawisz("alt+p");
    x->Klawisz("Return");
    if (x->FokusW("TMsgOkienko", "*", 5000)) x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztLimit", "*"));
    x->Klawisz("F5");
    ASSERT_TRUE(x->CzekajNa("modal", "TXEdytuj|Szukanie|"));
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Podaj szukany symbol/nazwę:|"));
    ASSERT_TRUE(x->CzekajNa("fokus", "|TLurEdit|edit|"));
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("modal", "TXEdytuj|Szukanie|", 1000));
    x->Pisz("zzz");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Szukanie|"));
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Nic takiego nie znaleziono.|"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    EXPECT_TRUE(x->FokusW("TKosztLimit", "*"));
    x->Klawisz("F5");
    ASSERT_TRUE(x->CzekajNa("modal", "TXEdytuj|Szukanie|"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    EXPECT_TRUE(x->FokusW("TKosztLimit", "*"));
}

}  // namespace walk579
}  // namespace
}  // namespace lurax::test
