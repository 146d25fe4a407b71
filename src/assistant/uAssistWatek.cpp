/*
 * Holds the timing rules, the key mapping and the thread base of playback. `Start` runs
 * `Procedura` on a new thread, which calls the derived `Execute` and turns its outcome into a
 * result and a message before `OnKoniec`. `Terminate` raises a flag shared with the clock's wait,
 * so a sleeping step wakes early and the procedure can unwind through `Przerwany`. The flag is
 * never cleared, so a terminated object cannot play again.
 */
#include "assistant/uAssistWatek.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/WatekPracy.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace lurax {
namespace {

class TZegarSystemowy final : public IAssistZegar {
public:
    Chwila Teraz() override { return std::chrono::steady_clock::now(); }
    void CzekajDo(Chwila chwila, std::mutex& m, std::condition_variable& cv,
                  const std::atomic<bool>& przerwij) override {
        std::unique_lock<std::mutex> lk(m);
        // The predicate makes an already raised flag return at once and sends spurious wake-ups
        // back to waiting.
        cv.wait_until(lk, chwila, [&] { return przerwij.load(); });
    }
};

}  // namespace

IAssistZegar& ZegarSystemowy() {
    static TZegarSystemowy z;
    return z;
}

TOstatnieKlikniecie& OstatnieKlikniecie() {
    static TOstatnieKlikniecie k;
    return k;
}

std::vector<TPunktSciezki> SciezkaKursora(TPunktAsysty p, TPunktAsysty t) {
    const int dx = t.x - p.x, dy = t.y - p.y;
    const int dluzsza = std::max(std::abs(dx), std::abs(dy));
    const std::size_t n = std::size_t(dluzsza) + 1;
    std::vector<TPunktSciezki> v;
    // Equal points stop here; otherwise `dluzsza` and `n - 1` would be zero divisors below.
    if (n < 2) return v;
    v.reserve(n);
    const bool poziomo = std::abs(dx) >= std::abs(dy);
    const int krok = (poziomo ? dx : dy) < 0 ? -1 : 1;
    // Steps run along the longer axis and the other follows by slope. From (0,0) to (4,2) the
    // slope is 0.5, and the points are (0,0), (1,0), (2,1), (3,2), (4,2).
    const double wsp = double(poziomo ? dy : dx) / double(dluzsza);
    for (std::size_t i = 0; i < n; ++i) {
        // Halves round to even, as the platform's rounding did.
        const int druga = int(std::nearbyint(double(i) * wsp));
        const int x = poziomo ? p.x + int(i) * krok : p.x + druga;
        const int y = poziomo ? p.y + druga : p.y + int(i) * krok;
        // The sine runs from -3/8 pi to 11/8 pi, so `f` is about 0.08 at both ends and 2 halfway:
        // the cursor starts and stops slowly.
        const double f = 1 + std::sin(7 * std::numbers::pi / 4 * double(i) / double(n - 1) - 3 * std::numbers::pi / 8);
        v.push_back({x, y, f});
    }
    return v;
}

long OpoznienieMikro(double f, std::size_t n, int poziom) {
    // Longer paths get shorter waits per point. With f = 0.97 and n = 630 the divisor is 1, giving
    // 900 microseconds, 600 at level 1 and 450 at level 2.
    const double dzielnik = (f + 0.03) * (double(n) / 700 + 0.1);
    long d = std::abs(dzielnik) < 1e-6 ? 0 : std::lround(900 / dzielnik);
    if (poziom == 1) d = d * 2 / 3;
    if (poziom == 2) d = d / 2;
    return d;
}

int PrzerwaZnaku(int poziom, int speed) {
    static const int kTabela[3][3] = {{50, 100, 400}, {25, 50, 100}, {20, 20, 20}};
    // Level 2 ignores `speed`, even one outside the table.
    if (poziom == 2) return 20;
    if (poziom < 0 || poziom > 2 || speed < 0 || speed > 2) return 0;
    return kTabela[poziom][speed];
}

int CzekanieKlawiatury(int poziom, int wait, int forcewait) {
    // Without this exit, level 2 would wait 100 ms even when no wait was asked for.
    if (wait == 0 && forcewait == 0) return 0;
    switch (poziom) {
        case 0: return std::max(forcewait, wait);
        case 1: return std::max(forcewait, wait / 2);
        case 2: return std::max(forcewait, 100);
        default: return forcewait;
    }
}

int CzekanieKursora(int poziom, int wait, int forcewait) {
    if (wait == 0 && forcewait == 0) return 0;
    switch (poziom) {
        case 0: return std::max(forcewait, wait);
        // `forcewait` is a floor that no level shortens. A wait of 600 alone gives 600, 300 and
        // 150 ms at levels 0, 1 and 2.
        case 1: return std::max({forcewait, 100, wait / 2});
        case 2: return std::max({forcewait, 100, wait / 4});
        default: return forcewait;
    }
}

int KodKlawisza(const std::string& nazwa) {
    static const std::pair<const char*, int> kNazwy[] = {
        {"left", akLeft},           {"right", akRight}, {"up", akUp},         {"down", akDown},
        {"backspace", akBackspace}, {"enter", akEnter}, {"escape", akEscape}, {"insert", akInsert},
        {"delete", akDelete},       {"home", akHome},   {"end", akEnd},       {"tab", akTab}};
    for (const auto& [n, k] : kNazwy)
        if (nazwa == n) return k;
    // "f1" to "f12" are accepted, "f0" and "f13" give 0, and a lone "f" is left to the
    // single-character case.
    if (nazwa.size() >= 2 && nazwa.size() <= 3 && nazwa[0] == 'f') {
        int numer = 0;
        for (std::size_t i = 1; i < nazwa.size(); ++i) {
            if (!std::isdigit((unsigned char)nazwa[i])) return 0;
            numer = numer * 10 + (nazwa[i] - '0');
        }
        return numer >= 1 && numer <= 12 ? akF1 + numer - 1 : 0;
    }
    if (nazwa.size() == 1) {
        int stan = 0;
        // The shift state is dropped, so "a" and "A" name the same key.
        return KlawiszZnaku((unsigned char)nazwa[0], stan);
    }
    return 0;
}

int KlawiszZnaku(unsigned char c, int& stan) {
    stan = 0;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 'A' && c <= 'Z') {
        stan = 0x100;
        return c;
    }
    if ((c >= '0' && c <= '9') || c == ' ') return c;
    static const char kZwykle[] = "-=[];',./\\`";
    static const char kZShiftem[] = "_+{}:\"<>?|~";
    static const char kBazaShift[] = "-=[];',./\\`";
    // `strchr` also finds the terminating zero, so `&& c` keeps character 0 from matching.
    if (const char* p = std::strchr(kZwykle, c); p && c) return c;
    if (const char* p = std::strchr(kZShiftem, c); p && c) {
        stan = 0x100;
        // The two strings run in parallel: "?" at index 8 gives "/".
        return kBazaShift[p - kZShiftem];
    }
    static const char kCyfryShift[] = ")!@#$%^&*(";
    if (const char* p = std::strchr(kCyfryShift, c); p && c) {
        stan = 0x100;
        // The position is the digit: "%" at index 5 gives "5".
        return '0' + int(p - kCyfryShift);
    }
    // The Polish programmer's layout: AltGr (Ctrl+Alt) with the base letter.
    static const std::string kPolskie = "ąćęłńóśźż"_cp;
    static const std::string kPolskieDuze = "ĄĆĘŁŃÓŚŹŻ"_cp;
    static const char kBaza[] = "ACELNOSXZ";
    if (const std::size_t i = kPolskie.find(char(c)); i != std::string::npos) {
        // 0x600 is Ctrl with Alt, and capitals add Shift. The index works because cp1250 has one
        // byte per letter; "ź" at 7 gives X.
        stan = 0x600;
        return kBaza[i];
    }
    if (const std::size_t i = kPolskieDuze.find(char(c)); i != std::string::npos) {
        stan = 0x700;
        return kBaza[i];
    }
    return 0;
}

// ---- The thread base.

TAssistWatek::~TAssistWatek() {
    // Raising the flag first keeps the wait below from lasting until playback ends by itself.
    Terminate();
    Czekaj();
}

void TAssistWatek::Start() {
    // The previous thread must have been joined, since assigning over a joinable `std::thread`
    // ends the program.
    watek_ = std::thread([this] { Procedura(); });
}

void TAssistWatek::Terminate() {
    {
        // Taking the waiter's mutex keeps the flag from changing between its predicate check and
        // its sleep, which would lose the notification.
        std::lock_guard<std::mutex> lk(m_);
        przerwij_ = true;
    }
    cv_.notify_all();
}

void TAssistWatek::Czekaj() { DolaczWatek(watek_); }

void TAssistWatek::Wykonaj() { Procedura(); }

void TAssistWatek::Procedura() {
    try {
        // An object terminated before it began ends as aborted without entering `Execute`.
        Sprawdz();
        Execute();
        wynik_ = 0;
    } catch (const Przerwany&) {
        // The message is left alone, so "mouse" set by `Myszka` survives.
        wynik_ = 1;
    } catch (const Exception& e) {
        wynik_ = 2;
        komunikat_ = e.Message().empty() ? BladOgolny() : e.Message();
    } catch (const std::exception& e) {
        wynik_ = 2;
        komunikat_ = *e.what() ? e.what() : BladOgolny();
    } catch (...) {
        wynik_ = 2;
        komunikat_ = BladOgolny();
    }
    // Result and message are already set for the callback. It runs outside the `try`, so it must
    // not throw: on the playback thread that would end the program.
    if (OnKoniec) OnKoniec(this);
}

bool TAssistWatek::Spij(IAssistZegar::Chwila doKiedy) {
    // Returns true instead of throwing, so the caller has to act on it.
    if (przerwij_) return true;
    zegar_.CzekajDo(doKiedy, m_, cv_, przerwij_);
    return przerwij_;
}

void TAssistWatek::Myszka() {
    komunikat_ = "mouse";
    Terminate();
    throw Przerwany{};
}

}  // namespace lurax
