// How a window reaches an estimate it shows: `TUchwytKosztorysu` asks the estimate manager
// for its estimate at every use instead of keeping the object. The manager replaces the
// object when it restores an undo copy or commits its working copy, and the replaced one is
// freed on another thread (WermatMgr_Zwalnianie.h), so a pointer kept by a window may point
// at freed memory at its next use; the handle never does. A manager that is gone answers
// "no estimate". Windows and dialogs keep handles, never raw estimate pointers or references
// (scripts/check-estimate-handles refuses those in their headers).
//
// The handle may instead stand for one fixed estimate: one its holder owns (the collective
// estimate of a limit), or one no manager replaces (a template's estimate, a test's).
//
// Main (GUI) thread only, like the manager.
#pragma once

#include <memory>

namespace lurax {

class TWermat2;
class TWermatMgr;

class TUchwytKosztorysu {
public:
    // Which of the manager's estimates the handle follows.
    enum class TRodzaj { Biezacy, Tymczasowy };

    // No estimate.
    TUchwytKosztorysu() = default;
    // The manager's estimate (its working copy with `Tymczasowy`), whatever object it is now.
    explicit TUchwytKosztorysu(const TWermatMgr& menedzer, TRodzaj rodzaj = TRodzaj::Biezacy);
    // A fixed estimate that no manager replaces while the handle is used.
    static TUchwytKosztorysu Staly(TWermat2& kosztorys);
    // A fixed estimate, or none for null.
    static TUchwytKosztorysu Staly(TWermat2* kosztorys);

    // The estimate now, or null: the manager has none open or is gone.
    TWermat2* Wskaznik() const;
    bool Jest() const { return Wskaznik() != nullptr; }
    explicit operator bool() const { return Jest(); }
    // The estimate now; raises EWermatMgr "TWermatMgr - Brak wermata" when there is none.
    TWermat2& operator*() const;
    TWermat2* operator->() const { return &**this; }
    // Whether the handle reaches the estimate `k` is now.
    bool Wskazuje(const TWermat2* k) const { return k && Wskaznik() == k; }
    // The manager followed, or null (a fixed estimate, a manager gone).
    const TWermatMgr* Menedzer() const;

private:
    std::shared_ptr<const TWermatMgr* const> menedzer_;
    TRodzaj rodzaj_ = TRodzaj::Biezacy;
    TWermat2* staly_ = nullptr;
};

}  // namespace lurax
