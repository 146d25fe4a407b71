// The name and unit of a new own norm entered in the norms window by keys against the
// reference service: a pattern norm offers its name and unit (never its inputs), a typed
// name and an unknown unit that opens the unit list, Esc at each step, a norm whose name
// record exists, an own norm without a name, and the maker's norms, which stay read-only.
#include "KnrNormyFixture.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/VclText.h"

#include <QLabel>

#include <algorithm>

namespace lurax {
namespace {

using N = TZbNorm;

class KnrNormyNowaTest : public test::KnrNormyFixture {
protected:
    // Runs the window's queued steps.
    static void Kroki() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // Keys into the focused control, then the queued steps.
    static void Klawisze(const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        Kroki();
    }
    static void Nacisnij(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        Kroki();
    }
    // A symbol typed and entered, the entry's first step run.
    TKnrNormy* Nowa(const std::string& symbol) {
        TKnrNormy* f = Otworz();
        Wpisz(f, symbol);
        Kroki();
        return f;
    }
    // The own rows of a table under a key, as "COLUMN=value" of the columns asked.
    static std::vector<std::string> Wlasne(const char* tabela, const std::string& klucz,
                                           std::initializer_list<const char*> kolumny) {
        std::vector<std::string> out;
        auto d = MagazynWlasny()->Dane(tabela);
        if (!d) return out;
        const int s = d->Kolumna("SYMBOL");
        for (const auto& w : d->wiersze) {
            if (w[static_cast<std::size_t>(s)].Tekst() != klucz) continue;
            std::string t;
            for (const char* c : kolumny)
                t += (t.empty() ? "" : " ") + std::string(c) + "=" +
                     TrimRight(w[static_cast<std::size_t>(d->Kolumna(c))].Tekst());
            out.push_back(t);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // A label's text in UTF-8.
    static std::string Etykieta(QLabel* l) { return l->text().toStdString(); }
};

TEST_F(KnrNormyNowaTest, APatternOffersItsNameAndUnitButNoInputs) {
    TKnrNormy* f = Nowa("0202-01-03-09-00+");
    ASSERT_EQ(f->Tryb(), N::kNormy);
    ASSERT_TRUE(f->Elementy().edWzorzec->hasFocus());
    EXPECT_TRUE(f->Elementy().pNowaNorma->isVisible());
    EXPECT_TRUE(f->Elementy().pKopiowanie->isVisible());
    EXPECT_FALSE(f->Elementy().pBrakNazwy->isVisible());
    // The new norm's own symbol is the starting pattern.
    EXPECT_EQ(TrimRight(f->Elementy().edWzorzec->Text()), "0202-01-03-09-00");
    EXPECT_EQ(f->hb->TextCancel(), "Anuluj");

    // A symbol of no norm: the balloon, the entry stays.
    f->Elementy().edWzorzec->SetText("0202-01-03-08-00");
    Nacisnij(Qt::Key_Return);
    ASSERT_NE(f->Elementy().edWzorzec->CurrentPopup(), nullptr);
    EXPECT_EQ(f->Elementy().edWzorzec->CurrentPopup()->Lines(),
              (std::vector<std::string>{"Nie znaleziono normy o tym symbolu !"}));
    EXPECT_TRUE(f->Elementy().edWzorzec->hasFocus());

    f->Elementy().edWzorzec->SetText("0202-01-03-02-00");
    Nacisnij(Qt::Key_Return);
    ASSERT_TRUE(f->Elementy().edNorma->hasFocus());
    EXPECT_TRUE(f->Elementy().pKopiowanie->isVisible());
    EXPECT_EQ(ZKoduWewn(f->Elementy().edNorma->Text()), "Ściany z cegieł pełnych grub. 1,5 ceg."_cp);
    Nacisnij(Qt::Key_Return);
    ASSERT_TRUE(f->Elementy().edNorJM->hasFocus());
    EXPECT_EQ(Trim(f->Elementy().edNorJM->Text()), "050");
    Nacisnij(Qt::Key_Return);

    EXPECT_EQ(Wlasne("NAZNORM2", "020201030090+", {"SJM", "NAZWA"}),
              (std::vector<std::string>{"SJM=050 NAZWA=" + "Ściany z cegieł pełnych grub. 1,5 ceg."_cp}));
    EXPECT_TRUE(Wlasne("NORMA", "020201030090+", {"WS"}).empty());
    EXPECT_EQ(Etykieta(f->Elementy().lblNorma), "Ściany z cegieł pełnych grub. 1,5 ceg.");
    EXPECT_EQ(Etykieta(f->Elementy().lblNorNazJM), "m²");
    EXPECT_FALSE(f->Elementy().pNowaNorma->isVisible());
    EXPECT_FALSE(f->Elementy().pKopiowanie->isVisible());
    // The norm has no inputs yet: the first one is asked at once.
    EXPECT_TRUE(f->Edycja());
    EXPECT_EQ(f->Elementy().editor->ActiveField, 0);
}

TEST_F(KnrNormyNowaTest, ATypedNameAndAnUnknownUnitThroughTheUnitList) {
    // The table's list is read (and kept) before the new norm is typed.
    TKnrNormy* f = Otworz();
    Wpisz(f, "0202-01-03-01-00");
    Klawisz(f->Elementy().gridNorma, Qt::Key_Backspace);
    ASSERT_EQ(f->Tryb(), N::kNormyWariantu);
    Wpisz(f, "0202-01-03-09-00+");
    Kroki();
    ASSERT_TRUE(f->Elementy().edWzorzec->hasFocus());
    // No pattern: empty name and unit.
    Nacisnij(Qt::Key_Escape);
    ASSERT_TRUE(f->Elementy().edNorma->hasFocus());
    EXPECT_FALSE(f->Elementy().pKopiowanie->isVisible());
    EXPECT_TRUE(f->Elementy().pNowaNorma->isVisible());
    EXPECT_EQ(f->Elementy().edNorma->Text(), "");
    // An empty name is refused.
    Nacisnij(Qt::Key_Return);
    EXPECT_TRUE(f->Elementy().edNorma->hasFocus());
    Klawisze("sciana z pustakow");
    EXPECT_EQ(f->Elementy().edNorma->Text(), "SCIANA Z PUSTAKOW");
    Nacisnij(Qt::Key_Return);
    ASSERT_TRUE(f->Elementy().edNorJM->hasFocus());
    EXPECT_EQ(f->hb->TextCenter(), "Podaj jednostkę normy (F4-Wybór)"_cp);

    // F4 opens the list, Esc there goes back to the field.
    Nacisnij(Qt::Key_F4);
    ASSERT_TRUE(f->Elementy().lbJM->isVisible());
    EXPECT_TRUE(f->Elementy().lbJM->hasFocus());
    Nacisnij(Qt::Key_Escape);
    EXPECT_FALSE(f->Elementy().lbJM->isVisible());
    ASSERT_TRUE(f->Elementy().edNorJM->hasFocus());

    // A full code waits for the Enter typed after it, which would otherwise reach the first
    // input; an unknown one then opens the list, a code typed there is taken and written.
    Klawisze("999");
    EXPECT_FALSE(f->Elementy().lbJM->isVisible());
    ASSERT_TRUE(f->Elementy().edNorJM->hasFocus());
    Nacisnij(Qt::Key_Return);
    ASSERT_TRUE(f->Elementy().lbJM->isVisible());
    EXPECT_TRUE(Wlasne("NAZNORM2", "020201030090+", {"SJM"}).empty());
    Klawisze("033");
    EXPECT_FALSE(f->Elementy().lbJM->isVisible());
    EXPECT_EQ(Wlasne("NAZNORM2", "020201030090+", {"SJM", "NAZWA"}),
              (std::vector<std::string>{"SJM=033 NAZWA=SCIANA Z PUSTAKOW"}));
    EXPECT_EQ(Etykieta(f->Elementy().lblNorma), "SCIANA Z PUSTAKOW");
    EXPECT_EQ(Etykieta(f->Elementy().lblNorNazJM), "kg");

    // Esc out of the first input. The norm is found by its name from now on: it still has no
    // inputs, so the pattern is asked again, and Esc there ends with the name written.
    Nacisnij(Qt::Key_Escape);
    Wpisz(f, "0202-01-03-09-00+");
    Kroki();
    ASSERT_TRUE(f->Elementy().edWzorzec->hasFocus());
    Nacisnij(Qt::Key_Escape);
    EXPECT_EQ(Etykieta(f->Elementy().lblNorma), "SCIANA Z PUSTAKOW");
    EXPECT_TRUE(f->Edycja());

    // The table's list shows the new norm.
    Nacisnij(Qt::Key_Escape);
    Klawisz(f->Elementy().gridNorma, Qt::Key_Backspace);
    ASSERT_EQ(f->Tryb(), N::kNormyWariantu);
    const auto s = Symbole(f);
    EXPECT_NE(std::find(s.begin(), s.end(), "0202-01-03-09-00+"), s.end());
}

TEST_F(KnrNormyNowaTest, EscInThePatternOfANamedNormEndsAtOnceAndEscInTheNameWritesNothing) {
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr,
                            {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Sciana moja"}});
    TKnrNormy* f = Nowa("0202-01-03-09-00+");
    ASSERT_TRUE(f->Elementy().edWzorzec->hasFocus());
    Nacisnij(Qt::Key_Escape);
    EXPECT_FALSE(f->Elementy().edNorma->isVisible());
    EXPECT_FALSE(f->Elementy().pNowaNorma->isVisible());
    EXPECT_EQ(Etykieta(f->Elementy().lblNorma), "Sciana moja");
    EXPECT_EQ(Etykieta(f->Elementy().lblNorNazJM), "m²");
    EXPECT_TRUE(f->Edycja());

    // A pattern chosen, then Esc in the name: back to the symbol, nothing written.
    f->Elementy().editor->Cancel();
    Kroki();
    Wpisz(f, "0202-01-03-09-00+");
    Kroki();
    ASSERT_TRUE(f->Elementy().edWzorzec->hasFocus());
    f->Elementy().edWzorzec->SetText("0202-01-03-02-00");
    Nacisnij(Qt::Key_Return);
    ASSERT_TRUE(f->Elementy().edNorma->hasFocus());
    // The norm's own name comes before the pattern's.
    EXPECT_EQ(f->Elementy().edNorma->Text(), "Sciana moja");
    Nacisnij(Qt::Key_Escape);
    EXPECT_TRUE(f->Elementy().edSymbol->hasFocus());
    EXPECT_FALSE(f->Elementy().edNorma->isVisible());
    EXPECT_FALSE(f->Elementy().pKopiowanie->isVisible());
    EXPECT_FALSE(f->Elementy().pNowaNorma->isVisible());
    EXPECT_EQ(Wlasne("NAZNORM2", "020201030090+", {"NAZWA"}), (std::vector<std::string>{"NAZWA=Sciana moja"}));
}

TEST_F(KnrNormyNowaTest, F4InThePatternChoosesItInASecondNormsWindow) {
    TKnrNormy* f = Nowa("0202-01-03-09-00+");
    ASSERT_TRUE(f->Elementy().edWzorzec->hasFocus());
    f->Elementy().edWzorzec->SetText("0202-01-03-02-00");
    Nacisnij(Qt::Key_F4);
    TKnrNormy* w = nullptr;
    for (QWidget* c : host->findChildren<QWidget*>())
        if (auto* n = dynamic_cast<TKnrNormy*>(c); n && n != f) w = n;
    ASSERT_NE(w, nullptr);
    Czekaj([w] { return w->Tryb() != 0; });
    w->DoczytajWszystko();
    EXPECT_TRUE(w->TrybWyboru);
    EXPECT_EQ(w->Caption(), "NORMY - Wybór  (wybór wzorca)"_cp);
    ASSERT_EQ(w->Tryb(), N::kNormyWariantu);
    ASSERT_EQ(Wybrany(w), "0202-01-03-02-00");
    Klawisz(w->Elementy().gridWybor, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Kroki();
    ASSERT_TRUE(f->Elementy().edNorma->hasFocus());
    EXPECT_EQ(TrimRight(f->Elementy().edWzorzec->Text()), "0202-01-03-02-00");
    EXPECT_EQ(ZKoduWewn(f->Elementy().edNorma->Text()), "Ściany z cegieł pełnych grub. 1,5 ceg."_cp);
}

TEST_F(KnrNormyNowaTest, ANormWithInputsButNoNameAsksForIt) {
    MagazynWlasny()->Zapisz(
        "NORMA", nullptr,
        {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    TKnrNormy* f = Nowa("0202-01-03-09-00+");
    ASSERT_TRUE(f->Elementy().edNorma->hasFocus());
    EXPECT_TRUE(f->Elementy().pBrakNazwy->isVisible());
    EXPECT_EQ(Etykieta(f->Elementy().lblBrakNazwy), "Brakuje nazwy dla tej normy !!!\nMusisz ją uzupełnić.");
    EXPECT_FALSE(f->Elementy().pKopiowanie->isVisible());
    Klawisze("moja");
    Nacisnij(Qt::Key_Return);
    Klawisze("020");
    EXPECT_TRUE(Wlasne("NAZNORM2", "020201030090+", {"SJM"}).empty()) << "written before the Enter";
    Nacisnij(Qt::Key_Return);
    EXPECT_EQ(Wlasne("NAZNORM2", "020201030090+", {"SJM", "NAZWA"}), (std::vector<std::string>{"SJM=020 NAZWA=MOJA"}));
    EXPECT_FALSE(f->Elementy().pBrakNazwy->isVisible());
    // Its inputs are there: no new input is started.
    EXPECT_FALSE(f->Edycja());
    EXPECT_TRUE(f->Elementy().gridNorma->hasFocus());
}

TEST_F(KnrNormyNowaTest, TheMakersNormsShowTheReadOnlyNotice) {
    const struct {
        const char* symbol;
        bool brakNazwy;
    } cases[] = {
        {"0202-02-01-03-00", true},   // inputs, a name record without its unit
        {"0202-01-03-03-00", false},  // a name, no inputs
    };
    TKnrNormy* f = Otworz();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        Wpisz(f, c.symbol);
        Kroki();
        ASSERT_EQ(f->Tryb(), N::kNormy);
        EXPECT_TRUE(f->Elementy().pBrakNazwy->isVisible());
        EXPECT_EQ(
            f->Elementy().lblBrakNazwy->text(),
            ToQLinie((c.brakNazwy ? "Brakuje nazwy dla tej normy !!!\r\n"_cp : std::string()) + TekstTylkoDoOdczytu()));
        EXPECT_FALSE(f->Elementy().pNowaNorma->isVisible());
        EXPECT_FALSE(f->Elementy().edNorma->isVisible());
        EXPECT_FALSE(f->Elementy().edWzorzec->hasFocus());
    }
    auto naz = MagazynWlasny()->Dane("NAZNORM2");
    EXPECT_TRUE(!naz || naz->wiersze.empty());
    // Another norm: the notice goes.
    Wpisz(f, "0202-01-03-01-00");
    Kroki();
    EXPECT_FALSE(f->Elementy().pBrakNazwy->isVisible());
}

}  // namespace
}  // namespace lurax
