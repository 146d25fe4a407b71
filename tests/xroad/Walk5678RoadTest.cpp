// The start panel, the main menu, the estimate's rows and marks, autosave, the reference units,
// the number fields and the pick lists walked through the X server with a window manager, as a
// user goes: every menu item by its Alt letter and the arrows, grey where it has no function;
// an item of the panel under the mouse explains itself; rows marked and unmarked by Insert; a
// quantity multiplied in its field; a unit and a catalogue level chosen from their lists; a
// resource price changed without a question about the own price list; a search hit opening
// the estimate on its row; an estimate changed, left to autosave and stored before the program
// is killed.
#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace walk5678 {

// The runs of this walk, by the name CTest lists them under.
class Walk5678 : public XRoadTest {};

// Points the mouse at a start panel item by its code.
::testing::AssertionResult WskazElement(TXRoad& x, int kod) {
    const std::string m = x.Sonda("miejsce kod:" + std::to_string(kod));
    int l = 0, t = 0, w = 0, h = 0;
    if (std::sscanf(m.c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4 || w <= 0)
        return ::testing::AssertionFailure() << "the start panel shows no item " << kod << ": " << m;
    x.Wskaz(l + w / 2, t + h / 2);
    return ::testing::AssertionSuccess();
}

// Clicks the middle of a start panel item by its code.
::testing::AssertionResult KliknijElement(TXRoad& x, int kod) {
    const std::string m = x.Sonda("miejsce kod:" + std::to_string(kod));
    int l = 0, t = 0, w = 0, h = 0;
    if (std::sscanf(m.c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4 || w <= 0)
        return ::testing::AssertionFailure() << "the start panel shows no item " << kod << ": " << m;
    x.Klik(l + w / 2, t + h / 2);
    return ::testing::AssertionSuccess();
}

// The start panel once the start-up ends: the buttons of the catalogues and estimates
// enabled, those without a function grey, help always on, the login shown. Under the mouse a
// catalogue button and the version explain themselves, an empty recent button says nothing;
// "Ustawienia" opens its small submenu, whose "Kolory ekranowe" opens the colours. The hints
// switch turns the hints off: the menu's check item follows, and the panel greets instead.
TEST_F(Walk5678, StartPanelItemsTheirContextAndSubmenu) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "panelowy");
    if (HasFatalFailure()) return;
    // The start-up goes on after the sign-in window has closed: the catalogues' buttons come
    // on with the catalogues, the items of the menu's commands ("O programie") only once the
    // start-up is over, so each is waited for rather than read from one look at the panel.
    for (const char* p : {"\n201|NOWY|wl\n", "\n202|OTWÓRZ|wl\n", "\n63|Cennik robót|wl\n", "\n81|Faktury|wyl\n",
                          "\n65|Ceny kwartalne|wyl\n", "\n103|Aktualizacja|wyl\n", "\n21|POMOC|wl\n",
                          "\n22|O programie|wl\n", "\n10|panelowy|"})
        EXPECT_TRUE(x->CzekajNa("panel", p)) << p << " in\n" << x->Sonda("panel");
    const std::string panel = x->Sonda("panel");
    EXPECT_EQ(panel.find("\n231|"), std::string::npos) << "the submenus are closed:\n" << panel;
    // The panel draws its captions without an underlined letter: the menu bar's letters are
    // the only ones the main window shows, so Alt+N opens "Normy", twice.
    EXPECT_EQ(panel.find('&'), std::string::npos) << panel;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(x->Menu("alt+n"));
        EXPECT_TRUE(x->CzekajNa("menu", "Normy proste", 3000)) << x->Sonda("menu");
        x->Klawisz("Escape");
        EXPECT_TRUE(x->CzekajNa("modal", "-||-\n", 5000)) << x->Sonda("modal");
    }

    ASSERT_TRUE(WskazElement(*x, 63));
    EXPECT_TRUE(x->CzekajNa("panel", "kontekst=Cenniki - CENNIK ROBÓT:", 5000)) << x->Sonda("panel");
    ASSERT_TRUE(WskazElement(*x, 1));
    EXPECT_TRUE(x->CzekajNa("panel", "kontekst=To jest dokładny numer wersji programu.", 5000)) << x->Sonda("panel");
    ASSERT_TRUE(WskazElement(*x, 211));
    EXPECT_TRUE(x->CzekajNa("panel", "kontekst=\n", 5000)) << x->Sonda("panel");

    ASSERT_TRUE(KliknijElement(*x, 220));
    EXPECT_TRUE(x->CzekajNa("panel", "\n234|Kolory ekranowe|wl\n", 5000)) << x->Sonda("panel");
    ASSERT_TRUE(KliknijElement(*x, 234));
    EXPECT_TRUE(x->FokusW("TKoloryKoszt", "*", 10000)) << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);

    ASSERT_TRUE(KliknijElement(*x, 28));
    ASSERT_TRUE(WskazElement(*x, 211));
    EXPECT_TRUE(x->CzekajNa("panel", "kontekst=Wita Państwa ", 5000)) << x->Sonda("panel");
    ASSERT_TRUE(x->Menu("alt+p"));
    EXPECT_TRUE(x->CzekajNa("menu", "\nWyświetlaj podpowiedzi|wl|nie\n", 3000)) << x->Sonda("menu");
    x->Klawisz("Escape");
}

// The items of the open menu must hold every line of `linie` ("caption|wl" or "caption|wyl").
::testing::AssertionResult MenuMa(TXRoad& x, const std::vector<std::string>& linie) {
    std::string m;
    for (int proba = 0; proba < 20; ++proba) {
        m = x.Sonda("menu");
        bool wszystkie = true;
        for (const std::string& l : linie) wszystkie = wszystkie && m.find("\n" + l + "\n") != std::string::npos;
        if (wszystkie) return ::testing::AssertionSuccess();
        QThread::msleep(100);
    }
    return ::testing::AssertionFailure() << "the menu shows:\n" << m;
}

// Every menu of the bar opened by Alt+K and walked with Right: the items without a function
// grey, the others not. The commands act: a window opens from its letter, block deletion
// refuses while a window is open, the norms' level selector chooses by a digit, the "MENU"
// toggle (reached by Left) hides the windows and
// brings them back, Alt+I opens "Inwestycje" (the first of the two menus with that letter),
// the hidden hints' reset asks first, "O Programie" opens by its letter.
TEST_F(Walk5678, MainMenuByAltLettersAndArrows) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "menuowy");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    EXPECT_TRUE(MenuMa(*x, {"Nowy|wl", "Otwórz|wl", "Ostatnie|wl|>", "Ustawienia|wl|>"}));
    const std::vector<std::vector<std::string>> dalej = {
        {"Wykonawcze|wl", "Faktury|wyl", "Kartoteka|wyl"},
        {"WKI|wl", "PKRB|wl", "PKPP|wl"},
        {"Nazwy norm|wl", "Normy proste|wl", "Elementy scalone|wl", "Wykopy|wl", "Usuwanie blokowe|wl",
         "Wykaz powiązań KNR|wl"},
        {"Materiały|wl", "Sprzęt|wl", "Cennik robót|wl", "Elementy scalone|wl", "Ceny kwartalne|wyl",
         "Stawki robocizny|wl", "Narzuty kosztów|wl", "Intercenbud|wl"},
        {"Skojarzenia plików|wl", "Katalogi|wyl", "Aktualizacja|wyl", "Archiwum|wyl", "Wykopiowanie listy KNR|wyl",
         "Nowy użytkownik|wyl", "Porządkowanie|wyl", "Czyszczenie|wyl"},
        {},  // "Okna": no window open
        {"Strona programu|wl", "Sklep internetowy|wl", "Forum dyskusyjne|wl", "Kontakt poprzez e-mail|wl",
         "Kontakt przez stronę www|wl", "Sprawdź wersję programu|wl"},
        {"Szkółka|wl", "Pomoc|wl", "O Programie|wl", "Zdalna pomoc techniczna|wl", "Wyświetlaj podpowiedzi|wl|tak",
         "Resetuj ukryte podpowiedzi|wl"},
    };
    for (const auto& linie : dalej) {
        x->Klawisz("Right");
        EXPECT_TRUE(MenuMa(*x, linie));
    }
    x->Klawisze({"Escape", "Escape"});
    ASSERT_TRUE(x->CzekajNa("menu", "brak", 3000));

    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "*"));
    // The level selector over the catalogues (F4 in the list): "3" chooses the tables and
    // accepts at once; a level deeper than the next goes one level down (the chapters), and
    // the keyboard stays in the list.
    if (x->CzekajNa("fokus", "|edSymbol|", 1000)) x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "gridWybor"));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "QListWidget"));
    EXPECT_TRUE(x->CzekajNa("lista", "1 - Katalogi|nie\n2 - Rozdziały|nie\n3 - Tablice|nie\n4 - Kolumny|nie\n", 3000))
        << x->Sonda("lista");
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "Wybierz zakres przeglądania", 3000)) << x->Sonda("podpowiedz");
    x->Klawisz("3");
    EXPECT_TRUE(x->FokusW("TKnrNormy", "gridWybor"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "Wybierz rozdział", 3000)) << x->Sonda("podpowiedz");
    const std::string symbol = x->Sonda("tekst edSymbol");
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("b");
    EXPECT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Zamknij najpierw wszystkie okna !|", 5000)) << x->Sonda("modal");
    EXPECT_EQ(x->Sonda("okna").find("TKnrUsuwBlok"), std::string::npos) << x->Sonda("okna");
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TKnrNormy", "*"));

    // "MENU" lies left of "Kosztorysy": the windows go and the start panel has the keyboard,
    // so a key typed there changes nothing of them; the second press brings them back.
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisze({"Left", "Return"});
    ASSERT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("TKnrNormy"), std::string::npos) << x->Sonda("okna");
    x->Pisz("5");
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisze({"Left", "Return"});
    EXPECT_TRUE(x->FokusW("TKnrNormy", "*"));
    EXPECT_EQ(x->Sonda("tekst edSymbol"), symbol);

    // "Inwestycje" and "Internet" share their letter: the first of them opens.
    ASSERT_TRUE(x->Menu("alt+i"));
    EXPECT_TRUE(MenuMa(*x, {"WKI|wl", "PKRB|wl"}));
    x->Klawisze({"Escape", "Escape"});

    // The last item of "Pomoc", which has no letter, by Up: it asks before it acts.
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("Up");
    EXPECT_TRUE(x->CzekajNa("menu", "aktywna=Resetuj ukryte podpowiedzi", 3000)) << x->Sonda("menu");
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Przywracanie ukrytych podpowiedzi|", 5000)) << x->Sonda("modal");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("modal", "-||", 3000)) << x->Sonda("modal");
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("o");
    EXPECT_TRUE(x->FokusW("TAboutForm", "*"));
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKnrNormy", "*"));

    // "Zamknij" by its letter asks, and Tak ends the program.
    x->Klawisz("alt+z");
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Zamykanie programu|", 5000)) << x->Sonda("modal");
    x->Klawisz("Return");
    EXPECT_EQ(x->CzekajNaKoniec(20000), 0);
}

// The estimate's rows as the row map knows them: the current row, then each row's kind and
// mark ("4|z": a marked position).
struct TMapa {
    int wiersz = -1;
    std::vector<std::string> wiersze;
};
TMapa Mapa(TXRoad& x) {
    TMapa m;
    std::istringstream in(x.Sonda("mapa"));
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("wiersz=", 0) == 0) m.wiersz = std::atoi(l.c_str() + 7);
        else if (!l.empty()) m.wiersze.push_back(l);
    }
    return m;
}

// Waits until the row map shows `oczekiwane` at rows 0.. (the rows it names).
::testing::AssertionResult MapaPokazuje(TXRoad& x, const std::vector<std::string>& oczekiwane) {
    TMapa m;
    for (int proba = 0; proba < 30; ++proba) {
        m = Mapa(x);
        if (m.wiersze.size() >= oczekiwane.size() &&
            std::equal(oczekiwane.begin(), oczekiwane.end(), m.wiersze.begin()))
            return ::testing::AssertionSuccess();
        QThread::msleep(100);
    }
    std::string s;
    for (const std::string& w : m.wiersze) s += w + " ";
    return ::testing::AssertionFailure() << "the rows are: " << s;
}

// A new estimate with a catalogue position, its content shown (Right). Insert marks the
// position with its resources and totals (the transport costs and auxiliary materials are
// no resource uses) and starts the marking; Insert again clears it and the marking ends.
// Insert on the group marks it with its position; Insert on a resource then clears that
// resource and everything above it, the other resources stay marked; Esc ends it all.
// The header's reference unit field opens the reference units (F4): F7 edits the main unit
// in place, a code typed (its field full, the quantity follows), a quantity with "." for the
// comma; F7 adds a unit below, whose code
// comes from the unit list (F4) by typing it; F11 makes it the main unit and closes the
// window, and the header's editor shows its quantity. The position's quantity multiplied
// by the operand window ("*", 2, Enter).
TEST_F(Walk5678, EstimateRowsMarksAndNumbers) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wierszowy");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW56781", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MapaPokazuje(*x, {"2|-", "3|-", "4|-"}));
    x->Klawisze({"End", "Right"});
    // Header, group, position, a resource, the labour total, four resources, auxiliary
    // materials, the materials total, transport costs, their total, a resource, ...
    ASSERT_TRUE(MapaPokazuje(
        *x, {"2|-", "3|-", "4|-", "5|-", "12|-", "5|-", "5|-", "5|-", "5|-", "9|-", "13|-", "8|-", "15|-", "5|-"}));
    ASSERT_EQ(Mapa(*x).wiersz, 2);
    x->Klawisz("Insert");
    EXPECT_TRUE(MapaPokazuje(
        *x, {"2|-", "3|-", "4|z", "5|z", "12|z", "5|z", "5|z", "5|z", "5|z", "9|-", "13|z", "8|-", "15|z", "5|z"}));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "Prawy klik - zaznacza", 3000)) << x->Sonda("podpowiedz");
    x->Klawisz("Insert");
    EXPECT_TRUE(MapaPokazuje(*x, {"2|-", "3|-", "4|-", "5|-", "12|-"}));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "F7 - Dopisanie", 3000)) << x->Sonda("podpowiedz");
    x->Klawisze({"Home", "Down", "Insert"});
    EXPECT_TRUE(MapaPokazuje(*x, {"2|-", "3|z", "4|z", "5|z", "12|z"}));
    x->Klawisze({"Home", "Down", "Down", "Down", "Insert"});
    EXPECT_TRUE(MapaPokazuje(*x, {"2|-", "3|-", "4|-", "5|-", "12|-", "5|z", "5|z"}));
    x->Klawisz("Escape");
    EXPECT_TRUE(MapaPokazuje(*x, {"2|-", "3|-", "4|-", "5|-", "12|-", "5|-", "5|-"}));
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    x->Klawisze({"Home", "Return"});
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=2 pole=3", 5000)) << x->Sonda("edytor");
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "|F7 - Dodaj|", 3000)) << x->Sonda("podpowiedz");
    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurEdit"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "|Symbol JM  (F4-Wybór)|", 3000)) << x->Sonda("podpowiedz");
    // The code's three digits fill its field, which then hands on to the quantity.
    x->Pisz("050");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurLiczba"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "|Ilość jednostek|", 3000)) << x->Sonda("podpowiedz");
    x->Pisz("120.5");
    EXPECT_TRUE(x->CzekajNa("fokus", "120,5", 3000)) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid"));
    EXPECT_TRUE(x->CzekajNa("wiersze", "050|m²\n", 3000)) << x->Sonda("wiersze");
    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurEdit"));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurListBox"));
    EXPECT_TRUE(x->CzekajNa("lista", "\n060 - m³|nie\n", 3000)) << x->Sonda("lista");
    x->Pisz("060");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurLiczba"));
    x->Pisz("300");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid"));
    EXPECT_TRUE(x->CzekajNa("wiersze", "050|m²\n060|m³\n", 3000)) << x->Sonda("wiersze");
    x->Klawisz("F11");
    ASSERT_TRUE(x->FokusW("TKosztorys", "*"));
    EXPECT_EQ(x->Sonda("okna").find("TKosztJednOdn"), std::string::npos) << x->Sonda("okna");
    // The header's editor shows the new main unit's quantity.
    EXPECT_TRUE(x->CzekajNa("fokus", "300,000", 3000)) << x->Fokus();
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    x->Klawisze({"Home", "Down", "Down", "Return"});
    for (int i = 0; i < 8 && !x->CzekajNa("edytor", "rodzaj=4 pole=7", 1000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "12,500", 3000)) << x->Fokus();
    x->Klawisz("asterisk");
    ASSERT_TRUE(x->CzekajNa("modal", "|Tkalk", 3000)) << x->Sonda("modal");
    x->Pisz("2");
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("fokus", "25,000", 3000)) << x->Fokus();
    EXPECT_TRUE(x->CzekajNa("modal", "-||-", 3000)) << x->Sonda("modal");
    x->Klawisz("Return");
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("kosztorys", "|25,000\n", 5000)) << x->Sonda("kosztorys");
}

// The resources' prices ("L"): a material's price changed and the prices accepted ("Dalej")
// ask nothing about the own price list (saving own prices is off) and the estimate's total
// follows. F1 in the
// rows shows the help of updating an estimate. The estimate saved and closed; the estimate
// search over the contents finds its position by a fragment of a word, and Enter opens the
// estimate on that position's row.
TEST_F(Walk5678, PriceChangeHelpKeyAndSearchHit) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szukajacy");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRS56781", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->CzekajNa("kosztorys", "ogolem=3641,41\n", 3000)) << x->Sonda("kosztorys");
    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid"));
    x->Klawisze({"Down", "Down", "Down", "Down", "Return"});
    ASSERT_TRUE(x->FokusW("TKosztCeny", "TLurLiczba"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "Podaj cenę materiału", 3000)) << x->Sonda("podpowiedz");
    x->Klawisz("ctrl+a");
    x->Pisz("99");
    // The price, then its mark and its freezing letter, each taken with Enter.
    for (int i = 0; i < 3 && !x->FokusW("TKosztCeny", "grid", 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid"));
    EXPECT_TRUE(x->CzekajNa("modal", "-||-", 2000)) << x->Sonda("modal");
    EXPECT_EQ(x->Sonda("okna").find("cennika własnego"), std::string::npos) << x->Sonda("okna");
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("modal", "-||-", 2000)) << x->Sonda("modal");
    EXPECT_EQ(x->Sonda("kosztorys").find("ogolem=3641,41\n"), std::string::npos) << x->Sonda("kosztorys");

    x->Klawisz("F1");
    ASSERT_TRUE(x->FokusW("TAssist", "*"));
    EXPECT_TRUE(x->CzekajNa("fokus", "|Aktualizacja kosztorysu:", 3000)) << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    x->Klawisz("ctrl+s");
    for (int i = 0; i < 3 && !x->CzekajNa("kosztorys", "brak", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "brak"));
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("F5");
    ASSERT_TRUE(x->FokusW("TKosztSzukaj", "*"));
    if (!x->CzekajNa("przyciski", "przeszukuj treść kosztorysów (wolniej)|tak", 500)) x->Klawisz("alt+t");
    ASSERT_TRUE(x->CzekajNa("przyciski", "przeszukuj treść kosztorysów (wolniej)|tak", 3000)) << x->Sonda("przyciski");
    ASSERT_TRUE(x->FokusW("TKosztSzukaj", "TLurEdit"));
    x->Pisz("cegie");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Enter - Wybór", 10000)) << x->Sonda("podpowiedz");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("mapa", "wiersz=2\n", 5000)) << x->Sonda("mapa");
}

// The minute of autosave passes without a request to the service: the test service must not
// take that for the end of the run.
class Walk5678Autozapis : public XRoadTest {
protected:
    std::vector<std::string> ArgumentySerwisu() const override { return {"--idle-timeout", "600"}; }
};

// Autosave: a new estimate open, the estimate settings (which offer the default 10 minutes)
// set to save every minute; the group renamed; with no key pressed the estimate reaches the
// store a minute later, holding the new name. The program then dies without a word (a power
// cut); signed in again, the estimate stands in the list.
TEST_F(Walk5678Autozapis, AutosaveKeepsAChangeThroughAKill) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "autozapis");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRA56781");
    if (HasFatalFailure()) return;

    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisze({"u", "u"});
    ASSERT_TRUE(x->FokusW("TUstawKoszt", "*"));
    for (int i = 0; i < 7; ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "TUstawKoszt|QSpinBox|edAutozapis|10\n", 3000)) << x->Fokus();
    x->Klawisz("ctrl+a");
    x->Pisz("1");
    x->Klawisze({"Return", "Return", "Return"});
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    QElapsedTimer od;
    od.start();

    x->Klawisze({"Home", "Down", "Return"});
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=3 pole=1", 5000)) << x->Sonda("edytor");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=3 pole=2", 5000)) << x->Sonda("edytor");
    x->Klawisz("ctrl+a");
    x->Pisz("Fundamenty");
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "G|1|Fundamenty\n", 3000)) << x->Sonda("kosztorys");
    const long long zapisy = x->service.Count("Lur_save");

    while (x->service.Count("Lur_save") == zapisy && od.elapsed() < 90000) QThread::msleep(500);
    ASSERT_GT(x->service.Count("Lur_save"), zapisy) << "no autosave " << od.elapsed() << " ms after the setting";
    EXPECT_GT(od.elapsed(), 55000) << "the interval is a minute";
    EXPECT_NE(x->service.LastBody("Lur_save").find("Fundamenty"), std::string::npos);

    x->Zabij();
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    Zaloguj(*x, "autozapis");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    EXPECT_TRUE(x->CzekajNa("drzewo", "\nXRA-56-781\n", 5000)) << x->Sonda("drzewo");
}

}  // namespace walk5678
}  // namespace
}  // namespace lurax::test
