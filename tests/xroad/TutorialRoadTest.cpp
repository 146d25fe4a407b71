// The tutorial's first lesson played by the program itself on a real X server: the lesson
// clicks the start panel's "NOWY" and types the new estimate's symbol, which must arrive in
// the new-estimate window.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <iostream>
#include <memory>
#include <string>

namespace lurax::test {
namespace {

// Lesson 1 from the start: signed up, the tutorial from "Pomoc", the lesson from the topic
// list, and the symbol the lesson types in the new-estimate window.
void LekcjaPierwsza(TXRoad* x) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ASSERT_TRUE(x->FokusW("TNetLogin", "*", 30000));
    x->Klawisz("alt+n");
    ASSERT_TRUE(x->FokusW("TNetLogin", "edUser"));
    x->Pisz("nowak");
    x->Klawisz("Tab");
    x->Pisz("Tajne!123");
    x->Klawisz("Tab");
    x->Pisz("Tajne!123");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 60000));
    ASSERT_TRUE(x->CzekajNa("modal", "-||", 30000));
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("s");
    ASSERT_TRUE(x->CzekajNa("okna", "TAssist", 10000));
    x->Zrzut("tutorial-spis");
    // The lesson is chosen in the assistant's topic list (anchored to the screen's bottom
    // right corner): the assistant now has the activation, as after a user's click.
    x->Klik(695, 773);
    EXPECT_TRUE(x->CzekajNa("fokus", "TKosztorys|TLurEdit|edSym|SZK-00-001", 20000));
    x->Zrzut("tutorial-lesson1");
}

TEST_F(XRoadTest, TutorialLessonOneTypesTheSymbol) { LekcjaPierwsza(x.get()); }

// Lesson 2 chosen first, with no estimate window open: the lesson opens the new estimate as
// lesson 1 does, takes its symbol and price levels, and types the name into the row editor.
// (Once its keys went to the assistant itself and the user saw nothing happen.)
TEST_F(XRoadTest, TutorialLessonTwoAloneOpensTheEstimateItNames) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szkolka");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("s");
    ASSERT_TRUE(x->CzekajNa("okna", "TAssist", 10000));
    x->Klik(680, 793);  // "Nazwy" in the topic list
    EXPECT_TRUE(x->CzekajNa("fokus", "TKosztorys|QPlainTextEdit|-|Kosztorys szkółki", 40000))
        << x->Sonda("okna") << x->Fokus();
    x->Zrzut("tutorial-lesson2");
}

// A bare X server without a window manager: nobody hands the activation over.
class XRoadBareTest : public XRoadTest {
protected:
    bool MenedzerOkien() const override { return false; }
};

TEST_F(XRoadBareTest, TutorialLessonOneTypesTheSymbol) { LekcjaPierwsza(x.get()); }

}  // namespace
}  // namespace lurax::test
