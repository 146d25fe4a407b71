// The estimate window's copy of a new estimate from templates (mode 21): the list of the
// templates marked in the tree, the template symbol edit, and Enter, which copies them and
// shows the copied groups.
#include "estimate/qt/uKosztorys.h"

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
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/VclText.h"

#include <QListWidget>
#include <QScopeGuard>

namespace lurax {

void TKosztorys::PodlaczWzorce() {
    kostree->OnChecked = [this](TKosTree*, TKTElement*) {
        if (Tryb() == kTrybWzorzec) ListaWzorcow();
    };
    edSymWzorzec->OnLeaveRight = [this](QObject*) {
        const bool jest = kostree->UstawSymbol(SymbKosBezKresek(edSymWzorzec->Text()));
        TKTElement* e = kostree->Dane().Wybrany();
        if (jest && e && e->Wezel && e->Wezel->JestKosztorysem()) {
            kostree->Dane().UstawZaznaczenie(e, true);
            kostree->viewport()->update();
            ListaWzorcow();
            edSymWzorzec->SelectAll();
        } else {
            kostree->setFocus();
        }
    };
}

void TKosztorys::ListaWzorcow() {
    lbWzorzecLista->clear();
    std::unique_ptr<TKTNodes> z = kostree->GetZaznaczone();
    for (int i = 0; i < z->Count(); ++i)
        if ((*z)[i]->JestKosztorysem()) lbWzorzecLista->addItem(ToQ(SymbKosZKreskami((*z)[i]->Symbol)));
    const int wiersz = lbWzorzecLista->count() ? lbWzorzecLista->sizeHintForRow(0) : 0;
    lbWzorzecLista->setFixedHeight(lbWzorzecLista->count() * wiersz + 2);
    OdswiezStan();
}

std::vector<std::string> TKosztorys::SymboleWzorcow() const {
    std::vector<std::string> s;
    for (int i = 0; i < lbWzorzecLista->count(); ++i) s.push_back(FromQ(lbWzorzecLista->item(i)->text()));
    return s;
}

namespace {

// The estimate is open in some estimate window of the program (the copy reads what is stored).
bool OtwartyWOknie(IChildHost* h, const std::string& symbol) {
    for (int i = 0; h && i < h->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<TKosztorys*>(h->GetChild(i)); k && k->JestWermat() && k->Symbol() == symbol)
            return true;
    return false;
}

}  // namespace

void TKosztorys::KopiujZWzorcow() {
    const std::vector<std::string> wpisy = SymboleWzorcow();
    if (wpisy.empty() || !JestWermat()) return;
    TKopiowanieWzorcow o;
    if (wpisy.size() == 1) {
        const int odp =
            PokazOkienko("Kopiowanie z wzorca", "Czy chcesz skopiować również ceny z kosztorysu wzorcowego ?"_cp,
                         mbQuestion, mbTak | mbNie | mbAnuluj);
        if (odp != mrTak && odp != mrNie) Abort();
        o.Ceny = odp == mrTak;
    }
    o.OtwartyGdzieIndziej = [h = Host()](const std::string& symbol) {
        if (!OtwartyWOknie(h, symbol)) return true;
        return PokazOkienko("UWAGA !",
                            "Kosztorys o symbolu "_cp + symbol + " jest wciąż otwarty,\r"_cp +
                                "a skopiowana zostanie wersja ostatnio zapisana na dysku !\r"_cp +
                                "Czy mimo to chcesz kontynuować ?"_cp,
                            mbQuestion, mbTak | mbNie) == mrTak;
    };
    o.OnWzorzec = [this](const std::string& symbol) { OkienkoPostepu("Kopiowanie kosztorysów "_cp + symbol); };
    std::vector<TWzorzecKosztorysu> wzorce;
    for (const std::string& w : wpisy) wzorce.push_back({SymbKosBezKresek(w), w});
    TWermat2& k = WermatMgr->getWermat();
    auto ukryj = qScopeGuard([this] { pPostep->hide(); });
    try {
        TBusyCursorScope zajety;
        KopiujWzorce(k, wzorce, o);
    } catch (...) {
        OproznijNowy();
        throw;
    }
    if (k.BrakGrup() || !OknoDostepne("TKosztWzorzec")) {
        PoWzorcach();
        return;
    }
    TZadanieWzorca z;
    z.Kosztorys = TUchwytKosztorysu(*WermatMgr);
    z.Podzial = wzorce.size() > 1;
    z.OnDalej = [this] { PoWzorcach(); };
    z.OnAnuluj = [this] { OproznijNowy(); };
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztWzorzec");
    TZadanieOkna zadanie;
    zadanie.Zrodlo = this;
    zadanie.Dane = z;
    klasa->Utworz(zadanie);
}

void TKosztorys::PoWzorcach() {
    const bool nazwy = UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC();
    UstawTryb((nazwy || Szkolka) && OknoDostepne("TKosztNazwyEdycja") ? kTrybNazwy : kTrybOtwarty);
}

// A failed or cancelled copy leaves the new estimate as it was created: empty, new, with
// its title data from the dictionary and no name.
void TKosztorys::OproznijNowy() {
    if (!JestWermat()) return;
    TWermat2& k = WermatMgr->getWermat();
    TWermatUpdate zmiana(k);
    k.Grupy().Clear();
    k.setFlagi(TWermat2::kFlagaNowy, true);
    if (DM) {
        TSlownikNazw slownik(DM->Slownik, DM->Kart);
        k.Nazwy().WczytajZeSlownika(slownik, slownik);
    }
    k.Nazwy().setPole(4, std::string());
}

}  // namespace lurax
