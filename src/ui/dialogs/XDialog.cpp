/*
 * Builds a dialog frame with a content area above a hint bar. The bar's accept and cancel
 * callbacks run the virtual Akceptuj and Anuluj inside a guard that passes exceptions to the
 * application's handler. Enter and Esc call the same callbacks, so overriding the virtual methods
 * covers both button and keyboard.
 */
#include "ui/dialogs/XDialog.h"

#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>

namespace lurax {

namespace {
constexpr int kWysokoscPaska = 24;
}

TXDialog::TXDialog(QWidget* parent) : QDialog(parent), hb(new THintBar(this)), tresc_(new QWidget(this)) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    hb->SetHelpButton(false);
    hb->SetBtnWidth(80);
    hb->SetTextAccept("OK");
    hb->SetTextCancel("Anuluj");
    hb->OnAccept = [this](QObject*) { Bezpiecznie([this] { Akceptuj(); }); };
    hb->OnCancel = [this](QObject*) { Bezpiecznie([this] { Anuluj(); }); };
}

void TXDialog::SetCaption(const std::string& text) { setWindowTitle(ToQJednaLinia(text)); }

void TXDialog::UstawRozmiar(int width, int height) { setFixedSize(width, height); }

void TXDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The bar keeps its fixed height and the content takes the rest: a height of 300 leaves 276.
    tresc_->setGeometry(0, 0, width(), height() - kWysokoscPaska);
    hb->setGeometry(0, height() - kWysokoscPaska, width(), kWysokoscPaska);
}

void TXDialog::keyPressEvent(QKeyEvent* e) {
    // Enter and Esc belong to the hint bar, not to a default button.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Called without a check, so code that replaces this callback must leave a callable
            // one.
            hb->OnAccept(this);
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            hb->OnCancel(this);
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void TXDialog::Bezpiecznie(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

}  // namespace lurax
