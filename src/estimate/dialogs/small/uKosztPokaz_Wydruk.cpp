// F2 of the error and occurrence lists: their printout in the preview.
#include "estimate/dialogs/small/WydrukKosztPokaz.h"
#include "estimate/dialogs/small/uKosztPokaz.h"
#include "estimate/qt/PodgladWydruku.h"

namespace lurax {

// The lines are fixed while the window is open, and the preview closes with it.
void TKosztPokaz::Drukuj() {
    auto w = std::make_shared<TWydrukKosztPokaz>();
    w->Linie = [this] {
        std::vector<TLiniaListy> l;
        l.reserve(linie_.size());
        for (std::size_t i = 0; i < linie_.size(); ++i) l.push_back({linie_[i].Tekst, Czerwona(static_cast<int>(i))});
        return l;
    };
    PokazPodgladWydruku(this, std::move(w), Caption() + " - WYDRUK");
}

}  // namespace lurax
