// F2 of the resource prices window: its limit printout in the preview.
#include "estimate/dialogs/prices/WydrukCenyInd.h"
#include "estimate/dialogs/prices/uKosztCeny.h"
#include "estimate/qt/PodgladWydruku.h"

#include "engine/WermatMgr.h"
#include "ui/grid/LurGridEdit.h"

namespace lurax {

bool TKosztCeny::MoznaDrukowac() const {
    return mgr_ && pokazany_ && !(edit && edit->isVisible()) && JestPodgladWydruku();
}

// The printout reads the rows as the window shows them; the preview closes with the window,
// so the rows outlive it.
void TKosztCeny::Drukuj() {
    if (!MoznaDrukowac()) return;
    auto w = std::make_shared<TWydrukCenyInd>();
    w->Wermat = [this]() -> TWermat2& { return mgr_->getWermat(); };
    w->Wiersze = [this]() -> const std::vector<TWierszCen>& { return wiersze_.Wiersze; };
    w->Kontekst = [this] { return Kontekst(); };
    PokazPodgladWydruku(this, std::move(w), Caption() + " - Wydruk", 25);
}

}  // namespace lurax
