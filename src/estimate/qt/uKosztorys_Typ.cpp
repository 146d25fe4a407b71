// The estimate window's type button: the caption part "Typ kosztorysu", its key button and
// Alt+T open the estimate type dialog under the caption part.
#include "estimate/qt/uKosztorys.h"

#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/vcl/VclText.h"

#include <QFontMetrics>

namespace lurax {

void TKosztorys::btnTypKosztClick() {
    if (!btnTypKoszt->isVisible() || !btnTypKoszt->isEnabled() || !JestWermat()) return;
    TLurForm* f = podokna_.Otworz("TKosztTyp");
    if (!f) return;
    f->PlaceAt(pCapTypKoszt, pCapTypKoszt->width() + 6 - f->width(), pCapTypKoszt->height() + 1);
    f->show();
}

void TKosztorys::PodlaczTyp() {
    btnTypKoszt->OnClick = [this](QObject*) { btnTypKosztClick(); };
    pCapTypKoszt->OnClick = [this](QObject*) { btnTypKosztClick(); };
}

int TKosztorys::UkladPrzyciskuTypu(int szerokosc) {
    const bool jest = OknoDostepne("TKosztTyp");
    btnTypKoszt->setVisible(jest);
    if (!jest) return szerokosc;
    const int h = pCapText->height();
    btnTypKoszt->setGeometry(szerokosc, 1, h, h - 2);
    return szerokosc + h + 2;
}

}  // namespace lurax
