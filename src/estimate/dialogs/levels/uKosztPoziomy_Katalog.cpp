// TKosztPoziomy: the catalogue side (choosers, labour-rate and overhead rows, price blocks)
// and the registration of the library's windows.
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/levels/ZadaniePoziomow.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/dialogs/levels/uKosztRoznic.h"
#include "ui/HintBar.h"
#include "estimate/KosztorysTryby.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/WybPozCen.h"
#include "ui/vcl/LurApplication.h"

#include <QPointer>
#include <QTimer>

namespace lurax {

class TKosztPoziomy::TKatalog : public IKatalogPoziomow {
public:
    explicit TKatalog(TKosztPoziomy& okno) : okno_(okno) {}

    TZbNazwyPC* nazwy = nullptr;
    TZbBlok* blok = nullptr;
    TZbCenRO* ro = nullptr;
    TZbCenNA* na = nullptr;

    const std::vector<std::string>& Wpisy(int slot) override { return okno_.wpc[slot - 1]->Items; }

    std::string WybierzWiersz(int slot, const std::string& symbol) override {
        TWybPozCen* w = slot == 1 ? okno_.wpcRO2 : okno_.wpcNA2;
        Otworz(slot == 1 ? static_cast<TZbCen&>(*ro) : *na, symbol);
        w->Tytul = (slot == 1 ? "Stawki ze zbioru " : "Narzuty ze zbioru ") + Trim(symbol) + ":";
        w->Wybrany.clear();
        w->PozWzgl = okno_.sym[slot - 1];
        w->PozycjaY = okno_.sym[slot - 1]->height();
        w->Execute();
        return w->Wybrany.substr(0, 2);
    }

    bool PobierzStawkeR(const std::string& plik, const std::string& wiersz, TPoziomyCen& p) override {
        Otworz(*ro, plik);
        if (!ro->FindKey({wiersz})) return false;
        ro->PobierzDoPoziomow(p);
        return true;
    }

    bool PobierzNarzuty(const std::string& plik, const std::string& wiersz, TPoziomyCen& p) override {
        Otworz(*na, plik);
        if (!na->FindKey({wiersz})) return false;
        na->PobierzDoPoziomow(p);
        return true;
    }

    bool ZnajdzBlok(bool stronaT, const std::string& poz, TBlokPoziomow& b) override {
        if (!blok->Active()) blok->Open();
        if (!blok->Znajdz(stronaT, poz)) return false;
        auto pole = [&](const char* n) { return Trim(blok->FieldByName(n).AsString()); };
        b.Nazwa = pole("NAZWA");
        b.P_RO = pole("P_RO"), b.P_RO2 = pole("P_RO2"), b.P_CR = pole("P_CR"), b.P_CS = pole("P_CS");
        b.P_MA = pole("P_MA"), b.P_SP = pole("P_SP"), b.P_NA = pole("P_NA"), b.P_NA2 = pole("P_NA2");
        return true;
    }

    std::string NajnowszySymbol(int rodzaj) override { return ListaPozCen(rodzaj).Symbol(3); }

private:
    static void Otworz(TZbCen& z, const std::string& symbol) {
        // Symbols name tables: only a well-formed level symbol is let through.
        if (!SymbolPoziomuPoprawny(Trim(symbol))) throw ESafeException("Nieznany poziom cen: " + symbol);
        if (z.Cennik() != Trim(symbol) || !z.Active()) z.SetCennik(Trim(symbol));
        if (!z.Active()) z.Open();
    }

    TKosztPoziomy& okno_;
};

TKosztPoziomy::~TKosztPoziomy() {
    try {
        if (edycja_) edycja_->Zwolnij();
    } catch (...) {
        LurApplication::HandleException(nullptr, std::current_exception());
    }
}

TKosztPoziomy::TKosztPoziomy(TWermatMgr* mgr, TKosztDM* dm) : mgr_(mgr), dm_(dm) {}

void TKosztPoziomy::UtworzKatalog() {
    katalog_ = std::make_unique<TKatalog>(*this);
    edycja_ = std::make_unique<TPoziomyEdycja>(*katalog_, mgr_);
}

void TKosztPoziomy::OtworzZbiory() {
    hb->SetTextLeft("Otwieranie zbiorów..."_cp);
    TKatalog& k = *katalog_;
    if (dm_) {
        k.nazwy = &dm_->NazwyPC, k.blok = &dm_->Blokowe, k.ro = &dm_->zbiorRO, k.na = &dm_->zbiorNA;
    } else {
        nazwy_ = std::make_unique<TZbNazwyPC>();
        blok_ = std::make_unique<TZbBlok>();
        ro_ = std::make_unique<TZbCenRO>();
        na_ = std::make_unique<TZbCenNA>();
        k.nazwy = nazwy_.get(), k.blok = blok_.get(), k.ro = ro_.get(), k.na = na_.get();
    }
    if (!k.blok->Active()) k.blok->Open();
    hb->SetTextLeft("Sprawdzanie poziomów cen..."_cp);
    for (int rodzaj = 0; rodzaj <= 5; ++rodzaj) ListaPozCen(rodzaj).Wczytaj(k.nazwy);
    wpcBlok->Zbior = k.blok;
    wpcRO2->Zbior = k.ro;
    wpcNA2->Zbior = k.na;
    wpc[0]->WczytajPoziomy();
    wpc[7]->WczytajPoziomy();
}

namespace {

// Runs `dalej` on the estimate window once no wait for the service is running. A timer's
// tick is held back while the program waits (a queued call would run inside the wait), and
// the check covers a tick that arrives between two waits.
void PozaCzekaniem(QPointer<TLurForm> k, std::function<void(IKosztorysOkno&)> dalej) {
    if (!k) return;
    QTimer::singleShot(1, k.data(), [k, dalej = std::move(dalej)]() mutable {
        if (!k) return;
        if (MainThreadWaiting()) return PozaCzekaniem(k, std::move(dalej));
        if (auto* okno = dynamic_cast<IKosztorysOkno*>(k.data())) dalej(*okno);
    });
}

// The estimate window goes on only after the levels window is freed: closing a new estimate
// waits for the service, and the levels window, which edits the estimate's working copy,
// must not be deleted inside that wait while the estimate is half closed.
void PoZwolnieniu(TKosztPoziomy& f, QPointer<TLurForm> k, std::function<void(IKosztorysOkno&)> dalej) {
    QObject::connect(&f, &QObject::destroyed, k.data(), [k, dalej = std::move(dalej)] { PozaCzekaniem(k, dalej); });
}

// An estimate being opened asks for its levels: acceptance lets the estimate window go on to
// its update mode, cancelling is the window's own cancel of the opening.
void UstawOtwieranie(TKosztPoziomy& f, TLurForm& kosztorys) {
    f.WprowadzaniePoziomow = true;
    f.OfertaPrzegladania = true;
    QPointer<TLurForm> k(&kosztorys);
    f.PoAkceptacji = [k](TKosztPoziomy* okno) { PoZwolnieniu(*okno, k, [](IKosztorysOkno& o) { o.OdswiezStan(); }); };
    f.PoAnulowaniu = [k](TKosztPoziomy* okno, TCloseAction*) {
        if (auto* o = dynamic_cast<IKosztorysOkno*>(k.data())) o->PoziomyOdrzucone();
        PoZwolnieniu(*okno, k, [](IKosztorysOkno& o) {
            o.PoziomyAnulowane();
            o.OdswiezStan();
        });
    };
}

// An opener that waits for the levels (the estimate type dialog) hears how they ended.
void UstawZadanie(TKosztPoziomy& f, const TZadaniePoziomow& z) {
    f.WprowadzaniePoziomow = true;
    if (!z.Naglowek.empty()) f.SetCaption(z.Naglowek);
    f.PoAkceptacji = [po = z.PoAkceptacji](TKosztPoziomy*) {
        if (po) po();
    };
    f.PoAnulowaniu = [po = z.PoAnulowaniu](TKosztPoziomy*, TCloseAction* action) {
        if (po && *action != caNone) po();
    };
}

}  // namespace

void RejestrujOknaPoziomow() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        TWermatMgr* mgr = nullptr;
        TKosztDM* dm = nullptr;
        const auto* zad = std::any_cast<TZadaniePoziomow>(&z.Dane);
        TLurForm* zrodlo = zad && zad->Kosztorys ? zad->Kosztorys : z.Zrodlo;
        if (auto* okno = dynamic_cast<IKosztorysOkno*>(zrodlo)) {
            mgr = okno->Menedzer();
            dm = okno->DaneKatalogow();
        }
        if (z.Zrodlo && !mgr) return nullptr;
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : dynamic_cast<QObject*>(ChildHost());
        auto* f = TLurForm::Create<TKosztPoziomy>(owner, mgr, dm);
        if (auto* kosztorys = dynamic_cast<IKosztorysOkno*>(z.Zrodlo); kosztorys && kosztorys->Tryb() == kTrybOtwarty)
            UstawOtwieranie(*f, *z.Zrodlo);
        f->StronaKosztorysu = z.Tryb == "StronaKosztorysu";
        if (zad) UstawZadanie(*f, *zad);
        f->show();
        if (zad && zad->Kosztorys) f->PlaceInside(zad->Kosztorys, zad->Odstep);
        else if (z.Zrodlo) f->PlaceInParent(zad ? zad->Odstep : 120);
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKosztPoziomy*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKosztPoziomy", k);
    RejestrujOknoRoznic();
}

}  // namespace lurax
