// TErrorPopup: the red balloon under a field that refused its value.
#include "ui/edit/LurEdit.h"

#include "ui/edit/EditGeometry.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace lurax {

namespace {

// Both faces at size 9 (12 pixels), bold: the painting switches only face and colour.
QFont TextFace() { return VclFont("Arial", 12, fsBold); }
QFont CodeFace() { return VclFont("Courier New", 12, fsBold); }

}  // namespace

// The field is the parent, so destroying the field takes the balloon with it. The box is measured
// first because its position depends on its size.
TErrorPopup::TErrorPopup(TCustomLurEdit* edit, int seconds, const std::string& text)
    : QWidget(edit,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
      edit_(edit),
      lines_(SplitErrorLines(text)),
      timer_(new QTimer(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // These are the faces paintEvent draws with; measuring with others would let text run past the
    // box or leave it too wide.
    const QFontMetrics text_(TextFace()), code(CodeFace());
    const QSize size = ErrorPopupSize(
        lines_, [&](const std::string& l) { return text_.horizontalAdvance(ToQ(l)); },
        [&](const std::string& l) { return code.horizontalAdvance(ToQ(l)); }, text_.height());
    resize(size);
    QScreen* screen = edit->screen() ? edit->screen() : QGuiApplication::primaryScreen();
    const QRect editRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    move(ErrorPopupPos(screen ? screen->geometry() : QRect(0, 0, 1024, 768), editRect, size));

    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &QObject::deleteLater);
    timer_->start(seconds * 1000);
    edit->installEventFilter(this);
    // Another control taking the focus frees it; the field itself getting it back (after a
    // pop-up, or when its window is activated again) does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null `now` means no widget of this program has the focus, for example after switching
        // to another program, and the balloon stays. The ancestor test also spares an editor
        // nested inside the field, such as the multi-line one.
        if (now && now != edit_ && !(edit_ && edit_->isAncestorOf(now))) deleteLater();
    });
    show();
}

TErrorPopup::~TErrorPopup() {
    // Clear the field's state only while it still points here. Deletion is deferred, so a newer
    // balloon may already be registered, and its pointer and ErrorShown must survive this one.
    if (edit_ && edit_->popup_ == this) {
        edit_->ErrorShown = 0;
        edit_->popup_ = nullptr;
    }
}

bool TErrorPopup::eventFilter(QObject* watched, QEvent* e) {
    // Freed once the field has handled the key: a rejection by that key may need a new one.
    if (watched == edit_ && e->type() == QEvent::KeyPress) PostFormMessage(this, FormMsg::Release);
    // The key is only observed: returning true would keep it from the field.
    return false;
}

bool TErrorPopup::event(QEvent* e) {
    if (e->type() == FormMsg::Release) {
        deleteLater();
        return true;
    }
    return QWidget::event(e);
}

void TErrorPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 0, 0));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so a 100 by
    // 40 widget needs 99 by 39 to keep its right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFont textFace = TextFace(), codeFace = CodeFace();
    const int lh = QFontMetrics(textFace).height();
    // The code face has a fixed pitch, so the width of one space converts any character column
    // into pixels for the marker lines.
    const int w = QFontMetrics(codeFace).horizontalAdvance(QChar(u' '));
    const std::vector<TErrorLineKind> kinds = ClassifyErrorLines(lines_);
    int codeLength = 0, firstMarkerTop = -1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int top = ErrorLineTop(int(i), lh);
        const QPoint at = ErrorLineTextPos(int(i), lh);
        const QRect cell(at.x(), at.y(), width() - at.x() - 1, lh);
        if (kinds[i] == TErrorLineKind::Text) {
            p.setFont(textFace);
            p.setPen(QColor(255, 255, 0));
            p.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQ(lines_[i]));
            continue;
        }
        p.setFont(codeFace);
        p.setPen(Qt::white);
        if (kinds[i] == TErrorLineKind::Code) {
            // The first code line sets the length handed to every later marker; a marker that
            // comes before any code line gets 0.
            if (codeLength == 0) codeLength = int(lines_[i].size());
            p.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQ(lines_[i]));
            continue;
        }
        const TErrorMarker m = ParseErrorMarker(lines_[i]);
        // Start 0 means there is no position to point at, so the line is printed as it stands, in
        // the code face.
        if (m.Start == 0) {
            p.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQ(lines_[i]));
            continue;
        }
        // Kept from the first drawn marker on: later markers get both this top and their own, so
        // their geometry can relate to the first row.
        if (firstMarkerTop < 0) firstMarkerTop = top;
        const TMarkerGeometry g = ComputeMarkerGeometry(m, w, codeLength, firstMarkerTop, top, lh);
        p.drawLine(g.BracketFrom, g.BracketTo);
        p.drawLine(g.DownFrom, g.DownTo);
        p.drawLine(g.ArmFrom, g.ArmTo);
        p.drawText(QRect(g.Caption, QSize(width() - g.Caption.x() - 1, lh)),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQ(m.Caption));
    }
}

}  // namespace lurax
