// Keys typed in one burst with a key whose work the estimate window does after the key's own
// event (Down at the last position adds the next one, the Enter that accepts a new position
// opens the next): a key of the same burst that asks something comes after that work, as when
// typed slowly. Esc with it leaves the new row and no question shows; F8 with it reaches the
// new row, not the delete question; a second Esc asks "Zamykanie kosztorysu" over rows where
// nothing runs, and each answer finds the estimate it asked about. The keys reach the program
// all at once, as on a loaded machine; each case twice in one start.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace pytanie {

int PozycjeKosztorysu(TXRoad& x) {
    const std::string k = x.Sonda("kosztorys");
    int n = 0;
    for (std::size_t i = k.find("\nP|"); i != std::string::npos; i = k.find("\nP|", i + 1)) ++n;
    return n;
}

// Looks at the state twice, the second time after a while: work that came late would change
// it after the first look. `stan` is given how long it may wait for each part of it.
template <typename Stan>
::testing::AssertionResult StoiPoChwili(Stan stan) {
    for (int krok = 0; krok < 2; ++krok) {
        ::testing::AssertionResult wynik = stan(krok == 0 ? 5000 : 100);
        if (!wynik) return wynik;
        if (krok == 0) QThread::msleep(700);
    }
    return ::testing::AssertionSuccess();
}

// The keyboard stays in the estimate's rows, no row is edited and no box is open.
::testing::AssertionResult WWierszach(TXRoad& x) {
    return StoiPoChwili([&](int limit) -> ::testing::AssertionResult {
        if (!x.FokusW("TKosztorys", "grid", limit))
            return ::testing::AssertionFailure() << "the keyboard left the rows";
        if (!x.CzekajNa("edytor", "brak", limit)) return ::testing::AssertionFailure() << "a row is edited";
        if (!x.CzekajNa("modal", "-||", limit)) return ::testing::AssertionFailure() << "a box is open";
        return ::testing::AssertionSuccess();
    });
}

// The new position's editor has the keyboard and stays, and no box is open.
::testing::AssertionResult WNowejPozycji(TXRoad& x) {
    return StoiPoChwili([&](int limit) -> ::testing::AssertionResult {
        if (!x.CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja), limit))
            return ::testing::AssertionFailure() << "no new position is edited";
        if (!x.CzekajNa("modal", "-||", limit)) return ::testing::AssertionFailure() << "a box is open";
        if (!x.CzekajNa("fokus", "TKosztorys|", limit)) return ::testing::AssertionFailure() << "the keyboard left";
        return ::testing::AssertionSuccess();
    });
}

// The close question is open and stays, and nothing began behind it.
::testing::AssertionResult PytanieOZamkniecie(TXRoad& x) {
    return StoiPoChwili([&](int limit) -> ::testing::AssertionResult {
        if (!x.CzekajNa("modal", "TMsgOkienko|Zamykanie kosztorysu", limit))
            return ::testing::AssertionFailure() << "no close question";
        if (!x.CzekajNa("fokus", "TMsgOkienko|", limit)) return ::testing::AssertionFailure() << "not in the question";
        if (!x.CzekajNa("edytor", "brak", limit)) return ::testing::AssertionFailure() << "a row began behind it";
        return ::testing::AssertionSuccess();
    });
}

// The row map ("mapa") stands at its last row, and that row is a position.
bool NaKoncuPozycja(const std::string& mapa) {
    const std::size_t poczatek = mapa.find("wiersz=");
    if (poczatek == std::string::npos) return false;
    const int wiersz = std::atoi(mapa.c_str() + poczatek + 7);
    int wiersze = 0;
    std::string ostatni;
    for (std::size_t i = mapa.find('\n'); i != std::string::npos && i + 1 < mapa.size(); i = mapa.find('\n', i + 1)) {
        ostatni = mapa.substr(i + 1, mapa.find('|', i + 1) - i - 1);
        ++wiersze;
    }
    return wiersz == wiersze - 1 && ostatni == std::to_string(kRwPozycja);
}

// The last row of the estimate, a position.
void NaOstatniejPozycji(TXRoad& x) {
    x.Klawisz("ctrl+End");
    bool jest = false;
    for (int i = 0; i < 30 && !(jest = NaKoncuPozycja(x.Sonda("mapa"))); ++i) QThread::msleep(100);
    ASSERT_TRUE(jest) << x.Sonda("mapa") << StanProgramu(x);
}

// A new position after the last one, its quantity typed: the next Enter accepts it.
void NowaPozycjaZIloscia(TXRoad& x) {
    NaOstatniejPozycji(x);
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("F7");
    ASSERT_TRUE(x.CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja))) << StanProgramu(x);
    ASSERT_TRUE(DoPolaPozycji(x, 3)) << StanProgramu(x);
    x.Pisz("0202010301");
    ASSERT_TRUE(DoPolaPozycji(x, 7)) << StanProgramu(x);
    x.Pisz("2");
    ASSERT_TRUE(x.CzekajNa("fokus", "| 2", 3000)) << StanProgramu(x);
}

struct TSeria {
    const char* opis;
    std::function<void(TXRoad&)> przygotuj;
    const char* klawisz;  // the key whose work comes after it
    int dodane;           // positions it adds
};

// How the question is answered: the estimate stays open, or is closed ("Nie" is confirmed by
// typing TAK in a second question).
struct TOdpowiedz {
    const char* opis;
    std::vector<std::string> klawisze;
    bool zostaje;
};

std::string Stan(TXRoad& x) { return StanProgramu(x) + x.Sonda("edytor"); }

// A new estimate with one position, its rows with the keyboard.
void Kosztorys(TXRoad& x, int n) { NowyKosztorys(x, "XRQ0000" + std::to_string(n), nullptr, "0202010301", "12,5"); }

// The estimate open (a new one when the last answer closed it), the series' row prepared:
// how many positions the estimate should hold after the burst.
int Przygotuj(TXRoad& x, const TSeria& s, int& kosztorysy) {
    if (x.Sonda("kosztorys") == "brak\n") Kosztorys(x, ++kosztorysy);
    if (::testing::Test::HasFatalFailure()) return -1;
    s.przygotuj(x);
    return PozycjeKosztorysu(x) + s.dodane;
}

// The key with the close question typed after it, the question answered as `o` says.
void ZPytaniem(TXRoad& x, const TSeria& s, const TOdpowiedz& o, int& kosztorysy) {
    SCOPED_TRACE(o.opis);
    const int pozycje = Przygotuj(x, s, kosztorysy);
    if (::testing::Test::HasFatalFailure()) return;
    x.KlawiszeNaRaz({s.klawisz, "Escape", "Escape"});
    EXPECT_TRUE(PytanieOZamkniecie(x)) << Stan(x);
    if (x.Sonda("modal").find("Zamykanie") == std::string::npos) {
        ASSERT_TRUE(WrocDoWierszy(x)) << Stan(x);
        return;
    }
    for (const std::string& k : o.klawisze) {
        ASSERT_TRUE(x.CzekajNa("modal", "TMsgOkienko|Zamykanie kosztorysu", 5000)) << Stan(x);
        x.Klawisz(k);
        QThread::msleep(700);
    }
    if (o.zostaje) {
        EXPECT_TRUE(WWierszach(x)) << Stan(x);
        EXPECT_EQ(PozycjeKosztorysu(x), pozycje);
    } else {
        EXPECT_TRUE(x.CzekajNa("kosztorys", "brak", 10000)) << Stan(x);
    }
    ASSERT_TRUE(x.CzekajNa("modal", "-||", 5000)) << Stan(x);
}

// Each burst of the series twice in one start, from an account with Polish letters.
void Przejdz(TXRoad& x, const TSeria& s) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, "żółtek");
    if (::testing::Test::HasFatalFailure()) return;
    int kosztorysy = 0;
    for (int proba = 0; proba < 2; ++proba) {
        SCOPED_TRACE(std::string(s.opis) + ", try " + std::to_string(proba));
        // With one Esc: the new row is left, nothing is asked.
        int pozycje = Przygotuj(x, s, kosztorysy);
        if (::testing::Test::HasFatalFailure()) return;
        x.KlawiszeNaRaz({s.klawisz, "Escape"});
        EXPECT_TRUE(WWierszach(x)) << Stan(x);
        EXPECT_EQ(PozycjeKosztorysu(x), pozycje);
        ASSERT_TRUE(WrocDoWierszy(x)) << Stan(x);

        // With F8: it reaches the new row's editor, which has no use for it; nothing is asked
        // to be deleted, and Esc leaves the row.
        pozycje = Przygotuj(x, s, kosztorysy);
        if (::testing::Test::HasFatalFailure()) return;
        x.KlawiszeNaRaz({s.klawisz, "F8"});
        EXPECT_TRUE(WNowejPozycji(x)) << Stan(x);
        ASSERT_TRUE(WrocDoWierszy(x)) << Stan(x);
        EXPECT_TRUE(WWierszach(x)) << Stan(x);
        EXPECT_EQ(PozycjeKosztorysu(x), pozycje);

        // With two Esc: the question, answered each way.
        const TOdpowiedz odpowiedzi[] = {
            {"Esc", {"Escape"}, true}, {"Nie", {"n", "t", "a", "k"}, false}, {"Tak", {"t"}, false}};
        for (const TOdpowiedz& o : odpowiedzi) {
            ZPytaniem(x, s, o, kosztorysy);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// Down at the last row, a position, adds the next position after the key's own event.
TEST_F(XRoadTest, TheCloseQuestionTypedWithDownAtTheLastPositionComesAfterTheNewRow) {
    Przejdz(*x, {"Down at the last position", NaOstatniejPozycji, "Down", 0});
}

// The Enter that accepts a new position opens the next one after the key's own event.
TEST_F(XRoadTest, TheCloseQuestionTypedWithTheEnterThatAcceptsAPositionComesAfterTheNextRow) {
    Przejdz(*x, {"Enter accepting a new position", NowaPozycjaZIloscia, "Return", 1});
}

}  // namespace pytanie
}  // namespace
}  // namespace lurax::test
