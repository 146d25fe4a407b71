#include "XRoadKroki.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <set>
#include <string>

namespace lurax::test {

void ZalozKonto(TXRoad& x, const std::string& uzytkownik) {
    ASSERT_TRUE(x.FokusW("TNetLogin", "*", 30000));
    x.Klawisz("alt+n");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edUser"));
    x.Pisz(uzytkownik);
    x.Klawisz("Tab");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edPass"));
    x.Pisz("Tajne!123");
    x.Klawisz("Tab");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edPass2"));
    x.Pisz("Tajne!123");
    x.Klawisz("Return");
    // The start-up runs; the main window takes the keyboard once it is enabled.
    ASSERT_TRUE(x.CzekajNa("aktywne", "TMainForm", 60000));
    ASSERT_TRUE(x.CzekajNa("modal", "-||", 30000));
}

void ZapiszIZamknij(TXRoad& x) {
    x.Klawisz("ctrl+s");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
    for (int i = 0; i < 3 && !x.CzekajNa("kosztorys", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "brak")) << StanProgramu(x);
}

void ZapisanyKosztorys(TXRoad& x, const std::string& uzytkownik, const std::string& symbol) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, uzytkownik);
    if (::testing::Test::HasFatalFailure()) return;
    NowyKosztorys(x, symbol);
    if (::testing::Test::HasFatalFailure()) return;
    ZapiszIZamknij(x);
}

void WyborKosztorysow(TXRoad& x) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("o");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree")) << StanProgramu(x);
}

void Zaloguj(TXRoad& x, const std::string& uzytkownik) {
    ASSERT_TRUE(x.FokusW("TNetLogin", "*", 30000));
    x.Klawisz("alt+l");
    x.Klawisz("Tab");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edUser"));
    x.Klawisz("ctrl+a");
    x.Pisz(uzytkownik);
    x.Klawisz("Tab");
    ASSERT_TRUE(x.FokusW("TNetLogin", "edPass"));
    x.Klawisz("ctrl+a");
    x.Pisz("Tajne!123");
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("aktywne", "TMainForm", 60000));
    ASSERT_TRUE(x.CzekajNa("modal", "-||", 30000));
}

namespace {

// The window of the control with the keyboard ("TKosztorys"), empty when none has it.
std::string OknoFokusu(TXRoad& x) {
    const std::string f = x.Fokus();
    return f.substr(0, f.find('|'));
}

// A window the new estimate opens on the way to its rows: neither the estimate's window nor
// the main one, nor none ("-" while the keyboard passes between windows).
bool OknoNaDrodze(const std::string& okno) {
    return !okno.empty() && okno != "-" && okno != "TKosztorys" && okno != "TMainForm";
}

// True once the new estimate's first group is being named. False when a window on the way
// (the price levels, a question) that has not had its Enter yet holds the keyboard in two looks
// one after the other, or after 3 s without either (Enter goes on then too). The keyboard may
// pass back for a moment through a window that took its Enter while the work goes on: an Enter
// for it then would land on the group.
bool GrupaLubOkno(TXRoad& x, const std::set<std::string>& zEnterem) {
    QElapsedTimer t;
    t.start();
    std::string bylo;
    do {
        x.BezBledu();
        if (x.Sonda("edytor").find("rodzaj=" + std::to_string(kRwGrupa) + " ") != std::string::npos) return true;
        const std::string okno = OknoFokusu(x);
        if (OknoNaDrodze(okno) && !zEnterem.count(okno) && okno == bylo) return false;
        bylo = okno;
        QThread::msleep(100);
    } while (t.elapsed() < 3000);
    return false;
}

}  // namespace

void NowyKosztorys(TXRoad& x, const std::string& symbol, bool* poziomy, const std::string& norma,
                   const std::string& ilosc) {
    if (poziomy) *poziomy = false;
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Pisz(symbol);
    x.Klawisz("Return");
    bool grupa = false;
    std::set<std::string> zEnterem;
    for (int i = 0; i < 8 && !(grupa = GrupaLubOkno(x, zEnterem)); ++i) {
        if (poziomy && x.Sonda("okna").find("Wprowadź Poziomy Cen") != std::string::npos) *poziomy = true;
        const std::string okno = OknoFokusu(x);
        zEnterem.insert(okno);
        x.Klawisz("Return");
        // The next look only once the window that took the Enter has let the keyboard go: an
        // Enter that came late must not be followed by one meant for that window.
        if (OknoNaDrodze(okno)) {
            QElapsedTimer t;
            t.start();
            while (OknoFokusu(x) == okno && t.elapsed() < 3000) QThread::msleep(100);
        }
    }
    ASSERT_TRUE(grupa) << "the first group did not start: " << x.Fokus() << x.Sonda("edytor");
    x.Pisz("Grupa");
    x.Klawisz("Return");
    if (!norma.empty()) {
        auto pole = [](int n) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(n); };
        // Number and type stay; the symbol as the catalogue prints it, the rest from the
        // catalogue up to the quantity.
        for (int i = 0; i < 3 && !x.CzekajNa("edytor", pole(3), 1500); ++i) x.Klawisz("Return");
        ASSERT_TRUE(x.CzekajNa("edytor", pole(3)));
        x.Pisz(norma);
        x.Klawisz("Return");
        for (int i = 0; i < 6 && !x.CzekajNa("edytor", pole(7), 2000); ++i) x.Klawisz("Return");
        ASSERT_TRUE(x.CzekajNa("edytor", pole(7)));
        x.Pisz(ilosc);
        x.Klawisz("Return");
    }
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
}

::testing::AssertionResult NowyElementScalony(TXRoad& x, const std::string& symbol, const std::string& wzor) {
    if (auto m = x.Menu("alt+n"); !m) return m;
    x.Klawisz("e");
    if (auto f = x.FokusW("TKnrNScal", "edSymbol"); !f) return f;
    x.Pisz(symbol);
    x.Klawisz("Return");
    if (auto f = x.FokusW("TKnrNScal", "edSymbWz"); !f) return f;
    x.Pisz(wzor);
    x.Klawisz("Return");
    if (auto f = x.FokusW("TKnrNScal", "edNazwa"); !f) return f;
    x.Klawisze({"Return", "Return"});
    return x.FokusW("TKnrNScal", "grid2");
}

::testing::AssertionResult NowaTabelaPkrb(TXRoad& x, const std::string& symbol, const std::string& nazwa) {
    if (auto m = x.Menu("alt+i"); !m) return m;
    x.Klawisz("r");
    if (auto f = x.FokusW("TWkiPkrb", "*"); !f) return f;
    x.Pisz(symbol);
    x.Klawisz("Return");
    if (auto f = x.FokusW("TWkiNazwy", "*"); !f) return f;
    x.Pisz(nazwa);
    x.Klawisz("alt+a");
    if (auto o = x.CzekajNa("okna", "PKRB " + symbol + ": " + nazwa); !o) return o;
    x.Klawisz("Escape");
    return x.FokusW("TWkiPkrb", "TLurGrid");
}

::testing::AssertionResult PierwszaPozycjaCennikaPkrb(TXRoad& x) {
    x.Klawisz("F9");
    if (auto m = x.CzekajNa("modal", "QMenu"); !m) return m;
    x.Klawisze({"Down", "Down", "Return"});
    if (auto f = x.FokusW("TKnrCennik", "gridNaz"); !f) return f;
    x.Klawisz("Return");
    if (auto p = x.CzekajNa("podpowiedz", "Wybierz tablic"); !p) return p;
    x.Klawisz("Return");
    if (auto p = x.CzekajNa("podpowiedz", "Prawy klik - zaznacza"); !p) return p;
    for (int i = 0; i < 6 && !x.CzekajNa("wiersz gridNaz", "|SJM=0", 700); ++i) x.Klawisz("Down");
    return x.CzekajNa("wiersz gridNaz", "|SJM=0");
}

std::string Stawka(TXRoad& x, const std::string& pole) {
    const std::string t = x.Sonda("tekst " + pole);
    std::string s;
    for (char c : t.substr(0, t.find('|')))
        if (c != '_' && c != ' ') s += c;
    return s;
}

::testing::AssertionResult MenuWydruku(TXRoad& x) {
    x.Klawisz("alt+d");
    for (int i = 0; i < 3 && !x.FokusW("TKosztDrukMenu", "*", 3000); ++i)
        if (x.FokusW("TKosztPokaz", "*", 100)) x.Klawisz("alt+d");
    return x.FokusW("TKosztDrukMenu", "*");
}

::testing::AssertionResult PokazWydruk(TXRoad& x) {
    if (auto m = MenuWydruku(x); !m) return m;
    x.Klawisz("Return");
    if (auto f = x.FokusW("TKosztorys", "wydPodglad", 40000); !f) return f;
    return x.CzekajNa("tekst bWydEdytuj", "|wl|", 40000);
}

::testing::AssertionResult WrocDoWierszy(TXRoad& x) {
    for (int i = 0; i < 5 && !x.FokusW("TKosztorys", "grid", 1500); ++i) x.Klawisz("Escape");
    return x.FokusW("TKosztorys", "grid");
}

std::string StanProgramu(TXRoad& x) {
    return x.Fokus() + x.Sonda("okna") + x.Sonda("modal") + x.Sonda("wiersz") + x.Sonda("siatka") +
           x.Sonda("podpowiedz") + x.Sonda("przyciski") + x.Sonda("kosztorys");
}

::testing::AssertionResult KlawiszDziala(TXRoad& x, const std::string& klawisz) {
    const std::string przed = StanProgramu(x);
    x.Klawisz(klawisz);
    std::string po;
    QElapsedTimer t;
    t.start();
    do {
        if ((po = StanProgramu(x)) != przed) return ::testing::AssertionSuccess();
        QThread::msleep(50);
    } while (t.elapsed() < 8000);
    return ::testing::AssertionFailure() << klawisz << " changed nothing in 8 s: " << po;
}

bool SrodekKontrolki(TXRoad& x, const std::string& nazwa, int& px, int& py) {
    const std::string m = x.Sonda("prostokat " + nazwa);
    int l = 0, t = 0, w = 0, h = 0;
    if (std::sscanf(m.c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4 || w <= 0 || h <= 0) return false;
    px = l + w / 2, py = t + h / 2;
    return true;
}

std::string PolePozycji(int n) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(n); }

::testing::AssertionResult DoPolaPozycji(TXRoad& x, int n) {
    for (int i = 0; i < 8 && !x.CzekajNa("edytor", PolePozycji(n), 1500); ++i) x.Klawisz("Return");
    return x.CzekajNa("edytor", PolePozycji(n), 3000);
}

void NowaNormaDoNakladow(TXRoad& x, const std::string& symbol) {
    ASSERT_TRUE(x.Menu("alt+n"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKnrNormy", "edSymbol")) << x.Fokus();
    x.Klawisze({"ctrl+a"});
    x.Pisz(symbol);
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKnrNormy", "k_.edWzorzec")) << x.Fokus();
    x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKnrNormy", "k_.edNorma")) << x.Fokus();
    x.Pisz("Wykop żółwia");
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKnrNormy", "k_.edNorJM")) << x.Fokus();
    x.Pisz("060");
    // The unit's three digits fill its field, which waits for the Enter typed after them.
    QThread::msleep(1000);
    EXPECT_TRUE(x.FokusW("TKnrNormy", "k_.edNorJM", 500)) << "the full unit moved on by itself";
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj rodzaj")) << x.Sonda("podpowiedz");
}

void NowaNorma(TXRoad& x, const std::string& symbol) {
    NowaNormaDoNakladow(x, symbol);
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKnrNormy", "gridNorma")) << x.Fokus();
}

}  // namespace lurax::test
