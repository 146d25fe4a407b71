/*
 * Helpers over live widgets, with two pieces of shared state: the main form where a component path
 * ends, and the list of active-control monitors served by one application signal. Enabling and hit
 * testing recurse down through direct child widgets, while a component path climbs from owner to
 * owner until the main form or an object without an owner. A refused focus call builds its message
 * from such a path. Monitors join the list on construction and leave it on destruction, and a
 * focus change is handed to them from a copy of that list.
 */
#include "ui/platform/ext_Kontrolki.h"

#include "platform/CodePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace lurax {

namespace {

// A QPointer clears itself when the window is destroyed; paths then run on to the topmost owner.
QPointer<QWidget> g_mainForm;

std::string Cp(const QString& s) { return FromUtf8(s.toStdString()); }

// Swallows tool-tip requests of a tree view's viewport.
class NoToolTips final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};

// With "C:\a\b\f.txt" the head is "C:\"; the loop tries "C:\...\a\b\f.txt", then "C:\...\b\f.txt",
// then "C:\...\f.txt", and returns the first that fits. When none does, the file name alone is cut
// at its right end.
QString ElidePath(const QString& path, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(path) <= width) return path;
    const QChar sep = path.contains('\\') ? '\\' : '/';
    QStringList parts = path.split(sep);
    // The head kept in front: the drive, or the first folder of an absolute path.
    QString head;
    // "/home/a/f" splits into an empty part, "home", "a" and "f", so two parts are needed for the
    // head "/home/". A bare file name has no head.
    const int headParts = parts.size() > 2 && parts.first().isEmpty() ? 2 : parts.size() > 1 ? 1 : 0;
    for (int i = 0; i < headParts; ++i) head += parts[i] + sep;
    // Drop the folders after the head until the rest fits.
    for (int keep = parts.size() - 1 - headParts; keep >= 0; --keep) {
        const QString candidate = head + "..." + sep + parts.mid(parts.size() - 1 - keep).join(sep);
        if (fm.horizontalAdvance(candidate) <= width) return candidate;
    }
    return fm.elidedText(parts.last(), Qt::ElideRight, width);
}

}  // namespace

void SetComponentPathMainForm(QWidget* mainForm) { g_mainForm = mainForm; }

// The flag is set on each widget itself, so after disabling a tree, enabling just its root leaves
// the children disabled; call this again with true. A label that is skipped still has its own
// children visited.
void EnableControlTree(QWidget* control, bool enabled, bool labelsToo) {
    if (!control) return;
    if (labelsToo || !qobject_cast<QLabel*>(control)) control->setEnabled(enabled);
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EnableControlTree(child, enabled, labelsToo);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->update();
}

void SetControlsVisible(bool visible, std::initializer_list<QWidget*> controls) {
    for (QWidget* c : controls)
        if (c) c->setVisible(visible);
}

void SetControlsEnabled(bool enabled, std::initializer_list<QWidget*> controls) {
    for (QWidget* c : controls)
        if (c) c->setEnabled(enabled);
}

QWidget* ControlAtPoint(QWidget* control, const QPoint& screenPoint) {
    if (!control) return nullptr;
    QWidget* result = nullptr;
    if (control->rect().contains(control->mapFromGlobal(screenPoint))) result = control;
    const auto children = control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // topmost first
        QWidget* child = *it;
        // A child that is a window keeps its geometry in screen coordinates, which cannot be
        // compared with a point in this control's coordinates.
        if (child->isWindow() || !child->isVisible()) continue;
        if (child->geometry().contains(control->mapFromGlobal(screenPoint))) {
            QWidget* inner = ControlAtPoint(child, screenPoint);
            return inner ? inner : child;
        }
    }
    return result;
}

QRect ClientRectToScreen(const QWidget* control, const QRect& rect) {
    return QRect(control->mapToGlobal(rect.topLeft()), rect.size());
}

QRect ScreenRectToClient(const QWidget* control, const QRect& rect) {
    return QRect(control->mapFromGlobal(rect.topLeft()), rect.size());
}

// Goes through screen coordinates: with `from` at (100,50) and `to` at (30,20) on the screen, a
// corner at (5,5) becomes (105,55) and then (75,35). The size stays as it was.
void RectBetweenControls(const QWidget* from, const QWidget* to, QRect& rect) {
    rect = ScreenRectToClient(to, ClientRectToScreen(from, rect));
}

int GridColsWidth(const QWidget* grid, int n) {
    auto* table = qobject_cast<const QTableView*>(grid);
    if (!table || !table->model()) return 1;
    int width = 1;
    // The smaller count keeps the loop inside the model; a zero or negative n gives 1.
    const int count = std::min(n, table->model()->columnCount());
    for (int c = 0; c < count; ++c) width += table->columnWidth(c) + 1;
    return width;
}

void TreeViewNoToolTips(QTreeView* tree) {
    // Tool-tip events of an item view arrive at its viewport, so the filter sits there; the tree
    // owns it and frees it.
    if (tree) tree->viewport()->installEventFilter(new NoToolTips(tree));
}

void LabelPathEllipsis(QLabel* label) {
    if (!label) return;
    // The shortened text replaces the caption, so set the full path again before calling this for
    // a wider label.
    label->setText(ElidePath(label->text(), label->fontMetrics(), label->contentsRect().width()));
}

std::string ComponentPath(const QObject* component) {
    try {
        if (!component) return "nil";
        const auto* widget = qobject_cast<const QWidget*>(component);
        // The interface is no QObject, so only dynamic_cast can find it from here.
        const auto* form = dynamic_cast<const IViewKeyForm*>(component);
        const bool isForm = form || (widget && widget->isWindow());
        std::string path;
        if (!isForm) path = Cp(component->objectName()) + "-";
        path += component->metaObject()->className();
        if (form) {
            const std::string key = form->GetViewKey();
            if (!key.empty()) path += ":" + key;
        }
        const QObject* owner = form ? form->ComponentOwner() : component->parent();
        if (component != g_mainForm.data() && owner) path += ", " + ComponentPath(owner);
        return path;
    } catch (...) {
        // Each level of the recursion catches for itself, so a failing owner turns only its own
        // part of the path into "***".
        return "***";
    }
}

void SafeSetFocus(QWidget* control) {
    const bool canFocus =
        control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
    if (canFocus) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A null control gives "nil" here and no state line. Visible=1 with Enabled=1 means the focus
    // policy was the obstacle.
    std::string message = "Problem z SetFocus dla: " + ComponentPath(control);
    if (control) {
        char line[96];
        std::snprintf(line, sizeof line, "\r(Visible=%d, Enabled=%d, CanFocus=%d)", control->isVisible() ? 1 : 0,
                      control->isEnabled() ? 1 : 0, canFocus ? 1 : 0);
        message += line;
    }
    throw ESetFocusError(message);
}

// ---- Active-control monitors

struct ActiveControlDispatch {
    static std::vector<TActiveControlMonitor*>& Monitors() {
        static std::vector<TActiveControlMonitor*> list;
        return list;
    }
    static QMetaObject::Connection& Connection() {
        static QMetaObject::Connection c;
        return c;
    }
    static void Changed() {
        // Going through the copy keeps the iterators valid while handlers add or remove monitors.
        // The lookup in the live list skips a monitor destroyed earlier in the round, and one
        // created during it waits for the next change.
        const auto list = Monitors();  // a handler may free its monitor
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (std::find(Monitors().begin(), Monitors().end(), *it) != Monitors().end()) (*it)->handler_(qApp);
    }
};

// The first monitor makes the connection and the last one to go breaks it, so the application
// object must exist before a monitor is made.
TActiveControlMonitor::TActiveControlMonitor(std::function<void(QObject*)> handler) : handler_(std::move(handler)) {
    auto& list = ActiveControlDispatch::Monitors();
    if (list.empty())
        ActiveControlDispatch::Connection() =
            QObject::connect(qApp, &QApplication::focusChanged, [] { ActiveControlDispatch::Changed(); });
    list.push_back(this);
}

TActiveControlMonitor::~TActiveControlMonitor() {
    auto& list = ActiveControlDispatch::Monitors();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) QObject::disconnect(ActiveControlDispatch::Connection());
}

}  // namespace lurax
