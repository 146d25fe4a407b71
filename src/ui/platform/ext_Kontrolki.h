// Routines over the program's controls: enabling whole trees, hit tests and rectangle
// conversions, grid widths, readable component paths for error messages, a focus call that
// explains its failure, and listeners of the active-control change. Main thread only.
#pragma once

#include "core/Exceptions.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <initializer_list>
#include <string>

class QLabel;
class QObject;
class QTreeView;
class QWidget;

namespace lurax {

LURAX_EXCEPTION(ESetFocusError, Exception);

// A window of the program's base form class: it names its current view for error paths
// and may have an owner other than its visual parent.
class IViewKeyForm {
public:
    virtual ~IViewKeyForm() = default;
    virtual std::string GetViewKey() const = 0;  // cp1250, empty for none
    virtual QObject* ComponentOwner() const = 0;
};

// The main window, where component paths stop.
void SetComponentPathMainForm(QWidget* mainForm);

void EnableControlTree(QWidget* control, bool enabled, bool labelsToo);
void SetControlsVisible(bool visible, std::initializer_list<QWidget*> controls);
void SetControlsEnabled(bool enabled, std::initializer_list<QWidget*> controls);

// The deepest visible control under the screen point, or nullptr outside the control.
QWidget* ControlAtPoint(QWidget* control, const QPoint& screenPoint);
QRect ClientRectToScreen(const QWidget* control, const QRect& rect);
QRect ScreenRectToClient(const QWidget* control, const QRect& rect);
void RectBetweenControls(const QWidget* from, const QWidget* to, QRect& rect);

// 1 plus, for each of the first n columns of a table view, its width plus 1; 1 for any
// other control.
int GridColsWidth(const QWidget* grid, int n);
void TreeViewNoToolTips(QTreeView* tree);
// Shortens the caption with an ellipsis in the middle of the path, keeping the file name.
void LabelPathEllipsis(QLabel* label);

// "nil" for none; else [name "-"] class [":" view key] [", " owner's path]; "***" on failure.
std::string ComponentPath(const QObject* component);
// Gives the control the focus; raises ESetFocusError saying why it could not.
void SafeSetFocus(QWidget* control);

// While it exists, every change of the focused control calls the handler (the newest
// monitor first).
class TActiveControlMonitor {
public:
    explicit TActiveControlMonitor(std::function<void(QObject* sender)> handler);
    ~TActiveControlMonitor();
    TActiveControlMonitor(const TActiveControlMonitor&) = delete;
    TActiveControlMonitor& operator=(const TActiveControlMonitor&) = delete;

private:
    std::function<void(QObject*)> handler_;
    friend struct ActiveControlDispatch;
};

}  // namespace lurax
