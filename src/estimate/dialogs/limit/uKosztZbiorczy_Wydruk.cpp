// Mode 2 of the aggregation window: the collective table of composite elements as a printout
// with its own collective estimate, handed to the preview.
#include "estimate/dialogs/limit/KosztZbiorczy.h"
#include "estimate/dialogs/limit/uKosztZbiorczy.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "estimate/qt/PodgladWydruku.h"
#include "print/WydrukiWermat.h"
#include "ui/HintBar.h"

#include <QTimer>

namespace lurax {

std::shared_ptr<TWydruk> TKosztZbiorczy::TworzWydrukTabeli(std::vector<std::string>& bledy, IPostepZbiorczy* postep) {
    auto w = std::make_shared<TWydrukTabelaElScal>();
    w->Wermat = stan_->KosztorysTabeli(DomyslneParamWydruku()).release();
    w->WlasnyWermat = true;
    stan_->WypelnijTabele(w->Tabela(), bledy, postep);
    return w;
}

// The preview owns the printout from here; the window can build another one.
void TKosztZbiorczy::PokazWydrukTabeli() {
    if (!wydruk_) return;
    std::shared_ptr<TWydruk> w = std::move(wydruk_);
    if (!PokazPodgladWydruku(this, std::move(w), "Zbiorcza Tabela Elementów Scalonych"_cp, -1, true)) {
        hb->ShowInfo("Tabela zbiorcza gotowa"_cp);
        timerUaktualnij->start();
    }
}

}  // namespace lurax
