// TPageControl: the tab bar's accelerators go through the page control's rule.
#include "ui/ComCtrlsFix.h"

#include <QKeySequence>
#include <QShortcutEvent>
#include <QTabBar>

namespace lurax {

namespace {

// The letter after the single "&" of a caption ("&&" is a literal ampersand).
QChar Accelerator(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Qt's tab bar grabs Alt+letter for every caption with an accelerator; its shortcut events
// come here instead of switching the page unconditionally.
class TPageTabBar : public QTabBar {
public:
    TPageTabBar(TPageControl* owner) : QTabBar(owner), owner_(owner) {}

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return QTabBar::event(e);
        const QKeySequence key = static_cast<QShortcutEvent*>(e)->key();
        if (key.isEmpty()) return true;
        const QKeyCombination c = key[0];
        if (!(c.keyboardModifiers() & Qt::AltModifier)) return true;
        const QString text = QKeySequence(c.key()).toString();
        if (text.size() == 1) owner_->DialogChar(text[0]);
        return true;
    }

private:
    TPageControl* owner_;
};

}  // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) { setTabBar(new TPageTabBar(this)); }

bool TPageControl::DialogChar(QChar ch) {
    const QChar want = ch.toUpper();
    for (int i = 0; i < count(); ++i) {
        if (Accelerator(tabText(i)) != want) continue;
        if (!CanChange() || !isTabVisible(i) || i == currentIndex()) continue;
        setCurrentIndex(i);
        Change();
        return true;
    }
    return false;
}

}  // namespace lurax
