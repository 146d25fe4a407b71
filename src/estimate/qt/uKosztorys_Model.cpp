/*
 * Holds the state that the estimate window's parts share and answers their questions about it: the
 * open estimate, the row editor, the typed symbol and the modifiers of a pressed key. Each model
 * enters a common list when built and leaves it when destroyed, so one window can find another's
 * state from its form. The row part asks through a small adapter that reads the model and passes
 * row changes back to it. Key presses go through one method that keeps their modifiers for as long
 * as the button's action runs.
 */
#include "estimate/qt/uKosztorys_Model.h"

#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "exchange/ath/uKosztorysATH.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FormMessages.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>

namespace lurax {

namespace {
// The models of the estimate windows alive, so that a window reaches another one's state
// from its form.
std::vector<TModelKosztorysu*>& Modele() {
    // Plain pointers, not owned: the constructor adds each model and the destructor removes it, so
    // a model found here is alive. There is no lock.
    static std::vector<TModelKosztorysu*> modele;
    return modele;
}
}  // namespace

// The rows' questions, answered from the model.
class TModelKosztorysu::TPytaniaWierszy final : public IOknoWierszy {
public:
    explicit TPytaniaWierszy(const TModelKosztorysu& m) : m_(m) {}
    IKosztEdytor* EdytorWierszy() const override { return m_.Edytor; }
    TKosztEdytorOkno* EdytorSiatkiJesli() override { return m_.EdytorOkna.get(); }
    int WierszEdytora() const override { return m_.WierszEdytowany; }
    void NaglowekPoPrzebudowie() override {
        if (m_.OnPrzebudowa) m_.OnPrzebudowa();
    }
    void WierszZmieniony(int row) override { m_.ZmianaWiersza(row); }

private:
    const TModelKosztorysu& m_;
};

TModelKosztorysu::TModelKosztorysu(TLurForm& forma, TKontrolkiKosztorysu& kontrolki) : Forma(forma), K(kontrolki) {
    Modele().push_back(this);
}

TModelKosztorysu::~TModelKosztorysu() { std::erase(Modele(), this); }

IOknoWierszy& TModelKosztorysu::PytaniaWierszy() {
    // Built at the first request and then kept, so every caller gets the same object for the
    // model's lifetime.
    if (!pytaniaWierszy_) pytaniaWierszy_ = std::make_unique<TPytaniaWierszy>(*this);
    return *pytaniaWierszy_;
}

TModelKosztorysu* TModelKosztorysu::ModelOkna(const QObject* forma) {
    for (TModelKosztorysu* m : Modele())
        if (forma && &m->Forma == forma) return m;
    return nullptr;
}

// The copy from templates reads what is stored of an estimate some window still shows.
bool TModelKosztorysu::OtwartyWOknie(const std::string& symbol) const {
    // The symbol must come in the form SymbolNowego returns, without spaces, or the comparison
    // misses. Without a host the loop doesn't run and the answer is false.
    IChildHost* h = Forma.Host();
    for (int i = 0; h && i < h->GetChildCount(); ++i)
        if (const TModelKosztorysu* m = ModelOkna(h->GetChild(i)); m && m->JestWermat() && m->SymbolNowego() == symbol)
            return true;
    return false;
}

bool TModelKosztorysu::Kompaktowy() const { return Forma.pFrame->width() <= 250; }

bool TModelKosztorysu::EdytorPracuje() const { return Edytor && Edytor->Pracuje(); }

bool TModelKosztorysu::JestWermat() const { return WermatMgr && WermatMgr->JestWermat(); }

// Null while no estimate is open, so callers check it before use.
TWermat2* TModelKosztorysu::Kosztorys() const { return JestWermat() ? &WermatMgr->getWermat() : nullptr; }

std::vector<std::string> TModelKosztorysu::Ostatnie() const {
    // A hook that is set replaces the data module's list, even when it returns nothing; with
    // neither, the list is empty.
    std::vector<std::string> linie = OstatnieKosztorysy ? OstatnieKosztorysy() : std::vector<std::string>{};
    if (!OstatnieKosztorysy && DM) DM->Ostatnie.PobierzListe(linie, false);
    return linie;
}

void TModelKosztorysu::PorzucATH() { PlikATH.reset(); }

std::string TModelKosztorysu::SymbolNowego() const {
    std::string s = K.edSym ? SymbKosBezKresek(K.edSym->Text()) : std::string();
    std::erase(s, ' ');
    return s;
}

void TModelKosztorysu::DrzewoNieaktualne() const {
    if (K.kostree) K.kostree->Dane().Wczytane = false;
}

void TModelKosztorysu::Wyslij(TKomunikat k, std::intptr_t wParam) const {
    // The type is numbered as in TKosztorysKomunikaty::Typ, which Obsluz subtracts back to the
    // message.
    PostFormMessage(&Forma, QEvent::Type(QEvent::User + int(k)), wParam);
}

void TModelKosztorysu::PokazWiersz(int row) const {
    TLurGrid* grid = K.grid;
    if (!grid || grid->RowCount() == 0) return;
    // With 10 rows, row 12 becomes 9 and -3 becomes 0. The empty grid has returned above, as the
    // clamp's upper bound would be -1.
    grid->SetRow(std::clamp(row, 0, grid->RowCount() - 1));
    ZmianaWiersza(grid->Row());
}

void TModelKosztorysu::Nacisnij(TLurBtn* b, TShiftState shift) {
    // A button's action may press another button: the outer key's modifiers come back afterwards,
    // also when the action throws.
    const TShiftState bylo = WcisnieteKlawisze;
    const bool bylyUstawione = WcisnieteUstawione;
    WcisnieteKlawisze = shift;
    WcisnieteUstawione = true;
    auto przywroc = qScopeGuard([&] {
        WcisnieteKlawisze = bylo;
        WcisnieteUstawione = bylyUstawione;
    });
    // The table and the outside price search are on no panel, and the narrow layout has no
    // room for the correction that its rows still allow: their keys alone press them.
    if (b == K.bAktTabela || b == K.bAktICB || b == K.bAktPopraw) {
        if (b->isEnabled()) b->click();
    } else {
        b->PerformClick();
    }
}

bool TModelKosztorysu::WierszWybieralny(int row) const {
    // Any other row refreshes the buttons through the window's selection handler.
    TRodzajWiersza r = rwNull;
    TWermatObj* o = nullptr;
    if (Wiersze) Wiersze->RodzajWiersza(row, r, o);
    // The ranges rely on the order in which the row kinds are declared: a kind inserted between
    // rwPozR and rwPozT is skipped too.
    return !(r == rwSrodekT || (r >= rwPozR && r <= rwPozT) || (r >= rwCrR && r <= rwKosztI));
}

TShiftState TModelKosztorysu::Wcisniete() const {
    // During a press the stored value wins even when it is 0, so a Ctrl held at that moment isn't
    // seen.
    if (WcisnieteUstawione) return WcisnieteKlawisze;
    return ShiftStateOf(QGuiApplication::keyboardModifiers());
}

}  // namespace lurax
