// Every window the menus and keys open, one row each, driven through the X server under a
// window manager: the window opens from its key or menu and takes the keyboard, shows its
// first row, each key its hint bar and buttons advertise shows its effect (or is a known
// no-op), a value typed into a field is kept or dropped as the leaving key says, Esc closes it
// and the keyboard goes back where it came from. The program's own list of window classes is
// the source: a class with no row must be listed with the reason it is not driven here. One
// program start serves each group of rows; a new window is one more row.
#include "WindowTable.h"
#include "XRoadKroki.h"
#include "XRoadTytul.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

// The row files of the program starts.
TCzescTabeli (*const kCzesci[])() = {WierszeKosztorysu,      WierszeWydruku,       WierszeMenu,    WierszeNorm,
                                     WierszeCennikow,        WierszeWyboru,        WierszePozycji, WierszeBezOkien,
                                     WierszeOkienKosztorysu, WierszeKlawiszyWyboru};

// Every row of every program start, in the order each start drives them.
const std::vector<TOknoTabeli>& TabelaOkien() {
    static const std::vector<TOknoTabeli> t = [] {
        std::vector<TOknoTabeli> w;
        for (auto czesc : kCzesci)
            for (const TOknoTabeli& o : czesc().wiersze) w.push_back(o);
        return w;
    }();
    return t;
}

// The classes without a row of their own, each with the reason.
struct TBezWiersza {
    const char* klasa;
    const char* powod;
};
const std::vector<TBezWiersza> kBezWiersza = {};

// The keys no row presses, with the reason; those of a window not yet driven are in its
// start's file.
const std::vector<TKlawiszPominiety>& NieNaciskane() {
    static const std::vector<TKlawiszPominiety> t = [] {
        std::vector<TKlawiszPominiety> p = {
            // F1 is the help of every window alike: it shows the assistant at the window's topic, beside
            // the main window and with the keyboard, not in the window.
            {"*", "F1", "the help: the assistant beside the main window takes the keyboard"},
            {"TKosztNazwyEdycja", "F4", "acts in the CPV fields alone, where the TKosztCPV row presses it"},
            {"TKosztWydruk", "F11",
             "puts the printout back into the estimate window and takes the user to the rows, which ends the road "
             "(PrintViewRoadTest drives it)"},
            {"TWydrukiDrukuj", "Return", "prints on the printer, which ends the road"},
        };
        for (auto czesc : kCzesci)
            for (const TKlawiszPominiety& k : czesc().pominiete) p.push_back(k);
        return p;
    }();
    return t;
}

// Window classes registered under a second name for a second use: the window shows the class.
std::string KlasaOkna(const std::string& klasa) { return klasa == "TKosztWykopUsunXlsx" ? "TKosztWykopUsun" : klasa; }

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

// "request=fragment": waits for the probe's answer to the request to show the fragment.
::testing::AssertionResult SondaPokazuje(TXRoad& x, const std::string& co, int limitMs = 8000) {
    const std::size_t r = co.find('=');
    return x.CzekajNa(co.substr(0, r), co.substr(r + 1), limitMs);
}

// What a file holds; "file!entry": an entry of a zip archive (a workbook's sheet), read by
// unzip as an independent reader, since the archive keeps it compressed.
std::string TrescPliku(const std::string& plik) {
    const std::size_t wykrzyknik = plik.find('!');
    if (wykrzyknik == std::string::npos) {
        std::ifstream in(plik, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    QProcess unzip;
    unzip.start("unzip", {"-p", QString::fromStdString(plik.substr(0, wykrzyknik)),
                          QString::fromStdString(plik.substr(wykrzyknik + 1))});
    if (!unzip.waitForFinished(5000)) return {};
    return unzip.readAllStandardOutput().toStdString();
}

// "file=fragment" (or "file!entry=fragment"): waits for the file under the run's folders to
// hold the fragment.
::testing::AssertionResult PlikZawiera(TXRoad& x, const std::string& co) {
    const std::size_t r = co.find('=');
    const std::string plik = x.home / co.substr(0, r), fragment = co.substr(r + 1);
    std::string tresc;
    QElapsedTimer t;
    t.start();
    do {
        tresc = TrescPliku(plik);
        if (tresc.find(fragment) != std::string::npos) return ::testing::AssertionSuccess();
        QThread::msleep(100);
    } while (t.elapsed() < 5000);
    return ::testing::AssertionFailure() << plik << " does not hold \"" << fragment << "\": " << tresc;
}

// The estimate's printout has its pages: the print run is over when they stop coming for a
// second.
::testing::AssertionResult CzekajNaStrony(TXRoad& x) {
    if (auto r = x.CzekajNa("tryby", "strony=", 30000); !r) return r;
    QElapsedTimer t;
    t.start();
    for (std::string przed, teraz; t.elapsed() < 30000; przed = teraz) {
        teraz = x.Sonda("tryby");
        if (!teraz.empty() && teraz == przed && teraz.find("strony=0") == std::string::npos)
            return ::testing::AssertionSuccess();
        QThread::msleep(1000);
    }
    return ::testing::AssertionFailure() << "the printout's pages did not settle: " << x.Sonda("tryby");
}

// A message box that is open shows its whole title in the window manager's frame.
::testing::AssertionResult TytulPytaniaCaly(TXRoad& x) {
    if (x.Sonda("modal").rfind("TMsgOkienko", 0) != 0) return ::testing::AssertionSuccess();
    return TytulAktywnegoCaly(x);
}

// Its keys pressed; waits for the window to have the keyboard.
::testing::AssertionResult OtworzOkno(TXRoad& x, const TOknoTabeli& o) {
    for (const std::string k : o.otworz) {
        if (k.rfind("menu:", 0) == 0) {
            if (auto r = x.Menu(k.substr(5)); !r) return r;
        } else if (k.rfind("klik:", 0) == 0) {
            if (auto r = Kliknij(x, k.substr(5)); !r) return r;
        } else if (k.rfind("pisz:", 0) == 0) {
            x.Pisz(k.substr(5));
        } else if (k.rfind("czekaj:", 0) == 0) {
            // "czekaj:window" or "czekaj:window/control".
            const std::string w = k.substr(7), okno = w.substr(0, w.find('/'));
            const std::string kontrolka = w.find('/') == std::string::npos ? "*" : w.substr(w.find('/') + 1);
            if (auto r = x.FokusW(okno, kontrolka, 10000); !r) return r;
        } else if (k.rfind("sonda:", 0) == 0) {
            if (auto r = SondaPokazuje(x, k.substr(6), 10000); !r) return r;
        } else if (k.rfind("pole:", 0) == 0) {
            // Enter through the new position's fields up to the one given. Enter goes only to
            // an editor that has settled: one pressed while a slow program is still on its way
            // to the field would land there and accept it empty (a symbol typed next then went
            // into the window that an empty excavation symbol opens).
            const std::string pole = "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + k.substr(5);
            for (int i = 0; i < 6 && !x.CzekajNa("edytor", pole, 2000); ++i) {
                const std::string przed = x.Sonda("edytor");
                if (x.CzekajNa("edytor", pole, 1000)) break;
                if (x.Sonda("edytor") == przed && x.Sonda("czeka") != "tak\n") x.Klawisz("Return");
            }
            if (auto r = x.CzekajNa("edytor", pole, 3000); !r) return r;
        } else if (k.rfind("pytanie", 0) == 0) {
            // A question answered with Enter, or with the key given after a colon.
            if (x.FokusW("TMsgOkienko", "*", 5000)) {
                if (auto r = TytulPytaniaCaly(x); !r) return r;
                x.Klawisz(k.size() > 8 ? k.substr(8) : "Return");
            }
        } else if (k == "strony") {
            if (auto r = CzekajNaStrony(x); !r) return r;
        } else {
            x.Klawisz(k);
        }
    }
    return x.FokusW(KlasaOkna(o.klasa), o.kontrolka);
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
    // "strony": the key printed the estimate into its window.
    if (widac == "strony") {
        x.Klawisz(k.klawisz);
        auto r = CzekajNaStrony(x);
        if (!r) r << " after " << k.klawisz;
        return r;
    }
    // "pisz:" text typed.
    if (std::string(k.klawisz).rfind("pisz:", 0) == 0) x.Pisz(std::string(k.klawisz).substr(5));
    else x.Klawisz(k.klawisz);
    if (widac.rfind("sonda:", 0) == 0) {
        auto r = SondaPokazuje(x, widac.substr(6));
        if (!r) r << " after " << k.klawisz;
        return r;
    }
    QElapsedTimer t;
    t.start();
    std::string po;
    do {
        if ((po = StanProgramu(x)).find(widac) != std::string::npos) return TytulPytaniaCaly(x);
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
    const bool wiersze = std::string(p.pole) == "wiersze";
    for (const char* k : p.dojdz) x.Klawisz(k);
    if (p.dojdz.empty())
        if (auto r = Kliknij(x, p.pole); !r) return r;
    if (auto r = x.FokusW(KlasaOkna(o.klasa), wiersze ? "*" : p.pole, 5000); !r) return r;
    x.Pisz(p.wpisz);
    x.Klawisz(p.wyjdz);
    if (const std::string z = p.zostaje; z.rfind("okno:", 0) == 0) {
        auto r = x.FokusW(z.substr(5), "*", 5000);
        if (!r) r << " after " << p.wpisz << " typed into " << p.pole << " and left by " << p.wyjdz;
        return r;
    }
    QElapsedTimer t;
    t.start();
    std::string jest;
    do {
        if (wiersze ? (jest = x.Sonda("wiersze")).find(p.zostaje) != std::string::npos
                    : (jest = TekstPola(x, p.pole)) == p.zostaje)
            return ::testing::AssertionSuccess();
        QThread::msleep(50);
    } while (t.elapsed() < 3000);
    return ::testing::AssertionFailure() << p.wpisz << " typed into " << p.pole << " and left by " << p.wyjdz
                                         << ": the field shows \"" << jest << "\", not \"" << p.zostaje << "\"";
}

// A number the probe's answer gives after "name=".
int LiczbaZSondy(const std::string& odp, const std::string& nazwa) {
    const std::size_t i = odp.find(nazwa + "=");
    return i == std::string::npos ? -1000 : std::atoi(odp.c_str() + i + nazwa.size() + 1);
}

// The list, tree or grid that takes the keyboard stands on its first row and shows its top.
::testing::AssertionResult NaPierwszymWierszu(TXRoad& x) {
    const std::string l = x.Sonda("fokus-listy");
    if (l.rfind("brak", 0) == 0) return ::testing::AssertionSuccess();
    if (LiczbaZSondy(l, "biezacy") == LiczbaZSondy(l, "pierwszy") && LiczbaZSondy(l, "przewiniecie") == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the list with the keyboard is not at its first row and top: " << l
                                         << x.Fokus();
}

// Keys compare as xdotool reads them: "Return" and "return" are one key.
std::string MaleLitery(std::string k) {
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// The keys the rows of a window class press in it: its keys, the keys that close it, the
// keys that reach and leave its fields.
std::set<std::string> NaciskaneWOknie(const std::string& klasa) {
    std::set<std::string> k;
    for (const TOknoTabeli& o : TabelaOkien()) {
        if (klasa != o.klasa) continue;
        for (const TKlawiszOkna& n : o.klawisze)
            if (std::string(n.klawisz).rfind("pisz:", 0) != 0) k.insert(MaleLitery(n.klawisz));
        for (const char* z : o.zamknij) k.insert(MaleLitery(z));
        for (const TPoleOkna& p : o.pola) {
            k.insert(MaleLitery(p.wyjdz));
            for (const char* d : p.dojdz) k.insert(MaleLitery(d));
        }
    }
    return k;
}

// Every key the window with the keyboard advertises is pressed in some row of its class or
// listed as not pressed here with the reason.
::testing::AssertionResult KazdyKlawiszNaciskany(TXRoad& x, const TOknoTabeli& o) {
    const std::set<std::string> naciskane = NaciskaneWOknie(o.klasa);
    std::string brak;
    std::istringstream s(x.Sonda("klawisze"));
    for (std::string k; std::getline(s, k);) {
        if (k.empty() || k == "brak" || naciskane.count(MaleLitery(k))) continue;
        bool pominiety = false;
        for (const TKlawiszPominiety& p : NieNaciskane())
            pominiety = pominiety || ((o.klasa == std::string(p.klasa) || std::string(p.klasa) == "*") &&
                                      MaleLitery(k) == MaleLitery(p.klawisz));
        if (!pominiety) brak += " " + k;
    }
    if (brak.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << o.klasa << " advertises keys no row of it presses:" << brak
                                         << " (press each with its effect, or list it as not pressed with the reason)";
}

// The typing pass's Enter that accepted the window may take the keyboard elsewhere than where the
// row goes back (the search's hit shown in the estimate's rows): the row's own keys that reach
// that place are pressed again, so that its closing keys find the window they expect.
void WrocNaMiejsceWiersza(TXRoad& x, const TOknoTabeli& o) {
    if (x.FokusW(KlasaOkna(o.klasa), "*", 500) || x.FokusW(o.wracaOkno, o.wracaKontrolka, 500)) return;
    const std::string miejsce = std::string("czekaj:") + o.wracaOkno + "/" + o.wracaKontrolka;
    TOknoTabeli droga = o;
    droga.klasa = o.wracaOkno;
    droga.kontrolka = o.wracaKontrolka;
    droga.otworz.clear();
    for (const char* k : o.otworz) {
        droga.otworz.push_back(k);
        if (miejsce == k) {
            EXPECT_TRUE(OtworzOkno(x, droga)) << "after typing into " << o.klasa;
            return;
        }
    }
}

// One row: open, first row, keys, fields, close, the keyboard back where it was.
void PrzejdzWiersz(TXRoad& x, const TOknoTabeli& o) {
    const bool otwarte = OtworzOkno(x, o);
    // A message in the way shows its text.
    EXPECT_TRUE(otwarte) << x.Fokus() << x.Sonda("tekst lbl");
    if (otwarte && o.pierwszyWiersz) {
        const std::string g = x.Sonda("siatka");
        const std::size_t a = g.find("gora="), b = g.find("stale=");
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos &&
                    std::atoi(g.c_str() + a + 5) == std::atoi(g.c_str() + b + 6))
            << "the first row is not shown: " << g;
    }
    if (otwarte && !o.innyWiersz) {
        EXPECT_TRUE(NaPierwszymWierszu(x));
    }
    if (otwarte) {
        EXPECT_TRUE(KazdyKlawiszNaciskany(x, o));
        for (const std::string p : o.pokazuje) EXPECT_TRUE(SondaPokazuje(x, p));
        for (const TKlawiszOkna& k : o.klawisze) {
            EXPECT_TRUE(NacisnijWOknie(x, k));
            for (const std::string w : k.wroc) {
                if (w[0] == '!') x.Klawisz(w.substr(1));
                else if (!x.FokusW(KlasaOkna(o.klasa), "*", 1000)) x.Klawisz(w);
            }
            EXPECT_TRUE(x.FokusW(KlasaOkna(o.klasa), "*", 5000)) << "after " << k.klawisz << ": " << x.Sonda("modal");
        }
        for (const TPoleOkna& p : o.pola) EXPECT_TRUE(WpiszWPole(x, o, p));
        if (PrzepiszPolaOkna(x, KlasaOkna(o.klasa))) WrocNaMiejsceWiersza(x, o);
        for (const char* z : o.zamknij)
            if (!x.FokusW(o.wracaOkno, o.wracaKontrolka, 1000)) x.Klawisz(z);
        EXPECT_TRUE(x.FokusW(o.wracaOkno, o.wracaKontrolka, 5000)) << o.klasa << " closed: " << x.Sonda("modal");
        if (o.plik) {
            EXPECT_TRUE(PlikZawiera(x, o.plik));
        }
    }
}

// Esc, while a window of the program has the keyboard, back to the bare main window (one Esc
// more there would ask to close the program).
::testing::AssertionResult WrocDoGlownego(TXRoad& x) {
    for (int i = 0; i < 5 && !x.FokusW("TMainForm", "*", 1500); ++i) x.Klawisz("Escape");
    return x.FokusW("TMainForm", "*");
}

// Signed up, a new estimate with a group and a position: the estimate's rows have the keyboard.
// The rows that build their own positions start from an empty group, which the estimate's
// error list names; the last group closes its estimate and starts from the bare main window.
void PrzejdzGrupe(TXRoad& x, TGrupa grupa, const std::string& uzytkownik) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, uzytkownik);
    if (::testing::Test::HasFatalFailure()) return;
    if (grupa == B) NowyKosztorys(x, "XRW00002");
    else NowyKosztorys(x, "XRW00001", nullptr, "0202010301", "12,5");
    if (::testing::Test::HasFatalFailure()) return;
    // The archive lists the account's estimates: one is there, closed ("Zamykanie kosztorysu",
    // Tak).
    if (grupa == E) {
        x.Klawisz("Escape");
        if (x.FokusW("TMsgOkienko", "*", 5000)) {
            EXPECT_TRUE(TytulPytaniaCaly(x));
            x.Klawisz("Return");
        }
        ASSERT_TRUE(x.FokusW("TMainForm", "*")) << x.Sonda("okna");
    }
    for (const TOknoTabeli& o : TabelaOkien()) {
        if (o.grupa != grupa) continue;
        SCOPED_TRACE(std::string(o.klasa) + " from " + o.otworz.front());
        if (o.znanyBlad) {
            std::cerr << "skipped " << o.klasa << ": " << o.znanyBlad << "\n";
            continue;
        }
        PrzejdzWiersz(x, o);
        if (o.ostatni) return;
        ASSERT_TRUE(grupa == E ? WrocDoGlownego(x) : WrocDoWierszy(x));
    }
}

TEST_F(XRoadTest, WindowTableFromTheEstimate) { PrzejdzGrupe(*x, K, "tabela"); }

TEST_F(XRoadTest, WindowTableFromThePrintout) { PrzejdzGrupe(*x, D, "wydruk"); }

TEST_F(XRoadTest, WindowTableFromTheMenus) { PrzejdzGrupe(*x, M, "menu"); }

TEST_F(XRoadTest, WindowTableOfTheCatalogues) { PrzejdzGrupe(*x, N, "normy"); }

TEST_F(XRoadTest, WindowTableOfThePriceLists) { PrzejdzGrupe(*x, C, "cenniki"); }

TEST_F(XRoadTest, WindowTableOfTheEstimateSelection) { PrzejdzGrupe(*x, W, "wybor"); }

TEST_F(XRoadTest, WindowTableOfBuiltPositions) { PrzejdzGrupe(*x, B, "pozycje"); }

TEST_F(XRoadTest, WindowTableOfTheEstimateDialogs) { PrzejdzGrupe(*x, O, "okna"); }

TEST_F(XRoadTest, WindowTableOfTheSelectionKeys) { PrzejdzGrupe(*x, S, "klawisze"); }

// Then the assistant (Pomoc > Pomoc), a window beside the main window: closed with Esc, it
// gives the keyboard back to the main window.
TEST_F(XRoadTest, WindowTableWithoutOtherWindows) {
    PrzejdzGrupe(*x, E, "bez");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WrocDoGlownego(*x));
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TAssist", "*", 10000)) << x->Sonda("okna");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 10000)) << x->Sonda("okna");
    EXPECT_EQ(x->Sonda("okna").find("TAssist"), std::string::npos) << "Esc closes the assistant";
}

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
    for (const TOknoTabeli& o : TabelaOkien()) {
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
    // A key listed as not pressed belongs to a window with a row, and no row presses it.
    for (const TKlawiszPominiety& p : NieNaciskane()) {
        if (std::string(p.klasa) == "*") continue;
        EXPECT_TRUE(klasy.count(p.klasa)) << p.klasa << " is not a window of the program";
        EXPECT_FALSE(NaciskaneWOknie(p.klasa).count(MaleLitery(p.klawisz)))
            << p.klasa << " " << p.klawisz << " is pressed in a row and listed as not pressed";
    }
}

}  // namespace
}  // namespace lurax::test
