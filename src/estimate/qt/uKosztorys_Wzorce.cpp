// The estimate window's copy of a new estimate from templates (mode 21): the list of the
// templates marked in the tree, the template symbol edit, and Enter, which copies them and
// shows the copied groups.
#include "estimate/qt/uKosztorys_Wybor.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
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
    k_.kostree->OnChecked = [this](TKosTree*, TKTElement*) {
        if (okno_.Tryb() == kTrybWzorzec) ListaWzorcow();
    };
    k_.edSymWzorzec->OnLeaveRight = [this](QObject*) {
        const bool jest = k_.kostree->UstawSymbol(SymbKosBezKresek(k_.edSymWzorzec->Text()));
        TKTElement* e = k_.kostree->Dane().Wybrany();
        if (jest && e && e->Wezel && e->Wezel->JestKosztorysem()) {
            k_.kostree->Dane().UstawZaznaczenie(e, true);
            k_.kostree->viewport()->update();
            ListaWzorcow();
            k_.edSymWzorzec->SelectAll();
        } else {
            k_.kostree->setFocus();
        }
    };
}

void TKosztorysWybor::ListaWzorcow() {
    k_.lbWzorzecLista->clear();
    std::unique_ptr<TKTNodes> z = k_.kostree->GetZaznaczone();
    for (int i = 0; i < z->Count(); ++i)
        if ((*z)[i]->JestKosztorysem()) k_.lbWzorzecLista->addItem(ToQ(SymbKosZKreskami((*z)[i]->Symbol)));
    const int wiersz = k_.lbWzorzecLista->count() ? k_.lbWzorzecLista->sizeHintForRow(0) : 0;
    k_.lbWzorzecLista->setFixedHeight(k_.lbWzorzecLista->count() * wiersz + 2);
    okno_.OdswiezStan();
}

std::vector<std::string> TKosztorysWybor::SymboleWzorcow() const {
    std::vector<std::string> s;
    for (int i = 0; i < k_.lbWzorzecLista->count(); ++i) s.push_back(FromQ(k_.lbWzorzecLista->item(i)->text()));
    return s;
}

bool TKosztorysWybor::JestWermat() const {
    TWermatMgr* m = okno_.Menedzer();
    return m && m->JestWermat();
}

void TKosztorysWybor::KopiujZWzorcow() {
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
    o.OtwartyGdzieIndziej = [this](const std::string& symbol) {
        if (!wyb_.OtwartyWOknie(symbol)) return true;
        return PokazOkienko("UWAGA !",
                            "Kosztorys o symbolu "_cp + symbol + " jest wciąż otwarty,\r"_cp +
                                "a skopiowana zostanie wersja ostatnio zapisana na dysku !\r"_cp +
                                "Czy mimo to chcesz kontynuować ?"_cp,
                            mbQuestion, mbTak | mbNie) == mrTak;
    };
    o.OnWzorzec = [this](const std::string& symbol) { wyb_.TekstPostepu("Kopiowanie kosztorysów "_cp + symbol); };
    std::vector<TWzorzecKosztorysu> wzorce;
    for (const std::string& w : wpisy) wzorce.push_back({SymbKosBezKresek(w), w});
    TWermat2& k = okno_.Menedzer()->getWermat();
    auto ukryj = qScopeGuard([this] { k_.pPostep->hide(); });
    try {
        TBusyCursorScope zajety;
        KopiujWzorce(k, wzorce, o);
    } catch (...) {
        OproznijNowy();
        throw;
    }
    if (k.BrakGrup() || !KlasaOknaDostepna("TKosztWzorzec")) {
        PoWzorcach();
        return;
    }
    TZadanieWzorca z;
    z.Kosztorys = TUchwytKosztorysu(*okno_.Menedzer());
    z.Podzial = wzorce.size() > 1;
    z.OnDalej = [this] { PoWzorcach(); };
    z.OnAnuluj = [this] { OproznijNowy(); };
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztWzorzec");
    TZadanieOkna zadanie;
    zadanie.Zrodlo = &forma_;
    zadanie.Dane = z;
    klasa->Utworz(zadanie);
}

void TKosztorysWybor::PoWzorcach() {
    const bool nazwy = UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC();
    wyb_.WejdzWTryb((nazwy || okno_.OknoSamouczka()) && KlasaOknaDostepna("TKosztNazwyEdycja") ? kTrybNazwy
                                                                                               : kTrybOtwarty);
}

// A failed or cancelled copy leaves the new estimate as it was created: empty, new, with
// its title data from the dictionary and no name.
void TKosztorysWybor::OproznijNowy() {
    if (!JestWermat()) return;
    TWermat2& k = okno_.Menedzer()->getWermat();
    TWermatUpdate zmiana(k);
    k.Grupy().Clear();
    k.setFlagi(TWermat2::kFlagaNowy, true);
    if (TKosztDM* dm = wyb_.DaneKatalogow()) {
        TSlownikNazw slownik(dm->Slownik, dm->Kart);
        k.Nazwy().WczytajZeSlownika(slownik, slownik);
    }
    k.Nazwy().setPole(4, std::string());
}

}  // namespace lurax
