// What grids paint at the moment they change: the estimate's rows after an add and the lists
// of search results as they open, read from a picture of the screen at each row's or cell's
// place, not from the model behind the grid.
#include "XRoadKroki.h"

#include <QColor>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

constexpr int kRwSrodek = 6;

std::string PoleEdytora(int rodzaj, int pole) {
    return "rodzaj=" + std::to_string(rodzaj) + " pole=" + std::to_string(pole);
}

// The kinds of the estimate grid's rows, top down, as the probe's row map lists them.
std::vector<int> RodzajeWierszy(TXRoad& x) {
    std::istringstream in(x.Sonda("mapa"));
    std::vector<int> r;
    std::string linia;
    std::getline(in, linia);  // the current row
    while (std::getline(in, linia) && !linia.empty()) r.push_back(std::atoi(linia.c_str()));
    return r;
}

// How many pixel columns of the row's place on the screen hold something other than the
// row's background: the grid's lines give a dozen, any text some hundreds.
int KolumnyZTrescia(const QImage& ekran, int l, int t, int w, int h) {
    std::map<QRgb, int> ile;
    for (int y = t + 2; y < t + h - 2; ++y)
        for (int x = l; x < l + w; ++x) ++ile[ekran.pixel(x, y)];
    QRgb tlo = 0;
    int najwiecej = 0;
    for (const auto& [kolor, n] : ile)
        if (n > najwiecej) najwiecej = n, tlo = kolor;
    std::set<int> kolumny;
    for (int y = t + 2; y < t + h - 2; ++y)
        for (int x = l; x < l + w; ++x) {
            const QRgb p = ekran.pixel(x, y);
            if (std::abs(qRed(p) - qRed(tlo)) + std::abs(qGreen(p) - qGreen(tlo)) + std::abs(qBlue(p) - qBlue(tlo)) >
                150)
                kolumny.insert(x);
        }
    return static_cast<int>(kolumny.size());
}

// The rows of a group, a position or a resource that show on the screen and are drawn with
// no text ("row N of kind K" each), from one picture of the screen.
std::string PusteWiersze(TXRoad& x, int& sprawdzone) {
    const std::vector<int> rodzaje = RodzajeWierszy(x);
    const std::string plik = x.home / "wiersze.png";
    if (x.Sonda("zrzut " + plik) != "ok\n") return "no picture of the screen";
    const QImage ekran(QString::fromStdString(plik));
    std::string puste;
    sprawdzone = 0;
    for (std::size_t i = 0; i < rodzaje.size(); ++i) {
        if (rodzaje[i] != kRwGrupa && rodzaje[i] != kRwPozycja && rodzaje[i] != kRwSrodek) continue;
        int l = 0, t = 0, w = 0, h = 0;
        if (std::sscanf(x.Sonda("miejsce-wiersza grid " + std::to_string(i)).c_str(), "%d %d %d %d", &l, &t, &w, &h) !=
            4)
            continue;
        ++sprawdzone;
        if (KolumnyZTrescia(ekran, l, t, w, h) <= 60)
            puste += "row " + std::to_string(i) + " of kind " + std::to_string(rodzaje[i]) + "; ";
    }
    return puste;
}

// Every group, position and resource row shown carries its text (a repaint may come a moment
// after the key).
void WierszeNarysowane(TXRoad& x, const std::string& krok) {
    int sprawdzone = 0;
    std::string puste;
    for (int i = 0; i < 5 && !(puste = PusteWiersze(x, sprawdzone)).empty(); ++i) QThread::msleep(400);
    EXPECT_EQ(puste, "") << krok << ": drawn empty";
    EXPECT_GE(sprawdzone, 3) << krok;
    if (!puste.empty()) x.Zrzut("row-paint-" + krok);
}

// A position of equipment ("S", 31101) and after it a position of an own material without a
// price taken from the materials window (F4, F11): the add ends at the material's price
// ("Podaj cenę środka"), and every row, the new position's too, is drawn at once; showing the
// resources ("*") and hiding them again draws the rows in the new places.
TEST_F(XRoadTest, RowsAddedUpToAResourcePriceAreDrawn) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wiersze1");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00001");
    if (HasFatalFailure()) return;

    x->Klawisz("F7");
    // On the group's row the add asks what kind of row follows.
    if (x->CzekajNa("modal", "Rodzaj nowego wiersza", 3000)) x->Klawisz("alt+p");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 1))) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 2))) << StanProgramu(*x);
    x->Klawisz("s");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 3))) << StanProgramu(*x);
    x->Pisz("31101");
    x->Klawisz("Return");
    for (int i = 0; i < 6 && !x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 7), 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 7))) << StanProgramu(*x);
    x->Pisz("1,5");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 1))) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("edytor", "brak")) << StanProgramu(*x);

    x->Klawisz("F7");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 1))) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 2))) << StanProgramu(*x);
    x->Klawisz("m");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 3))) << StanProgramu(*x);
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid")) << StanProgramu(*x);
    x->Klawisz("ctrl+End");
    ASSERT_TRUE(x->CzekajNa("wiersz grid", "INDE=1599001+|", 3000)) << x->Sonda("wiersz grid");
    x->Klawisz("F11");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 5))) << StanProgramu(*x);
    for (int i = 0; i < 4 && !x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 7), 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwPozycja, 7))) << StanProgramu(*x);
    x->Pisz("5");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", PoleEdytora(kRwSrodek, 6))) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "Podaj cenę środka", 3000)) << x->Sonda("podpowiedz");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", "brak")) << StanProgramu(*x);
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    ASSERT_TRUE(x->CzekajNa("kosztorys", "P|1599001+|Kotwa stalowa (materiał własny)|5,000\n"))
        << x->Sonda("kosztorys");
    WierszeNarysowane(*x, "added");

    for (const char* krok : {"resources-shown", "resources-hidden"}) {
        const std::size_t przed = RodzajeWierszy(*x).size();
        x->Klawisz("KP_Multiply");
        for (int i = 0; i < 20 && RodzajeWierszy(*x).size() == przed; ++i) QThread::msleep(150);
        ASSERT_NE(RodzajeWierszy(*x).size(), przed) << krok << ": " << x->Sonda("mapa");
        WierszeNarysowane(*x, krok);
    }
}

// The cells of a results list that show on the screen and are drawn without text, in the
// columns given ("row R column C" each; "no rows" when the list shows none).
std::string PusteKomorki(TXRoad& x, const std::string& lista, const std::vector<int>& kolumny) {
    const std::string plik = x.home / "lista.png";
    if (x.Sonda("zrzut " + plik) != "ok\n") return "no picture of the screen";
    const QImage ekran(QString::fromStdString(plik));
    std::string puste;
    int wierszy = 0;
    for (int r = 0; r < 6; ++r)
        for (const int k : kolumny) {
            int l = 0, t = 0, w = 0, h = 0;
            const std::string miejsce =
                x.Sonda("miejsce-wiersza " + lista + " " + std::to_string(r) + " " + std::to_string(k));
            if (std::sscanf(miejsce.c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4) continue;
            wierszy = std::max(wierszy, r + 1);
            if (KolumnyZTrescia(ekran, l, t, w, h) <= 8)
                puste += "row " + std::to_string(r) + " column " + std::to_string(k) + "; ";
        }
    return wierszy < 3 ? "fewer than three rows: " + std::to_string(wierszy) : puste;
}

// F4 from the search panel opens the list of what was found; every shown row has its symbol
// and its name at once. Backspace goes back to the panel and F4 opens the list again.
void ListaWynikowNarysowana(TXRoad& x, const std::string& okno, const std::string& pole) {
    for (const char* raz : {"first", "again"}) {
        SCOPED_TRACE(raz);
        x.Klawisz("F4");
        ASSERT_TRUE(x.FokusW(okno, "lbox")) << StanProgramu(x);
        std::string puste;
        for (int i = 0; i < 5 && !(puste = PusteKomorki(x, "lbox", {0, 1})).empty(); ++i) QThread::msleep(400);
        EXPECT_EQ(puste, "") << "drawn empty";
        if (!puste.empty()) x.Zrzut(okno + "-list-" + raz);
        x.Klawisz("BackSpace");
        ASSERT_TRUE(x.FokusW(okno, pole)) << StanProgramu(x);
    }
}

// The norms window: F5, a fragment of a name, F4.
TEST_F(XRoadTest, TheNormSearchListIsDrawnWholeWhenItOpens) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szukanie1");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisze({"Down", "Return"});
    ASSERT_TRUE(x->FokusW("TKnrNormy", "*")) << StanProgramu(*x);
    x->Klawisz("F5");
    ASSERT_TRUE(x->FokusW("TKnrSzukaj", "edTxt")) << StanProgramu(*x);
    x->Pisz("bloczk");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "(1/")) << x->Sonda("podpowiedz");
    ListaWynikowNarysowana(*x, "TKnrSzukaj", "edTxt");
}

// The materials price list: F5, a fragment of a name, F4.
TEST_F(XRoadTest, ThePriceSearchListIsDrawnWholeWhenItOpens) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szukanie2");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid")) << StanProgramu(*x);
    x->Klawisz("F5");
    ASSERT_TRUE(x->FokusW("TCenSzukaj", "edSzukaj")) << StanProgramu(*x);
    x->Pisz("ceg");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "(1/")) << x->Sonda("podpowiedz");
    ListaWynikowNarysowana(*x, "TCenSzukaj", "edSzukaj");
}

}  // namespace
}  // namespace lurax::test
