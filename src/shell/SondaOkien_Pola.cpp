/*
 * Lists the writable text fields of the window that holds the keyboard, and the Alt letters that
 * several of its controls share. Both reports start from the focused widget, resolve it to its
 * form or top-level window, and walk that window's descendants, keeping just the visible, enabled
 * ones that resolve to the same window. Nothing is cached, so each call describes the widgets as
 * they are at that moment. The answer is "brak" when there is no such window or nothing to list.
 */
#include "shell/SondaOkien_Pola.h"

#include "ui/KlawiszAlt.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/uLurForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace lurax {

namespace {

// The kit's form a control lives in, else its top-level window (a dialog over a form is a
// window of its own).
const QWidget* FormaPolaSondy(const QWidget* w) {
    if (const TLurForm* f = TLurForm::FormOf(const_cast<QWidget*>(w))) return f;
    return w ? w->window() : nullptr;
}

// A line edit that is part of another control (a combo box's, a spin box's, the memo form of a
// text field) is typed into through that control.
bool CzescInnejKontrolki(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    // Only the direct parent is examined, so an edit nested deeper inside such a control still
    // counts as a field of its own.
    return qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
           dynamic_cast<const TCustomLurEdit*>(p);
}

// Gives the kind and sets najdluzszy to the length limit, where 0 means no limit is reported. The
// specific classes are tested before the general ones, and whatever matches none of them is called
// "memo".
std::string RodzajPola(const QWidget* w, int& najdluzszy) {
    najdluzszy = 0;
    if (const auto* l = dynamic_cast<const TLurLiczba*>(w))
        return "liczba " + std::to_string(l->PrzedPrzecinkiem()) + " " + std::to_string(l->PoPrzecinku()) + " " +
               (l->Ujemne() ? "1" : "0");
    if (const auto* e = dynamic_cast<const TCustomLurEdit*>(w)) {
        najdluzszy = std::max(e->MaxLength(), 0);
        if (e->IsMasked()) return "maska " + e->EditMask();
        if (const auto* t = dynamic_cast<const TLurTekst*>(w); t && t->Memo()) return "memo";
        return "tekst";
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        // 32767 is QLineEdit's default maximum, so it is reported as 0, while a limit of 40 stays
        // 40.
        najdluzszy = e->maxLength() < 32767 ? e->maxLength() : 0;
        return "tekst";
    }
    return "memo";
}

QString TekstPolaSondy(const QWidget* w) {
    QString s = dynamic_cast<const TCustomLurEdit*>(w)   ? dynamic_cast<const TCustomLurEdit*>(w)->EditText()
                : qobject_cast<const QLineEdit*>(w)      ? qobject_cast<const QLineEdit*>(w)->text()
                : qobject_cast<const QPlainTextEdit*>(w) ? qobject_cast<const QPlainTextEdit*>(w)->toPlainText()
                                                         : QString();
    // Each field must stay on one line of the answer, so "a\nb" is reported as "a b".
    for (QChar& c : s)
        if (c == u'\n' || c == u'\r') c = u' ';
    return s;
}

bool PoleDoPisania(const QWidget* w, const QWidget* okno) {
    // findChildren also returns widgets of forms and dialogs nested under this window; comparing
    // the resolved form leaves those out.
    if (!w->isVisible() || !w->isEnabled() || FormaPolaSondy(w) != okno) return false;
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly() && !CzescInnejKontrolki(w) &&
               !(dynamic_cast<const TCustomLurEdit*>(w) && dynamic_cast<const TCustomLurEdit*>(w)->GridEditHost());
    const auto* m = qobject_cast<const QPlainTextEdit*>(w);
    return m && !m->isReadOnly() && !CzescInnejKontrolki(w);
}

}  // namespace

std::string PolaOknaZFokusem() {
    const QWidget* fokus = QApplication::focusWidget();
    const QWidget* okno = FormaPolaSondy(fokus);
    if (!okno) return "brak\n";
    std::string s;
    int numer = 0;
    for (const QWidget* w : okno->findChildren<QWidget*>()) {
        if (!PoleDoPisania(w, okno)) continue;
        // Named fields are counted too: an unnamed field after two named ones is "#3".
        ++numer;
        int najdluzszy = 0;
        const std::string rodzaj = RodzajPola(w, najdluzszy);
        // A composite field may pass focus to an inner widget through its focus proxy; it then
        // counts as focused itself.
        const bool maFokus = fokus == w || (fokus && w->isAncestorOf(fokus) && w->focusProxy() == fokus);
        // A field without a name is known by its place among the window's fields.
        const std::string nazwa =
            w->objectName().isEmpty() ? "#" + std::to_string(numer) : w->objectName().toStdString();
        const QPoint srodek = w->mapToGlobal(w->rect().center());
        s += nazwa + "|" + rodzaj + "|" + std::to_string(najdluzszy) + "|" + (maFokus ? "1" : "0") + "|" +
             std::to_string(srodek.x()) + " " + std::to_string(srodek.y()) + "|" + TekstPolaSondy(w).toStdString() +
             "\n";
    }
    return s.empty() ? "brak\n" : s;
}

std::string WspolneLiteryOkna() {
    const QWidget* okno = FormaPolaSondy(QApplication::focusWidget());
    if (!okno) return "brak\n";
    std::map<QString, std::vector<const QWidget*>> litery;
    for (const QWidget* w : okno->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || FormaPolaSondy(w) != okno) continue;
        QString tekst;
        // A label's letter leads to its buddy, so a label without an enabled buddy leaves tekst
        // empty and yields no key.
        if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy() && l->buddy()->isEnabled())
            tekst = l->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) tekst = b->text();
        const QKeySequence k = QKeySequence::mnemonic(tekst);
        // Labels "&Nazwa" and "&Nowy" both give Alt+N and so land in the same list.
        if (!k.isEmpty()) litery[k.toString()].push_back(w);
    }
    auto nazwa = [](const QWidget* w) {
        return w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString();
    };
    std::string s;
    for (const auto& [k, kontrolki] : litery) {
        if (kontrolki.size() < 2) continue;
        const QWidget* dostaje = KontrolkaZKlawiszemAlt(*okno, QKeySequence(k));
        // The control that gets the key comes first, or "-" when there is none, followed by the
        // others sharing it.
        s += k.toLower().toStdString() + "|" + (dostaje ? nazwa(dostaje) : std::string("-"));
        for (const QWidget* w : kontrolki)
            if (w != dostaje) s += "|" + nazwa(w);
        s += "\n";
    }
    return s.empty() ? "brak\n" : s;
}

}  // namespace lurax
