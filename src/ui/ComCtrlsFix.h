// The page control of the windows with tabs: Alt and the accelerator letter of a tab's
// caption ("&" before it) opens that page, when the control lets the page change, the tab is
// visible and the page is not the active one already; the letter alone does nothing.
// Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QTabWidget>

#include <functional>

namespace lurax {

class TPageControl : public QTabWidget {
public:
    explicit TPageControl(QWidget* parent = nullptr);

    // Asked before an accelerator changes the page; none allows it.
    std::function<bool(QObject* Sender)> OnCanChange;
    // Runs after an accelerator changed the page.
    TNotifyEvent OnChange;

    // The accelerator rule for one character; true when it opened a page.
    bool DialogChar(QChar ch);

protected:
    virtual bool CanChange() { return !OnCanChange || OnCanChange(this); }
    virtual void Change() {
        if (OnChange) OnChange(this);
    }
};

}  // namespace lurax
