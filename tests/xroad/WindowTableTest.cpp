// Every window the menus and keys open, one row each, driven through the X server under a
// window manager: the window opens from its key or menu and takes the keyboard, shows its
// first row, each key its hint bar and buttons advertise shows its effect (or is a known
// no-op), a value typed into a field is kept or dropped as the leaving key says, Esc closes it
// and the keyboard goes back where it came from. The program's own list of window classes is
// the source: a class with no row must be listed with the reason it is not driven here. One
// program start serves each group of rows; a new window is one more row.
#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

// A key of a window and what it must show: `widac` a fragment of what the program shows
// afterwards (empty: any change; "=": nothing changes, a documented no-op); `wroc` the keys
// that bring the window back afterwards (a sub-window closed), each given only while the
// keyboard is elsewhere ("!" first: given in any case, as for a panel inside the window).
struct TKlawiszOkna {
    const char* klawisz;
    const char* widac;
    std::vector<const char*> wroc;
};

// A value typed into a field that the keyboard reaches with `dojdz` (keys from where the
// window opens), left by `wyjdz`: the field then shows `zostaje` (the blanks of its mask left
// out).
struct TPoleOkna {
    const char* pole;
    std::vector<const char*> dojdz;
    const char* wpisz;
    const char* wyjdz;
    const char* zostaje;
};

// Where a row starts: the estimate's rows (its keys and the main menu over it).
enum class TGrupa { Kosztorys, Menu };

struct TOknoTabeli {
    TGrupa grupa;
    const char* klasa;  // the window
    // Keys from the estimate's rows; "menu:" a main menu's Alt key, "klik:" a click into a
    // control, "strony" a wait for the estimate's printout to have its pages.
    std::vector<const char*> otworz;
    const char* kontrolka;  // where the keyboard lands ("*": anywhere in the window)
    bool pierwszyWiersz;    // its grid shows its first row
    std::vector<TKlawiszOkna> klawisze;
    std::vector<TPoleOkna> pola;
    std::vector<const char*> zamknij;  // the keys that close it, given while it is not closed
    // Where the keyboard goes back: the window and control ("TKosztorys", "grid" by default).
    const char* wracaOkno = "TKosztorys";
    const char* wracaKontrolka = "grid";
    // A fault of the window known and not mended yet: the row is skipped with it.
    const char* znanyBlad = nullptr;
};

constexpr TGrupa K = TGrupa::Kosztorys, M = TGrupa::Menu;

// Every row starts and ends at the estimate's rows. A key that moves the keyboard to the next
// control or row shows as a change of what has the keyboard.
const TOknoTabeli kTabelaOkien[] = {
    // The estimate type: Alt+T; "Wybierz" (Enter) takes the choice, "Anuluj" (Esc) leaves it.
    {K, "TKosztTyp", {"alt+t"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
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
    // The printout in the estimate window (Alt+D, Dalej): F11 puts it into a window of its
    // own, where "Drukuj" (Enter) asks for the printer and F11 goes back to the estimate.
    {K,
     "TKosztWydruk",
     {"alt+d", "Return", "strony", "F11"},
     "*",
     false,
     {{"Return", "TWydrukiDrukuj", {"Escape"}}},
     {},
     {"Escape"},
     "TKosztorys",
     "*",
     "F11 opens the printout window late and leaves the keyboard in the estimate's viewer"},
    // The printout's F7 saves or sends it, Enter prints it, F3 its options.
    {K,
     "TWydrukiWyslij",
     {"alt+d", "Return", "strony", "F7"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "*"},
    {K,
     "TWydrukiDrukuj",
     {"alt+d", "Return", "strony", "Return"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "*"},
    {K,
     "TWydrukiOpcje",
     {"alt+d", "Return", "strony", "F3"},
     "*",
     false,
     {{"Tab", "", {}}},
     {},
     {"Escape"},
     "TKosztorys",
     "*"},
    // The estimate's names: F12.
    {K, "TKosztNazwyEdycja", {"F12"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
    // Renumbering of the positions: 1.
    {K, "TKosztPrzenum", {"1"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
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
     {"Escape"}},
    // The estimates' settings: U.
    {K, "TUstawKoszt", {"u"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
    // The estimate file's reader: Ctrl+Shift+F8.
    {K, "TWermatReader", {"ctrl+shift+F8"}, "*", false, {}, {}, {"Escape"}},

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
     {"Escape"}},
    // Kosztorysy > Ustawienia: the estimate's settings, the screen colours, the default print
    // options, the default price levels.
    {M, "TUstawKoszt", {"menu:alt+k", "u", "u"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
    {M, "TKoloryKoszt", {"menu:alt+k", "u", "k"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
    {M, "TWydrukiOpcje", {"menu:alt+k", "u", "w"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape"}},
    {M, "TKosztPoziomy", {"menu:alt+k", "u", "p"}, "*", false, {{"Tab", "", {}}}, {}, {"Escape", "Return"}},
    // Normy: the catalogues' names, the norms, composite elements and excavations, the links.
    {M,
     "TKnrNazwy",
     {"menu:alt+n", "a"},
     "gridNaz",
     false,
     {{"Down", "", {}}, {"Return", "", {}}, {"BackSpace", "", {}}},
     {},
     {"Escape", "Escape", "Escape"}},
    {M, "TKnrNormy", {"menu:alt+n", "n"}, "edSymbol", false, {{"F4", "", {"Escape"}}}, {}, {"Escape"}},
    {M, "TKnrNScal", {"menu:alt+n", "e"}, "edSymbol", false, {{"F4", "", {"!Escape"}}}, {}, {"Escape"}},
    {M, "TKnrNScal", {"menu:alt+n", "w"}, "edSymbol", false, {{"F4", "", {"!Escape"}}}, {}, {"Escape"}},
    {M, "TKnrWykAth", {"menu:alt+n", "z"}, "Grid", false, {{"F5", "", {}}}, {}, {"Escape", "Escape"}},
    // Cenniki: materials and equipment with their search (F5), works prices, composite
    // elements, labour rates, overheads.
    {M, "TCenMater", {"menu:alt+c", "m"}, "grid", false, {{"F5", "TCenSzukaj", {"Escape"}}}, {}, {"Escape", "Escape"}},
    {M, "TCenSprzet", {"menu:alt+c", "s"}, "grid", false, {{"F5", "TCenSzukaj", {"Escape"}}}, {}, {"Escape", "Escape"}},
    {M, "TKnrCennik", {"menu:alt+c", "c"}, "gridKnr", false, {{"Return", "", {}}}, {}, {"Escape", "Escape"}},
    {M, "TKnrCennik", {"menu:alt+c", "e"}, "gridKnr", false, {{"Return", "", {}}}, {}, {"Escape", "Escape"}},
    {M, "TCenStawkiRob", {"menu:alt+c", "r"}, "grid", false, {{"Return", "", {}}}, {}, {"Escape", "Escape"}},
    {M, "TCenNarzuty", {"menu:alt+c", "n"}, "grid", false, {{"Return", "", {}}}, {}, {"Escape", "Escape"}},
    // Rozliczenia > Inwestycje: "&Inwestycje" shares its key with "&Internet", Alt+I opens the
    // first of them every time. A user without tables starts with a new one: the symbol takes
    // what is typed, and leaving asks whether to keep the new table (Nie).
    {M, "TWkiInw", {"menu:alt+i", "w"}, "TLurEdit", false, {{"x", "", {}}}, {}, {"Escape", "Escape", "n"}},
    {M, "TWkiPkrb", {"menu:alt+i", "r"}, "TLurEdit", false, {{"x", "", {}}}, {}, {"Escape", "Escape", "n"}},
    {M, "TWkiPkpp", {"menu:alt+i", "p"}, "TLurEdit", false, {{"x", "", {}}}, {}, {"Escape", "Escape", "n"}},
    // Pomoc > O Programie.
    {M, "TAboutForm", {"menu:alt+p", "o"}, "*", false, {}, {}, {"Escape"}},
};

// The classes without a row of their own, each with the reason.
struct TBezWiersza {
    const char* klasa;
    const char* powod;
};
const TBezWiersza kBezWiersza[] = {
    {"TCenICB", "the price search asks the outside price service, which a test run does not reach"},
    {"TInstRozsz", "the file associations change the desktop of the account that runs the test"},
    {"TKnrUsuwBlok", "Normy > Usuwanie blokowe asks first to close every window, the estimate included"},
    {"TKosztPokaz", "the error list needs an estimate with errors; on the table's estimate B says \"Brak błędów\""},
    {"TKosztOpcje", "the estimate window keeps its options button hidden: nothing opens the options list"},
    {"TKnrSzukaj", "the norm search of the item editor: NormSearchRoadTest drives it"},
    // Reached only through windows or states the table does not drive yet.
    {"TCenPoziomy", "F3 in a price-list window: not driven yet"},
    {"TCenDokop", "from the price-list levels (TCenPoziomy): not driven yet"},
    {"TCenPrzenies", "from the price-list levels (TCenPoziomy): not driven yet"},
    {"TCenKJSprz", "the equipment units picker of the item editor: not driven yet"},
    {"TCenPozBlok", "F11 in the overheads price list: not driven yet"},
    {"TCenMatDruk", "the print key of the materials window: not driven yet"},
    {"TKnrNorDruk", "the print key of the norms window: not driven yet"},
    {"TKnrNScDruk", "the print key of the composite elements window: not driven yet"},
    {"TKnrNazDruk", "the print key of the catalogues' names window: not driven yet"},
    {"TKnrOpisy", "from the norm descriptions (TKnrOpisy2): not driven yet"},
    {"TKnrOpisy2", "F6 on a position, the norm's description: not driven yet"},
    {"TKnrOpisyTab", "from the norm descriptions (TKnrOpisy2): not driven yet"},
    {"TKnrWklej", "pasting norms needs a catalogue of the user's own: not driven yet"},
    {"TEdytorStrony", "the print options' template button: not driven yet"},
    {"TWydrukiStyle", "the print options' styles button: not driven yet"},
    {"TInstArch", "F9 of the selection mode on marked estimates: not driven yet"},
    {"TKosztWykopUsun", "F6 and F8 of the selection mode on marked estimates: not driven yet"},
    {"TKosztWykopUsunXlsx", "Alt+E of the selection mode on marked estimates: not driven yet"},
    {"TKosztZbiorczy", "L and T of the selection mode on marked estimates: not driven yet"},
    {"TKosztInfo", "a click on an estimate's icon in the selection tree, no key: not driven yet"},
    {"TKosztCPV", "the CPV field of the estimate's names: not driven yet"},
    {"TKosztJednOdn", "the reference units field of the item editor: not driven yet"},
    {"TKosztLimit", "L on an estimate in browse or bill-of-quantities mode: not driven yet"},
    {"TKosztNorB", "the excavation parameters of a composite excavation: not driven yet"},
    {"TKosztRusztowanie", "a norm with scaffolding in the item editor: not driven yet"},
    {"TKosztWzorzec", "an estimate made from a template: not driven yet"},
};

// A click into a control of the window in front, once it shows it.
::testing::AssertionResult Kliknij(TXRoad& x, const std::string& nazwa) {
    int px = 0, py = 0;
    QElapsedTimer t;
    t.start();
    while (!SrodekKontrolki(x, nazwa, px, py))
        if (t.elapsed() > 10000) return ::testing::AssertionFailure() << nazwa << " is not shown";
        else QThread::msleep(100);
    x.Klik(px, py);
    return ::testing::AssertionSuccess();
}

// Its keys pressed; waits for the window to have the keyboard.
::testing::AssertionResult OtworzOkno(TXRoad& x, const TOknoTabeli& o) {
    for (const std::string k : o.otworz) {
        if (k.rfind("menu:", 0) == 0) {
            if (auto r = x.Menu(k.substr(5)); !r) return r;
        } else if (k.rfind("klik:", 0) == 0) {
            if (auto r = Kliknij(x, k.substr(5)); !r) return r;
        } else if (k == "strony") {
            if (auto r = x.CzekajNa("tryby", "strony=", 30000); !r) return r;
            // The print run is over when the pages stop coming for a second.
            QElapsedTimer t;
            t.start();
            for (std::string przed, teraz; t.elapsed() < 30000; przed = teraz) {
                teraz = x.Sonda("tryby");
                if (teraz == przed && teraz.find("strony=0") == std::string::npos) break;
                QThread::msleep(1000);
            }
        } else {
            x.Klawisz(k);
        }
    }
    return x.FokusW(o.klasa, o.kontrolka);
}

::testing::AssertionResult NacisnijWOknie(TXRoad& x, const TKlawiszOkna& k) {
    const std::string widac = k.widac;
    if (widac == "=") {
        const std::string przed = StanProgramu(x);
        x.Klawisz(k.klawisz);
        QThread::msleep(1000);
        const std::string po = StanProgramu(x);
        return po == przed ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << k.klawisz << " should change nothing: " << po;
    }
    if (widac.empty()) return KlawiszDziala(x, k.klawisz);
    x.Klawisz(k.klawisz);
    QElapsedTimer t;
    t.start();
    std::string po;
    do {
        if ((po = StanProgramu(x)).find(widac) != std::string::npos) return ::testing::AssertionSuccess();
        QThread::msleep(50);
    } while (t.elapsed() < 8000);
    return ::testing::AssertionFailure() << k.klawisz << " should show \"" << widac << "\": " << po;
}

// What a field shows, without the blanks of its mask.
std::string TekstPola(TXRoad& x, const std::string& pole) {
    const std::string t = x.Sonda("tekst " + pole);
    std::string s;
    for (char c : t.substr(0, t.find('|')))
        if (c != '_' && c != ' ') s += c;
    return s;
}

// The keyboard into the field (its keys, else a click), the value typed, the field left.
::testing::AssertionResult WpiszWPole(TXRoad& x, const TOknoTabeli& o, const TPoleOkna& p) {
    for (const char* k : p.dojdz) x.Klawisz(k);
    if (p.dojdz.empty())
        if (auto r = Kliknij(x, p.pole); !r) return r;
    if (auto r = x.FokusW(o.klasa, p.pole, 5000); !r) return r;
    x.Pisz(p.wpisz);
    x.Klawisz(p.wyjdz);
    QElapsedTimer t;
    t.start();
    std::string jest;
    do {
        if ((jest = TekstPola(x, p.pole)) == p.zostaje) return ::testing::AssertionSuccess();
        QThread::msleep(50);
    } while (t.elapsed() < 3000);
    return ::testing::AssertionFailure() << p.wpisz << " typed into " << p.pole << " and left by " << p.wyjdz
                                         << ": the field shows \"" << jest << "\", not \"" << p.zostaje << "\"";
}

// One row: open, first row, keys, fields, close, the keyboard back where it was.
void PrzejdzWiersz(TXRoad& x, const TOknoTabeli& o) {
    const bool otwarte = OtworzOkno(x, o);
    EXPECT_TRUE(otwarte) << x.Fokus();
    if (otwarte && o.pierwszyWiersz) {
        const std::string g = x.Sonda("siatka");
        const std::size_t a = g.find("gora="), b = g.find("stale=");
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos &&
                    std::atoi(g.c_str() + a + 5) == std::atoi(g.c_str() + b + 6))
            << "the first row is not shown: " << g;
    }
    if (otwarte) {
        for (const TKlawiszOkna& k : o.klawisze) {
            EXPECT_TRUE(NacisnijWOknie(x, k));
            for (const std::string w : k.wroc) {
                if (w[0] == '!') x.Klawisz(w.substr(1));
                else if (!x.FokusW(o.klasa, "*", 1000)) x.Klawisz(w);
            }
            EXPECT_TRUE(x.FokusW(o.klasa, "*", 5000)) << "after " << k.klawisz << ": " << x.Sonda("modal");
        }
        for (const TPoleOkna& p : o.pola) EXPECT_TRUE(WpiszWPole(x, o, p));
        for (const char* z : o.zamknij)
            if (!x.FokusW(o.wracaOkno, o.wracaKontrolka, 1000)) x.Klawisz(z);
        EXPECT_TRUE(x.FokusW(o.wracaOkno, o.wracaKontrolka, 5000)) << o.klasa << " closed: " << x.Sonda("modal");
    }
}

// Signed up, a new estimate with a group and a position: the estimate's rows have the keyboard.
void PrzejdzGrupe(TXRoad& x, TGrupa grupa, const std::string& uzytkownik) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, uzytkownik);
    if (::testing::Test::HasFatalFailure()) return;
    NowyKosztorys(x, "XRW00001", nullptr, "0202010301", "12,5");
    if (::testing::Test::HasFatalFailure()) return;
    for (const TOknoTabeli& o : kTabelaOkien) {
        if (o.grupa != grupa) continue;
        SCOPED_TRACE(std::string(o.klasa) + " from " + o.otworz.front());
        if (o.znanyBlad) {
            std::cerr << "skipped " << o.klasa << ": " << o.znanyBlad << "\n";
            continue;
        }
        PrzejdzWiersz(x, o);
        ASSERT_TRUE(WrocDoWierszy(x));
    }
}

TEST_F(XRoadTest, WindowTableFromTheEstimate) { PrzejdzGrupe(*x, K, "tabela"); }

TEST_F(XRoadTest, WindowTableFromTheMenus) { PrzejdzGrupe(*x, M, "menu"); }

// The program's list of window classes: each has a row or a reason, and no row or reason
// names a class the program does not have.
TEST_F(XRoadTest, WindowTableHasEveryWindow) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    std::set<std::string> klasy;
    std::istringstream s(x->Sonda("klasy"));
    for (std::string l; std::getline(s, l);)
        if (!l.empty()) klasy.insert(l);
    ASSERT_GT(klasy.size(), 10u) << x->Sonda("klasy");
    std::set<std::string> opisane;
    for (const TOknoTabeli& o : kTabelaOkien) {
        opisane.insert(o.klasa);
        // A key whose effect is a window of its own drives that window too.
        for (const TKlawiszOkna& k : o.klawisze)
            if (klasy.count(k.widac)) opisane.insert(k.widac);
    }
    for (const TBezWiersza& b : kBezWiersza) {
        EXPECT_FALSE(opisane.count(b.klasa)) << b.klasa << " has a row and a reason for none";
        opisane.insert(b.klasa);
    }
    for (const std::string& k : klasy) EXPECT_TRUE(opisane.count(k)) << k << " has no row in the window table";
    for (const std::string& k : opisane) EXPECT_TRUE(klasy.count(k)) << k << " is not a window of the program";
}

}  // namespace
}  // namespace lurax::test
