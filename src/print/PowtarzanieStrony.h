// The page arrows of a page viewer held down: one page at once, the next after 500 ms,
// then one every 100 ms until the button is released. Runs on a timer of the installed
// timer factory. Main thread only.
#pragma once

#include "core/Timers.h"

#include <functional>
#include <memory>
#include <vector>

namespace lurax {

class TPowtarzanieStrony {
public:
    // `krok` moves the view one page: -1 towards the first page, +1 towards the last.
    explicit TPowtarzanieStrony(std::function<void(int kierunek)> krok);
    void Nacisnij(int kierunek);
    void Pusc();
    bool Aktywne() const { return timer_->Enabled(); }

private:
    void Tik();

    std::function<void(int)> krok_;
    std::unique_ptr<ITimer> timer_;
    int kierunek_ = 0;
    bool pierwszy_ = false;
};

// The number the next printout window gets: the last one's in the list plus one, 1 for an
// empty list (numbers of closed windows are not reused while later ones are open).
int NastepnyNumerOkna(const std::vector<int>& numery);

}  // namespace lurax
