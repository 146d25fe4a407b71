// F2 of the CPV browser: the rows shown, printed in the preview.
#include "estimate/dialogs/title/WydrukCPV.h"
#include "estimate/dialogs/title/uKosztCPV.h"
#include "estimate/qt/PodgladWydruku.h"

#include "core/CpLiteral.h"
#include "ui/bajery.h"

namespace lurax {

// The preview belongs to the browser and closes with it, so the list outlives the printout.
void TKosztCPV::Drukuj() {
    if (lista_.Wiersze().empty()) return;
    auto w = std::make_shared<TWydrukCPV>();
    w->Lista = [this]() -> const TListaCPV& { return lista_; };
    w->EtykietaSzukania = [this] { return pSzuk->Caption(); };
    PokazPodgladWydruku(this, std::move(w), "Wydruk CPV");
}

}  // namespace lurax
