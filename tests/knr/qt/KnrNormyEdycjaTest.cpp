// The norms window's input editor driven by keys against the reference service: adding a
// material and a percentage to an own norm (the next new input follows each accepted one),
// the one labour input, the refused quantity, deleting an input, a maker's norm kept
// read-only, and a whole own table removed in the service mode.
#include "KnrNormyFixture.h"

#include "catalogs/zb_SqlLokalny.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGridEdit.h"
#include "knr/qt/uKnrNormy_Edycja.h"

#include <QFontMetrics>

namespace lurax {
namespace {

using N = TZbNorm;

class KnrNormyEdycjaTest : public test::KnrNormyFixture {
protected:
    void SetUp() override {
        KnrNormyFixture::SetUp();
        MagazynWlasny()->Zapisz("NAZNORM2", nullptr,
                                {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Sciana moja"}});
        MagazynWlasny()->Zapisz(
            "NORMA", nullptr,
            {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    }
    // The own norm's inputs shown, the inputs grid focused.
    TKnrNormy* OtworzWlasna() {
        TKnrNormy* f = Otworz();
        Wpisz(f, "0202-01-03-09-00+");
        f->Elementy().gridNorma->setFocus();
        QCoreApplication::processEvents();
        return f;
    }
    // Types a field's text into the open field and leaves it with Enter.
    static void Pole(TKnrNormy* f, const char* text) {
        QCoreApplication::processEvents();
        QWidget* w = f->Elementy().editor->FieldEditor();
        ASSERT_NE(w, nullptr);
        const int pole = f->Elementy().editor->ActiveField;
        if (*text) QTest::keyClicks(w, text);
        QCoreApplication::processEvents();
        // A symbol that is a known key moves on by itself.
        if (f->Elementy().editor->Editing() && f->Elementy().editor->ActiveField == pole &&
            f->Elementy().editor->FieldEditor())
            QTest::keyClick(f->Elementy().editor->FieldEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The own inputs of a norm in the store, as "WS IND_SR KOD_SWW IL_SR WYR".
    static std::vector<std::string> Wlasne(const std::string& klucz) {
        std::vector<std::string> out;
        auto d = MagazynWlasny()->Dane("NORMA");
        const int s = d->Kolumna("SYMBOL");
        for (const auto& w : d->wiersze) {
            if (w[static_cast<std::size_t>(s)].Tekst() != klucz) continue;
            std::string t;
            for (const char* c : {"WS", "IND_SR", "KOD_SWW", "IL_SR", "WYR"})
                t += (t.empty() ? "" : " ") + Trim(w[static_cast<std::size_t>(d->Kolumna(c))].Tekst());
            out.push_back(t);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(KnrNormyEdycjaTest, AddingChainsMaterialsAndAPercentageIntoAnOwnNorm) {
    TKnrNormy* f = OtworzWlasna();
    ASSERT_EQ(f->Tryb(), N::kNormy);
    Klawisz(f->Elementy().gridNorma, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->Elementy().editor->ActiveField, 0);
    Pole(f, "M");
    Pole(f, "1510101");
    // The material's name and unit fill in.
    EXPECT_EQ(f->Elementy().editor->WartosciPol()[2], NaKodWewn("Cement portlandzki CEM I 32,5"_cp));
    EXPECT_EQ(f->Elementy().editor->WartosciPol()[3], "033");
    Pole(f, "");      // unit
    Pole(f, "-2,5");  // a negative quantity is taken
    Pole(f, "^");     // mark: the accept
    // The next new input starts at once.
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->Edycja());
    Pole(f, "M");
    Pole(f, "%M");
    EXPECT_EQ(f->Elementy().editor->WartosciPol()[2], NaKodWewn("Materiały pomocnicze"_cp));
    EXPECT_EQ(f->Elementy().editor->WartosciPol()[3], "");
    Pole(f, "0");
    // A quantity of 0 keeps the editor on its field.
    EXPECT_EQ(f->Elementy().editor->ActiveField, 4);
    f->Elementy().editor->SetEditText("2");
    Pole(f, "");  // the mark field is not offered for a percentage: the accept
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->Edycja());
    QTest::keyClick(f->Elementy().editor->FieldEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->Edycja());
    EXPECT_EQ(Wlasne("020201030090+"), (std::vector<std::string>{"A  149 3 ", "B 1510101 033 -2.5 ^", "D %M  2 "}));
    EXPECT_EQ(f->Elementy().zbiorNor->RecordCount(), 3);
}

// The editor draws the resource's name as the grid does: the catalogue's names are in the
// internal letter code, and "ł" must not come out as "ů". The unit's name stands clear of its code.
TEST_F(KnrNormyEdycjaTest, NamesInTheEditorReadAsInTheGrid) {
    TKnrNormy* f = OtworzWlasna();
    TLurGridEdit* e = f->Elementy().editor;
    Klawisz(f->Elementy().gridNorma, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    Pole(f, "M");
    Pole(f, "1530101");
    EXPECT_EQ(e->TekstPola(2), QString::fromUtf8("Cegła budowlana pełna kl. 15"));
    Pole(f, "");
    Pole(f, "2");
    Pole(f, "");  // the mark: the accept, and the next new input
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->Edycja());
    Pole(f, "M");
    Pole(f, "%M");
    EXPECT_EQ(e->TekstPola(2), QString::fromUtf8("Materiały pomocnicze"));
    QTest::keyClick(e->FieldEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(f->Edycja());

    // Correcting the stored material shows its name the same way.
    TZbNorCen& z = *f->Elementy().zbiorNor;
    for (z.First(); !z.Eof() && TrimRight(z.FieldByName("IND_SR").AsString()) != "1530101";) z.Next();
    ASSERT_FALSE(z.Eof());
    Klawisz(f->Elementy().gridNorma, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(e->TekstPola(2), QString::fromUtf8("Cegła budowlana pełna kl. 15"));
    QTest::keyClick(e->FieldEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    const QFont font = e->font();
    EXPECT_GE(TKnrNormyEdycja::LewaNazwyJednostki(font, "149", false, e->Margines),
              e->Margines + QFontMetrics(font).horizontalAdvance("149") + 3);
}

TEST_F(KnrNormyEdycjaTest, ASecondLabourInputMovesToTheFirstAndF8DeletesAnInput) {
    TKnrNormy* f = OtworzWlasna();
    Klawisz(f->Elementy().gridNorma, Qt::Key_F7);
    Pole(f, "R");
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->Edycja());
    EXPECT_EQ(f->Elementy().zbiorNor->ActiveRecNo(), 0);
    EXPECT_EQ(Wlasne("020201030090+").size(), 1u);

    // Enter corrects: the quantity only.
    Klawisz(f->Elementy().gridNorma, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->Elementy().editor->ActiveField, 3);
    Pole(f, "");
    f->Elementy().editor->SetEditText("4,250");
    Pole(f, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(Wlasne("020201030090+"), (std::vector<std::string>{"A  149 4.25 "}));

    prompter.answers = {mrNie, mrTak};
    Klawisz(f->Elementy().gridNorma, Qt::Key_F8);
    EXPECT_EQ(Wlasne("020201030090+").size(), 1u);
    Klawisz(f->Elementy().gridNorma, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text, "Czy na pewno usunąć ten środek ?"_cp);
    EXPECT_TRUE(Wlasne("020201030090+").empty());
}

TEST_F(KnrNormyEdycjaTest, AMakersNormStaysReadOnlyAndTheServiceModeRemovesAWholeOwnTable) {
    TKnrNormy* f = Otworz();
    Wpisz(f, "0202-01-03-01-00");
    f->Elementy().gridNorma->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->Elementy().bPopraw->isEnabled());
    Klawisz(f->Elementy().gridNorma, Qt::Key_Return);
    EXPECT_FALSE(f->Edycja());

    // In the service mode the editor opens, but the store keeps the maker's records.
    Klawisz(f->Elementy().gridNorma, Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(f->Serwis());
    Klawisz(f->Elementy().gridNorma, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    Pole(f, "");
    Pole(f, "");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Wlasne("020201030010").empty());

    // A whole table from the level list: the own records under it go.
    if (f->Edycja() && f->Elementy().editor->FieldEditor())
        QTest::keyClick(f->Elementy().editor->FieldEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    MagazynWlasny()->Zapisz(
        "NORMA", nullptr,
        {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr, {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Moja"}});
    Wpisz(f, "0202-01-04");
    ASSERT_EQ(f->Tryb(), N::kTablice);
    Klawisz(f->Elementy().gridWybor, Qt::Key_Up);
    ASSERT_EQ(Wybrany(f), "0202-01-03-..-.");
    prompter.boxes.clear();
    prompter.answers = {mrTak, mrTak};
    Klawisz(f->Elementy().gridWybor, Qt::Key_F8);
    ASSERT_GE(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy na pewno usunąć całą *tablicę* ?"_cp);
    EXPECT_EQ(prompter.boxes[1].text, "Usunąć również z nazw norm?"_cp);
    EXPECT_TRUE(Wlasne("020201030090+").empty());
    auto naz = MagazynWlasny()->Dane("NAZNORM2");
    EXPECT_TRUE(naz->wiersze.empty());
}

}  // namespace
}  // namespace lurax
