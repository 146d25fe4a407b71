// The estimate window's data sets, the opening of an estimate and its checks, and the
// files and search hits other windows hand in.
#include "estimate/qt/uKosztorys.h"

#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztorysOtwieranie.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace lurax {

namespace {

std::string Male(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The progress label of the hint bar as the data module's opening label.
class TEtykietaPostepu : public IEtykietaOtwierania {
public:
    explicit TEtykietaPostepu(TKosztorys& k) : k_(k) {}
    void Pokaz(bool widoczna) override { k_.Elementy().pPostep->setVisible(widoczna); }
    void Tekst(const std::string& tekst) override {
        k_.Elementy().lblPostep->setText(ToQ(tekst));
        k_.Elementy().lblPostep->repaint();
    }

private:
    TKosztorys& k_;
};

}  // namespace

void TKosztorys::OkienkoPostepu(const std::string& tekst) {
    const int w = std::max(
        0, hb->width() - 3 * hb->BtnWidth() - 18 - (Tryb() == kTrybAktualizacja ? pDrukujZaraz->width() + 5 : 0));
    pPostep->setGeometry(hb->BtnWidth() + 4, 2, w, hb->height() - 4);
    lblPostep->setGeometry(4, 0, w - 8, pPostep->height());
    lblPostep->setText(ToQ(tekst));
    pPostep->show();
    pPostep->raise();
    pPostep->repaint();
}

// ---------------------------------------------------------------- data sets

void TKosztorys::OtworzZbiory(bool ogolne, bool katalogowe, bool poziomy) {
    OkienkoPostepu({});
    auto ukryj = qScopeGuard([this] {
        pPostep->hide();
        hb->update();
    });
    auto otworz = [this](TZbior& z) {
        if (z.Active()) return;
        OkienkoPostepu("Otwieranie zbioru: \"" + Male(z.ZbiorTabela()) + "\"");
        z.Open();
    };
    if (ogolne)
        for (TZbior* z : std::initializer_list<TZbior*>{&DM->Ostatnie, &DM->Slownik, &DM->Kart}) otworz(*z);
    if (katalogowe) {
        for (TZbior* z :
             std::initializer_list<TZbior*>{&DM->Mater, &DM->Mater2, &DM->Sprzet, &DM->Sprzet2, &DM->NazNorm})
            otworz(*z);
        for (TZbior* z : std::initializer_list<TZbior*>{&DM->NorS(), &DM->NorSM(), &DM->NorSN(), &DM->NorSB(),
                                                        &DM->NorBSW(), &DM->Ruszt, &DM->RusztS, &DM->RusztW, &DM->Opisy,
                                                        &DM->NazwyPC, &DM->Blokowe, &DM->Wyk, &DM->WykAth})
            otworz(*z);
        OkienkoPostepu("Wczytywanie poziomów cen"_cp);
        for (int rodzaj = 0; rodzaj <= 5; ++rodzaj) ListaPozCen(rodzaj).Wczytaj(&DM->NazwyPC);
    }
    if (poziomy && JestWermat()) {
        TEtykietaPostepu etykieta(*this);
        DM->Otworz(&etykieta, WermatMgr->getWermat());
    }
}

void TKosztorys::ZamknijPoziomCen(int kind, const std::string& symbol) {
    std::vector<TZbior*> kandydaci;
    switch (kind) {
        case 0: kandydaci = {&DM->zbiorRO}; break;
        case 1: kandydaci = {&DM->zbiorNA}; break;
        case 2: kandydaci = {DM->CennikRobT, DM->CennikRobI}; break;
        case 3: kandydaci = {&DM->zbiorMA, &DM->CennikMT1, &DM->CennikMT2, &DM->CennikMI1, &DM->CennikMI2}; break;
        case 4: kandydaci = {&DM->zbiorSP, &DM->CennikST1, &DM->CennikST2, &DM->CennikSI1, &DM->CennikSI2}; break;
        case 5: kandydaci = {&DM->CennikKjs}; break;
        default: return;
    }
    for (TZbior* z : kandydaci) {
        if (!z || !z->Active() || z->ZbiorTabela() != symbol) continue;
        if (JestWermat() && kind > 1) {
            OkienkoBlad("Zbiór jest otwarty !"_cp,
                        "Musisz najpierw zamknąć kosztorys: "_cp + WermatMgr->getWermat().getSymbol());
            Abort();
        }
        z->Close();
    }
}

// ---------------------------------------------------------------- opening (mode 30)

void TKosztorys::Otwieranie() {
    if (TKosztorys* w = OknoZKosztorysem(Symbol(), this)) {
        OddajOknu(*w);
        return;
    }
    try {
        TBusyCursorScope busy;
        if (Przyjety && PrzyjetySymbol == Symbol()) {
            PrzyjetySymbol.clear();
            WermatMgr->OtworzPrzyjety(Symbol(), std::move(Przyjety));
        } else {
            Przyjety.reset();  // another symbol was asked for: the lock goes
            WermatMgr->Otworz(Symbol());
        }
        NowyWTymOknie = false;
        tryb_.Zaplanuj(kTrybOtwarty);
        if (UslugiKosztorysu().UstawZapisCen) UslugiKosztorysu().UstawZapisCen();
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        if (JestWermat()) WermatMgr->ZamknijBezZapisu();
        tryb_.Zaplanuj(kostree->Dane().Wczytane ? kTrybWybor : TKosztorysTryb::kZamkniecie);
        const TBladOtwarcia b = BladOtwarcia(e);
        if (b.Pokaz) OkienkoBlad(b.Tytul, b.Tekst);
        else LurApplication::HandleException(this, e);
    }
    OdswiezStan();
}

// An estimate another window holds is not opened a second time for editing (its later save
// would silently overwrite the other's): that window comes back, with a search hit handed
// on, and this one returns to its choice or closes. A window of the other role is not taken
// for it: the user hears that the estimate is open.
void TKosztorys::OddajOknu(TKosztorys& w) {
    Przyjety.reset();
    PrzyjetySymbol.clear();
    std::string miejsce = std::exchange(MiejsceZnalezienia, {});
    tryb_.Zaplanuj(kostree->Dane().Wczytane ? kTrybWybor : TKosztorysTryb::kZamkniecie);
    if (w.FRozliczanie != FRozliczanie) {
        const TBladOtwarcia b = BladZablokowanego();
        OkienkoBlad(b.Tytul, b.Tekst);
        OdswiezStan();
        return;
    }
    const std::string symbol = Symbol();
    const bool rozliczanie = FRozliczanie;
    QPointer<TKosztorys> okno(&w);
    OdswiezStan();
    if (!okno) return;
    if (!miejsce.empty() && okno->Tryb() == kTrybAktualizacja && !okno->EdytorPracuje()) {
        okno->MiejsceZnalezienia = std::move(miejsce);
        okno->Wyslij(TKomunikat::Znaleziony);
    }
    PrzywrocOkno(symbol, rozliczanie, this);
}

TKosztorys* TKosztorys::OknoZKosztorysem(const std::string& symbol, const TKosztorys* pomin) {
    IChildHost* host = ChildHost();
    for (int i = 0; host && i < host->GetChildCount(); ++i) {
        auto* k = dynamic_cast<TKosztorys*>(host->GetChild(i));
        if (!k || k == pomin || k->Destroying() || !k->WermatMgr || k->WermatMgr->Glowny() || !k->JestWermat() ||
            k->WermatMgr->ZPliku())
            continue;
        if (k->WermatMgr->getWermat().SymbolBezKresek() == symbol) return k;
    }
    return nullptr;
}

TKosztorys* TKosztorys::PrzywrocOkno(const std::string& symbol, bool rozliczanie, const TKosztorys* pomin) {
    TKosztorys* w = OknoZKosztorysem(symbol, pomin);
    if (!w || w->FRozliczanie != rozliczanie) return nullptr;
    if (w->Minimized()) w->SetMinimized(false);
    if (IChildHost* host = w->Host()) host->ActivateChild(w);
    return w;
}

// ---------------------------------------------------------------- checks (mode 31)

void TKosztorys::SprawdzOtwarty() {
    OtwarcieUdane = false;
    TWermat2& k = WermatMgr->getWermat();
    WermatMgr->ZwinRozwinWszystko(1, -1, -1, -1, -1, false);
    // A settlement window works on the current period (the first one is made when there is
    // none); an ordinary window shows the estimate without periods.
    k.OkresyRozl().setAktywne(FRozliczanie);
    if (FRozliczanie) {
        k.setTrybPrzedmiar(true);
        k.fZmieniony = false;
    }
    WermatMgr->Przelicz();
    Stan.WierszeNieaktualne = true;
    naglowek_.UstawDrukujZaraz(false);
    try {
        OtworzZbiory(true, true, false);
        // The names question needs the names window; without it the names count as agreed.
        const bool bezPytania = !(UslugiKosztorysu().SprawdzNazwKos && UslugiKosztorysu().SprawdzNazwKos()) ||
                                Szkolka || !OknoDostepne("TKosztNazwyEdycja");
        NazwySprawdzone = bezPytania || !MiejsceZnalezienia.empty() || NowyWTymOknie || k.TrybPrzegladania();
        TKontekstPoziomow c;
        c.Nowy = NowyWTymOknie;
        c.Szkolka = Szkolka;
        c.NowyKosPokazNAZiPC = UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC();
        c.ZnalezionyCzeka = !MiejsceZnalezienia.empty();
        c.OtworzCenniki = [this] { OtworzZbiory(false, false, true); };
        c.SymbolMA3 = [] { return ListaPozCen(3).Symbol(3); };
        c.SymbolSP3 = [] { return ListaPozCen(4).Symbol(3); };
        PoziomySprawdzone = SprawdzPoziomy(k, c);
    } catch (...) {
        PoziomyAnulowane();
        OdswiezStan();
        throw;
    }
    OtwarcieUdane = true;
}

// ---------------------------------------------------------------- handed in

void TKosztorys::OtworzPlik(const std::string& fileName) {
    const std::string nazwa = std::filesystem::path(fileName).stem().string();
    std::string symbol = nazwa;
    std::transform(symbol.begin(), symbol.end(), symbol.begin(), [](unsigned char c) { return std::toupper(c); });
    edSym->SetText(SymbKosZKreskami(symbol));
    // Before its start the window opens the symbol it finds in edSym by itself.
    if (Tryb() >= 0) UstawTryb(kTrybOtwieranie);
}

void TKosztorys::ImportujPlik(const std::string& fileName) {
    const std::string miejsce =
        UslugiKosztorysu().DomenaILogin ? UslugiKosztorysu().DomenaILogin() : std::string("konto online");
    repaint();
    Przyjety.reset();
    const std::string symbol = ImportujPlikDoMagazynu(fileName, miejsce, Przyjety);
    PrzyjetySymbol = symbol;
    kostree->Dane().Wczytane = false;
    // A started window opens it at once; one not started yet opens it at its start. What a
    // started window did not open (the estimate it holds was kept) gives its lock back.
    const bool teraz = Tryb() >= 0;
    try {
        OtworzPlik(symbol);
    } catch (...) {
        Przyjety.reset();
        PrzyjetySymbol.clear();
        throw;
    }
    if (teraz) {
        Przyjety.reset();
        PrzyjetySymbol.clear();
    }
}

void TKosztorys::PokazZnaleziony(const std::string& symbol, const std::string& where, const std::string& detail) {
    edSym->SetText(SymbKosZKreskami(symbol));
    MiejsceZnalezienia = detail.empty() ? where : where + ":" + detail;
    Wyslij(TKomunikat::UstawTryb, kTrybOtwieranie);
}

void TKosztorys::PokazZnalezionyWTresci(const std::string& symbol, const std::string& where,
                                        const std::string& detail) {
    edSym->SetText(SymbKosZKreskami(symbol));
    MiejsceZnalezienia = "[" + (detail.empty() ? where : where + ":" + detail) + "]";
    Wyslij(TKomunikat::UstawTryb, kTrybOtwieranie);
}

bool TKosztorys::MoznaRozmiescic() const {
    return (Tryb() == kTrybAktualizacja || Tryb() == kTrybWydruki) && !WermatMgr->Duplikat() && !WermatMgr->Glowny() &&
           JestWermat();
}

bool TKosztorys::AktywnyPartner() const {
    if (!WermatMgr->Glowny() || !Host()) return false;
    for (int i = 0; i < Host()->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<TKosztorys*>(Host()->GetChild(i)); k && k->WermatMgr.get() == WermatMgr->Glowny())
            return k->Active();
    return false;
}

void TKosztorys::OdswiezPoZaokragleniu() {
    if ((Tryb() == kTrybAktualizacja || Tryb() == kTrybWydruki) && JestWermat())
        WermatMgr->getWermat().Changed(&WermatMgr->getWermat(), 4, 510);
    if (Tryb() == kTrybWydruki) Wyslij(TKomunikat::Drukuj, 4);
}

void TKosztorys::OdswiezPoOpcjachWydruku() {
    if (Tryb() == kTrybWydruki && !SubForm()) Wyslij(TKomunikat::Drukuj, 4);
}

}  // namespace lurax
