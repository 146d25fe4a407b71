// The estimator's main road typed through the X server, as a new user would: sign up, a new
// estimate with its price levels, a group named in Polish letters, a catalogue position by
// its symbol with its quantity, save, close, reopen from "Ostatnie", a deletion undone, the
// estimate printed to a PDF file, reopened from the start panel's recent button, exported to
// an ATH file and imported from it, the norms window with a symbol and Enter, an own material
// named in Polish letters, the program closed and started again and the material found.
// After every step the keyboard must be where the next key belongs; what the program holds is
// read back through its window probe.
#include "XRoad.h"

#include "support/RunTool.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

constexpr const char* kUzytkownik = "kowalski";
constexpr const char* kHaslo = "Tajne!123";
constexpr const char* kSymbol = "XRD00001";
// Every Polish letter in both cases, as the group's name and as an own material's name (the
// material's within the 40 letters of its field; a catalogue name is code page 1250, which
// has no superscript two).
constexpr const char* kNazwaGrupy = "Ściany ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ";
constexpr const char* kMaterial = "Cegła ŻÓŁTA ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ m2";

constexpr int rwGrupa = 3, rwPozycja = 4;

std::string Edytor(int rodzaj, int pole) {
    return "rodzaj=" + std::to_string(rodzaj) + " pole=" + std::to_string(pole);
}

// Sign up in the login dialog by its keys: "Załóż &nowe konto...", the login, the password
// twice, Enter.
void Zaloz(TXRoad& x) {
    ASSERT_TRUE(x.FokusW("TNetLogin", "*", 30000));
    x.Klawisz("alt+n");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edUser"));
    x.Pisz(kUzytkownik);
    x.Klawisz("Tab");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edPass"));
    x.Pisz(kHaslo);
    x.Klawisz("Tab");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edPass2"));
    x.Pisz(kHaslo);
    x.Klawisz("Return");
}

// What a new estimate asks before its first group: its price levels taken with Enter
// ("Dalej") and the questions answered with their first button, until the first group's
// name waits for the keyboard.
void DoPierwszejGrupy(TXRoad& x) {
    for (int i = 0; i < 8; ++i) {
        if (x.CzekajNa("edytor", "rodzaj=" + std::to_string(rwGrupa) + " ", 3000)) return;
        const std::string f = x.Fokus(), m = x.Sonda("modal");
        std::cerr << "new estimate asks: " << f << "  modal: " << m;
        x.Zrzut("nowy-" + std::to_string(i));
        x.Klawisz("Return");
    }
    FAIL() << "the first group did not start: " << x.Fokus() << x.Sonda("edytor");
}

// The program's estimate total as the probe gives it ("3641,41").
std::string Ogolem(TXRoad& x) {
    const std::string k = x.Sonda("kosztorys");
    const std::size_t a = k.find("ogolem=");
    return a == std::string::npos ? std::string() : k.substr(a + 7, k.find('\n', a) - a - 7);
}

// The last row (the position) deleted with F8 and its confirmation, then Alt+Backspace offers
// the operations to undo: the first one, confirmed, brings the position back.
void UsunICofnij(TXRoad& x) {
    x.Klawisz("End");
    x.Klawisz("F8");
    ASSERT_TRUE(x.CzekajNa("modal", "Potwierdź usuwanie"));
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "ogolem=0,00"));
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
    x.Klawisz("alt+BackSpace");
    ASSERT_TRUE(x.CzekajNa("modal", "TPopupWindow"));
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("modal", "Cofanie ostatniej operacji"));
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "|12,500"));
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
}

// Alt+D ("Wydruk") asks which printout, Enter takes the full one and shows its preview;
// Alt+D there ("Drukuj") chooses the printer, which without a print queue is a PDF file:
// its name typed, Enter, the "printer" ready with Enter. The file holds the estimate's total
// as the program computed it. Esc goes back to the rows.
void DrukujDoPdf(TXRoad& x) {
    const std::string ogolem = Ogolem(x);
    ASSERT_FALSE(ogolem.empty());
    x.Klawisz("alt+d");
    ASSERT_TRUE(x.FokusW("TKosztDrukMenu", "*"));
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKosztorys", "wydPodglad", 40000));
    // "Drukuj" is offered once the printout is laid out.
    for (int i = 0; i < 10 && !x.FokusW("TWydrukiDrukuj", "*", 2000); ++i) x.Klawisz("alt+d");
    ASSERT_TRUE(x.FokusW("TWydrukiDrukuj", "*"));
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("modal", "Zapis wydruku do pliku PDF"));
    x.Klawisz("ctrl+a");
    x.Pisz("kosztorys-xrd");
    x.Klawisz("Return");
    // The program says where the file was written; Enter closes the message.
    ASSERT_TRUE(x.CzekajNa("modal", "TMsgOkienko|Zapis wydruku do pliku PDF", 40000)) << x.Sonda("modal");
    x.Klawisz("Return");
    // A file is written at once: there is no printer to make ready.
    ASSERT_TRUE(x.FokusW("TKosztorys", "wydPodglad", 40000));
    const std::string pdf = x.home / "home/kosztorys-xrd.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const auto t = testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    std::string bezSpacji;
    for (char c : t.out)
        if (c != ' ') bezSpacji += c;
    EXPECT_NE(bezSpacji.find("OGÓŁEMNETTO" + ogolem), std::string::npos) << "total " << ogolem << " in:\n" << t.out;
    EXPECT_NE(t.out.find(kNazwaGrupy), std::string::npos) << t.out;

    // F7 "Zapisz/Wyślij": its hint bar offers no cancel, yet Esc leaves it, back to the
    // printout, and never asks to close the program. Enter saves the printouts, each message
    // taken by Enter.
    x.Klawisz("F7");
    ASSERT_TRUE(x.FokusW("TWydrukiWyslij", "*"));
    x.Klawisz("Escape");
    EXPECT_FALSE(x.CzekajNa("modal", "Zamykanie programu", 1500));
    ASSERT_TRUE(x.FokusW("TKosztorys", "wydPodglad"));
    x.Klawisz("F7");
    ASSERT_TRUE(x.FokusW("TWydrukiWyslij", "*"));
    for (int i = 0; i < 4 && !x.FokusW("TKosztorys", "wydPodglad", 1500); ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKosztorys", "wydPodglad"));

    x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
}

// A field of the current record of the grid that has the keyboard.
std::string PoleWiersza(TXRoad& x, const std::string& pole) {
    const std::string w = "|" + x.Sonda("wiersz");
    const std::size_t a = w.find("|" + pole + "=");
    if (a == std::string::npos) return {};
    const std::size_t b = a + pole.size() + 2;
    return w.substr(b, w.find_first_of("|\n", b) - b);
}

// Cenniki > Materiały: the last material copied by F7 into a new row, the index typed to its
// full mask and Enter, the unit's code, the name in Polish letters, Enter; the next new row is left by
// Esc. The grid's last row is then the material, named as typed.
void DodajMaterial(TXRoad& x) {
    ASSERT_TRUE(x.Menu("alt+c"));
    x.Klawisz("m");
    ASSERT_TRUE(x.FokusW("TCenMater", "grid"));
    x.Klawisz("ctrl+End");
    x.Klawisz("F7");
    ASSERT_TRUE(x.FokusW("TCenMater", "TLurEdit"));
    x.Pisz("1599777");
    // The full index waits for the Enter typed after it.
    ASSERT_TRUE(x.FokusW("TCenMater", "TLurEdit"));
    x.Klawisz("Return");
    x.Pisz("020");
    ASSERT_TRUE(x.FokusW("TCenMater", "TLurTekst"));
    x.Pisz(kMaterial);
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TCenMater", "TLurEdit"));
    x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TCenMater", "grid"));
    x.Klawisz("ctrl+End");
    EXPECT_EQ(PoleWiersza(x, "NAZWA"), kMaterial) << x.Sonda("wiersz");
    x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TMainForm", "*")) << x.Fokus();
}

// An estimate with errors opens with its error list beside it, which has the keyboard; Esc
// closes the list and gives the keyboard back to the estimate's rows.
void DoWierszy(TXRoad& x) {
    if (x.CzekajNa("fokus", "TKosztorys|TLurGrid|grid|", 3000)) return;
    if (x.CzekajNa("fokus", "TKosztPokaz|", 1000)) x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
}

// The start panel's first recent button (the estimate just closed heads the list): the
// estimate opens again as it was saved; Esc closes it.
void ZPanelu(TXRoad& x, const std::string& ogolem) {
    ASSERT_TRUE(x.CzekajNa("kosztorys", "brak"));
    ASSERT_TRUE(x.KliknijPanel("Ostatni1"));
    ASSERT_TRUE(x.CzekajNa("kosztorys", "symbol=" + std::string(kSymbol) + " tryb=32"));
    DoWierszy(x);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(Ogolem(x), ogolem);
    x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "brak"));
}

// Kosztorysy > Otwórz lists the estimates; Alt+A offers the ATH exchange. "Eksport" marks
// the estimate under the cursor, Enter confirms the list, the folder offered is the home
// folder and Alt+D writes the file there; the offer to show the folder is declined. "Import"
// chooses that file in the file list (Alt+Z), Enter, a new symbol, Enter: the new estimate
// holds what the file carried, to the grosz.
void EksportIImportATH(TXRoad& x, const std::string& ogolem) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("o");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree"));
    x.Klawisz("alt+a");
    ASSERT_TRUE(x.CzekajNa("modal", "QMenu"));
    x.Klawisz("e");
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Zaznacz kosztorysy do eksportu"));
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree"));
    x.Klawisz("space");
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKosztWykopUsun", "TLurEdit"));
    EXPECT_TRUE(x.CzekajNa("fokus", "|" + x.home.Path() + "/home")) << x.Fokus();
    x.Klawisz("alt+d");
    ASSERT_TRUE(x.CzekajNa("modal", "Operacja zakończona !"));
    x.Klawisz("alt+n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree"));
    const std::string ath = x.home / "home/XRD-00-001.ath";
    ASSERT_TRUE(std::filesystem::exists(ath)) << ath;

    x.Klawisz("alt+a");
    ASSERT_TRUE(x.CzekajNa("modal", "QMenu"));
    x.Klawisz("i");
    ASSERT_TRUE(x.CzekajNa("modal", "Wybierz plik kosztorysu w formacie ATH"));
    x.Klawisz("alt+z");
    ASSERT_TRUE(x.FokusW("TExplorerDlg", "QListWidget"));
    x.Klawisz("Home");
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    EXPECT_TRUE(x.CzekajNa("okna", "Nowy - ATH"));
    x.Pisz("XRD00002");
    x.Klawisz("Return");
    // The new estimate starts from the default levels, whose price block asks for them as for
    // any new estimate: "Dalej" keeps the file's rates; the resource prices window follows
    // for an estimate with items, left by its "Dalej".
    for (int i = 0; i < 10 && !x.CzekajNa("kosztorys", "symbol=XRD00002 tryb=32", 2000); ++i) {
        std::cerr << "the import asks: " << x.Fokus() << "  modal: " << x.Sonda("modal");
        x.Klawisz(x.FokusW("TKosztCeny", "*", 100) ? "alt+d" : "Return");
    }
    ASSERT_TRUE(x.CzekajNa("kosztorys", "symbol=XRD00002 tryb=32"));
    // The new estimate's first row is open for its parameters: Esc leaves it.
    for (int i = 0; i < 3 && !x.FokusW("TKosztorys", "grid", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
    EXPECT_EQ(Ogolem(x), ogolem) << x.Sonda("kosztorys");
    x.Klawisz("ctrl+s");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
    // A tip of what is new may have popped up meanwhile: the first Esc closes the tip.
    for (int i = 0; i < 3 && !x.CzekajNa("kosztorys", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "brak"));
}

// The program closes from its window's menu; questions are answered with their first button.
void Zamknij(TXRoad& x) {
    x.Klawisz("alt+F4");
    for (int i = 0; i < 3 && !x.CzekajNa("fokus", "-|-|-|", 1500); ++i) {
        std::cerr << "closing asks: " << x.Fokus() << x.Sonda("modal");
        x.Klawisz("Return");
    }
    EXPECT_EQ(x.CzekajNaKoniec(20000), 0);
}

TEST_F(XRoadTest, MainRoad) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    x->Zrzut("login");
    Zaloz(*x);
    if (HasFatalFailure()) return;
    // The start-up runs; the main window takes the keyboard once it is enabled.
    ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 60000));
    ASSERT_TRUE(x->CzekajNa("modal", "-||", 30000));
    x->Zrzut("main");

    // Kosztorysy > Nowy: the symbol field of a new estimate.
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Pisz(kSymbol);
    x->Klawisz("Return");
    DoPierwszejGrupy(*x);
    if (HasFatalFailure()) return;

    // The first group: its name in Polish letters; Enter takes it and the next row is a
    // position.
    x->Pisz(kNazwaGrupy);
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(rwPozycja)));
    ASSERT_TRUE(x->FokusW("TKosztorys", "*"));
    // Number and type stay; the catalogue symbol is typed as the catalogue prints it.
    for (int pole = 1; pole < 3; ++pole) {
        ASSERT_TRUE(x->CzekajNa("edytor", Edytor(rwPozycja, pole)));
        x->Klawisz("Return");
    }
    ASSERT_TRUE(x->CzekajNa("edytor", Edytor(rwPozycja, 3)));
    x->Pisz("0202010301");
    x->Klawisz("Return");
    // Name, unit and the rest come from the catalogue: Enter up to the quantity.
    for (int i = 0; i < 6 && !x->CzekajNa("edytor", Edytor(rwPozycja, 7), 2000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", Edytor(rwPozycja, 7)));
    ASSERT_TRUE(x->FokusW("TKosztorys", "*"));
    x->Pisz("12,5");
    x->Klawisz("Return");
    x->Zrzut("pozycja");
    // The next add is offered; Esc ends it and the grid has the keyboard.
    ASSERT_TRUE(x->CzekajNa("kosztorys", "|12,500"));
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    const std::string k = x->Sonda("kosztorys");
    EXPECT_NE(k.find("symbol=" + std::string(kSymbol)), std::string::npos) << k;
    EXPECT_NE(k.find(std::string("|") + kNazwaGrupy + "\n"), std::string::npos) << "the group's name as typed: " << k;
    EXPECT_EQ(k.find("ogolem=0,00"), std::string::npos) << k;

    // Ctrl+S saves; Esc closes the estimate without a question.
    x->Klawisz("ctrl+s");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "brak"));
    x->Zrzut("zamkniety");

    // Kosztorysy > Ostatnie > 1: the estimate opens again, as it was saved.
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("s");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
    x->Klawisz("1");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "symbol=" + std::string(kSymbol) + " tryb=32"));
    DoWierszy(*x);
    if (HasFatalFailure()) return;
    const std::string znowu = x->Sonda("kosztorys");
    EXPECT_NE(znowu.find("|12,500"), std::string::npos) << znowu;
    x->Zrzut("ostatnie");
    UsunICofnij(*x);
    if (HasFatalFailure()) return;
    // Again: this step's undo copy is the one the first undo restored.
    UsunICofnij(*x);
    if (HasFatalFailure()) return;
    DrukujDoPdf(*x);
    if (HasFatalFailure()) return;
    const std::string ogolem = Ogolem(*x);
    x->Klawisz("Escape");
    ZPanelu(*x, ogolem);
    if (HasFatalFailure()) return;
    EksportIImportATH(*x, ogolem);
    if (HasFatalFailure()) return;

    // Normy > Normy proste: a symbol and Enter give the keyboard to the norm's inputs.
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
    x->Pisz("0202010301");
    x->Klawisz("Return");
    // The level the symbol reaches takes the keyboard: its list or the norm's inputs.
    ASSERT_TRUE(x->CzekajNa("fokus", "TKnrNormy|")) << x->Fokus();
    const std::string f = x->Fokus();
    EXPECT_TRUE(f.find("|gridWybor|") != std::string::npos || f.find("|gridNorma|") != std::string::npos) << f;
    x->Zrzut("normy");
    // Esc goes back a level at a time, to the symbol, then closes the window.
    // The last window closed, the main window takes the keyboard.
    for (int i = 0; i < 4 && !x->FokusW("TMainForm", "*", 3000); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TMainForm", "*")) << x->Fokus();

    DodajMaterial(*x);
    if (HasFatalFailure()) return;
    Zamknij(*x);
    if (HasFailure()) return;

    // Started again and signed in: the material is where it was put.
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ASSERT_TRUE(x->FokusW("TNetLogin", "*", 30000));
    // "Za&loguj..." is chosen already: Tab goes on to the login.
    x->Klawisz("alt+l");
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TNetLogin", "edUser"));
    x->Klawisz("ctrl+a");
    x->Pisz(kUzytkownik);
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TNetLogin", "edPass"));
    x->Klawisz("ctrl+a");
    x->Pisz(kHaslo);
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 60000));
    ASSERT_TRUE(x->CzekajNa("modal", "-||", 30000));
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
    x->Klawisz("ctrl+End");
    EXPECT_EQ(PoleWiersza(*x, "NAZWA"), kMaterial) << x->Sonda("wiersz");
    x->Klawisz("Escape");
    Zamknij(*x);
}

// The estimate windows holding the symbol, as the probe lists them ("symbol=... tryb=...
// aktywne=...").
std::vector<std::string> OknaZSymbolem(TXRoad& x, const std::string& symbol) {
    std::vector<std::string> okna;
    const std::string lista = x.Sonda("kosztorysy");
    for (std::size_t a = 0; a < lista.size();) {
        const std::size_t b = lista.find('\n', a);
        const std::string linia = lista.substr(a, b == std::string::npos ? std::string::npos : b - a);
        if (linia.rfind("symbol=" + symbol + " ", 0) == 0) okna.push_back(linia);
        if (b == std::string::npos) break;
        a = b + 1;
    }
    return okna;
}

// The estimate asked for again while its window holds it: that window comes back with the
// keyboard in its rows, and no second window opens on it (its later save would silently
// replace the first one's).
void TaSamoOkno(TXRoad& x, const std::string& symbol, const std::string& droga) {
    // A second window would take the front, leaving the first one inactive.
    EXPECT_FALSE(x.CzekajNa("kosztorysy", "symbol=" + symbol + " tryb=32 aktywne=0", 3000)) << droga;
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid")) << droga;
    const std::vector<std::string> okna = OknaZSymbolem(x, symbol);
    ASSERT_EQ(okna.size(), 1u) << droga << ": " << x.Sonda("kosztorysy");
    EXPECT_EQ(okna[0], "symbol=" + symbol + " tryb=32 aktywne=1") << droga;
}

// One estimate, one window: a new estimate saved and kept open, then asked for again from
// Kosztorysy > Ostatnie and from its own window's "O" list.
TEST_F(XRoadTest, AnOpenEstimateAskedForAgainBringsItsWindowBack) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    Zaloz(*x);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 60000));
    ASSERT_TRUE(x->CzekajNa("modal", "-||", 30000));

    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Pisz(kSymbol);
    x->Klawisz("Return");
    DoPierwszejGrupy(*x);
    if (HasFatalFailure()) return;
    x->Pisz("Jedno okno");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(rwPozycja)));
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("ctrl+s");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    ASSERT_EQ(OknaZSymbolem(*x, kSymbol).size(), 1u) << x->Sonda("kosztorysy");

    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("s");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
    x->Klawisz("1");
    TaSamoOkno(*x, kSymbol, "Kosztorysy > Ostatnie > 1");
    if (HasFatalFailure()) return;

    x->Klawisz("o");
    ASSERT_TRUE(x->CzekajNa("modal", "TPopupWindow"));
    x->Klawisz("Return");
    TaSamoOkno(*x, kSymbol, "O in the estimate window");
    if (HasFatalFailure()) return;

    // Esc closes the estimate as it was saved, without a question.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "brak"));
    Zamknij(*x);
}

}  // namespace
}  // namespace lurax::test
