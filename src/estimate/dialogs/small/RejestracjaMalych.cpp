/*
 * Builds the small dialogs of the estimate window on request from the window factory.
 * RejestrujOknaMale ties each class name to a builder function. A builder takes the request, reads
 * its typed data or falls back on the estimate window that sent it, then creates, fills and shows
 * the form. It gives null when there is nothing to show and may throw when the request comes from
 * the wrong place. The same registration installs the hooks through which other code finds an
 * estimate open in the main window, so it has to run before those windows or hooks are used.
 */
#include "estimate/dialogs/small/RejestracjaMalych.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztWlasne.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysOtwieranie.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/small/ZadaniaMalych.h"
#include "estimate/dialogs/small/uPrzedmiarWykop.h"
#include "estimate/dialogs/small/uKosztOpcje.h"
#include "estimate/dialogs/small/uKosztPokaz.h"
#include "estimate/dialogs/small/uKosztPop.h"
#include "estimate/dialogs/small/uKosztPrzenum.h"
#include "estimate/dialogs/small/uKosztTES.h"
#include "estimate/dialogs/small/uKosztWlasne.h"
#include "estimate/dialogs/small/uKosztWzorzec.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FormMessages.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace lurax {

namespace {

// A window that fails while being set up is freed and the error passes on.
template <class T, class F>
T* Przygotuj(const TZadanieOkna& z, F ustaw) {
    std::unique_ptr<T> f(TLurForm::Create<T>(WlascicielOkna(z)));
    // A false result also ends without a window: the pointer still owns the form here and deletes
    // it, and the caller gets null.
    if (!ustaw(*f)) return nullptr;
    return f.release();
}

// The estimate window the request comes from, when an estimate is open in it.
IKosztorysOkno* OknoKosztorysu(const TZadanieOkna& z) {
    auto* k = dynamic_cast<IKosztorysOkno*>(z.Zrodlo);
    return k && k->Kosztorys() ? k : nullptr;
}

// The type held in Dane picks the list. The pointer form of any_cast gives null on a mismatch
// instead of throwing, so a request with none of the three types falls through to the estimate
// window's own error list.
TLurForm* UtworzPokaz(const TZadanieOkna& z) {
    TKosztPokaz* f = nullptr;
    if (const auto* r = std::any_cast<TZadanieBledowCen>(&z.Dane)) {
        if (!r->Kosztorys) return nullptr;
        // BledyCen returns false after telling the user that there are no price errors; the form
        // is then freed and f stays null.
        f = Przygotuj<TKosztPokaz>(z, [&](TKosztPokaz& o) { return o.BledyCen(*r->Kosztorys, r->Linia); });
    } else if (const auto* r = std::any_cast<TZadanieWystapien>(&z.Dane)) {
        f = Przygotuj<TKosztPokaz>(z, [&](TKosztPokaz& o) {
            o.WystapieniaSrodka(r->Cena, r->PozCena);
            return true;
        });
    } else if (const auto* r = std::any_cast<TZadanieBledowKosztorysow>(&z.Dane)) {
        f = Przygotuj<TKosztPokaz>(z, [&](TKosztPokaz& o) {
            o.BledyKosztorysow(r->Linie);
            return true;
        });
    } else {
        IKosztorysOkno* k = OknoKosztorysu(z);
        if (!k) throw Exception("Listę błędów kosztorysu otwiera okno kosztorysu."_cp);
        const bool druk = z.Tryb == "Drukuj";
        // As a printing step the list opens even at error level 0, because its "&Dalej" button is
        // what sends the owner on to the next step. Otherwise a message takes the place of an
        // empty list.
        if (!druk && k->Menedzer()->getWermat().getPoziomBledow() == 0) {
            OkienkoInfo("Brak błędów"_cp, "Brak błędów w kosztorysie"_cp);
            return nullptr;
        }
        f = Przygotuj<TKosztPokaz>(z, [&](TKosztPokaz& o) {
            o.BledyKosztorysu(*k->Menedzer(), druk);
            return true;
        });
    }
    if (f) f->show();
    return f;
}

TLurForm* UtworzOpcje(const TZadanieOkna& z) {
    auto* f = TLurForm::Create<TKosztOpcje>(WlascicielOkna(z));
    f->Ustaw(z.Zrodlo);
    f->show();
    return f;
}

TLurForm* UtworzTES(const TZadanieOkna& z) {
    IKosztorysOkno* k = OknoKosztorysu(z);
    if (!k) throw Exception("Tabelę elementów scalonych otwiera okno kosztorysu."_cp);
    // The form belongs to the estimate window itself, not to the result of WlascicielOkna; Zrodlo
    // cannot be null here, since OknoKosztorysu found an estimate in it.
    auto* f = TLurForm::Create<TKosztTES>(z.Zrodlo);
    f->Ustaw(TUchwytKosztorysu(*k->Menedzer()), z.Symbol);
    f->show();
    return f;
}

TLurForm* UtworzPop(const TZadanieOkna& z) {
    auto* f = TLurForm::Create<TKosztPop>(WlascicielOkna(z));
    f->Pokaz();
    return f;
}

TLurForm* UtworzWzorzec(const TZadanieOkna& z) {
    const auto* r = std::any_cast<TZadanieWzorca>(&z.Dane);
    if (!r || !r->Kosztorys) throw Exception("Wykaz wkopiowanych grup otwiera kopiowanie ze wzorca."_cp);
    auto* f = TLurForm::Create<TKosztWzorzec>(WlascicielOkna(z));
    f->Ustaw(r->Kosztorys, r->Podzial);
    f->OnDalej = r->OnDalej;
    // The form passes itself to its callback and the opener's takes nothing, hence the wrapper. It
    // is set only for a filled callback: a wrapped empty one would look set and throw when called.
    // The copy in the capture does not depend on the request staying alive.
    if (r->OnAnuluj) f->OnAnuluj = [cb = r->OnAnuluj](TKosztWzorzec*) { cb(); };
    f->show();
    return f;
}

// The item of the estimate window's current row; outside an item the next item row, else
// the previous one.
TPozycja* BiezacaPozycja(IKosztorysOkno& k) {
    const TKosztorysWiersze* wiersze = k.WierszeOkna();
    if (!wiersze) return nullptr;
    const TLurGrid& grid = wiersze->grid();
    // The current row is tried first, then the rows below it, and only then those above. With row
    // 5 of 10 current the order is 5 to 9, then 4 down to 0.
    for (int w = grid.Row(); w < grid.RowCount(); ++w)
        if (TPozycja* p = wiersze->PozycjaWiersza(w)) return p;
    for (int w = grid.Row() - 1; w >= 0; --w)
        if (TPozycja* p = wiersze->PozycjaWiersza(w)) return p;
    return nullptr;
}

// A TZadaniePrzenum in the request wins over the window it came from and supplies all three values
// itself; otherwise they are taken from the estimate window.
TLurForm* UtworzPrzenum(const TZadanieOkna& z) {
    TWermatMgr* mgr = nullptr;
    TPozycja* pozycja = nullptr;
    std::function<void()> edycja;
    if (const auto* r = std::any_cast<TZadaniePrzenum>(&z.Dane)) {
        mgr = r->Menedzer;
        pozycja = r->Pozycja;
        edycja = r->OnEdycja;
    } else if (IKosztorysOkno* k = OknoKosztorysu(z)) {
        mgr = k->Menedzer();
        pozycja = BiezacaPozycja(*k);
        // Number editing starts on the current item, position by position.
        QPointer<TLurForm> okno(z.Zrodlo);
        // The callback may run after the estimate window has gone, so it holds a guarded pointer
        // and then does nothing.
        edycja = [okno] {
            if (okno) PostFormMessage(okno, FormMessageType(static_cast<int>(TKomunikat::Wiersz81F)), 0);
        };
    }
    // An estimate without a single item ends here quietly, with no window and no message.
    if (!mgr || !pozycja) return nullptr;
    auto* f = TLurForm::Create<TKosztPrzenum>(WlascicielOkna(z));
    f->Ustaw(*mgr, *pozycja);
    f->OnEdycja = edycja;
    f->show();
    return f;
}

// Nothing checks that T is the class which utworz creates, so each pair in RejestrujOknaMale must
// be kept matching by hand.
template <class T>
TKlasaOkna Klasa(TLurForm* (*utworz)(const TZadanieOkna&)) {
    TKlasaOkna k;
    k.Utworz = utworz;
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<T*>(f) != nullptr; };
    // Each request gets a window of its own: these windows belong to their openers.
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    return k;
}

// The symbol must come without dashes, as it is compared with SymbolBezKresek. The first matching
// window wins, and null means no match or no main window. The estimate still belongs to its
// window.
TWermat2* KosztorysZOknaGlownego(const std::string& symbol) {
    IChildHost* host = ChildHost();
    for (int i = 0; host && i < host->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<IKosztorysOkno*>(host->GetChild(i));
            k && k->Kosztorys() && k->Kosztorys()->SymbolBezKresek() == symbol)
            return k->Kosztorys();
    return nullptr;
}

bool KosztorysOtwarty(const std::string& symbol) { return KosztorysZOknaGlownego(symbol) != nullptr; }

}  // namespace

void RejestrujOknaMale() {
    WindowFactory().Zarejestruj("TKosztPokaz", Klasa<TKosztPokaz>(UtworzPokaz));
    WindowFactory().Zarejestruj("TKosztOpcje", Klasa<TKosztOpcje>(UtworzOpcje));
    WindowFactory().Zarejestruj("TKosztTES", Klasa<TKosztTES>(UtworzTES));
    WindowFactory().Zarejestruj("TKosztPop", Klasa<TKosztPop>(UtworzPop));
    WindowFactory().Zarejestruj("TKosztWzorzec", Klasa<TKosztWzorzec>(UtworzWzorzec));
    WindowFactory().Zarejestruj("TKosztPrzenum", Klasa<TKosztPrzenum>(UtworzPrzenum));
    // Both hooks rest on the same search, so the yes/no answer and the estimate handed out cannot
    // disagree.
    KosztorysWOknie() = KosztorysOtwarty;
    KosztorysZOkna() = KosztorysZOknaGlownego;
    UslugiKosztorysu().UstawZapisCen = [] { TKosztWlasne::UstawZapisCen(); };
    TKosztWlasne::Okno() = PokazKosztWlasne;
    UslugiPoziomow().WykopPrzedmiaru = [](TLurForm* okno, TWermat2& k, bool ath) { WykopiujPrzedmiar(okno, k, ath); };
}

}  // namespace lurax
