// TWki: creation, the faces and their switching, the choice panel, new tables, closing.
#include "wki/qt/uWki.h"

#include "catalogs/zbioryInne.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ProgramState.h"
#include "core/SysUtils.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/ProgramKonczy.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "wki/WkiTabele.h"
#include "wki/qt/WkiEdytorSiatki.h"
#include "wki/qt/uWkiNazwy.h"

#include <QPainter>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QMouseEvent>

#include <algorithm>
#include <filesystem>

namespace lurax {

// Makes a button for one of the button rows: top and height are fixed, only x and width vary. The
// click callback is moved into the handler, which drops the sender argument.
TLurBtn* PrzyciskWki(QWidget* rodzic, const std::string& opis, int typ, int x, int szer, std::function<void()> klik) {
    auto* b = new TLurBtn(rodzic);
    b->SetOpis(opis);
    b->SetTyp(static_cast<TLurBtnTyp>(typ));
    b->setGeometry(x, 2, szer, 26);
    b->OnClick = [klik = std::move(klik)](QObject*) { klik(); };
    return b;
}

namespace {

// The size is a height for panels aligned to the top or bottom and a width for those at the left
// or right; for alClient it is ignored. It is set before SetAlign, so the panel already has its
// size when it is aligned.
TPanelEx* Panel(QWidget* rodzic, TAlign align, int rozmiar = 0) {
    auto* p = new TPanelEx(rodzic);
    p->SetBevelOuter(bvNone);
    if (align == alTop || align == alBottom) p->resize(p->width(), rozmiar);
    if (align == alLeft || align == alRight) p->resize(rozmiar, p->height());
    SetAlign(p, align);
    return p;
}

}  // namespace

// One set of services shared by all windows of this kind. Its callbacks may be empty, so a caller
// tests each one before calling it, as hbCancel does.
TWki::TUslugi& TWki::Uslugi() {
    static TUslugi u;
    return u;
}

TWki::TWki() = default;

TWki::~TWki() {
    // The title-data dialog goes with this window: its callbacks must not reach half a window.
    if (auto* d = dynamic_cast<TWkiNazwy*>(SubForm())) {
        d->PoAkceptacji = nullptr;
        d->PoAnulowaniu = nullptr;
    }
    // Copying in is registered for one window at a time; if it is this one, it has to end here, or
    // the registration would outlive the window.
    if (WkiDokop() == this) KoniecDokopiowania();
    if (Tabela && Tabela->Otwarta()) {
        // A window freed without its close question (the program ends): a new table that was
        // never accepted leaves nothing behind, an existing one keeps its last save.
        try {
            // An exception that left the destructor would end the program, so a failure to close
            // is swallowed here.
            Tabela->Zamknij(false);
        } catch (...) {}
    }
}

void TWki::FormCreate() {
    SetMinWidth(500);
    SetMinHeight(300);
    SetTileable(true);
    pTabela = Panel(pFrame, alClient);
    pWybor = Panel(pFrame, alClient);
    // The builders depend on this order: BudujWybor makes the panels that BudujNowy fills and
    // hides.
    BudujWybor();
    BudujNowy();
    BudujTabele();
    BudujMenu();
    pTabela->hide();
    // The bar draws its captions as they are: the accept's Alt+D is a shortcut of the window.
    auto* altD = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_D), this);
    altD->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(altD, &QShortcut::activated, this, [this] {
        // The shortcut does nothing while the bar offers no accept caption, so the key and the bar
        // agree on what is possible.
        if (!hb->TextAccept().empty()) hbAccept(nullptr);
    });
    zbSlownik = std::make_unique<TSlownikDBF>();
    if (!KatalogWKI.empty()) std::filesystem::create_directories(KatalogWKI);
    // With SymbKos1 equal to 3 the mask is "aaac99;0;_" and the field is 3 * 12 + 41 = 77 pixels
    // wide. UtworzTabele expects a hyphen in the place of the "c" when a number follows.
    edNowySymbol->SetEditMask(std::string(static_cast<std::size_t>(SymbKos1), 'a') + "c99;0;_");
    edNowySymbol->resize(SymbKos1 * 12 + 41, edNowySymbol->height());
    edNowySymbol->OdmowaMiejscaCyfry = OdmowaCyfrySymbolu();
    edNowySymBud->SetEditMask(std::string(static_cast<std::size_t>(SymbKos1), 'a') + ";0;_");
    edNowySymBud->resize(SymbKos1 * 12 + 5, edNowySymBud->height());
    PlaceCascaded(800);
}

void TWki::BudujWybor() {
    pBtnsWybor = Panel(pWybor, alTop, 30);
    bWybNowy = PrzyciskWki(pBtnsWybor, "Nowy", sbN, 4, 80, [this] { PrzelaczNowy(); });
    bWybWejdz = PrzyciskWki(pBtnsWybor, "Wejdź"_cp, sbEnter, 88, 90, [this] { WejdzWybrany(); });
    bWybUsun = PrzyciskWki(pBtnsWybor, "Usuń"_cp, sbF8, 182, 80, [this] { UsunPlik(); });
    bWybOst = PrzyciskWki(pBtnsWybor, "Ost", sbO, 266, 70, [] {});
    pNowy = Panel(pWybor, alTop, 34);
    pGridWybBud = Panel(pWybor, alRight, 220);
    splitWybBud = Panel(pWybor, alRight, 4);
    splitWybBud->setCursor(Qt::SplitHCursor);
    // The splitter is a plain panel; its dragging is done in eventFilter, which gets the mouse
    // events through this filter.
    splitWybBud->installEventFilter(this);
    pGridWybor = Panel(pWybor, alClient);
    hdrWybor = new TGridHeader(pGridWybor);
    hdrWybor->resize(100, 20);
    SetAlign(hdrWybor, alTop);
    gridWybor = new TLurGrid(pGridWybor);
    SetAlign(gridWybor, alClient);
    gridWybor->SetColCount(3);
    gridWybor->SetFixedRows(0);
    gridWybor->SetFixedCols(0);
    gridWybor->SetDefaultRowHeight(20);
    gridWybor->SetOptions(goRowSelect | goAlwaysShowSelection | goVertLine | goHorzLine);
    gridWybor->SetColWidths(0, 60);
    gridWybor->SetColWidths(1, 131);
    gridWybor->SetColWidths(2, 60);
    hdrWybor->SetGrid(gridWybor);
    hdrWybor->SetColumns({"Symbol", "Nazwa inwestycji", "Budowa"});
    hdrWybor->SetColAutoSize(1);
    gridWybor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { KlawiszWyboru(key, shift); };
    gridWybor->viewport()->installEventFilter(this);
    gridWybor->OnEnter = [this](QObject*) { UstawHinty(); };
    gridWybor->OnSelectCell = [this](QObject*, int, int, bool&) {
        // Queued so that the buttons are set after the grid has finished handling the selection,
        // because UstawPrzyciski reads the current row.
        QMetaObject::invokeMethod(
            this, [this] { UstawPrzyciski(); }, Qt::QueuedConnection);
    };
    gridWybor->OnMouseUp = [this](QObject*, Qt::MouseButton, TShiftState, int, int) {
        // While a new table is being entered, a click on an existing one only copies its symbol as
        // a starting point. The symbol then counts as not typed, so a later click on a building
        // can still replace it.
        if (!NowaTabela) return;
        edNowySymbol->SetText(gridWybor->Cells(0, gridWybor->Row()));
        wpisanySymbol_ = false;
    };
    gridWybor->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState) {
        if (col != 1) return;
        // Names are held in the grid texts' letter code.
        c.fillRect(r, c.brush());
        c.drawText(r.left() + 2, r.top() + 2 + c.fontMetrics().ascent(), ToQKodWewn(gridWybor->Cells(col, row)));
    };
    gridWybor->OnDblClick = [this](QObject*) {
        if (!NowaTabela) WejdzWybrany();
    };
}

// BudujNowySymbol must come first, because BudujNowaBudowe attaches a handler to the field it
// creates. The parts end up hidden here and UstawWidok shows them while NowaTabela is set.
void TWki::BudujNowy() {
    BudujNowySymbol();
    BudujNowaBudowe();
    BudujListeBudow();
    pNowy->hide();
    pGridWybBud->hide();
    splitWybBud->hide();
}

// The new investment's symbol.
void TWki::BudujNowySymbol() {
    const QFont font = VclFont("MS Sans Serif", 11);
    lblNowySymbol = KitLabel(pNowy, "Symbol nowej inwestycji:", font, clBlack);
    lblNowySymbol->setGeometry(8, 9, 150, 16);
    edNowySymbol = new TLurEdit(pNowy);
    edNowySymbol->setGeometry(160, 6, 80, 21);
    edNowySymbol->SetCharCase(ecUpperCase);
    edNowySymbol->OnEnter = [this](QObject*) { UstawHinty(); };
    edNowySymbol->OnChange = [this](QObject*) {
        // Only a change made while the field has focus counts as typed; text put in by a click on
        // one of the lists leaves the flag alone. Emptying the field by hand clears the flag, so
        // the building's symbol can be proposed again.
        if (edNowySymbol->hasFocus()) wpisanySymbol_ = !edNowySymbol->Text().empty();
    };
    edNowySymbol->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        // A capital typed with Shift is a key like any other: only the menu chords pass.
        if (!(shift & (ssAlt | ssCtrl))) KlawiszSymbolu(key);
    };
    edNowySymbol->OnCancel = [this](QObject*) { hbCancel(nullptr); };
}

// The new building's symbol above the list of buildings; the investment's symbol leads to it.
void TWki::BudujNowaBudowe() {
    const QFont font = VclFont("MS Sans Serif", 11);
    pNowyBud = Panel(pGridWybBud, alTop, 34);
    lblNowySymBud = KitLabel(pNowyBud, "Symbol budowy:", font, clBlack);
    lblNowySymBud->setGeometry(8, 9, 100, 16);
    edNowySymBud = new TLurEdit(pNowyBud);
    edNowySymBud->setGeometry(110, 6, 50, 21);
    edNowySymBud->SetCharCase(ecUpperCase);
    edNowySymBud->SetMaxLength(3);
    edNowySymBud->OnEnter = [this](QObject*) { UstawHinty(); };
    // The bold row is worked out from this field's text while drawing, so every change needs the
    // list repainted.
    edNowySymBud->OnChange = [this](QObject*) { gridWybBud->InvalidateGrid(); };
    // Leaving to the right leads from the investment's symbol to the building's and from there to
    // the accept; leaving to the left goes back one field.
    edNowySymBud->OnLeaveRight = [this](QObject*) { hbAccept(nullptr); };
    edNowySymBud->OnLeaveLeft = [this](QObject*) { edNowySymbol->setFocus(); };
    edNowySymBud->OnCancel = [this](QObject*) { hbCancel(nullptr); };
    edNowySymbol->OnLeaveRight = [this](QObject*) { edNowySymBud->setFocus(); };
}

// The buildings to choose from; the chosen one (typed or clicked) is shown bold.
void TWki::BudujListeBudow() {
    hdrWybBud = new TGridHeader(pGridWybBud);
    hdrWybBud->resize(100, 20);
    SetAlign(hdrWybBud, alTop);
    gridWybBud = new TLurGrid(pGridWybBud);
    SetAlign(gridWybBud, alClient);
    gridWybBud->SetColCount(2);
    gridWybBud->SetFixedRows(0);
    gridWybBud->SetFixedCols(0);
    gridWybBud->SetDefaultRowHeight(20);
    gridWybBud->SetOptions(goRowSelect | goVertLine | goHorzLine);
    gridWybBud->SetColWidths(0, 50);
    gridWybBud->SetColWidths(1, 153);
    hdrWybBud->SetGrid(gridWybBud);
    hdrWybBud->SetColumns({"_Lista dostępnych budów"_cp});
    hdrWybBud->SetColAutoSize(1);
    gridWybBud->OnEnter = [this](QObject*) { UstawHinty(); };
    gridWybBud->viewport()->installEventFilter(this);
    gridWybBud->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { KlawiszWyboru(key, shift); };
    gridWybBud->OnMouseUp = [this](QObject*, Qt::MouseButton, TShiftState, int, int) {
        const std::string b = gridWybBud->Cells(0, gridWybBud->Row());
        // The placeholder row shown when there are no buildings has an empty symbol and is not a
        // choice.
        if (b.empty()) return;
        edNowySymBud->SetText(b);
        // The building's symbol is also proposed as the investment's, unless the user has typed
        // one: after typing "ABC", a click on building "XYZ" changes only the building field.
        if (!wpisanySymbol_) edNowySymbol->SetText(b);
    };
    gridWybBud->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState) {
        const bool wybrany = !edNowySymBud->Text().empty() && gridWybBud->Cells(0, row) == edNowySymBud->Text();
        QFont f = c.font();
        f.setBold(wybrany);
        c.setFont(f);
        c.fillRect(r, wybrany ? ToQColor(gridWybBud->SelColor()) : ToQColor(gridWybBud->Color()));
        c.setPen(wybrany ? ToQColor(gridWybBud->TextColor()) : QColor(Qt::black));
        c.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQKodWewn(gridWybBud->Cells(col, row)));
    };
}

void TWki::BudujMenu() {
    mWklej = new QMenu(this);
    mWklejX = mWklej->addAction(ToQ("Wklej do tego wiersza"));
    mWklejPrzed = mWklej->addAction(ToQ("Wklej przed tym wierszem"));
    mWklejWymien = mWklej->addAction(ToQ("Wymień ten wiersz"_cp));
    mWklejLuzem = mWklej->addAction(ToQ("Wklej do tabelki"));
    mWklejSrodek = mWklej->addSeparator();
    mWklejAnuluj = mWklej->addAction(ToQ("Anuluj"));
    mWklejPrzed->setVisible(false);
    mWklejWymien->setVisible(false);
    mDokop = new QMenu(this);
    mDokopTabela = mDokop->addAction(ToQ("Lurax - lista budów"_cp));
    mDokopCennik = mDokop->addAction(ToQ("Lurax - cennik ES,OB"));
    mDokopWki = mDokop->addAction(ToQ("WKI"));
    mDokopPkrb = mDokop->addAction(ToQ("PKRB"));
    mDokopWki->setEnabled(false);
    mDokopPkrb->setEnabled(false);
    // One handler serves the whole menu and tells the sources apart by the action. UstawPrzyciski
    // later enables the first two entries according to the window classes the factory has.
    QObject::connect(mDokop, &QMenu::triggered, this, [this](QAction* a) { Dokopiuj(a); });
}

// ---------------------------------------------------------------- entry operations

void TWki::PokazWybor() {
    std::vector<std::string> k = hdrWybor->Columns();
    if (k.size() > 1) k[1] = "Nazwa inwestycji (" + IkonaOkna + ")";
    hdrWybor->SetColumns(k);
    // Remembered so that closing a table leads back to this list instead of closing the window;
    // see FormCloseQuery.
    WyborPokazany = true;
    NowaTabela = false;
    bWybNowy->SetDown(false);
    pTabela->hide();
    pWybor->show();
    // OdswiezWidok chooses its branch by whether the panel is visible, and in a hidden window no
    // panel is. Called too early, it would build the table's grid instead of filling the lists.
    if (isVisible()) OdswiezWidok();
}

// Switches from the choice panel to the table. A new table has already been opened by
// UtworzTabele, so there is nothing to read from disk. The panels change only after a successful
// read; if reading fails, the exception goes on to the caller and the choice panel stays in place.
void TWki::OtworzTabele(const std::string& symbol) {
    if (!Tabela->Nowy()) {
        try {
            Tabela->Otworz(false, PlikTabeli(symbol));
        } catch (...) {
            // Let go unsaved: a save would overwrite the file with what little was read.
            if (Tabela->Otwarta()) Tabela->Zamknij(false);
            throw;
        }
    }
    pWybor->hide();
    pTabela->show();
    gridTabela->Reset();
    if (isVisible()) OdswiezWidok();
}

bool TWki::WolneDoWyboru() const { return pWybor->isVisible() && !pNowy->isVisible(); }

void TWki::FormInit() { OdswiezWidok(); }

void TWki::OdswiezWidok() {
    UstawWidok();
    update();
    // The table's callbacks are taken off before anything is refilled and put back only after the
    // grid is rebuilt, so that they do not run against a half-built grid or while
    // WypelnijListePlikow reads headers through the same Tabela.
    Tabela->OnKolumna = nullptr;
    Tabela->OnZmiana = nullptr;
    if (pWybor->isVisible()) {
        WypelnijListePlikow();
        WypelnijListeBudow();
        UstawPrzyciski();
    } else {
        PrzebudujSiatke();
        Tabela->OnKolumna = [this](TWkiKolumna& k, int kod, const std::string& t) { ZdarzenieKolumny(k, kod, t); };
        Tabela->OnZmiana = [this](TWkiObiekt& o) { Zmiana(o); };
        UstawWidok();
    }
    PoOdswiezeniu();
    // A new table starts with a first step for the user: with a building symbol and an available
    // estimate window, copying in from the list of buildings; otherwise, if it has no rows yet, an
    // F7 sent to the grid. Both are queued so that they run after this refresh has ended.
    if (pTabela->isVisible() && NowaTabela) {
        if (!Tabela->Budowa().empty() && mDokopTabela->isEnabled() && WindowFactory().Jest(kWkiKlasaKosztorys)) {
            QMetaObject::invokeMethod(
                this, [this] { Dokopiuj(mDokopTabela); }, Qt::QueuedConnection);
        } else if (Tabela->Wiersze.Count() == 0) {
            QPointer<TWki> ja(this);
            QMetaObject::invokeMethod(
                this,
                [ja] {
                    if (ja && ja->gridTabela->isVisible()) ja->gridTabela->SendKey(Qt::Key_F7);
                },
                Qt::QueuedConnection);
        }
    }
}

// ---------------------------------------------------------------- faces

void TWki::UstawWidok() {
    // The window has three faces: entering a new table, choosing an existing one, and the table
    // itself. Each sets its caption and focus, and the two on the choice panel also set the bar's
    // captions. For the table, UstawHinty does that, since they depend on editing and copying in.
    if (pWybor->isVisible() && NowaTabela) {
        SetCaption(TytulOkna + " - NOWY");
        pNowy->show();
        pGridWybBud->show();
        splitWybBud->show();
        hb->SetTextAccept("Dalej");
        hb->SetAcceptHint("Alt+D");
        hb->SetTextCancel("Cofnij");
        edNowySymbol->setFocus();
    } else if (pWybor->isVisible()) {
        SetCaption(TytulOkna + " - WYBÓR"_cp);
        pNowy->hide();
        pGridWybBud->hide();
        splitWybBud->hide();
        hb->SetTextAccept("");
        hb->SetTextCancel("Zamknij");
        gridWybor->setFocus();
    } else {
        SetCaption(IkonaOkna + " " + SymbolTabeli() + ": " + SkrocTekst(Tabela->Nazwa(), 40));
        PokazInfoZaznaczenia();
        if (editor->isVisible()) editor->setFocus();
        else gridTabela->setFocus();
    }
    UstawHinty();
}

std::string TWki::TekstInfoZaznaczenia() {
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    // True when the current copy source is a window of the given class. It gives false without a
    // source, with an unregistered class, or with a class that has no recognising function.
    const auto klasy = [zrodlo](const char* k) {
        const TKlasaOkna* kl = WindowFactory().Klasa(k);
        return zrodlo && kl && kl->JestKlasy && kl->JestKlasy(zrodlo);
    };
    // A source that can be pasted from comes before the DokopTag texts: once the right window
    // stands beside this one, the user needs to know how to paste, not what to prepare.
    if (klasy(kWkiKlasaZbiorczy) || klasy(kWkiKlasaCennik))
        return "PRAWY przycisk myszy\r- wklejanie zaznaczonych obok wierszy";
    if (DokopTag == 1) return "Przygotuj obok Zbiorczą Tabelę,\rktórą później tutaj wkleisz"_cp;
    if (DokopTag == 2) return "Wybierz obok ceny robót,\rktóre chcesz tutaj wkleić"_cp;
    return {};
}

void TWki::PokazInfoZaznaczenia() {
    const std::string t = TekstInfoZaznaczenia();
    lblInfoZazn->setText(ToQLinie(t));
    pInfoZazn->setVisible(!t.empty() && pTabela->isVisible());
    UlozInfoZaznaczenia();
}

// The yellow info stands right of the buttons while the bar has room for both; a narrower
// window (half the screen beside its neighbour) puts it on a row of its own, under them.
void TWki::UlozInfoZaznaczenia() {
    // A resize can get here before the controls exist.
    if (!pInfoZazn || !bTabWybor) return;
    const int przyciski = bTabWybor->geometry().right() + 4;
    // Example: with the buttons ending at 600 and a bar 800 wide, 800 - 230 = 570 is less than
    // 600, so the info goes below them and the bar grows from 34 to 68.
    const bool podSpodem = pInfoZazn->isVisible() && pBtnsTabela->width() - 230 < przyciski;
    // The bar's height tells which layout is in force. Returning when it already fits avoids
    // aligning the panels again on each resize.
    if (podSpodem == (pBtnsTabela->height() > 34)) return;
    pBtnsTabela->resize(pBtnsTabela->width(), podSpodem ? 68 : 34);
    pInfoZazn->resize(podSpodem ? pBtnsTabela->width() : 230, 34);
    SetAlign(pInfoZazn, podSpodem ? alBottom : alRight);
}

void TWki::UstawPrzyciski() {
    if (pWybor->isVisible()) {
        bWybOst->setEnabled(false);
        // An empty symbol marks the placeholder row of an empty folder, which can be neither
        // opened nor deleted.
        const bool jest = gridWybor->RowCount() > 0 && !gridWybor->Cells(0, gridWybor->Row()).empty() && !NowaTabela;
        bWybWejdz->setEnabled(jest);
        bWybUsun->setEnabled(jest);
        return;
    }
    const int n = Tabela->Wiersze.Count();
    const bool e = Edycja();
    std::string f4;
    if (e && edytowany_ && editor->ActiveField >= 0 && editor->ActiveField < Tabela->Kolumny.Count())
        f4 = edytowany_->Komorka(editor->ActiveField).PodpowiedzF4();
    // This button has two roles. While a row is edited it stands for the F4 of the active field
    // and is enabled only if that column has an F4 hint; otherwise it opens another investment.
    if (e && !f4.empty()) {
        bTabWybor->setToolTip(ToQ(f4));
        bTabWybor->SetKolor(0);
        bTabWybor->setEnabled(true);
    } else {
        bTabWybor->setToolTip(ToQ("F4 - Otwarcie innej inwestycji (w oddzielnym oknie)"));
        bTabWybor->SetKolor(2);
        bTabWybor->setEnabled(!e);
    }
    bTabRozwin->setEnabled(n > 0 && !e);
    bTabPopraw->setEnabled(n > 0 && !e);
    bTabUsun->setEnabled(n > 0 && !e);
    bTabDodaj->setEnabled(!e);
    mDokopTabela->setEnabled(WindowFactory().Jest(kWkiKlasaKosztorys));
    mDokopCennik->setEnabled(WindowFactory().Jest(kWkiKlasaCennik));
    // Refused while any window of this kind is copying in, since only one can be registered for it
    // at a time.
    bTabDokop->setEnabled(!e && !JestWkiDokop() && (mDokopTabela->isEnabled() || mDokopCennik->isEnabled()));
    bTabKolumny->setEnabled(false);  // its dialog would drop whatever is marked in it
    bTabNazwy->setEnabled(!e);
}

void TWki::UstawHinty() {
    // The buttons are brought up to date first; the hint is then chosen by the focused control,
    // except that an edited row shows the hint of its active column.
    UstawPrzyciski();
    QWidget* f = QApplication::focusWidget();
    std::string t;
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    if (f == edNowySymbol) t = "Podaj co najmniej "_cp + std::to_string(SymbKos1) + "-znakowy symbol inwestycji"_cp;
    else if (f == edNowySymBud) t = "Podaj ewentualny symbol budowy,   ENTER - Dalej";
    else if (f == gridWybor) t = "ENTER - Wybór"_cp;
    else if (Edycja() && edytowany_) t = edytowany_->Komorka(editor->ActiveField).Podpowiedz();
    else if (f == gridTabela) {
        if (!TekstInfoZaznaczenia().empty() && zrodlo) t = "Prawy klik - wkleja";
        else if (DokopTag == 1) t = "Przygotuj Tabelę w sąsiednim oknie"_cp;
        else if (DokopTag == 2) t = "Wybierz ceny w sąsiednim oknie"_cp;
        else if (BiezacyWiersz()) t = "ENTER - Popraw   (Shift) F7 - Dodaj   F8 - Usuń"_cp;
        else t = "F7 - Dodaj";
    }
    hb->ShowInfo(t);
    if (pTabela->isVisible()) {
        // These captions have to match hbCancel, which in this state cancels the edit or the
        // copying in and leaves the window open.
        if (Edycja() || DokopTag != 0) {
            hb->SetTextAccept("");
            hb->SetTextCancel("Anuluj");
        } else {
            // Without the print preview there is nothing to print into.
            hb->SetTextAccept(WindowFactory().Jest(kWkiKlasaPodglad) ? "Wydruk" : "");
            hb->SetAcceptHint("Alt+D");
            hb->SetTextCancel("Zamknij");
        }
        // Keeps what follows the first space of the caption, which drops the leading IkonaOkna: "X
        // ABC: Dom" gives " ABC: Dom". A caption without a space leaves just the blank.
        pCapText->SetCaption(" " + [](const std::string& s) {
            const auto p = s.find(' ');
            return p == std::string::npos ? std::string() : s.substr(p + 1);
        }(Caption()));
    }
}

void TWki::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // The info is yellow only while this window is active and has no dialog of its own open.
    const bool aktywne = Active() && !SubForm();
    pInfoZazn->SetColor(aktywne ? clYellow : clWindow);
    if (Active() && Tabela) UstawWidok();
}

void TWki::SourceWindowChanged() {
    PokazInfoZaznaczenia();
    UstawHinty();
}

void TWki::GetHelpTopic(QWidget*, std::string& key) { key = "Wki," + IkonaOkna; }

// ---------------------------------------------------------------- choice panel

void TWki::WypelnijListePlikow() {
    namespace fs = std::filesystem;
    TBusyCursorScope zajety;
    std::vector<std::string> pliki;
    std::error_code ec;
    if (!KatalogWKI.empty())
        for (const auto& e : fs::directory_iterator(KatalogWKI, ec)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && AnsiUpperCase(ext) == "." + AnsiUpperCase(Rozszerzenie))
                pliki.push_back(e.path().string());
        }
    std::sort(pliki.begin(), pliki.end(),
              [](const std::string& a, const std::string& b) { return AnsiUpperCase(a) < AnsiUpperCase(b); });
    const int stary = gridWybor->Row();
    // The grid keeps at least one row, for the placeholder when there are no files. This also
    // keeps the upper bound of the clamp below from going under 0.
    gridWybor->SetRowCount(std::max<int>(1, static_cast<int>(pliki.size())));
    int r = 0;
    for (const std::string& p : pliki) {
        try {
            // The window's own Tabela is used to read the headers one after another, so afterwards
            // it holds the header read last and not a table the user has opened.
            Tabela->CzytajNaglowekPliku(p);
            gridWybor->SetCells(0, r, SymbolTabeli());
            gridWybor->SetCells(1, r, NaKodWewn2(Tabela->Nazwa()));
            gridWybor->SetCells(2, r, Tabela->Budowa());
        } catch (const Exception&) {
            // A damaged file still shows by its symbol: it can be deleted from here.
            gridWybor->SetCells(0, r, SymbolPliku(fs::path(p).stem().string()));
            gridWybor->SetCells(1, r, "");
            gridWybor->SetCells(2, r, "");
        }
        ++r;
    }
    if (pliki.empty()) {
        gridWybor->SetCells(0, 0, "");
        gridWybor->SetCells(1, 0, "- brak zapisanych plików -"_cp);
        gridWybor->SetCells(2, 0, "");
        if (!NowaTabela)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Checked again when the queued call runs: PrzelaczNowy toggles, so if the
                    // user had pressed the button in the meantime, a second call would switch the
                    // mode off again.
                    if (!NowaTabela) PrzelaczNowy();
                },
                Qt::QueuedConnection);
    }
    // The same row number is kept where possible: after deleting the last of five files, row 4
    // becomes row 3.
    gridWybor->SetRow(std::clamp(stary, 0, gridWybor->RowCount() - 1));
    gridWybor->viewport()->update();
}

void TWki::WypelnijListeBudow() {
    SzerokosciWyboru();
    std::vector<std::pair<std::string, std::string>> budowy;
    try {
        if (!zbSlownik->Active()) zbSlownik->Aktywuj();
        for (zbSlownik->First(); !zbSlownik->Eof(); zbSlownik->Next())
            if (zbSlownik->RodzajSymbolu() == 1)
                budowy.emplace_back(zbSlownik->SymbolPodstawowy(),
                                    NaKodWewn2(Trim(zbSlownik->PoleStr(TSlownikDBF::NAZ))));
    } catch (const Exception&) {
        // Without a dictionary there are no buildings to offer; a table is made without one.
    }
    gridWybBud->SetRowCount(std::max<int>(1, static_cast<int>(budowy.size())));
    for (std::size_t i = 0; i < budowy.size(); ++i) {
        gridWybBud->SetCells(0, static_cast<int>(i), budowy[i].first);
        gridWybBud->SetCells(1, static_cast<int>(i), budowy[i].second);
    }
    if (budowy.empty()) {
        gridWybBud->SetCells(0, 0, "");
        gridWybBud->SetCells(1, 0, "- brak danych -");
    }
}

bool TWki::Wolne() const { return WolneDoWyboru(); }

void TWki::PrzelaczNowy() {
    // Works as a toggle, so the same call enters and leaves the new-table mode. Both fields and
    // the typed flag start afresh each time, and the list of buildings gets about half the width:
    // 494 pixels of 1000.
    NowaTabela = !NowaTabela;
    bWybNowy->SetDown(NowaTabela);
    edNowySymbol->SetText("");
    edNowySymBud->SetText("");
    wpisanySymbol_ = false;
    pGridWybBud->resize(pWybor->width() / 2 - 6, pGridWybBud->height());
    UstawWidok();
    UstawPrzyciski();
}

void TWki::WejdzWybrany() {
    // A double click gets here without passing through the button, so the button's enabled state
    // is tested as the condition for opening.
    if (NowaTabela || !bWybWejdz->isEnabled()) return;
    const std::string s = gridWybor->Cells(0, gridWybor->Row());
    if (s.empty()) return;
    OtworzTabele(s);
}

void TWki::UsunPlik() {
    if (NowaTabela || !bWybUsun->isEnabled()) return;
    const std::string s = gridWybor->Cells(0, gridWybor->Row());
    if (s.empty()) return;
    const TColor stary = gridWybor->SelColor();
    gridWybor->SetSelColor(clRed);
    // repaint draws at once, so the row to be deleted is already red when the question appears.
    // The colour is put back whatever the answer is.
    gridWybor->viewport()->repaint();
    const int odp = PytaniePrzyWierszu(*gridWybor, "Potwierdź"_cp,
                                       "Czy na pewno usunąć plik "_cp + s + "." + Rozszerzenie + " ?", mbTak | mbNie);
    gridWybor->SetSelColor(stary);
    if (odp != mrTak) return;
    std::error_code ec;
    // A file that has already gone is not an error for remove; the list is simply read again
    // without it.
    std::filesystem::remove(PlikTabeli(s), ec);
    if (ec) OkienkoBlad("Błąd"_cp, "Nie można usunąć pliku "_cp + s + "." + Rozszerzenie);
    WypelnijListePlikow();
    UstawPrzyciski();
}

// Acts only with the caret right behind the SymbKos1 letters. With SymbKos1 equal to 3 and "ABC"
// entered, the key 5 turns the text into "ABC-" and selects the place after the hyphen; the key
// itself is left alone, so the digit lands there. A hyphen and the control keys pass, and any
// other character is dropped by setting the key to 0.
void TWki::KlawiszSymbolu(int& key) {
    const int k1 = SymbKos1;
    if (edNowySymbol->SelStart() != k1) return;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const std::string t = edNowySymbol->Text();
        edNowySymbol->SetText(t.substr(0, static_cast<std::size_t>(k1)) + "-");
        edNowySymbol->SetSel(k1 + 1, 1);
        return;
    }
    if (key == Qt::Key_Minus || key < 0x20 || key >= Qt::Key_Escape) return;
    key = 0;
}

bool TWki::UtworzTabele() {
    std::string s = Trim(edNowySymbol->Text());
    const std::size_t k1 = static_cast<std::size_t>(SymbKos1);
    // A symbol one character over the basic length loses that character, so a hyphen with no
    // number after it is forgiven: with SymbKos1 equal to 3, "ABC-" becomes "ABC".
    if (s.size() == k1 + 1) s.pop_back();
    const auto cyfry = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // With SymbKos1 equal to 3, "ABC" and "ABC-12" are accepted, while "AB", "A C" and "ABC-X" are
    // refused.
    const bool zly = s.size() < k1 || s.find(' ') != std::string::npos ||
                     (s.size() > k1 && (s[k1] != '-' || !cyfry(s.substr(k1 + 1))));
    if (zly) {
        edNowySymbol->setFocus();
        edNowySymbol->OneTimeError =
            "Podaj co najmniej "_cp + std::to_string(SymbKos1) + "-znakowy symbol inwestycji"_cp;
        try {
            // The EAbort is caught here because the false result already tells the caller that no
            // table was made; the focus stays in the field to be corrected.
            edNowySymbol->ValidateError();
        } catch (const EAbort&) {}
        return false;
    }
    const std::string b = Trim(edNowySymBud->Text());
    // The building may be left out, but if given it needs at least SymbKos1 characters and no
    // blank inside.
    if (!b.empty() && (b.size() < k1 || b.find(' ') != std::string::npos)) {
        edNowySymBud->setFocus();
        edNowySymBud->OneTimeError = "Nieprawidłowy symbol budowy"_cp;
        try {
            edNowySymBud->ValidateError();
        } catch (const EAbort&) {}
        return false;
    }
    // Without the account's folder a table would land in the temporary folder and be lost.
    if (KatalogWKI.empty()) throw ESafeException("Brak folderu tabel inwestycji - zaloguj się do programu."_cp);
    PrzedNowaTabela();
    Tabela->Otworz(true, PlikTabeli(s));
    if (!b.empty()) {
        try {
            if (!zbSlownik->Active()) zbSlownik->Aktywuj();
            // The dictionary gives the building's name as text 1 and its address as text 2; the
            // first two lines of the address go into the two location fields.
            Tabela->setNazwa(zbSlownik->NazwaSymbolu(b, 1));
            const std::string adres = zbSlownik->NazwaSymbolu(b, 2);
            Tabela->setLokalizacja(LiniaNr(1, adres));
            Tabela->setLokalizacja2(LiniaNr(2, adres));
        } catch (const Exception&) {
            // The building's names are a convenience; the symbol is kept all the same.
        }
        Tabela->setBudowa(b);
    }
    PokazNazwy(true);
    return true;
}

// ---------------------------------------------------------------- hint bar and closing

void TWki::hbAccept(QObject*) {
    if (pWybor->isVisible()) {
        // On the choice list itself the accept does nothing; UstawWidok leaves its caption empty
        // there.
        if (NowaTabela) UtworzTabele();
        return;
    }
    if (!Edycja() && DokopTag == 0) Wydruk();
}

// Undoes the innermost state first: the row being edited, then copying in, then the entry of a new
// table, and only then the window itself. A single call takes back one step.
void TWki::hbCancel(QObject*) {
    if (pTabela->isVisible() && Edycja()) {
        editor->Cancel();
        return;
    }
    if (pTabela->isVisible() && DokopTag != 0) {
        if (TLurForm* z = WkiDokopZrodlo()) z->close();
        // Tested after the source window is closed, because closing it may already have ended the
        // copying in.
        if (WkiDokop() == this) KoniecDokopiowania();
        if (Uslugi().JestRozmieszczenie && Uslugi().JestRozmieszczenie() && Uslugi().Rozmiesc) Uslugi().Rozmiesc();
        return;
    }
    if (pWybor->isVisible() && NowaTabela) {
        // Going back makes sense only if there are files to choose from. With an empty list the
        // window closes instead.
        if (!gridWybor->Cells(0, 0).empty()) {
            PrzelaczNowy();
            return;
        }
    }
    close();
}

// Decides whether the window may close and closes the table on the way. The choice panel, or a
// table that is not open, lets it close at once. An edit in progress is cancelled and uses up the
// request, unless the program is ending.
bool TWki::FormCloseQuery() {
    if (!pTabela->isVisible() || !Tabela->Otwarta()) return true;
    const bool programKonczy = ProgramKonczy();
    if (Edycja()) {
        editor->Cancel();
        if (!programKonczy) return false;
    }
    // A new table is asked about even without changes, since the user has not yet decided to keep
    // it. Any answer other than yes or no keeps the table open and stops the closing.
    if (Tabela->Zmieniona() || NowaTabela) {
        const int odp = PokazOkienko("Zamykanie pliku",
                                     NowaTabela ? "Czy zapisać ten nowy plik ?"_cp : "Czy zapisać zmiany w pliku ?"_cp,
                                     mbQuestion, mbTak | mbNie | mbAnuluj);
        if (odp == mrTak) Tabela->Zamknij(true);
        else if (odp == mrNie) Tabela->Zamknij(false);
        else return false;
    } else {
        Tabela->Zamknij(false);
    }
    // A table reached from the choice list returns to that list: the close is refused and
    // PokazWybor is queued to run after this query has ended. The next close request finds the
    // choice panel and goes through. When the program is ending, this step is skipped.
    if (WyborPokazany && !programKonczy) {
        QPointer<TWki> ja(this);
        QMetaObject::invokeMethod(
            this,
            [ja] {
                if (ja) ja->PokazWybor();
            },
            Qt::QueuedConnection);
        return false;
    }
    return true;
}

void TWki::resizeEvent(QResizeEvent* e) {
    TLurForm::resizeEvent(e);
    // Resize events can arrive before FormCreate has built the controls, hence the null tests.
    if (pTabela && pTabela->isVisible() && Tabela) UstawSzerokosci();
    SzerokosciWyboru();
    UlozInfoZaznaczenia();
}

void TWki::SzerokosciWyboru() {
    if (!gridWybor) return;
    // The name columns take what the other columns leave.
    gridWybor->SetColWidths(1,
                            std::max(131, gridWybor->viewport()->width() - 60 - 60 - 3 - hdrWybor->ScrollBarWidth()));
    gridWybBud->SetColWidths(1, std::max(153, gridWybBud->viewport()->width() - 50 - 2 - hdrWybBud->ScrollBarWidth()));
    hdrWybor->update();
    hdrWybBud->update();
}

bool TWki::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize && gridWybor &&
        (watched == gridWybor->viewport() || watched == gridWybBud->viewport()))
        SzerokosciWyboru();
    // The table's grid needs mouse moves for MyszNadSiatka, and on a resize new column widths
    // before its first visible position is adjusted. Neither event is consumed, so the grid still
    // gets it.
    if (gridTabela && watched == gridTabela->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            MyszNadSiatka(p.x(), p.y());
        } else if (e->type() == QEvent::Resize && pTabela->isVisible()) {
            UstawSzerokosci();
            DopasujPoczatek();
        }
    }
    if (watched == splitWybBud && (e->type() == QEvent::MouseMove)) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->buttons() & Qt::LeftButton) {
            const int x = splitWybBud->mapTo(pWybor, m->position().toPoint()).x();
            // The list of buildings is aligned right, so its width is the distance from the mouse
            // to the panel's right edge. With a panel 800 wide, x 500 gives 300 and x 100 is
            // limited to 680. The inner max keeps the upper bound from falling below 60, since
            // std::clamp is undefined with crossed bounds.
            const int w = std::clamp(pWybor->width() - x, 60, std::max(60, pWybor->width() - 120));
            pGridWybBud->resize(w, pGridWybBud->height());
            // The layout is told that the size has changed, so that the neighbouring panels follow
            // the splitter.
            if (auto* l = dynamic_cast<VclAlignLayout*>(pWybor->layout())) l->invalidate();
            return true;
        }
    }
    return TLurForm::eventFilter(watched, e);
}

}  // namespace lurax
