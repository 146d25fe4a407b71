// Closing the estimate window by Esc while a key still waits in the queue: the close question
// runs the queue, so the key reaches the grid under the question, and what it begins there
// must not outlive the estimate the answer closes. The estimate sits in an in-memory store.
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/Prompter.h"
#include "engine/WermatMgr.h"
#include "support/EstimateGridFixture.h"
#include "support/OknoKosztorysuFixture.h"
#include "ui/grid/LurGrid.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// A question box runs the events that wait meanwhile, as the real box's own loop does, and
// notes whether a row edit was going when it was answered; the answer comes from `dalej`.
class PytanieZPetla final : public IPrompter {
public:
    PytanieZPetla(IPrompter& dalej, TKosztorys& okno) : dalej_(dalej), okno_(okno) { SetPrompter(this); }
    ~PytanieZPetla() override { SetPrompter(&dalej_); }
    int PokazOkienko(const std::string& caption, const std::string& text, int kind, int buttons) override {
        QCoreApplication::sendPostedEvents();
        edycjaPodPytaniem = edycjaPodPytaniem || okno_.EdytorPracuje();
        return dalej_.PokazOkienko(caption, text, kind, buttons);
    }
    bool edycjaPodPytaniem = false;

private:
    IPrompter& dalej_;
    TKosztorys& okno_;
};

class ZamykanieKosztorysu : public test::OknoKosztorysuFixture {};

// A key posted to the grid on a position without lines, then Esc. F11 (it adds the first line)
// begins the line's edit under the close question; a second Esc asks nothing again. Whatever
// the answer, no edit is left on an estimate that is gone, the estimate is asked about once,
// the window closes when the estimate does, and a save is a save.
TEST_F(ZamykanieKosztorysu, AKeyQueuedBeforeEscLeavesNothingOnTheClosedEstimate) {
    struct Przypadek {
        const char* opis;
        int klawisz;
        std::deque<int> odpowiedzi;
        bool zamkniety, zapisany;
    };
    const std::vector<Przypadek> przypadki = {
        {"F11, Tak saves and closes", Qt::Key_F11, {mrTak}, true, true},
        {"F11, Nie, then Tak, closes unsaved", Qt::Key_F11, {mrNie, mrTak}, true, false},
        {"F11, Anuluj keeps it open", Qt::Key_F11, {mrAnuluj}, false, false},
        // Were the second Esc asked and answered first, the first question's Tak would save
        // the estimate that answer freed.
        {"Esc, Tak saves and closes", Qt::Key_Escape, {mrTak, mrTak}, true, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        MaleKosztorysy d;
        d.PozycjaRMS(d.Grupa("1"));
        d.Policz();
        TKosztorys* k = Otworz(d);
        QPointer<TKosztorys> okno(k);
        k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja})));
        K().fZmieniony = true;
        const int zapisy = store.zapisy, bledyPrzed = bledy;
        prompter.boxes.clear();
        prompter.answers = p.odpowiedzi;
        {
            PytanieZPetla pytanie(prompter, *k);
            QCoreApplication::postEvent(k->Elementy().grid, new QKeyEvent(QEvent::KeyPress, p.klawisz, Qt::NoModifier));
            QTest::keyClick(k->Elementy().grid, Qt::Key_Escape);
            // The key did reach the grid under the question.
            EXPECT_EQ(pytanie.edycjaPodPytaniem, p.klawisz == Qt::Key_F11);
        }
        ASSERT_EQ(prompter.boxes.size(), p.odpowiedzi.front() == mrNie ? 2u : 1u);
        EXPECT_EQ(prompter.boxes.front().caption.rfind("Zamykanie kosztorysu", 0), 0u);
        EXPECT_EQ(k->JestWermat(), !p.zamkniety);
        if (p.zamkniety) {
            EXPECT_FALSE(k->EdytorPracuje());
        }
        EXPECT_EQ(store.zapisy > zapisy, p.zapisany);
        // The window's own close comes next: it must find nothing of the estimate to touch.
        Czekaj();
        EXPECT_EQ(okno.isNull() || !okno->isVisible(), p.zamkniety);
        EXPECT_EQ(bledy, bledyPrzed);
        if (okno) okno->close();
        Czekaj();
    }
}

}  // namespace
}  // namespace lurax
