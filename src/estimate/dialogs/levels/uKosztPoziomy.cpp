// TKosztPoziomy: the controls, the layout per page and side, and the filling from the levels.
#include "estimate/dialogs/levels/uKosztPoziomy.h"

#include "catalogs/zbCen.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/WybPozCen.h"
#include "ui/okienko.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"
#include "ui/vcl/LurApplication.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lurax {

namespace {

// TColor keeps its bytes as 00BBGGRR, so this is red F0, green F0, blue E0.
constexpr TColor kKolorStrony = 0x00E0F0F0;
// Both tables follow the slot order 1 to 8, with slot n at index n - 1; the controls in sym, naz
// and wpc are laid out the same way.
const std::string_view kEtykietySlotow[8] = {"Stawki robocizny ",    "Cennik robót "_cpv,      "Cennik scalony ",
                                             "Ceny materiałów "_cpv, "Ceny materiałów 2 "_cpv, "Ceny sprzętu "_cpv,
                                             "Ceny sprzętu 2 "_cpv,  "Narzuty kosztów "_cpv};
const std::string_view kPodpowiedziNazw[8] = {
    "Podaj nazwę poziomu stawek robocizny"_cpv,        "Podaj nazwę poziomu cennika robot"_cpv,
    "Podaj nazwę poziomu cennika scalonego"_cpv,       "Podaj nazwę poziomu cen materiałów"_cpv,
    "Podaj nazwę drugiego poziomu cen materiałów"_cpv, "Podaj nazwę poziomu cen sprzętu"_cpv,
    "Podaj nazwę drugiego poziomu cen sprzętu"_cpv,    "Podaj nazwę poziomu narzutów kosztów"_cpv};

// Takes the slot number from 1, not the array index. The two lists of a pair get different
// colours, the same for materials and equipment.
TColor KolorEtykiety(int slot) {
    if (slot == 4 || slot == 6) return clMaroon;
    if (slot == 5 || slot == 7) return clNavy;
    return clWindowText;
}

// Adds two characters at a time, so the result can be one longer than asked: the 17 characters of
// the first label grow to 35 for a width of 34. A text already long enough is returned unchanged.
std::string Kropki(const std::string& tekst, int szerokosc) {
    std::string s = tekst;
    while (static_cast<int>(s.size()) < szerokosc) s += ". ";
    return s;
}

}  // namespace

// One shared object, created at the first call, through which other parts supply their functions.
// An entry may be empty, so BudujWykop tests WykopPrzedmiaru before using it.
TUslugiPoziomow& UslugiPoziomow() {
    static TUslugiPoziomow u;
    return u;
}

// Builds the controls once. The mode strip takes the top, and pRamka and pRamka2 both fill the
// rest of the same frame, so UstawWidok has to show one and hide the other. The fields are blanked
// last, when the Buduj methods have created them.
void TKosztPoziomy::FormCreate() {
    SetCaption("Poziomy Cen");
    SetFixedWidth(728);
    SetFixedHeight(537);
    CenterWindow(728, 537);
    hb->SetHelpButton(true);
    hb->SetTextAccept("Akceptuj");
    hb->SetTextCancel("Anuluj");
    hb->SetAcceptHint("Alt+A - zamknięcie okienka i zapis zmian"_cp);
    hb->SetCancelHint("Esc - zamknięcie okienka i anulowanie wszystkich zmian"_cp);
    BudujTryb();
    pRamka = new TPanelEx(pFrame);
    pRamka->SetBevelOuter(bvNone);
    pRamka->SetColor(kKolorStrony);
    SetAlign(pRamka, alClient);
    pRamka2 = new TPanelEx(pFrame);
    pRamka2->SetBevelOuter(bvNone);
    SetAlign(pRamka2, alClient);
    BudujPoziomy();
    BudujNarzuty();
    BudujNarzutyOd();
    BudujPrzedmiar();
    PokazDane(true);
}

void TKosztPoziomy::BudujTryb() {
    pTryb = new TPanelEx(pFrame);
    pTryb->resize(720, 30);
    SetAlign(pTryb, alTop);
    const QFont f = VclFont("MS Sans Serif", 13, 1);
    auto box = [&](const char* tekst, int x, const char* nazwa) {
        auto* c = new QCheckBox(ToQ(tekst), pTryb);
        c->setObjectName(QString::fromLatin1(nazwa));
        c->setFont(f);
        c->setGeometry(x, 5, 220, 20);
        // Connected to clicked, which Qt does not emit for setChecked. UstawWidok can therefore
        // set all three boxes without starting another mode change.
        QObject::connect(c, &QCheckBox::clicked, this, [this, c] { cbTrybClick(c); });
        return c;
    };
    cbPrzedm = box("P R Z E D M I A R", 20, "cbPrzedm");
    cbTrad = box("Kosztorys  &O F E R T O W Y", 250, "cbTrad");
    cbInw = box("Koszt.  &I N W E S T O R S K I", 480, "cbInw");
}

void TKosztPoziomy::BudujPoziomy() {
    const QFont f = VclFont("MS Sans Serif", 11);
    pPoziomy = new TPanelEx(pRamka);
    pPoziomy->setGeometry(10, 4, 330, 24);
    lblPoziomy = KitLabel(pPoziomy, "P O Z I O M Y   C E N  . . .", VclFont("MS Sans Serif", 11, 1), clBlack);
    lblPoziomy->setGeometry(8, 4, 280, 16);
    lblPoziomyGlyph = KitLabel(pPoziomy, "u", VclFont("Marlett", 13), clBlack);
    // The letter "u" is an arrow only in the Marlett font, so the text is replaced by the Unicode
    // triangle.
    lblPoziomyGlyph->setText(QString(QChar(0x25BC)));
    lblPoziomyGlyph->setGeometry(306, 4, 18, 16);
    pPoziomy->setToolTip(ToQ("Alt+P - wybór zestawu poziomów cen"_cp));
    // The panel acts as a button but has no click signal connected here, so its events go through
    // the form's event filter.
    pPoziomy->installEventFilter(this);
    KitLabel(pRamka, "Kliknij, aby ustawić od razu wszystkie poziomy"_cp, f, clGray)->setGeometry(350, 8, 300, 16);
    lblPoziomyInfo2 = KitLabel(pRamka, "lub otworzyć kosztorys bez zmian"_cp, f, clGray);
    lblPoziomyInfo2->setGeometry(350, 22, 300, 14);
    BudujListePoziomow();
    BudujWierszePoziomow();
    BudujStawki();
}

void TKosztPoziomy::BudujListePoziomow() {
    lbPoziomy = new QListWidget(pRamka);
    lbPoziomy->setFont(VclFont("MS Sans Serif", 11, 1));
    for (std::string_view t :
         {" Domyślne cenniki (Cr,M,S) i stawki (R,Nk)"_cpv, " Domyślne cenniki (Cr,M,S) i stawki branżowe"_cpv,
          " Domyślne cenniki (Cr,M,S), stawki bez zmian"_cpv, " PRZEGLĄDANIE KOSZTORYSU"_cpv}) {
        auto* it = new QListWidgetItem(ToQ(std::string(t)), lbPoziomy);
        // The item was added to the list by its constructor, so count() - 1 is its own index from
        // 0. That number, not the text, is what lbPoziomyAccept receives.
        it->setData(Qt::UserRole, lbPoziomy->count() - 1);
    }
    // Hidden from the start; the list is meant to appear only when a set of levels is being
    // picked.
    lbPoziomy->hide();
    QObject::connect(lbPoziomy, &QListWidget::itemActivated, this,
                     [this](QListWidgetItem* it) { lbPoziomyAccept(it->data(Qt::UserRole).toInt()); });
    QObject::connect(lbPoziomy, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* it) { lbPoziomyAccept(it->data(Qt::UserRole).toInt()); });
}

void TKosztPoziomy::BudujWierszePoziomow() {
    const QFont f = VclFont("MS Sans Serif", 11);
    // One chooser type per slot. The material and equipment entries are those of the T side, and
    // UstawWidok replaces them when the side changes.
    static const TTypWPC typy[8] = {wpcRoboc,     wpcCenRobStd,  wpcCenRobScal, wpcMaterTrad,
                                    wpcMaterTrad, wpcSprzetTrad, wpcSprzetTrad, wpcNarzuty};
    for (int i = 0; i < 8; ++i) {
        lblSlot[i] = KitLabel(pRamka, Kropki(std::string(kEtykietySlotow[i]), 34), f, KolorEtykiety(i + 1));
        sym[i] = new TLurEdit(pRamka);
        // The symbol is for display only and is never typed; the name beside it can be edited, up
        // to 40 characters. Tag holds the slot number from 1.
        sym[i]->setEnabled(false);
        sym[i]->setProperty("Tag", i + 1);
        naz[i] = new TLurEdit(pRamka);
        naz[i]->SetMaxLength(40);
        PodlaczEdycje(naz[i], std::string(kPodpowiedziNazw[i]));
        wpc[i] = new TWybPozCen(this);
        wpc[i]->Typ = typy[i];
    }
    // These three choosers belong to no slot row, so they stay outside the wpc array.
    wpcRO2 = new TWybPozCen(this);
    wpcRO2->Typ = wpcRoboc2;
    wpcNA2 = new TWybPozCen(this);
    wpcNA2->Typ = wpcNarzuty2;
    wpcBlok = new TWybPozCen(this);
    wpcBlok->Typ = wpcBlokTrad;
    wpcBlok->Tytul = "Zestawy poziomów cen:"_cp;
}

// przed and po are the digits before and after the decimal separator, so 3 and 2 allow up to
// 999,99. The field is owned by its parent p and has no position yet; the caller or the layout
// code places it.
TLurLiczba* TKosztPoziomy::PoleLiczby(QWidget* p, int przed, int po, bool ujemne, const std::string& podpowiedz) {
    auto* e = new TLurLiczba(p);
    e->SetPrzedPrzecinkiem(przed);
    e->SetPoPrzecinku(po);
    e->SetUjemne(ujemne);
    PodlaczEdycje(e, podpowiedz);
    return e;
}

void TKosztPoziomy::BudujStawki() {
    const QFont f = VclFont("MS Sans Serif", 11);
    edStawkaR = PoleLiczby(pRamka, 3, 2, false, "Podaj wartość stawki robocizny"_cp);
    btnM12 = KitButton(pRamka, "", "Zamiana kolejności cenników"_cp);
    btnS12 = KitButton(pRamka, "", "Zamiana kolejności cenników"_cp);
    btnM12->setText(QString(QChar(0x2195)));
    btnS12->setText(QString(QChar(0x2195)));
    btnM12->setObjectName(QStringLiteral("btnM12"));
    btnS12->setObjectName(QStringLiteral("btnS12"));
    QObject::connect(btnM12, &QPushButton::clicked, this, [this] {
        // The question is placed at the second field of the pair (sym[4] is slot 5), and nothing
        // changes unless it is confirmed. Zamien takes false for materials and true for equipment,
        // after which the fields are refilled from the swapped levels.
        if (OkienkoTakNieXY("Potwierdź"_cp, "Czy zamienić miejscami\rcenniki materiałów ?"_cp, sym[4], 0, 5)) {
            edycja_->Zamien(false);
            PokazDane();
        }
    });
    QObject::connect(btnS12, &QPushButton::clicked, this, [this] {
        if (OkienkoTakNieXY("Potwierdź"_cp, "Czy zamienić miejscami\rcenniki sprzętu ?"_cp, sym[6], 0, 5)) {
            edycja_->Zamien(true);
            PokazDane();
        }
    });
    gbWspRMS = new TPanelEx(pRamka);
    KitLabel(gbWspRMS, " Współczynniki "_cp, f, clNavy)->setGeometry(4, 2, 100, 14);
    edWspR = PoleLiczby(gbWspRMS, 2, 3, false, "Podaj współczynnik do robocizny"_cp);
    edWspM = PoleLiczby(gbWspRMS, 2, 3, false, "Podaj współczynnik do cen materiałów"_cp);
    edWspS = PoleLiczby(gbWspRMS, 2, 3, false, "Podaj współczynnik do cen sprzętu"_cp);
    int y = 20;
    // The fields land at y 20, 43 and 66, so the last ends at 86 within the 92 pixels UstawWidok
    // gives the panel.
    for (auto [e, l] : {std::pair{edWspR, "R"}, {edWspM, "M"}, {edWspS, "S"}}) {
        KitLabel(gbWspRMS, l, f, clBlack)->setGeometry(10, y + 3, 20, 14);
        e->setGeometry(30, y, 60, 20);
        y += 23;
    }
    static const std::string_view rozporz[3] = {"Ustawa o cenach z 5.07.2001 r.",
                                                "Rozporządzenie MI z 18.05.2004 r."_cpv,
                                                "Rozporządzenie MI z 2.09.2004 r."_cpv};
    for (int i = 0; i < 3; ++i) {
        btnRozporz[i] = KitButton(pRamka, std::string(rozporz[i]));
        // Object names count from 1, while btnRozporzClick receives the index from 0.
        btnRozporz[i]->setObjectName(QStringLiteral("btnRozporz%1").arg(i + 1));
        btnRozporz[i]->setFont(VclFont("MS Sans Serif", 10));
        QObject::connect(btnRozporz[i], &QPushButton::clicked, this, [this, i] { btnRozporzClick(i); });
    }
}

void TKosztPoziomy::BudujPrzedmiar() {
    const QFont f = VclFont("MS Sans Serif", 13, 1);
    KitLabel(pRamka2, "Kosztorys w trybie PRZEDMIARU (bez cen)."_cp, f, clNavy)->setGeometry(40, 40, 600, 22);
    KitLabel(pRamka2, "Dalej - przejście do przedmiaru, Esc - rezygnacja."_cp, VclFont("MS Sans Serif", 11), clBlack)
        ->setGeometry(40, 70, 600, 18);
    BudujWykop();
    // This page has no edit field to hold the focus, so the panel accepts it itself and its key
    // presses reach the form's event filter.
    pRamka2->setFocusPolicy(Qt::StrongFocus);
    pRamka2->installEventFilter(this);
    pRamka2->hide();
}

// What the bill-of-quantities mode is, and the copy-out of an estimate that is not new.
void TKosztPoziomy::BudujWykop() {
    const QFont zwykly = VclFont("MS Sans Serif", 13);
    KitLabel(pRamka2, "Tryb przedmiaru:", VclFont("MS Sans Serif", 13, 1), clBlack)->setGeometry(40, 100, 600, 18);
    static const std::string_view punkty[] = {
        "- pozwala wprowadzać pozycje i nakłady bez cen, stawek i narzutów,"_cpv,
        "- ma własny zestaw wydruków: strona tytułowa, wykaz działów, przedmiar robót,"_cpv,
        "  zestawienie ilościowe, kosztorys ślepy, załączniki,"_cpv,
        "- w każdej chwili można wrócić do kosztorysu,"_cpv,
        "- przedmiar robót określa rozporządzenie z 2.09.2004 r. (paragrafy 6 - 10)."_cpv,
    };
    // y runs on past the list and places what follows: five lines of 19 from 122 end at 217, which
    // puts the button at 233. Adding a line moves the button and its note down together.
    int y = 122;
    for (std::string_view p : punkty) {
        KitLabel(pRamka2, std::string(p), zwykly, clBlack)->setGeometry(50, y, 640, 18);
        y += 19;
    }
    // For a new estimate, without a manager, or when nobody has supplied the service, the button
    // and its menu are not created at all.
    if (!mgr_ || mgr_->JestNowy() || !UslugiPoziomow().WykopPrzedmiaru) return;
    btnPrzedmWykop = new TLurBtn(pRamka2);
    btnPrzedmWykop->setObjectName(QStringLiteral("btnPrzedmWykop"));
    btnPrzedmWykop->SetTyp(sbWlasny);
    btnPrzedmWykop->SetOpis("&Wykopiowanie przedmiaru");
    btnPrzedmWykop->setToolTip(
        ToQLinie("Wykopiowanie samego przedmiaru\r\n(z pominięciem wszystkich cen i stawek)"_cp));
    btnPrzedmWykop->setGeometry(40, y + 16, 210, 32);
    KitLabel(pRamka2, "<--", VclFont("MS Sans Serif", 13, 1), clNavy)->setGeometry(258, y + 22, 30, 18);
    KitLabel(pRamka2,
             "użyj, jeśli chcesz komuś przesłać ten zbiór, \r\nale bez dołączania jakichkolwiek cen / stawek"_cp,
             zwykly, clNavy)
        ->setGeometry(292, y + 14, 400, 36);
    mPrzedmWykop = new QMenu(this);
    mPrzedmWykopLur = mPrzedmWykop->addAction(ToQ("&Wykopiowanie w formacie Luraxa"));
    mPrzedmWykopATH = mPrzedmWykop->addAction(ToQ("&Eksport przedmiaru do formatu ATH"));
    auto wykop = [this](bool ath) {
        // An exception must not leave a function called by Qt's signal handling, so it is caught
        // here and handed to the application's handler.
        try {
            // Looked up again at the click, because the shared entry may have changed since the
            // button was built.
            if (UslugiPoziomow().WykopPrzedmiaru) UslugiPoziomow().WykopPrzedmiaru(this, mgr_->getWermat(), ath);
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
    };
    // wykop is captured by copy: it is a local of this method, which has long returned when the
    // menu is used.
    QObject::connect(mPrzedmWykopLur, &QAction::triggered, this, [wykop] { wykop(false); });
    QObject::connect(mPrzedmWykopATH, &QAction::triggered, this, [wykop] { wykop(true); });
    btnPrzedmWykop->OnClick = [this](QObject*) {
        // Opens the menu at the button's lower left corner. popup returns at once, and the choice
        // arrives later through the two actions.
        mPrzedmWykop->popup(btnPrzedmWykop->mapToGlobal(QPoint(0, btnPrzedmWykop->height())));
    };
}

// ---- Layout.

void TKosztPoziomy::UstawWidok(bool przedmiar, bool stronaT, bool sprawdz, bool przeladuj) {
    TBusyCursorScope busy;
    LockUpdate(true);
    // Releases the update lock on every way out, including the early return for the bill of
    // quantities and an exception.
    struct TOdblokuj {
        TKosztPoziomy* f;
        ~TOdblokuj() { f->LockUpdate(false); }
    } odblokuj{this};
    TPoziomyEdycja& e = *edycja_;
    // Set for both pages, whereas StronaT is written only further down. Going to the bill of
    // quantities therefore leaves the last price side in place.
    e.StronaPrzedmiaru = przedmiar;
    pRamka->setVisible(!przedmiar);
    pRamka2->setVisible(przedmiar);
    // All three boxes are set each time and exactly one is on, which makes them behave as a single
    // choice although they are separate check boxes.
    for (auto [c, on] :
         {std::pair{cbPrzedm, przedmiar}, {cbTrad, !przedmiar && stronaT}, {cbInw, !przedmiar && !stronaT}}) {
        c->setChecked(on);
        QPalette pal = c->palette();
        pal.setColor(QPalette::Window, on ? Qt::yellow : QColor(192, 192, 192));
        c->setAutoFillBackground(true);
        c->setPalette(pal);
    }
    for (QPushButton* b : btnRozporz) {
        // The same three buttons serve both pages by changing parent. Qt hides a widget when its
        // parent changes, hence the show() that follows.
        b->setParent(przedmiar ? pRamka2 : pRamka);
        b->show();
    }
    if (przedmiar) return;
    // Done while e.StronaT still names the side being left, since the open per-base set was opened
    // on that side.
    if (e.NarzutyOd()) ZamknijNarzutyOd(false);
    wpcBlok->Typ = stronaT ? wpcBlokTrad : wpcBlokInw;
    // Indexes 3 and 4 are slots 4 and 5, and 5 and 6 are slots 6 and 7. The types must be set
    // before the reload below, which reads the lists for the new side.
    for (int i : {3, 4}) wpc[i]->Typ = stronaT ? wpcMaterTrad : wpcMater;
    for (int i : {5, 6}) wpc[i]->Typ = stronaT ? wpcSprzetTrad : wpcSprzet;
    gbWspRMS->setVisible(!e.TrybDomyslny());
    // From here e.Biezace() means the new side, so the choosing, checking and filling below all
    // have to come after this line.
    e.StronaT = stronaT;
    // Reloads slots 2 to 7 only; the labour-rate and overhead choosers keep the same type on both
    // sides.
    if (przeladuj && gotowe_)
        for (int i = 1; i <= 6; ++i) wpc[i]->WczytajPoziomy();
    const int x0 = 10, ySym = 34;
    for (int i = 0; i < 8; ++i) {
        // Rows are 27 pixels apart from 34, so slot 8 stands at 223 and the overheads panel
        // follows at 250.
        const int y = ySym + 27 * i;
        lblSlot[i]->setGeometry(x0, y + 3, 180, 16);
        sym[i]->setGeometry(x0 + 185, y, 64, 22);
        naz[i]->setGeometry(x0 + 255, y, 320, 22);
    }
    edStawkaR->setGeometry(x0 + 585, ySym, 60, 22);
    btnM12->setGeometry(x0 + 165, ySym + 27 * 3 + 10, 18, 27);
    btnS12->setGeometry(x0 + 165, ySym + 27 * 5 + 10, 18, 27);
    pNarzuty->move(x0 - 4, ySym + 27 * 8);
    UkladNarzutow();
    // 92 is this panel's own height, so its bottom edge lines up with that of the overheads.
    gbWspRMS->setGeometry(x0 + 590, pNarzuty->y() + pNarzuty->height() - 92, 100, 92);
    // Below the overheads: where the window's fixed height puts them they would cover its last rows.
    const int yRozporz = pNarzuty->y() + pNarzuty->height() + 8;
    // The buttons start at 10, 242 and 474, leaving 4 pixels between them and ending at 702 within
    // the 728 of the window.
    for (int i = 0; i < 3; ++i) btnRozporz[i]->setGeometry(10 + 232 * i, yRozporz, 228, 20);
    // Levels are first settled for the side, then checked, and only then shown, so the fields
    // display the outcome of both steps.
    if (przeladuj && gotowe_) e.UstalPoziomyStrony();
    if (sprawdz && gotowe_) e.SprawdzPoziomy();
    PokazDane();
    // A stored lump sum has to have its field open, because the acceptance zeroes an amount whose
    // field is closed. This applies to the T side of a real estimate only; false stands for costs
    // and true for profit.
    if (gotowe_ && !e.KwotaKosztowOtwarta && Rozne(e.Biezace().KwotaKosztow, 0) && e.StronaT && !e.TrybDomyslny())
        PrzelaczKwote(false);
    if (gotowe_ && !e.KwotaZyskuOtwarta && Rozne(e.Biezace().KwotaZysku, 0) && e.StronaT && !e.TrybDomyslny())
        PrzelaczKwote(true);
    ShowTips();
}

// ---- Filling.

void TKosztPoziomy::PokazDane(bool wyczysc) {
    // The earlier value is put back instead of plain false, so a refill started inside another one
    // does not end the outer one's refreshing state. The guard does this on the early return too.
    const bool bylo = odswiezanie_;
    odswiezanie_ = true;
    struct TKoniec {
        bool& flaga;
        bool stara;
        ~TKoniec() { flaga = stara; }
    } koniec{odswiezanie_, bylo};
    // Without an edycja_ there is nothing to read, so the fields are blanked even if that was not
    // asked for.
    if (wyczysc || !edycja_) {
        for (TLurEdit* e : sym) e->SetText("");
        for (TLurEdit* e : naz) e->SetText("");
        for (TLurLiczba* e : {edStawkaR, edWspR, edWspM, edWspS, edStawkaKz, edStawkaKo, edStawkaZysk, edStawkaDopR,
                              edStawkaDopl, edStawkaVAT, EdKwota1, EdKwota2})
            if (e) e->SetText("");
        // One test stands for the whole group of overhead controls.
        if (lblKo) {
            lblKo->setText(ToQ("Koszty pośrednie"_cp));
            lblZysk->setText(ToQ("Zysk"));
            lblDopl->setText(ToQ("Dopłata / opust"_cp));
            edOpisDopl->hide();
            btnOpisDoplReset->hide();
            btnRoznicKo->hide();
            btnRoznicZy->hide();
            btnVATzw->setChecked(false);
            for (auto* b : ko) b->setChecked(false);
            for (auto* b : zysk) b->setChecked(false);
            for (auto* b : dopl) b->setChecked(false);
        }
        return;
    }
    TPoziomyEdycja& e = *edycja_;
    TPoziomyCen& p = e.Biezace();
    // Slots count from 1, the control arrays from 0.
    for (int slot = 1; slot <= 8; ++slot) {
        sym[slot - 1]->SetText(e.Symbol(slot));
        const bool brak = e.Brak(slot);
        std::string nazwa = ZKoduWewn2(e.Nazwa(slot));
        // Shown only when the missing slot has no name of its own; a name that is there stays
        // visible, so the user can see which level is wanting.
        if (brak && Trim(nazwa).empty()) nazwa = "Brak poziomu";
        naz[slot - 1]->SetText(nazwa);
        // A missing level has nothing to rename, so its name field is locked; for the same reason
        // the labour rate is locked below when slot 1 is missing.
        naz[slot - 1]->setEnabled(!brak);
    }
    edStawkaR->SetLiczba(p.getStawka(TPoziomyCen::kStawkaR));
    edStawkaR->setEnabled(!e.Brak(1));
    edWspR->SetLiczba(p.getWsp(1));
    edWspM->SetLiczba(p.getWsp(2));
    edWspS->SetLiczba(p.getWsp(3));
    PokazNarzuty();
    // Swapping makes sense only with both lists of the pair present.
    btnM12->setVisible(!e.Brak(4) && !e.Brak(5));
    btnS12->setVisible(!e.Brak(6) && !e.Brak(7));
    PokolorujEdycje();
}

void TKosztPoziomy::PokolorujEdycje() {
    for (int slot = 1; slot <= 8; ++slot) {
        const bool brak = edycja_ && edycja_->Brak(slot);
        for (TLurEdit* e : {sym[slot - 1], naz[slot - 1]}) {
            // The focused field is white whatever its state; otherwise red marks a missing level
            // and the page colour a present one.
            if (e->hasFocus()) e->SetColor(clWhite);
            else e->SetColor(brak ? clRed : kKolorStrony);
            QPalette pal = e->palette();
            // White text goes with the red of a missing level; other slots return to their label's
            // colour, so the palette has to be set again at each call.
            pal.setColor(QPalette::Text, brak ? Qt::white : QColor(ToQColor(KolorEtykiety(slot))));
            pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
            e->setPalette(pal);
        }
    }
}

}  // namespace lurax
