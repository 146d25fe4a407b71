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

}  // namespace
}  // namespace lurax::test
