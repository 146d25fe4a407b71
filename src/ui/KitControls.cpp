/*
 * Builds panels, labels and buttons with their frame, palette, font and focus settings already
 * made. Each control is a child of the given parent, which then deletes it; with a null parent the
 * caller owns it.
 */
#include "ui/KitControls.h"

#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPushButton>

namespace lurax {

QFrame* KitPanel(QWidget* parent, QFrame::Shadow shadow, std::optional<TColor> background) {
    auto* p = new QFrame(parent);
    p->setFrameShape(shadow == QFrame::Plain ? QFrame::NoFrame : QFrame::Panel);
    p->setFrameShadow(shadow);
    p->setLineWidth(1);
    if (background) {
        // A child widget does not fill its own background by default, so without this the palette
        // colour would not show.
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, ToQColor(*background));
        p->setPalette(pal);
    }
    return p;
}

void SetTextColor(QWidget* w, TColor color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    w->setPalette(pal);
}

QLabel* KitLabel(QWidget* parent, const std::string& text, const QFont& font, TColor color) {
    auto* l = new QLabel(ToQLinie(text), parent);
    // The default format guesses, and would render a text such as "<b>x</b>" as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    SetTextColor(l, color);
    return l;
}

QPushButton* KitButton(QWidget* parent, const std::string& caption, const std::string& hint) {
    auto* b = new QPushButton(ToQLinie(caption), parent);
    b->setAutoDefault(false);
    if (!hint.empty()) b->setToolTip(ToQLinie(hint));
    return b;
}

}  // namespace lurax
