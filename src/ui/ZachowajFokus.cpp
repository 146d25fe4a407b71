#include "ui/ZachowajFokus.h"

#include "ui/uLurForm.h"

#include <QApplication>
#include <QTimer>

namespace lurax {

bool FokusWInnymOknie(const TLurForm& form) {
    QWidget* fokus = QApplication::focusWidget();
    if (!fokus || fokus == &form || form.isAncestorOf(fokus) || !fokus->isVisible()) return false;
    const TLurForm* inne = TLurForm::FormOf(fokus);
    return inne && inne != &form && inne->isVisible();
}

TZachowajFokus::TZachowajFokus() : kontrolka_(QApplication::focusWidget()) {}

TZachowajFokus::~TZachowajFokus() {
    auto przywroc = [k = kontrolka_] {
        if (k && k->isVisible() && k->isEnabled() && QApplication::focusWidget() != k)
            k->setFocus(Qt::OtherFocusReason);
    };
    przywroc();
    // A window that answers by posting its look update would take the keyboard after this.
    if (kontrolka_) QTimer::singleShot(0, kontrolka_.data(), przywroc);
}

}  // namespace lurax
