/*
 * Opens the limit window and the aggregation window when the window factory is asked for them.
 * Each creator casts the requesting window to the interface it needs and raises when that fails.
 * The aggregation path first flattens the marked tree nodes into plain rows, then fills the window
 * in the mode the request names, and shows it last.
 */
#include "estimate/dialogs/limit/RejestracjaLimitu.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/WermatMgr.h"
#include "estimate/KosTreeDane.h"
#include "estimate/KosTreeWezly.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/dialogs/limit/uKosztLimit.h"
#include "estimate/dialogs/limit/uKosztZbiorczy.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

namespace lurax {

namespace {

TLurForm* UtworzLimit(const TZadanieOkna& z) {
    // The cast gives null for a missing source as well as for one of another kind, so both end in
    // the exception.
    auto* k = dynamic_cast<IKosztorysOkno*>(z.Zrodlo);
    if (!k || !k->Kosztorys()) throw Exception("Limit kosztorysu otwiera okno kosztorysu."_cp);
    auto* f = TLurForm::Create<TKosztLimit>(z.Zrodlo);
    // The estimate must be set before show(): the first show closes a window that has none.
    f->UstawWermat(TUchwytKosztorysu(*k->Menedzer()));
    f->show();
    return f;
}

// The rows marked in the window's tree (the selected one when none is), in tree order.
std::vector<TKosztZbiorczy::TPozycjaDrzewa> ZaznaczoneWDrzewie(TKosTree& drzewo) {
    // With nothing marked, the selected row is marked in the tree itself, so the second read below
    // finds it. With no selection either, the result is empty.
    if (drzewo.GetZaznaczone()->Count() == 0)
        if (TKTElement* e = drzewo.Dane().Wybrany()) drzewo.Dane().ZaznaczZakres(e, e, true);
    std::vector<TKosztZbiorczy::TPozycjaDrzewa> wynik;
    std::unique_ptr<TKTNodes> wezly = drzewo.GetZaznaczone();
    for (int i = 0; i < wezly->Count(); ++i) {
        TKTNode* n = (*wezly)[i];
        TKosztZbiorczy::TPozycjaDrzewa p;
        p.Symbol = n->GetSymbol();
        p.Nazwa = n->GetNazwa();
        switch (n->Rodzaj) {
            case kRodzajBudowa: {
                p.Poziom = 1;
                const std::string adres = n->GetDane().Adres;
                if (!adres.empty()) p.Nazwa += "\r\n" + adres;
                break;
            }
            case kRodzajObiekt: p.Poziom = 2; break;
            default: p.Poziom = 3; break;
        }
        wynik.push_back(std::move(p));
    }
    return wynik;
}

TLurForm* UtworzZbiorczy(const TZadanieOkna& z) {
    auto* k = dynamic_cast<IOknoDrzewaKosztorysow*>(z.Zrodlo);
    if (!k) throw Exception("Zbiorczy limit i tabelę otwiera okno kosztorysu."_cp);
    const std::vector<TKosztZbiorczy::TPozycjaDrzewa> drzewo = ZaznaczoneWDrzewie(k->DrzewoKosztorysow());
    // A window that fails while being filled is freed and the error passes on.
    std::unique_ptr<TKosztZbiorczy> f(TLurForm::Create<TKosztZbiorczy>(z.Zrodlo));
    // A mode other than these two, an empty one included, opens the collective limit.
    if (z.Tryb == "TabelaZbiorczaWki") f->TabelaZbiorcza(drzewo, true);
    else if (z.Tryb == "TabelaZbiorcza") f->TabelaZbiorcza(drzewo, false);
    else f->LimitZbiorczy(drzewo);
    f->show();
    return f.release();
}

}  // namespace

void RejestrujOknaLimitu() {
    WindowFactory().Zarejestruj("TKosztLimit", KlasaOknaWlasnego<TKosztLimit>(UtworzLimit));
    WindowFactory().Zarejestruj("TKosztZbiorczy", KlasaOknaWlasnego<TKosztZbiorczy>(UtworzZbiorczy));
}

}  // namespace lurax
