/*
 * Runs hint balloons from a delayed show to hiding and self-deletion, and keeps the choices that
 * switch notes off. A change of text, placement or anchor sets a field and posts one layout
 * message; the layout measures the texts, computes the geometry and masks the widget, and painting
 * and clicks read that geometry. One timer serves first the delay before showing, then the time
 * until hiding. Hiding works only on a pending or shown balloon, records the reason and queues the
 * deletion. Live balloons share one static list, and the choices go through a replaceable store.
 */
#include "ui/bajery.h"

#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace lurax {
namespace {

// Balloons in order of creation: the constructor appends, the destructor removes. CloseHintPanels
// relies on that removal to end its loop.
std::vector<THintPanel*>& Panels() {
    static std::vector<THintPanel*> panels;
    return panels;
}

struct CloseHandler {
    std::function<void(QObject*, THintPanel*)> handler;
    // Turns null when the object is destroyed; the handler is still called then, with nullptr.
    QPointer<QObject> object;
};
CloseHandler& HintCloseHandler() {
    static CloseHandler h;
    return h;
}

QFont TitleFont() { return VclFont("Tahoma", 16, fsBold); }
QFont BodyFont() { return VclFont("Tahoma", 15); }
QFont CloseFont() { return VclFont("Small Fonts", 12); }
constexpr TColor kBodyColor = 0x404040;
constexpr TColor kCloseColor = RGB(96, 96, 96);

// Wraps at kBalloonWrapWidth with a height too large to limit the text. Empty text gives an
// invalid size, -1 by -1, not 0 by 0.
QSize Measure(const QFont& font, const std::string& text) {
    if (text.empty()) return {};
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, kBalloonWrapWidth, 100000), Qt::TextWordWrap, ToQLinie(text))
        .size();
}

class MemoryPokazInfo : public IPokazInfoStore {
public:
    std::optional<std::string> Read(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Write(const std::string& key, const std::string& value) override { values_[key] = value; }
    void Clear() override { values_.clear(); }

private:
    std::map<std::string, std::string> values_;
};

MemoryPokazInfo& MemoryStore() {
    static MemoryPokazInfo memory;
    return memory;
}

// Returns the pointer by reference so that SetPokazInfoStore can replace it. The store is not
// owned and must outlive its use here.
IPokazInfoStore*& PokazInfoSlot() {
    static IPokazInfoStore* store = &MemoryStore();
    return store;
}

// The settings file's Boolean rule: "1" or "on" in any case is true.
bool ReadsTrue(const std::string& v) {
    // Setting bit 0x20 turns 'O' (0x4F) into 'o' (0x6F), so "ON" and "On" pass; "true" and an
    // empty value do not.
    return v == "1" || (v.size() == 2 && (v[0] | 0x20) == 'o' && (v[1] | 0x20) == 'n');
}

}  // namespace

// ---- THintPanel

THintPanel::THintPanel(QWidget* owner) : QWidget(owner), owner_(owner), timer_(new QTimer(this)) {
    // An explicit hide keeps the balloon hidden when its owner is shown later; only ShowNow brings
    // it up.
    hide();
    // Qt does not clear the background then, so paintEvent has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only with a button held and the cursor would not change over
    // the cross.
    setMouseTracking(true);
    Panels().push_back(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { TimerTick(); });
    // Even with 0 the show waits for the event loop, so the creator can still set texts and
    // placement first.
    ShowAfter(0);
    HideAfter(0);
    PostLayout();
}

THintPanel::~THintPanel() {
    timer_->stop();
    if (focusMonitor_) QObject::disconnect(focusMonitor_);
    if (keyEdit_) keyEdit_->removeEventFilter(this);
    // Set before OnFree so that a Hide called from the handler returns at once. The balloon is
    // still in the list while the handler runs.
    state_ = psDestroyed;
    if (OnFree) OnFree(this);
    std::erase(Panels(), this);
    // Arrows are children of the balloon's parent, so they would outlive the balloon if not
    // deleted here. One already destroyed with the parent is null.
    for (auto& a : arrows_) delete a.data();
}

namespace {

// The control a balloon of CreateAt points at, kept with the balloon.
constexpr const char* kKontrolka = "luraxKontrolka";

// The point of a control a balloon of `placement` points at: the middle of the side it stands by.
int AnchorPos(int placement) { return placement <= 3 ? 2 : placement <= 6 ? 0 : placement <= 9 ? 7 : 4; }

// The placements a balloon at a control may take, the asked one first: its beak moved along
// the same side (a balloon beside a field low on the screen opens upwards from the beak),
// then the control's other side likewise (right and left, below and above).
std::vector<int> Placements(int placement) {
    std::vector<int> p;
    // Placements 1 to 12 split into four sides of three beak positions. Placement 5 has side 1 and
    // along 1 and gives 5, 4, 6, 2, 1, 3; placement 10 gives 10, 11, 12, 7, 8, 9.
    const int side = (placement - 1) / 3, along = (placement - 1) % 3;
    // The exclusive or swaps side 0 with 1 and side 2 with 3, the opposite sides of a control.
    for (int s : {side, side ^ 1})
        for (int a : {along, 0, 1, 2})
            if (std::find(p.begin(), p.end(), s * 3 + a + 1) == p.end()) p.push_back(s * 3 + a + 1);
    return p;
}

}  // namespace

THintPanel* THintPanel::CreateAt(QWidget* owner, int placement, QWidget* control) {
    auto* p = new THintPanel(owner);
    // Has to come before MoveTo, which would otherwise turn the screen point into owner
    // coordinates.
    p->SetPopup(true);
    p->SetPlacement(placement);
    QPoint anchor;
    AnchorPoint(control, AnchorPos(placement), anchor);
    // LayoutNow reads this to try other places at the control; once the control is destroyed it
    // reads null and the balloon stays at its anchor.
    p->setProperty(kKontrolka, QVariant::fromValue(QPointer<QWidget>(control)));
    p->MoveTo(anchor);
    p->SetColor(0xEEFFEE);
    p->SetCloseButton(false);
    p->ShowAfter(100);
    p->WatchControls({control});
    return p;
}

THintPanel* THintPanel::CreateFor(QWidget* owner, QWidget* control) {
    const QWidget* parent = control->parentWidget();
    // With a parent 300 high the limit is 100: a control at y 100 gets its balloon below, one at
    // 101 above.
    const int third = parent ? parent->height() / 3 : 0;
    return CreateAt(owner, control->y() > third ? 10 : 7, control);
}

void THintPanel::PostLayout() {
    // Several setters in a row cost one layout; LayoutNow clears the flag.
    if (pending_) return;
    pending_ = true;
    PostFormMessage(this, FormMsg::Start);
}

void THintPanel::SetPopup(bool value) {
    if (value == popup_) return;
    popup_ = value;
    const bool visible = isVisible();
    // A floating balloon is a window of its own that never takes the focus from the form.
    setWindowFlags(value ? Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus : Qt::Widget);
    // setWindowFlags hides the widget, so a visible balloon must be shown again.
    if (visible) show();
    PostLayout();
}

void THintPanel::SetPlacement(int value) {
    placement_ = value;
    PostLayout();
}
void THintPanel::SetTitle(const std::string& text) {
    title_ = text;
    PostLayout();
}
void THintPanel::SetText(const std::string& text) {
    text_ = text;
    PostLayout();
}

void THintPanel::SetCloseButton(bool value) {
    closeButton_ = value;
    // Without a cross a click on the balloon must close it. Turning the button on again leaves
    // autoHide_ set.
    if (!value) autoHide_ = true;
    PostLayout();
}

void THintPanel::SetCloseText(const std::string& text) {
    closeText_ = text;
    closeButton_ = true;
    PostLayout();
}

void THintPanel::MoveTo(QPoint screenPoint) {
    // anchor_ is kept in the coordinates setGeometry expects: the screen's for a floating balloon,
    // the owner's for a child.
    anchor_ = popup_ || !owner_ ? screenPoint : owner_->mapFromGlobal(screenPoint);
    PostLayout();
}

void THintPanel::ShowAfter(int ms) {
    if (state_ != psPending) return;
    // Restarts the one timer, so the last delay asked for counts.
    timer_->start(std::max(ms, 1));
}

void THintPanel::HideAfter(int ms) {
    // On a shown balloon the time starts now, and 0 cancels it. Before that the value is only
    // stored, and ShowNow starts it.
    if (state_ == psShown) {
        if (ms == 0) timer_->stop();
        else timer_->start(ms);
    } else {
        hideAfter_ = ms;
    }
}

void THintPanel::WatchControls(const std::vector<QWidget*>& controls) {
    for (QWidget* c : controls)
        if (c) watched_.emplace_back(c);
    // One connection serves all watched controls; later calls only extend the list.
    if (!focusMonitor_)
        focusMonitor_ = QObject::connect(qApp, &QApplication::focusChanged, this,
                                         [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void THintPanel::FocusChanged(QWidget* now) {
    if (state_ > psShown) return;
    // Focus in a watched control or a child of it keeps the balloon. A null `now`, as when another
    // program takes the focus, hides it, even one still waiting to be shown.
    for (const auto& w : watched_)
        if (w && now && (w == now || w->isAncestorOf(now))) return;
    Hide(psFocusLeft);
}

void THintPanel::CloseOnKey(QWidget* edit) {
    if (keyEdit_) keyEdit_->removeEventFilter(this);
    keyEdit_ = edit;
    if (edit) edit->installEventFilter(this);
}

bool THintPanel::eventFilter(QObject* watched, QEvent* e) {
    if (watched == keyEdit_ && e->type() == QEvent::KeyPress && state_ <= psShown) Hide(psKey);
    // The key is only observed and still reaches the edit.
    return false;
}

void THintPanel::AddArrow(QPoint screenPoint) {
    QWidget* parent = parentWidget() ? parentWidget() : owner_;
    auto* a = new TStrzalka2(parent);
    a->hide();
    a->SetColor(RGB(96, 96, 96));
    a->SetParam(0, 3);
    // Only the end is known here; ShowNow sets the start once the balloon has its place.
    a->SetPoint(3, screenPoint);
    arrows_.emplace_back(a);
}

void THintPanel::LayoutNow() {
    pending_ = false;
    auto layout = [this] {
        TBalloonInput in;
        in.Title = Measure(TitleFont(), title_);
        in.Body = Measure(BodyFont(), text_);
        in.CloseButton = closeButton_;
        in.CloseTextWidth = closeText_.empty() ? 0 : QFontMetrics(CloseFont()).horizontalAdvance(ToQ(closeText_));
        in.Placement = placement_;
        geo_ = ComputeBalloonGeometry(in);
        // An anchor of (200, 100) with an Offset of (20, 30) puts the top left corner at (180,
        // 70).
        setGeometry(QRect(anchor_ - geo_.Offset, QSize(geo_.W, geo_.H)));
    };
    layout();
    // A balloon at a control stays on the screen whole: it moves its beak along the control's
    // side, then goes to the control's other side when it would leave the screen (a field low
    // on a maximised window would put it past the screen's foot, over the hint bar), and is
    // pushed back onto the screen when no place has room.
    QWidget* control = property(kKontrolka).value<QPointer<QWidget>>().data();
    // Other balloons get no screen, hence an empty area, and skip the search below.
    QScreen* screen = control && popup_ && placement_ > 0 ? control->screen() : nullptr;
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (!area.isEmpty() && !area.contains(geometry())) {
        const int placement = placement_;
        const QPoint anchor = anchor_;
        bool miesci = false;
        // layout() reads placement_ and anchor_, so each try writes them. A place that fits stays
        // in them, and the next layout starts from it.
        for (int p : Placements(placement)) {
            placement_ = p;
            AnchorPoint(control, AnchorPos(p), anchor_);
            layout();
            if ((miesci = area.contains(geometry()))) break;
        }
        if (!miesci) {
            placement_ = placement;
            anchor_ = anchor;
            layout();
            QRect r = geometry();
            // QRect::right() is the last pixel inside, hence the + 1: on a screen 0 to 1919 a
            // balloon 300 wide may start at 1620 at most. The max keeps the upper bound from
            // falling below the lower one, which std::clamp requires; a balloon wider than the
            // screen starts at its left edge.
            r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
            r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
            move(r.topLeft());
        }
    }
    QPainterPath shape;
    // The body is inset by 10 on each side, so a width of 220 leaves 200. The mask drops
    // everything outside body and beak.
    shape.addRoundedRect(QRectF(10, 10, geo_.W - 20, geo_.H - 20), 4.5, 4.5);
    QRegion region(shape.toFillPolygon().toPolygon());
    if (geo_.HasBeak) region |= QRegion(geo_.RegionBeak);
    setMask(region);
    update();
}

bool THintPanel::FitsInParent() {
    LayoutNow();
    QRect area;
    if (popup_) {
        QScreen* screen = QGuiApplication::screenAt(anchor_);
        // An anchor outside all screens is measured against the primary one.
        if (!screen) screen = QGuiApplication::primaryScreen();
        area = screen ? screen->geometry() : QRect();
    } else if (owner_) {
        area = owner_->rect();
    }
    return BalloonFits(pos(), size() - QSize(1, 1), area);
}

void THintPanel::TimerTick() {
    if (state_ == psPending) ShowNow();
    else if (state_ == psShown) Hide(psTimeout);
}

void THintPanel::ShowNow() {
    // The posted layout may not have arrived yet, and the arrows need the final centre.
    if (pending_) LayoutNow();
    const QPoint centre = mapToGlobal(QPoint(width() / 2, height() / 2));
    for (auto& a : arrows_)
        if (a) {
            a->SetPoint(2, centre);
            a->show();
        }
    if (!popup_) raise();
    show();
    state_ = psShown;
    // A direct call can come before the show tick; that tick would now find the balloon shown and
    // hide it as timed out.
    timer_->stop();
    if (hideAfter_ > 0) timer_->start(hideAfter_);
    if (OnShowPanel) OnShowPanel(this);
}

void THintPanel::Hide(int reason) {
    if (state_ > psShown) return;
    timer_->stop();
    hide();
    for (auto& a : arrows_)
        if (a) a->hide();
    // Set before OnHide, so a handler that calls Hide again changes nothing.
    state_ = reason;
    if (OnHide) OnHide(this);
    deleteLater();  // frees itself once the current handlers have returned
}

void THintPanel::NiePokazujWiecej() {
    CloseHandler& h = HintCloseHandler();
    // A handler replaces the hiding: the balloon stays up until the handler closes it.
    if (h.handler) h.handler(h.object, this);
    else Hide(psClosed);
}

void THintPanel::UkryjAuto() {
    if (autoHide_) Hide(psClosed);
}

bool THintPanel::event(QEvent* e) {
    if (e->type() == FormMsg::Start) {
        // ShowNow or FitsInParent may have done the layout already; the message then has nothing
        // left to do.
        if (pending_) LayoutNow();
        return true;
    }
    return QWidget::event(e);
}

void THintPanel::mouseMoveEvent(QMouseEvent* e) {
    const bool overClose = closeButton_ && geo_.ClickArea.contains(e->position().toPoint());
    setCursor(overClose ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(e);
}

void THintPanel::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing the button outside the balloon cancels the click.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    if (closeButton_ && geo_.ClickArea.contains(e->position().toPoint())) NiePokazujWiecej();
    else UkryjAuto();
}

void THintPanel::focusOutEvent(QFocusEvent* e) {
    if (popup_ && state_ == psShown) Hide(psFocusLeft);
    QWidget::focusOutEvent(e);
}

void THintPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor border = ToQColor(clWindowText), fill = ToQColor(color_);
    p.setPen(QPen(border, 2));
    p.setBrush(fill);
    // The pen is 2 wide and centred on 13, so the border covers 12 to 14 and leaves a white rim
    // from the mask's edge at 10.
    p.drawRoundedRect(QRectF(13, 13, geo_.W - 26, geo_.H - 26), 3.5, 3.5);
    if (geo_.HasBeak) {
        // The beak, filled, then the body's border opened under it.
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({geo_.P0, geo_.P1, geo_.Tip}));
        p.setPen(QPen(fill, 2));
        p.drawLine(geo_.P0, geo_.P1);
        p.setPen(QPen(border, 2));
        p.drawLine(geo_.P1, geo_.Tip);
        p.drawLine(geo_.Tip, geo_.P0);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (closeButton_) {
        const QPoint c = geo_.CrossCentre;
        p.setPen(QPen(ToQColor(kCloseColor), 1));
        p.drawLine(c - QPoint(3, 3), c + QPoint(3, 3));
        p.drawLine(c + QPoint(-3, 3), c + QPoint(3, -3));
        if (!closeText_.empty()) {
            p.setFont(CloseFont());
            // drawText takes the baseline while the position is the text's top, so the ascent is
            // added.
            p.drawText(geo_.CloseTextPos + QPoint(0, QFontMetrics(CloseFont()).ascent()), ToQ(closeText_));
        }
    }
    if (!geo_.TitleRect.isNull()) {
        p.setFont(TitleFont());
        p.setPen(ToQColor(clBlack));
        p.drawText(geo_.TitleRect, Qt::TextWordWrap, ToQLinie(title_));
    }
    if (!geo_.BodyRect.isNull()) {
        p.setFont(BodyFont());
        p.setPen(ToQColor(kBodyColor));
        p.drawText(geo_.BodyRect, Qt::TextWordWrap, ToQLinie(text_));
    }
}

// ---- TInfoPanel and the "PokazInfo" choices

void SetPokazInfoStore(IPokazInfoStore* store) { PokazInfoSlot() = store ? store : &MemoryStore(); }

std::optional<std::string> TIniPokazInfo::Read(const std::string& key) {
    std::string value;
    // A missing key stays distinct from an empty value: UseKey shows the note for the first and
    // frees it for the second.
    if (!IniFindValue(ini_.Section("PokazInfo"), key, value)) return std::nullopt;
    return value;
}

void TIniPokazInfo::Write(const std::string& key, const std::string& value) {
    IniWriteStr(ini_.Section("PokazInfo"), key, value);
}

void TIniPokazInfo::Clear() { ini_.Section("PokazInfo").clear(); }

void SetPokazInfo(const std::string& key, bool show) { PokazInfoSlot()->Write(key, show ? "1" : "0"); }
void ResetPokazInfo() { PokazInfoSlot()->Clear(); }

TInfoPanel::TInfoPanel(QWidget* owner) : THintPanel(owner) {
    SetColor(0xDDFFDD);
    SetCloseText("Nie pokazuj więcej"_cp);
    // Set directly because the panel is a child and this point is already in owner coordinates;
    // MoveTo expects a screen point.
    anchor_ = owner ? QPoint(owner->width() / 2, owner->height() / 2) : QPoint();
    SetPlacement(0);
    // A click beside the cross hides the note for this time only; the cross also stores the
    // choice.
    SetAutoHide(true);
    ShowAfter(1000);
}

bool TInfoPanel::UseKey(const std::string& key) {
    key_ = key;
    const std::optional<std::string> v = PokazInfoSlot()->Read(key);
    if (v && !ReadsTrue(*v)) {
        // The caller must not touch the panel after false, and the panel must have been created
        // with new.
        delete this;
        return false;
    }
    return true;
}

void TInfoPanel::NiePokazujWiecej() {
    // Without a key the note is only hidden and may come back. The close handler of plain balloons
    // is not asked.
    if (!key_.empty()) SetPokazInfo(key_, false);
    Hide(psClosed);
}

// ---- program-wide operations

void CloseHintPanels() {
    while (!Panels().empty()) delete Panels().back();
}

// The balloon returned may already be hidden and waiting for its queued deletion.
THintPanel* LastHintPanel() { return Panels().empty() ? nullptr : Panels().back(); }

void SetHintCloseHandler(std::function<void(QObject*, THintPanel*)> handler, QObject* object) {
    HintCloseHandler() = {std::move(handler), object};
}

void ControlPoint(QWidget* control, int pos, QPoint& point, int dy, int dx) {
    // The vertical offset comes before the horizontal one in the parameters.
    point = control->mapToGlobal(ControlGridPoint(control->size(), pos)) + QPoint(dx, dy);
}

void AnchorPoint(QWidget* control, int pos, QPoint& point) {
    point = control->mapToGlobal(AnchorGridPoint(control->size(), pos));
}

}  // namespace lurax
