// What the windows of the kit need from the window that holds them (the main window, or a
// test host): the panel they live in, the list of children with activation, blocking and
// repaint locking, the one transfer source and the tiling command. The kit reaches the
// host through `ChildHost()`, which the host installs when it is created.
// Main (GUI) thread only.
#pragma once

#include <QRect>

class QWidget;

namespace lurax {

class TLurForm;

class IChildHost {
public:
    virtual ~IChildHost() = default;

    // The panel every child window is parented into; its client rectangle is the area the
    // windows are placed in.
    virtual QWidget* ClientPanel() const = 0;
    virtual QRect ClientArea() const = 0;

    // The list of children, index 0 = the front-most one.
    virtual void RegisterChild(TLurForm* form) = 0;
    virtual void UnregisterChild(TLurForm* form) = 0;
    virtual void ActivateChild(TLurForm* form) = 0;  // none: the last active or the front one
    virtual int GetChildCount() const = 0;
    virtual TLurForm* GetChild(int index) const = 0;

    // Nested repaint lock of the whole client area.
    virtual void LockUpdate(bool on) = 0;
    virtual bool IsUpdateLocked() const = 0;
    // True while the host is moved or sized by the user or arranges its children.
    virtual bool IsSizing() const = 0;

    // The window that offers its marked items for transfer; registering a second one while
    // one is set raises the silent abort.
    virtual void SetZrodloKopii(TLurForm* form) = 0;
    virtual TLurForm* ZrodloKopii() const = 0;

    // The horizontal shift the start panel asks of centred windows.
    virtual int PrzesuniecieOkien() const = 0;
    // The tiling command run by a window whose dock side changed.
    virtual void TileCommand(TLurForm* caller) = 0;
    // The window menu's side-by-side item: whether it is checked, the item clicked (it turns
    // the tiling on or off), and the window menu brought up to date with the children.
    virtual bool SideBySide() const { return false; }
    virtual void ClickSideBySide() {}
    virtual void RefreshWindowMenu() {}
    // A window changed the name of its context.
    virtual void ContextChanged(TLurForm* form) = 0;
};

// The host windows register with; none until a host installs itself.
IChildHost* ChildHost();
void SetChildHost(IChildHost* host);

}  // namespace lurax
