/*
 * Connects the resource prices window to its two openers. A request through the window factory
 * finds the estimate in the asking window, is refused when that estimate has no resources, and may
 * carry a resource name that picks the current row. The price levels hook is handed the manager,
 * the refresh options and the two callbacks directly. Both paths hand over the manager and set
 * Odstep before show, so the form has them when it starts up.
 */
#include "estimate/dialogs/prices/RejestracjaCen.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/prices/uKosztCeny.h"
#include "estimate/KosztorysOkno.h"
#include "ui/WindowFactory.h"

namespace lurax {

namespace {

// The estimate window's key: a resource row's name picks the current row.
TLurForm* UtworzCeny(const TZadanieOkna& z) {
    auto* k = dynamic_cast<IKosztorysOkno*>(z.Zrodlo);
    if (!k || !k->Kosztorys()) throw Exception("Ceny kosztorysu otwiera okno kosztorysu."_cp);
    TWermat2& w = k->Menedzer()->getWermat();
    if (w.Srodki().GetCount() == 0) throw ESafeException("Brak środków w kosztorysie !"_cp);
    // Done after both checks, so a refused request leaves the recorded level changes as they were.
    w.getPoziomyCen().WyczyscZmiany();
    auto* f = TLurForm::Create<TKosztCeny>(z.Zrodlo);
    f->UstawMgr(k->Menedzer(), k->DaneKatalogow());
    if (const auto* nazwa = std::any_cast<std::string>(&z.Dane)) f->NazwaSrodka = *nazwa;
    f->Odstep = 26;
    f->show();
    return f;
}

}  // namespace

void RejestrujOknaCenKosztorysu() {
    TKlasaOkna k;
    k.Utworz = UtworzCeny;
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKosztCeny*>(f) != nullptr; };
    // The window belongs to its opener and its estimate's undo copy: never shared.
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    WindowFactory().Zarejestruj("TKosztCeny", k);
    UslugiPoziomow().OtworzCeny = [](TLurForm* okno, TWermatMgr& mgr, bool wszystkie, bool zDrugiego, bool poDOS,
                                     std::function<void()> zatwierdz, std::function<void()> anuluj) {
        auto* f = TLurForm::Create<TKosztCeny>(okno);
        // The opener may have no estimate window above it; the form then gets no catalogue data.
        auto* kosztorys = okno->ParentOfClass<IKosztorysOkno>();
        f->UstawMgr(&mgr, kosztorys ? kosztorys->DaneKatalogow() : nullptr);
        f->Opcje = {wszystkie, zDrugiego, poDOS};
        f->OnZatwierdz = std::move(zatwierdz);
        f->OnAnuluj = std::move(anuluj);
        f->Odstep = 50;
        f->show();
        return true;
    };
}

}  // namespace lurax
