// The transfer monitor and its progress window. The online client tells the monitor of
// every counted request and of the bytes its workers move; the monitor shows a small window
// with the upload and download speeds and a moving ball when requests run longer than
// three seconds, and hides it half a second after the last one ends.
// The window is a widget of the GUI thread: the monitor's figures may be fed from any thread
// (under its lock), while its 100 ms step, driven by a timer of the GUI thread, shows, hides
// and updates the window. Tests drive `Krok` with their own clock.
#pragma once

#include "net/net_Monitor.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class QTimer;

namespace lurax {

// The progress window: a title, nine balls (one green, moving) and two speed labels.
// GUI thread only.
class TNetProgressWindow : public QWidget {
public:
    explicit TNetProgressWindow(QWidget* mainWindow);
    static constexpr int kSzerokosc = 110, kWysokosc = 44;

    // Moves the green ball one place, turning at both ends.
    void Krok();
    int ZielonaKula() const { return zielona_; }
    // Sets a label only when its text changed.
    void UstawPredkosci(const std::string& wysylanie, const std::string& odbior);
    const std::string& Wysylanie() const { return lewy_; }
    const std::string& Odbior() const { return prawy_; }
    // Places the window over the main window (on the work area without one).
    void Umiesc();
    // The title's font: the largest size up to 15 pixels at which the whole title fits the
    // window's width (the fonts of a system may be wider than the window was drawn for).
    static QFont CzcionkaTytulu();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<QWidget> main_;
    int zielona_ = 0, krok_ = 1;
    std::string lewy_, prawy_;
};

class THttpMonitor final : public QObject, public INetTransferMonitor {
public:
    static constexpr int kProbki = 25;
    static constexpr std::int64_t kOpoznieniePokazania = 3000, kOpoznienieUkrycia = 500;
    static constexpr int kOkresProbki = 200, kOkresKroku = 100;
    using TZegar = std::function<std::int64_t()>;  // milliseconds

    // Without a clock: a steady clock. Made on the GUI thread.
    explicit THttpMonitor(QWidget* mainWindow, TZegar zegar = {});
    ~THttpMonitor() override;

    void RequestStarted() override;
    void RequestEnded() override;
    void Suppress(bool on) override;
    void SocketStatus(int reason, std::int64_t value) override;

    // One 100 ms step of the monitor (GUI thread).
    void Krok();
    bool Pokazane() const;
    TNetProgressWindow* Okno() const { return okno_; }

    // Kilobytes per second over the samples up to the oldest one that is not 0 (sample 0 is
    // the current 200 ms interval); 0 when all are 0.
    static double Predkosc(const std::array<std::int64_t, kProbki>& probki);
    // "%2.0f KB/s".
    static std::string TekstPredkosci(double kbs);

private:
    void UruchomZegar();
    void PokazOkno();
    void UkryjOkno();

    QPointer<QWidget> main_;
    TZegar zegar_;
    QTimer* timer_;
    QPointer<TNetProgressWindow> okno_;
    mutable std::mutex mutex_;
    int liczba_ = 0;
    std::array<std::int64_t, kProbki> odczyt_{}, zapis_{};
    std::int64_t pokazanie_ = 0, ukrycie_ = 0, nastepnaProbka_ = -1;
    bool pokazane_ = false, wstrzymane_ = false;
};

}  // namespace lurax
