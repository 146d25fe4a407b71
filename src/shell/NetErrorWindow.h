// The window that asks whether to repeat a failed exchange with the online service, and the
// online client's error windows built on it. The client asks from its HTTP worker threads
// while the sending thread waits; the window is a widget of the GUI thread, so a question
// from another thread is carried there and the worker waits for the answer.
// `TNetErrorWindow` itself: GUI thread only. `TNetErrorWindows`: any thread.
#pragma once

#include "net/net_Errors.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace lurax {

class THttpThreadItem;

class TNetErrorWindow : public QDialog {
public:
    enum : int { kPonow = 101, kAnuluj = 102 };
    // Header and footer may be empty (then left out).
    TNetErrorWindow(const std::string& message, const std::string& header, const std::string& footer,
                    QWidget* owner = nullptr);

    QLabel *lblHeader = nullptr, *lblMessage, *lblFooter = nullptr;
    QPushButton *btnPonow, *btnAnuluj;

    // Notes itself in the item (a release closes it), suppresses the transfer monitor while
    // open and waits for the answer: true for "Ponów".
    bool ShowForItem(THttpThreadItem* item);

    // Only the two buttons (or a release) end the window: no close box, Esc does nothing.
    void reject() override {}
};

// The caption of the connection error window: "Błąd komunikacji z serwerem!", three blanks
// and the command in brackets ("?" without a request).
std::string NapisBleduPolaczenia(const THttpThreadItem& item);
// The failed attempt's error text.
std::string TekstBleduProby(const THttpThreadItem& item);

// One lost connection is one question: while the connection window is open, and after the
// user gave up in it until their next key or click, further failures (windows refreshing
// behind it) give up quietly, marked as already shown.
class TNetErrorWindows final : public INetErrorWindows {
public:
    // `gui` lives on the GUI thread; the windows are owned by `owner` (the main window).
    TNetErrorWindows(QObject* gui, QWidget* owner = nullptr);
    ~TNetErrorWindows() override;
    bool AskRetryConnection(THttpThreadItem& item) override;
    bool AskRetryTechBreak(THttpThreadItem& item, const std::string& text) override;

private:
    bool Zapytaj(THttpThreadItem& item, const std::string& caption, const std::string& message,
                 const std::string& header, const std::string& footer);
    QObject* gui_;
    QWidget* owner_;
    // GUI thread only: questions open, and the user gave up since their last input.
    int otwarte_ = 0;
    bool zrezygnowal_ = false;
    int hak_ = -1;  // the application's hook that notes the user's input
};

}  // namespace lurax
