// Price windows and estimate dialogs through the X server with a window manager: a catalogue
// list longer than its view, the keys the windows advertise, what typed values become.
#include "XRoad.h"
#include "XRoadKroki.h"

#include "support/TempDir.h"

#include <QThread>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace walk89 {

// The numbers of the probe's answer "klucz=liczba ..." by their keys.
std::map<std::string, int> Liczby(const std::string& odpowiedz) {
    std::map<std::string, int> m;
    std::istringstream in(odpowiedz);
    for (std::string slowo; in >> slowo;) {
        const std::size_t r = slowo.find('=');
        if (r == std::string::npos) continue;
        try {
            m[slowo.substr(0, r)] = std::stoi(slowo.substr(r + 1));
        } catch (...) {}
    }
    return m;
}

// Sixty catalogues listed before the group of old editions, whose KNR 2-01 (" 201") the works
// price list chooses when it opens, and forty after it: the chosen row lies far below the
// first view, with rows enough below it to stand a third down.
std::string StoKatalogow() {
    std::string nazwy = "INSERT INTO NAZNORM2 (SYMBOL,SJM,NAZWA,NAZWA2,NAZWADL,TYP_REKORDU,NORMA,NORMAS) VALUES\n";
    std::string wyk =
        "UPDATE WYK SET ROWID = ROWID + 1000 WHERE KNR = ' 201' OR NAZWA = 'Katalogi dawne';\n"
        "INSERT INTO WYK (TY,KNR,NAZWA,NOR_ILOSC,TYP,WSPR,ROWID) VALUES\n";
    for (int i = 1; i <= 100; ++i) {
        const std::string nr = (i < 10 ? "0" : "") + std::to_string(i), nazwa = "KNR 5-" + nr + " Katalog próbny " + nr;
        const std::string sep = i > 1 ? ",\n" : "";
        nazwy += sep + " ('05" + nr + "','','" + nazwa + "','','','K','T','F')";
        wyk += sep + " ('5','05" + nr + "','" + nazwa + "','','KNR',1," + std::to_string(i <= 60 ? 100 + i : 2000 + i) +
               ")";
    }
    return nazwy + ";\n" + wyk + ";\n";
}

class DlugaListaKatalogow : public XRoadTest {
protected:
    std::vector<std::string> ArgumentySerwisu() const override {
        return {"--catalog", KatalogZDodatkiem(katalog_.Path(), StoKatalogow())};
    }
    TempDir katalog_;
};

// Cenniki > Cennik robót opens at the catalogues with the old KNR 2-01 chosen: once openbox has
// given the window its size, the chosen row stands a third down the view, not at its top or
// out of sight.
TEST_F(DlugaListaKatalogow, WorksPriceListShowsItsChosenCatalogueAThirdDown) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dzierzba");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("c");
    ASSERT_TRUE(x->FokusW("TKnrCennik", "gridKnr"));
    // The chosen row: the old edition's, far down the list.
    ASSERT_TRUE(x->CzekajNa("wiersze gridKnr", "(wydanie dawne)"));
    const std::string wiersze = x->Sonda("wiersze gridKnr");
    const int dawny =
        static_cast<int>(std::count(wiersze.begin(), wiersze.begin() + wiersze.find("(wydanie dawne)"), '\n'));
    ASSERT_GT(dawny, 60) << wiersze;
    ASSERT_TRUE(x->CzekajNa("siatka gridKnr", "wiersz=" + std::to_string(dawny) + " ")) << wiersze;
    // The window manager sizes the window after it shows: the place is read once it settles.
    std::map<std::string, int> s;
    for (int proba = 0; proba < 40; ++proba) {
        s = Liczby(x->Sonda("siatka gridKnr"));
        const int trzecia = s["widocznych"] / 3;
        if (s["widocznych"] > 6 && s["wiersz"] - s["gora"] >= trzecia - 1 && s["wiersz"] - s["gora"] <= trzecia + 1)
            break;
        QThread::msleep(250);
    }
    const std::string siatka = x->Sonda("siatka gridKnr");
    ASSERT_GT(s["widocznych"], 6) << siatka;
    ASSERT_LT(s["widocznych"], 40) << "the list must be longer than the view: " << siatka;
    EXPECT_NEAR(s["wiersz"] - s["gora"], s["widocznych"] / 3, 1) << siatka;
    x->Klawisz("Escape");
}

// The estimate's comment (F12, "Komentarz / notatka"): typed, Esc asks whether to leave it
// unsaved; the user moves to "Nie" with an arrow and takes it with Enter, as in any dialog:
// the window stays with the text, and Alt+A then keeps it in the estimate.
TEST_F(XRoadTest, EnterOnNieKeepsTheCommentWindowOpen) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szpak");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRK00001");
    if (HasFatalFailure()) return;
    x->Klawisz("F12");
    ASSERT_TRUE(x->FokusW("TKosztNazwyEdycja", "*"));
    x->Klawisz("alt+k");
    ASSERT_TRUE(x->FokusW("TKosztInfo", "edKomentarz"));
    x->Pisz("Uwaga");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Anulować zmiany ?"));
    x->Klawisz("Right");
    ASSERT_TRUE(x->FokusW("TMsgOkienko", "QPushButton"));
    ASSERT_TRUE(x->CzekajNa("fokus", "|&Nie")) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "-||"));
    EXPECT_TRUE(x->FokusW("TKosztInfo", "edKomentarz", 5000));
    EXPECT_TRUE(x->CzekajNa("okna", "TKosztInfo", 1000)) << x->Sonda("okna");
    x->Klawisz("alt+a");
    EXPECT_TRUE(x->FokusW("TKosztNazwyEdycja", "*"));
}

}  // namespace walk89
}  // namespace
}  // namespace lurax::test
