/*
 * Passes what the table's columns ask of the row editor on to a TLurGridEdit it refers to but does
 * not own; the calls for caret, mask, focus, position and F4 first test for a field editor and
 * without one do nothing or give 0 or false.
 */
#include "wki/qt/WkiEdytorSiatki.h"

#include "ui/OtworzPoKlawiszu.h"
#include "ui/grid/LurGridEdit.h"

namespace lurax {

// The list of descriptions grows on demand: with two in it, i = 3 makes it four long. It is handed
// back to the editor only when the text differs.
void TWkiEdytorSiatki::UstawPole(int i, const std::string& wartosc, const std::string& opis) {
    std::vector<std::string> opisy = edytor_.OpisPol();
    if (i >= static_cast<int>(opisy.size())) opisy.resize(static_cast<std::size_t>(i) + 1);
    if (opisy[static_cast<std::size_t>(i)] != opis) {
        opisy[static_cast<std::size_t>(i)] = opis;
        edytor_.SetOpisPol(std::move(opisy));
    }
    // The field being edited keeps what the user typed until it is left.
    if (edytor_.Editing() && i == edytor_.ActiveField && edytor_.FieldEditor()) {
        std::vector<std::string> w = edytor_.WartosciPol();
        w[static_cast<std::size_t>(i)] = wartosc;
        edytor_.SetWartosciPol(std::move(w));
        return;
    }
    edytor_.SetFieldValue(i, wartosc);
}

std::string TWkiEdytorSiatki::TekstPola() const { return edytor_.GetEditText(); }
void TWkiEdytorSiatki::UstawTekstPola(const std::string& tekst) { edytor_.SetEditText(tekst); }

int TWkiEdytorSiatki::Kursor() const { return edytor_.FieldEditor() ? edytor_.FieldEditor()->SelStart() : 0; }

void TWkiEdytorSiatki::UstawKursor(int pozycja) {
    // A selection of length 0 places the caret without marking any text.
    if (edytor_.FieldEditor()) edytor_.FieldEditor()->SetSel(pozycja, 0);
}

void TWkiEdytorSiatki::UstawMaske(const std::string& maska) {
    if (edytor_.FieldEditor()) edytor_.FieldEditor()->SetEditMask(maska);
}

bool TWkiEdytorSiatki::PoleMaFokus() const { return edytor_.FieldEditor() && edytor_.FieldEditor()->hasFocus(); }

void TWkiEdytorSiatki::BladPola(const std::string& komunikat) { edytor_.SetFieldError(komunikat); }

void TWkiEdytorSiatki::PrzesunPole(int piksele) {
    if (TCustomLurEdit* e = edytor_.FieldEditor()) {
        // The left edge moves and the width shrinks by the same amount, so the right edge stays
        // put: x 50 and width 100 moved by 20 become x 70 and width 80. The width does not go
        // below 10.
        e->move(e->x() + piksele, e->y());
        e->resize(std::max(10, e->width() - piksele), e->height());
    }
}

void TWkiEdytorSiatki::WyslijF4() {
    if (TCustomLurEdit* e = edytor_.FieldEditor()) KlawiszPoKlawiszu(e, Qt::Key_F4);
}

}  // namespace lurax
