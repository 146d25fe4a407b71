// The common ground of the price-list windows that edit rows in place.
#include "prices/qt/uCenOknoEdycji.h"

#include "catalogs/dataset/DataSet.h"
#include "ui/ProgramKonczy.h"
#include "ui/grid/LurGridEdit.h"

#include <QApplication>

namespace lurax {

bool TCenOknoEdycji::Edycja() const { return editor && editor->isVisible(); }

void TCenOknoEdycji::bPoprawClick() {
    if (Edycja() || !ZbiorWierszy().Active()) return;
    ZbiorWierszy().Refresh();
    if (ZbiorWierszy().IsEmpty()) return;
    OtworzEdytor(false);
}

void TCenOknoEdycji::bDodajClick() {
    if (Edycja() || !ZbiorWierszy().Active()) return;
    OtworzEdytor(true);
}

void TCenOknoEdycji::FormKeyDown(int& key, TShiftState shift) {
    if (klawisze_.Obsluz(QApplication::focusWidget(), key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TCenOknoEdycji::hbCancel(QObject* sender) {
    if (Edycja()) {
        editor->NextField = -1;
        editor->Cancel();
        return;
    }
    TLurForm::hbCancel(sender);
}

bool TCenOknoEdycji::FormCloseQuery() {
    // An open editor ends first; the window stays unless the program is going down.
    if (Edycja()) {
        editor->Cancel();
        if (!ProgramKonczy()) return false;
    }
    return true;
}

}  // namespace lurax
