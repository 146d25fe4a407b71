// The estimate's update bracket around one change of the resource prices window: closed on
// every path, and the normal close tells whether the estimate notified a change (which sets
// the window's changed flag). Main thread only.
#pragma once

#include "engine/Wermat2.h"

namespace lurax {

class TNawiasCen {
public:
    explicit TNawiasCen(TWermat2& k) : fK(k) { fK.BeginUpdate(); }
    TNawiasCen(const TNawiasCen&) = delete;
    TNawiasCen& operator=(const TNawiasCen&) = delete;
    bool Zamknij() {
        fOtwarty = false;
        return fK.EndUpdate();
    }
    ~TNawiasCen() {
        if (!fOtwarty) return;
        try {
            fK.EndUpdate();
        } catch (...) {
            // Already leaving with the exception that stopped the change.
        }
    }

private:
    TWermat2& fK;  // within one call: the change's function holds the bracket on its stack
    bool fOtwarty = true;
};

}  // namespace lurax
