// The estimate window's type button: the caption part "Typ kosztorysu", its key button and
// Alt+T open the estimate type dialog under the caption part.
#include "estimate/qt/uKosztorys_Typ.h"

#include "engine/WermatMgr.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Podokna.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/uLurForm.h"

namespace lurax {

void TKosztorysTyp::Otworz() {
    TWermatMgr* m = okno_.Menedzer();
    if (!k_.btnTypKoszt->isVisible() || !k_.btnTypKoszt->isEnabled() || !m || !m->JestWermat()) return;
    TLurForm* f = podokna_.Otworz("TKosztTyp");
    if (!f) return;
    f->PlaceAt(k_.pCapTypKoszt, k_.pCapTypKoszt->width() + 6 - f->width(), k_.pCapTypKoszt->height() + 1);
    f->show();
}

void TKosztorysTyp::Podlacz() {
    k_.btnTypKoszt->OnClick = [this](QObject*) { Otworz(); };
    k_.pCapTypKoszt->OnClick = [this](QObject*) { Otworz(); };
}

int TKosztorysTyp::Uklad(int szerokosc) {
    const bool jest = KlasaOknaDostepna("TKosztTyp");
    k_.btnTypKoszt->setVisible(jest);
    if (!jest) return szerokosc;
    const int h = forma_.pCapText->height();
    k_.btnTypKoszt->setGeometry(szerokosc, 1, h, h - 2);
    return szerokosc + h + 2;
}

}  // namespace lurax
