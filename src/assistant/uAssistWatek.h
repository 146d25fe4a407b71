// The common ground of the two playback threads: the clock they wait on (steady, injectable:
// tests advance a fake one), the input sink they hand each step to (the window side delivers
// it to the program's own widgets on the GUI thread), the timing rules, and the thread base
// with its terminate flag, its result and its message.
// A thread object is made and started on the GUI thread; its procedure runs on its own
// thread; `OnKoniec` is called on that thread when the procedure ends.
#pragma once

#include "assistant/uAssistGeometria.h"

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lurax {

class IAssistZegar {
public:
    using Chwila = std::chrono::steady_clock::time_point;
    virtual ~IAssistZegar() = default;
    virtual Chwila Teraz() = 0;
    // Waits until `chwila`, or less when `przerwij` becomes true (announced through `cv`).
    virtual void CzekajDo(Chwila chwila, std::mutex& m, std::condition_variable& cv,
                          const std::atomic<bool>& przerwij) = 0;
};
IAssistZegar& ZegarSystemowy();

// Key numbers are the window kit's (a letter's is its upper-case code).
enum TKlawiszAssist : int {
    akEscape = 0x01000000,
    akTab = 0x01000001,
    akBackspace = 0x01000003,
    akEnter = 0x01000004,
    akInsert = 0x01000006,
    akDelete = 0x01000007,
    akHome = 0x01000010,
    akEnd = 0x01000011,
    akLeft = 0x01000012,
    akUp = 0x01000013,
    akRight = 0x01000014,
    akDown = 0x01000015,
    akShift = 0x01000020,
    akControl = 0x01000021,
    akAlt = 0x01000023,
    akF1 = 0x01000030,
};
enum TFlagiKlikniecia : unsigned { kfLewy = 0x08, kfPrawy = 0x10, kfSrodkowy = 0x20, kfPodwojny = 0x40 };

// Where playback input goes. Called on the playback threads; implementations hand each step to
// the GUI thread. `Kursor` reads the pointer position the user-movement tests compare.
class IAssistWejscie {
public:
    virtual ~IAssistWejscie() = default;
    virtual TPunktAsysty Kursor() = 0;
    virtual void UstawKursor(TPunktAsysty p) = 0;
    // A key down or up; `tekst` is the cp1250 character it types (empty for none).
    virtual void Klawisz(int kod, const std::string& tekst, bool wcisniety) = 0;
    // A mouse button (kfLewy, kfPrawy, kfSrodkowy) down or up at the pointer.
    virtual void Przycisk(unsigned przycisk, bool wcisniety) = 0;
    // The system's double-click time (ms) and distance (pixels).
    virtual int CzasPodwojnego() { return 400; }
    virtual int OdlegloscPodwojnego() { return 4; }
};

// ---- Timing.
struct TPunktSciezki {
    int x, y;
    double f;  // speed factor
};
// The cursor's path from p to t, one point per pixel of the longer axis; empty under 2 points.
std::vector<TPunktSciezki> SciezkaKursora(TPunktAsysty p, TPunktAsysty t);
// The wait after a point, microseconds, at a speed level.
long OpoznienieMikro(double f, std::size_t n, int poziom);
// The pause after a typed character (ms, 0 = none).
int PrzerwaZnaku(int poziom, int speed);
// Final waits (ms, 0 = none).
int CzekanieKlawiatury(int poziom, int wait, int forcewait);
int CzekanieKursora(int poziom, int wait, int forcewait);
// The key of a key name; a single character gives its key, other unknown names 0.
int KodKlawisza(const std::string& nazwa);
// The key and shift state (0x100 Shift, 0x200 Ctrl, 0x400 Alt) that type a cp1250 character;
// 0 when the layout has none.
int KlawiszZnaku(unsigned char c, int& stan);

// ---- The thread base.
class TAssistWatek {
public:
    TAssistWatek(IAssistWejscie& wejscie, IAssistZegar& zegar) : we_(wejscie), zegar_(zegar) {}
    virtual ~TAssistWatek();
    TAssistWatek(const TAssistWatek&) = delete;
    TAssistWatek& operator=(const TAssistWatek&) = delete;

    void Start();
    void Terminate();
    bool Terminated() const { return przerwij_; }
    // Waits for the procedure to end (after Terminate it ends soon).
    void Czekaj();
    // Runs the procedure on the calling thread (tests).
    void Wykonaj();

    int Wynik() const { return wynik_; }  // 0 done, 1 aborted, 2 error
    const std::string& Komunikat() const { return komunikat_; }
    std::function<void(TAssistWatek*)> OnKoniec;

protected:
    struct Przerwany {};
    virtual void Execute() = 0;
    virtual std::string BladOgolny() const = 0;
    void Sprawdz() const {
        if (przerwij_) throw Przerwany{};
    }
    // Sleeps; true when terminated meanwhile.
    bool Spij(IAssistZegar::Chwila doKiedy);
    bool SpijMs(long ms) { return Spij(zegar_.Teraz() + std::chrono::milliseconds(ms)); }
    // The user took the mouse: message "mouse", then the abort.
    [[noreturn]] void Myszka();
    static bool Odsunieta(TPunktAsysty a, TPunktAsysty b, int prog) {
        return std::abs(a.x - b.x) > prog || std::abs(a.y - b.y) > prog;
    }

    IAssistWejscie& we_;
    IAssistZegar& zegar_;

private:
    void Procedura();
    std::thread watek_;
    std::mutex m_;
    std::condition_variable cv_;
    std::atomic<bool> przerwij_{false};
    int wynik_ = 0;
    std::string komunikat_;
};

// The click remembered across both threads (the double-click guard).
struct TOstatnieKlikniecie {
    bool jest = false;
    IAssistZegar::Chwila kiedy{};
    TPunktAsysty gdzie;
};
TOstatnieKlikniecie& OstatnieKlikniecie();

}  // namespace lurax
