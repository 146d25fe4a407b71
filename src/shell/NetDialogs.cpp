/*
 * Decides character by character what the login and proxy edits take. DozwolonyKlawisz tests keys
 * as they are typed and FiltrujWklejone cleans the text after an edit, both by the same
 * DozwolonyZnak rules. Two small helpers open a web page and minimize the main window from a
 * dialog.
 */
#include "shell/NetDialogs.h"

#include "core/ext_System.h"
#include "shell/uMain.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cstring>

namespace lurax {

bool DozwolonyZnak(char c, TRodzajPolaSieci rodzaj) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 128) return false;
    const bool cyfra = c >= '0' && c <= '9';
    if (rodzaj == TRodzajPolaSieci::Port) return cyfra;
    // strchr also finds the terminating zero of its list, so a zero character must be ruled out
    // first.
    if (cyfra || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c && std::strchr("-.@_", c))) return true;
    return rodzaj == TRodzajPolaSieci::Haslo && c && std::strchr(" !#$%&()*,;^", c);
}

bool DozwolonyZnak(char16_t ch, TRodzajPolaSieci rodzaj) {
    if (rodzaj == TRodzajPolaSieci::Nazwa) return ch >= 32 && ch != 127 && ch != u':' && ZnakZachowany(ch);
    // The range is tested before narrowing: U+0141 cut to eight bits would be 0x41 and pass as
    // "A".
    return ch < 128 && DozwolonyZnak(static_cast<char>(ch), rodzaj);
}

bool DozwolonyKlawisz(const QKeyEvent* k, TRodzajPolaSieci rodzaj) {
    const QString text = k->text();
    if (text.isEmpty()) return true;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    for (const QChar ch : text) {
        if (ch.unicode() < 32 || ch.unicode() == 127) continue;  // backspace, tab, enter, esc
        if (!DozwolonyZnak(ch.unicode(), rodzaj)) return false;
    }
    return true;
}

void FiltrujWklejone(QLineEdit* edit, TRodzajPolaSieci rodzaj, std::function<void()> poOdmowie) {
    // textEdited comes only from the user's edits, so the setText below does not call this again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, rodzaj, poOdmowie](const QString& text) {
        QString clean;
        for (const QChar ch : text)
            if (DozwolonyZnak(ch.unicode(), rodzaj)) clean += ch;
        if (clean == text) return;
        edit->setText(clean);
        if (poOdmowie) poOdmowie();
    });
}

bool OtworzStrone(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    return ShellOpen(url);
}

void MinimalizujAplikacje(QWidget* dialog) {
    if (TMainForm* main = MainForm()) {
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
        main->showMinimized();
    }
}

}  // namespace lurax
