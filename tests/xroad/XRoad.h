// A run of the real program through the X server: a private Xvfb display with the openbox
// window manager, the reference service on a free loopback port, the program with private
// HOME and XDG folders, keys typed as X events (xdotool, XTest) and what the program shows
// read back through its window probe (LURAX_SONDA). Every step asserts where the keyboard is.
// Test thread only.
#pragma once

#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <iostream>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lurax::test {

class TXRoad {
public:
    // The programs a run needs that are missing, in words; empty when all are there.
    static std::string Brakuje();

    // `argumentySerwisu`: what the reference service gets beside its own (another catalogue).
    explicit TXRoad(std::vector<std::string> argumentySerwisu = {});
    ~TXRoad();

    // The X server and its window manager (none when `menedzerOkien` is false, as on a bare
    // display); false with a reason in `Blad()`.
    bool UruchomX(bool menedzerOkien = true);
    // The program, signed in nowhere yet; its probe answers once this returns true.
    bool UruchomProgram();
    // Waits for the program to end by itself (after the user closed it); its exit code, -1
    // when it had to be killed.
    int CzekajNaKoniec(int limitMs);
    // Asks the program to stop, as the system does at a shutdown (SIGTERM), and waits for
    // its end: the exit code, -1 when it had to be killed.
    int Zatrzymaj(int limitMs);
    // Ends the program at once (SIGKILL), as a power cut or a crash does: nothing of it runs
    // afterwards, no save on the way out.
    void Zabij();
    // Sends the program a signal (a fault's SIGSEGV) and waits up to 10 s for its end.
    void Sygnal(int sygnal);
    const std::string& Blad() const { return blad_; }

    // Keys as xdotool names them ("alt+k", "Return", "ctrl+F4"), one after the other.
    void Klawisze(const std::vector<std::string>& klawisze);
    void Klawisz(const std::string& klawisz) { Klawisze({klawisz}); }
    // A click at a point of the screen (the left button, or 3 for the right one); the pointer
    // stays there.
    void Klik(int x, int y, int przycisk = 1);
    // The same click with Shift held down, as a user asking for a variant of an action.
    void KlikZShiftem(int x, int y);
    // The pointer moved to a point of the screen, nothing clicked.
    void Wskaz(int x, int y);
    // A click in the middle of an item of the start panel ("Ostatni1", "KosNowy"), which the
    // program tells where it lies.
    ::testing::AssertionResult KliknijPanel(const std::string& pozycja);
    // Text typed letter by letter (UTF-8).
    void Pisz(const std::string& tekst);
    // Keys and text typed at once, a key every `odstepMs`, even while the program waits for
    // the service (a practised user typing ahead).
    void KlawiszeOdRazu(const std::vector<std::string>& klawisze, int odstepMs = 20);
    void PiszOdRazu(const std::string& tekst, int odstepMs = 20);
    // Keys typed while the program is held still (stopped, then let go): they all wait for it
    // at once, as on a machine too loaded to read them one by one, and it reads them in one go.
    void KlawiszeNaRaz(const std::vector<std::string>& klawisze);

    // The probe's answer to a request (its lines, the last line end kept), "" when the
    // program does not answer within `limitMs`. A program that answered once and then stops
    // answering for 15 s is hung: the run fails at once with every thread's stack, the
    // program is killed, and further probes answer "" (`TXRoad::TZawieszony` is raised).
    std::string Sonda(const std::string& prosba, int limitMs = 5000);
    // A hang or a program-fault window ends the run at once.
    struct TZawieszony : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // Fails the run at once (TZawieszony) when a window titled with the program-fault text
    // is open; every step's wait looks.
    void BezBledu();
    // "window|control class|control name|text" of the control holding the keyboard.
    std::string Fokus() { return Sonda("fokus"); }
    // Waits until the keyboard is in the control `nazwa` (its object name, or its class when
    // it has none) of a window of class `okno`.
    ::testing::AssertionResult FokusW(const std::string& okno, const std::string& nazwa, int limitMs = 20000);
    // Waits until the probe's answer to `prosba` contains `fragment`.
    ::testing::AssertionResult CzekajNa(const std::string& prosba, const std::string& fragment, int limitMs = 20000);
    // A menu of the main menu bar by its Alt key; the end of the start-up may still hold the
    // keyboard for a moment, so the key is given again when no menu opened.
    ::testing::AssertionResult Menu(const std::string& klawisz);
    // What an X client program (xwininfo, xdotool) prints about the display; "" when it is
    // not installed.
    std::string NarzedzieX(const std::string& program, const std::vector<std::string>& argumenty);
    // A picture of the screen into the shots folder.
    void Zrzut(const std::string& nazwa);

    TServiceProcess service;
    TempDir home;
    std::string StderrProgramu();

private:
    void PoCzekaniu();
    std::string SondaRaz(const std::string& prosba, int limitMs);
    [[noreturn]] void Przerwij(const std::string& powod);
    QProcessEnvironment SrodowiskoXdotool() const;
    bool UkladPolski(const QProcessEnvironment& env);

    std::string display_;
    std::unique_ptr<QProcess> x_, wm_, program_;
    std::string blad_;
    int krok_ = 0;
    // The watch over the program: armed by its first answer, disarmed when it is ended.
    std::int64_t ostatniaOdpowiedzMs_ = -1;
    bool przerwany_ = false;
};

// A fixture that skips with the reason when the X tools are missing.
class XRoadTest : public ::testing::Test {
protected:
    // False: a bare X server without a window manager, where nobody hands the activation over.
    virtual bool MenedzerOkien() const { return true; }
    // The reference service's arguments of a road that seeds data of its own.
    virtual std::vector<std::string> ArgumentySerwisu() const { return {}; }
    void SetUp() override {
        if (const std::string b = TXRoad::Brakuje(); !b.empty()) GTEST_SKIP() << b;
        x = std::make_unique<TXRoad>(ArgumentySerwisu());
        ASSERT_TRUE(x->UruchomX(MenedzerOkien())) << x->Blad();
    }
    void TearDown() override {
        if (x && HasFailure()) {
            x->Zrzut("failure");
            std::cerr << "focus at the failure: " << x->Fokus() << "windows: " << x->Sonda("okna")
                      << (MenedzerOkien() ? "modal: " + x->Sonda("modal") : "active: " + x->Sonda("aktywne"))
                      << "program's stderr:\n"
                      << x->StderrProgramu() << "\n";
        }
        x.reset();
    }
    std::unique_ptr<TXRoad> x;
};

}  // namespace lurax::test
