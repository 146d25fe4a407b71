// An own norm typed through the X server, from its unit to an estimate's position: the unit of a
// new norm waits for the Enter typed after it; Alt+P opens the price panel; an input's delete
// question stands just below its row, Esc and "Nie" keep the input and "Tak" deletes it, twice
// in one start; the norm's symbol with its "+" is typed whole into a position's symbol field.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <sstream>

namespace lurax::test {
namespace {
namespace wlasna_norma {

const char* const kSymbol = "020102010700+";

// Three materials; the keyboard back in the inputs grid.
void TrzyNaklady(TXRoad& x) {
    const char* const symbole[] = {"1510101", "1520101", "1530101"};
    for (const char* s : symbole) {
        ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj rodzaj")) << StanProgramu(x);
        x.Pisz("m");
        x.Klawisz("Return");
        ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj symbol materia")) << StanProgramu(x);
        x.Pisz(s);
        for (int i = 0; i < 3 && !x.CzekajNa("podpowiedz", "Podaj ilo", 1500); ++i) x.Klawisz("Return");
        ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj ilo")) << StanProgramu(x);
        x.Pisz("2");
        x.Klawisz("Return");
        ASSERT_TRUE(x.CzekajNa("podpowiedz", "nie liczy procent")) << StanProgramu(x);
        x.Klawisz("Return");
    }
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Podaj rodzaj")) << StanProgramu(x);
    x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKnrNormy", "gridNorma")) << StanProgramu(x);
}

// The material of the inputs grid's current row.
std::string Biezacy(TXRoad& x) {
    const std::string w = x.Sonda("wiersz gridNorma");
    const std::size_t a = w.find("IND_SR=");
    return a == std::string::npos ? w : w.substr(a + 7, w.find('|', a) - a - 7);
}

// Four numbers of a probe's "x y width height" answer.
bool Prostokat(const std::string& odp, int (&r)[4]) {
    std::istringstream in(odp);
    return static_cast<bool>(in >> r[0] >> r[1] >> r[2] >> r[3]);
}

// F8 on the current input: the question stands just below the row, which keeps its place.
::testing::AssertionResult PytaniePodWierszem(TXRoad& x) {
    const std::string siatka = x.Sonda("siatka gridNorma");
    const std::size_t a = siatka.find("wiersz=");
    const int wiersz = std::stoi(siatka.substr(a + 7));
    int r[4], o[4];
    if (!Prostokat(x.Sonda("miejsce-wiersza gridNorma " + std::to_string(wiersz)), r))
        return ::testing::AssertionFailure() << "no row " << wiersz;
    x.Klawisz("F8");
    if (auto f = x.FokusW("TMsgOkienko", "*", 5000); !f) return f;
    if (!x.CzekajNa("modal", "Potwierdź", 3000)) return ::testing::AssertionFailure() << x.Sonda("modal");
    if (!Prostokat(x.Sonda("prostokat modal"), o)) return ::testing::AssertionFailure() << "no box";
    const int dolWiersza = r[1] + r[3];
    if (o[1] <= dolWiersza || o[1] > dolWiersza + 80)
        return ::testing::AssertionFailure() << "the box at " << o[1] << " for a row ending at " << dolWiersza;
    return ::testing::AssertionSuccess();
}

TEST_F(XRoadTest, AnOwnNormIsTypedWholeFromItsUnitToAnEstimatesPosition) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wlasna");
    if (HasFatalFailure()) return;
    NowaNormaDoNakladow(*x, kSymbol);
    if (HasFatalFailure()) return;
    TrzyNaklady(*x);
    if (HasFatalFailure()) return;

    // The price panel from the keyboard: its labour rate takes the keys, Esc leaves it.
    x->Klawisz("alt+p");
    EXPECT_TRUE(x->FokusW("TKnrNormy", "TLurLiczba", 5000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "gridNorma")) << StanProgramu(*x);

    // Esc and "Nie" keep the input, "Tak" deletes it; a second one the same way.
    const std::string pierwszy = Biezacy(*x);
    for (const char* odmowa : {"Escape", "alt+n"}) {
        ASSERT_TRUE(PytaniePodWierszem(*x)) << odmowa;
        x->Klawisz(odmowa);
        ASSERT_TRUE(x->FokusW("TKnrNormy", "gridNorma")) << odmowa << ": " << StanProgramu(*x);
        EXPECT_EQ(Biezacy(*x), pierwszy) << odmowa;
    }
    std::string usuniety = pierwszy;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PytaniePodWierszem(*x)) << i;
        x->Klawisz("alt+t");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "gridNorma")) << StanProgramu(*x);
        ASSERT_TRUE(x->CzekajNa("wiersz gridNorma", "IND_SR=")) << x->Sonda("wiersz gridNorma");
        const std::string teraz = Biezacy(*x);
        EXPECT_NE(teraz, usuniety) << "deletion " << i;
        EXPECT_NE(teraz, pierwszy) << "deletion " << i;
        usuniety = teraz;
    }
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol")) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TMainForm", "*")) << StanProgramu(*x);

    // The symbol with its "+" in a new position: the "+" stays in the symbol.
    NowyKosztorys(*x, "XRN00001");
    if (HasFatalFailure()) return;
    x->Klawisz("F7");
    if (x->FokusW("TMsgOkienko", "*", 5000)) x->Klawisz("alt+p");
    const std::string symbol = "rodzaj=" + std::to_string(kRwPozycja) + " pole=3";
    for (int i = 0; i < 6 && !x->CzekajNa("edytor", symbol, 2000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", symbol, 3000)) << x->Sonda("edytor");
    x->Pisz(kSymbol);
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " pole=5")) << StanProgramu(*x);
    const std::string nazwa = x->Fokus();
    EXPECT_TRUE(nazwa.find("ółwia") != std::string::npos || nazwa.find("ÓŁWIA") != std::string::npos)
        << "the position's name: " << nazwa;
    EXPECT_EQ(nazwa.find('+'), std::string::npos) << "the position's name: " << nazwa;
}

}  // namespace wlasna_norma
}  // namespace
}  // namespace lurax::test
