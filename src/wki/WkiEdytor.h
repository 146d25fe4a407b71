// What the columns of an investment cost table need of the grid's row editor: the values and
// descriptions of its fields, the text, caret and mask of the field being edited, the error
// balloon and a few moves. The window binds it to the grid's row editor; tests script it.
// Main thread only.
#pragma once

#include <string>

namespace lurax {

class IWkiEdytor {
public:
    virtual ~IWkiEdytor() = default;
    // Entry i of the editor's field values and descriptions; the field shows them at once.
    virtual void UstawPole(int i, const std::string& wartosc, const std::string& opis) = 0;
    // The field being edited.
    virtual std::string TekstPola() const = 0;
    virtual void UstawTekstPola(const std::string& tekst) = 0;
    virtual int Kursor() const = 0;  // characters before the caret
    virtual void UstawKursor(int pozycja) = 0;
    virtual void UstawMaske(const std::string& maska) = 0;  // the kit's mask grammar
    virtual bool PoleMaFokus() const = 0;
    // The error balloon of the field (the editor stays in it).
    virtual void BladPola(const std::string& komunikat) = 0;
    // Moves the field editor right by that many pixels.
    virtual void PrzesunPole(int piksele) = 0;
    // Posts an F4 key-down to the field editor (it opens the field's chooser).
    virtual void WyslijF4() = 0;
};

// Key codes the columns look at.
inline constexpr int kWkiKlawiszF4 = 0x73;
inline constexpr unsigned kWkiShift = 1, kWkiAlt = 2, kWkiCtrl = 4;

}  // namespace lurax
