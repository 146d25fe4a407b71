// A host for child windows without the main window: a plain window whose client panel holds
// the windows, with the activation, blocking and transfer source of TChildManager and no
// tiling. The kit's tests and the gallery use it; it installs itself as the host while it
// exists. Main (GUI) thread only.
#pragma once

#include "ui/ChildManager.h"

#include <QWidget>

#include <functional>

namespace lurax {

class TPanelEx;

class TTestHost : public QWidget, public TChildManager {
public:
    explicit TTestHost(QSize clientSize = {800, 600});
    ~TTestHost() override;

    QWidget* ClientPanel() const override;
    TPanelEx* Panel() const { return panel_; }

    int TileCalls = 0;  // tiling commands the windows asked for
    void TileCommand(TLurForm*) override { ++TileCalls; }
    // The side-by-side item is a flag here; a test may watch its clicks.
    bool SideBySideChecked = false;
    std::function<void()> OnClickSideBySide;
    int WindowMenuRefreshes = 0;
    bool SideBySide() const override { return SideBySideChecked; }
    void ClickSideBySide() override {
        SideBySideChecked = !SideBySideChecked;
        if (OnClickSideBySide) OnClickSideBySide();
    }
    void RefreshWindowMenu() override { ++WindowMenuRefreshes; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TPanelEx* panel_;
    IChildHost* previousHost_;
};

}  // namespace lurax
