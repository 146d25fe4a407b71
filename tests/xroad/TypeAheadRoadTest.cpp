// Keys typed while the program waits for a slow service: they arrive, in order, where the
// keyboard is once the wait is over; a key pressed before an error box answers nothing.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <cctype>
#include <string>

namespace lurax::test {
namespace {

// A new account signed up and the main window ready for keys.
void Zaloz(TXRoad& x, const std::string& kto) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, kto);
}

// The digits of the text of the control holding the keyboard.
std::string CyfryFokusu(TXRoad& x) {
    const std::string f = x.Fokus();
    const std::size_t a = f.rfind('|');
    std::string cyfry;
    for (std::size_t i = a == std::string::npos ? f.size() : a + 1; i < f.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(f[i]))) cyfry += f[i];
    return cyfry;
}

// Normy > Normy proste reads the catalogue through the service, slowed to 300 ms a statement:
// the symbol typed at 20 ms a key right after the menu key is in the symbol field, whole and
// in order, once the window is ready.
TEST_F(XRoadTest, ASymbolTypedWhileTheServiceIsSlowArrivesWhole) {
    Zaloz(*x, "wolny");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->service.Fault("runQuery;delay=300");
    x->KlawiszeOdRazu({"n"});
    const bool czekal = x->Sonda("czeka") == "tak\n";
    x->PiszOdRazu("0202010301", 20);
    ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
    std::string cyfry;
    for (int i = 0; i < 100 && (cyfry = CyfryFokusu(*x)) != "0202010301"; ++i) QThread::msleep(200);
    EXPECT_EQ(cyfry, "0202010301") << x->Fokus();
    EXPECT_TRUE(czekal) << "the program did not wait for the service when the typing began";
    x->service.Reset();
}

// The service answers the window's first statement with an error, late: Enter pressed while
// the program waits must not close the error box that follows; the box waits for its own key.
TEST_F(XRoadTest, AKeyPressedBeforeAnErrorBoxDoesNotAnswerIt) {
    Zaloz(*x, "blad");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->service.Fault("runQuery;status=400;code=ELURAX_SAFE_EXCEPTION;body=Blad probny serwera;delay=1500;count=1");
    x->KlawiszeOdRazu({"n"});
    ASSERT_EQ(x->Sonda("czeka"), "tak\n");
    x->KlawiszeOdRazu({"Return"});
    // The probe gives the box's class and caption.
    const std::string pudelko = "TMsgOkienko|BŁĄD !";
    ASSERT_TRUE(x->CzekajNa("modal", pudelko));
    QThread::msleep(1500);
    EXPECT_TRUE(x->CzekajNa("modal", pudelko, 500)) << "the box was answered by the early Enter";
    x->Klawisz("Return");
    EXPECT_FALSE(x->CzekajNa("modal", pudelko, 1500));
}

namespace propozycja {

std::string Pole(int n) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(n); }

// Enter through the new position's fields up to field `n`.
::testing::AssertionResult DoPola(TXRoad& x, int n) {
    for (int i = 0; i < 6 && !x.CzekajNa("edytor", Pole(n), 2000); ++i) x.Klawisz("Return");
    return x.CzekajNa("edytor", Pole(n), 3000);
}

// A norm with scaffolding, its quantity and Enter typed at once with an Esc behind them, as an
// estimator who does not want the proposal types: the scaffolding row is proposed at its
// symbol (its name is not open to the keys that follow), and the Esc leaves an ordinary add,
// where the next norm goes in by its symbol. No scaffolding row is written.
TEST_F(XRoadTest, AnEscTypedAheadLeavesTheScaffoldingProposalForAnOrdinaryAdd) {
    Zaloz(*x, "wyprzedza");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRZ00001");
    if (HasFatalFailure()) return;
    x->Klawisz("F7");
    if (x->FokusW("TMsgOkienko", "*", 5000)) x->Klawisz("alt+p");
    ASSERT_TRUE(DoPola(*x, 3));
    x->Pisz("0202010501");
    ASSERT_TRUE(DoPola(*x, 7));
    x->Pisz("10");
    x->Klawisz("Return");
    // The proposal stands at its symbol, the equipment's.
    ASSERT_TRUE(x->CzekajNa("edytor", Pole(3))) << x->Sonda("edytor");
    EXPECT_TRUE(x->CzekajNa("fokus", "48010", 5000)) << x->Fokus();
    x->Klawisz("Escape");
    // The ordinary add: the symbol the position above gives, not the scaffolding's.
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " ")) << x->Sonda("edytor");
    ASSERT_TRUE(DoPola(*x, 3));
    EXPECT_EQ(x->Fokus().find("48010"), std::string::npos) << x->Fokus();

    // The same norm again, its quantity, Enter and Esc typed at once.
    x->Pisz("0202010501");
    ASSERT_TRUE(DoPola(*x, 7));
    x->KlawiszeOdRazu({"1", "0", "Return", "Escape"});
    ASSERT_TRUE(x->CzekajNa("kosztorys", "|10,000\nP|0202-01-05-01")) << x->Sonda("kosztorys");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " ")) << x->Sonda("edytor");
    ASSERT_TRUE(DoPola(*x, 3));
    EXPECT_EQ(x->Fokus().find("48010"), std::string::npos) << "the Esc typed ahead did not leave the proposal";
    x->Pisz("0202010301");
    ASSERT_TRUE(DoPola(*x, 7));
    x->Pisz("2");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "P|0202-01-03-01")) << x->Sonda("kosztorys");
    const std::string k = x->Sonda("kosztorys");
    EXPECT_EQ(k.find("Czas pracy rusztowania"), std::string::npos) << k;
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
}

// F7 on a norm that uses scaffolding proposes the scaffold at its symbol; keys typed at once
// after F7, as for an ordinary add (Enter, the type, a symbol, Enter) while the catalogue is
// asked, do not act in the proposal: it still stands at its symbol, and no scaffold takes the
// symbol as its name. Twice in one start.
TEST_F(XRoadTest, KeysTypedBeforeTheScaffoldingProposalShowsDoNotActInIt) {
    Zaloz(*x, "wyprzedza2");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRZ00002");
    if (HasFatalFailure()) return;
    x->Klawisz("F7");
    if (x->FokusW("TMsgOkienko", "*", 5000)) x->Klawisz("alt+p");
    ASSERT_TRUE(DoPola(*x, 3));
    x->Pisz("0202010501");
    ASSERT_TRUE(DoPola(*x, 7));
    x->Pisz("10");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "48010")) << x->Fokus();
    for (int raz = 1; raz <= 2; ++raz) {
        SCOPED_TRACE(raz);
        for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("edytor", "brak")) << x->Sonda("edytor");
        ASSERT_TRUE(x->CzekajNa("kosztorys", "P|0202-01-05-01")) << x->Sonda("kosztorys");
        x->service.Fault("runQuery;delay=300");
        x->KlawiszeOdRazu({"F7", "Return", "c", "0", "2", "0", "2", "0", "1", "0", "3", "0", "1", "Return"});
        ASSERT_TRUE(x->CzekajNa("edytor", Pole(3))) << x->Sonda("edytor");
        x->service.Reset();
        QThread::msleep(2000);
        EXPECT_TRUE(x->CzekajNa("edytor", Pole(3), 500)) << x->Sonda("edytor");
        EXPECT_TRUE(x->CzekajNa("fokus", "48010", 500)) << x->Fokus();
        EXPECT_EQ(x->Sonda("edytor").find("c0202010301"), std::string::npos) << x->Sonda("edytor");
        EXPECT_EQ(x->Sonda("kosztorys").find("c0202010301"), std::string::npos) << x->Sonda("kosztorys");
    }
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
}

}  // namespace propozycja
}  // namespace
}  // namespace lurax::test
