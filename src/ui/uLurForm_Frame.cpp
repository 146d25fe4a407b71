// TLurForm: size limits, placement inside the host's client area, maximized, minimized and
// docked states, and moving and sizing by the window's own frame.
#include "ui/uLurForm.h"
#include "core/CpLiteral.h"
#include "ui/vcl/VclText.h"

#include "core/Exceptions.h"
#include "ui/IChildHost.h"
#include "ui/bajery.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"

#include <QMouseEvent>

#include <algorithm>

namespace lurax {
namespace {

// One cascade list for the program: slot i offsets a window by (15 i, 30 i); freed slots
// are taken again first.
std::vector<TLurForm*>& CascadeList() {
    // The list holds plain pointers and owns no window; a null entry marks a slot that can be
    // taken again.
    static std::vector<TLurForm*> list;
    return list;
}

}  // namespace

// ---------------------------------------------------------------------- size limits
void TLurForm::SetMinWidth(int w) {
    // A new minimum pushes the other limits up rather than being refused: with default 300 and
    // maximum 400, SetMinWidth(500) makes all three 500. A maximum of 0 or less means no maximum
    // and stays as it is. The limits are updated before SetBounds because that call clamps against
    // them.
    FMinWidth = std::max(w, 20);
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
    if (FDefWidth < FMinWidth) FDefWidth = FMinWidth;
    if (width() < FMinWidth) SetBounds(x(), y(), FMinWidth, height());
}

void TLurForm::SetDefWidth(int w) {
    // The default wins over the minimum here: with minimum 300, SetDefWidth(200) lowers the
    // minimum to 200. The window itself is not resized, since the default is used when a placement
    // is worked out.
    FDefWidth = std::max(w, 20);
    if (FMaxWidth > 0 && FMaxWidth < FDefWidth) FMaxWidth = FDefWidth;
    if (FMinWidth > FDefWidth) FMinWidth = FDefWidth;
}

void TLurForm::SetMaxWidth(int w) {
    // Zero or a negative value removes the maximum and leaves the other limits alone. The floor of
    // 20 used for the minimum is not applied here, so SetMaxWidth(15) pulls minimum and default
    // down to 15.
    FMaxWidth = w;
    if (w <= 0) return;
    FMinWidth = std::min(FMinWidth, w);
    FDefWidth = std::min(FDefWidth, w);
    if (width() > w) SetBounds(x(), y(), w, height());
}

void TLurForm::SetFixedWidth(int w) {
    // Equal minimum and maximum pin the width; w is taken as given, without the floor of 20.
    FMinWidth = FDefWidth = FMaxWidth = w;
    SetBounds(x(), y(), w, height());
}

void TLurForm::SetMinHeight(int h) {
    FMinHeight = std::max(h, 20);
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
    if (FDefHeight < FMinHeight) FDefHeight = FMinHeight;
    if (height() < FMinHeight) SetBounds(x(), y(), width(), FMinHeight);
}

void TLurForm::SetDefHeight(int h) {
    FDefHeight = std::max(h, 20);
    if (FMaxHeight > 0 && FMaxHeight < FDefHeight) FMaxHeight = FDefHeight;
    if (FMinHeight > FDefHeight) FMinHeight = FDefHeight;
}

void TLurForm::SetMaxHeight(int h) {
    FMaxHeight = h;
    if (h <= 0) return;
    FMinHeight = std::min(FMinHeight, h);
    FDefHeight = std::min(FDefHeight, h);
    if (height() > h) SetBounds(x(), y(), width(), h);
}

void TLurForm::SetFixedHeight(int h) {
    FMinHeight = FDefHeight = FMaxHeight = h;
    SetBounds(x(), y(), width(), h);
}

void TLurForm::SetBounds(int left, int top, int w, int h) {
    // The clamped size may differ from the one asked for, so callers that go on computing should
    // read geometry() afterwards.
    const QSize size = ClampSize({w, h}, Limits());
    setGeometry(left, top, size.width(), size.height());
    // Qt holds back move and resize events of a hidden widget until it is shown, hence the direct
    // call. When the events do arrive, the comparison with lastBounds_ keeps the reaction from
    // running twice.
    BoundsChanged();
}

// The window's reaction to a move or resize, once per change, whether it came through
// SetBounds (at once, even while hidden) or from elsewhere (through the widget's events).
void TLurForm::BoundsChanged() {
    const QRect now = geometry();
    if (now == lastBounds_) return;
    const bool resized = now.size() != lastBounds_.size();
    // Stored before reacting, so a nested call with the same geometry, for instance from an
    // override of FormResize, returns at once.
    lastBounds_ = now;
    if (resized) FormResize();
    else {
        UpdateMaximizeButton();
        RememberBounds(true);
    }
}

void TLurForm::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    BoundsChanged();
}

void TLurForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    BoundsChanged();
}

void TLurForm::FormResize() {
    // BoundsChanged leaves the whole reaction to a size change to this virtual method. An override
    // that does not call the base loses the maximize button update and the remembered bounds.
    PostFormMessage(this, FormMsg::FormResized);
    // Must come before RememberBounds: it sets maximized_ from the geometry, and that flag keeps a
    // rectangle filling the client area from being stored as the normal bounds.
    UpdateMaximizeButton();
    RememberBounds(true);
}

// ------------------------------------------------------------------------ placement
QRect TLurForm::ClientArea() const {
    if (host_) return host_->ClientArea();
    if (parentWidget()) return parentWidget()->rect();
    return {};  // a free-standing window has no area to keep to
}

void TLurForm::FinishPlacement() {
    // The correction comes first, so the remembered bounds are those the window really ended with.
    // Passing false stores them for a window still hidden too, which lets a placement made before
    // the first show count.
    KeepInClient();
    RememberBounds(false);
}

void TLurForm::CenterWindow(int w, int h) { CenterOver(nullptr, w, h); }

void TLurForm::CenterOver(QWidget* control, int w, int h) {
    // The control's geometry is relative to its own parent, so the window lands over it when both
    // share that parent.
    const QRect area = control ? control->geometry() : ClientArea();
    const int shift = !control && host_ ? host_->PrzesuniecieOkien() : 0;
    SetBounds(CenterRect(area, w, h, Limits(), shift));
    FinishPlacement();
}

void TLurForm::ClearCascadeSlot() {
    // Slots are emptied, not erased, so the indexes of the other windows, and with them their
    // offsets, stay the same.
    for (TLurForm*& slot : CascadeList())
        if (slot == this) slot = nullptr;
}

void TLurForm::PlaceCascaded(int w) {
    CenterOver(nullptr, w, 0);
    // A window that fills the whole area has no room to be offset, so it takes no slot.
    if (geometry() == ClientArea()) return;
    // Giving up the old slot first keeps a window that is placed again from holding two.
    ClearCascadeSlot();
    std::vector<TLurForm*>& list = CascadeList();
    auto free = std::find(list.begin(), list.end(), nullptr);
    // The index is taken before push_back, which may invalidate the iterator. With A, null, C in
    // the list the window gets slot 1 and moves by (15, 30); with three taken slots it gets slot 3
    // and moves by (45, 90).
    const int slot = static_cast<int>(free - list.begin());
    if (free == list.end()) list.push_back(this);
    else *free = this;
    SetBounds(x() + 15 * slot, y() + 30 * slot, width(), height());
    FinishPlacement();
}

void TLurForm::PlaceRect(QWidget* control, int px, int py, int w, int h) {
    QPoint p(px, py);
    // With a control, px and py are relative to it and are converted to the parent's coordinates,
    // or to screen coordinates for a window without a parent. Without a control they are used
    // unchanged.
    if (control && parentWidget()) p = parentWidget()->mapFromGlobal(control->mapToGlobal(p));
    else if (control) p = control->mapToGlobal(p);
    SetBounds(p.x(), p.y(), w, h);
    FinishPlacement();
}

void TLurForm::PlaceAt(QWidget* control, int px, int py) { PlaceRect(control, px, py, width(), height()); }

void TLurForm::PlaceAboveOrBelow(QWidget* control, int py, int gap) {
    QWidget* parent = parentWidget();
    QPoint p(0, py);
    if (control && parent) p = parent->mapFromGlobal(control->mapToGlobal(p));
    const int half = (parent ? parent->height() : ClientArea().height()) / 2;
    // The side with more room is chosen. With a parent 600 high and a gap of 5, a point at y 100
    // puts the top at 105; a point at y 400 puts a window 200 high at 195, so it ends 5 above the
    // point.
    const int top = p.y() < half ? p.y() + gap : p.y() - gap - height();
    SetBounds(x(), top, width(), height());
    FinishPlacement();
}

void TLurForm::PlaceInside(TLurForm* form, int topOffset) {
    if (form) {
        // Clamped before centring, so that the horizontal position is worked out from the final
        // width: a window 300 wide over a form 800 wide at x 100 lands at x 350.
        const QSize size = ClampSize({width(), form->height() - topOffset}, Limits());
        SetBounds(form->x() + (form->width() - size.width()) / 2, form->y() + topOffset, size.width(), size.height());
    }
    FinishPlacement();
}

void TLurForm::PlaceInParent(int topOffset) { PlaceInside(parentForm_, topOffset); }

void TLurForm::KeepInClient() {
    const QRect area = ClientArea();
    // The lurax:: prefix is needed: inside the class the plain name finds this member, which hides
    // the free function. An empty area means there is nothing to keep to.
    if (!area.isEmpty()) SetBounds(lurax::KeepInClient(geometry(), area, Limits()));
}

void TLurForm::RememberBounds(bool onlyVisible) {
    // normalBounds_ is what the window returns to, so rectangles from the minimized, maximized and
    // docked states must not overwrite it.
    if (minimized_ || maximized_ || dockSide_ != 0) return;
    if (onlyVisible && !isVisible()) return;
    normalBounds_ = geometry();
}

void TLurForm::GetDefaultRect(QRect& rect) { rect = DefaultRect(normalBounds_, ClientArea(), FDefWidth, FDefHeight); }

void TLurForm::GetHalfRect(QRect& rect) { rect = HalfRect(ClientArea(), dockSide_); }

void TLurForm::ApplyPlacement() {
    QRect r;
    // Maximized takes precedence over docked, which is why SetDockSide clears the maximized state
    // before it sets a side.
    if (maximized_) r = ClientArea();
    else if (dockSide_ != 0) GetHalfRect(r);
    else GetDefaultRect(r);
    if (FMinWidth > 0) r.setWidth(std::max(r.width(), FMinWidth));
    if (FMinHeight > 0) r.setHeight(std::max(r.height(), FMinHeight));
    SetBounds(r);
    if (!blocked_) KeepInClient();
}

void TLurForm::SetMaximized(bool value) {
    if (maximized_ == value) return;
    // Set before ApplyPlacement, which chooses the rectangle by this flag. The resize then runs
    // UpdateMaximizeButton, which derives the flag again, so it can be false below if the window
    // did not end up filling the area.
    maximized_ = value;
    ApplyPlacement();
    if (maximized_ && active_) raise();
}

void TLurForm::SetMinimized(bool value) {
    if (minimized_ == value) return;
    minimized_ = value;
    // A minimized child is hidden and stays in the host's list; restoring it is no new showing.
    minimizing_ = true;
    // The destructor clears the flag on every way out, including an exception thrown from hide,
    // show or the placement.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{minimizing_};
    if (value) {
        hide();
    } else {
        show();
        ApplyPlacement();
    }
}

void TLurForm::UpdateMaximizeButton() {
    const QRect area = ClientArea();
    // The geometry decides, not the last command: a window dragged or placed to exactly the client
    // area becomes maximized, and one pixel of difference ends that state.
    maximized_ = !area.isEmpty() && geometry() == area;
    btnCapMaximize->SetGlyph(maximized_ ? '2' : '1');
    btnCapMaximize->setToolTip(ToQ(maximized_ ? "Ctrl+Enter - Przywróć"_cp : "Ctrl+Enter - Maksymalizuj"_cp));
}

// -------------------------------------------------------------------------- docking
bool TLurForm::IsTileable() const { return tileable_ && !parentForm_; }

void TLurForm::SetTileable(bool value) {
    if (tileable_ == value) return;
    tileable_ = value;
    if (!value) SetDockSide(0, true);
}

void TLurForm::SetDockSide(int side, bool relayout) {
    if (side == dockSide_) return;
    // The maximized state is saved just when leaving the undocked state; a change from side 1 to
    // side 3 keeps the value saved first. SetMaximized(false) has to run while dockSide_ is still
    // 0, so that it lays out by the normal bounds and not by a half.
    if (dockSide_ == 0) {
        savedMaximized_ = maximized_;
        SetMaximized(false);
    }
    dockSide_ = side;
    if (side == 0) {
        // Assigned directly, because SetMaximized would lay the window out here already;
        // ApplyPlacement below does it once, after the host's command.
        maximized_ = savedMaximized_;
        if (host_) {
            try {
                // A failure in the host's command is reported and does not stop the undocking, so
                // the layout below still runs.
                host_->TileCommand(this);
            } catch (...) {
                LurApplication::HandleException(this, std::current_exception());
            }
        }
    }
    if (relayout) ApplyPlacement();
}

TLurForm* TLurForm::DockPartner() const {
    const int opposite = OppositeSide(dockSide_);
    if (opposite == 0 || !host_) return nullptr;
    // The first match in the host's order is taken; windows being destroyed are passed over.
    for (int i = 0; i < host_->GetChildCount(); ++i)
        if (TLurForm* f = host_->GetChild(i); f->dockSide_ == opposite && !f->destroying_) return f;
    return nullptr;
}

void TLurForm::AdjustDockPartner() {
    TLurForm* partner = DockPartner();
    if (!partner || maximized_ || partner->maximized_) return;
    QRect p = partner->geometry();
    const QRect me = geometry();
    // The partner's edge facing this window moves and its far edge stays. If this window is on
    // side 1 at x 0 with width 400, a partner spanning 500 to 999 becomes 400 to 999. QRect's
    // right and bottom are the last pixels inside, hence the -1 in cases 2 and 4.
    switch (dockSide_) {
        case 1: p.setLeft(me.x() + me.width()); break;
        case 2: p.setRight(me.x() - 1); break;
        case 3: p.setTop(me.y() + me.height()); break;
        case 4: p.setBottom(me.y() - 1); break;
    }
    partner->SetBounds(p);
}

// ----------------------------------------------------------------- the frame by mouse
int TLurForm::FormHitTest(QPoint p) {
    // A panel of the frame may answer for itself; the frame's own panels answer
    // "transparent" and leave it to the window.
    QWidget* child = childAt(p);
    if (auto* panel = dynamic_cast<TPanelEx*>(child)) {
        const int own = panel->HitTest(panel->mapFrom(this, p));
        if (own != htTransparent && own != htClient) return own;
    }
    // The caption is mapped to window coordinates to match p.
    const QRect caption(pCaption->mapTo(this, QPoint(0, 0)), pCaption->size());
    const int ring = pFrame->BevelWidth() + pFrame->BorderWidth();
    const int hit = FrameHitTest(p, size(), caption, ring);
    return RestrictHitTest(hit, maximized_, Limits(), dockSide_, active_);
}

bool TLurForm::eventFilter(QObject* watched, QEvent* e) {
    // The ring of the frame shows where it can be dragged.
    if (watched == pFrame && e->type() == QEvent::MouseMove && dragHit_ == 0) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // The event's position is relative to pFrame, while FormHitTest expects window
        // coordinates. During a drag this is skipped, so the cursor keeps its shape.
        const int hit = FormHitTest(pFrame->mapTo(this, m->position().toPoint()));
        pFrame->setCursor(CursorForHit(hit));
    }
    return QWidget::eventFilter(watched, e);
}

void TLurForm::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const int hit = FormHitTest(e->position().toPoint());
    if (hit != htCaption && !IsSizingHit(hit)) return QWidget::mousePressEvent(e);
    dragHit_ = hit;
    dragStart_ = e->globalPosition().toPoint();
    // Each move is computed from this starting rectangle and the total pointer distance, so
    // clamping at a limit does not add up to a drift between pointer and edge.
    dragRect_ = geometry();
    sizing_ = true;
    e->accept();
}

void TLurForm::mouseMoveEvent(QMouseEvent* e) {
    if (dragHit_ == 0) return QWidget::mouseMoveEvent(e);
    // The pointer is held inside the host's client area while it drags the window.
    QPoint pos = e->globalPosition().toPoint();
    if (QWidget* panel = parentWidget()) {
        // The pointer position is global, so the area is converted from the parent's coordinates
        // before the two are compared.
        const QRect area(panel->mapToGlobal(ClientArea().topLeft()), ClientArea().size());
        pos.setX(std::clamp(pos.x(), area.left(), area.right()));
        pos.setY(std::clamp(pos.y(), area.top(), area.bottom()));
    }
    QRect r = DragRect(dragRect_, dragHit_, pos - dragStart_);
    if (dragHit_ != htCaption) {
        TLurForm* partner = DockPartner();
        const TSizeLimits partnerLimits = partner ? partner->Limits() : TSizeLimits{};
        // While sizing a docked window the partner's limits count as well, since the two share the
        // client area. Moving by the caption skips this because the size does not change.
        ApplySizingLimits(r, dragHit_,
                          DockedLimits(Limits(), partner ? &partnerLimits : nullptr, dockSide_, ClientArea().size()));
    }
    SetBounds(r);
    e->accept();
}

void TLurForm::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing another button does not end the drag.
    if (dragHit_ == 0 || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    dragHit_ = 0;
    sizing_ = false;
    e->accept();
}

void TLurForm::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton &&
        pCaption->geometry().contains(pFrame->mapFrom(this, e->position().toPoint()))) {
        // Going through the button's click keeps one path for both ways of maximizing, and a
        // disabled button ignores it.
        btnCapMaximize->click();
        e->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}

}  // namespace lurax
