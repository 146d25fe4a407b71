#include "estimate/qt/uKosztorys_Model.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "exchange/ath/uKosztorysATH.h"
#include "ui/grid/LurGrid.h"

#include <QGuiApplication>

#include <algorithm>

namespace lurax {

TModelKosztorysu::TModelKosztorysu(TLurForm& forma, TKontrolkiKosztorysu& kontrolki) : Forma(forma), K(kontrolki) {}

TModelKosztorysu::~TModelKosztorysu() = default;

bool TModelKosztorysu::EdytorPracuje() const { return Edytor && Edytor->Pracuje(); }

bool TModelKosztorysu::JestWermat() const { return WermatMgr && WermatMgr->JestWermat(); }

TWermat2* TModelKosztorysu::Kosztorys() const { return JestWermat() ? &WermatMgr->getWermat() : nullptr; }

std::vector<std::string> TModelKosztorysu::Ostatnie() const {
    std::vector<std::string> linie = OstatnieKosztorysy ? OstatnieKosztorysy() : std::vector<std::string>{};
    if (!OstatnieKosztorysy && DM) DM->Ostatnie.PobierzListe(linie, false);
    return linie;
}

void TModelKosztorysu::PorzucATH() { PlikATH.reset(); }

void TModelKosztorysu::PokazWiersz(int row) const {
    TLurGrid* grid = K.grid;
    if (!grid || grid->RowCount() == 0) return;
    grid->SetRow(std::clamp(row, 0, grid->RowCount() - 1));
    ZmianaWiersza(grid->Row());
}

TShiftState TModelKosztorysu::Wcisniete() const {
    if (WcisnieteUstawione) return WcisnieteKlawisze;
    return ShiftStateOf(QGuiApplication::keyboardModifiers());
}

}  // namespace lurax
