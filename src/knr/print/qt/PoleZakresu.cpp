/*
 * Builds the symbol range part of the printout dialogs and checks what was typed there. The
 * widgets are created under the group and the window given, which own them as Qt parents. A dialog
 * should call UzupelnijKoniecZakresu before ZakresZKatalogiem, because the check refuses an end
 * left blank.
 */
#include "knr/print/qt/PoleZakresu.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "ui/okienko.h"
#include "ui/KitControls.h"
#include "ui/edit/LurNorma.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QGroupBox>
#include <QLabel>

namespace lurax {

QGroupBox* GrupaZakresu(QWidget* okno, int y, int wysokosc) {
    auto* zakres = new QGroupBox(ToQ(" Zakres symboli: "), okno);
    zakres->setFont(VclFont("MS Sans Serif", 11, fsBold));
    zakres->setGeometry(8, y, 252, wysokosc);
    return zakres;
}

TLurNorma* PoleZakresu(QGroupBox* grupa, const char* nazwa, const char* etykieta, int y, const std::string& czego,
                       const TUkladPolaZakresu& u) {
    auto* l = KitLabel(grupa, etykieta, VclFont("MS Sans Serif", 11), clBlack);
    l->setGeometry(u.xEtykiety, y + 6, u.szerEtykiety, 18);
    auto* e = new TLurNorma(grupa);
    e->setObjectName(nazwa);
    e->setFont(VclFont("Courier New", 13));
    e->SetPlus(true);
    // Lets a symbol stop at any part, so that a catalogue or chapter alone can bound the range.
    e->SetDozwolonyFragment(true);
    e->ErrorMessage =
        "Nieprawidłowy symbol "_cp + czego +
        "||Podaj symbol według schematu:| X999-99-99-99-99+|   1 4 katalog|   6 2 rozdział|   9 2 tabela|  "
        "12 2 kolumna|  15 1 wariant tabeli|  16 1 wariant kolumny|  17 1 ewentualny plus"_cp;
    e->setGeometry(u.xPola, y, u.szerPola, 28);
    l->setBuddy(e);
    return e;
}

bool ZakresZKatalogiem(TLurNorma* od, TLurNorma* doSymbolu) {
    for (TLurNorma* e : {od, doSymbolu}) {
        // The mask is checked first, so the catalogue test below sees only well-formed text.
        if (!PolaPoprawne({e})) return false;
        // Only the first four characters count: a symbol with later parts but a blank catalogue is
        // refused too.
        if (Trim(PadRight(e->Text(), 4).substr(0, 4)).empty()) {
            OkienkoBlad("Błąd !"_cp, "Musisz podać co najmniej\rsymbol katalogu."_cp);
            e->setFocus();
            return false;
        }
    }
    return true;
}

void UzupelnijKoniecZakresu(TLurNorma* od, TLurNorma* doSymbolu) {
    // The dashes are removed before the test because a field with nothing typed may still return
    // those of its mask.
    if (Trim(UsunZnak(doSymbolu->Text(), '-')).empty()) doSymbolu->SetText(od->Text());
}

}  // namespace lurax
