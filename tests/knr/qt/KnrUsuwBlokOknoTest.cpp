// The block deletion window driven by keys: a catalogue typed alone takes the end symbol,
// the question names the catalogue, the user's records of the catalogue go and the maker's
// option stays off; the error boxes stop before anything is deleted.
#include "KnrNormyFixture.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "knr/qt/RejestracjaKnr.h"
#include "knr/qt/uKnrNormy.h"
#include "knr/qt/uKnrUsuwBlok.h"
#include "support/ScriptedPrompter.h"
#include "ui/HintBar.h"
#include "ui/edit/LurNorma.h"

#include <QCheckBox>

namespace lurax {
namespace {

// Everything here goes to the user's own store. A test writes records with Norma, lets the window
// delete, and counts what is left with Wlasnych.
class KnrUsuwBlokOknoTest : public test::KnrNormyFixture {
protected:
    TKnrUsuwBlok* OtworzUsuwanie() {
        auto* f = TLurForm::Create<TKnrUsuwBlok>(host.get());
        f->show();
        host->ActivateChild(f);
        QCoreApplication::processEvents();
        return f;
    }
    // The symbol is in the stored form, 13 characters with the plus last. Only NORMA gets a
    // record, so a deletion has nothing to find in the two name sets.
    static void Norma(const std::string& symbol) {
        MagazynWlasny()->Zapisz("NORMA", nullptr, {{"SYMBOL", symbol}, {"WS", "R"}, {"IND_SR", "999"}});
    }
    // Dane is dereferenced unchecked, so a test calls Norma before it counts.
    static int Wlasnych() { return static_cast<int>(MagazynWlasny()->Dane("NORMA")->wiersze.size()); }
    static void Enter(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(KnrUsuwBlokOknoTest, CatalogueAloneDeletesTheUsersRecordsOfIt) {
    // Two records belong to 0202, one with letters where the other has spaces, and the third to
    // 0203, which must survive.
    for (const char* s : {"02020101 01 +", "02020101a01b+", "02030101 01 +"}) Norma(s);
    TKnrUsuwBlok* f = OtworzUsuwanie();
    // Open, the window says what its first field asks for.
    EXPECT_EQ(f->hb->TextLeft(), "Podaj symbol początkowy  (F4-Wybór)"_cp);
    EXPECT_FALSE(f->cbBezPlusa->isEnabled());
    EXPECT_FALSE(f->cbBezPlusa->isChecked());
    EXPECT_EQ(f->width(), 600);
    f->edSymbOd->setFocus();
    QTest::keyClicks(f->edSymbOd, "0202");
    f->cbNormy->setFocus();  // leaving the start field fills the end one
    QCoreApplication::processEvents();
    // Only the catalogue part is compared; what the window puts after it is left open here.
    EXPECT_EQ(TrimRight(f->edSymbDo->Text()).substr(0, 4), "0202");

    // The prompter has to stand before Enter is pressed: its first answer goes to the question,
    // the second closes the report.
    test::ScriptedPrompter p;
    p.answers = {mrTak, mrOk};
    Enter(f->edSymbDo);
    ASSERT_EQ(p.boxes.size(), 2u);
    EXPECT_EQ(p.boxes[0].caption, "Potwierdź"_cp);
    EXPECT_NE(p.boxes[0].text.find("(tylko pozycje z plusem z katalogu \"0202\") ?"), std::string::npos);
    // Two records of 0202 go from NORMA; the other counts are 0 because Norma wrote no names.
    EXPECT_EQ(p.boxes[1].text,
              "\x0bUsunięto :\r - 2 rekordów ze zbioru NORMA.DBF\r - 0 rekordów ze zbioru NAZNORM.DBF"
              "\r - 0 rekordów ze zbioru NAZWY.DBF"_cp);
    EXPECT_EQ(Wlasnych(), 1);
}

TEST_F(KnrUsuwBlokOknoTest, WrongInputStopsBeforeTheQuestion) {
    Norma("02020101 01 +");
    TKnrUsuwBlok* f = OtworzUsuwanie();
    struct P {
        const char *od, *do_;
        bool zPlusem, normy;
        std::string caption;
    };
    // In turn: no symbols at all, a start that lies after the end (0203 to 0202), the plus option
    // off while the other one is off as well, and neither set of records ticked.
    const P przypadki[] = {
        {"", "", true, true, "Błąd !"_cp},
        {"0203", "0202", true, true, "Nieprawidłowy zakres !"_cp},
        {"0202", "0202", false, true, "Nieprawidłowe opcje !"_cp},
        {"0202", "0202", true, false, "Nieprawidłowe opcje !"_cp},
    };
    for (const P& c : przypadki) {
        // One window serves all the cases, so every field is set again each round and nothing
        // carries over from the case before.
        f->edSymbOd->SetText(c.od);
        f->edSymbDo->SetText(c.do_);
        f->cbZPlusem->setChecked(c.zPlusem);
        for (QCheckBox* b : {f->cbNormy, f->cbNazwy}) b->setChecked(c.normy);
        // A new prompter each round starts with no boxes, so exactly one box means that the error
        // came and the question did not.
        test::ScriptedPrompter p;
        f->Usun();
        ASSERT_EQ(p.boxes.size(), 1u) << c.od;
        EXPECT_EQ(p.boxes[0].caption, c.caption) << c.od;
    }
    // The record lies in 0202, the range of the last two cases, so it would be gone had either of
    // them deleted.
    EXPECT_EQ(Wlasnych(), 1);
}

TEST_F(KnrUsuwBlokOknoTest, F4PicksTheStartSymbolInTheNormsWindow) {
    RejestrujOknaKnr();
    TKnrUsuwBlok* f = OtworzUsuwanie();
    f->edSymbOd->SetText("0202");
    Klawisz(f->edSymbOd, Qt::Key_F4);
    TKnrNormy* n = nullptr;
    // The test holds no pointer to the window F4 brings up, so it is looked for among all widgets,
    // and the wait goes on until it has a mode.
    Czekaj([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* k = dynamic_cast<TKnrNormy*>(w)) n = k;
        return n && n->Tryb() != 0;
    });
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->TrybWyboru);
    EXPECT_EQ(n->Caption().rfind("Usuwanie Blokowe - ", 0), 0u) << n->Caption();
    n->DoczytajWszystko();
    // Read before F11 hands the choice over, so the comparison below no longer needs the norms
    // window.
    const std::string wybrany = TrimRight(Wybrany(n));
    Klawisz(n->Elementy().gridWybor, Qt::Key_F11);
    // This test never fills the end field itself, so a symbol there shows that the choice has
    // arrived.
    Czekaj([&] { return TrimRight(f->edSymbDo->Text()).starts_with("0202-"); });
    EXPECT_EQ(TrimRight(f->edSymbOd->Text()).substr(0, 7), wybrany.substr(0, 7)) << wybrany;
}

}  // namespace
}  // namespace lurax
