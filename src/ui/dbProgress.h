// The window that shows slow local-table work (conversion, rebuilding, re-indexing, copying
// price levels): the table code starts and stops nested levels (core/DBProgress.h), and the
// window behind them appears only when the outermost level has lasted more than half a
// second, without taking the activation. A click hides it until the next refresh while the
// work goes on. The timing is a pure state machine with an injectable clock; the window is
// created once at start-up and installed with `SetDBProgress`. Main (GUI) thread only.
#pragma once

#include "core/DBProgress.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;

namespace lurax {

// When the window shows: active from Begin to Finish, shown from the first refresh past the
// delay until Finish or a click.
class TDBProgressState {
public:
    static constexpr std::int64_t kDelayMs = 500;
    // Milliseconds of a monotonic clock; the default is the steady clock.
    std::function<std::int64_t()> Clock;

    void Begin();
    // True when the window has to be shown now.
    bool Refresh();
    void Finish();
    void HiddenByUser() { shown_ = false; }
    bool Active() const { return active_; }
    bool Shown() const { return shown_; }

private:
    std::int64_t Now() const;
    bool active_ = false, shown_ = false;
    std::int64_t start_ = 0;
};

class TDBProgressDlg : public QWidget, public IDBProgress {
public:
    // `owner`: the main window, over which the window floats (none: a window of its own).
    explicit TDBProgressDlg(QWidget* owner = nullptr);
    ~TDBProgressDlg() override;

    TDBProgressState State;
    QLabel* Label1;
    QLabel* lblOpis;
    QLabel* lblProgress;
    QProgressBar* pbar;

    void Begin(const std::string& text);
    void Refresh();
    void Finish();

    // IDBProgress: the nesting lives in core/DBProgress; deeper levels only refresh, and
    // their texts are the engine's current step.
    void Open(const std::string& text) override { Begin(text); }
    void Refresh(const std::string& text) override;
    void Hide() override { Finish(); }
    void SetPosition(int percent) override;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Place();
    std::string opis_;
};

}  // namespace lurax
