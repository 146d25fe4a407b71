// The estimate window's services from the program around it, and the plain things done
// without them.
#include "estimate/qt/uKosztorys_Uslugi.h"

#include "ui/WindowFactory.h"

#include <QMenu>

namespace lurax {

TUslugiKosztorysu& UslugiKosztorysu() {
    static TUslugiKosztorysu uslugi;
    return uslugi;
}

QAction* WybierzZMenu(QMenu* menu, QPoint punkt) {
    if (UslugiKosztorysu().WyborMenu) return UslugiKosztorysu().WyborMenu(menu, punkt);
    return menu->exec(punkt);
}

bool KlasaOknaDostepna(const std::string& klasa) { return WindowFactory().Jest(klasa); }

}  // namespace lurax
