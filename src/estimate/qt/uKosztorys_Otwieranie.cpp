// The estimate window's data sets, the opening of an estimate and its checks, and the
// files and search hits other windows hand in.
#include "estimate/qt/uKosztorys_Otwieranie.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Tryb.h"
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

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
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/uLurForm.h"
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

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for the
// negative values a plain char can hold.
std::string Male(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The progress label of the hint bar as the data module's opening label.
class TEtykietaPostepu : public IEtykietaOtwierania {
public:
    // Keeps only a reference, so the controls must outlive the label.
    explicit TEtykietaPostepu(const TKontrolkiKosztorysu& k) : k_(k) {}
    void Pokaz(bool widoczna) override { k_.pPostep->setVisible(widoczna); }
    void Tekst(const std::string& tekst) override {
        k_.lblPostep->setText(ToQ(tekst));
        // Paints at once: setText alone schedules a paint for the event loop, which does not run
        // while the opening keeps this thread busy.
        k_.lblPostep->repaint();
    }

private:
    const TKontrolkiKosztorysu& k_;
};

}  // namespace

// The form, the controls and the mode are held as references into the model, which must therefore
// outlive this part.
TKosztorysOtwieranie::TKosztorysOtwieranie(TModelKosztorysu& m, IKosztorysOkno& okno, TKosztorysTryby& tryby)
    : m_(m), forma_(m.Forma), okno_(okno), k_(m.K), tryb_(m.Tryb), tryby_(tryby) {}

const std::string& TKosztorysOtwieranie::Znalezione() const { return m_.Znalezione; }

void TKosztorysOtwieranie::PrzekazZnalezione(TLurForm& okno, std::string miejsce) {
    TModelKosztorysu* k = TModelKosztorysu::ModelOkna(&okno);
    // A place that the other window cannot take now is dropped, not kept for later.
    if (!k || k->Tryb.Biezacy() != kTrybAktualizacja || k->EdytorPracuje()) return;
    // Stored before the message goes out, because the message itself carries no text and its
    // receiver looks in the model.
    k->Znalezione = std::move(miejsce);
    k->Wyslij(TKomunikat::Znaleziony);
}

// Defined here rather than in the header, where IStrumienMagazynu is only declared: destroying the
// unique_ptr needs the complete type.
TKosztorysOtwieranie::~TKosztorysOtwieranie() = default;

bool TKosztorysOtwieranie::JestWermat() const {
    TWermatMgr* m = okno_.Menedzer();
    return m && m->JestWermat();
}

std::string TKosztorysOtwieranie::Symbol() const { return tryby_.Symbol(); }

int TKosztorysOtwieranie::Tryb() const { return tryb_.Biezacy(); }

void TKosztorysOtwieranie::OkienkoPostepu(const std::string& tekst) {
    THintBar& hb = *forma_.hb;
    // Leaves room for three buttons and 18 pixels, and in the update mode for pDrukujZaraz with a
    // gap of 5. A bar 800 wide with buttons of 25 gives 800 - 75 - 18 = 707; with a 100 wide
    // pDrukujZaraz, 602. A bar that is too narrow gives 0, not a negative width.
    const int w = std::max(
        0, hb.width() - 3 * hb.BtnWidth() - 18 - (Tryb() == kTrybAktualizacja ? k_.pDrukujZaraz->width() + 5 : 0));
    k_.pPostep->setGeometry(hb.BtnWidth() + 4, 2, w, hb.height() - 4);
    k_.lblPostep->setGeometry(4, 0, w - 8, k_.pPostep->height());
    k_.lblPostep->setText(ToQ(tekst));
    k_.pPostep->show();
    k_.pPostep->raise();
    k_.pPostep->repaint();
}

// ---------------------------------------------------------------- data sets

void TKosztorysOtwieranie::OtworzZbiory(bool ogolne, bool katalogowe, bool poziomy) {
    OkienkoPostepu({});
    // Hides the progress panel on every way out, also when opening a set throws.
    auto ukryj = qScopeGuard([this] {
        k_.pPostep->hide();
        forma_.hb->update();
    });
    auto otworz = [this](TZbior& z) {
        // Sets already open are skipped without touching the label, so this method can be called
        // repeatedly, with different flags, for the same window.
        if (z.Active()) return;
        OkienkoPostepu("Otwieranie zbioru: \"" + Male(z.ZbiorTabela()) + "\"");
        z.Open();
    };
    TKosztDM& dm = *m_.DM;
    if (ogolne)
        for (TZbior* z : std::initializer_list<TZbior*>{&dm.Ostatnie, &dm.Slownik, &dm.Kart}) otworz(*z);
    if (katalogowe) {
        for (TZbior* z : std::initializer_list<TZbior*>{&dm.Mater, &dm.Mater2, &dm.Sprzet, &dm.Sprzet2, &dm.NazNorm})
            otworz(*z);
        for (TZbior* z : std::initializer_list<TZbior*>{&dm.NorS(), &dm.NorSM(), &dm.NorSN(), &dm.NorSB(), &dm.NorBSW(),
                                                        &dm.Ruszt, &dm.RusztS, &dm.RusztW, &dm.Opisy, &dm.NazwyPC,
                                                        &dm.Blokowe, &dm.Wyk, &dm.WykAth})
            otworz(*z);
        OkienkoPostepu("Wczytywanie poziomów cen"_cp);
        // The levels of price kinds 0 to 5 are read from NazwyPC, which the loop above has opened;
        // this step must stay after it.
        for (int rodzaj = 0; rodzaj <= 5; ++rodzaj) ListaPozCen(rodzaj).Wczytaj(&dm.NazwyPC);
    }
    // Sets of the third group depend on the estimate, so without one the request is passed over
    // silently.
    if (poziomy && JestWermat()) {
        TEtykietaPostepu etykieta(k_);
        dm.Otworz(&etykieta, okno_.Menedzer()->getWermat());
    }
}

void TKosztorysOtwieranie::ZamknijPoziomCen(int kind, const std::string& symbol) {
    TKosztDM& dm = *m_.DM;
    // Gathers the sets that may hold a price level of this kind; an unknown kind closes nothing.
    // The two labour lists of kind 2 are pointers and may be null, hence the null check in the
    // loop.
    std::vector<TZbior*> kandydaci;
    switch (kind) {
        case 0: kandydaci = {&dm.zbiorRO}; break;
        case 1: kandydaci = {&dm.zbiorNA}; break;
        case 2: kandydaci = {dm.CennikRobT, dm.CennikRobI}; break;
        case 3: kandydaci = {&dm.zbiorMA, &dm.CennikMT1, &dm.CennikMT2, &dm.CennikMI1, &dm.CennikMI2}; break;
        case 4: kandydaci = {&dm.zbiorSP, &dm.CennikST1, &dm.CennikST2, &dm.CennikSI1, &dm.CennikSI2}; break;
        case 5: kandydaci = {&dm.CennikKjs}; break;
        default: return;
    }
    for (TZbior* z : kandydaci) {
        if (!z || !z->Active() || z->ZbiorTabela() != symbol) continue;
        // Kinds 0 and 1 may be closed under an open estimate. From kind 2 up the user is told to
        // close the estimate first, and Abort() keeps the set from being closed.
        if (JestWermat() && kind > 1) {
            OkienkoBlad("Zbiór jest otwarty !"_cp,
                        "Musisz najpierw zamknąć kosztorys: "_cp + okno_.Menedzer()->getWermat().getSymbol());
            Abort();
        }
        z->Close();
    }
}

// ---------------------------------------------------------------- opening (mode 30)

void TKosztorysOtwieranie::Otwieranie() {
    // Asked before anything is opened, so an estimate held by another window never reaches this
    // window's manager.
    if (TLurForm* w = OknoZKosztorysem(Symbol(), &forma_)) {
        OddajOknu(*w);
        return;
    }
    TWermatMgr* m = okno_.Menedzer();
    try {
        TBusyCursorScope busy;
        // The bytes of an imported file are used only when the symbol is still the one they were
        // stored under; then both the stream and its lock pass to the manager.
        if (przyjety_ && przyjetySymbol_ == Symbol()) {
            przyjetySymbol_.clear();
            m->OtworzPrzyjety(Symbol(), std::move(przyjety_));
        } else {
            przyjety_.reset();  // another symbol was asked for: the lock goes
            m->Otworz(Symbol());
        }
        m_.NowyWTymOknie = false;
        // The checks are only scheduled here; SprawdzOtwarty runs when the window enters that
        // mode.
        tryb_.Zaplanuj(kTrybOtwarty);
        if (UslugiKosztorysu().UstawZapisCen) UslugiKosztorysu().UstawZapisCen();
    } catch (...) {
        // The exception is kept before the clean-up, so that the message further down describes
        // the original failure.
        const std::exception_ptr e = std::current_exception();
        // The failure may come after the estimate was already opened; it is then closed without
        // saving, and the window does not stay with a half-finished opening.
        if (JestWermat()) m->ZamknijBezZapisu();
        // The window returns to its choice only if the tree has its data. ImportujPlik marks the
        // data as not loaded, so a window whose imported file fails to open closes, unless the
        // tree was loaded since.
        tryb_.Zaplanuj(k_.kostree->Dane().Wczytane ? kTrybWybor : TKosztorysTryb::kZamkniecie);
        const TBladOtwarcia b = BladOtwarcia(e);
        // Errors that have a message of their own are shown with it; the others go to the
        // application's general handler.
        if (b.Pokaz) OkienkoBlad(b.Tytul, b.Tekst);
        else LurApplication::HandleException(&forma_, e);
    }
    tryby_.OdswiezStan();
}

// An estimate another window holds is not opened a second time for editing (its later save
// would silently overwrite the other's): that window comes back, with a search hit handed
// on, and this one returns to its choice or closes. A window of the other role is not taken
// for it: the user hears that the estimate is open.
void TKosztorysOtwieranie::OddajOknu(TLurForm& w) {
    // This window will not open the symbol, so an imported file's lock is given back at once.
    przyjety_.reset();
    przyjetySymbol_.clear();
    // Taken out of the model now, so the place cannot be used by a later opening in this window.
    std::string miejsce = WezZnalezione();
    tryb_.Zaplanuj(k_.kostree->Dane().Wczytane ? kTrybWybor : TKosztorysTryb::kZamkniecie);
    const bool rozliczanie = okno_.Rozliczanie();
    if (auto* inne = dynamic_cast<IKosztorysOkno*>(&w); !inne || inne->Rozliczanie() != rozliczanie) {
        const TBladOtwarcia b = BladZablokowanego();
        OkienkoBlad(b.Tytul, b.Tekst);
        tryby_.OdswiezStan();
        return;
    }
    const std::string symbol = Symbol();
    // Refreshing the state can run other code; if the other window is destroyed meanwhile, the
    // guarded pointer becomes null and nothing is handed on.
    QPointer<TLurForm> okno(&w);
    tryby_.OdswiezStan();
    if (!okno) return;
    if (!miejsce.empty()) PrzekazZnalezione(*okno, std::move(miejsce));
    PrzywrocOkno(symbol, rozliczanie, &forma_);
}

TLurForm* TKosztorysOtwieranie::OknoZKosztorysem(const std::string& symbol, const TLurForm* pomin) {
    IChildHost* host = ChildHost();
    // Without a host the loop does not run and the answer is nullptr.
    for (int i = 0; host && i < host->GetChildCount(); ++i) {
        TLurForm* f = host->GetChild(i);
        auto* k = dynamic_cast<IKosztorysOkno*>(f);
        if (!k || f == pomin || f->Destroying()) continue;
        TWermatMgr* m = k->Menedzer();
        if (!m || m->Glowny() || !m->JestWermat() || m->ZPliku()) continue;
        // Compared without dashes, so the caller must pass the symbol in that form too, not as
        // edSym displays it.
        if (m->getWermat().SymbolBezKresek() == symbol) return f;
    }
    return nullptr;
}

TLurForm* TKosztorysOtwieranie::PrzywrocOkno(const std::string& symbol, bool rozliczanie, const TLurForm* pomin) {
    TLurForm* w = OknoZKosztorysem(symbol, pomin);
    auto* k = dynamic_cast<IKosztorysOkno*>(w);
    // The cast of a null window is null as well, so this one check covers both no holder and a
    // holder of the other role.
    if (!k || k->Rozliczanie() != rozliczanie) return nullptr;
    // Restored first, so that activation brings up a visible window.
    if (w->Minimized()) w->SetMinimized(false);
    if (IChildHost* host = w->Host()) host->ActivateChild(w);
    return w;
}

// ---------------------------------------------------------------- checks (mode 31)

void TKosztorysOtwieranie::SprawdzOtwarty() {
    TKrokiOtwarcia& kroki = tryby_.Kroki();
    // Stays false until the last line, so an exception anywhere in the checks leaves the opening
    // marked as not successful.
    kroki.OtwarcieUdane = false;
    TWermatMgr* m = okno_.Menedzer();
    TWermat2& k = m->getWermat();
    m->ZwinRozwinWszystko(1, -1, -1, -1, -1, false);
    // A settlement window works on the current period (the first one is made when there is
    // none); an ordinary window shows the estimate without periods.
    const bool rozliczanie = okno_.Rozliczanie();
    k.OkresyRozl().setAktywne(rozliczanie);
    if (rozliczanie) {
        k.setTrybPrzedmiar(true);
        // Cleared after the settings above, so that preparing the settlement view does not count
        // as the user's change.
        k.fZmieniony = false;
    }
    // Recalculated after the periods and the mode are set, so that the figures follow them.
    m->Przelicz();
    okno_.Zaznaczanie().WierszeNieaktualne = true;
    m_.DrukujZaraz = false;
    try {
        // The third group is left out on purpose: the level check opens those price lists itself
        // through OtworzCenniki when it needs them.
        OtworzZbiory(true, true, false);
        const bool szkolka = okno_.OknoSamouczka();
        // The names question needs the names window; without it the names count as agreed.
        const bool bezPytania = !(UslugiKosztorysu().SprawdzNazwKos && UslugiKosztorysu().SprawdzNazwKos()) ||
                                szkolka || !WindowFactory().Jest("TKosztNazwyEdycja");
        // The names question is also passed over when a search hit waits to be shown, when the
        // estimate is new in this window and in view mode.
        kroki.NazwySprawdzone = bezPytania || !m_.Znalezione.empty() || m_.NowyWTymOknie || k.TrybPrzegladania();
        TKontekstPoziomow c;
        c.Nowy = m_.NowyWTymOknie;
        c.Szkolka = szkolka;
        c.NowyKosPokazNAZiPC = (UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC());
        c.ZnalezionyCzeka = !m_.Znalezione.empty();
        c.OtworzCenniki = [this] { OtworzZbiory(false, false, true); };
        // Looked up when the check asks, not now, so it gives the level as it stands at that
        // moment.
        c.SymbolMA3 = [] { return ListaPozCen(3).Symbol(3); };
        c.SymbolSP3 = [] { return ListaPozCen(4).Symbol(3); };
        kroki.PoziomySprawdzone = SprawdzPoziomy(k, c);
    } catch (...) {
        // The level check is recorded as cancelled and the controls are refreshed before the
        // exception goes on to the caller.
        tryby_.PoziomyAnulowane();
        tryby_.OdswiezStan();
        throw;
    }
    kroki.OtwarcieUdane = true;
}

// ---------------------------------------------------------------- handed in

void TKosztorysOtwieranie::OtworzPlik(const std::string& fileName) {
    // Keeps only the bare name: "dir/abc12.xyz" gives "abc12" and then the symbol "ABC12".
    // ImportujPlik passes a symbol through here as well; one without dots or slashes comes out of
    // this step unchanged.
    const std::string nazwa = std::filesystem::path(fileName).stem().string();
    std::string symbol = nazwa;
    std::transform(symbol.begin(), symbol.end(), symbol.begin(), [](unsigned char c) { return std::toupper(c); });
    k_.edSym->SetText(SymbKosZKreskami(symbol));
    // Before its start the window opens the symbol it finds in edSym by itself.
    if (Tryb() >= 0) tryby_.UstawTryb(kTrybOtwieranie);
}

void TKosztorysOtwieranie::ImportujPlik(const std::string& fileName) {
    const std::string miejsce =
        (UslugiKosztorysu().DomenaILogin ? UslugiKosztorysu().DomenaILogin() : std::string("konto online"));
    forma_.repaint();
    // The lock of an earlier file that was never opened goes before a new file is stored.
    przyjety_.reset();
    const std::string symbol = ImportujPlikDoMagazynu(fileName, miejsce, przyjety_);
    przyjetySymbol_ = symbol;
    k_.kostree->Dane().Wczytane = false;
    // A started window opens it at once; one not started yet opens it at its start. What a
    // started window did not open (the estimate it holds was kept) gives its lock back.
    const bool teraz = Tryb() >= 0;
    try {
        OtworzPlik(symbol);
    } catch (...) {
        // A failed opening must not leave the file locked, nor its bytes waiting for a later
        // opening of the same symbol.
        przyjety_.reset();
        przyjetySymbol_.clear();
        throw;
    }
    if (teraz) {
        przyjety_.reset();
        przyjetySymbol_.clear();
    }
}

void TKosztorysOtwieranie::PokazZnaleziony(const std::string& symbol, const std::string& where,
                                           const std::string& detail) {
    k_.edSym->SetText(SymbKosZKreskami(symbol));
    // Joins the two parts with a colon: "1" and "5" give "1:5", and an empty detail gives just
    // "1".
    m_.Znalezione = detail.empty() ? where : where + ":" + detail;
    // The symbol and the place are set before the mode is requested, because the opening reads
    // both. If another window holds the estimate, OddajOknu passes the place on.
    m_.Wyslij(TKomunikat::UstawTryb, kTrybOtwieranie);
}

void TKosztorysOtwieranie::PokazZnalezionyWTresci(const std::string& symbol, const std::string& where,
                                                  const std::string& detail) {
    k_.edSym->SetText(SymbKosZKreskami(symbol));
    // The brackets set a hit in the content apart from the plain form: "1" and "5" give "[1:5]"
    // here.
    m_.Znalezione = "[" + (detail.empty() ? where : where + ":" + detail) + "]";
    m_.Wyslij(TKomunikat::UstawTryb, kTrybOtwieranie);
}

// Leaves an empty string behind, so a place is acted on once.
std::string TKosztorysOtwieranie::WezZnalezione() { return std::exchange(m_.Znalezione, {}); }

// ---------------------------------------------------------------- what the main window asks

bool TKosztorysOtwieranie::MoznaRozmiescic() const {
    TWermatMgr* m = okno_.Menedzer();
    // A duplicate or a second view is refused; only a window that has its own estimate open, in
    // the update or print mode, qualifies.
    return (Tryb() == kTrybAktualizacja || Tryb() == kTrybWydruki) && !m->Duplikat() && !m->Glowny() && JestWermat();
}

// For a second view, tells whether the window of its main manager is active. It is false when this
// window is no second view, has no host, or no window in the host has that manager.
bool TKosztorysOtwieranie::AktywnyPartner() const {
    TWermatMgr* glowny = okno_.Menedzer()->Glowny();
    IChildHost* host = forma_.Host();
    if (!glowny || !host) return false;
    for (int i = 0; i < host->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<IKosztorysOkno*>(host->GetChild(i)); k && k->Menedzer() == glowny)
            return k->Aktywne();
    return false;
}

void TKosztorysOtwieranie::OdswiezPoZaokragleniu() {
    if ((Tryb() == kTrybAktualizacja || Tryb() == kTrybWydruki) && JestWermat()) {
        TWermat2& k = okno_.Menedzer()->getWermat();
        k.Changed(&k, 4, 510);
    }
    // Sent after the change was announced above, so the printout is requested only once the
    // estimate knows of the new rounding.
    if (Tryb() == kTrybWydruki) m_.Wyslij(TKomunikat::Drukuj, 4);
}

void TKosztorysOtwieranie::OdswiezPoOpcjachWydruku() {
    // While a sub-window is open over the form the printout is not requested again.
    if (Tryb() == kTrybWydruki && !forma_.SubForm()) m_.Wyslij(TKomunikat::Drukuj, 4);
}

}  // namespace lurax
