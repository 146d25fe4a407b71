// The wiring of the grid's events and of the update buttons; the row-editing part
// (uKosztorys_Edycja.h) does the actions, and what it asks of the window is answered here.
#include "estimate/qt/uKosztorys.h"

#include "engine/Wermat2.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztorysPrzerzut.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace lurax {

namespace {

// The grid's double click carries no point; the window reads the last one the mouse gave.
class TMyszSiatki : public QObject {
public:
    // The grid is the filter's QObject parent, so Qt deletes the filter together with the grid and
    // fGrid never outlives its target.
    explicit TMyszSiatki(QWidget* grid) : QObject(grid), fGrid(grid) {}
    // Passes each event on through the base class, which returns false, so the grid still handles
    // the click itself. The point is relative to the watched widget, and each press overwrites the
    // one before.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            fGrid->setProperty("mysz", static_cast<QMouseEvent*>(e)->position().toPoint());
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* fGrid;
};

}  // namespace

// Run this once per window, after the grid, the buttons and wiersze_ exist. A second run would
// wrap the cell-selection handler around itself and install another mouse filter.
void TKosztorys::PodlaczAkcje() {
    grid->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { gridKeyDown(key, shift); };
    grid->OnKeyUp = [this](QObject*, int& key, TShiftState shift) { gridKeyUp(key, shift); };
    grid->OnKeyPress = [this](QObject*, char& key) { gridKeyPress(key); };
    // Copied before the assignment below replaces it, so the handler already on the grid keeps
    // working. It runs second, and only while the window's own check leaves can true; a refused
    // cell never reaches it.
    auto wybor = grid->OnSelectCell;
    grid->OnSelectCell = [this, wybor](QObject* s, int col, int row, bool& can) {
        gridSelectCell(row, can);
        if (can && wybor) wybor(s, col, row, can);
    };
    grid->OnTopLeftChanged = [this](QObject*) { gridTopLeftChanged(); };
    grid->OnDodajWiersz = [this](QObject*) { gridDodajWiersz(); };
    grid->OnExit = [this](QObject*) { gridExit(); };
    grid->OnDblClick = [this](QObject*) { gridDblClick(); };
    // Installed on the viewport because a Qt scroll area receives its mouse events there, not on
    // the grid widget itself.
    grid->viewport()->installEventFilter(new TMyszSiatki(grid));
    grid->OnMouseUp = [this](QObject*, Qt::MouseButton b, TShiftState s, int x, int y) { gridMouseUp(b, s, x, y); };
    grid->OnMouseMove = [this](QObject*, TShiftState s, int x, int y) { gridMouseMove(s, x, y); };
    // Without tracking, Qt sends move events only while a button is held, and plain hovering would
    // not reach gridMouseMove.
    grid->viewport()->setMouseTracking(true);
    grid->SetWantTab(true);  // Tab is the composite-elements table's key here
    pGrid->OnMouseLeave = [this](QObject*) { pGridMouseLeave(); };
    auto klik = [](TLurBtn* b, std::function<void(QObject*)> f) {
        b->OnClick = [f = std::move(f)](QObject* s) { f(s); };
    };
    klik(bAktDodaj, [this](QObject* s) { edycja_.Dodaj(s); });
    klik(bAktPopraw, [this](QObject* s) { edycja_.Popraw(s); });
    klik(bAktModyf, [this](QObject*) { edycja_.Modyfikuj(); });
    klik(bAktUsun, [this](QObject*) { edycja_.Usun(); });
    klik(bAktLP, [this](QObject*) { edycja_.NumerPozycji(); });
    klik(bAktCofnij, [this](QObject*) { edycja_.Cofnij(); });
    klik(bAktPop, [this](QObject*) { edycja_.PoprzedniaWersja(); });
    klik(bAktOst, [this](QObject*) { edycja_.OstatnieKosztorysy(); });
    klik(bAktWybor, [this](QObject*) { edycja_.InnyKosztorys(); });
    klik(bAktGrupy, [this](QObject*) { edycja_.Grupy(); });
    klik(bAktRozwin, [this](QObject*) { edycja_.Rozwin(); });
    klik(bAktObmiar, [this](QObject*) { edycja_.Obmiary(); });
    klik(bAktTabela, [this](QObject*) { edycja_.Tabela(); });
    klik(bAktWsp, [this](QObject*) { edycja_.WspolczynnikiRMS(); });
    klik(bAktPozCen, [this](QObject*) { edycja_.PoziomyCen(); });
    typ_.Podlacz();
    klik(bAktOpis, [this](QObject*) { opis_.Przycisk(); });
    klik(bAktSklad, [this](QObject*) { sklad_.Przycisk(); });
    klik(bAktICB, [this](QObject*) { panel_.SzukajCeny(); });
    PodlaczPanel();
    klik(bAktKopiuj, [this](QObject*) { zaznaczenie_.Menu(); });
    // The bundle carries plain pointers and wiersze_ keeps ownership of the rows, so a pointer
    // taken here does not follow if wiersze_ is later given another object.
    TKontrolkiEdycji k;
    k.grid = grid;
    k.wiersze = wiersze_.get();
    k.bAktDodaj = bAktDodaj, k.bAktPopraw = bAktPopraw, k.bAktModyf = bAktModyf, k.bAktUsun = bAktUsun;
    k.bAktSklad = bAktSklad, k.bAktCofnij = bAktCofnij, k.bAktPop = bAktPop, k.bAktOst = bAktOst;
    k.bAktNazwy = bAktNazwy, k.bAktPozCen = bAktPozCen;
    // Given by address, not as a copy, so later changes to Kontrolki show through it.
    k.Kontrolki = &Kontrolki;
    edycja_.Podlacz(k);
    // From here on wiersze_ is dereferenced, so it must not be null.
    zaznaczenie_.Podlacz(*grid, *wiersze_, *bAktKopiuj);
    odpowiedniki_.Podlacz(*grid, *wiersze_);
    wklejanie_.Podlacz(*grid, *wiersze_);
    opis_.Podlacz(*grid, *wiersze_);
    sklad_.Podlacz({grid, wiersze_.get(), bAktDodaj, bAktSklad});
}

// The timer is created first because panel_.Podlacz receives its pointer at the end. It is only
// configured here, with a tick every 1000 ms, and not started.
void TKosztorys::PodlaczPanel() {
    timerLimitBtn = new QTimer(this);
    timerLimitBtn->setInterval(1000);
    QObject::connect(timerLimitBtn, &QTimer::timeout, this, [this] { panel_.Mrugniecie(); });
    bAktLimit->OnClick = [this](QObject*) { panel_.Limit(); };
    bAktUstaw->OnClick = [this](QObject*) { panel_.Ustawienia(); };
    panel_.Podlacz({grid, wiersze_.get(), bAktLimit, timerLimitBtn});
}

// Only clears the loaded flag of the tree's data; nothing is read again at this point.
void TKosztorys::DrzewoNieaktualne() { kostree->Dane().Wczytane = false; }

// A hook that is set has the last word, even when its list is empty: if it returns nothing while
// DM knows three estimates, the result is still empty. DM is asked only when no hook is set, and
// without either the list is empty.
std::vector<std::string> TKosztorys::OstatnioOtwarte() {
    std::vector<std::string> linie = OstatnieKosztorysy ? OstatnieKosztorysy() : std::vector<std::string>{};
    if (!OstatnieKosztorysy && DM) DM->Ostatnie.PobierzListe(linie, false);
    return linie;
}

// ---------------------------------------------------------------- marking for a transfer

// The copy from templates reads what is stored of an estimate some window still shows.
bool TKosztorys::OtwartyWOknie(const std::string& symbol) const {
    // This window counts too if it is among the host's children; without a host the answer is
    // false. The comparison is exact and Symbol() drops dashes and blanks, so the argument must
    // come in that form: a field showing "AB-12" matches "AB12", not "AB-12".
    IChildHost* h = Host();
    for (int i = 0; h && i < h->GetChildCount(); ++i)
        if (auto* k = dynamic_cast<TKosztorys*>(h->GetChild(i)); k && k->JestWermat() && k->Symbol() == symbol)
            return true;
    return false;
}

// ---------------------------------------------------------------- paste

IZrodloWklejania* TKosztorys::ZrodloWklejania() {
    // Gives nullptr without a host, without a copy source, or when the source is a window of
    // another class, so callers must check the result.
    return Host() ? dynamic_cast<TKosztorys*>(Host()->ZrodloKopii()) : nullptr;
}

// Does nothing when the window holds no estimate.
void TKosztorys::UsunPrzeniesioneDane(std::uint8_t rodzaj, const TPrzerzutLista& lista) {
    if (TWermat2* k = Kosztorys()) UsunPrzeniesione(*k, rodzaj, lista);
}

// The flag is tested first because hbCancel is the window's general cancel, and outside marking it
// would act on whatever else the window is doing.
void TKosztorys::KoniecZaznaczania() {
    if (Stan.ZaznaczanieDoKopii) hbCancel(nullptr);
}

// The program may leave this hook unset, which counts as windows not arranged.
bool TKosztorys::OknaRozmieszczone() const {
    return UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone();
}

void TKosztorys::RozmiescOkna() {
    if (UslugiKosztorysu().Rozmiesc) UslugiKosztorysu().Rozmiesc();
}

// Does nothing while the hook is unset; otherwise the hook gets this window along with the class
// name.
void TKosztorys::OtworzDlaZaznaczonych(const std::string& klasa) {
    if (UslugiKosztorysu().OtworzOkno) UslugiKosztorysu().OtworzOkno(klasa, this);
}

// ---------------------------------------------------------------- counterparts

bool TKosztorys::ZostawNazwyATH() const {
    return UslugiKosztorysu().ZostawNazwyATH && UslugiKosztorysu().ZostawNazwyATH();
}

// Creates the window through the factory, so the class must be registered under this name with a
// creator; otherwise the result is nullptr.
TLurForm* TKosztorys::OtworzKopieKonwersji(const std::string& symbol) {
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    if (!k || !k->Utworz) return nullptr;
    TZadanieOkna z("Otworz", symbol);
    auto* okno = dynamic_cast<TKosztorys*>(k->Utworz(z));
    // Set only after Utworz returns, so code that runs during the creation does not see the flag
    // yet.
    if (okno) okno->KopiaKonwersji = true;
    return okno;
}

}  // namespace lurax
