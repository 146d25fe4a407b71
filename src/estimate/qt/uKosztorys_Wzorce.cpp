// The estimate window's copy of a new estimate from templates (mode 21): the list of the
// templates marked in the tree, the template symbol edit, and Enter, which copies them and
// shows the copied groups.
#include "estimate/qt/uKosztorys_Wybor.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/WermatMgr.h"
#include "estimate/KosTreeDane.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztorysWzorce.h"
#include "estimate/SlownikNazw.h"
#include "estimate/dialogs/small/ZadaniaMalych.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <QListWidget>
#include <QScopeGuard>

namespace lurax {

void TKosztorysWybor::PodlaczWzorce() {
    // Marks set in the tree in other modes leave the template list alone.
    m_.K.kostree->OnChecked = [this](TKosTree*, TKTElement*) {
        if (m_.Tryb.Biezacy() == kTrybWzorzec) ListaWzorcow();
    };
    m_.K.edSymWzorzec->OnLeaveRight = [this](QObject*) {
        // The tree looks symbols up without dashes, while the edit and the list show them with
        // dashes, hence the conversion in both directions in this class.
        const bool jest = m_.K.kostree->UstawSymbol(SymbKosBezKresek(m_.K.edSymWzorzec->Text()));
        TKTElement* e = m_.K.kostree->Dane().Wybrany();
        // A symbol that leads to something other than an estimate, or to nothing, moves the focus
        // to the tree so the user can pick there.
        if (jest && e && e->Wezel && e->Wezel->JestKosztorysem()) {
            // The mark is set directly in the tree's data, so the repaint and the list rebuild are
            // requested here. SelectAll then lets the next typed symbol replace this one.
            m_.K.kostree->Dane().UstawZaznaczenie(e, true);
            m_.K.kostree->viewport()->update();
            ListaWzorcow();
            m_.K.edSymWzorzec->SelectAll();
        } else {
            m_.K.kostree->setFocus();
        }
    };
}

void TKosztorysWybor::ListaWzorcow() {
    m_.K.lbWzorzecLista->clear();
    // The list is rebuilt from the tree's marks each time; marked nodes that are not estimates are
    // passed over.
    std::unique_ptr<TKTNodes> z = m_.K.kostree->GetZaznaczone();
    for (int i = 0; i < z->Count(); ++i)
        if ((*z)[i]->JestKosztorysem()) m_.K.lbWzorzecLista->addItem(ToQ(SymbKosZKreskami((*z)[i]->Symbol)));
    // The list is made exactly as tall as its rows: three rows of 18 pixels give 3 * 18 + 2 = 56,
    // and an empty list shrinks to 2. The count test avoids asking for the height of a row that
    // does not exist.
    const int wiersz = m_.K.lbWzorzecLista->count() ? m_.K.lbWzorzecLista->sizeHintForRow(0) : 0;
    m_.K.lbWzorzecLista->setFixedHeight(m_.K.lbWzorzecLista->count() * wiersz + 2);
    m_.StanZmieniony();
}

// The copy reads its templates from the visible list, so it takes exactly what the user sees, in
// that order.
std::vector<std::string> TKosztorysWybor::SymboleWzorcow() const {
    std::vector<std::string> s;
    for (int i = 0; i < m_.K.lbWzorzecLista->count(); ++i) s.push_back(FromQ(m_.K.lbWzorzecLista->item(i)->text()));
    return s;
}

bool TKosztorysWybor::JestWermat() const {
    TWermatMgr* m = m_.WermatMgr.get();
    return m && m->JestWermat();
}

void TKosztorysWybor::KopiujZWzorcow() {
    const std::vector<std::string> wpisy = SymboleWzorcow();
    if (wpisy.empty() || !JestWermat()) return;
    TKopiowanieWzorcow o;
    // Prices are asked about only for a single template; with several, the option keeps its
    // default. Cancel, or closing the question, aborts before the estimate has been touched.
    if (wpisy.size() == 1) {
        const int odp =
            PokazOkienko("Kopiowanie z wzorca", "Czy chcesz skopiować również ceny z kosztorysu wzorcowego ?"_cp,
                         mbQuestion, mbTak | mbNie | mbAnuluj);
        if (odp != mrTak && odp != mrNie) Abort();
        o.Ceny = odp == mrTak;
    }
    // True means "go on": at once for a template that no window has open, otherwise only after the
    // user agrees to take the version last saved on disk.
    o.OtwartyGdzieIndziej = [this](const std::string& symbol) {
        if (!m_.OtwartyWOknie(symbol)) return true;
        return PokazOkienko("UWAGA !",
                            "Kosztorys o symbolu "_cp + symbol + " jest wciąż otwarty,\r"_cp +
                                "a skopiowana zostanie wersja ostatnio zapisana na dysku !\r"_cp +
                                "Czy mimo to chcesz kontynuować ?"_cp,
                            mbQuestion, mbTak | mbNie) == mrTak;
    };
    o.OnWzorzec = [this](const std::string& symbol) { m_.Postep("Kopiowanie kosztorysów "_cp + symbol); };
    std::vector<TWzorzecKosztorysu> wzorce;
    for (const std::string& w : wpisy) wzorce.push_back({SymbKosBezKresek(w), w});
    TWermat2& k = m_.WermatMgr.get()->getWermat();
    // Hides the progress panel on every way out, including the rethrow below.
    auto ukryj = qScopeGuard([this] { m_.K.pPostep->hide(); });
    try {
        TBusyCursorScope zajety;
        KopiujWzorce(k, wzorce, o);
    } catch (...) {
        // A copy that breaks off may leave some groups behind, so the estimate is emptied before
        // the error travels on to the caller.
        OproznijNowy();
        throw;
    }
    // With no groups copied, or no such window registered, there is nothing to ask and the final
    // step follows directly. The same test lets klasa be used below without a null check.
    if (k.BrakGrup() || !KlasaOknaDostepna("TKosztWzorzec")) {
        PoWzorcach();
        return;
    }
    TZadanieWzorca z;
    z.Kosztorys = TUchwytKosztorysu(*m_.WermatMgr.get());
    z.Podzial = wzorce.size() > 1;
    // The final step waits for the user: going on enters the next mode, while cancelling undoes
    // the copy in the same way as a failure.
    z.OnDalej = [this] { PoWzorcach(); };
    z.OnAnuluj = [this] { OproznijNowy(); };
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztWzorzec");
    TZadanieOkna zadanie;
    zadanie.Zrodlo = &m_.Forma;
    zadanie.Dane = z;
    klasa->Utworz(zadanie);
}

void TKosztorysWybor::PoWzorcach() {
    // The service is an optional callback; when it is not set, the answer counts as no.
    const bool nazwy = UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC();
    // The names mode needs a reason, from the service or m_.Szkolka, and also its window class;
    // otherwise the estimate opens directly.
    m_.WejdzWTryb((nazwy || m_.Szkolka) && KlasaOknaDostepna("TKosztNazwyEdycja") ? kTrybNazwy : kTrybOtwarty);
}

// A failed or cancelled copy leaves the new estimate as it was created: empty, new, with
// its title data from the dictionary and no name.
void TKosztorysWybor::OproznijNowy() {
    if (!JestWermat()) return;
    TWermat2& k = m_.WermatMgr.get()->getWermat();
    // Lives until the function returns, so it spans all the changes below.
    TWermatUpdate zmiana(k);
    k.Grupy().Clear();
    k.setFlagi(TWermat2::kFlagaNowy, true);
    if (TKosztDM* dm = m_.DM.get()) {
        TSlownikNazw slownik(dm->Slownik, dm->Kart);
        k.Nazwy().WczytajZeSlownika(slownik, slownik);
    }
    // Cleared after the dictionary load, since the load could fill this field again.
    k.Nazwy().setPole(4, std::string());
}

}  // namespace lurax
