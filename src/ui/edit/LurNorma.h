// The field for the symbol of a catalogue norm: X999-99-99-99-99 (catalogue part, chapter,
// table, column, table variant, column variant) and, where users' own norms are allowed, a
// trailing "+". The mask enforces the layout, the first character is restricted, a finished
// symbol gets its default variants, and an incomplete one is refused in a balloon that names
// the missing part and draws the layout with brackets under its parts. The rules are plain
// functions below (any thread); the widget is for the main (GUI) thread only.
#pragma once

#include "ui/edit/LurEdit.h"

#include <string>
#include <string_view>

namespace lurax {

struct TNormaOpcje {
    bool EdycjaWariantow = true;     // the variants can be typed; otherwise they show ".."
    bool DozwolonyFragment = false;  // an incomplete symbol (a search fragment) is accepted
    bool Plus = false;               // a 17th position for "+"
    bool TylkoScalone = false;       // the first character is the fixed letter A
    bool TylkoWykopy = false;        // the catalogue part is the fixed text A300
};

std::string NormaMaska(const TNormaOpcje& o);
// The hint every message about a missing part ends with (balloon lines, cp1250).
std::string NormaPodpowiedz(bool plus);

// Completes a typed symbol (edit text with blanks "_"). Refused (Ok false, `Komunikat` the
// balloon's text) only for an incomplete symbol in a focused field without fragments.
struct TNormaOcena {
    bool Ok = false;
    std::string Tekst;
    std::string Komunikat;
};
TNormaOcena OcenSymbolNormy(std::string_view editText, const TNormaOpcje& o, bool focused);

class TLurNorma : public TCustomLurEdit {
public:
    explicit TLurNorma(QWidget* parent = nullptr);

    const TNormaOpcje& Opcje() const { return opcje_; }
    bool EdycjaWariantow() const { return opcje_.EdycjaWariantow; }
    void SetEdycjaWariantow(bool value);
    bool DozwolonyFragment() const { return opcje_.DozwolonyFragment; }
    void SetDozwolonyFragment(bool value);
    bool Plus() const { return opcje_.Plus; }
    void SetPlus(bool value);
    bool TylkoScalone() const { return opcje_.TylkoScalone; }
    void SetTylkoScalone(bool value);
    bool TylkoWykopy() const { return opcje_.TylkoWykopy; }
    void SetTylkoWykopy(bool value);  // True also sets TylkoScalone
    const std::string& Podpowiedz() const { return podpowiedz_; }

    void ValidateEdit() override;

protected:
    void KeyPress(char16_t& ch) override;
    void FocusIn() override;
    void FocusOut() override;

private:
    void Przebuduj();
    TNormaOpcje opcje_;
    std::string podpowiedz_;
    bool focused_ = false;
};

}  // namespace lurax
