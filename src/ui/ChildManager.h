// The list of child windows of a host and what the host does with it: registering, the
// activation of a window chain (front order, active and blocked states, modal chains, the
// looks), the repaint lock and the one transfer source. The main window and the test host
// build on it; what only the main window knows (tiling, menus, the start panel) comes in
// through the virtual steps. Main (GUI) thread only.
#pragma once

#include "ui/IChildHost.h"

#include <vector>

namespace lurax {

class TChildManager : public IChildHost {
public:
    TChildManager() = default;
    ~TChildManager() override = default;

    void RegisterChild(TLurForm* form) override;
    void UnregisterChild(TLurForm* form) override;
    void ActivateChild(TLurForm* form) override;
    int GetChildCount() const override { return static_cast<int>(children_.size()); }
    TLurForm* GetChild(int index) const override;
    void LockUpdate(bool on) override;
    bool IsUpdateLocked() const override { return lockCount_ > 0; }
    bool IsSizing() const override { return Sizing || Tiling; }
    void SetZrodloKopii(TLurForm* form) override;
    TLurForm* ZrodloKopii() const override { return source_; }
    QRect ClientArea() const override;
    int PrzesuniecieOkien() const override { return 0; }
    void TileCommand(TLurForm*) override {}
    void ContextChanged(TLurForm*) override {}

    TLurForm* LastActive() const { return lastActive_; }
    bool Modalny() const { return modal_; }
    // Every child still in the list is freed, the front one first.
    void FreeChildren();

    bool Sizing = false;  // the host is moved or sized by the user
    bool Tiling = false;  // the host arranges its children

protected:
    // An estimate window showing the same estimate as the active one stays blocked.
    virtual bool ExtraBlocked(TLurForm*) const { return false; }
    // Tiling after an activation, with the root of the activated chain and the window that
    // was active before.
    virtual void TileOnActivate(TLurForm* /*root*/, TLurForm* /*previous*/) {}
    // Menus follow the modal flag and the activation.
    virtual void ModalChanged(bool /*modal*/) {}
    virtual void ActivationDone() {}
    // A window activated while the start panel is shown over the hidden windows ends that
    // view: every window comes back, not only the activated one.
    virtual void EndStartPanelView() {}
    // A window left the list (the recent-estimates list, the WKI family).
    virtual void ChildUnregistered(TLurForm*) {}

    std::vector<TLurForm*> children_;  // index 0 = the front-most

private:
    void MoveToFront(TLurForm* form);
    TLurForm* FrontChild() const;

    TLurForm* lastActive_ = nullptr;
    TLurForm* source_ = nullptr;
    int lockCount_ = 0;
    bool modal_ = false;
    bool activating_ = false;
    bool freeing_ = false;
};

}  // namespace lurax
