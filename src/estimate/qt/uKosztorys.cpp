/*
 * Assembles the estimate window from controls and from the parts held in c_, which do the actual
 * work; most methods here forward to one of them. The parts and the window share the model m_, and
 * events that cross from one part to another go through its callbacks, set in the constructor.
 * FormCreate must run before the grid, the manager or the controls are used: it creates the data
 * module and the manager, builds the controls, then wires them to the parts. FormInit then opens
 * the data files and chooses the first mode. Closing asks the manager first and may be refused,
 * and the destructor detaches the manager's events before anything else can call back.
 */
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pozycja.h"

#include "exchange/ath/uKosztorysATH.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/grid/LurGrid.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Symbole.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztorysPrzerzut.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

namespace lurax {

namespace {
// The two values of DockSide() that mean a docked window; Dokowanie treats every other value as
// undocked.
constexpr int kDockLewo = 1, kDockPrawo = 2;
}  // namespace

// The window passes itself several times, each time as a different interface that the parts use to
// reach it. m_ is set from c_->Model, so c_ has to be initialised first, which depends on the
// order the members are declared in, not on this list.
TKosztorys::TKosztorys()
    : c_(std::make_unique<TCzesciKosztorysu>(*this, static_cast<TKontrolkiKosztorysu&>(*this), *this, *this, *this)),
      m_(c_->Model) {
    // The events that cross the parts, told through the model.
    m_.OnZmianaWiersza = [this](int row) { ZmianaWiersza(row); };
    m_.OnZmianaKosztorysu = [this] { ZmianaKosztorysu(); };
    m_.OnStanZmieniony = [this] { c_->Tryby.OdswiezStan(); };
    m_.OnWartosciWiersza = [this](int row) { c_->Naglowek.PokazWartosci(row); };
    m_.OnPostep = [this](const std::string& tekst) { c_->Otwieranie.OkienkoPostepu(tekst); };
    m_.OnWejdzWTryb = [this](int tryb) { c_->Tryby.UstawTryb(tryb); };
    // A part that asks for a new layout takes the same path as a real resize, so the mode's layout
    // has a single entry point.
    m_.OnUkladOkna = [this] { FormResize(); };
    m_.OnAkceptuj = [this] { c_->Tryby.Akceptuj(); };
    m_.OnAnuluj = [this] { c_->Tryby.Anuluj(); };
    m_.OnSymbolLekcji = [this] { return c_->Szkolka.Dalej(); };
    m_.OnJednostkaLinii = [this](TPozycja& p, bool zKopia) { c_->Sklad.UproscJednostke(p, zKopia); };
    // Not a callback but the window itself, seen through an interface: a plain pointer that is
    // valid only as long as the window lives.
    m_.ZrodloWklejania = this;
    m_.OnPrzebudowa = [this] { c_->Naglowek.OdswiezNaglowek(); };
    m_.OnPoOtwarciu = [this] { c_->Szkolka.PoOtwarciu(); };
    m_.OnUkladDrzew = [this] { c_->Uklad.UstawDrzewa(); };
    m_.OnOtwieranie = [this] { c_->Otwieranie.Otwieranie(); };
    m_.OnSprawdzOtwarty = [this] { c_->Otwieranie.SprawdzOtwarty(); };
}

// The manager is tested first because it exists only from FormCreate on; before that the answer is
// simply no. Kosztorys() and the closing code rely on this.
bool TKosztorys::JestWermat() const { return m_.WermatMgr && m_.WermatMgr->JestWermat(); }

// Adjusts the half computed by the base class, but only when the docked partner is another
// estimate window; beside any other window the plain half stays.
void TKosztorys::GetHalfRect(QRect& rect) {
    TLurForm::GetHalfRect(rect);
    auto* partner = dynamic_cast<TKosztorys*>(DockPartner());
    if (!partner) return;
    // Two estimate windows side by side: the left one becomes the narrow strip for picking.
    if (DockSide() == kDockLewo) {
        // Both branches decide by the flag of the right-hand window: the left one reads its
        // partner's, the right one its own. So both windows choose the same kind of split. In the
        // plain case the left one ends at x = 239 and the right one starts at x = 240; QRect's
        // right edge is inclusive, hence the minus one.
        if (partner->m_.KopiaKonwersji) rect.setRight(rect.right() + 40);
        else rect.setRight(240 - 1);
    } else if (DockSide() == kDockPrawo) {
        if (m_.KopiaKonwersji) rect.setLeft(rect.left() - 40);
        else rect.setLeft(240);
    }
}

// ---------------------------------------------------------------- the grid and the mouse

void TKosztorys::PodlaczSiatke() {
    // Needs the grid, so it runs after the builder. The rows object comes first because the mouse
    // part below receives a bare pointer to it, and PodlaczAkcje later dereferences it.
    m_.Wiersze = std::make_unique<TKosztorysWiersze>(*this, m_.PytaniaWierszy(), *grid);
    m_.Wiersze->SledzRozmiar();
    m_.EdytorOkna = std::make_unique<TKosztEdytorOkno>(*this, c_->OknoEdytora, *grid);
    // A plain pointer into the object that EdytorOkna owns. Replacing EdytorOkna without setting
    // this again would leave it dangling.
    m_.Edytor = &m_.EdytorOkna->Edytor();
    c_->Mysz.Podlacz({grid, m_.Wiersze.get(), hb, pDlugaNazwa, pDlugaNazwa2, bAktPopraw});
}

void TKosztorys::gridDblClick() { c_->Mysz.Dwuklik(); }
void TKosztorys::gridMouseUp(Qt::MouseButton button, TShiftState shift, int x, int y) {
    c_->Mysz.Puszczenie(button, shift, x, y);
}
void TKosztorys::gridMouseMove(TShiftState shift, int x, int y) { c_->Mysz.Ruch(shift, x, y); }

// The current row changed: the update buttons follow it, and the hint bar while the editor
// is idle.
void TKosztorys::ZmianaWiersza(int Row) {
    c_->Przyciski.Ustaw(Row);
    if (Tryb() == kTrybAktualizacja && !EdytorPracuje()) UstawHintBar();
}

// The model's handlers exist from the constructor on, but the rows object only from PodlaczSiatke
// near the end of FormCreate. The test covers that gap, here and in PrzebudujSiatke.
void TKosztorys::ZmianaKosztorysu() {
    if (m_.Wiersze) m_.Wiersze->KosztorysZmieniony();
}
void TKosztorys::PrzebudujSiatke(bool zmierz) {
    if (m_.Wiersze) m_.Wiersze->Przebuduj(zmierz);
}

// Null when no estimate is open, so callers test the result, as UsunPrzeniesioneDane does. It
// points at what the manager has open now and should be asked for again after anything that may
// close the estimate.
TWermat2* TKosztorys::Kosztorys() { return JestWermat() ? &m_.WermatMgr->getWermat() : nullptr; }
// The editor works on the grid's current row, so that row alone is left to it, and only while it
// is active; otherwise the grid's own painting covers the whole list.
bool TKosztorys::EdytorRysujeWiersz(int row) const { return EdytorPracuje() && row == grid->Row(); }
bool TKosztorys::CzyWierszEdytowany(int row) const { return m_.Wiersze && m_.Wiersze->CzyEdytowany(row); }
// Reads the tag that timerGridSel flips between 0 and 1 every 500 ms, so a full pulse lasts one
// second. Before the first tick the property is unset and reads as 0, which gives false.
bool TKosztorys::FazaPulsu() const { return timerGridSel->property("tag").toInt() == 1; }
void TKosztorys::OdswiezKolory() { ApplyColors(); }
void TKosztorys::PokazLinieSkladnika(int indeks) { Wyslij(TKomunikat::LinieObmiaru, indeks); }
void TKosztorys::UstawZrodloKopii() {
    if (Host()) Host()->SetZrodloKopii(this);
}
// Free means that no other window holds the role: with no host, with no source set, or with this
// window as the source the answer is true. Only a different window as the source gives false.
bool TKosztorys::ZrodloKopiiWolne() const {
    const TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    return !zrodlo || zrodlo == this;
}
// A missing service counts as yes here, unlike the date setting of the tree in FormCreate, where a
// missing service means no.
bool TKosztorys::PodsumowaniaPozI() const {
    return !UslugiKosztorysu().PodsumowaniaPozI || UslugiKosztorysu().PodsumowaniaPozI();
}

// The reference points at the member kolory_, which the next call overwrites. Code that must
// compare old and new colours has to copy the result. Without the colour service the
// default-constructed scheme is returned.
const TKoloryKosztorysu& TKosztorys::Kolory() const {
    // Read afresh: a new colour scheme needs only a repaint.
    kolory_ = UslugiKosztorysu().Kolory ? UslugiKosztorysu().Kolory() : TKoloryKosztorysu{};
    return kolory_;
}

// Describes the docking for code that does not know the window class. An undocked window returns
// at once with the other fields at their defaults, and PartnerJestKopia is set only when the
// partner is an estimate window too.
TDokowanieOkna TKosztorys::Dokowanie() const {
    TDokowanieOkna d;
    d.Strona = DockSide() == kDockLewo    ? TDokowanieOkna::dkLewa
               : DockSide() == kDockPrawo ? TDokowanieOkna::dkPrawa
                                          : TDokowanieOkna::dkBrak;
    if (d.Strona == TDokowanieOkna::dkBrak) return d;
    d.JestKopia = m_.KopiaKonwersji;
    if (auto* p = dynamic_cast<TKosztorys*>(DockPartner())) d.PartnerJestKopia = p->m_.KopiaKonwersji;
    return d;
}

// Called for real resizes and through the model's OnUkladOkna. With a negative mode only the base
// class's part runs, as there is no mode layout to apply.
void TKosztorys::FormResize() {
    TLurForm::FormResize();
    if (Tryb() < 0) return;
    // The mode's layout reads the client's new size: the frame takes it first.
    if (QLayout* l = layout()) {
        // invalidate() drops the cached geometry and activate() recomputes it at once instead of
        // at the next pass of the event loop. Without the pair PokazTryb would measure the panels
        // at their old sizes.
        l->invalidate();
        l->activate();
    }
    PokazTryb();
}

// The order matters: first the outside sources of calls are cut off, then the dependent dialogs
// go, then the manager's events, then the print windows, and the owner is told last.
TKosztorys::~TKosztorys() {
    // The signal belongs to the application object, which outlives the window, and destroying
    // widgets moves the focus. Qt would drop the connection only in the QObject destructor, when
    // the members that the handler reads are already gone.
    QObject::disconnect(focusConn_);
    // A dialog opened over the estimate (reference units, excavation) may hold its update
    // bracket: it goes while the manager is still here.
    c_->Podokna.Usun();
    // The manager's events point at this window; nothing may reach it while it goes.
    if (m_.WermatMgr) {
        // Each manager event that leads back to this window must be cleared here; one that is
        // added to the wiring has to be added to this list as well. The manager is missing if
        // FormCreate did not get as far as creating it, hence the test above.
        m_.WermatMgr->OnOtwarcie = m_.WermatMgr->OnZamkniecie = m_.WermatMgr->OnZmieniony = nullptr;
        m_.WermatMgr->OnPoliczony = m_.WermatMgr->OnZwijanie = nullptr;
        m_.WermatMgr->OnKopia = nullptr;
        m_.WermatMgr->OnProgress = nullptr;
        m_.WermatMgr->OnWydrukStart = m_.WermatMgr->OnWydrukStop = nullptr;
        m_.WermatMgr->OnWydrukProgress = nullptr;
        m_.WermatMgr->OnWydrukNextPage = nullptr;
    }
    // Comes after the events are cleared, so whatever the print windows do while closing cannot
    // come back here through the manager.
    c_->Druk.ZamknijOkna();
    if (UslugiKosztorysu().OknoZamkniete) UslugiKosztorysu().OknoZamkniete();
}

// Builds the window's controls: one builder per kind of control, the panels in the order
// they align.
class TKosztorysBudowa {
public:
    // Holds only a reference and lives on the stack of FormCreate. The controls it creates belong
    // to their Qt parents; the pointers stored in the window own nothing.
    explicit TKosztorysBudowa(TKosztorys& k) : k_(k) {}

    // Creates a button, sizes it by its caption and enters it in Kontrolki under its name. Names
    // must be unique: a second button with the same name would replace the first in the map,
    // though both would stay on screen.
    TLurBtn* Przycisk(QWidget* rodzic, const std::string& nazwa, const std::string& opis, TLurBtnTyp typ,
                      const std::string& podp) {
        auto* b = new TLurBtn(rodzic);
        b->setObjectName(QString::fromStdString(nazwa));
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setToolTip(ToQLinie(podp));
        // The caption's width plus 12 pixels, but at least 38. A caption of 20 pixels gives 32 and
        // so becomes 38, one of 60 gives 72. An empty caption also gives 38, which is why the
        // small top and bottom buttons are resized afterwards.
        const int w = std::max(38, QFontMetrics(b->font()).horizontalAdvance(ToQ(opis)) + 12);
        b->resize(w, 33);
        k_.Kontrolki[nazwa] = b;
        return b;
    }
    // A height of 0 keeps the panel's default height, and alNone leaves its placing to other code.
    // Unlike buttons, labels and bevels, panels are not entered in Kontrolki, so loops over that
    // map do not reach them.
    TPanelEx* Panel(QWidget* rodzic, const std::string& nazwa, TAlign align, int wys) {
        auto* p = new TPanelEx(rodzic);
        p->setObjectName(QString::fromStdString(nazwa));
        if (wys > 0) p->resize(p->width(), wys);
        if (align != alNone) SetAlign(p, align);
        return p;
    }
    QLabel* Etykieta(QWidget* rodzic, const std::string& nazwa, const std::string& tekst) {
        auto* l = new QLabel(ToQ(tekst), rodzic);
        l->setObjectName(QString::fromStdString(nazwa));
        l->adjustSize();
        k_.Kontrolki[nazwa] = l;
        return l;
    }
    // A sunken vertical separator, 2 pixels wide. It is created at x = 0 whatever its place in the
    // strip, so it stands in the right spot only after a layout has moved it.
    QWidget* Bevel(QWidget* rodzic, const std::string& nazwa) {
        auto* b = new QFrame(rodzic);
        b->setFrameShape(QFrame::VLine);
        b->setFrameShadow(QFrame::Sunken);
        b->setObjectName(QString::fromStdString(nazwa));
        b->setGeometry(0, 2, 2, 49);
        k_.Kontrolki[nazwa] = b;
        return b;
    }

    void Naglowek();
    void PanelWyboru();
    void PanelAktualizacji();
    void PanelWydrukow();
    void PanelSymbolu();
    void Srodek();
    void Dol();

private:
    TKosztorys& k_;
};

// Fills the caption bar. The symbol's panel is a child of pCapMain and not of pCapText, so it
// moves and hides together with the main text.
void TKosztorysBudowa::Naglowek() {
    k_.pCapIkona->SetCaption("K");
    k_.pCap1 = Panel(k_.pCapText, "pCap1", alNone, 0);
    k_.pCap1->hide();  // holds nothing: at its default size it stood over the caption's texts
    k_.pCapMain = Panel(k_.pCapText, "pCapMain", alNone, 0);
    k_.pCapMain->SetCaption("Kosztorys:");
    k_.pCapMain->SetFontColor(clYellow);
    QFont fMain(QStringLiteral("MS Sans Serif"));
    // Set in pixels, not points, so the text keeps its height whatever font scaling the screen
    // uses. The same holds for the symbol's font below.
    fMain.setPixelSize(13);
    fMain.setBold(true);
    k_.pCapMain->setFont(fMain);
    k_.pCapSymbol = Panel(k_.pCapMain, "pCapSymbol", alNone, 0);
    k_.pCapSymbol->SetCaption("000-00-000");
    k_.pCapSymbol->SetFontColor(clYellow);
    QFont fSymbol(QStringLiteral("Tahoma"));
    fSymbol.setPixelSize(15);
    fSymbol.setBold(true);
    k_.pCapSymbol->setFont(fSymbol);
    k_.pCapTryb = Panel(k_.pCapText, "pCapTryb", alNone, 0);
    k_.pCapTryb->SetCaption("Aktualizacja");
    k_.pCapTryb2 = Panel(k_.pCapText, "pCapTryb2", alNone, 0);
    k_.pCapTypKoszt = Panel(k_.pCapText, "pCapTypKoszt", alNone, 0);
    k_.pCapTypKoszt->SetCaption(" Typ kosztorysu:  TRADYCYJNY");
    k_.pCapTypKoszt->setToolTip(ToQ("Alt+T - Zmiana typu kosztorysu i opcji liczenia"_cpv));
    k_.btnTypKoszt = Przycisk(k_.pCapTypKoszt, "btnTypKoszt", "", sbT, "");
    k_.btnTypKoszt->setVisible(false);
    for (TPanelEx* p : {k_.pCapMain, k_.pCapSymbol, k_.pCapTryb, k_.pCapTryb2, k_.pCapTypKoszt}) {
        p->SetBevelOuter(bvNone);
        p->SetBevelInner(bvNone);
        p->SetAlignment(taLeftJustify);
    }
    k_.pCapTryb->SetFontColor(clWhite);
}

// Builds the strip for choosing an estimate. Its buttons get a size and a hint here but no
// position, apart from those inside the marking panel, whose places are fixed below.
void TKosztorysBudowa::PanelWyboru() {
    QWidget* p = k_.pGoraWyb = Panel(k_.pFrame, "pGoraWyb", alTop, 39);
    k_.BevelGoraWyb = new QWidget(p);
    k_.bWybNowy = Przycisk(p, "bWybNowy", "Nowy", sbN, "N - Tworzenie nowego kosztorysu");
    k_.bWybOst = Przycisk(p, "bWybOst", "Ost", sbO, "O - Lista ostatnio otwieranych kosztorysów"_cp);
    k_.bWybPop = Przycisk(p, "bWybPop", "Pop", sbP, "P - Poprzednie wersje (kopie zapasowe kosztorysów)"_cp);
    k_.bWybRozwin =
        Przycisk(p, "bWybRozwin", "Rozwiń"_cp, sbGwiazdka, "* - Zwinięcie lub rozwinięcie całego wykazu"_cp);
    k_.bWybTab = Przycisk(p, "bWybTab", "Tab", sbTab, "Tab - przechodzenie pomiędzy symbolem i wykazem"_cp);
    k_.bWybWstecz = Przycisk(p, "bWybWstecz", "Wstecz", sbBackspace,
                             "Backspace - Cofnięcie poziom wyżej\r\n (budowa <- obiekt <- rodzaj robót)"_cp);
    k_.bWybWejdz = Przycisk(p, "bWybWejdz", "Wejdź"_cp, sbEnter,
                            "Enter - Przejście na kolejny poziom\r\n (budowa -> obiekt -> rodzaj robót)"_cp);
    k_.bWybSzukaj = Przycisk(p, "bWybSzukaj", "Szukaj", sbF5, "F5 - Szukanie kosztorysu (po symbolu lub nazwie)");
    k_.bWybWykop = Przycisk(p, "bWybWykop", "Wykop", sbF6, "F6 - Wykopiowanie lub wysyłka kosztorysów e-mailem"_cp);
    k_.bWybDokop = Przycisk(p, "bWybDokop", "Dokop", sbF7, "F7 - Dokopiowanie kosztorysów z katalogu lub z konta"_cp);
    k_.bWybKonw = Przycisk(p, "bWybKonw", "Konw", sbF11, "F11 - Konwersja kosztorysów z LURAXa DOS/2000"_cp);
    k_.bWybATH = Przycisk(p, "bWybATH", "&A T H", sbA, "Alt+A - Konwersja do i z formatu ATH");
    k_.bWybExcel = Przycisk(p, "bWybExcel", "&Excel", sbE, "Alt+E - Eksport do plików w formacie Excela 2007"_cp);
    k_.bWybUsun = Przycisk(p, "bWybUsun", "Usuń"_cp, sbF8, "F8 - Usuwanie kosztorysów"_cp);
    k_.bWybArch = Przycisk(p, "bWybArch", "Archiw", sbF9,
                           "F9 - Archiwizacja kosztorysów (skopiowanie lub przeniesienie do archiwum)"_cp);
    k_.bWybLimit = Przycisk(p, "bWybLimit", "Limit", sbL, "L - Limit zbiorczy (dla wybranych kosztorysów)"_cp);
    k_.bWybTabela =
        Przycisk(p, "bWybTabela", "Tabela", sbT, "T - Zbiorcza tabela el.scal. (dla wybranych kosztorysów)"_cp);
    k_.bWybWydruki = Przycisk(p, "bWybWydruki", "Wydruki", sbF2, "F2 - Podgląd zapisanych wydruków"_cp);
    k_.bWybNazwy =
        Przycisk(p, "bWybNazwy", "Nazwy", sbF12, "F12 - Aktualizacja nazw kosztorysowych (zbiór słownika)"_cp);
    k_.bWybWyswietlArch = Przycisk(p, "bWybWyswietlArch", "Przejdź do Archiwum"_cp, sbWlasny, "");
    k_.bWybTop = Przycisk(p, "bWybTop", "", sbWlasny, "Home - Przejście na początek wykazu"_cp);
    k_.bWybBtm = Przycisk(p, "bWybBtm", "", sbWlasny, "End - Przejście na koniec wykazu"_cp);
    for (TLurBtn* b : {k_.bWybTop, k_.bWybBtm}) b->resize(14, 17);
    // A child of pFrame, not of this strip, so hiding pGoraWyb does not hide it; it has to be
    // shown and hidden on its own.
    k_.cbKostreeDaty = new QCheckBox(ToQ("data/autor"), k_.pFrame);
    k_.pWybZazn = Panel(p, "pWybZazn", alNone, 36);
    k_.bWybZaznacz =
        Przycisk(k_.pWybZazn, "bWybZaznacz", "zaznacz wszystko", sbWlasny, "Zaznaczenie wszystkich kosztorysów"_cp);
    k_.bWybOdznacz =
        Przycisk(k_.pWybZazn, "bWybOdznacz", "odznacz wszystko", sbWlasny, "Odznaczenie wszystkich kosztorysów"_cp);
    k_.bWybZaznacz->move(4, 1);
    // Starts where the first button ends: that one stands at 4, so with a width of 100 it ends at
    // 104, and x = 108 leaves a gap of 4 pixels. Changing the caption moves this button along.
    k_.bWybOdznacz->move(k_.bWybZaznacz->width() + 8, 1);
    k_.pWybArch = Panel(k_.pWybZazn, "pWybArch", alNone, 34);
    // Both choices have pWybArch as their parent, and that alone makes Qt treat them as one
    // exclusive group. Another radio button placed in this panel would join the group.
    k_.rbArchKopiuj = new QRadioButton(ToQ("&Kopiuj do Archiwum"), k_.pWybArch);
    k_.rbArchPrzenies = new QRadioButton(ToQ("&Przenieś do Archiwum"_cpv), k_.pWybArch);
    k_.rbArchKopiuj->setObjectName("rbArchKopiuj");
    k_.rbArchPrzenies->setObjectName("rbArchPrzenies");
    // One above the other in the strip's height, each as wide as its caption: a choice left at
    // the default size would lie over the other one.
    int szerArch = 0;
    for (QRadioButton* r : {k_.rbArchKopiuj, k_.rbArchPrzenies}) szerArch = std::max(szerArch, r->sizeHint().width());
    k_.rbArchKopiuj->setGeometry(0, 0, szerArch, 17);
    k_.rbArchPrzenies->setGeometry(0, 17, szerArch, 17);
    k_.pWybArch->resize(szerArch, 34);
    for (QWidget* w : {static_cast<QWidget*>(k_.pWybZazn), static_cast<QWidget*>(k_.pWybArch),
                       static_cast<QWidget*>(k_.bWybWyswietlArch)})
        w->hide();
}

void TKosztorysBudowa::PanelAktualizacji() {
    QWidget* p = k_.pGoraAkt = Panel(k_.pFrame, "pGoraAkt", alTop, 39);
    // The list gives the order of creation, the map only the texts, as a std::map iterates by key.
    // A name added to the list needs an entry in the map too, because at() throws for an unknown
    // key.
    for (const char* n : {"lblAktOtwieran", "lblAktZwijanie", "lblAktAktualiz", "lblAktPodstCen", "lblAktPozostal"}) {
        static const std::map<std::string, std::string> teksty = {{"lblAktOtwieran", "Otwieranie"},
                                                                  {"lblAktZwijanie", "Zwiń/rozwiń"_cp},
                                                                  {"lblAktAktualiz", "Aktualizacja"},
                                                                  {"lblAktPodstCen", "Ceny"},
                                                                  {"lblAktPozostal", "Pozostałe"_cp}};
        Etykieta(p, n, teksty.at(n));
    }
    for (const char* n : {"bvlAkt1", "bvlAkt2", "bvlAkt3", "bvlAkt4", "bvlAkt5", "bvlAkt6"}) Bevel(p, n);
    k_.bAktUstaw = Przycisk(p, "bAktUstaw", "Ustaw", sbU, "U - Ustawienia kosztorysów"_cp);
    k_.bAktWybor = Przycisk(p, "bAktWybor", "Wybór"_cp, sbF4, "F4 - Otwarcie innego kosztorysu (w oddzielnym oknie)");
    k_.bAktOst = Przycisk(p, "bAktOst", "Ost", sbO, "O - Lista ostatnio otwieranych kalkulacji");
    k_.bAktPop = Przycisk(p, "bAktPop", "Pop", sbP, "P - Przywrócenie poprzedniej wersji"_cp);
    k_.bAktGrupy = Przycisk(p, "bAktGrupy", "Grupy", sbBackspace, "Backspace - Zwinięcie/rozwinięcie grup"_cp);
    k_.bAktRozwin = Przycisk(p, "bAktRozwin", "Nakłady"_cp, sbGwiazdka, "* - Zwinięcie/rozwinięcie nakładów"_cp);
    k_.bAktObmiar = Przycisk(p, "bAktObmiar", "Obmiar", sbSlash, "/ - Zwinięcie/rozwinięcie obmiarów"_cp);
    k_.bAktModyf =
        Przycisk(p, "bAktModyf", "Modyf", sbF5, "F5 - Modyfikacja zawartości pozycji (nakładów, ceny robót itp.)"_cp);
    k_.bAktSklad = Przycisk(p, "bAktSklad", "Skład"_cp, sbF11, "F11 - Składniki przedmiarowe pozycji"_cp);
    k_.bAktPopraw = Przycisk(p, "bAktPopraw", "Popraw", sbEnter, "Enter - Poprawienie wiersza");
    k_.bAktDodaj = Przycisk(p, "bAktDodaj", "Dodaj", sbF7, "F7 - Dopisanie nowej pozycji");
    k_.bAktUsun = Przycisk(p, "bAktUsun", "Usuń"_cp, sbF8, "F8 - Usunięcie wiersza"_cp);
    k_.bAktWsp = Przycisk(p, "bAktWsp", "Wsp", sbF9, "F9 - Współczynniki RMS dla pozycji"_cp);
    k_.bAktOpis = Przycisk(p, "bAktOpis", "Opis", sbF6, "F6 - Opis pozycji");
    k_.bAktLP = Przycisk(p, "bAktLP", "Lp", sb1, "1 - Przenumerowanie pozycji kosztorysu");
    k_.bAktPozCen = Przycisk(p, "bAktPozCen", "Poz.cen", sbP, "P - Poziomy cen (wybór cenników i stawek narzutów)"_cp);
    k_.bAktLimit = Przycisk(p, "bAktLimit", "Limit", sbL, "L - Limit kosztorysu");
    k_.bAktICB = Przycisk(p, "bAktICB", "ICB", sbI, "I - Wyszukiwanie cen w bazie Intercenbud");
    k_.bAktBledy = Przycisk(p, "bAktBledy", "Błędy"_cp, sbB, "B - Wyświetlenie wykazu błędów"_cp);
    k_.bAktNazwy = Przycisk(p, "bAktNazwy", "Nazwy", sbF12, "F12 - Nazwy kosztorysowe");
    k_.bAktCofnij = Przycisk(p, "bAktCofnij", "Cofnij", sbAltBkspc, "Alt+Backspace - Cofnięcie ostatnich operacji"_cp);
    k_.bAktKopiuj = Przycisk(p, "bAktKopiuj", "Kopiuj", sbCtrlC, "Ctrl+C - Kopiowanie lub przenoszenie danych");
    k_.bAktTabela = Przycisk(p, "bAktTabela", "Tabela", sbT, "T - Podgląd tabeli elementów (grupy kosztorysu)"_cp);
    k_.bAktTop = Przycisk(p, "bAktTop", "", sbWlasny, "Home");
    k_.bAktBtm = Przycisk(p, "bAktBtm", "", sbWlasny, "End");
    for (TLurBtn* b : {k_.bAktTop, k_.bAktBtm}) b->resize(14, 17);
    auto* zazn = new TPanelEx(p);
    zazn->SetBevelOuter(bvNone);
    zazn->resize(26, 36);
    // Entered in Kontrolki by hand, because it is created without the helper functions. This way
    // the loop at the end of this method disables it with the other controls.
    k_.imgAktZazn = zazn;
    k_.Kontrolki["imgAktZazn"] = k_.imgAktZazn;
    k_.pAktInfo = Panel(p, "pAktInfo", alNone, 34);
    k_.lblAktInfo = new QLabel(k_.pAktInfo);
    k_.pAktInfo->hide();
    // Must stay after the last control of the strip is created. The map already holds controls of
    // the caption, the bottom bar and the choosing strip, so the parent is compared to leave those
    // alone. Panels such as pAktInfo are not in the map and stay enabled.
    for (auto& [n, w] : k_.Kontrolki)
        if (w->parentWidget() == p) w->setEnabled(false);  // the update actions come with the grid
}

void TKosztorysBudowa::PanelWydrukow() {
    QWidget* p = k_.pGoraWyd = Panel(k_.pFrame, "pGoraWyd", alTop, 39);
    k_.bWydOpcje = Przycisk(p, "bWydOpcje", "Opcje", sbF3, "F3 - Opcje wydruku");
    k_.bWydEdytuj = Przycisk(p, "bWydEdytuj", "Edytuj", sbF4, "F4 - Edycja wzorca wydruku");
    k_.bWydWyslij =
        Przycisk(p, "bWydWyslij", "Zapisz/Wyślij"_cp, sbF7, "F7 - Zapisanie lub wysyłka wydruku e-mailem"_cp);
    k_.bWydExcel = Przycisk(p, "bWydExcel", "Excel", sbF9, "F9 - Export do Excela (zapis w pliku .XLS)");
    k_.bWydOtworz =
        Przycisk(p, "bWydOtworz", "Otwórz"_cp, sbF6, "F6 - Otwarcie wcześniej zapisanej postaci wydruku"_cp);
    k_.bWydDoOkna = Przycisk(
        p, "bWydDoOkna", "Do okna", sbF11,
        "F11 - \"Wyrzucenie\" wydruku do oddzielnego okienka \r\ni jednoczesny powrót do aktualizacji kosztorysu"_cp);
    k_.cTypWydruku = new QComboBox(p);
    k_.pWydZoom = Panel(p, "pWydZoom", alNone, 34);
    k_.pWydStrona = Panel(p, "pWydStrona", alNone, 34);
    // The buttons stand side by side without gaps, each starting where the previous one ends:
    // widths of 50 and 60 give x = 4, then 54, and 114 for the next. All start disabled. The type
    // list follows the last one after 8 pixels.
    int x = 4;
    for (TLurBtn* b : {k_.bWydOpcje, k_.bWydEdytuj, k_.bWydWyslij, k_.bWydExcel, k_.bWydOtworz, k_.bWydDoOkna}) {
        b->move(x, 3);
        b->setEnabled(false);
        x += b->width();
    }
    k_.cTypWydruku->setGeometry(x + 8, 8, 160, 22);
}

// Everything in this strip has fixed coordinates, so a longer caption needs its neighbours moved
// by hand.
void TKosztorysBudowa::PanelSymbolu() {
    QWidget* p = k_.pSymbol = Panel(k_.pFrame, "pSymbol", alTop, 90);
    k_.pSymbol->SetColor(0xE7FDFF);
    k_.lblSym = new QLabel(ToQ("SYMBOL KOSZTORYSU:"), p);
    k_.lblSym->setGeometry(10, 12, 180, 20);
    k_.edSym = new TLurEdit(p);
    k_.edSym->setObjectName(QStringLiteral("edSym"));
    k_.edSym->SetColor(clYellow);
    k_.edSym->setGeometry(202, 10, 110, 24);
    k_.pbSymInfo = new QWidget(p);
    k_.pbSymInfo->setGeometry(330, 4, 300, 66);
    k_.cbWzorzec = new QCheckBox(ToQ("Kopiowanie ze &wzorca"), p);
    k_.cbWzorzec->setGeometry(202, 44, 200, 20);
    // The height of 0 only means that the helper sets none; the real size comes in the next line.
    // For a right-aligned panel the width of 420 is what matters, as it decides where its left
    // edge falls.
    k_.pWzorzec = Panel(p, "pWzorzec", alRight, 0);
    k_.pWzorzec->resize(420, 90);
    auto* l = new QLabel(ToQ("SYMBOL WZORCA:"), k_.pWzorzec);
    l->setGeometry(10, 12, 130, 20);
    k_.edSymWzorzec = new TLurEdit(k_.pWzorzec);
    k_.edSymWzorzec->setObjectName(QStringLiteral("edSymWzorzec"));
    k_.edSymWzorzec->setGeometry(140, 10, 110, 24);
    k_.lblWzorzecInfo = new QLabel(ToQ("Wybierz kosztorysy wzorcowe..."), k_.pWzorzec);
    k_.lblWzorzecInfo->setGeometry(10, 50, 300, 20);
    // The pending ATH file, where the template's panel stands otherwise (right of the symbol).
    k_.pImportATH = Panel(p, "pImportATH", alNone, 0);
    k_.pImportATH->SetColor(0xE7FDFF);
    auto* tytulATH = new QLabel(ToQ(" Import kosztorysu z formatu ATH "), k_.pImportATH);
    tytulATH->setObjectName(QStringLiteral("Label2"));
    QFont fATH = tytulATH->font();
    fATH.setBold(true);
    tytulATH->setFont(fATH);
    tytulATH->setGeometry(10, 6, 390, 20);
    auto* podajATH = new QLabel(ToQ("Podaj symbol, pod jakim zaimportować kosztorys:"_cpv), k_.pImportATH);
    podajATH->setObjectName(QStringLiteral("Label1"));
    podajATH->setGeometry(10, 28, 390, 20);
    k_.lblImportATHplik = new QLabel(k_.pImportATH);
    k_.lblImportATHplik->setObjectName(QStringLiteral("lblImportATHplik"));
    k_.lblImportATHplik->setGeometry(10, 52, 390, 20);
    // Lies in pFrame and not in the symbol strip, since it needs more room than the strip's 90
    // pixels. Hiding pSymbol therefore leaves it as it is.
    k_.lbWzorzecLista = new QListWidget(k_.pFrame);
    for (QWidget* w : {static_cast<QWidget*>(k_.pWzorzec), static_cast<QWidget*>(k_.pImportATH),
                       static_cast<QWidget*>(k_.lbWzorzecLista)})
        w->hide();
}

// Builds the middle area, where several controls claim the same space: the tree and the grid both
// fill pGrid, and pGrid and pWydruki both fill pSrodek. Only one of each pair should be visible at
// a time, and the window starts with the tree.
void TKosztorysBudowa::Srodek() {
    k_.pSrodek = Panel(k_.pFrame, "pSrodek", alClient, 0);
    k_.pGrid = Panel(k_.pSrodek, "pGrid", alClient, 0);
    // Runs halfway through the builder: the grid's header, both trees and the grid do not exist
    // yet, so the code called here must not touch them.
    k_.c_->Naglowek.BudujZakladki();
    k_.gridHdr = new TGridHeader(k_.pGrid);
    k_.gridHdr->setObjectName(QStringLiteral("gridHdr"));
    k_.gridHdr->resize(k_.gridHdr->width(), 36);
    SetAlign(k_.gridHdr, alTop);
    k_.kostree0 = new TKosTree(k_.pGrid);
    k_.kostree0->resize(150, k_.kostree0->height());
    SetAlign(k_.kostree0, alLeft);
    k_.kostree = new TKosTree(k_.pGrid);
    SetAlign(k_.kostree, alClient);
    k_.grid = new TLurGrid(k_.pGrid);
    k_.grid->setObjectName(QStringLiteral("grid"));
    SetAlign(k_.grid, alClient);
    k_.pKosTreeNazwa = Panel(k_.pGrid, "pKosTreeNazwa", alNone, 0);
    // Loops over the addresses of the window's two pointers, so each new panel is stored straight
    // in its member. They are created after the grid and are therefore stacked above it, which
    // lets them cover a cell with a longer text.
    for (TPanelEx** d : {&k_.pDlugaNazwa, &k_.pDlugaNazwa2}) {
        *d = Panel(k_.pGrid, d == &k_.pDlugaNazwa ? "pDlugaNazwa" : "pDlugaNazwa2", alNone, 0);
        (*d)->SetBevelOuter(bvNone);
        (*d)->SetAlignment(taLeftJustify);
        (*d)->hide();
    }
    k_.pWydruki = Panel(k_.pSrodek, "pWydruki", alClient, 0);
    for (QWidget* w :
         {static_cast<QWidget*>(k_.gridHdr), static_cast<QWidget*>(k_.kostree0), static_cast<QWidget*>(k_.grid),
          static_cast<QWidget*>(k_.pKosTreeNazwa), static_cast<QWidget*>(k_.pWydruki)})
        w->hide();
}

// Builds the bottom bar with the totals and the controls that sit in the hint bar. The labels made
// by the local helpers all start at x = 0 and are not entered in Kontrolki, so a layout has to
// place them through their members.
void TKosztorysBudowa::Dol() {
    k_.pDolnyKos = Panel(k_.pFrame, "pDolnyKos", alBottom, 24);
    auto etykieta = [&](const char* nazwa, const std::string& opis, int szer) {
        auto* l = new QLabel(ToQ(opis), k_.pDolnyKos);
        l->setObjectName(QString::fromLatin1(nazwa));
        l->setGeometry(0, 4, szer, 16);
        return l;
    };
    // Amounts get a fixed width of 110 and right alignment, so a changing figure grows to the left
    // and its last digit keeps its place.
    auto wartosc = [&](const char* nazwa) {
        QLabel* v = etykieta(nazwa, {}, 110);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        return v;
    };
    // Measures with the panel's font, which its child labels inherit by default, and adds 6 pixels
    // so the last letter is not cut off.
    const auto szer = [&](const std::string& t) {
        return QFontMetrics(k_.pDolnyKos->font()).horizontalAdvance(ToQ(t)) + 6;
    };
    k_.lblWPoz = etykieta("lblWPoz", "Wartość pozycji:"_cp, szer("Wartość pozycji:"_cp));
    k_.lblWartPoz = wartosc("lblWartPoz");
    k_.lblWGr = etykieta("lblWGr", "Wartość grupy:"_cp, szer("Wartość grupy:"_cp));
    k_.lblWartGrupy = wartosc("lblWartGrupy");
    k_.lblWKoszt = etykieta("lblWKoszt", "Wartość kosztorysu:"_cp, szer("Wartość kosztorysu:"_cp));
    k_.lblWartKoszt = wartosc("lblWartKoszt");
    k_.bAktTES = Przycisk(k_.pDolnyKos, "bAktTES", "TES", sbTab, "Tab - Tabela Elementów Scalonych"_cp);
    k_.bAktTES->setEnabled(false);
    // The helper made the button 33 high, which would not fit in a bar of 24. If the caption needs
    // only the minimum width of 38, the button becomes 62 wide.
    k_.bAktTES->resize(k_.bAktTES->width() + 24, 24);  // the key picture stands beside the text
    k_.pDolnyKos->hide();
    // A child of the hint bar, so it does not follow the visibility of the bottom bar built above.
    k_.bAktOpcje = Przycisk(k_.hb, "bAktOpcje", "Opcje", sbWlasny, "Opcje kosztorysu");
    k_.bAktOpcje->setEnabled(false);
    k_.bAktOpcje->hide();
    k_.pPostep = Panel(k_.hb, "pPostep", alNone, 0);
    k_.lblPostep = new QLabel(k_.pPostep);
    k_.gPostep = new QProgressBar(k_.pPostep);
    k_.gPostep->setObjectName(QStringLiteral("gPostep"));
    static_cast<QProgressBar*>(k_.gPostep)->setTextVisible(false);
    // Hidden separately from its panel: Qt keeps an explicitly hidden child hidden when its parent
    // is shown, so code that wants the bar has to show both.
    k_.gPostep->hide();
    k_.pPostep->hide();
    k_.pDrukujZaraz = Panel(k_.hb, "pDrukujZaraz", alNone, 0);
    k_.pDrukujZaraz->resize(21, 20);
    k_.pDrukujZaraz->setToolTip(ToQLinie(
        "Zaznacz, aby szybciej przechodzić do wydruku\r\n(pomijając wyświetlanie okienka dodatowych opcji)"_cpv));
    k_.pDrukujZaraz->hide();
}

// Sets up the whole window in order of dependence: the data module, the manager that points into
// it, the controls, and last the wiring that takes pointers to those controls.
void TKosztorys::FormCreate() {
    SetCaption("Kosztorys");
    SetMinWidth(210);
    SetDefWidth(796);
    SetMinHeight(300);
    // The client area may have no height yet; 600 then serves as a usable default.
    SetDefHeight(ClientArea().height() > 0 ? ClientArea().height() : 600);
    SetTileable(true);
    PlaceCascaded(1020);
    hb->SetHelpGivesWay(true);  // a strip beside another estimate keeps its hint whole
    m_.DM = std::make_unique<TKosztDM>();
    m_.WermatMgr = std::make_unique<TWermatMgr>();
    // The manager gets addresses of members of the data module, so the module must not be freed or
    // replaced while the manager may still use it.
    m_.WermatMgr->zbiorWyk = &m_.DM->Wyk;
    m_.WermatMgr->zbiorNorma = &m_.DM->Norma;
    c_->Zdarzenia.Podlacz(*m_.WermatMgr);

    // All builders run before any wiring, because the parts receive the control pointers by value:
    // a control created after that would not reach them.
    TKosztorysBudowa b(*this);
    b.Naglowek();
    b.Dol();
    b.PanelWyboru();
    b.PanelAktualizacji();
    b.PanelWydrukow();
    b.PanelSymbolu();
    b.Srodek();
    // Hiding these three leaves the choosing strip as the visible one of the four at the top.
    pGoraAkt->hide();
    pGoraWyd->hide();
    pSymbol->hide();

    edSym->SetEditMask(SymbKosMaska());
    edSym->LeaveWhenFull = false;  // the estimate is created by Enter, not by the last letter
    edSymWzorzec->SetEditMask(SymbKosMaska());
    // A template is marked by the Enter typed after its symbol: its last letter would start the copy.
    edSymWzorzec->LeaveWhenFull = false;
    // One refusal handler serves both edits, so the estimate's symbol and the template's symbol
    // follow the same rule.
    edSym->OdmowaMiejscaCyfry = edSymWzorzec->OdmowaMiejscaCyfry = OdmowaCyfrySymbolu();
    edSym->SetText({});
    cbKostreeDaty->setChecked(UslugiKosztorysu().KostreeDaty && UslugiKosztorysu().KostreeDaty());
    kostree->SetTyp(TKosTreeType::kttLuraxNET);
    kostree->DblClickEnter = true;
    kostree0->SetTyp(TKosTreeType::kttLuraxNET);
    // The second tree is only looked at; disabled, it takes neither clicks nor the keyboard focus.
    kostree0->setEnabled(false);
    timerGridSel = new QTimer(this);
    timerGridSel->setInterval(500);
    QObject::connect(timerGridSel, &QTimer::timeout, this, [this] {
        // One minus the tag turns 0 into 1 and 1 into 0. The repaint makes the grid ask FazaPulsu
        // again. The timer is only prepared here, not started.
        timerGridSel->setProperty("tag", 1 - timerGridSel->property("tag").toInt());
        grid->InvalidateGrid();
    });
    // PodlaczSiatke must come before PodlaczAkcje, which dereferences the rows object and wraps
    // the cell selection handler that the grid has by then.
    PodlaczZdarzenia();
    PodlaczSiatke();
    c_->Naglowek.Podlacz();
    PodlaczWydruki();
    PodlaczAkcje();
    c_->Wybor.Podlacz();
}

void TKosztorys::PodlaczZdarzenia() {
    kostree->OnChange = [this](QObject*) { c_->Wybor.ZmianaDrzewa(); };
    // A burst of expand and collapse events brings one update of the buttons.
    auto odlozona = [this](TKosTree*, TKTElement*) { c_->Komunikaty.ZmianaDrzewa(); };
    kostree->OnExpanded = odlozona;
    kostree->OnCollapsed = odlozona;
    kostree->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { c_->Wybor.KlawiszDrzewa(key, shift); };
    kostree->OnBeforePaint = [this](QPainter& p) { c_->Wybor.PustyWykaz(p); };
    kostree->OnProgress = [this](int n) { c_->Wybor.PostepWczytywania(n); };
    // Starting to mark means different things by mode: while choosing it switches to the marking
    // mode, while picking a template it stays in the mode and only turns marking on. In other
    // modes the event does nothing.
    kostree->OnStartZaznacz = [this](QObject*) {
        if (Tryb() == kTrybWybor) UstawTryb(kTrybZaznaczanie);
        if (Tryb() == kTrybWzorzec) {
            // Old marks are cleared before marking is turned on, so a new set of templates starts
            // empty, and the list is rebuilt from that state.
            kostree->ZaznaczWszystkie(false);
            kostree->Zaznaczanie = true;
            c_->Wybor.ListaWzorcow();
        }
    };
    // The icon of an estimate node opens the information window of that estimate.
    kostree->OnIkonkaClick = [this](QObject*) {
        // Both the window class and the service that opens it have to be available; otherwise the
        // click does nothing and gives no message.
        if (OknoDostepne("TKosztInfo") && UslugiKosztorysu().OtworzOkno)
            UslugiKosztorysu().OtworzOkno("TKosztInfo", this);
    };
    PodlaczPrzyciskiWyboru();
    PodlaczPolaWyboru();
}

// ---------------------------------------------------------------- keys and messages

bool TKosztorys::ArchiwumPrzenosi() const { return rbArchPrzenies->isChecked(); }

void TKosztorys::PokazTrafienie(const std::string& symbol, const std::string& gdzie, const std::string& szczegol,
                                bool wTresci) {
    if (wTresci) PokazZnalezionyWTresci(symbol, gdzie, szczegol);
    else PokazZnaleziony(symbol, gdzie, szczegol);
}

void TKosztorys::PodlaczPrzyciskiWyboru() {
    // Both edits use one key handler, which tells them apart by the sender it receives as its
    // first argument.
    edSym->OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { c_->Wybor.KlawiszSymbolu(s, key, shift); };
    edSymWzorzec->OnKeyDown = [this](QObject* s, int& key, TShiftState shift) {
        c_->Wybor.KlawiszSymbolu(s, key, shift);
    };
    edSym->OnLeaveRight = [this](QObject*) { c_->Wybor.NowyZSymbolu(); };
    // Adapts an action without arguments to the button's event by dropping the sender. The action
    // is moved into the handler, so it lives as long as the button keeps it and may not refer to
    // locals of this method.
    auto klik = [](TLurBtn* b, std::function<void()> f) { b->OnClick = [f = std::move(f)](QObject*) { f(); }; };
    klik(bWybNowy, [this] { bWybNowyClick(bWybNowy); });
    klik(bWybTab, [this] { c_->Wybor.Tab(); });
    klik(bWybWejdz, [this] { c_->Wybor.Wejdz(); });
    klik(bWybWstecz, [this] { c_->Wybor.Wstecz(); });
    klik(bWybRozwin, [this] { c_->Wybor.Rozwin(); });
    klik(bWybSzukaj, [this] { SzukajKosztorysow(*this); });
    klik(bWybDokop, [this] { DokopiujKosztorysy(*this); });
    // This button and the next four only change the mode; the operation itself does not start
    // here.
    klik(bWybWykop, [this] { UstawTryb(kTrybWykop); });
    klik(bWybUsun, [this] { UstawTryb(kTrybUsuwanie); });
    klik(bWybExcel, [this] { UstawTryb(kTrybEksportExcel); });
    klik(bWybLimit, [this] { UstawTryb(kTrybLimit); });
    klik(bWybTabela, [this] { UstawTryb(kTrybTabela); });
    klik(bWybArch, [this] {
        // Copying is the safe default: a move takes the estimates out of the working store
        // and must be chosen on purpose.
        rbArchKopiuj->setChecked(true);
        // Called after the default is set, so the archive mode already sees it and a choice left
        // from the previous time does not carry over.
        UstawTryb(kTrybArchiwum);
    });
    klik(bWybWyswietlArch, [this] { PrzejdzDoArchiwum(*this); });
    klik(bWybNazwy, [this] { WykazNazw(*this); });
    klik(bWybKonw, [this] { c_->Wybor.Konwersja(); });
    // Tested once while the window is built, not at every click.
    bWybWyswietlArch->setEnabled(OknoDostepne("TInstArch"));
    klik(bAktNazwy, [this] {
        if (JestWermat() && OknoDostepne("TKosztNazwyEdycja") && UslugiKosztorysu().OtworzOkno)
            UslugiKosztorysu().OtworzOkno("TKosztNazwyEdycja", this);
    });
    // Opens a window by its class name if it is available. The handlers below copy this lambda,
    // since they run long after this method has returned.
    auto okno = [this](const char* klasa) {
        if (OknoDostepne(klasa) && UslugiKosztorysu().OtworzOkno) UslugiKosztorysu().OtworzOkno(klasa, this);
    };
    // Works without an open estimate, while the error list and the options below first check that
    // there is one.
    klik(bWybPop, [okno] { okno("TKosztPop"); });
    klik(bAktBledy, [this, okno] {
        if (JestWermat()) okno("TKosztPokaz");
    });
    klik(bAktOpcje, [this, okno] {
        if (JestWermat()) okno("TKosztOpcje");
    });
    klik(bWybTop, [this] { kostree->Wybierz(kostree->Dane().Pierwszy()); });
    klik(bWybBtm, [this] {
        const auto& w = kostree->Dane().Widoczne();
        // The list may be empty, and back() on an empty vector is undefined.
        if (!w.empty()) kostree->Wybierz(w.back());
    });
    klik(bWybZaznacz, [this] { kostree->ZaznaczWszystkie(true); });
    klik(bWybOdznacz, [this] { kostree->ZaznaczWszystkie(false); });
}

void TKosztorys::PodlaczPolaWyboru() {
    // Uses clicked and not toggled, because clicked comes only from the user: setChecked in
    // FormCreate must not write the setting back. The choice is stored first, if the service
    // exists, then the tree is switched and the state refreshed.
    QObject::connect(cbKostreeDaty, &QCheckBox::clicked, this, [this](bool v) {
        if (UslugiKosztorysu().UstawKostreeDaty) UslugiKosztorysu().UstawKostreeDaty(v);
        kostree->SetWyswietlDaty(v);
        OdswiezStan();
    });
    // Gives the focus back to the tree, so that the keys go on moving through the estimates after
    // the choice is made with the mouse.
    for (QRadioButton* rb : {rbArchKopiuj, rbArchPrzenies})
        QObject::connect(rb, &QRadioButton::clicked, this, [this] { kostree->setFocus(); });
    QObject::connect(cbWzorzec, &QCheckBox::clicked, this, [this] {
        if (edSym->isVisible() && edSym->isEnabled()) edSym->setFocus();
    });
    // Entering the symbol edits refreshes the state (the hint follows the focus).
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && (now == edSym || now == edSymWzorzec || now == kostree) && Tryb() >= kTrybNowy &&
            Tryb() <= kTrybWzorzec)
            UstawHintBar();
    });
}

// ---------------------------------------------------------------- start and closing

void TKosztorys::FormInit() {
    // A window its creator already put into a mode (the tutorial's setup) skips the start.
    if (m_.Tryb.Ustawiony()) return;
    // An error at the start is reported here and goes no further. If the data files could not be
    // opened, Start has already arranged for the window to close.
    try {
        Start();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

// Shows the start mode, opens the data files and then decides: a complete symbol goes straight to
// opening the estimate, anything else leads to the entry of a symbol.
void TKosztorys::Start() {
    if (AssistExists() && GetAssist()->SkryptAktywny("01.nowy")) c_->Szkolka.Zostan();
    UstawTryb(kTrybStart);
    // Paints at once. Opening the files keeps the event loop busy, so an ordinary update() would
    // show the window only afterwards.
    repaint();
    try {
        // The scope object restores the cursor when the block is left, also by an exception.
        TBusyCursorScope busy;
        OtworzZbiory(true, false, false);
    } catch (...) {
        m_.Tryb.Zaplanuj(TKosztorysTryb::kZamkniecie);
        // The close waits for the event loop, so the window is not closed from inside its own
        // start. The exception is passed on so that FormInit can report it.
        QTimer::singleShot(0, this, [this] { close(); });
        throw;
    }
    const std::string s = Symbol();
    // Eight characters make a complete symbol; one of seven is not opened but left for the user to
    // finish. An empty one is filled below with what is typed in a docked partner window.
    if (s.size() == 8) {
        UstawTryb(kTrybOtwieranie);
        return;
    }
    if (s.empty())
        if (auto* partner = dynamic_cast<TKosztorys*>(DockPartner())) edSym->SetText(partner->edSym->Text());
    // A null sender marks a call made by the program; the button's own handler passes the button.
    bWybNowyClick(nullptr);
    // Symbol() is read again instead of using s, because the call above has run in between. If the
    // tree does not find the symbol, nothing is selected and there is nothing to expand.
    if (m_.WyborDlaWki && Symbol().size() == static_cast<std::size_t>(SymbKos1)) {
        kostree->UstawSymbol(Symbol());
        if (TKTElement* e = kostree->Dane().Wybrany()) kostree->Dane().Rozwin(e, true);
    }
}

// Unlike FormClose this has no way to refuse: it returns nothing and the session goes on ending.
// Without a manager there is nothing to close.
void TKosztorys::PrzedKoncemSesji() {
    if (!m_.WermatMgr) return;
    // A dialog over the estimate (price levels while it opens, the type, the prices) works on
    // the manager's working copy: it goes before the estimate is closed under it.
    c_->Podokna.Usun();
    // The same two modes are singled out in FormClose; a change in one place belongs in the other
    // as well.
    if (JestWermat() && (Tryb() == kTrybWzorzec || Tryb() == kTrybNazwy)) m_.WermatMgr->ZamknijNowyBezZapisu();
    else m_.WermatMgr->ZamknijPrzyKoncu();
}

void TKosztorys::FormClose(TCloseAction& action) {
    // A row being typed is what the user is working on: the close acts as Esc on it and the
    // window stays, so Ctrl+F4 or the close box never take the typed row with the window.
    if (EdytorPracuje() && m_.EdytorOkna) {
        m_.EdytorOkna->Esc();
        // When the main window is closing, the typed row is given up and the closing goes on.
        // Without the service the program is taken as not closing, so the window stays open.
        if (!(UslugiKosztorysu().MainClosing && UslugiKosztorysu().MainClosing())) {
            action = caNone;
            return;
        }
    }
    try {
        if (JestWermat()) {
            if (Tryb() == kTrybWzorzec || Tryb() == kTrybNazwy) m_.WermatMgr->ZamknijNowyBezZapisu();
            else m_.WermatMgr->ZamknijPytaj(false);
            // The manager may be told to keep the estimate, and it has no return value here to say
            // so. An estimate that is still open is the sign of a refusal, and the window then
            // stays.
            if (JestWermat()) {
                action = caNone;
                return;
            }
            // Unless the estimate was closed without changes, what the tree has loaded may be out
            // of date, so it is marked as not loaded. After an unchanged close the loaded list is
            // kept.
            if (!m_.WermatMgr->ZamknietyBezZmian()) kostree->Dane().Wczytane = false;
        }
        grid->InvalidateGrid();
    } catch (const EAbort&) {
        // An abort means that the user or the code has already decided to stop: the window stays
        // and no message is shown. This handler stands before the general one, so an abort does
        // not lead to the question there.
        action = caNone;
        return;
    } catch (const std::exception& e) {
        const std::string msg = TekstWyjatku(e);
        // After a real error the user decides. Only an explicit yes falls through to the base
        // class and closes the window; every other answer, including closing the question, keeps
        // it open.
        if (PokazOkienko(
                "UWAGA - możliwa utrata danych !"_cp,
                "Przy zamykaniu okna wystąpił błąd:\r\""_cp + msg + "\"\rCzy mimo to wymusić zamknięcie okna ?"_cp,
                mbQuestion, mbTak | mbNie) != mrTak) {
            action = caNone;
            return;
        }
    }
    // Reached only when nothing above has refused, so the base class does not have to undo
    // anything.
    TLurForm::FormClose(action);
}

// ---------------------------------------------------------------- the manager's events, actions and second views

void TKosztorys::AppActivate() {
    TLurForm::AppActivate();
    // Refreshes only the active window that is not blocked and already has a mode; the other
    // estimate windows are left alone when the program comes to the front.
    if (Active() && !Blocked() && Tryb() >= 0) OdswiezStan();
}

void TKosztorys::AppDeactivate() {
    TLurForm::AppDeactivate();
    // No pulsing while the program is in the background. FazaPulsu keeps giving the last value
    // until the timer runs again.
    timerGridSel->stop();
}

void TKosztorys::GetHelpTopic(QWidget* control, std::string& key) { c_->Wskazowki.Pomoc(control, key); }

// Collects the print controls in a plain structure of pointers, so the print part does not need to
// know the window class. The controls stay with their Qt parents, and a new one has to be added
// both to the structure and here.
void TKosztorys::PodlaczWydruki() {
    TKontrolkiDruku k;
    k.pWydruki = pWydruki;
    k.pWydStrona = pWydStrona;
    k.pWydZoom = pWydZoom;
    k.pPostep = pPostep;
    k.cTypWydruku = cTypWydruku;
    k.bWydOpcje = bWydOpcje;
    k.bWydEdytuj = bWydEdytuj;
    k.bWydOtworz = bWydOtworz;
    k.bWydWyslij = bWydWyslij;
    k.bWydExcel = bWydExcel;
    k.bWydDoOkna = bWydDoOkna;
    k.bWybWydruki = bWybWydruki;
    k.lblPostep = lblPostep;
    k.gPostep = gPostep;
    c_->Druk.Podlacz(k, *m_.WermatMgr);
}

namespace {

// The grid's double click carries no point; the window reads the last one the mouse gave.
class TMyszSiatki : public QObject {
public:
    // The grid is its parent, so the filter is deleted together with the grid and needs no owner
    // of its own.
    explicit TMyszSiatki(QWidget* grid) : QObject(grid), fGrid(grid) {}
    // Stores the point in the grid's "mysz" property, in coordinates of the viewport, as that is
    // where the filter is installed. It only watches: the event goes on to the grid unchanged.
    bool eventFilter(QObject* o, QEvent* e) override {
        // Both types are needed, because Qt sends the second press of a double click as
        // MouseButtonDblClick and not as another press.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            fGrid->setProperty("mysz", static_cast<QMouseEvent*>(e)->position().toPoint());
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* fGrid;
};

}  // namespace

// Connects the grid and the update buttons to the parts. It needs the controls, the rows object
// and the manager, so it comes late in FormCreate.
void TKosztorys::PodlaczAkcje() {
    grid->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { gridKeyDown(key, shift); };
    grid->OnKeyUp = [this](QObject*, int& key, TShiftState shift) { c_->Klawisze.KlawiszPuszczony(key, shift); };
    grid->OnKeyPress = [this](QObject*, char& key) { c_->Klawisze.ZnakSiatki(key); };
    // The handler already set on the grid is kept and called from the new one. A row refused by
    // the key part does not reach it, and it may still refuse a row that the key part accepts.
    // Running this method twice would wrap the handler twice.
    auto wybor = grid->OnSelectCell;
    grid->OnSelectCell = [this, wybor](QObject* s, int col, int row, bool& can) {
        can = can && c_->Klawisze.WierszWybieralny(row);
        if (can && wybor) wybor(s, col, row, can);
    };
    grid->OnTopLeftChanged = [this](QObject*) { c_->Klawisze.PrzesunietoSiatke(); };
    grid->OnDodajWiersz = [this](QObject*) { c_->Klawisze.DodajWiersz(); };
    grid->OnExit = [this](QObject*) { c_->Klawisze.WyjscieZSiatki(); };
    grid->OnDblClick = [this](QObject*) { gridDblClick(); };
    grid->viewport()->installEventFilter(new TMyszSiatki(grid));
    grid->OnMouseUp = [this](QObject*, Qt::MouseButton b, TShiftState s, int x, int y) { gridMouseUp(b, s, x, y); };
    grid->OnMouseMove = [this](QObject*, TShiftState s, int x, int y) { gridMouseMove(s, x, y); };
    // Without tracking Qt reports mouse moves only while a button is held down, and gridMouseMove
    // would miss plain hovering.
    grid->viewport()->setMouseTracking(true);
    grid->SetWantTab(true);  // Tab is the composite-elements table's key here
    pGrid->OnMouseLeave = [this](QObject*) { c_->Klawisze.MyszOpuscilaSiatke(); };
    // Passes the sender on, unlike the helper of the same name in PodlaczPrzyciskiWyboru, since
    // adding and correcting a row take it as an argument.
    auto klik = [](TLurBtn* b, std::function<void(QObject*)> f) {
        b->OnClick = [f = std::move(f)](QObject* s) { f(s); };
    };
    klik(bAktDodaj, [this](QObject* s) { c_->Edycja.Dodaj(s); });
    klik(bAktPopraw, [this](QObject* s) { c_->Edycja.Popraw(s); });
    klik(bAktModyf, [this](QObject*) { c_->Edycja.Modyfikuj(); });
    klik(bAktUsun, [this](QObject*) { c_->Edycja.Usun(); });
    klik(bAktLP, [this](QObject*) { c_->Edycja.NumerPozycji(); });
    klik(bAktCofnij, [this](QObject*) { c_->Edycja.Cofnij(); });
    klik(bAktPop, [this](QObject*) { c_->Edycja.PoprzedniaWersja(); });
    klik(bAktOst, [this](QObject*) { c_->Edycja.OstatnieKosztorysy(); });
    klik(bAktWybor, [this](QObject*) { c_->Edycja.InnyKosztorys(); });
    klik(bAktGrupy, [this](QObject*) { c_->Edycja.Grupy(); });
    klik(bAktRozwin, [this](QObject*) { c_->Edycja.Rozwin(); });
    klik(bAktObmiar, [this](QObject*) { c_->Edycja.Obmiary(); });
    klik(bAktTabela, [this](QObject*) { c_->Edycja.Tabela(); });
    klik(bAktWsp, [this](QObject*) { c_->Edycja.WspolczynnikiRMS(); });
    klik(bAktPozCen, [this](QObject*) { c_->Edycja.PoziomyCen(); });
    c_->Typ.Podlacz();
    klik(bAktOpis, [this](QObject*) { c_->Opis.Przycisk(); });
    klik(bAktSklad, [this](QObject*) { c_->Sklad.Przycisk(); });
    klik(bAktICB, [this](QObject*) { c_->Panel.SzukajCeny(); });
    PodlaczPanel();
    klik(bAktKopiuj, [this](QObject*) { c_->Zaznaczanie.Menu(); });
    TKontrolkiEdycji k;
    k.grid = grid;
    k.wiersze = m_.Wiersze.get();
    k.bAktDodaj = bAktDodaj, k.bAktPopraw = bAktPopraw, k.bAktModyf = bAktModyf, k.bAktUsun = bAktUsun;
    k.bAktSklad = bAktSklad, k.bAktCofnij = bAktCofnij, k.bAktPop = bAktPop, k.bAktOst = bAktOst;
    k.bAktNazwy = bAktNazwy, k.bAktPozCen = bAktPozCen;
    // Passes the address of the window's own map and not a copy, so entries made later are seen
    // too.
    k.Kontrolki = &Kontrolki;
    c_->Edycja.Podlacz(k);
    // This and the following calls hand out the rows object that PodlaczSiatke created. If it were
    // ever replaced, these parts would have to be connected again.
    c_->Zaznaczanie.Podlacz(*grid, *m_.Wiersze, *bAktKopiuj);
    c_->Odpowiedniki.Podlacz(*grid, *m_.Wiersze);
    c_->Wklejanie.Podlacz(*grid, *m_.Wiersze);
    c_->Opis.Podlacz(*grid, *m_.Wiersze);
    c_->Sklad.Podlacz({grid, m_.Wiersze.get(), bAktDodaj, bAktSklad});
}

void TKosztorys::PodlaczPanel() {
    // Created with an interval of one second but not started; the panel part receives it together
    // with the limit button that it serves.
    timerLimitBtn = new QTimer(this);
    timerLimitBtn->setInterval(1000);
    QObject::connect(timerLimitBtn, &QTimer::timeout, this, [this] { c_->Panel.Mrugniecie(); });
    bAktLimit->OnClick = [this](QObject*) { c_->Panel.Limit(); };
    bAktUstaw->OnClick = [this](QObject*) { c_->Panel.Ustawienia(); };
    c_->Panel.Podlacz({grid, m_.Wiersze.get(), bAktLimit, timerLimitBtn});
}

// Does nothing when no estimate is open, as Kosztorys() then gives null.
void TKosztorys::UsunPrzeniesioneDane(std::uint8_t rodzaj, const TPrzerzutLista& lista) {
    if (TWermat2* k = Kosztorys()) UsunPrzeniesione(*k, rodzaj, lista);
}

// Ends the marking through hbCancel, the window's ordinary way out, and only when the marking was
// meant for copying; any other marking goes on.
void TKosztorys::KoniecZaznaczania() {
    if (m_.Stan.ZaznaczanieDoKopii) hbCancel(nullptr);
}

}  // namespace lurax
