// TLurGridEdit: painting the strip, its fields and the open field's box.
#include "ui/grid/LurGridEdit.h"

#include "core/CpLiteral.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QPainter>

namespace lurax {

// Paints the strip in layers: the background and frame, then field by field a dividing line and
// the content drawn by PaintField, with x advancing by each grid column's width. The field being
// edited gets a framed box, and the others show the text of TekstPola unless the window's handlers
// take over. An exception out of one field is swallowed there, so the fields after it are still
// drawn. Without a grid there are no widths to go by, and only a notice appears.
void TLurGridEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.fillRect(rect(), ToQColor(Colors.Background));
    p.setPen(ToQColor(Colors.Frame));
    p.setBrush(ToQColor(Colors.Background));
    p.drawRect(0, 0, width() - 1, baseHeight_ - 1);
    if (!grid_) {
        p.setPen(ToQColor(Colors.Text));
        p.drawText(QRect(2, 3, width() - 4, height() - 3), Qt::AlignLeft | Qt::AlignTop,
                   ToQ("Ustaw własność 'Grid'"_cp));
        return;
    }
    int x = 0;
    for (int i = 0; i < FieldCount(); ++i) {
        const int w = FieldWidth(i);
        if (i > 0 && x < width() - 1) {
            p.setPen(ToQColor(Colors.VertLines));
            p.drawLine(x, 1, x, baseHeight_ - 2);
        }
        try {
            PaintField(p, i, x);
        } catch (...) {
            // A window's paint handler failing must not stop the rest of the strip.
        }
        x += w;
    }
}

QString TLurGridEdit::TekstPola(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= wartosciPol_.size()) return {};
    const std::string& wartosc = wartosciPol_[static_cast<size_t>(index)];
    return PolaKoduWewn.count(index) ? ToQKodWewnJednaLinia(wartosc) : ToQJednaLinia(wartosc);
}

void TLurGridEdit::PaintField(QPainter& p, int index, int x) {
    const int w = FieldWidth(index);
    // Both corners are inclusive and column x is left to the dividing line: at x = 0 and w = 51
    // the field covers 1 to 50, and the next line falls on 51.
    const QRect field(QPoint(x + 1, 1), QPoint(x + w - 1, baseHeight_ - 2));
    p.save();
    // Restores the painter on the early return and when a handler throws, so no pen, brush or clip
    // leaks into the next field.
    struct Restore {
        QPainter& p;
        ~Restore() { p.restore(); }
    } restore{p};
    if (editing_ && index == ActiveField) {
        p.fillRect(field, ToQColor(Colors.Background));
        p.setPen(ToQColor(Colors.Frame));
        p.setBrush(ToQColor(Colors.BackEdit));
        QRect box;
        // A control that has grown past the resting height gets a box as tall as the whole strip.
        if (editor_ && editor_->height() > baseHeight_) {
            box = QRect(QPoint(x, 0), QPoint(x + w, height() - 2));
        } else {
            // The box follows a control narrower than its column but never crosses the field's
            // right edge.
            const int right = editor_ ? std::min(editor_->geometry().right() + 2, x + w - 1) : x + w - 1;
            box = QRect(QPoint(x + 1, 1), QPoint(right, baseHeight_ - 2));
        }
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(ToQColor(Colors.TextEdit));
        if (OnPaintEdit) OnPaintEdit(this, p, index, box, x, 3);
        return;
    }
    p.fillRect(field, ToQColor(Colors.Background));
    p.setPen(ToQColor(Colors.Text));
    // In a new row the fields after the active one stay blank, unless OnPaintBefore sets the flag
    // back.
    bool doDefault = !(newRowMode_ && editing_ && index > ActiveField);
    if (OnPaintBefore) OnPaintBefore(this, p, index, field, x, 3, doDefault);
    if (doDefault && static_cast<size_t>(index) < wartosciPol_.size()) {
        const QString text = TekstPola(index);
        // The text rectangle below starts after the margin yet is w wide, so only the clip keeps
        // long text out of the next field.
        p.setClipRect(field);
        const TOpisPola opis = CzytajOpisPola(opisPol_[static_cast<size_t>(index)]);
        const int textTop = 3, textHeight = baseHeight_ - 3;
        if (opis.Kind == 'L')
            p.drawText(QRect(x, textTop, w - Margines, textHeight), Qt::AlignRight | Qt::AlignTop, text);
        else p.drawText(QRect(x + Margines + 1, textTop, w, textHeight), Qt::AlignLeft | Qt::AlignTop, text);
        p.setClipping(false);
    }
    if (OnPaintAfter) OnPaintAfter(this, p, index, field, x, 3);
}

}  // namespace lurax
