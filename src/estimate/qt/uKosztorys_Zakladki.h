// The tab bar over the estimate grid: the owner decides whether a tab may be taken, so a
// click or a wheel turn never changes the view behind the row editor's back.
// Main (GUI) thread only.
#pragma once

#include <QTabBar>

#include <functional>

namespace lurax {

class TZakladkiSiatki : public QTabBar {
public:
    explicit TZakladkiSiatki(QWidget* rodzic);
    // Asked before every change with the tab to take; false keeps the current one.
    std::function<bool(int)> OnChanging;
    // Called after a change that was allowed.
    std::function<void(int)> OnChange;
    // Takes tab `indeks` when the owner allows it; true when it is the current tab afterwards.
    bool Wybierz(int indeks);
    // Shows tab `indeks` without asking or telling (the window follows the estimate's mode).
    void Pokaz(int indeks);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace lurax
