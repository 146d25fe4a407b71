// Small builders of the plain controls that the kit's windows and dialogs put together by
// hand (panels, labels, buttons), so every window gets the same look from one place, and the
// scope guards of the kit's begin/end pairs. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QFrame>
#include <QFont>

#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace lurax {

// A panel: without a frame (Plain) or with a raised or sunken one; with `background` it
// paints its own background in that colour.
QFrame* KitPanel(QWidget* parent, QFrame::Shadow shadow = QFrame::Plain, std::optional<TColor> background = {});

// A label of plain text (texts from files and the service are never rich text) in a font and
// colour; the program's CR / CR LF breaks become lines.
QLabel* KitLabel(QWidget* parent, const std::string& text, const QFont& font, TColor color);
void SetTextColor(QWidget* w, TColor color);

// A push button that never takes Enter by itself (Enter belongs to the hint bar); `hint` is
// its tool tip.
QPushButton* KitButton(QWidget* parent, const std::string& caption, const std::string& hint = {});

// Repaint lock of a form, a host or the main window (anything with LockUpdate(bool)) for a
// scope; the lock nests, so the scope undoes exactly its own step.
template <class T>
class TLockUpdateScope {
public:
    explicit TLockUpdateScope(T& t) : t_(t) { t_.LockUpdate(true); }
    ~TLockUpdateScope() { t_.LockUpdate(false); }
    TLockUpdateScope(const TLockUpdateScope&) = delete;
    TLockUpdateScope& operator=(const TLockUpdateScope&) = delete;

private:
    T& t_;
};

// Blocks a form (no input, inactive look) for a scope and gives it back the state it had.
template <class T>
class TBlockedScope {
public:
    explicit TBlockedScope(T& t) : t_(t), was_(t.Blocked()) { t_.SetBlocked(true); }
    ~TBlockedScope() { t_.SetBlocked(was_); }
    TBlockedScope(const TBlockedScope&) = delete;
    TBlockedScope& operator=(const TBlockedScope&) = delete;

private:
    T& t_;
    bool was_;
};

}  // namespace lurax
