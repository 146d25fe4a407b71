// What the login and proxy dialogs share: the keys their edits accept, opening a web page
// and minimizing the whole program from a dialog. Main (GUI) thread only.
#pragma once

#include <functional>
#include <string>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace lurax {

enum class TRodzajPolaSieci { Login, Haslo, Port, Nazwa };

// Login: A-Z, a-z, digits, "-", ".", "@", "_"; password: also the blank and
// "!#$%&()*,;^"; port: digits. Characters above 127 never.
bool DozwolonyZnak(char c, TRodzajPolaSieci rodzaj);
// As above; a name (the proxy's user) takes every character a program text keeps, Polish
// letters included, but ":", which would end the name where the password is put after it.
bool DozwolonyZnak(char16_t ch, TRodzajPolaSieci rodzaj);
// Keys that type no character (backspace, tab, arrows, shortcuts) always pass.
bool DozwolonyKlawisz(const QKeyEvent* k, TRodzajPolaSieci rodzaj);
// Text pasted into the edit loses the characters the edit does not accept; `poOdmowie` is
// told when some were dropped.
void FiltrujWklejone(QLineEdit* edit, TRodzajPolaSieci rodzaj, std::function<void()> poOdmowie = {});

// Opens an http or https address in the user's browser; any other address is refused.
bool OtworzStrone(const std::string& url);

// A dialog's minimize command minimizes the main window (the whole program).
void MinimalizujAplikacje(QWidget* dialog);

}  // namespace lurax
