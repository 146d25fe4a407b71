// The norm picker of the item editor typed through the X server: a column typed over the
// proposed symbol and F4 open the picker on that norm with the keyboard on it, F11 takes it;
// the picker's lists show every table and norm once.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QThread>

#include <map>
#include <sstream>

namespace lurax::test {
namespace {
namespace wybor_normy {

std::string Pole(int pole) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(pole); }

// Kosztorysy > Nowy up to the first position's number, the questions taken with Enter.
void DoPierwszejPozycji(TXRoad& x, const std::string& symbol) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Pisz(symbol);
    x.Klawisz("Return");
    bool grupa = false;
    for (int i = 0; i < 8 && !(grupa = x.CzekajNa("edytor", "rodzaj=" + std::to_string(kRwGrupa) + " ", 3000)); ++i)
        x.Klawisz("Return");
    ASSERT_TRUE(grupa) << x.Fokus() << x.Sonda("modal");
    x.Pisz("Mury");
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja)));
}

void DoSymbolu(TXRoad& x) {
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", Pole(3), 2000); ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("edytor", Pole(3))) << x.Sonda("edytor") << x.Fokus();
}

// The rows of the picker's level list once they stop coming.
std::string WierszeListy(TXRoad& x) {
    std::string s, poprzednie;
    QElapsedTimer t;
    t.start();
    do {
        poprzednie = s;
        QThread::msleep(600);
        s = x.Sonda("wiersze gridWybor");
    } while ((s != poprzednie || s.find("Wczytywanie") != std::string::npos) && t.elapsed() < 20000);
    return s;
}

// Rows that the list shows more than once.
std::string Powtorzone(const std::string& wiersze) {
    std::map<std::string, int> ile;
    std::istringstream in(wiersze);
    for (std::string w; std::getline(in, w);)
        if (!w.empty()) ++ile[w];
    std::string p;
    for (const auto& [w, n] : ile)
        if (n > 1) p += w + " x" + std::to_string(n) + "\n";
    return p;
}

// The row of the list that has the selection.
std::string WybranyWiersz(TXRoad& x, const std::string& wiersze) {
    const std::string s = x.Sonda("siatka gridWybor");
    const std::size_t a = s.find("wiersz=");
    int n = a == std::string::npos ? -1 : std::atoi(s.c_str() + a + 7);
    std::istringstream in(wiersze);
    std::string w;
    while (std::getline(in, w) && n-- > 0) {}
    return w.substr(0, w.find('|'));
}

// After the quantity: the position is written and the next one is offered.
void Ilosc(TXRoad& x, const std::string& ilosc) {
    for (int i = 0; i < 6 && !x.CzekajNa("edytor", Pole(7), 2000); ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("edytor", Pole(7)));
    x.Pisz(ilosc);
    x.Klawisz("Return");
}

// F4 in the symbol field after a whole column typed over the proposed symbol: the picker
// stands on that norm, F11 takes it into the position. F4 after a norm of table 0202-01-05:
// the norms of the table and, one level up, its tables, each row once.
TEST_F(XRoadTest, NormPickerReachesATypedNormAndListsEachRowOnce) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dzieciol");
    if (HasFatalFailure()) return;
    DoPierwszejPozycji(*x, "XRW00001");
    if (HasFatalFailure()) return;
    DoSymbolu(*x);
    if (HasFatalFailure()) return;
    x->Pisz("0202010301");
    x->Klawisz("Return");
    Ilosc(*x, "1");
    if (HasFatalFailure()) return;
    // The next position proposes a symbol; a column typed over it and F4.
    DoSymbolu(*x);
    if (HasFatalFailure()) return;
    x->Pisz("0202010302");
    x->Klawisz("F4");
    ASSERT_TRUE(x->CzekajNa("fokus", "TKnrNormy|")) << x->Fokus();
    std::string w = WierszeListy(*x);
    EXPECT_EQ(WybranyWiersz(*x, w), "0202-01-03-02-00") << w << x->Sonda("siatka gridWybor");
    x->Zrzut("wybor-kolumny");
    // The keyboard is on the norm: F11 takes it.
    ASSERT_TRUE(x->FokusW("TKnrNormy", "gridWybor")) << x->Fokus();
    x->Klawisz("F11");
    ASSERT_TRUE(x->CzekajNa("fokus", "TKosztorys|")) << x->Fokus();
    Ilosc(*x, "2");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->CzekajNa("kosztorys", "P|0202-01-03-02-00|")) << x->Sonda("kosztorys");

    // A norm of table 0202-01-05: its list and the tables' list, each row once.
    DoSymbolu(*x);
    if (HasFatalFailure()) return;
    x->Pisz("0202010501");
    x->Klawisz("F4");
    ASSERT_TRUE(x->CzekajNa("fokus", "TKnrNormy|")) << x->Fokus();
    w = WierszeListy(*x);
    EXPECT_EQ(WybranyWiersz(*x, w), "0202-01-05-01-00") << w;
    EXPECT_EQ(Powtorzone(w), "") << w;
    x->Zrzut("wybor-normy");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "gridWybor")) << x->Fokus();
    x->Klawisz("BackSpace");
    ASSERT_TRUE(x->CzekajNa("wiersze gridWybor", "0202-01-04-")) << x->Sonda("wiersze gridWybor");
    w = WierszeListy(*x);
    EXPECT_EQ(Powtorzone(w), "") << w;
    EXPECT_NE(w.find("0202-01-05-"), std::string::npos) << w;
    x->Zrzut("wybor-tablice");
}

}  // namespace wybor_normy
}  // namespace
}  // namespace lurax::test
