// How code without windows reaches the user: every message box and question goes through
// one installed prompter. The shell installs the real boxes; tests install a scripted one.
// Without a prompter a box is written to stderr and a question is answered "Anuluj".
// Main thread only.
#pragma once

#include <string>

namespace lurax {

// Kinds of box (add kAutoClose to close it by itself after 3 seconds).
enum : int { mbInfo = 1, mbError = 2, mbQuestion = 3, mbConfirm = 4, mbPlain = 5, mbAutoClose = 0x10 };
// Buttons and the modal results they give.
enum : int { mbTak = 1, mbOk = 2, mbPowtorz = 4, mbNie = 8, mbAnuluj = 0x10, mbExtra = 0x200 };
enum : int { mrTak = 1, mrAnuluj = 2, mrExtra = 5, mrNie = 7, mrOk = 1 };

class IPrompter {
public:
    virtual ~IPrompter() = default;
    // Texts are cp1250. Returns the modal result of the button pressed.
    virtual int PokazOkienko(const std::string& caption, const std::string& text, int kind, int buttons) = 0;
    // An information box with a button that switches the note off (clears `show`).
    virtual void OkienkoInfoRaz(bool& show, const std::string& text);
    // A box whose extra button (mbExtra) carries the caller's caption and width; a prompter
    // that cannot label it shows the box with its own caption for that button.
    virtual int PokazOkienkoZPrzyciskiem(const std::string& caption, const std::string& text, int kind, int buttons,
                                         const std::string& extraCaption, int extraWidth);
};

void SetPrompter(IPrompter* prompter);  // nullptr: the stderr fallback
IPrompter* Prompter();

int PokazOkienko(const std::string& caption, const std::string& text, int kind, int buttons);
int PokazOkienkoZPrzyciskiem(const std::string& caption, const std::string& text, int kind, int buttons,
                             const std::string& extraCaption, int extraWidth);
void OkienkoBlad(const std::string& caption, const std::string& text);
void OkienkoInfo(const std::string& caption, const std::string& text);
bool OkienkoTakNie(const std::string& caption, const std::string& text);
void OkienkoInfoRaz(bool& show, const std::string& text);

}  // namespace lurax
