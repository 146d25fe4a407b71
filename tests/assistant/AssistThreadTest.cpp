// The playback threads' timing, run on the test's thread against a fake clock and a sink that
// records what they send.
#include "assistant/uAssistCursorThread.h"
#include "assistant/uAssistKeyThread.h"
#include "core/CpLiteral.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using namespace std::chrono;

// Time moves only when a thread waits: the clock jumps to the end of the wait and notes its length
// in microseconds. A moment already past is not recorded, and after a stop the time stands still.
struct FakeClock : IAssistZegar {
    Chwila now{};
    std::vector<long> sleepsUs;
    Chwila Teraz() override { return now; }
    void CzekajDo(Chwila c, std::mutex&, std::condition_variable&, const std::atomic<bool>& stop) override {
        if (stop) return;
        if (c > now) {
            sleepsUs.push_back(long(duration_cast<microseconds>(c - now).count()));
            now = c;
        }
    }
    long Ms() const { return long(duration_cast<milliseconds>(now.time_since_epoch()).count()); }
};

// Records the input; the user's hand can be put on the mouse at a moment of the fake clock.
struct RecordingSink : IAssistWejscie {
    explicit RecordingSink(FakeClock& c) : clock(c) {}
    FakeClock& clock;
    TPunktAsysty pos{0, 0};
    // The moment of the user's move in milliseconds of the fake clock; -1 means that none is due.
    long userMovesAtMs = -1;
    TPunktAsysty userDelta{0, 0};
    std::vector<std::string> log;
    TPunktAsysty Kursor() override {
        // The move is applied at the first reading of the cursor at or after its moment, and only
        // once. The thread finds the pointer somewhere it did not put it.
        if (userMovesAtMs >= 0 && clock.Ms() >= userMovesAtMs) {
            pos = {pos.x + userDelta.x, pos.y + userDelta.y};
            userMovesAtMs = -1;
        }
        return pos;
    }
    // Moves by the thread itself are not logged; only pos shows them.
    void UstawKursor(TPunktAsysty p) override { pos = p; }
    void Klawisz(int kod, const std::string& tekst, bool down) override {
        log.push_back(std::string(down ? "+" : "-") + Nazwa(kod) + (tekst.empty() ? "" : "'" + tekst + "'"));
    }
    void Przycisk(unsigned b, bool down) override {
        // The time follows the "@", so a test can work out holds and waits from the log.
        log.push_back(std::string(down ? "down" : "up") + std::to_string(b) + "@" + std::to_string(clock.Ms()));
    }
    static std::string Nazwa(int kod) {
        switch (kod) {
            case akShift: return "Shift";
            case akControl: return "Ctrl";
            case akAlt: return "Alt";
            case akF1 + 4: return "F5";
            case akEnter: return "Enter";
            default: return kod < 0x100 ? std::string(1, char(kod)) : std::to_string(kod);
        }
    }
};

TEST(AssistTiming, PathAndDelays) {
    const std::vector<TPunktSciezki> p = SciezkaKursora({100, 100}, {800, 100});
    // One point for each pixel of the longer axis, both ends included: 700 + 1.
    ASSERT_EQ(p.size(), 701u);
    // The pointer starts and ends slowly and is fastest half-way. Level 1 takes two thirds of the
    // delay and level 2 half of it.
    EXPECT_EQ(OpoznienieMikro(p.front().f, p.size(), 0), 7700);
    EXPECT_EQ(OpoznienieMikro(p[350].f, p.size(), 0), 403);
    EXPECT_EQ(OpoznienieMikro(p.back().f, p.size(), 0), 7700);
    EXPECT_EQ(OpoznienieMikro(p.front().f, p.size(), 1), 7700 * 2 / 3);
    EXPECT_EQ(OpoznienieMikro(p.front().f, p.size(), 2), 3850);
    EXPECT_EQ(p.back().x, 800);
    // The shorter axis rounds halves to even: 1 of 4 steps of 2 pixels.
    const std::vector<TPunktSciezki> d = SciezkaKursora({0, 0}, {-4, 2});
    std::vector<int> ys;
    for (const auto& q : d) ys.push_back(q.y);
    // The exact values are 0, 0.5, 1, 1.5 and 2, so 0.5 goes down to 0 and 1.5 up to 2.
    EXPECT_EQ(ys, (std::vector<int>{0, 0, 1, 2, 2}));
    EXPECT_EQ(d[1].x, -1);
    // With no distance to cover there are no points, so a thread already at its target has no
    // glide to wait for.
    EXPECT_TRUE(SciezkaKursora({5, 5}, {5, 5}).empty());
}

TEST(AssistTiming, PausesWaitsAndKeyNames) {
    // Rows are levels and columns speeds; level 3 has no pauses at any speed.
    const int pauses[4][4] = {{50, 100, 400, 0}, {25, 50, 100, 0}, {20, 20, 20, 20}, {0, 0, 0, 0}};
    for (int level = 0; level < 4; ++level)
        for (int speed = 0; speed < 4; ++speed)
            EXPECT_EQ(PrzerwaZnaku(level, speed), pauses[level][speed]) << level << speed;
    // The arguments are the level, the wait and the forced wait. Level 1 halves 800 to 400 and
    // level 2 takes an eighth, 100. At level 3 nothing of the ordinary wait is left, and a forced
    // one remains, as the cursor's 70 below shows.
    EXPECT_EQ(CzekanieKlawiatury(0, 0, 0), 0);
    EXPECT_EQ(CzekanieKlawiatury(0, 800, 100), 800);
    EXPECT_EQ(CzekanieKlawiatury(1, 800, 100), 400);
    EXPECT_EQ(CzekanieKlawiatury(2, 800, 50), 100);
    EXPECT_EQ(CzekanieKlawiatury(3, 800, 0), 0);
    EXPECT_EQ(CzekanieKursora(1, 100, 0), 100);
    EXPECT_EQ(CzekanieKursora(2, 1000, 0), 250);
    EXPECT_EQ(CzekanieKursora(3, 1000, 70), 70);
    EXPECT_EQ(KodKlawisza("left"), akLeft);
    EXPECT_EQ(KodKlawisza("f12"), akF1 + 11);
    EXPECT_EQ(KodKlawisza("tab"), akTab);
    EXPECT_EQ(KodKlawisza("a"), 'A');
    // Names that are not known give 0, and that includes f13, just past the last function key
    // tested.
    EXPECT_EQ(KodKlawisza("f13"), 0);
    EXPECT_EQ(KodKlawisza("pageup"), 0);
    // Receives the modifiers the character needs: 0x100 for Shift and 0x600 for Ctrl with Alt.
    // Each call sets it anew, so nothing of 0x600 is left when ':' is looked up.
    int stan = 0;
    EXPECT_EQ(KlawiszZnaku('Q', stan), 'Q');
    EXPECT_EQ(stan, 0x100);
    EXPECT_EQ(KlawiszZnaku(static_cast<unsigned char>("ż"_cp[0]), stan), 'Z');
    EXPECT_EQ(stan, 0x600);
    EXPECT_EQ(KlawiszZnaku(':', stan), ';');
    EXPECT_EQ(stan, 0x100);
}

TEST(AssistThreads, CtrlF5TwiceWithPauses) {
    FakeClock clock;
    RecordingSink sink(clock);
    TParametryKlawiatury p;
    p.Tryb = 1;
    p.Tekst = "f5";
    p.Ctrl = true;
    p.Ile = 2;
    TAssistKeyThread t(sink, clock, p);
    t.Wykonaj();
    EXPECT_EQ(t.Wynik(), 0);
    // Ctrl is released and pressed again for the second round, not held across the pause.
    EXPECT_EQ(sink.log, (std::vector<std::string>{"+Ctrl", "+F5", "-F5", "-Ctrl", "+Ctrl", "+F5", "-F5", "-Ctrl"}));
    EXPECT_EQ(clock.sleepsUs, (std::vector<long>{100000, 100000}));
}

TEST(AssistThreads, TypingHoldsShiftAndAltGr) {
    FakeClock clock;
    RecordingSink sink(clock);
    TParametryKlawiatury p;
    p.Tekst = "Aż"_cp;
    p.Poziom = 3;
    TAssistKeyThread t(sink, clock, p);
    t.Wykonaj();
    const std::string z = "ż"_cp;
    // Modifiers are pressed around each character and let go in reverse order. The letter ż goes
    // out as the Z key with Ctrl and Alt, carrying its own text.
    EXPECT_EQ(sink.log, (std::vector<std::string>{"+Shift", "+A'A'", "-A'A'", "-Shift", "+Ctrl", "+Alt",
                                                  "+Z'" + z + "'", "-Z'" + z + "'", "-Alt", "-Ctrl"}));
    EXPECT_TRUE(clock.sleepsUs.empty());  // level 3 types without pauses
}

// How far the hand may move before playback stops depends on the thread and the wait. One pixel
// ends a short cursor pause, while a pause of 2 s bears a small nudge but not 5 pixels. The key
// thread bears 2 pixels and stops at 4.
TEST(AssistThreads, UserMovesDuringPauses) {
    struct Case {
        const char* what;
        bool cursor;   // cursor thread (else key thread)
        int wait;      // the final wait, ms
        TPunktAsysty delta;  // the user's move half-way through it
        bool stops;
    } cases[] = {
        {"1 px in a short cursor pause", true, 400, {1, 0}, true},
        {"2 px in a 2 s cursor pause", true, 2000, {2, 1}, false},
        {"5 px in a 2 s cursor pause", true, 2000, {0, 5}, true},
        {"2 px in a key pause", false, 400, {2, 2}, false},
        {"4 px in a key pause", false, 400, {4, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        RecordingSink sink(clock);
        sink.pos = {60, 60};
        std::unique_ptr<TAssistWatek> t;
        if (c.cursor) {
            // Already at the target and no click: only the final wait.
            t = std::make_unique<TAssistCursorThread>(sink, clock,
                                                      TParametryKursora{{60, 60}, 0, 0, c.wait, 2, 800, 600});
        } else {
            TParametryKlawiatury p;
            p.Tryb = 1;
            p.Tekst = "enter";
            // Level 3 drops the ordinary pauses, so the forced wait is the only time that passes.
            p.Poziom = 3;
            p.ForceWait = c.wait;
            t = std::make_unique<TAssistKeyThread>(sink, clock, p);
        }
        // The clock begins at 0 and nothing before the final wait uses time, so half of the wait
        // falls inside it.
        sink.userMovesAtMs = c.wait / 2;
        sink.userDelta = c.delta;
        t->Wykonaj();
        // Result 1 with the message "mouse" means that the user's hand ended the playback; 0 means
        // that it ran to its end.
        EXPECT_EQ(t->Wynik(), c.stops ? 1 : 0);
        EXPECT_EQ(t->Komunikat(), c.stops ? "mouse" : "");
    }
}

TEST(AssistThreads, CursorGlidesAndTheDoubleClickGuardWaits) {
    // The last click is remembered outside the threads, so one left by an earlier test could delay
    // the first click here.
    OstatnieKlikniecie() = {};
    FakeClock clock;
    RecordingSink sink(clock);
    sink.pos = {10, 10};
    TAssistCursorThread first(sink, clock, TParametryKursora{{40, 10}, kfLewy, 0, 0, 0, 800, 600});
    first.Wykonaj();
    EXPECT_EQ(first.Wynik(), 0);
    EXPECT_EQ(sink.pos, (TPunktAsysty{40, 10}));
    ASSERT_EQ(sink.log.size(), 2u);
    const long downAt = std::stol(sink.log[0].substr(sink.log[0].find('@') + 1));
    const long upAt = std::stol(sink.log[1].substr(sink.log[1].find('@') + 1));
    EXPECT_EQ(upAt - downAt, 300);  // the hold at level 0
    // A second click at once on the same spot first waits out the double-click time.
    sink.log.clear();
    // Level 3 takes away the ordinary delays and the pointer is already on the spot, so the guard
    // is the only wait left.
    TAssistCursorThread second(sink, clock, TParametryKursora{{40, 10}, kfLewy, 0, 0, 3, 800, 600});
    second.Wykonaj();
    ASSERT_EQ(sink.log.size(), 2u);
    // The guard counts from the release of the first click, not from its press.
    EXPECT_EQ(std::stol(sink.log[0].substr(sink.log[0].find('@') + 1)), upAt + sink.CzasPodwojnego());
    // A target off the screen ends at once, without a message.
    TAssistCursorThread off(sink, clock, TParametryKursora{{-1, 10}, kfLewy, 0, 0, 0, 800, 600});
    off.Wykonaj();
    EXPECT_EQ(off.Wynik(), 1);
    EXPECT_EQ(off.Komunikat(), "");
}

TEST(AssistThreads, RealThreadEndsOnTerminate) {
    // Only the sink needs this clock; the thread itself runs on the system clock.
    FakeClock unused;
    RecordingSink sink(unused);
    TParametryKlawiatury p;
    p.Tryb = 1;
    p.Tekst = "enter";
    // A minute's wait, which Terminate has to cut short or the test would take that long.
    p.ForceWait = 60000;
    TAssistKeyThread t(sink, ZegarSystemowy(), p);
    // Atomic because the callback may run on the playback thread. The start value -1 differs from
    // both results, so a callback that never came would show.
    std::atomic<int> ended{-1};
    t.OnKoniec = [&](TAssistWatek* w) { ended = w->Wynik(); };
    t.Start();
    t.Terminate();
    // Waits for the thread to end before ended is read; the callback holds a reference to it, so
    // it must not go out of scope earlier.
    t.Czekaj();
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace lurax
