// The norm names window driven by keys against the reference service: the levels, an own
// name added (the plus appended, the next new row following), a name corrected, the delete
// questions, the service levels, long names and the search in the names scope.
#include "KnrNormyFixture.h"

#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "knr/qt/uKnrNazwy.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace lurax {
namespace {

class KnrNazwyTest : public test::KnrNormyFixture {
protected:
    TKnrNazwy* OtworzNazwy() {
        auto* f = TLurForm::Create<TKnrNazwy>(host.get());
        f->show();
        host->ActivateChild(f);
        Czekaj([f] { return f->zbiorNaz->Active(); });
        QCoreApplication::processEvents();
        f->gridNaz->setFocus();
        QCoreApplication::processEvents();
        return f;
    }
    static void Klucz(TKnrNazwy* f, Qt::Key key, Qt::KeyboardModifiers mod = {}) {
        QWidget* w =
            f->Edycja() && f->editor->FieldEditor() ? f->editor->FieldEditor() : static_cast<QWidget*>(f->gridNaz);
        w->setFocus();
        QTest::keyClick(w, key, mod);
        QCoreApplication::processEvents();
    }
    // Gives the open field a text and leaves it with Enter.
    static void Pole(TKnrNazwy* f, const std::string& text) {
        QCoreApplication::processEvents();
        ASSERT_NE(f->editor->FieldEditor(), nullptr);
        if (!text.empty()) f->editor->SetEditText(text);
        QTest::keyClick(f->editor->FieldEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static std::optional<std::string> Wlasna(const std::string& klucz, const char* kolumna) {
        auto d = MagazynWlasny()->Dane("NAZNORM2");
        for (const auto& w : d->wiersze)
            if (w[static_cast<std::size_t>(d->Kolumna("SYMBOL"))].Tekst() == klucz)
                return TrimRight(w[static_cast<std::size_t>(d->Kolumna(kolumna))].Tekst());
        return std::nullopt;
    }
};

TEST_F(KnrNazwyTest, EnterGoesDownToTheFullListWhereItCorrectsAndBackspaceGoesUp) {
    TKnrNazwy* f = OtworzNazwy();
    EXPECT_EQ(f->Poziom(), TZbNorm::kKatalogi);
    EXPECT_EQ(f->Caption(), "NAZWY NORM - Wybór"_cp);
    EXPECT_EQ(f->TekstKolumny(0), " 201");
    for (int poziom : {10001, 10003, 10005}) {
        Klucz(f, Qt::Key_Return);
        EXPECT_EQ(f->Poziom(), poziom);
    }
    EXPECT_EQ(f->tabs->currentIndex(), 3);
    EXPECT_EQ(f->Caption(), "NAZWY NORM - Aktualizacja");
    std::string key;
    f->GetViewKey(key);
    EXPECT_EQ(key, "3");
    Klucz(f, Qt::Key_Return);
    EXPECT_TRUE(f->Edycja());
    EXPECT_EQ(f->editor->ActiveField, 2);
    Klucz(f, Qt::Key_Escape);
    EXPECT_FALSE(f->editor->Editing());
    Klucz(f, Qt::Key_Backspace);
    EXPECT_EQ(f->Poziom(), 10003);
    // A typed symbol goes to its level.
    f->IdzDoSymbolu("0202-01-03-02-00");
    EXPECT_EQ(f->Poziom(), 10005);
    EXPECT_EQ(f->TekstKolumny(0), "0202-01-03-02-00");
}

TEST_F(KnrNazwyTest, AnAddedNameGetsThePlusAndTheNextNewRowFollows) {
    TKnrNazwy* f = OtworzNazwy();
    f->IdzDoSymbolu("0202-01-03-01-00");
    Klucz(f, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->editor->ActiveField, 0);
    Pole(f, "0202-01-03-09-00");
    EXPECT_EQ(f->editor->WartosciPol()[0], "0202-01-03-09-00+");
    Pole(f, NaKodWewn("Ściana moja"_cp));
    // A new name with no long name shown offers no long-name field: the unit follows.
    EXPECT_EQ(f->editor->ActiveField, 4);
    Pole(f, "050");
    QCoreApplication::processEvents();
    EXPECT_EQ(Wlasna("020201030090+", "NAZWA"), "Ściana moja"_cp);
    EXPECT_EQ(Wlasna("020201030090+", "SJM"), "050");
    ASSERT_TRUE(f->Edycja());
    EXPECT_TRUE(f->editor->NewRowMode());
    // A chapter typed without the plus below the service levels gets it.
    Pole(f, "0202-01");
    EXPECT_EQ(f->editor->WartosciPol()[0], "0202-01+");
    Klucz(f, Qt::Key_Escape);
    Klucz(f, Qt::Key_Escape);
    EXPECT_FALSE(f->editor->Editing());

    // Correcting the own name keeps its key.
    f->IdzDoSymbolu("0202-01-03-09-00+");
    ASSERT_EQ(f->TekstKolumny(0), "0202-01-03-09-00+");
    Klucz(f, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    f->editor->SetEditText("Sciana poprawiona");
    // Down on the name goes to the long name under it.
    QTest::keyClick(f->editor->FieldEditor(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->editor->ActiveField, 3);
    Pole(f, "Sciana poprawiona o dlugiej nazwie");
    Pole(f, "");
    EXPECT_EQ(Wlasna("020201030090+", "NAZWA"), "Sciana poprawiona");
    EXPECT_EQ(Wlasna("020201030090+", "NAZWADL"), "Sciana poprawiona o dlugiej nazwie");
}

TEST_F(KnrNazwyTest, DeletingAsksTheStrongerQuestionForAnExistingNormAndRefusesAMakersName) {
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr, {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Moja"}});
    MagazynWlasny()->Zapisz(
        "NORMA", nullptr,
        {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    TKnrNazwy* f = OtworzNazwy();
    f->IdzDoSymbolu("0202-01-03-01-00");
    Klucz(f, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błąd !"_cp);

    f->IdzDoSymbolu("0202-01-03-09-00+");
    prompter.answers = {mrNie};
    Klucz(f, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text,
              "UWAGA: Istnieje norma o tym symbolu !!!\rCzy na pewno chcesz usunąć jej nazwę ?"_cp);
    EXPECT_TRUE(Wlasna("020201030090+", "NAZWA").has_value());
    prompter.answers = {mrTak};
    Klucz(f, Qt::Key_F8);
    EXPECT_FALSE(Wlasna("020201030090+", "NAZWA").has_value());
}

TEST_F(KnrNazwyTest, ServiceChordsLongNamesAndTheSearchInTheNamesScope) {
    TKnrNazwy* f = OtworzNazwy();
    Klucz(f, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(f->PoziomSerwisowy(), 1);
    EXPECT_TRUE(f->ts->isVisible());
    EXPECT_EQ(f->ts->text().toStdString(), "Ctrl+F12");
    Klucz(f, Qt::Key_S, Qt::ControlModifier);
    Klucz(f, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(f->PoziomSerwisowy(), 2);
    EXPECT_EQ(f->ts->text().toStdString(), "TOP SECRET");
    Klucz(f, Qt::Key_S, Qt::ControlModifier);
    Klucz(f, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(f->PoziomSerwisowy(), 0);
    EXPECT_FALSE(f->ts->isVisible());

    // F4: the range chooser; a digit picks its level.
    Klucz(f, Qt::Key_F4);
    ASSERT_NE(f->wybZakres, nullptr);
    ASSERT_TRUE(f->wybZakres->isVisible());
    QTest::keyClick(f->wybZakres->Lista(), Qt::Key_3);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Poziom(), 10003);
    // Esc in the chooser folds it and gives the keyboard back to the names, on the same level;
    // the window's own Esc (a level back) is not the chooser's.
    Klucz(f, Qt::Key_F4);
    ASSERT_TRUE(f->wybZakres->Lista()->hasFocus());
    QTest::keyClick(f->wybZakres->Lista(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->wybZakres->isVisible());
    EXPECT_TRUE(f->gridNaz->hasFocus());
    EXPECT_EQ(f->Poziom(), 10003);

    f->IdzDoSymbolu("0202-01-03-01-00");
    ASSERT_TRUE(f->cbDlugieNazwy->isVisible());
    f->cbDlugieNazwy->click();
    EXPECT_EQ(f->gridNaz->MyRowHeight(), 35);
    EXPECT_EQ(f->TekstKolumny(3).substr(0, 6), NaKodWewn("Ściany"_cp));
    // The button on a full norm's row opens its long name; a key closes it.
    ASSERT_TRUE(f->btnDlugaNazwa->isVisible());
    f->btnDlugaNazwa->click();
    ASSERT_TRUE(f->pDlugaNazwa->isVisible());
    EXPECT_EQ(FromQ(f->pDlugaNazwa->text()).substr(0, 6), "Ściany"_cp);
    QTest::keyClick(f->pDlugaNazwa, Qt::Key_A);
    EXPECT_FALSE(f->pDlugaNazwa->isVisible());

    Klucz(f, Qt::Key_F5);
    ASSERT_NE(f->OknoSzukania(), nullptr);
    EXPECT_EQ(f->OknoSzukania()->Caption(), "SZUKANIE NAZW NORM");
    EXPECT_TRUE(f->OknoSzukania()->rbTrybZaw->isHidden());
    // A found symbol moves the names to it.
    EXPECT_TRUE(f->PokazZnaleziona("0202-02-01-01-00"));
    EXPECT_EQ(f->TekstKolumny(0), "0202-02-01-01-00");
}

}  // namespace
}  // namespace lurax
