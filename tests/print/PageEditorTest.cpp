// The page editor driven by keys and the mouse over an estimate's templates: opening and
// saving through the window factory, cancelling with and without changes, the insert panel
// with its "at most one" kinds and signature rows, dragging with snapping and push-down,
// cursors, deleting, Tab, the designer's tools.
#include "EstimateFixture.h"

#include "core/Prompter.h"
#include "print/BlokiDanych.h"
#include "print/Szablony_Types.h"
#include "print/qt/DrukQt.h"
#include "print/qt/editor/uEdytorStrony.h"
#include "support/ScriptedPrompter.h"
#include "support/WidgetProbe.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace lurax {
namespace {

// A kind and a place that Wzorzec copies into a fresh recBlok. The rectangle is Left, Top, Right,
// Bottom, so {20, 100, 620, 120} stands 20 from the left, 600 wide. Tests that depend on a block's
// height read it back from the opened editor instead of from here.
struct BlokWzorcaStrony {
    int Rodzaj;
    TProstokat R;
};

class PageEditor : public ::testing::Test {
protected:
    // Klawisz sends keys to the application's focus widget, and Qt has one only while a window of
    // the application is active. The wait is therefore asserted: without an active host the key
    // tests would press keys on the wrong widget.
    void SetUp() override {
        InstalujDrukQt();
        RejestrujOknaEdytoraStrony();
        host_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
    }
    // okno_ is already null when the test closed the editor, and deleting null does nothing.
    // Deletions still queued are carried out before the printing support is uninstalled, so no
    // widget waiting for its deletion outlives it.
    void TearDown() override {
        delete okno_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OdinstalujDrukQt();
    }

    // A title page of the estimate's own set holding the blocks.
    recSzablon& Wzorzec(const std::vector<BlokWzorcaStrony>& bloki) {
        auto s = std::make_unique<recSzablon>();
        s->Typ = 0;
        s->Tradycyjny = true;
        SzablonDomyslny(*s);
        // For an empty list no block body is written at all: the template stays as SzablonDomyslny
        // left it, which is the case the empty page test opens.
        if (!bloki.empty()) {
            TBlokiDanych l(*s);
            for (const BlokWzorcaStrony& b : bloki) {
                recBlok& r = l.DodajBlok();
                r.Rodzaj = b.Rodzaj;
                r.Prostokat = b.R;
            }
            // Writes the blocks into the template's stream. It has to come before the template is
            // moved into the set, because `l` works on *s.
            l.Zapisz();
        }
        // The set takes over the template and Dodaj gives back its index; the reference returned
        // here points at the set's own object. Tests go on using it, for instance to compare its
        // stream before and after editing.
        return k_.k->Szablony().GetItem(k_.k->Szablony().Dodaj(std::move(s)));
    }

    // Opens the editor through the window factory, with a save handler that only records what it
    // was given. Nothing is written back to the estimate here, so tests can compare the estimate
    // with what the editor would have saved.
    TEdytorStrony* Otworz(recSzablon& s) {
        TZadanieEdytoraStrony d;
        d.Szablony = &k_.k->Szablony();
        d.Szablon = &s;
        // The editor hands over its copies during the call and may be gone when the test looks, so
        // whatever is checked later is copied into the fixture now.
        d.OnZapisz = [this](const TKopieEdytoraStrony& kopie) {
            ++zapisy_;
            const recSzablon& z = kopie.Szablony->PobierzSzablon(false, true, 0);
            zapisanyWlasny_ = z.Wlasny;
            zapisany_.Kopiuj(z);
            symbolWKopii_ = kopie.ParamWydruku->getOpcja(TParamWydruku::kOpcjaSymbolKoszt);
            // True only if both the print settings and the template set are other objects than the
            // estimate's; sharing just one of them makes it false.
            innaKopia_ = kopie.ParamWydruku != &k_.k->ParamWydruku() && kopie.Szablony != &k_.k->Szablony();
        };
        TZadanieOkna z;
        z.Dane = d;
        // A window of another class would make the cast give null. The EXPECT below only reports
        // that and does not stop the test.
        okno_ = dynamic_cast<TEdytorStrony*>(WindowFactory().Klasa("TEdytorStrony")->Utworz(z));
        EXPECT_TRUE(okno_);
        QApplication::processEvents();
        return okno_;
    }

    // Not a plain query: it first carries out the deletions Qt has queued, and okno_ turns null
    // only when the editor is really destroyed. After a key or click that should close the window,
    // call this before looking at the result; true means okno_ must not be used until the next
    // Otworz.
    bool Zamkniete() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return okno_.isNull();
    }

    // The receiver is looked up anew for each key, because F4, Esc, Tab and placing a block move
    // the keyboard between the page, the insert panel and the blocks. The editor itself gets the
    // key only when nothing has the focus.
    void Klawisz(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : okno_.data(), Qt::Key(key), m);
    }

    // Counts through a new TBlokiDanych read from the template's stream, so the number is that of
    // the saved body and not of blocks still held by an open editor.
    static int BlokiZapisane(recSzablon& s) {
        TBlokiDanych l(s);
        l.Wczytaj(false);
        return l.Ilosc();
    }

    // Goes from the kind to its block and from the block to its widget, and gives null when the
    // page has no such block. For signatures, which may stand many times, use BlokiRodzaju.
    TPanelEx* Panel(int rodzaj) {
        recBlok* b = okno_->Bloki().BlokRodzaju(rodzaj);
        return b ? okno_->PanelBloku(*b) : nullptr;
    }

    // The pointer over a widget, without a button.
    static void Wskaz(QWidget* w, QPoint p) {
        // Sent straight to the widget, so the handler has finished when the call returns and the
        // real pointer's position plays no part.
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // Points at the panel (which selects it) and drags it from `z` by `d`, as the mouse does;
    // `wTrakcie` runs while the button is still down.
    void Przeciagnij(TPanelEx* p, QPoint z, QPoint d, const std::function<void()>& wTrakcie = {}) {
        Wskaz(p, z);
        // Taken once, before the press. The panel moves during the drag, so mapping `z` again
        // later would add its own movement to the pointer's path.
        const QPoint g = p->mapToGlobal(z);
        auto wyslij = [&](QEvent::Type t, QPoint przes, Qt::MouseButton b, Qt::MouseButtons bs) {
            QMouseEvent e(t, QPointF(z + przes), QPointF(g + przes), b, bs, Qt::NoModifier);
            QApplication::sendEvent(p, &e);
        };
        wyslij(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
        // Two moves, both measured from the starting point: the second one carries the whole
        // distance. A drag by 100 gives 50 and then 100, and the panel must end at 100, not at
        // 150.
        wyslij(QEvent::MouseMove, d / 2, Qt::NoButton, Qt::LeftButton);
        wyslij(QEvent::MouseMove, d, Qt::NoButton, Qt::LeftButton);
        // An empty std::function tests as false; calling it would throw, so a drag without a check
        // skips this step.
        if (wTrakcie) wTrakcie();
        wyslij(QEvent::MouseButtonRelease, d, Qt::LeftButton, Qt::NoButton);
    }

    // The order matters: F4 opens the panel, the button chooses the kind, and only then does a
    // click on the page place it. For signatures the button opens the rows with the first one
    // checked, so a call places a single signature.
    void WstawPrzez(int rodzaj, QPoint gdzie) {
        Klawisz(Qt::Key_F4);
        okno_->PrzyciskRodzaju(rodzaj)->PerformClick();
        QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, gdzie);
    }

    // The pointers belong to the editor's blocks, so they are good only while the editor is open
    // and those blocks stand. Sorting by the left edge puts signatures side by side in reading
    // order; blocks with equal left edges come in no fixed order.
    std::vector<recBlok*> BlokiRodzaju(int rodzaj) {
        std::vector<recBlok*> w;
        for (int i = 0; i < okno_->Bloki().Ilosc(); ++i)
            if (okno_->Bloki().Blok(i).Rodzaj == rodzaj) w.push_back(&okno_->Bloki().Blok(i));
        std::sort(w.begin(), w.end(), [](recBlok* a, recBlok* b) { return a->Prostokat.Left < b->Prostokat.Left; });
        return w;
    }

    testing::KosztorysWydruku k_;
    TTestHost host_{QSize(1000, 800)};
    test::ScriptedPrompter prompter_;
    // Does not own the window: it follows it and becomes null by itself when the editor is
    // destroyed, which is what Zamkniete relies on.
    QPointer<TEdytorStrony> okno_;
    // Counts saves over the whole test and is not reset by Otworz, so a test that opens the editor
    // several times compares with the running total.
    int zapisy_ = 0;
    recSzablon zapisany_;
    bool zapisanyWlasny_ = false, symbolWKopii_ = false, innaKopia_ = false;
};

TEST_F(PageEditor, EmptyTemplateOpensAnEmptyPageAndEnterSavesAnEmptyBody) {
    recSzablon& s = Wzorzec({});
    Otworz(s);
    EXPECT_EQ(okno_->Caption(), "Edycja Strony Tytułowej"_cp);
    EXPECT_EQ(okno_->Bloki().Ilosc(), 0);
    EXPECT_EQ(okno_->width(), 780);
    // The page is 24 narrower than the 780 wide editor. This width is also the limit a dragged
    // block stops at in the dragging test.
    EXPECT_EQ(okno_->SzerokoscStrony(), 756);
    // With no block selected Enter means save; with one selected it opens that block's editor, as
    // the Tab test shows.
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(Zamkniete());
    EXPECT_EQ(zapisy_, 1);
    EXPECT_TRUE(zapisanyWlasny_);
    EXPECT_TRUE(innaKopia_);
    EXPECT_GT(zapisany_.Stream.Size(), 0);  // labels and switches, no block
    EXPECT_EQ(BlokiZapisane(zapisany_), 0);
    EXPECT_TRUE(prompter_.boxes.empty());
}

TEST_F(PageEditor, CancelAsksOnlyAfterAChange) {
    recSzablon& s = Wzorzec({{kBlokKosztorysant, {20, 100, 620, 120}}});
    // Built with an explicit length, since the stream is binary and a zero byte in it would
    // otherwise end the string early.
    const std::string przed(s.Stream.Memory(), static_cast<std::size_t>(s.Stream.Size()));

    // A block inserted: the estimate's template is untouched, Esc asks; Anuluj stays, Nie
    // closes without saving.
    Otworz(s);
    WstawPrzez(kBlokNazwy, {100, 400});
    EXPECT_TRUE(okno_->Zmieniony());
    EXPECT_EQ(std::string(s.Stream.Memory(), static_cast<std::size_t>(s.Stream.Size())), przed);
    // One answer for each Esc below: the first keeps the editor open, the second closes it without
    // saving.
    prompter_.answers = {mrAnuluj, mrNie};
    Klawisz(Qt::Key_Escape);
    ASSERT_FALSE(Zamkniete());
    ASSERT_EQ(prompter_.boxes.size(), 1u);
    EXPECT_EQ(prompter_.boxes[0].caption, "Zapisać ?"_cp);
    EXPECT_EQ(prompter_.boxes[0].text, "Dane zostały zmienione.\rCzy zapisać zmiany?"_cp);
    Klawisz(Qt::Key_Escape);
    EXPECT_TRUE(Zamkniete());
    EXPECT_EQ(zapisy_, 0);

    // Tak saves the change and closes.
    Otworz(s);
    // The names block can be inserted again although its kind stands only once, because the
    // earlier insertion was thrown away with the editor's copy.
    WstawPrzez(kBlokNazwy, {100, 400});
    prompter_.answers = {mrTak};
    Klawisz(Qt::Key_Escape);
    EXPECT_TRUE(Zamkniete());
    EXPECT_EQ(zapisy_, 1);
    // The block the template came with and the one just inserted.
    EXPECT_EQ(BlokiZapisane(zapisany_), 2);

    // The caption's close button asks the same.
    prompter_.boxes.clear();
    Otworz(s);
    WstawPrzez(kBlokNazwy, {100, 400});
    prompter_.answers = {mrAnuluj, mrNie};
    okno_->btnCapClose->click();
    ASSERT_FALSE(Zamkniete());
    okno_->btnCapClose->click();
    EXPECT_TRUE(Zamkniete());
    EXPECT_EQ(prompter_.boxes.size(), 2u);
    EXPECT_EQ(zapisy_, 1);

    // Removing every block in the designer's bar is no change to ask about.
    prompter_.boxes.clear();
    Otworz(s);
    // Ctrl+F12 brings out the designer's bar and the stamp's button, which is hidden in the
    // ordinary insert panel.
    Klawisz(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_TRUE(okno_->Elementy().pButtons->isVisible());
    // Asked relative to pPola because the insert panel is closed here: isVisible would be false
    // for a button inside a hidden parent, whatever the button's own state.
    EXPECT_TRUE(okno_->PrzyciskRodzaju(kBlokStempel)->isVisibleTo(okno_->KontrolkiWstawiania().pPola));
    okno_->Elementy().btnWyczysc->PerformClick();
    EXPECT_EQ(okno_->Bloki().Ilosc(), 0);
    Klawisz(Qt::Key_Escape);
    EXPECT_TRUE(Zamkniete());
    EXPECT_TRUE(prompter_.boxes.empty());
    EXPECT_EQ(zapisy_, 1);
}

TEST_F(PageEditor, KindsThatStandOnceAndSignaturesAnyNumberOfTimes) {
    Otworz(Wzorzec({}));
    Klawisz(Qt::Key_F4);
    EXPECT_TRUE(okno_->Wstawianie());
    EXPECT_FALSE(
        okno_->PrzyciskRodzaju(kBlokStempel)->isVisibleTo(okno_->KontrolkiWstawiania().pPola));  // designer only
    okno_->PrzyciskRodzaju(kBlokNazwy)->PerformClick();
    QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, {100, 300});
    EXPECT_FALSE(okno_->Wstawianie());
    ASSERT_TRUE(Panel(kBlokNazwy));
    // The click gives the top left corner and 600 is the width. The height comes from the block
    // itself, since it depends on its contents.
    EXPECT_EQ(Panel(kBlokNazwy)->geometry(), QRect(100, 300, 600, okno_->Bloki().BlokRodzaju(kBlokNazwy)->Wysokosc));
    Klawisz(Qt::Key_F4);
    EXPECT_FALSE(okno_->PrzyciskRodzaju(kBlokNazwy)->isEnabled());
    EXPECT_TRUE(okno_->PrzyciskRodzaju(kBlokPodpis)->isEnabled());
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno_->Wstawianie());
    // The page is back at the left edge once the insert panel is closed.
    EXPECT_EQ(okno_->Elementy().pTlo->x(), 0);

    for (int i = 0; i < 2; ++i) WstawPrzez(kBlokPodpis, {0, 500 + 200 * i});
    EXPECT_EQ(BlokiRodzaju(kBlokPodpis).size(), 2u);

    // Deleting the names block gives its button back.
    prompter_.answers = {mrTak};
    // Pointing selects the block, and Delete then acts on the selected one.
    Wskaz(Panel(kBlokNazwy), {300, 5});
    Klawisz(Qt::Key_Delete);
    EXPECT_FALSE(okno_->Bloki().BlokRodzaju(kBlokNazwy));
    Klawisz(Qt::Key_F4);
    EXPECT_TRUE(okno_->PrzyciskRodzaju(kBlokNazwy)->isEnabled());
}

// The insert panel by keys: F4 puts the keyboard on its first button, Esc back on the page;
// Down walks the buttons, Enter places a kind without rows at the page's left edge under the
// blocks (nothing placed moves) and gives it the keyboard; Enter on "Podpisy" goes into its
// rows, where Space checks one and Enter places the checked ones.
TEST_F(PageEditor, InsertPanelByKeysPlacesUnderTheBlocksAndMovesNothing) {
    Otworz(Wzorzec({{kBlokNazwy, {0, 40, 600, 90}}}));
    // A copy, not a reference: it has to keep the old place for the comparison after the
    // insertion.
    const TProstokat nazwy = okno_->Bloki().BlokRodzaju(kBlokNazwy)->Prostokat;
    Klawisz(Qt::Key_F4);
    ASSERT_TRUE(okno_->Wstawianie());
    EXPECT_TRUE(dynamic_cast<TLurBtn*>(QApplication::focusWidget()));
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno_->Wstawianie());
    EXPECT_EQ(QApplication::focusWidget(), okno_->Elementy().pTlo);

    // Opens the panel and walks down to the button. The limit of 20 presses makes an unreachable
    // button end in false instead of an endless loop.
    auto doPrzycisku = [&](int rodzaj) {
        Klawisz(Qt::Key_F4);
        for (int i = 0; i < 20 && QApplication::focusWidget() != okno_->PrzyciskRodzaju(rodzaj); ++i)
            Klawisz(Qt::Key_Down);
        return QApplication::focusWidget() == okno_->PrzyciskRodzaju(rodzaj);
    };
    ASSERT_TRUE(doPrzycisku(kBlokData));
    Klawisz(Qt::Key_Return);
    EXPECT_FALSE(okno_->Wstawianie());
    const recBlok* data = okno_->Bloki().BlokRodzaju(kBlokData);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Prostokat.Left, 0);
    EXPECT_GT(data->Prostokat.Top, nazwy.Bottom);
    EXPECT_EQ(okno_->Bloki().BlokRodzaju(kBlokNazwy)->Prostokat, nazwy);
    EXPECT_EQ(QApplication::focusWidget(), okno_->PanelBloku(*data));

    ASSERT_TRUE(doPrzycisku(kBlokPodpis));
    Klawisz(Qt::Key_Return);
    // Asserted, because the next three keys go to whatever has the focus and mean something only
    // in the list of rows.
    ASSERT_EQ(QApplication::focusWidget(), okno_->KontrolkiWstawiania().cblZakres);
    Klawisz(Qt::Key_Down);
    Klawisz(Qt::Key_Space);  // the first row is checked already
    Klawisz(Qt::Key_Return);
    const std::vector<recBlok*> podpisy = BlokiRodzaju(kBlokPodpis);
    ASSERT_EQ(podpisy.size(), 2u);
    for (const recBlok* p : podpisy) EXPECT_GT(p->Prostokat.Top, data->Prostokat.Top);
    // The two checked rows stand side by side, the second one a step of 130 from the page's left
    // edge at 0.
    EXPECT_EQ(podpisy[1]->Prostokat.Left, 130);
}

TEST_F(PageEditor, CheckedSignatureRowsStandSideBySideOrArePushedDown) {
    Otworz(Wzorzec({}));
    // The ASSERTs return only from this lambda, not from the test, so after a failure here the
    // test goes on to its own size check.
    auto wstaw = [&](QPoint gdzie) {
        Klawisz(Qt::Key_F4);
        okno_->PrzyciskRodzaju(kBlokPodpis)->PerformClick();
        QListWidget* l = okno_->KontrolkiWstawiania().cblZakres;
        ASSERT_TRUE(l->isVisible());
        ASSERT_EQ(l->count(), 4);
        EXPECT_EQ(l->item(0)->checkState(), Qt::Checked);
        for (int i = 1; i < 4; ++i) l->item(i)->setCheckState(Qt::Checked);
        QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, gdzie);
    };
    wstaw({0, 100});
    auto p = BlokiRodzaju(kBlokPodpis);
    ASSERT_EQ(p.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Four signatures at 0, 130, 260 and 390, with their tops on the clicked row.
        EXPECT_EQ(p[i]->Prostokat.Left, 130 * i);
        EXPECT_EQ(p[i]->Prostokat.Top, 100);
    }
    EXPECT_NE(p[0]->Tekst.find("sporządził:"_cp), std::string::npos);
    EXPECT_NE(p[3]->Tekst.find("dyrektor:"), std::string::npos);

    // Further right than the page shows beside the insert panel: placed as a click there would.
    okno_->WyczyscBloki();
    Klawisz(Qt::Key_F4);
    okno_->PrzyciskRodzaju(kBlokPodpis)->PerformClick();
    for (int i = 1; i < 4; ++i) okno_->KontrolkiWstawiania().cblZakres->item(i)->setCheckState(Qt::Checked);
    okno_->WstawBlok(700, 100);
    p = BlokiRodzaju(kBlokPodpis);
    ASSERT_EQ(p.size(), 4u);
    // All four end at the same right edge, so the order by left edge says nothing here and they
    // are put in order by their tops.
    std::sort(p.begin(), p.end(), [](recBlok* a, recBlok* b) { return a->Prostokat.Top < b->Prostokat.Top; });
    EXPECT_EQ(p[0]->Prostokat.Top, 100);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i]->Prostokat.Right, 750);
        if (i > 0) {
            // There is no room side by side at 700, so each one goes 2 under the one before it.
            EXPECT_EQ(p[i]->Prostokat.Top, p[i - 1]->Prostokat.Bottom + 2);
        }
    }
}

TEST_F(PageEditor, DraggingSnapsToTheGridAndPushesCollidingBlocksDown) {
    Otworz(Wzorzec({{kBlokKosztorysant, {20, 100, 620, 120}},
                    {kBlokData, {20, 300, 620, 320}},
                    {kBlokWykon, {20, 340, 620, 360}}}));
    TPanelEx* a = Panel(kBlokKosztorysant);
    ASSERT_TRUE(a);
    struct Przypadek {
        int dx, left;
    } przypadki[] = {{127, 130}, {125, 120}, {700, 156}};  // dropped at x, landing at left
    // Each shift is counted from where the panel stands now. From 20 it is moved by 107 to 127 and
    // snaps to 130; from 130 by -5 to 125, which goes to 120; from 120 by 580 to 700, where the
    // page's edge wins over the grid: 756 - 600 = 156.
    for (const Przypadek& c : przypadki) {
        Przeciagnij(a, {300, 8}, {c.dx - a->x(), 0});
        EXPECT_EQ(a->x(), c.left) << c.dx;
    }
    EXPECT_EQ(a->width(), 600);
    EXPECT_TRUE(okno_->Zmieniony());

    // Narrowed by its right edge down to its kind's minimum, heights untouched.
    const int h = a->height();
    // Gripped 2 inside the right edge, the panel is resized instead of moved. 600 - 500 would
    // leave 100, so the minimum of 350 applies, and the 30 downwards is ignored.
    Przeciagnij(a, {a->width() - 2, 8}, {-500, 30});
    EXPECT_EQ(a->width(), 350);
    EXPECT_EQ(okno_->Bloki().BlokRodzaju(kBlokKosztorysant)->Szerokosc, 350);
    EXPECT_EQ(a->height(), h);

    // Dropped onto the date's rows: the date goes 2 below it, and the contractor below that.
    TPanelEx* data = Panel(kBlokData);
    TPanelEx* wykon = Panel(kBlokWykon);
    // While it is being dragged there the date shows a red frame.
    Przeciagnij(a, {100, 8}, {0, data->y() + 5 - a->y()}, [&] {
        EXPECT_TRUE(okno_->Bloki().BlokRodzaju(kBlokData)->Kolizja);
        // Column 0 at half height lies on the panel's left border, clear of its text.
        EXPECT_EQ(test::PixelAt(test::Shot(*data), 0, data->height() / 2), clRed);
        EXPECT_EQ(test::PixelAt(test::Shot(*a), 0, a->height() / 2), clBlack);
    });
    // QRect::bottom() is the last row inside the rectangle, so 1 leads to the first row under it
    // and 2 is the gap left between pushed blocks.
    EXPECT_EQ(data->y(), a->geometry().bottom() + 1 + 2);
    EXPECT_EQ(wykon->y(), data->geometry().bottom() + 1 + 2);
    // The collision marks belong to the drag only; after the drop no block may keep one.
    for (int i = 0; i < okno_->Bloki().Ilosc(); ++i) EXPECT_FALSE(okno_->Bloki().Blok(i).Kolizja);
}

TEST_F(PageEditor, RowsChosenUnderTheButtonGoWithTheNewBlock) {
    recSzablon& s = Wzorzec({});
    // Gives 1027. The bits do not follow the order of the rows in the list: row 2 is bit 1, row 1
    // is bit 4, row 9 is 128 and row 12 is 1024.
    UstawMaskePoziomow(s, 2 | 1 | 1024);
    TBlokiDanych(s).Zapisz();  // the switches live in the body
    Otworz(s);
    Klawisz(Qt::Key_F4);
    okno_->PrzyciskRodzaju(kBlokPoziomy)->PerformClick();
    QListWidget* l = okno_->KontrolkiWstawiania().cblZakres;
    ASSERT_TRUE(l->isVisible());
    ASSERT_EQ(l->count(), 13);
    // Right under its button, the buttons below it moved down by its height.
    TLurBtn* poziomy = okno_->PrzyciskRodzaju(kBlokPoziomy);
    EXPECT_EQ(l->y(), poziomy->geometry().bottom() + 1);
    EXPECT_EQ(okno_->PrzyciskRodzaju(kBlokKosztorysant)->y(), l->geometry().bottom() + 1);
    EXPECT_EQ(l->item(2)->checkState(), Qt::Checked);    // labour rate, bit 1
    EXPECT_EQ(l->item(1)->checkState(), Qt::Unchecked);  // labour level, bit 4
    // The estimate has no second materials list: its row cannot be chosen.
    EXPECT_FALSE(l->item(5)->flags() & Qt::ItemIsEnabled);
    l->item(12)->setCheckState(Qt::Unchecked);  // VAT
    l->item(9)->setCheckState(Qt::Checked);     // indirect costs
    // 1027 without 1024 and with 128 added is 131.
    EXPECT_EQ(okno_->MaskaPoziomow(), 2 | 1 | 128);
    QTest::mouseClick(okno_->Elementy().pTlo, Qt::LeftButton, {}, {20, 100});
    recBlok* b = okno_->Bloki().BlokRodzaju(kBlokPoziomy);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->WierszeBloku, 2 | 1 | 128);
    EXPECT_TRUE(okno_->KontrolkiBlokow().btnZakres->isVisible());
    EXPECT_TRUE(okno_->KontrolkiBlokow().btnZakres->isEnabled());
    EXPECT_FALSE(okno_->PrzyciskRodzaju(kBlokPoziomy)->isEnabled());
    // The printout shows the rows the new block shows.
    okno_->Zapisz();
    ASSERT_TRUE(Zamkniete());
    // Reading the body sets the switches of zapisany_ from what was saved, so the mask checked
    // next is the stored one.
    TBlokiDanych(zapisany_).Wczytaj(false);
    EXPECT_EQ(MaskaPoziomowSzablonu(zapisany_), 2 | 1 | 128);
}

TEST_F(PageEditor, PageCursorTellsWhereATextCanStart) {
    Otworz(Wzorzec({{kBlokPoziomy, {20, 100, 620, 160}}, {kBlokPodpis, {0, 400, 120, 480}}}));
    // Read back after opening, because the points below are worked out from where the blocks
    // really end.
    const TProstokat poziomy = okno_->Bloki().BlokRodzaju(kBlokPoziomy)->Prostokat;
    const TProstokat podpis = okno_->Bloki().BlokRodzaju(kBlokPodpis)->Prostokat;
    struct Przypadek {
        QPoint p;
        Qt::CursorShape kursor;
    } przypadki[] = {
        {{10, (poziomy.Top + poziomy.Bottom) / 2}, Qt::ForbiddenCursor},
        {{10, poziomy.Bottom}, Qt::ForbiddenCursor},
        {{300, (podpis.Top + podpis.Bottom) / 2}, Qt::IBeamCursor},
        {{300, 300}, Qt::IBeamCursor},
        {{700, 300}, Qt::ForbiddenCursor},
    };
    for (const Przypadek& c : przypadki) {
        Wskaz(okno_->Elementy().pTlo, c.p);
        EXPECT_EQ(okno_->Elementy().pTlo->cursor().shape(), c.kursor) << c.p.x() << "," << c.p.y();
    }
    // Over the chosen block's moving area the hand, on its edges the sizing cursor.
    TPanelEx* p = Panel(kBlokPoziomy);
    Wskaz(p, {300, 10});
    EXPECT_EQ(p->cursor().shape(), Qt::PointingHandCursor);
    Wskaz(p, {p->width() - 2, 10});
    EXPECT_EQ(p->cursor().shape(), Qt::SizeHorCursor);
    Klawisz(Qt::Key_F4);
    // With the insert panel open and no kind chosen yet, even a place that was free a moment ago
    // is forbidden; choosing a kind turns the cursor into the one for placing.
    Wskaz(okno_->Elementy().pTlo, {300, 300});
    EXPECT_EQ(okno_->Elementy().pTlo->cursor().shape(), Qt::ForbiddenCursor);
    okno_->PrzyciskRodzaju(kBlokData)->PerformClick();
    Wskaz(okno_->Elementy().pTlo, {300, 301});
    EXPECT_EQ(okno_->Elementy().pTlo->cursor().shape(), Qt::DragMoveCursor);
}

// Answers the deletion question and notes whether the block showed its red cross meanwhile.
class PytanieOUsuniecie final : public IPrompter {
public:
    // Takes over as the prompter for as long as it lives. The destructor sets null and does not
    // put back the one set before, so keep it in its own scope around the single question it
    // should answer.
    PytanieOUsuniecie(TBlokiDanych& b, int odpowiedz) : b_(b), odpowiedz_(odpowiedz) { SetPrompter(this); }
    ~PytanieOUsuniecie() override { SetPrompter(nullptr); }
    int PokazOkienko(const std::string& caption, const std::string& text, int, int) override {
        tekst = caption + "|" + text;
        // Looked at during the question, since the mark is gone once the answer is given; checking
        // after the call would miss it.
        krzyzyk = b_.Zaznaczony() && b_.Zaznaczony()->DoUsuniecia;
        return odpowiedz_;
    }
    std::string tekst;
    bool krzyzyk = false;

private:
    // Refers to the open editor's blocks, so this object must be gone before the editor is.
    TBlokiDanych& b_;
    int odpowiedz_;
};

TEST_F(PageEditor, DeleteAsksAndTabWalksTheBlocksByTheirTops) {
    Otworz(Wzorzec({{kBlokData, {20, 300, 620, 320}},
                    {kBlokKosztorysant, {20, 100, 620, 120}},
                    {kBlokWykon, {20, 200, 620, 220}}}));
    TBlokiDanych& b = okno_->Bloki();
    Wskaz(Panel(kBlokKosztorysant), {300, 5});
    ASSERT_EQ(b.Zaznaczony(), b.BlokRodzaju(kBlokKosztorysant));
    EXPECT_TRUE(okno_->KontrolkiBlokow().PanelButtons->isVisible());
    // The blocks were listed with tops 300, 100 and 200. From the one at 100 Tab goes to 200, then
    // 300, and then round to 100 again, so the order is that of the tops and not of the list.
    for (int rodzaj : {kBlokWykon, kBlokData, kBlokKosztorysant}) {
        Klawisz(Qt::Key_Tab);
        ASSERT_TRUE(b.Zaznaczony());
        EXPECT_EQ(b.Zaznaczony()->Rodzaj, rodzaj);
        // The bar of block buttons follows the selection and keeps to the selected block's right
        // edge.
        EXPECT_EQ(okno_->KontrolkiBlokow().PanelButtons->geometry().right(), Panel(rodzaj)->geometry().right());
    }
    EXPECT_FALSE(okno_->Zmieniony());
    // Enter belongs to the selected block (its editor), not to Zapisz; Esc leaves the
    // unchanged editor without a question.
    Klawisz(Qt::Key_Return);
    ASSERT_FALSE(Zamkniete());
    EXPECT_EQ(zapisy_, 0);
    ASSERT_TRUE(okno_->PanelEdytora());
    // This Esc closes only the block's editor; the window has to stay open for the deletions
    // below.
    Klawisz(Qt::Key_Escape);
    ASSERT_FALSE(okno_->PanelEdytora());
    ASSERT_FALSE(Zamkniete());

    {
        PytanieOUsuniecie nie(b, mrNie);
        Klawisz(Qt::Key_Delete);
        EXPECT_EQ(nie.tekst, "Na pewno?|Czy na pewno chcesz usunąć ten blok?"_cp);
        EXPECT_TRUE(nie.krzyzyk);
    }
    EXPECT_EQ(b.Ilosc(), 3);
    EXPECT_FALSE(b.Zaznaczony()->DoUsuniecia);
    EXPECT_FALSE(okno_->Zmieniony());
    {
        PytanieOUsuniecie tak(b, mrTak);
        // The Tab walk ended on the estimator's block, and the refused deletion left it selected,
        // so that is the one removed here.
        okno_->KontrolkiBlokow().btnUsun->PerformClick();
    }
    EXPECT_EQ(b.Ilosc(), 2);
    EXPECT_FALSE(b.BlokRodzaju(kBlokKosztorysant));
    EXPECT_FALSE(okno_->KontrolkiBlokow().PanelButtons->isVisible());
    EXPECT_TRUE(okno_->Zmieniony());
}

TEST_F(PageEditor, ShowSymbolChangesOnlyTheCopiesUntilSaved) {
    recSzablon& s = Wzorzec({{kBlokTytul, {20, 100, 620, 130}}});
    // Set before opening, because the editor takes its copy of the settings from the estimate and
    // the button must start unpressed.
    k_.k->ParamWydruku().setOpcja(TParamWydruku::kOpcjaSymbolKoszt, false);
    Otworz(s);
    Wskaz(Panel(kBlokTytul), {300, 5});
    ASSERT_TRUE(okno_->KontrolkiBlokow().btnSymbol->isVisible());
    EXPECT_FALSE(okno_->KontrolkiBlokow().btnSymbol->Down());
    const int wys = Panel(kBlokTytul)->height();
    okno_->KontrolkiBlokow().btnSymbol->PerformClick();
    EXPECT_TRUE(okno_->KontrolkiBlokow().btnSymbol->Down());
    EXPECT_TRUE(okno_->Zmieniony());
    EXPECT_TRUE(okno_->Param()->getOpcja(TParamWydruku::kOpcjaSymbolKoszt));
    EXPECT_FALSE(k_.k->ParamWydruku().getOpcja(TParamWydruku::kOpcjaSymbolKoszt));
    EXPECT_EQ(Panel(kBlokTytul)->height(), wys);
    okno_->Zapisz();
    EXPECT_TRUE(Zamkniete());
    EXPECT_TRUE(symbolWKopii_);
    EXPECT_FALSE(k_.k->ParamWydruku().getOpcja(TParamWydruku::kOpcjaSymbolKoszt));
    // The symbol switch travels in the saved body.
    TBlokiDanych l(zapisany_);
    // Loading sets JestSymbol on zapisany_ from its stored body, so the check below needs this
    // call first.
    l.Wczytaj(false);
    EXPECT_TRUE(zapisany_.JestSymbol);
}

TEST_F(PageEditor, LoadingAnotherTemplateReplacesTheBodyAndKeepsTheKeys) {
    recSzablon& s = Wzorzec({{kBlokKosztorysant, {20, 100, 620, 120}}});
    // The type is changed on the template already in the set, through the returned reference, so
    // that it differs from the edited one's 0.
    Wzorzec({{kBlokData, {20, 100, 620, 120}}, {kBlokWykon, {20, 200, 620, 220}}}).Typ = 3;
    Otworz(s);
    Klawisz(Qt::Key_F12, Qt::ControlModifier);
    std::vector<std::string> pytania;
    // Stands in for the list window: it notes the titles and the last line, picks that line and
    // accepts. The first question chooses a set, the second a template in it, and the last lines
    // lead to the type 3 template added above.
    okno_->UstawWyborZListy([&](const std::string& tytul, const std::string& naglowek,
                                const std::vector<std::string>& linie, int& wybrana) {
        pytania.push_back(tytul + "|" + naglowek + "|" + linie.back());
        wybrana = static_cast<int>(linie.size()) - 1;
        return true;
    });
    okno_->Elementy().btnWczytaj->PerformClick();
    ASSERT_EQ(pytania.size(), 2u);
    EXPECT_EQ(pytania[0], "Zestawy wzorców|Wybierz zestaw:|Wzorce z bieżącego kosztorysu"_cp);
    EXPECT_EQ(pytania[1], "Wzorce z kosztorysu|Wybierz wzorzec:|Koszt. Trad. - Przedmiar");
    EXPECT_EQ(okno_->Bloki().Ilosc(), 2);
    EXPECT_TRUE(okno_->Bloki().BlokRodzaju(kBlokData));
    // Only the contents were taken over: the edited template keeps its own type, and with it the
    // caption.
    EXPECT_EQ(okno_->Szablon().Typ, 0);
    EXPECT_TRUE(okno_->Zmieniony());
    EXPECT_EQ(okno_->Caption(), "Edycja Strony Tytułowej"_cp);

    // One font for every block, and the default labels back, the blocks kept.
    okno_->Szablon().OpisWykon = "Wykonawca robót:"_cp;
    okno_->ZapiszBloki();
    // The new label is set and the blocks are stored before the page is shown again, so both the
    // label and the loaded blocks are there when the font is changed.
    okno_->PokazStrone();
    okno_->WspolnaCzcionka("Liberation Sans");
    for (int i = 0; i < okno_->Bloki().Ilosc(); ++i) {
        EXPECT_EQ(okno_->Bloki().Blok(i).CzcionkaOpisu.Nazwa, "Liberation Sans");
        EXPECT_EQ(okno_->Bloki().Blok(i).CzcionkaWartosci.Nazwa, "Liberation Sans");
    }
    EXPECT_EQ(okno_->Szablon().OpisWykon, "Wykonawca robót:"_cp);
    // Puts back the labels' wording only: the blocks stay, and so does the font just given to
    // them.
    okno_->Elementy().btnDomyslne->PerformClick();
    EXPECT_EQ(okno_->Bloki().Ilosc(), 2);
    EXPECT_EQ(okno_->Bloki().BlokRodzaju(kBlokData)->CzcionkaOpisu.Nazwa, "Liberation Sans");
    EXPECT_NE(okno_->Szablon().OpisWykon, "Wykonawca robót:"_cp);
}

}  // namespace
}  // namespace lurax
