// The page editor's block editors driven by keys: what OK stores and where, what Anuluj
// restores and removes, the question after a change, "Zmień wszędzie" across the templates of
// one key, the title's word lists, the typing limit, the row list of "Zakres" and the rows of
// the price-levels editor.
#include "EstimateFixture.h"

#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "print/BlokiDanych.h"
#include "print/Szablony_Types.h"
#include "print/qt/DrukQt.h"
#include "print/qt/editor/uEdytorStrony.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/vcl/VclText.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/rtf/RWRichEdit.h"

#include <QApplication>
#include <QImage>
#include <QTextDocument>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace lurax {
namespace {

// One block to seed a template with. The text has a default, so a case that does not care about it
// gives just the kind and the rectangle.
struct BlokWzorca {
    int Rodzaj;
    TProstokat R;
    std::string Tekst = {};
};

class BlockEditor : public ::testing::Test {
protected:
    // The derived fixtures pass another kind of estimate or the quantities mode through here.
    // Wzorzec copies both from the estimate into each template, so the template always matches its
    // estimate.
    explicit BlockEditor(std::uint8_t typ = TWermat2::kTradycyjny, bool przedmiar = false) : k_(typ, przedmiar) {}

    void SetUp() override {
        InstalujDrukQt();
        RejestrujOknaEdytoraStrony();
        host_.show();
        // Keys are sent to the application's focus widget, and Qt reports none while no window is
        // active, so the tests cannot start before the host is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
    }
    void TearDown() override {
        // The window goes while the estimate whose templates it points to still exists. A test may
        // have deleted it already; the pointer is then null and the delete does nothing. Deletions
        // that Qt has put off are carried out next, before printing is uninstalled.
        delete okno_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OdinstalujDrukQt();
    }

    recSzablon& Wzorzec(const std::vector<BlokWzorca>& bloki, int typ = 0) {
        auto s = std::make_unique<recSzablon>();
        s->Typ = static_cast<std::uint8_t>(typ);
        s->Tradycyjny = k_.k->JestT();
        s->Przedmiar = k_.k->getTrybPrzedmiar();
        // The defaults are filled in after the type and the two mode flags are set, and the blocks
        // are added on top of them.
        SzablonDomyslny(*s);
        TBlokiDanych l(*s);
        for (const BlokWzorca& b : bloki) {
            recBlok& r = l.DodajBlok();
            r.Rodzaj = b.Rodzaj;
            r.Prostokat = b.R;
            r.Tekst = b.Tekst;
        }
        // The blocks are written back into the template before it is moved into the estimate's
        // set. The set owns it from then on, so the result is looked up by the index Dodaj
        // returns, not through the emptied pointer.
        l.Zapisz();
        return k_.k->Szablony().GetItem(k_.k->Szablony().Dodaj(std::move(s)));
    }

    TEdytorStrony* Otworz(recSzablon& s) {
        TZadanieEdytoraStrony d;
        d.Szablony = &k_.k->Szablony();
        d.Szablon = &s;
        // Saving is replaced by keeping a copy of the window's templates and the second name line
        // of the ordering party. Before Zapisz is called zapisane_ stays null, which lets a test
        // tell stored data from data merely confirmed with OK.
        d.OnZapisz = [this](const TKopieEdytoraStrony& kopie) {
            zapisane_ = TWermatSzablony::CreateKopia(k_.k.get(), *kopie.Szablony);
            nazwy_ = kopie.Nazwy->getPole(TNazwyKoszt::kZamawNazwa2);
        };
        TZadanieOkna z;
        z.Dane = d;
        okno_ = dynamic_cast<TEdytorStrony*>(WindowFactory().Klasa("TEdytorStrony")->Utworz(z));
        EXPECT_TRUE(okno_);
        QApplication::processEvents();
        return okno_;
    }

    // The move is delivered straight to the widget with no button held, so the result does not
    // depend on where the real cursor is.
    static void Wskaz(QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // Points at the block and opens its editor with Enter.
    TPanelEx* Edytuj(int rodzaj) {
        // A kind missing from the page gives null after a recorded failure, so callers assert on
        // the returned panel before using its fields.
        recBlok* b = okno_->Bloki().BlokRodzaju(rodzaj);
        EXPECT_TRUE(b);
        if (!b) return nullptr;
        Wskaz(okno_->PanelBloku(*b), {300, 5});
        Klawisz(Qt::Key_Return);
        return okno_->PanelEdytora();
    }

    void Klawisz(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // With no focused widget the key goes to the page editor itself, so shortcuts still arrive
        // after focus has been lost.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : okno_.data(), Qt::Key(key), m);
        QApplication::processEvents();  // focus moves after the key's event
    }
    void Pisz(const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); }

    // The search covers only the editor open now and gives null when there is none. Names are
    // shared between editors: edRozne1 is found in both the date's and the estimator's, so a
    // result belongs to the editor it was looked up in.
    QWidget* Pole(const char* nazwa) {
        TPanelEx* p = okno_->PanelEdytora();
        return p ? p->findChild<QWidget*>(nazwa) : nullptr;
    }
    std::string Tekst(const char* nazwa) { return TekstPolaEdytora(Pole(nazwa)); }
    // Focus on the field, as Tab or a click puts it there.
    void Do(const char* nazwa) {
        // A failed assertion leaves this helper alone. The test carries on with the focus where it
        // was, so the keys that follow may then go to another field.
        QWidget* w = Pole(nazwa);
        ASSERT_TRUE(w);
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Members are destroyed from the last to the first, so the estimate, declared first, outlives
    // the host and the windows in it.
    testing::KosztorysWydruku k_;
    TTestHost host_{QSize(1000, 800)};
    test::ScriptedPrompter prompter_;
    // This pointer does not own the window and turns null when the window is deleted, which the
    // tests use to see whether it is still open.
    QPointer<TEdytorStrony> okno_;
    std::unique_ptr<TWermatSzablony> zapisane_;
    std::string nazwy_;
};

std::string Opis(TWermatSzablony& zbior, bool przedmiar, bool tradycyjny, int typ) {
    recSzablon& s = zbior.PobierzSzablon(przedmiar, tradycyjny, typ);
    // The block reader is a temporary, but it works on the template itself, so the label can be
    // taken from the template afterwards.
    TBlokiDanych(s).Wczytaj(false);
    return s.OpisZamaw;
}

TEST_F(BlockEditor, PartyEditorStoresEverywhereRendersAndPushesTheNextBlockDown) {
    // The second block starts 10 below the first. The second name line typed later makes the first
    // one taller, so the second has to move to stay clear of it.
    Otworz(Wzorzec({{kBlokZamaw, {0, 100, 600, 140}}, {kBlokData, {0, 150, 600, 170}}}));
    TPanelEx* p = Edytuj(kBlokZamaw);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->objectName(), "pAdres");
    EXPECT_GE(p->MinWidth(), 310);
    EXPECT_TRUE(okno_->Elementy().ToolBarTop->isVisible());
    EXPECT_TRUE(okno_->KontrolkiEdytora().pButtonsEdit->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), Pole("edAdresOpis"));
    EXPECT_EQ(Tekst("edAdresOpis"), "Inwestor:");
    // The label's list: the choice of the ordering party.
    static_cast<TCustomLurEdit*>(Pole("edAdresOpis"))->BtnClick();
    ASSERT_TRUE(okno_->KontrolkiEdytora().lbOpis->isVisible());
    EXPECT_EQ(okno_->KontrolkiEdytora().lbOpis->Items(),
              (std::vector<std::string>{"Zamawiający:"_cp, "Inwestor:", "Generalny Realizator:"}));
    // Index 0 is the "Zamawiający:" entry. Enter is sent to the list itself, which must write the
    // choice into the field and hide.
    okno_->KontrolkiEdytora().lbOpis->SetItemIndex(0);
    QTest::keyClick(okno_->KontrolkiEdytora().lbOpis, Qt::Key_Return);
    EXPECT_FALSE(okno_->KontrolkiEdytora().lbOpis->isVisible());
    EXPECT_EQ(Tekst("edAdresOpis"), "Zamawiający:"_cp);
    // Typed labels show "Zmień wszędzie".
    Klawisz(Qt::Key_Home);
    // Home and then Shift+End select the whole label, so the typing replaces it instead of adding
    // to it.
    Klawisz(Qt::Key_End, Qt::ShiftModifier);
    Pisz("Inwestor:");
    EXPECT_EQ(Tekst("edAdresOpis"), "Inwestor:");
    EXPECT_TRUE(okno_->KontrolkiEdytora().cbZmienWszedzie->isVisible());
    okno_->KontrolkiEdytora().cbZmienWszedzie->setChecked(true);
    Do("mNazwaAdresu2");
    Pisz("Wydzial Inwestycji");
    Klawisz(Qt::Key_Return);  // a memo without line breaks moves on
    EXPECT_EQ(QApplication::focusWidget(), Pole("mAdres"));
    okno_->KontrolkiEdytora().btnOk->PerformClick();
    EXPECT_FALSE(okno_->PanelEdytora());
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokZamaw);
    recBlok* data = okno_->Bloki().BlokRodzaju(kBlokData);
    EXPECT_TRUE(b->Zaznaczony);
    EXPECT_TRUE(okno_->PanelBloku(*b)->isVisible());
    // The panel on the page must have the height computed for the block after the new text went
    // in, or the blocks under it would be placed by a stale height.
    EXPECT_EQ(okno_->PanelBloku(*b)->height(), b->Wysokosc);
    EXPECT_GE(data->Prostokat.Top, b->Prostokat.Bottom);
    EXPECT_TRUE(okno_->Zmieniony());
    // OK has changed just the window's working copies; the callback gets them here.
    okno_->Zapisz();
    ASSERT_TRUE(zapisane_);
    EXPECT_EQ(nazwy_, "Wydzial Inwestycji");
    // Only the template of type 0 was open, yet the label must be found in all seven types of the
    // same mode, 0 to 6. That is the effect of the checked box.
    for (int typ = 0; typ <= 6; ++typ) EXPECT_EQ(Opis(*zapisane_, false, true, typ), "Inwestor:") << typ;
    EXPECT_TRUE(prompter_.boxes.empty());
}

TEST_F(BlockEditor, AnulujAsksAfterTypingIntoAnEmptyFieldAndRestoresTheBlock) {
    // The estimator's text is emptied before the window opens, so the name typed below is the only
    // change and any trace of it after the cancel would show.
    k_.k->ParamWydruku().setTekst(TParamWydruku::kKosztorysant, "");
    Otworz(Wzorzec({{kBlokKosztorysant, {0, 100, 600, 120}, "Sporządził:"_cp}}));
    ASSERT_TRUE(Edytuj(kBlokKosztorysant));
    EXPECT_EQ(QApplication::focusWidget(), Pole("edRozne1"));
    Do("edRozne2");
    Pisz("Jan Kowalski");
    // Anuluj of the question stays in the editor, Nie drops the typing.
    prompter_.answers = {mrAnuluj, mrNie};
    Klawisz(Qt::Key_Escape);
    ASSERT_EQ(prompter_.boxes.size(), 1u);
    EXPECT_EQ(prompter_.boxes[0].caption + "|" + prompter_.boxes[0].text,
              "Na pewno?|Dane zostały zmienione.\rCzy je zachować?"_cp);
    ASSERT_TRUE(okno_->PanelEdytora());
    Klawisz(Qt::Key_Escape);
    EXPECT_EQ(prompter_.boxes.size(), 2u);
    EXPECT_FALSE(okno_->PanelEdytora());
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokKosztorysant);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Tekst, "Sporządził:"_cp);
    // The cancel is complete only if the typed name reached neither the printout's parameters nor
    // the page's changed mark, as otherwise closing the page would ask about nothing.
    EXPECT_TRUE(okno_->Param()->getTekst(TParamWydruku::kKosztorysant).empty());
    EXPECT_TRUE(okno_->PanelBloku(*b)->isVisible());
    EXPECT_FALSE(okno_->Zmieniony());
}

// A change that is no typing (the blind-printout switch, a font from the toolbar) is a
// change too: Anuluj asks before dropping it, OK marks the page, so closing the page asks.
TEST_F(BlockEditor, ASwitchOrAFontChangedAloneMarksTheEditorAndThePage) {
    // Each case pairs a block with a change its editor can make; the switch exists under this name
    // in the party editor, hence the ordering party's block.
    const struct {
        const char* Nazwa;
        int Rodzaj;
        std::function<void(TEdytorStrony&)> Zmien;
    } przypadki[] = {
        {"blind switch", kBlokZamaw,
         [](TEdytorStrony& o) {
             // The box is toggled from the keyboard, as a user would do it, so the path from the
             // key to the changed mark is covered too.
             auto* c = o.PanelEdytora()->findChild<QCheckBox*>("cbAdresSlepy");
             c->setFocus();
             QTest::keyClick(c, Qt::Key_Space);
         }},
        {"bold", kBlokKosztorysant, [](TEdytorStrony& o) { o.KontrolkiEdytora().btnBold->PerformClick(); }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        Otworz(Wzorzec({{p.Rodzaj, {0, 100, 600, 140}}}));
        ASSERT_TRUE(Edytuj(p.Rodzaj));
        p.Zmien(*okno_);
        EXPECT_TRUE(okno_->EdytorZmieniony());
        // This answer keeps the editor open with its change, so the same change can then be
        // confirmed with OK and seen on the page.
        prompter_.answers = {mrAnuluj};
        Klawisz(Qt::Key_Escape);
        ASSERT_EQ(prompter_.boxes.size(), 1u);
        ASSERT_TRUE(okno_->PanelEdytora());
        okno_->KontrolkiEdytora().btnOk->PerformClick();
        EXPECT_TRUE(okno_->Zmieniony());
        // The next case opens its own window in the same host. The recorded questions are cleared
        // as well, because each case expects exactly one.
        delete okno_.data();
        prompter_.boxes.clear();
    }
}

// The keyboard stays in the page editor when a block goes, deleted or cancelled before it
// got its data: Tab then walks the blocks from the top again.
TEST_F(BlockEditor, AGoneBlockLeavesTheKeyboardOnThePage) {
    Otworz(Wzorzec({{kBlokData, {0, 100, 600, 120}}, {kBlokKosztorysant, {0, 150, 600, 170}}}));
    recBlok* data = okno_->Bloki().BlokRodzaju(kBlokData);
    TPanelEx* panel = okno_->PanelBloku(*data);
    Wskaz(panel, {300, 5});
    // The Delete key goes to the focused widget, so pointing alone is not enough here. The single
    // scripted answer agrees to the deletion.
    panel->setFocus();
    prompter_.answers = {mrTak};
    Klawisz(Qt::Key_Delete);
    // From here on the block is gone, so neither data nor panel is touched again. The focus must
    // land on the page background, not outside the window.
    ASSERT_FALSE(okno_->Bloki().BlokRodzaju(kBlokData));
    EXPECT_EQ(QApplication::focusWidget(), okno_->Elementy().pTlo);
    Klawisz(Qt::Key_Tab);
    recBlok* nastepny = okno_->Bloki().BlokRodzaju(kBlokKosztorysant);
    ASSERT_TRUE(nastepny);
    EXPECT_TRUE(nastepny->Zaznaczony);
    EXPECT_EQ(QApplication::focusWidget(), okno_->PanelBloku(*nastepny));

    // A party block inserted without its data goes with its editor's Anuluj.
    Klawisz(Qt::Key_F4);
    okno_->PrzyciskRodzaju(kBlokWykon)->PerformClick();
    // The chosen kind is placed by a click on the page. The point at height 300 lies below the
    // remaining block, so it hits the bare background.
    QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, {20, 300});
    ASSERT_TRUE(Edytuj(kBlokWykon));
    Klawisz(Qt::Key_Escape);
    ASSERT_FALSE(okno_->Bloki().BlokRodzaju(kBlokWykon));
    EXPECT_EQ(QApplication::focusWidget(), okno_->Elementy().pTlo);
}

TEST_F(BlockEditor, ANewFreeTextOpensAtOnceAndStaysOnlyWhenConfirmed) {
    Otworz(Wzorzec({}));
    // With no kind chosen, a click on the bare page creates a free text. It already counts as a
    // block while its editor is open, so cancelling has to take it out again.
    QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, {40, 203});
    ASSERT_TRUE(okno_->PanelEdytora());
    EXPECT_EQ(okno_->PanelEdytora()->objectName(), "pText");
    EXPECT_TRUE(dynamic_cast<TRWRichEdit*>(QApplication::focusWidget()));
    EXPECT_EQ(okno_->Bloki().Ilosc(), 1);
    Klawisz(Qt::Key_Escape);  // nothing typed: no question, the text goes
    EXPECT_FALSE(okno_->PanelEdytora());
    EXPECT_EQ(okno_->Bloki().Ilosc(), 0);

    QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, {40, 203});
    Pisz("Uwagi do wyceny");
    okno_->KontrolkiEdytora().btnOk->PerformClick();
    ASSERT_EQ(okno_->Bloki().Ilosc(), 1);
    recBlok& b = okno_->Bloki().Blok(0);
    EXPECT_EQ(b.Tekst, "Uwagi do wyceny");
    // The text is kept twice, plain and as RTF, and both are set by OK.
    EXPECT_TRUE(b.TekstRtf.starts_with("{\\rtf"));
    EXPECT_FALSE(b.BrakDanychBloku);
    // Only the height of the click counts: the block starts at 203 from the top but at the left
    // edge, not at 40.
    EXPECT_EQ(b.Prostokat.Left, 0);
    EXPECT_EQ(b.Prostokat.Top, 203);
    EXPECT_TRUE(okno_->Zmieniony());
    EXPECT_TRUE(prompter_.boxes.empty());
}

TEST_F(BlockEditor, PicturesGoIntoTheFreeTextOnlyAndAnUnreadableOneIsRefused) {
    test::TempDir d;
    // The second file has a picture's extension but plain words inside, so loading it has to fail
    // on its content.
    const std::string bmp = d / "znak.bmp", wmf = d.Write("znak.wmf", "not a picture");
    QImage obraz(12, 8, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    ASSERT_TRUE(obraz.save(QString::fromStdString(bmp)));
    Otworz(Wzorzec({{kBlokPodpis, {300, 300, 420, 380}}}));
    ASSERT_TRUE(Edytuj(kBlokPodpis));
    EXPECT_FALSE(okno_->KontrolkiEdytora().btnImage->isEnabled());
    Klawisz(Qt::Key_Escape);
    // The signature's editor has been closed, and this point lies outside its block, so the click
    // opens a free text, where the picture button is enabled.
    QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, {20, 100});
    ASSERT_TRUE(okno_->KontrolkiEdytora().btnImage->isEnabled());
    std::string wybrany = bmp;
    // This stands in for the file dialog. It reads the local variable by reference, so changing
    // that variable later changes the next pick without setting the function again.
    okno_->UstawWyborObrazka([&](std::string& plik) {
        plik = wybrany;
        return true;
    });
    okno_->KontrolkiEdytora().btnImage->PerformClick();
    auto* m = dynamic_cast<TRWRichEdit*>(Pole("mText"));
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->toHtml().contains("<img"));
    EXPECT_TRUE(okno_->EdytorZmieniony());
    wybrany = wmf;
    // The button is pressed by a direct call, so the exception reaches this line instead of
    // passing through Qt's event delivery.
    EXPECT_THROW(okno_->KontrolkiEdytora().btnImage->PerformClick(), Exception);
}

TEST_F(BlockEditor, AnulujRemovesAPartyBlockInsertedWithoutItsData) {
    Otworz(Wzorzec({}));
    Klawisz(Qt::Key_F4);
    okno_->PrzyciskRodzaju(kBlokWykon)->PerformClick();
    QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, {20, 300});
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokWykon);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->BrakDanychBloku);  // its placeholder
    ASSERT_TRUE(Edytuj(kBlokWykon));
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno_->PanelEdytora());
    EXPECT_FALSE(okno_->Bloki().BlokRodzaju(kBlokWykon));
    // With the block removed, its kind must be on offer again, or the user could not insert it a
    // second time.
    EXPECT_TRUE(okno_->PrzyciskRodzaju(kBlokWykon)->isEnabled());
}

TEST_F(BlockEditor, APrintoutTitleEqualToTheTitleIsStoredEmpty) {
    Otworz(Wzorzec({{kBlokTytulWydruku, {0, 50, 600, 70}}}, 3));
    ASSERT_TRUE(Edytuj(kBlokTytulWydruku));
    EXPECT_EQ(Tekst("mText"), "PRZEDMIAR");
    // No selection is made first: the editor opens with its text selected, so the typing replaces
    // PRZEDMIAR as a whole.
    Pisz("ZMIANA");
    okno_->KontrolkiEdytora().btnOk->PerformClick();
    EXPECT_EQ(okno_->Bloki().BlokRodzaju(kBlokTytulWydruku)->Tekst, "ZMIANA");
    ASSERT_TRUE(Edytuj(kBlokTytulWydruku));
    // The trailing space checks that the comparison ignores it: the text still equals the default
    // title, so nothing is stored and the block goes on following the title.
    Pisz("PRZEDMIAR ");
    okno_->KontrolkiEdytora().btnOk->PerformClick();
    EXPECT_EQ(okno_->Bloki().BlokRodzaju(kBlokTytulWydruku)->Tekst, "");
}

// Enter in an editable line is the line's own: it leaves for the next field (a read-only field
// or a memo without line breaks passes it on as well). A read-only field reached that way takes
// no letter, so the editor is left by Esc without a question.
TEST_F(BlockEditor, EnterWalksTheFieldsAndAReadOnlyFieldTakesNoLetter) {
    struct Przypadek {
        int rodzaj;
        std::vector<const char*> droga;  // from an editable line by Enter; the last one read-only
    };
    const Przypadek przypadki[] = {
        {kBlokTytul, {"edPoKosztorysie", "mSymbolKosztorysu", "edKosztorys"}},
        {kBlokData, {"edRozne1", "edRozne2"}},
        {kBlokPoziomy, {"edPoziomCenOpis3", "edPoziomCen3"}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.rodzaj);
        Otworz(Wzorzec({{c.rodzaj, {0, 100, 600, 140}}}));
        ASSERT_TRUE(Edytuj(c.rodzaj));
        Do(c.droga.front());
        // The first field was focused directly, so the walk starts at the second; each Enter must
        // arrive exactly at the next name.
        for (std::size_t i = 1; i < c.droga.size(); ++i) {
            Klawisz(Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), Pole(c.droga[i])) << c.droga[i];
        }
        const std::string tekst = Tekst(c.droga.back());
        // The letter is sent to the last field of the path. Had it counted as a change, Esc would
        // have raised a question and left the editor open.
        Pisz("Q");
        EXPECT_EQ(Tekst(c.droga.back()), tekst);
        Klawisz(Qt::Key_Escape);
        EXPECT_TRUE(prompter_.boxes.empty());
        EXPECT_FALSE(okno_->PanelEdytora());
        // Every case gets a new window, and what Qt still has to delete from the old one goes
        // before the next opens.
        delete okno_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BlockEditor, TypingIntoAFullLabelAddsNothingWhileEditingKeysWork) {
    const std::string dlugi(60, 'W');
    Otworz(Wzorzec({{kBlokData, {0, 100, 600, 120}, dlugi}}));
    ASSERT_TRUE(Edytuj(kBlokData));
    auto* e = static_cast<TCustomLurEdit*>(Pole("edRozne1"));
    // This guards the premise of the test: 60 wide letters must not fit in the field, allowing 10
    // pixels for its margins. With a narrower font the limit would never be reached and the
    // refused letter would prove nothing.
    ASSERT_GT(QFontMetrics(e->font()).horizontalAdvance(ToQ(dlugi)), e->width() - 10);
    Klawisz(Qt::Key_End);
    Pisz("x");
    EXPECT_EQ(e->Text(), dlugi);
    // Backspace at the end leaves 59 letters; Home, Right and Delete then remove the second one
    // and leave 58. A full field must refuse new letters only, or it could never be shortened.
    Klawisz(Qt::Key_Backspace);
    Klawisz(Qt::Key_Home);
    Klawisz(Qt::Key_Right);
    Klawisz(Qt::Key_Delete);
    EXPECT_EQ(e->Text(), std::string(58, 'W'));
    // The date itself is read-only and says where it is changed.
    Do("edRozne2");
    EXPECT_EQ(Tekst("edRozne2"), "09-12-2025");
    EXPECT_EQ(okno_->hb->TextCenter(), "Pole tylko do odczytu. Datę można zmienić w oknie \"Opcje Wydruku\""_cp);
}

TEST_F(BlockEditor, FontToolbarSetsTheLabelFontOfTheFocusedGroup) {
    Otworz(Wzorzec({{kBlokKosztorysant, {0, 100, 600, 120}, "Sporządził:"_cp}}));
    ASSERT_TRUE(Edytuj(kBlokKosztorysant));
    // The editor opens with the focus on the label, so both buttons act on the label's font and
    // leave that of the value alone. They must not take the focus themselves, or the next press
    // would have no group to act on.
    okno_->KontrolkiEdytora().btnBold->PerformClick();
    okno_->KontrolkiEdytora().btnCenter->PerformClick();
    // The fonts change in the block at once, before OK. That is why cancelling has to put them
    // back and cannot just close the panel.
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokKosztorysant);
    EXPECT_EQ(b->CzcionkaOpisu.Styl & 1, 1);
    EXPECT_EQ(b->CzcionkaOpisu.Wyrownanie, 2);
    EXPECT_EQ(b->CzcionkaWartosci.Styl & 1, 0);
    EXPECT_TRUE(Pole("edRozne1")->font().bold());
    EXPECT_EQ(QApplication::focusWidget(), Pole("edRozne1"));
    // Anuluj gives the block its fonts back.
    prompter_.answers = {mrNie};
    Klawisz(Qt::Key_Escape);
    EXPECT_EQ(b->CzcionkaOpisu.Styl & 1, 0);
}

TEST_F(BlockEditor, DraggingTheEditorsEdgeLaysItsFieldsOutAndSetsTheBlocksWidth) {
    Otworz(Wzorzec({{kBlokKosztorysant, {0, 100, 600, 120}, "Sporządził:"_cp}}));
    TPanelEx* p = Edytuj(kBlokKosztorysant);
    ASSERT_TRUE(p);
    // The press point is 2 pixels inside the right edge, where the drag begins; the same point is
    // kept in global coordinates for the events.
    const QPoint z(p->width() - 2, 3), g = p->mapToGlobal(z);
    // Every offset counts from the press point, so moves do not add up: after -100 and -400 the
    // total is -400, not -500.
    auto wyslij = [&](QEvent::Type t, int dx, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, QPointF(z + QPoint(dx, 0)), QPointF(g + QPoint(dx, 0)), b, bs, Qt::NoModifier);
        QApplication::sendEvent(p, &e);
    };
    wyslij(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
    wyslij(QEvent::MouseMove, -100, Qt::NoButton, Qt::LeftButton);
    // For a width of 600 this move would leave 200, so the lower limit decides the result.
    wyslij(QEvent::MouseMove, -400, Qt::NoButton, Qt::LeftButton);  // no narrower than 350
    wyslij(QEvent::MouseButtonRelease, -400, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(p->width(), 350);
    // In Qt the right edge of a rectangle is its left plus its width less one, hence the added 1.
    // The value field must end 2 pixels before the panel's edge, at 348.
    EXPECT_EQ(Pole("edRozne2")->geometry().right() + 1, 350 - 2);  // 200 + 2 + 2 from the left
    okno_->KontrolkiEdytora().btnOk->PerformClick();
    EXPECT_EQ(okno_->Bloki().BlokRodzaju(kBlokKosztorysant)->Szerokosc, 350);
}

// The CPV button and F4 in the code field open the CPV browser with the typed code; its
// choice fills the code and the name.
TEST_F(BlockEditor, CpvButtonAndF4OpenTheBrowserWhoseChoiceFillsTheFields) {
    std::vector<std::string> otwarte;
    // The registered class is copied before it is replaced, because the pointer leads into the
    // factory's own entry. When nothing was registered, an empty class is kept.
    const TKlasaOkna* byla = WindowFactory().Klasa("TKosztCPV");
    const TKlasaOkna poprzednia = byla ? *byla : TKlasaOkna{};
    TKlasaOkna przegladarka;
    przegladarka.Utworz = [&otwarte](const TZadanieOkna& z) -> TLurForm* {
        otwarte.push_back(z.Symbol);
        if (z.PoWyborze) z.PoWyborze({"45000000-7", "Roboty budowlane"});
        return nullptr;
    };
    WindowFactory().Zarejestruj("TKosztCPV", przegladarka);
    struct Przywroc {
        const TKlasaOkna& k;
        ~Przywroc() { WindowFactory().Zarejestruj("TKosztCPV", k); }  // an empty one removes it
    } przywroc{poprzednia};
    // The code is set before the window opens, so the field shows it and the browser is asked for
    // that same code.
    k_.k->Nazwy().setCPVsymbol("45100000-8");
    Otworz(Wzorzec({{kBlokCPV, {20, 20, 736, 50}}}));
    ASSERT_TRUE(Edytuj(kBlokCPV));
    auto* btn = static_cast<TLurBtn*>(Pole("btnRozne"));
    ASSERT_TRUE(btn);
    ASSERT_TRUE(btn->isEnabled());
    Do("edRozne2");
    Klawisz(Qt::Key_F4);
    ASSERT_EQ(otwarte, (std::vector<std::string>{"45100000-8"}));
    EXPECT_EQ(Tekst("edRozne2"), "45000000-7");
    EXPECT_EQ(Tekst("edRozne3"), "Roboty budowlane");
    // The button must lead to the same browser as F4, so a second opening is recorded.
    btn->PerformClick();
    EXPECT_EQ(otwarte.size(), 2u);
}

// Runs the same helpers over a traditional estimate in quantities mode, which the templates take
// over.
class BlockEditorQuantities : public BlockEditor {
protected:
    BlockEditorQuantities() : BlockEditor(TWermat2::kTradycyjny, true) {}
};

TEST_F(BlockEditorQuantities, TheTitleOfACalculationTemplateOffersAnEmptyLineAndBlind) {
    Otworz(Wzorzec({{kBlokTytul, {0, 20, 600, 40}}}, 2));
    ASSERT_TRUE(Edytuj(kBlokTytul));
    EXPECT_EQ(QApplication::focusWidget(), Pole("edPoKosztorysie"));
    EXPECT_EQ(Tekst("edKosztorys"), "KOSZTORYS");
    // The title's own word has no list button in this mode. The choice is offered by the field
    // after it instead, with the two entries that SlowaTytulu gives for type 2.
    EXPECT_FALSE(static_cast<TCustomLurEdit*>(Pole("edKosztorys"))->Button());
    static_cast<TCustomLurEdit*>(Pole("edPoKosztorysie"))->BtnClick();
    EXPECT_EQ(okno_->KontrolkiEdytora().lbOpis->Items(), (std::vector<std::string>{"", "ŚLEPY"_cp}));
}

TEST_F(BlockEditorQuantities, WithoutDataTheRowListKeepsOkDisabled) {
    Otworz(Wzorzec({{kBlokPoziomy, {0, 20, 600, 40}}}));
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokPoziomy);
    // The block bar serves the block pointed at, so the move has to come before its "Zakres"
    // button is pressed.
    Wskaz(okno_->PanelBloku(*b), {300, 5});
    okno_->KontrolkiBlokow().btnZakres->PerformClick();
    ASSERT_TRUE(okno_->ListaZakresu()->isVisible());
    for (int i = 0; i < okno_->ListaZakresu()->count(); ++i)
        EXPECT_FALSE(okno_->ListaZakresu()->item(i)->flags() & Qt::ItemIsEnabled) << i;
    EXPECT_FALSE(okno_->KontrolkiEdytora().btnOk->isEnabled());
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno_->ListaZakresu()->isVisible());
}

// Alt+Z is the block bar's "Zakres" here, not the hint bar's "Zapisz"; the row list then has
// the keyboard: Space takes the first row off, Enter confirms and opens the editor, Esc of
// the list gives the keyboard back to the block.
TEST_F(BlockEditor, TheRowListOfZakresIsWalkedByKeys) {
    Otworz(Wzorzec({{kBlokPoziomy, {0, 20, 600, 40}}}));
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokPoziomy);
    TPanelEx* panel = okno_->PanelBloku(*b);
    Wskaz(panel, {300, 5});
    panel->setFocus();
    ASSERT_TRUE(okno_->KontrolkiBlokow().btnZakres->isVisible());
    // The mask is read before the list opens, so the effect of one row can be told from the rest.
    const std::uint16_t przed = okno_->MaskaPoziomow();
    Klawisz(Qt::Key_Z, Qt::AltModifier);
    // Had the key reached "Zapisz" instead, the window might be gone, and the lines below would
    // use a null pointer.
    ASSERT_TRUE(okno_);
    QListWidget* l = okno_->ListaZakresu();
    ASSERT_TRUE(l->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), l);
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), panel);

    Klawisz(Qt::Key_Z, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), l);
    const int pierwszy = l->currentRow();
    ASSERT_GE(pierwszy, 0);
    // Each row carries its bit of the mask as item data, so the test does not depend on which
    // price level comes first. The bit has to be set beforehand, or Space would switch the row on
    // instead of off.
    const int bit = l->item(pierwszy)->data(Qt::UserRole).toInt();
    ASSERT_TRUE(przed & bit);
    Klawisz(Qt::Key_Space);
    // Exactly one bit may go; the other rows keep their state.
    EXPECT_EQ(okno_->MaskaPoziomow(), przed & ~bit);
    Klawisz(Qt::Key_Return);
    EXPECT_FALSE(l->isVisible());
    ASSERT_TRUE(okno_->PanelEdytora());
    EXPECT_EQ(okno_->PanelEdytora()->objectName(), "pPoziomyCen");
    Klawisz(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), panel);
}

// Runs the same helpers over an investor's estimate, whose price-level list is longer.
class BlockEditorInvestor : public BlockEditor {
protected:
    BlockEditorInvestor() : BlockEditor(TWermat2::kInwestorski) {}
};

TEST_F(BlockEditorInvestor, PriceLevelListHasElevenRowsAndAnulujRestoresTheMasks) {
    Otworz(Wzorzec({{kBlokPoziomy, {0, 20, 600, 40}}}));
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokPoziomy);
    // Changes made in the list go into the mask and the block at once, so the starting value is
    // kept here to check that leaving the list brings both back.
    const std::uint16_t przed = okno_->MaskaPoziomow();
    Wskaz(okno_->PanelBloku(*b), {300, 5});
    okno_->KontrolkiBlokow().btnZakres->PerformClick();
    QListWidget* l = okno_->ListaZakresu();
    ASSERT_EQ(l->count(), 11);
    EXPECT_EQ(l->item(6)->data(Qt::UserRole).toInt(), 4096);
    EXPECT_FALSE(okno_->KontrolkiBlokow().PanelButtons->isVisible());
    // A checked price-level row counts even without data for it.
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(okno_->KontrolkiEdytora().btnOk->isEnabled());
    ASSERT_EQ(l->item(4)->data(Qt::UserRole).toInt(), 2048);
    // Setting the state from code works on a disabled row too; the flag stops only the user. The
    // mask must then be 2048 alone, with no bit left from the rows unchecked before.
    l->item(4)->setCheckState(Qt::Checked);  // second materials: no data
    EXPECT_FALSE(l->item(4)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(okno_->MaskaPoziomow(), 2048);
    EXPECT_EQ(b->WierszeBloku, 2048);
    okno_->KontrolkiEdytora().btnWyjdz->PerformClick();
    EXPECT_EQ(okno_->MaskaPoziomow(), przed);
    EXPECT_EQ(b->WierszeBloku, przed);
    EXPECT_TRUE(okno_->KontrolkiBlokow().PanelButtons->isVisible());
}

TEST_F(BlockEditor, ValuesListWithChangeEverywhereSetsTheOtherTemplatesSwitches) {
    Otworz(Wzorzec({{kBlokWartosci, {0, 20, 600, 40}}}));
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokWartosci);
    Wskaz(okno_->PanelBloku(*b), {300, 5});
    okno_->KontrolkiBlokow().btnZakres->PerformClick();
    QListWidget* l = okno_->ListaZakresu();
    ASSERT_EQ(l->count(), 6);
    // A checked values row without data does not count: OK rests until an enabled one is checked.
    for (int i = 0; i < 6; ++i) l->item(i)->setCheckState(Qt::Unchecked);
    l->item(4)->setCheckState(Qt::Checked);
    // Whether this row has data is a matter of the estimate, so the test reads it from the list
    // and adapts both the state expected of OK and the mask expected at the end.
    const bool matInw = l->item(4)->flags() & Qt::ItemIsEnabled;
    EXPECT_EQ(okno_->KontrolkiEdytora().btnOk->isEnabled(), matInw);
    l->item(2)->setCheckState(Qt::Checked);  // gross
    EXPECT_TRUE(okno_->KontrolkiEdytora().btnOk->isEnabled());
    okno_->KontrolkiEdytora().cbZmienWszedzie->setChecked(true);
    // The list is confirmed here and the editor opens with gross shown and net hidden, as the
    // checked rows say.
    Klawisz(Qt::Key_Return);  // OK, and the block's editor opens
    EXPECT_FALSE(l->isVisible());
    ASSERT_TRUE(okno_->PanelEdytora());
    EXPECT_EQ(okno_->PanelEdytora()->objectName(), "pWartosciKosztorysu");
    EXPECT_TRUE(Pole("mBruttoOpis")->isVisible());
    EXPECT_FALSE(Pole("mNettoOpis")->isVisible());
    // This Esc leaves just the editor. The rows confirmed earlier stay, and the save that follows
    // must contain them.
    Klawisz(Qt::Key_Escape);
    okno_->Zapisz();
    ASSERT_TRUE(zapisane_);
    // The bits follow the row numbers: row 2 gives 4 and row 4 gives 16, so the mask is 20 when
    // row 4 has data and 4 when it has none. An unusable row is dropped although it was checked.
    const std::uint8_t maska = matInw ? 4 | 16 : 4;
    for (int typ = 0; typ <= 6; ++typ) {
        recSzablon& s = zapisane_->PobierzSzablon(false, true, typ);
        TBlokiDanych(s).Wczytaj(false);
        EXPECT_EQ(MaskaWartosciSzablonu(s), maska) << typ;
    }
}

TEST_F(BlockEditor, PriceLevelRowsShowAmountsDescriptionsAndBaseTexts) {
    // The amounts are set through a reference to the estimate's own price levels, before the
    // window opens and reads them.
    TPoziomyCen& t = k_.k->PoziomyCenT();
    t.KwotaKosztow = 1234.5L;
    t.OpisDoplaty = NaKodWewn("rabat handlowy");
    Otworz(Wzorzec({{kBlokPoziomy, {0, 20, 600, 40}}}));
    ASSERT_TRUE(Edytuj(kBlokPoziomy));
    EXPECT_EQ(okno_->PanelEdytora()->objectName(), "pPoziomyCen");
    EXPECT_EQ(QApplication::focusWidget(), Pole("edPoziomCenOpis3"));  // no list names: the labour rate first
    // An indirect-cost amount: the amount, no base text.
    EXPECT_EQ(Tekst("edPoziomCen9"), "1 234,50");
    EXPECT_FALSE(Pole("edKosztyOd")->isVisible());
    // Profit without an amount: its rates' description and its base text.
    EXPECT_TRUE(Pole("edZyskOd")->isVisible());
    EXPECT_FALSE(Tekst("edZyskOd").empty());
    EXPECT_FALSE(Tekst("edPoziomCen10").empty());
    // A surcharge of its own description: shown read-only, no base text.
    EXPECT_EQ(Tekst("edPoziomCenOpis11"), "rabat handlowy");
    // The surcharge's text comes from the estimate, so it is shown here but cannot be typed over
    // in this editor.
    EXPECT_TRUE(static_cast<QLineEdit*>(Pole("edPoziomCenOpis11"))->isReadOnly());
    EXPECT_FALSE(Pole("edDoplatyOd")->isVisible());
    EXPECT_EQ(Tekst("edPoziomCen12"), "23,0 %");
    // The value column starts after the label column in every shown row.
    EXPECT_EQ(Pole("edPoziomCen3")->x(), 254);
}

}  // namespace
}  // namespace lurax
