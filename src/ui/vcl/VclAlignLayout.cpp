/*
 * Arranges child widgets by cutting strips off a rectangle that shrinks with each placed control.
 * The entries vector pairs each layout item with its alignment, and its order decides who gets the
 * outer place within a group. AddControl and SetAlign change that list and invalidate the layout,
 * after which Qt calls setGeometry to place everything anew. The free SetAlign is the usual way
 * in: it finds or creates the parent's layout and hands the widget over.
 */
#include "ui/vcl/VclAlignLayout.h"

#include <QWidget>

namespace lurax {

VclAlignLayout::VclAlignLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

VclAlignLayout::~VclAlignLayout() {
    // The layout owns the items but not the widgets: deleting a QWidgetItem leaves its widget
    // alive.
    for (Entry& e : entries_) delete e.item;
}

void VclAlignLayout::AddControl(QWidget* w, TAlign align) {
    addChildWidget(w);
    entries_.push_back({new QWidgetItem(w), align});
    invalidate();
}

void VclAlignLayout::SetAlign(QWidget* w, TAlign align) {
    for (Entry& e : entries_)
        if (e.item->widget() == w) {
            e.align = align;
            invalidate();
            return;
        }
    // A widget not yet listed goes to the end, so it lies inside earlier controls of the same
    // alignment.
    AddControl(w, align);
}

TAlign VclAlignLayout::AlignOf(const QWidget* w) const {
    for (const Entry& e : entries_)
        if (e.item->widget() == w) return e.align;
    return alNone;
}

// An item that comes in through Qt's general interface gets alNone, and setGeometry leaves it
// where it is.
void VclAlignLayout::addItem(QLayoutItem* item) { entries_.push_back({item, alNone}); }

QLayoutItem* VclAlignLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? entries_[size_t(index)].item : nullptr;
}

QLayoutItem* VclAlignLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = entries_[size_t(index)].item;
    entries_.erase(entries_.begin() + index);
    // Ownership passes to the caller; with the entry erased, the destructor no longer deletes the
    // item.
    return item;
}

int VclAlignLayout::count() const { return static_cast<int>(entries_.size()); }

QSize VclAlignLayout::sizeHint() const { return minimumSize(); }

QSize VclAlignLayout::minimumSize() const {
    // The room the fixed-size controls need around an empty client area.
    int w = 0, h = 0;
    for (const Entry& e : entries_) {
        QWidget* c = e.item->widget();
        if (!c || c->isHidden()) continue;
        // A 21 high top bar, a 19 high bottom bar and a 100 wide left panel give 100 x 40. The
        // client control adds nothing.
        if (e.align == alTop || e.align == alBottom) h += c->height();
        if (e.align == alLeft || e.align == alRight) w += c->width();
    }
    const QMargins m = contentsMargins();
    return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

void VclAlignLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    QRect r = rect.marginsRemoved(contentsMargins());
    auto place = [&](TAlign which) {
        for (const Entry& e : entries_) {
            QWidget* c = e.item->widget();
            if (e.align != which || !c || c->isHidden()) continue;
            switch (which) {
                case alTop:
                    c->setGeometry(r.left(), r.top(), r.width(), c->height());
                    r.setTop(r.top() + c->height());
                    break;
                case alBottom:
                    // QRect::bottom() is top + height - 1, hence the + 1. In a 100 high area from
                    // 0, bottom is 99 and a 19 high control starts at 81; the rest then ends at
                    // 80.
                    c->setGeometry(r.left(), r.bottom() + 1 - c->height(), r.width(), c->height());
                    r.setBottom(r.bottom() - c->height());
                    break;
                case alLeft:
                    c->setGeometry(r.left(), r.top(), c->width(), r.height());
                    r.setLeft(r.left() + c->width());
                    break;
                case alRight:
                    c->setGeometry(r.right() + 1 - c->width(), r.top(), c->width(), r.height());
                    r.setRight(r.right() - c->width());
                    break;
                // The remainder is not reduced here, so a second client control would get the same
                // rectangle.
                case alClient: c->setGeometry(r); break;
                case alNone: break;
            }
        }
    };
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) place(a);
}

void SetAlign(QWidget* w, TAlign align) {
    QWidget* parent = w->parentWidget();
    if (!parent) return;
    auto* layout = dynamic_cast<VclAlignLayout*>(parent->layout());
    if (!layout) layout = new VclAlignLayout(parent);
    layout->SetAlign(w, align);
}

}  // namespace lurax
