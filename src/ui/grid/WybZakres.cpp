// TWybZakres: the list of levels, the sample with its brackets, keys and mouse.
#include "ui/grid/WybZakres.h"

#include "core/CpLiteral.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

namespace lurax {

namespace {

constexpr int kCharWidth = 11;  // the sample's cell: brackets and the list are laid out on it
constexpr int kItemHeight = 16;

}  // namespace

// The pattern " ....__" padded to 16 characters turns " 999-99-99-99-99" into " 999-99" and nine
// blanks. Lengths that differ give the sample back unchanged.
std::string ScalWzorZProbka(const std::string& pattern, const std::string& sample) {
    if (pattern.size() != sample.size()) return sample;
    std::string out = sample;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == ' ') out[i] = ' ';
    return out;
}

TWybZakres::TWybZakres(QWidget* parent) : QFrame(parent) {
    hide();
    setFocusPolicy(Qt::NoFocus);
    // It drops down over the window's labels: a see-through frame would mix them in.
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFont(VclFont("Courier New", 22, fsBold));
    list_ = new QListWidget(this);
    list_->setFont(VclFont("Arial", 16));
    list_->setCursor(Qt::PointingHandCursor);
    list_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    list_->setLineWidth(2);
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->installEventFilter(this);
    // Keys arrive at the list itself, but mouse events at its viewport, so both are filtered.
    list_->viewport()->installEventFilter(this);
    wiersze_ = {" 999-99-99-99-99", "____            |Katalogi", " ....__         |Rozdziały"_cp,
                " .......__.  ._ |Tablice", " ..........__.._|Kolumny"};
    Przebuduj();
}

void TWybZakres::SetWiersze(std::vector<std::string> lines) {
    wiersze_ = std::move(lines);
    Przebuduj();
}

std::string TWybZakres::Probka() const {
    return wiersze_.empty() || wiersze_[0].empty() ? std::string(" 201-01-01-01-00") : wiersze_[0];
}

// Takes the text before "|", or the whole line when there is none. Level 0 is the sample and gives
// an empty pattern, as does a level past the end; `paintEvent` relies on this when no row is
// selected.
std::string TWybZakres::Wzor(int level) const {
    if (level < 1 || level >= int(wiersze_.size())) return {};
    const std::string& line = wiersze_[static_cast<size_t>(level)];
    return line.substr(0, line.find('|'));
}

// Rows count from 0 and levels from 1, so row r belongs to `wiersze_[r + 1]`; -1 means no row is
// selected.
int TWybZakres::Wybrany() const { return list_->currentRow(); }

void TWybZakres::SetWybrany(int index) {
    // An empty list gives -1 here, which means no current row.
    list_->setCurrentRow(std::min(index, list_->count() - 1));
    update();
}

// Refills the list from `wiersze_` and sizes the list and the panel to their contents. Run after
// each change of the lines and again on every `Popup()`. The selected row is remembered first
// because clearing the list loses it; with none selected before, the clamp picks the first level.
void TWybZakres::Przebuduj() {
    const int keep = list_->currentRow();
    list_->clear();
    int widest = 0;
    const QFontMetrics fm(list_->font());
    for (size_t i = 1; i < wiersze_.size(); ++i) {
        const std::string& line = wiersze_[i];
        const size_t bar = line.find('|');
        const std::string label = bar == std::string::npos ? std::string() : line.substr(bar + 1);
        // The number in front is the digit key that picks this level in `eventFilter`.
        const QString text = QString::number(i) + " - " + ToQJednaLinia(label);
        // Passing the list as parent appends the item and gives the list ownership; `clear()`
        // deletes it.
        auto* item = new QListWidgetItem(text, list_);
        item->setSizeHint(QSize(0, kItemHeight));
        widest = std::max(widest, fm.horizontalAdvance(text));
    }
    const int n = list_->count();
    // The list stands to the right of the sample: 16 characters take 16 * 11 = 176 pixels from x
    // 6, and the list starts at 176 + 15 = 191. Its height holds every row plus the 2-pixel frame
    // above and below, which matters because both scroll bars are off.
    list_->setGeometry(int(Probka().size()) * kCharWidth + 15, 25, widest + 10 + 2 * list_->lineWidth(),
                       n * kItemHeight + 4);
    resize(list_->geometry().right() + 1 + 8, list_->geometry().bottom() + 1 + 8);
    if (n > 0) list_->setCurrentRow(std::clamp(keep, 0, n - 1));
    update();
}

void TWybZakres::Popup() {
    Przebuduj();
    // Must be read before the list takes the focus. A focus already inside the panel is not
    // remembered, so a second `Popup()` keeps the control to which `Zwin()` returns.
    if (QWidget* f = QApplication::focusWidget(); f && f != list_ && !isAncestorOf(f)) poprzedni_ = f;
    raise();
    show();
    list_->setFocus();
    if (OnEnter) OnEnter(this);
}

void TWybZakres::Akceptuj() {
    Zwin();
    if (OnAkceptuj) OnAkceptuj(this);
}

void TWybZakres::Anuluj() {
    Zwin();
    if (OnAnuluj) OnAnuluj(this);
}

// Hidden before its owner hears of the choice, so that the owner lays out its hints and focus
// for a window without it; the keyboard goes back where it was, not to the next control in the
// chain, which is where hiding the list that holds it would leave it.
void TWybZakres::Zwin() {
    hide();
    if (poprzedni_ && poprzedni_->isVisible() && poprzedni_->isEnabled()) poprzedni_->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------------------------ painting
void TWybZakres::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setFont(font());
    const std::string sample = Probka();
    const QFontMetrics fm(font());
    auto drawCells = [&](const std::string& text) {
        const QString q = ToQJednaLinia(text);
        for (int i = 0; i < q.size(); ++i)
            p.drawText(QRect(6 + i * kCharWidth, 6, kCharWidth, fm.height()), Qt::AlignCenter, QString(q[i]));
    };
    p.setPen(ToQColor(clGrayText));
    const int selected = Wybrany();
    const std::string pattern = Wzor(selected + 1);
    // The merged sample replaces the grey one where a level is chosen.
    if (selected >= 0 && pattern.size() == sample.size()) {
        p.fillRect(QRect(6, 6, int(sample.size()) * kCharWidth, fm.height()), palette().window());
        p.setPen(ToQColor(clWindowText));
        drawCells(ScalWzorZProbka(pattern, sample));
    } else {
        drawCells(sample);
    }
    p.setPen(ToQColor(clWindowText));
    const int listLeft = list_->x();
    for (int r = 1; r < int(wiersze_.size()); ++r) {
        const std::string w = Wzor(r);
        for (size_t i = 0; i < w.size(); ++i) {
            // Each run of "_" gets its own bracket under the sample, with a line down and across
            // to the level's row in the list; a pattern with two separate runs gets two brackets
            // leading to the same row.
            if (w[i] != '_') continue;
            size_t j = i;
            while (j + 1 < w.size() && w[j + 1] == '_') ++j;
            // For " ....__" at level 2 the run is i = 5 to j = 6: from 6 * 11 - 4 = 62 to 8 * 11 -
            // 6 = 82, the middle at 72, and down to 2 * 16 - 6 + 24 = 50, about the middle of the
            // second row.
            const int from = int(i + 1) * kCharWidth - 4, to = int(j + 2) * kCharWidth - 6;
            const int mid = (from + to) / 2, down = r * kItemHeight - 6 + 24;
            p.drawLine(from, 24, to, 24);
            p.drawLine(mid, 24, mid, down);
            p.drawLine(mid, down, listLeft, down);
            // Continues after the run, which would otherwise get a shorter bracket from each of
            // its characters.
            i = j;
        }
    }
}

// ------------------------------------------------------------------------------ keys and mouse
bool TWybZakres::eventFilter(QObject* watched, QEvent* e) {
    if (watched != list_ && watched != list_->viewport()) return QFrame::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // The keypad modifier is not among those tested, so Enter on the keypad accepts as
            // well.
            const bool plain = !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && plain) {
                Akceptuj();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                Anuluj();
                return true;
            }
            if (k->key() >= Qt::Key_1 && k->key() <= Qt::Key_9) {
                const int index = k->key() - Qt::Key_1;
                // A digit beyond the last level does nothing, but is still swallowed.
                if (index < list_->count()) {
                    SetWybrany(index);
                    // Painted at once, because `Akceptuj()` hides the panel straight away and an
                    // ordinary `update()` would come too late to show the picked level.
                    repaint();
                    Akceptuj();
                }
                return true;
            }
            if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
                const int step = k->key() == Qt::Key_Up ? -1 : 1;
                if (list_->count() > 0)
                    list_->setCurrentRow(std::clamp(list_->currentRow() + step, 0, list_->count() - 1));
                update();
                return true;
            }
            return false;
        }
        case QEvent::MouseMove:
            if (QListWidgetItem* it = list_->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint())) {
                // The row under the pointer becomes the selected one, so the release of the button
                // only has to accept it.
                list_->setCurrentItem(it);
                update();
            }
            return true;
        case QEvent::MouseButtonRelease: Akceptuj(); return true;
        case QEvent::MouseButtonPress: update(); return false;
        case QEvent::FocusOut:
            // Leaving the panel hides it (a pop-up of ours keeps it).
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && isVisible()) {
                // Plain `hide()` and not `Zwin()`: the user has moved the focus elsewhere, and
                // `Zwin()` would pull it back to the earlier control.
                hide();
                if (OnExit) OnExit(this);
            }
            return false;
        default: return false;
    }
}

}  // namespace lurax
