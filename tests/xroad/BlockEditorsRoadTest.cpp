// The block editors of the title page's editor through the X server with a window manager:
// each editor opened from the keyboard, typed into and left by Tab, Enter, its choice list,
// F4 and its OK (Alt+O); what was typed is there when the editor opens again, and after the
// page is saved and opened again from the printout. The row list of "Zakres", the bars'
// underlined letters and deleting a block work from the keyboard.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// The title page's editor of a new estimate: its printout, the first tab (the title page)
// and F4.
::testing::AssertionResult StronaTytulowa(TXRoad& x) {
    if (auto w = PokazWydruk(x); !w) return w;
    for (int i = 0; i < 5; ++i) x.Klawisz("ctrl+Prior");
    x.Klawisz("F4");
    if (auto f = x.FokusW("TEdytorStrony", "*"); !f) return f;
    return x.CzekajNa("okna", "Edycja Strony Tytułowej");
}

// Tab along the page's blocks to the first block of the kind ("blok2" the names).
::testing::AssertionResult DoBloku(TXRoad& x, const std::string& blok) {
    for (int i = 0; i < 16; ++i) {
        if (x.Fokus().find("|TPanelEx|" + blok + "|") != std::string::npos) return ::testing::AssertionSuccess();
        x.Klawisz("Tab");
        x.CzekajNa("fokus", "|TPanelEx|blok", 3000);
    }
    return ::testing::AssertionFailure() << "no " << blok << " on the page: " << x.Fokus();
}

// The block's editor opened by Enter, the keyboard in its first field.
::testing::AssertionResult Otworz(TXRoad& x, const std::string& blok, const std::string& pierwsze) {
    if (auto b = DoBloku(x, blok); !b) return b;
    x.Klawisz("Return");
    return x.FokusW("TEdytorStrony", pierwsze, 8000);
}

::testing::AssertionResult Pole(TXRoad& x, const std::string& pole, const std::string& tekst) {
    return x.CzekajNa("tekst " + pole, tekst + "|", 5000);
}

// Alt+O: the editor's OK gives the keyboard back to its block.
::testing::AssertionResult Ok(TXRoad& x, const std::string& blok) {
    x.Klawisz("alt+o");
    return x.CzekajNa("fokus", "|TPanelEx|" + blok + "|", 8000);
}

TEST_F(XRoadTest, TitlePageEditorsKeepTheTypedTextsThroughSaving) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "gil");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00011", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StronaTytulowa(*x));

    // Company header: Tab from the firm to the town.
    ASSERT_TRUE(Otworz(*x, "blok12", "edFirma"));
    x->Pisz("Firma Żuraw");
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "edMiasto", 5000));
    x->Pisz("Kraków");
    ASSERT_TRUE(Ok(*x, "blok12"));

    // Title: Alt+E opens the editor; the word list drops down on Alt+Down at the typed word.
    ASSERT_TRUE(DoBloku(*x, "blok1"));
    x->Klawisz("alt+e");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "edPoKosztorysie", 8000));
    x->Pisz("OFE");
    x->Klawisz("alt+Down");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "lbOpis", 5000));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "edPoKosztorysie", 5000));
    ASSERT_TRUE(Pole(*x, "edPoKosztorysie", "OFERTOWY"));
    ASSERT_TRUE(Ok(*x, "blok1"));

    // Names: Enter in a value memo that takes no line breaks moves on to the next field.
    ASSERT_TRUE(Otworz(*x, "blok2", "mOpisBudowa"));
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "mBudowa", 5000));
    x->Pisz("Szkoła nr 5");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "mOpisObiektu", 5000));
    x->Klawisz("Tab");
    x->Pisz("Sala gimnastyczna");
    ASSERT_TRUE(Ok(*x, "blok2"));

    // CPV: F4 in the code opens the browser, Esc comes back to the code.
    ASSERT_TRUE(Otworz(*x, "blok18", "edRozne1"));
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "edRozne2", 5000));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKosztCPV", "*", 10000));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "edRozne2", 8000));
    x->Pisz("45000000-7");
    x->Klawisz("Tab");
    x->Pisz("Roboty budowlane");
    ASSERT_TRUE(Ok(*x, "blok18"));

    // Esc on the page asks, Tak saves; the estimate's printout has the page back.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Zapisać ?", 8000)) << x->Sonda("modal");
    x->Klawisz("alt+t");
    ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 40000));
    ASSERT_TRUE(x->CzekajNa("tekst bWydEdytuj", "|wl|", 40000));
    for (int i = 0; i < 5; ++i) x->Klawisz("ctrl+Prior");
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "*"));
    const struct {
        const char *Blok, *Pierwsze, *Pole, *Tekst;
    } zapisane[] = {{"blok12", "edFirma", "edMiasto", "Kraków"},
                    {"blok1", "edPoKosztorysie", "edPoKosztorysie", "OFERTOWY"},
                    {"blok2", "mOpisBudowa", "mObiekt", "Sala gimnastyczna"},
                    {"blok18", "edRozne1", "edRozne3", "Roboty budowlane"}};
    for (const auto& z : zapisane) {
        ASSERT_TRUE(Otworz(*x, z.Blok, z.Pierwsze));
        EXPECT_TRUE(Pole(*x, z.Pole, z.Tekst)) << z.Blok;
        x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("fokus", std::string("|TPanelEx|") + z.Blok + "|", 8000));
    }
}

TEST_F(XRoadTest, PartyLevelsAndValuesEditorsAndTheRowListFromTheKeyboard) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "czyz");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00012", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StronaTytulowa(*x));

    // Ordering party: Esc closes the label's list back into the label; Enter walks the
    // name and address lines.
    ASSERT_TRUE(Otworz(*x, "blok3", "edAdresOpis"));
    x->Klawisz("alt+Down");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "lbOpis", 5000));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "edAdresOpis", 5000));
    x->Klawisz("Tab");
    x->Pisz("Gmina Żabno");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "mNazwaAdresu2", 5000));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "mAdres", 5000));
    x->Pisz("ul. Główna 1");
    ASSERT_TRUE(Ok(*x, "blok3"));
    ASSERT_TRUE(Otworz(*x, "blok3", "edAdresOpis"));
    EXPECT_TRUE(Pole(*x, "mNazwaAdresu1", "Gmina Żabno"));
    EXPECT_TRUE(Pole(*x, "mAdres", "ul. Główna 1"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok3|", 8000));

    // Price levels: a list's name typed over is kept.
    ASSERT_TRUE(Otworz(*x, "blok5", "edPoziomCenOpis1"));
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "edPoziomCen1", 5000));
    x->Pisz("Cennik własny");
    ASSERT_TRUE(Ok(*x, "blok5"));

    // "Zakres" (Alt+Z, not the hint bar's "Zapisz"): the list takes the keyboard, Space
    // takes the first row off, Enter confirms and opens the editor without that row.
    x->Klawisz("alt+z");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "cblZakres2", 8000));
    x->Klawisz("space");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "edPoziomCenOpis2", 8000));
    EXPECT_TRUE(x->CzekajNa("tekst edPoziomCen1", "Cennik własny|wl|ukryty", 5000));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok5|", 8000));
    // Esc leaves the list as it was, the keyboard back on the block.
    x->Klawisz("alt+z");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "cblZakres2", 8000));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok5|", 8000));
    EXPECT_TRUE(x->CzekajNa("tekst cblZakres2", "|ukryty", 5000));

    // Values: a changed label offers "Zmień wszędzie" on Alt+W; Alt+A asks before dropping it.
    ASSERT_TRUE(Otworz(*x, "blok8", "mNettoOpis"));
    x->Pisz("Razem netto:");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "mNetto", 5000));
    ASSERT_TRUE(x->CzekajNa("tekst cbZmienWszedzie", "|widoczny", 5000));
    x->Klawisz("alt+w");
    EXPECT_TRUE(x->CzekajNa("zaznaczony cbZmienWszedzie", "tak", 5000));
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->CzekajNa("modal", "Na pewno?", 8000)) << x->Sonda("modal");
    x->Klawisz("alt+t");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok8|", 8000));
    ASSERT_TRUE(Otworz(*x, "blok8", "mNettoOpis"));
    EXPECT_TRUE(Pole(*x, "mNettoOpis", "Razem netto:"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok8|", 8000));

    // Alt+U deletes the estimator's block after Tak; the keyboard stays on the page, where
    // Tab walks the blocks again.
    ASSERT_TRUE(DoBloku(*x, "blok13"));
    x->Klawisz("alt+u");
    ASSERT_TRUE(x->CzekajNa("modal", "Na pewno?", 8000)) << x->Sonda("modal");
    x->Klawisz("alt+t");
    ASSERT_TRUE(x->FokusW("TEdytorStrony", "pTlo", 8000));
    x->Klawisz("Tab");
    EXPECT_TRUE(x->CzekajNa("fokus", "|TPanelEx|blok", 5000)) << x->Fokus();
}

}  // namespace
}  // namespace lurax::test
