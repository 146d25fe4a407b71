// The estimate's printout and its page editor through the X server with a window manager:
// "+" and "-" of the main keyboard zoom the printout's pages as the keypad's do (the zoom
// panel's hint tells of them), and Tab in the page editor (F4) walks the selection from the
// pointed block to the next one down the page; a block's editor, opened from the keyboard and
// typed into, asks before Esc drops the typed text; the insert panel works by keys.
#include "XRoadKroki.h"

#include <QThread>

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, PlusAndMinusOfTheMainKeyboardZoomThePrintout) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wrona");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PokazWydruk(*x));
    ASSERT_TRUE(x->CzekajNa("tekst lblWydZoom", "Wysokość strony|"));

    // "+" is Shift with "=" on this keyboard; the keypad's keys keep working.
    x->Klawisz("plus");
    EXPECT_TRUE(x->CzekajNa("tekst lblWydZoom", "Widok pośredni|", 8000));
    x->Klawisz("KP_Add");
    EXPECT_TRUE(x->CzekajNa("tekst lblWydZoom", "Szerokość strony|", 8000));
    x->Klawisz("minus");
    EXPECT_TRUE(x->CzekajNa("tekst lblWydZoom", "Widok pośredni|", 8000));
    x->Klawisz("KP_Subtract");
    EXPECT_TRUE(x->CzekajNa("tekst lblWydZoom", "Wysokość strony|", 8000));
    EXPECT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 5000));
}

// Tab walks the blocks by their tops, from the first Tab of a page just opened (no block
// pointed at yet), and the block buttons follow the selection.
TEST_F(XRoadTest, TabInThePageEditorWalksTheBlocksFromTheFirst) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sroka");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00002", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PokazWydruk(*x));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "*"));
    ASSERT_TRUE(x->CzekajNa("tekst PanelButtons", "|ukryty"));

    // The first Tab selects the block at the top of the page: it has the keyboard and its
    // buttons show.
    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 5000)) << x->Fokus();
    ASSERT_TRUE(x->CzekajNa("tekst PanelButtons", "|widoczny", 5000));
    const std::string belka = x->Sonda("prostokat PanelButtons");

    // The next Tab moves on to another block, the buttons with it.
    x->Klawisz("Tab");
    std::string teraz;
    for (int i = 0; i < 50 && (teraz = x->Sonda("prostokat PanelButtons")) == belka; ++i) QThread::msleep(100);
    EXPECT_NE(teraz, belka);
    EXPECT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 5000)) << x->Fokus();
    // Nothing was changed: Esc leaves the editor without a question.
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 10000));
}

// Enter opens the top block's editor (the printout title) with the keyboard in its text; a
// changed text makes Esc ask "Na pewno?", Esc on the question stays in the editor and Enter
// (Tak) keeps the change and gives the keyboard back to the block.
TEST_F(XRoadTest, BlockEditorAsksBeforeDroppingATypedTextAndKeepsItOnTak) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kawka");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00003", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PokazWydruk(*x));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "*"));
    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 5000)) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "|mText", 8000)) << x->Fokus();
    x->Pisz("XYZ");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Na pewno?", 8000)) << x->Sonda("modal");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("fokus", "|mText", 8000)) << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Na pewno?", 8000)) << x->Sonda("modal");
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 8000)) << x->Fokus();
}

// The insert panel by keys alone. F4 ("Wstaw blok") puts the keyboard on its first button
// and Esc takes it back to the page with nothing inserted; Down walks the buttons, Enter on
// "Podpisy" goes into its rows, Down and Space check one, Enter places the block, which has
// the keyboard; the template is changed, so Esc asks whether to save.
TEST_F(XRoadTest, PageEditorsInsertPanelWorksByKeys) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szpak");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00004");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PokazWydruk(*x));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "*"));

    x->Klawisz("F4");
    ASSERT_TRUE(x->CzekajNa("tekst k_.pPola", "|widoczny", 5000));
    ASSERT_TRUE(x->CzekajNa("fokus", "|TLurBtn|btn", 5000)) << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("tekst k_.pPola", "|ukryty", 5000));
    EXPECT_TRUE(x->CzekajNa("fokus", "TEdytorStrony|TPanelEx|pTlo", 5000)) << x->Fokus();

    x->Klawisz("F4");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TLurBtn|btn", 5000)) << x->Fokus();
    for (int i = 0; i < 20 && x->Fokus().find("|btnPodpisy|") == std::string::npos; ++i) x->Klawisz("Down");
    ASSERT_NE(x->Fokus().find("|btnPodpisy|"), std::string::npos) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "|k_.cblZakres|", 5000)) << x->Fokus();
    x->Klawisze({"Down", "space", "Return"});
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 5000)) << x->Fokus();
    EXPECT_TRUE(x->CzekajNa("tekst k_.pPola", "|ukryty", 5000));
    EXPECT_TRUE(x->CzekajNa("tekst PanelButtons", "|widoczny", 5000));
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("modal", "Zapisać ?", 8000)) << x->Sonda("modal");
}

}  // namespace
}  // namespace lurax::test
