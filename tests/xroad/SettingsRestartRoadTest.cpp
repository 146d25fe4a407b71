// Settings changed in the options windows, the program closed and started again in the same
// HOME: what the user set holds (a tick box, a number); the rounding level chosen by its radio
// buttons is written, yet each start begins to the grosz.
#include "XRoadKroki.h"

#include <fstream>
#include <iterator>
#include <string>

namespace lurax::test {
namespace {
namespace ustawienia {

constexpr const char* kUzytkownik = "ustawiajacy";

void Zamknij(TXRoad& x) {
    x.Klawisz("alt+F4");
    for (int i = 0; i < 3 && !x.CzekajNa("fokus", "-|-|-|", 1500); ++i) x.Klawisz("Return");
    EXPECT_EQ(x.CzekajNaKoniec(20000), 0);
}

// Kosztorysy > Ustawienia > Ustawienia kosztorysu: the keyboard in its first tick box,
// "Wyświetlaj "Nazwy" i "Poziomy Cen"".
void UstawieniaKosztorysu(TXRoad& x) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisze({"u", "u"});
    ASSERT_TRUE(x.FokusW("TUstawKoszt", "QCheckBox"));
}

// Enter through the tick boxes to the number of previous versions kept ("MaxKopieDysk", 3 at
// first).
void DoKopii(TXRoad& x) {
    for (int i = 0; i < 5; ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TUstawKoszt", "QSpinBox", 5000));
}

// The caption of the checked radio button of the window with the keyboard ("" when none).
std::string Wybrany(TXRoad& x) {
    const std::string przyciski = x.Sonda("przyciski");
    for (std::size_t p = 0, k; (k = przyciski.find('\n', p)) != std::string::npos; p = k + 1)
        if (const std::string linia = przyciski.substr(p, k - p); linia.ends_with("|tak") && linia != "-||tak")
            return linia.substr(2, linia.size() - 6);
    return {};
}

// "Zaokrąglenia" (Alt+Z): the caption of the rounding level's radio button that is chosen.
std::string PoziomZaokraglania(TXRoad& x) {
    x.Klawisz("alt+z");
    if (!x.FokusW("TUstawZaokr", "*", 5000)) return "the rounding window did not open: " + x.Fokus();
    return Wybrany(x);
}

// The local settings file, as the program keeps it between its starts.
std::string PlikUstawien(TXRoad& x) { return x.home / "config/lurax/LUR2006.INI"; }

std::string Czytaj(const std::string& plik) {
    std::ifstream in(plik, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The DOS edition's converter is given, as the documentation says, in the settings file's
// "UstawieniaOgolne" while the program is closed: the service's copy of the settings that
// arrives at each sign-in does not take it away, start after start.
TEST_F(XRoadTest, TheConverterGivenInTheSettingsFileHoldsAfterSignIn) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "konwertujacy");
    if (HasFatalFailure()) return;
    Zamknij(*x);
    std::string tekst = Czytaj(PlikUstawien(*x));
    ASSERT_FALSE(tekst.empty()) << PlikUstawien(*x);
    const std::string wpis = "KonwerterDOS=/opt/konwerter/vevadez\r\n";
    const std::size_t sekcja = tekst.find("[UstawieniaOgolne]");
    if (sekcja == std::string::npos) tekst += "[UstawieniaOgolne]\r\n" + wpis;
    else tekst.insert(tekst.find('\n', sekcja) + 1, wpis);
    std::ofstream(PlikUstawien(*x), std::ios::binary) << tekst;
    for (const char* start : {"first", "second"}) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
        Zaloguj(*x, "konwertujacy");
        if (HasFatalFailure()) return;
        Zamknij(*x);
        EXPECT_NE(Czytaj(PlikUstawien(*x)).find("KonwerterDOS=/opt/konwerter/vevadez"), std::string::npos)
            << Czytaj(PlikUstawien(*x));
    }
}

TEST_F(XRoadTest, EstimateSettingsHoldAfterARestart) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, kUzytkownik);
    if (HasFatalFailure()) return;
    UstawieniaKosztorysu(*x);
    if (HasFatalFailure()) return;
    // The tick box is off for a new account; Space ticks it, as the probe reads it.
    EXPECT_EQ(x->Sonda("zaznaczony"), "nie\n") << x->Sonda("przyciski");
    x->Klawisz("space");
    EXPECT_TRUE(x->CzekajNa("zaznaczony", "tak", 3000)) << x->Sonda("przyciski");
    DoKopii(*x);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->CzekajNa("fokus", "|3\n", 3000)) << x->Fokus();
    x->Klawisz("ctrl+a");
    x->Pisz("5");
    // The rounding level: "to the grosz" at first and the keyboard on it, Up takes the level
    // above and Enter accepts it.
    EXPECT_EQ(PoziomZaokraglania(*x), "zawsze do jednego grosza") << x->Sonda("przyciski");
    EXPECT_TRUE(x->CzekajNa("fokus", "|QRadioButton|-|zawsze do jednego grosza", 3000)) << x->Fokus();
    x->Klawisz("Up");
    EXPECT_TRUE(x->CzekajNa("zaznaczony tylko końcowa wartość kosztorysu", "tak", 3000))
        << x->Fokus() << x->Sonda("przyciski");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TUstawKoszt", "*", 5000)) << StanProgramu(*x);
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 5000));
    Zamknij(*x);
    if (HasFailure()) return;

    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    Zaloguj(*x, kUzytkownik);
    if (HasFatalFailure()) return;
    UstawieniaKosztorysu(*x);
    if (HasFatalFailure()) return;
    EXPECT_EQ(x->Sonda("zaznaczony"), "tak\n") << x->Sonda("przyciski");
    DoKopii(*x);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->CzekajNa("fokus", "|5\n", 3000)) << x->Fokus();
    // The rounding level is written but every start begins to the grosz again.
    EXPECT_EQ(PoziomZaokraglania(*x), "zawsze do jednego grosza") << x->Sonda("przyciski");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TUstawKoszt", "*", 5000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    Zamknij(*x);
}

// The undo copies kept in memory (3 to 20) typed as 2: Enter stays in the field, which shows
// the nearest bound, 3, and the bar names the range; the next Enter goes on, and Alt+A stores
// the 3 the window shows again.
TEST_F(XRoadTest, AnUndoCountBelowItsRangeTakesTheNearestBound) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "cofajacy");
    if (HasFatalFailure()) return;
    for (const char* start : {"typed", "stored"}) {
        SCOPED_TRACE(start);
        UstawieniaKosztorysu(*x);
        if (HasFatalFailure()) return;
        DoKopii(*x);
        if (HasFatalFailure()) return;
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TUstawKoszt", "edKopiePamiec", 5000)) << x->Fokus();
        if (std::string(start) == "stored") {
            EXPECT_TRUE(x->CzekajNa("fokus", "|3\n", 3000)) << x->Fokus();
            x->Klawisz("Escape");
            break;
        }
        x->Klawisz("ctrl+a");
        x->Pisz("2");
        x->Klawisz("Return");
        EXPECT_TRUE(x->CzekajNa("fokus", "|3\n", 3000)) << x->Fokus();
        EXPECT_TRUE(x->FokusW("TUstawKoszt", "edKopiePamiec", 3000)) << x->Fokus();
        EXPECT_TRUE(x->CzekajNa("podpowiedz", "Wartość spoza zakresu od 3 do 20 - przyjęto 3", 3000))
            << x->Sonda("podpowiedz");
        x->Klawisz("Return");
        EXPECT_TRUE(x->FokusW("TUstawKoszt", "edAutozapis", 5000)) << x->Fokus();
        x->Klawisz("alt+a");
        ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 5000));
    }
    ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 5000));
    Zamknij(*x);
}

}  // namespace ustawienia
}  // namespace
}  // namespace lurax::test
