#include "ui/edit/OdmowaSymbolu.h"

#include "core/CpLiteral.h"
#include "ui/edit/LurEdit.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace lurax {

std::string OdmowaLiterySymbolu() { return "W symbolu kosztorysu tylko litery A-Z (bez polskich) i cyfry"_cp; }

void TylkoLiteryAsciiWSymbolu(TCustomLurEdit& edit) {
    TCustomLurEdit* pole = &edit;
    // One balloon at a time: a second refused letter replaces the first one's.
    auto dymek = std::make_shared<QPointer<TErrorPopup>>();
    edit.OnKeyPress = [pole, dymek](QObject*, char& c) {
        if (static_cast<unsigned char>(c) < 0x80) return;
        c = 0;
        QApplication::beep();
        if (*dymek) delete dymek->data();
        *dymek = new TErrorPopup(pole, 5, OdmowaLiterySymbolu());
    };
}

}  // namespace lurax
