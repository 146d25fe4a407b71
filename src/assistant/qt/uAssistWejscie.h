// Playback input for this program only: the threads' steps are handed to the GUI thread and
// delivered as non-spontaneous events to our own widget under the pointer or with the focus,
// while the program is active; nothing is injected into the system. The pointer moves with
// the platform's cursor where it allows that (X11), elsewhere a drawn pointer shows it. The
// position the threads compare is kept here and also follows the user's own mouse moves.
// Keys and buttons keep their order in one queue and wait while the program waits for the
// service (its nested loop would hand them to a window that is not ready), as the keyboard's
// own queue would hold them.
// Kursor/UstawKursor/Klawisz/Przycisk: any thread; the rest: main (GUI) thread only.
#pragma once

#include "assistant/uAssistWatek.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class QWidget;

namespace lurax {

class TAssistWejscieQt final : public IAssistWejscie {
public:
    // `kontekst` owns the queued steps: they are dropped once it is gone.
    explicit TAssistWejscieQt(QObject* kontekst);
    ~TAssistWejscieQt() override;

    TPunktAsysty Kursor() override { return {x_.load(), y_.load()}; }
    void UstawKursor(TPunktAsysty p) override;
    void Klawisz(int kod, const std::string& tekst, bool wcisniety) override;
    void Przycisk(unsigned przycisk, bool wcisniety) override;
    int CzasPodwojnego() override { return czasPodwojnego_; }
    int OdlegloscPodwojnego() override { return odlegloscPodwojnego_; }

    // GUI thread: the user moved the mouse (spontaneous events). The platform's echo of a
    // position playback set itself is no move of the user's.
    void RuchUzytkownika(QPoint globalny);
    // The window whose control an action focused: its focus takes the keys while its
    // activation is on its way.
    void UstawOknoKlawiatury(QWidget* okno);
    // Hides the drawn pointer when playback stops.
    void UkryjWskaznik();
    // Moves the pointer at once (GUI thread).
    void PrzesunTeraz(QPoint p);
    // Delivery of the handed-over steps (GUI thread).
    void DostarczKursor(QPoint p);
    void DostarczKlawisz(int kod, const std::string& tekst, bool wcisniety);
    void DostarczPrzycisk(unsigned przycisk, bool wcisniety);
    // True when the delivery would reach the program (it is active).
    static bool ProgramAktywny();
    QWidget* Wskaznik() const { return wskaznik_; }

private:
    void Aktywuj(QWidget* okno);
    // Any thread: queues a key or button delivery and asks the GUI thread to hand it on.
    void DoKolejki(std::function<void()> dostawa);
    // GUI thread: hands the queued deliveries on in order, or tries again after the wait.
    void Oproznij();

    QPointer<QObject> kontekst_;
    std::atomic<int> x_{0}, y_{0};
    int czasPodwojnego_, odlegloscPodwojnego_;
    unsigned modyfikatory_ = 0;  // Qt::KeyboardModifiers held by playback
    unsigned przyciski_ = 0;     // Qt::MouseButtons held by playback
    qint64 ostatniNacisk_ = -1;  // ms of the last press, for double clicks
    QPoint miejsceNacisku_;
    QPointer<QWidget> wskaznik_;  // the drawn pointer where the cursor cannot be moved
    QPointer<QWidget> cel_;       // the widget that got the press (receives the release)
    QPointer<QWidget> oknoKlawiatury_;
    std::mutex mutex_;
    std::deque<QPoint> ostatnie_;  // the positions playback set since the user last moved
    std::deque<std::function<void()>> kolejka_;  // keys and buttons not yet delivered (mutex_)
    bool ponowienie_ = false;                    // a retry after a wait is pending (GUI thread)
};

}  // namespace lurax
