/*
 * Checks the layer that gives Qt the manners of VCL: colours, cp1250 and symbol texts, docking of
 * child widgets, exceptions thrown in event handlers, key hooks, idle work and messages posted to
 * forms. The conversion tests compare plain values, while the others build real widgets or objects
 * and drive Qt's event delivery. The exception handler and the hooks live in the application,
 * which outlasts a single test, so the tests that set them must also take them away.
 */
#include "support/WidgetProbe.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/SymbolGlyphs.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace lurax {
namespace {

TEST(VclColor, BlueGreenRedValuesAndFixedSystemColours) {
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xC00000), QColor(0, 0, 192));  // blue in the high byte
    // The low byte is red, the middle one green: 0x4444FF gives red 0xFF = 255 and green and blue
    // 0x44 = 68.
    EXPECT_EQ(ToQColor(0x4444FF), QColor(255, 68, 68));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), RGB(1, 2, 3));
    // Exact numbers are expected for system colours, whatever palette the desktop has.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);  // unknown system colour
}

TEST(VclText, Cp1250RoundTripAndSymbolFaces) {
    const std::string polish = "Zażółć gęślą jaźń"_cp;
    EXPECT_EQ(ToQ(polish), QString::fromUtf8("Zażółć gęślą jaźń"));
    EXPECT_EQ(FromQ(ToQ(polish)), polish);
    // These bytes are codes in the symbol font's own table, not cp1250 letters, so they must be
    // mapped by face: 0xFC gives a tick in Wingdings.
    EXPECT_EQ(SymbolText(TSymbolFace::Wingdings, "\xFC\xE8"), QString::fromUtf8("✓➔"));
    EXPECT_EQ(SymbolText(TSymbolFace::Symbol, "a\xAE"), QString::fromUtf8("α→"));
    EXPECT_EQ(SymbolText(TSymbolFace::Marlett, "r"), QString::fromUtf8("✕"));
    EXPECT_EQ(SymbolFaceOf("Wingdings"), TSymbolFace::Wingdings);
    // An ordinary face gives None, which marks text that needs no symbol mapping.
    EXPECT_EQ(SymbolFaceOf("Arial"), TSymbolFace::None);
}

// Every break of the program's texts is one break on the screen: CR LF must not become an
// empty line, and a one-line caption loses its breaks.
TEST(VclText, LineBreakVariants) {
    struct Case {
        std::string in;
        const char* lines;
        const char* oneLine;
    };
    for (const Case& c : std::vector<Case>{{"a\r\nb", "a\nb", "a b"},
                                           {"a\rb\nc", "a\nb\nc", "a b c"},
                                           {"a\r\n\r\nb", "a\n\nb", "a  b"},
                                           {"Błąd\r"_cp, "Błąd\n", "Błąd "}}) {
        EXPECT_EQ(ToQLinie(c.in), QString::fromUtf8(c.lines)) << c.in;
        // A break becomes one blank and is not merged or trimmed: two breaks leave two blanks, and
        // one at the end leaves a trailing blank.
        EXPECT_EQ(ToQJednaLinia(c.in), QString::fromUtf8(c.oneLine)) << c.in;
    }
}

TEST(VclAlignLayout, TopBottomLeftRightClientInThatOrder) {
    QWidget form;
    form.resize(300, 200);
    // The given size matters only across the docking side: the height for top and bottom, the
    // width for left and right. The layout stretches the other direction.
    auto make = [&](QSize s) {
        auto* w = new QWidget(&form);
        w->resize(s);
        return w;
    };
    QWidget* client = make({10, 10});
    QWidget* bottom = make({10, 24});
    QWidget* top1 = make({10, 21});
    QWidget* left = make({50, 10});
    QWidget* top2 = make({10, 30});
    QWidget* right = make({40, 10});
    QWidget* hidden = make({10, 15});
    // A hidden child takes no room, so its height of 15 must not appear in the positions below.
    hidden->hide();
    SetAlign(client, alClient);  // added first, placed last
    SetAlign(bottom, alBottom);
    SetAlign(top1, alTop);
    SetAlign(left, alLeft);
    SetAlign(top2, alTop);
    SetAlign(right, alRight);
    SetAlign(hidden, alTop);
    // The form has a layout by now because SetAlign installed it; before the first SetAlign this
    // pointer would be null.
    form.layout()->setContentsMargins(2, 2, 2, 2);  // a border width of 2
    form.show();
    // Places the children at once instead of waiting for the event loop.
    form.layout()->activate();
    // With margins of 2 the usable width is 300 - 4 = 296. The tops end at 2 + 21 + 30 = 53 and
    // the bottom starts at 198 - 24 = 174, which leaves a height of 121. Between left (2 + 50 =
    // 52) and right (298 - 40 = 258) the client gets 206.
    EXPECT_EQ(top1->geometry(), QRect(2, 2, 296, 21));
    EXPECT_EQ(top2->geometry(), QRect(2, 23, 296, 30));
    EXPECT_EQ(bottom->geometry(), QRect(2, 174, 296, 24));
    EXPECT_EQ(left->geometry(), QRect(2, 53, 50, 121));
    EXPECT_EQ(right->geometry(), QRect(258, 53, 40, 121));
    EXPECT_EQ(client->geometry(), QRect(52, 53, 206, 121));
    form.resize(400, 200);
    form.layout()->activate();
    // The 100 pixels gained go to the client alone: 206 + 100 = 306.
    EXPECT_EQ(client->geometry(), QRect(52, 53, 306, 121));
}

class FunnelTest : public ::testing::Test {
protected:
    // The handler refers to local variables of the test and is stored in the application, so it
    // must be removed before a later exception could call it.
    void TearDown() override { LurApplication::SetExceptionHandler(nullptr); }
};

TEST_F(FunnelTest, ExceptionsReachTheHandlerAndSilentAbortsDoNot) {
    std::vector<std::string> shown;
    QObject* where = nullptr;
    LurApplication::SetExceptionHandler([&](QObject* r, std::exception_ptr e) {
        where = r;
        shown.push_back(LurApplication::DescribeException(e));
    });
    QObject target;
    // The exceptions are thrown from timer calls, that is inside event delivery, since that is
    // where the application catches them.
    QTimer::singleShot(0, &target, [] { throw ESafeException("Błąd zapisu"_cp); });
    QTimer::singleShot(0, &target, [] { Abort(); });
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("boom"); });
    QTest::qWait(20);
    // Three calls throw but only two are shown, as Abort ends its work silently. ASSERT also
    // protects the indexing that follows.
    ASSERT_EQ(shown.size(), 2u);
    // The exception carries cp1250 text, while its description comes back in UTF-8 with the class
    // name in front.
    EXPECT_EQ(shown[0], "ESafeException: Błąd zapisu");
    EXPECT_EQ(shown[1], "std::runtime_error: boom");
    EXPECT_NE(where, nullptr);
}

TEST(HookChain, StagesRunInOrderAndAConsumingHookStopsTheKey) {
    auto* app = LurApplication::Instance();
    ASSERT_NE(app, nullptr);
    QWidget w;
    w.show();
    std::string order;
    bool received = false;
    // Records whether a key got through the whole chain to the widget.
    struct KeyProbe : QWidget {
        bool* got;
        explicit KeyProbe(bool* g, QWidget* p) : QWidget(p), got(g) {}
        void keyPressEvent(QKeyEvent*) override { *got = true; }
    };
    auto* probe = new KeyProbe(&received, &w);
    // The hooks are added in the reverse of their running order, so the result "136" shows that
    // the stage decides and not the order of adding.
    const int a = app->AddHook(hsKeyPreview, [&](QObject*, QEvent* e) {
        if (e->type() == QEvent::KeyPress) order += "6";
        return false;
    });
    const int b = app->AddHook(hsBlocked, [&](QObject*, QEvent* e) {
        // Hooks see other events as well; returning false lets them pass on.
        if (e->type() != QEvent::KeyPress) return false;
        order += "3";
        // Returning true consumes the key: for X neither the later stage "6" nor the widget gets
        // it.
        return static_cast<QKeyEvent*>(e)->key() == Qt::Key_X;
    });
    const int c = app->AddHook(hsAssistant, [&](QObject*, QEvent* e) {
        if (e->type() == QEvent::KeyPress) order += "1";
        return false;
    });
    QTest::keyPress(probe, Qt::Key_A);
    EXPECT_EQ(order, "136");
    EXPECT_TRUE(received);
    received = false;
    order.clear();
    QTest::keyPress(probe, Qt::Key_X);
    EXPECT_EQ(order, "13");
    EXPECT_FALSE(received);
    // The hooks refer to local variables of this test, so leaving them in the application would
    // make later events use dead references.
    for (int id : {a, b, c}) app->RemoveHook(id);
}

TEST(HookChain, AnAltLetterNoShortcutTookTypesNothingIntoAPlainLineEdit) {
    QWidget w;
    auto* edit = new QLineEdit(QStringLiteral("/dom/Łódź/"), &w);
    w.show();
    edit->setFocus();
    // Puts the cursor at the end without selecting, so that typed letters are appended and do not
    // replace the path.
    edit->end(false);
    // Alt+D where the window has no such key, twice, and an Alt+Shift letter: nothing typed.
    QTest::keyClick(edit, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("/dom/Łódź/"));
    // Plain letters must still arrive, so only the combinations with Alt are swallowed.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("/dom/Łódź/ab"));
}

TEST(IdleDispatcher, RunsOnceAfterActivityAndNotForItsOwnRepaints) {
    IdleDispatcher idle;
    int runs = 0;
    QWidget w;
    const int id = idle.Add([&] {
        ++runs;
        // The handler asks for a repaint on purpose. If that counted as activity, idle work would
        // wake itself again and again.
        w.update();
    });
    idle.RunIdleNow();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(idle.Pending());
    QEvent paint(QEvent::UpdateRequest);
    idle.NoteEvent(&paint);
    EXPECT_FALSE(idle.Pending());  // its own repaint does not wake it
    QEvent key(QEvent::KeyPress);
    idle.NoteEvent(&key);
    EXPECT_TRUE(idle.Pending());
    idle.Remove(id);
    // After Remove the handler must not run, even though the key press has left a run pending.
    idle.RunIdleNow();
    EXPECT_EQ(runs, 1);

    // a failing handler goes to the sink and the others still run
    std::string log;
    idle.ExceptionSink = [&](std::exception_ptr) { log += "E"; };
    idle.Add([] { throw std::runtime_error("x"); });
    idle.Add([&] { log += "2"; });
    idle.RunIdleNow();
    // "E" comes first because handlers run in the order of adding, and "2" shows that the
    // exception did not stop the round.
    EXPECT_EQ(log, "E2");
}

TEST(FormMessages, PostedMessageCarriesItsValuesAndAFreedObjectArrivesAsNone) {
    struct Receiver : QObject {
        std::intptr_t w = 0;
        // A dummy address that is never dereferenced. It is not null, so finding null later proves
        // that the message really delivered it.
        QObject* l = reinterpret_cast<QObject*>(1);
        bool event(QEvent* e) override {
            // The type is checked before the cast below, since the receiver also gets ordinary Qt
            // events.
            if (e->type() != FormMsg::FormClick) return QObject::event(e);
            auto* m = static_cast<TFormMessage*>(e);
            w = m->WParam;
            l = m->LParam;
            return true;
        }
    } r;
    auto* gone = new QObject;
    PostFormMessage(&r, FormMsg::FormClick, 7, gone);
    // The object dies between posting and delivery. The receiver must then get null and not a
    // dangling pointer, while the number 7 still arrives.
    delete gone;
    // Delivers only this kind of message to this receiver, without running the event loop.
    QCoreApplication::sendPostedEvents(&r, FormMsg::FormClick);
    EXPECT_EQ(r.w, 7);
    EXPECT_EQ(r.l, nullptr);
}

}  // namespace
}  // namespace lurax
