// The keyboard kept where the user is while one window works for another: a search window
// shows each hit in the window that opened it, and that window's look update must not take
// the keyboard from the search (F3, Enter and Esc belong to the search until it closes).
// Main (GUI) thread only.
#pragma once

#include <QPointer>
#include <QWidget>

namespace lurax {

class TLurForm;

// The keyboard is in a shown control of another shown window than `form` (a search window
// working for it): `form`'s look update leaves the keyboard there.
bool FokusWInnymOknie(const TLurForm& form);

// Keeps the keyboard in the control that has it while it lives: when a call made meanwhile,
// or what that call posted, moved the keyboard away, it comes back.
class TZachowajFokus {
public:
    TZachowajFokus();
    ~TZachowajFokus();
    TZachowajFokus(const TZachowajFokus&) = delete;
    TZachowajFokus& operator=(const TZachowajFokus&) = delete;

private:
    QPointer<QWidget> kontrolka_;
};

}  // namespace lurax
