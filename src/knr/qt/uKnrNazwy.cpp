// The norm names window: its controls, life, levels, keys and state display.
#include "knr/qt/uKnrNazwy.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "ui/ProgramKonczy.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>

namespace lurax {

// The data sets are only created here; FormInit opens zbiorNaz once the controls that its
// callbacks use exist.
TKnrNazwy::TKnrNazwy() : zbiorNaz(std::make_unique<TZbNazNorm>()), zbiorNor(std::make_unique<TZbNorma>()) {}

// The callbacks capture this window, so they are cut off before the data sets close. The focus
// connection is also dropped here, because QObject would drop it only after this class's members
// are gone.
TKnrNazwy::~TKnrNazwy() {
    ZakonczWybor();
    QObject::disconnect(focusConn_);
    zbiorNaz->OnBeforeZmianaTrybu = nullptr;
    zbiorNaz->OnAfterZmianaTrybu = nullptr;
    zbiorNaz->AfterScroll = nullptr;
    for (TDataSet* z : std::initializer_list<TDataSet*>{zbiorNaz.get(), zbiorNor.get()}) {
        try {
            // A destructor must not let an exception out, and a failed close of one set must not
            // keep the other open.
            z->Close();
        } catch (...) {}
    }
}

// ------------------------------------------------------------------------------ creation
void TKnrNazwy::FormCreate() {
    SetCaption("NAZWY NORM");
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(300);
    CenterWindow(670, 0);
    auto wydruk = [this] {
        const TKlasaOkna* k = WindowFactory().Klasa("TKnrNazDruk");
        if (!k) return;
        // The printout starts from the first symbol part of the current record, its catalogue.
        TZadanieOkna z({}, zbiorNaz->CzescSymbolu(1));
        z.Zrodlo = this;
        k->Utworz(z);
    };
    PasekPrzyciskow(
        pFrame, 670,
        {{&bWydruk, "Wydruk", sbF2, "F2 - Drukowanie wybranego zakresu nazw norm", wydruk},
         {&bWybor, "Wybór"_cp, sbF4, "", [this] { bWyborClick(); }},
         {&bSzukaj, "Szukaj", sbF5, "F5 - Szukanie rekordu (po symbolu lub nazwie)", [this] { bSzukajClick(); }},
         {&bWstecz, "Wstecz", sbBackspace, "", [this] { bWsteczClick(); }},
         {&bWejdz, "Wejdź"_cp, sbEnter, "", [this] { bWejdzClick(); }},
         {&bPopraw, "Popraw", sbEnter, "Enter - Poprawianie nazwy normy", [this] { bPoprawClick(); }},
         {&bDodaj, "Dodaj", sbF7, "F7 - Dopisanie nowej nazwy normy", [this] { bDodajClick(); }},
         {&bUsun, "Usuń"_cp, sbF8, "F8 - Usunięcie nazwy normy"_cp, [this] { bUsunClick(); }}});
    ZbudujGore();
    ZbudujSiatke();
    ZbudujEdytor();
    ZbudujDlugaNazwe();
    ZbudujKlawisze();
    UstawKolory("NazwyNorm", kIkonaNorm);
    // The buttons and hints depend on which control has the keyboard, so a focus move inside the
    // window refreshes them. The sender is the application, hence the kept connection that the
    // destructor cuts.
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now) && otwarty_) UaktualnijWidok();
    });
}

void TKnrNazwy::ZbudujGore() {
    const QFont font = VclFont("MS Sans Serif", 11);
    auto* g = new TPanelEx(pFrame);
    g->SetBevelOuter(bvNone);
    g->resize(670, 56);
    SetAlign(g, alTop);
    pHeader = new TPanelEx(g);
    pHeader->SetBevelOuter(bvNone);
    pHeader->setGeometry(0, 0, 270, 30);
    ZbudujPoleSymbolu(pHeader, QRect(6, 4, 240, 26));
    edSymbol->ErrorMessage =
        "Nieprawidłowy symbol normy||Podaj symbol według schematu:| X999-99-99-99-99+|   1 4 "
        "katalog|   6 2 rozdział|   9 2 tabela|  12 2 kolumna|  15 1 wariant tabeli|  16 1 wariant "
        "kolumny|  17 1 ewentualny plus"_cp;
    cbDlugieNazwy = new QCheckBox(ToQ("Wyświetl &długie nazwy"_cp), g);
    cbDlugieNazwy->setFont(font);
    cbDlugieNazwy->setGeometry(262, 8, 170, 18);
    cbDlugieNazwy->setFocusPolicy(Qt::NoFocus);
    QObject::connect(cbDlugieNazwy, &QCheckBox::clicked, this, [this] { cbDlugieNazwyClick(); });
    auto otwarte = [this] { return zbiorNaz->Active(); };
    auto odswiez = [this] { tabsChange(); };
    ZbudujTrybNazw(g, QRect(440, 4, 200, 22), otwarte, odswiez);
    ZbudujZakladki(g, [this](int index) {
        tabs->setCurrentIndex(index);
        tabsChange();
    });
    ts = EtykietaSerwisowa(pCapText, "");
    ts->setAlignment(Qt::AlignCenter);
    ts->resize(100, 16);
}

void TKnrNazwy::ZbudujSiatke() {
    ZbudujSiatkeNazw(670, {{130, "Symbol"}, {0, ""}, {400, "Nazwa"}, {0, ""}, {70, "Jedn."}});
    gridNaz->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int col, TGridDrawState st, TAlignment&,
                                 std::string& text, bool& drawText) {
        const int poziom = Poziom();
        // Picks the symbol part that belongs to the level: an empty one marks the row as a
        // heading. At 10005 this is part 5, the column, so a record with a table but no column is
        // drawn as a heading. The catalogue level gives 0 and has no headings.
        const int czesc = poziom == TZbNorm::kRozdzialy ? 2 : poziom == 10003 ? 3 : poziom == 10005 ? 5 : 0;
        const bool naglowek = czesc > 0 && zbiorNaz->CzescSymbolu(czesc).empty();
        if (naglowek) RysujNaglowek(c, r, st & gdSelected);
        text = TekstKolumny(col);
        if (col == 4 && !Trim(text).empty()) text = NazwaJednostki(Trim(text));
        // With long names on, the cell holds two lines, the name at the top and the long name 16
        // pixels down, which needs the taller rows set by cbDlugieNazwyClick.
        if (col == 2 && cbDlugieNazwy->isChecked()) {
            c.drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
            const std::string dl = TekstKolumny(3);
            if (!Trim(dl).empty()) {
                // The grey pen is skipped on the selected row, which keeps the pen of its
                // selection.
                if (!(st & gdSelected)) c.setPen(ToQColor(0x808080));
                c.drawText(r.adjusted(3, 16, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(dl));
            }
            drawText = false;
            return;
        }
        // Texts from column 2 on are drawn here through ToQKodWewn, and drawText is cleared so
        // that the grid does not draw them a second time. Columns 0 and 1 are left to the grid.
        if (col >= 2) {
            c.drawText(r.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
            drawText = false;
        }
    };
}

void TKnrNazwy::ZbudujKlawisze() {
    QWidget* g = gridNaz;
    auto pelnaLista = [this] { return Poziom() == 10005; };
    auto idz = [this] {
        const std::string s = edSymbol->Text();
        setFocus();
        gridNaz->setFocus();
        IdzDoSymbolu(s);
    };
    ZbudujKlawiszePoziomow({g}, pelnaLista, idz);
    // Each key is tied to its button and works with the focus in the grid.
    const std::pair<int, TLurBtn*> f[] = {
        {Qt::Key_F2, bWydruk}, {Qt::Key_F5, bSzukaj}, {Qt::Key_F7, bDodaj}, {Qt::Key_F8, bUsun}};
    for (const auto& [key, btn] : f) klawisze_.Dodaj(key, {g}, btn);
    // The printout's button stays lit while the symbol field has the keyboard: its key works
    // there too.
    klawisze_.Dodaj(Qt::Key_F2, {edSymbol}, bWydruk);
}

// ------------------------------------------------------------------------------ life
void TKnrNazwy::FormInit() {
    SetCaption("NAZWY NORM - Otwieranie zbiorów..."_cp);
    // Opening the sets holds up the event loop, so the caption is painted at once. UaktualnijWidok
    // replaces it later.
    repaint();
    try {
        TBusyCursorScope busy;
        // Set before opening, so that the first change of mode already passes through both
        // callbacks.
        zbiorNaz->OnBeforeZmianaTrybu = [this](TDataSet&) { PrzedZmianaTrybu(); };
        zbiorNaz->OnAfterZmianaTrybu = [this](TDataSet&) { PoZmianieTrybu(); };
        zbiorNaz->Open();
        zbiorNaz->ZmienTryb(20005, "");
        gridNaz->SetDataSet(zbiorNaz.get());
        // Must be true before tabsChange, because UaktualnijWidok does nothing until then.
        otwarty_ = true;
        tabsChange();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        close();
        return;
    }
    gridNaz->setFocus();
    UaktualnijWidok();
}

void TKnrNazwy::FormResize() {
    TLurForm::FormResize();
    // A resize can arrive before FormCreate has built the grid.
    if (!gridNaz) return;
    UlozKontrolki();
    // The frame lays the grid out after this; the columns follow its new width then.
    QTimer::singleShot(0, this, [this] { UlozKontrolki(); });
}

// Closing goes in steps: an open unit list is hidden first, then an edit is cancelled, and only
// the next close reaches the window. caNone keeps the window open in the first two cases.
void TKnrNazwy::FormClose(TCloseAction& action) {
    if (lbJM && lbJM->isVisible()) {
        lbJM->hide();
        action = caNone;
        return;
    }
    const bool konczy = ProgramKonczy();
    // When the program is ending, an open edit no longer stops the close.
    if (Edycja() && !konczy) {
        editor->NextField = -1;
        editor->Cancel();
        action = caNone;
        return;
    }
    TOknoKatalogu::FormClose(action);
}

// No current tab gives -1, which is stored as 0.
void TKnrNazwy::GetViewKey(std::string& key) { key = std::to_string(std::max(0, tabs->currentIndex())); }

void TKnrNazwy::GetHelpTopic(QWidget* control, std::string& key) {
    if (!control || control == this) key = "Nor,Nazwy";
    else key = Poziom() == 10005 ? "Nor,NazwyAkt" : "Nor,NazwyPrz";
}

// ------------------------------------------------------------------------------ levels
void TKnrNazwy::ZmienTryb(int mode) { zbiorNaz->ZmienTryb(mode, ""); }

// Turns tabs 0 to 3 into modes 20005 to 20008, so tab 2 asks for 20007. Other indexes, also the -1
// of no current tab, are ignored.
void TKnrNazwy::tabsChange() {
    const int t = tabs->currentIndex();
    if (t < 0 || t > 3) return;
    ZmienTryb(20005 + t);
}

// Goes one level up. The modes asked for are numbered differently from the levels that Poziom
// reports: level 10005 is left by asking for 20007, which is then seen as 10003. At the catalogues
// nothing happens.
void TKnrNazwy::bWsteczClick() {
    const int p = Poziom();
    if (p == TZbNorm::kRozdzialy) ZmienTryb(20005);
    else if (p == 10003) ZmienTryb(20006);
    else if (p == 10005) ZmienTryb(20007);
}

// The opposite of bWsteczClick, one level down; at the full list there is nowhere further to go.
void TKnrNazwy::bWejdzClick() {
    const int p = Poziom();
    if (p == TZbNorm::kKatalogi) ZmienTryb(20006);
    else if (p == TZbNorm::kRozdzialy) ZmienTryb(20007);
    else if (p == 10003) ZmienTryb(20008);
}

void TKnrNazwy::PrzedZmianaTrybu() {
    const int p = zbiorNaz->Active() ? Poziom() : 0;
    // The emptiness test comes first, so a symbol is read only from an existing record.
    const bool a = zbiorNaz->Active() && !zbiorNaz->IsEmpty() && AnsiUpCase(zbiorNaz->CzescSymbolu(1)[0]) == 'A';
    // The choice of names is offered only for tables and the full list, and only for symbols
    // starting with A or a.
    pTrybNazwy->setVisible((p == 10003 || p == 10005) && a);
    // A hidden choice counts as off, even when rbNowe is still checked.
    zbiorNaz->DrugieNazwy = pTrybNazwy->isVisible() && rbNowe->isChecked();
}

void TKnrNazwy::PoZmianieTrybu() {
    const int p = Poziom();
    // The tab only follows the level here; without the blocker its signal could start another
    // change of mode.
    QSignalBlocker b(tabs);
    tabs->setCurrentIndex(p == TZbNorm::kKatalogi ? 0 : p == TZbNorm::kRozdzialy ? 1 : p == 10003 ? 2 : 3);
    // The second names get a wider window, but only if it is undocked and still exactly 670 wide,
    // so a width set by the user is kept.
    if (zbiorNaz->DrugieNazwy && p > 10002 && width() == 670 && DockSide() == 0) CenterWindow(980, height());
    UlozKontrolki();
    UaktualnijWidok();
    if (LurFormServices().ZmianaKontekstu) LurFormServices().ZmianaKontekstu(this);
}

// Chooses the level from the length of the key and then looks the key up there. An empty key only
// leads to the catalogues.
void TKnrNazwy::IdzDoSymbolu(const std::string& symbol) {
    std::string s = symbol;
    std::replace(s.begin(), s.end(), '.', ' ');
    const std::string klucz = KluczSymbolu(s);
    const std::size_t n = klucz.size();
    // A key of 4 characters opens the catalogues, 6 the chapters, 9 the tables and 10 or more the
    // full list.
    ZmienTryb(n < 5 ? 20005 : n <= 6 ? 20006 : n <= 9 ? 20007 : 20008);
    // If the plain symbol is not found, the user's own name with a plus is tried. A second miss is
    // not reported, so a caller that needs to know must check the record, as PokazZnaleziona does.
    if (!klucz.empty() && !zbiorNaz->FindKey({klucz})) zbiorNaz->FindKey({klucz + "+"});
    UaktualnijWidok();
}

bool TKnrNazwy::PokazZnaleziona(const std::string& symbol) {
    IdzDoSymbolu(symbol);
    // IdzDoSymbolu may stop on another record, so success means that the current symbol really
    // matches. The search window receives this answer.
    return !zbiorNaz->IsEmpty() && SymbNormyPasuje(zbiorNaz->SymbolPelny(), symbol);
}

void TKnrNazwy::bSzukajClick() {
    if (szukaj_ && szukaj_->isVisible()) {
        if (Host()) Host()->ActivateChild(szukaj_);
        return;
    }
    // A hidden search window is used again. If it was destroyed, the QPointer is null and a new
    // one is created.
    if (!szukaj_) szukaj_ = TLurForm::Create<TKnrSzukaj>(this);
    // Set at every opening, so that the search follows the catalogue of the current record.
    szukaj_->UstawKatalog(zbiorNaz->IsEmpty() ? std::string() : zbiorNaz->CzescSymbolu(1), false);
    szukaj_->UstawTrybNazw(true);
    szukaj_->OnZnaleziono = [this](TKnrSzukaj*, const std::string& symbol, const std::string&) {
        return PokazZnaleziona(symbol);
    };
    szukaj_->show();
}

void TKnrNazwy::cbDlugieNazwyClick() {
    const bool on = cbDlugieNazwy->isChecked();
    gridNaz->SetMyRowHeight(on ? 35 : gridNaz->DefRowHeight());
    // Long names take the whole width of the host's area, or the present width without a host.
    // Switching them off returns to 980 with second names, otherwise 670.
    int cel = on ? (Host() ? Host()->ClientArea().width() : width()) : (zbiorNaz->DrugieNazwy ? 980 : 670);
    if (DockSide() == 0 && cel > 0) {
        const QRect r = geometry();
        // The change of width is shared between both sides: at x 200, going from 670 to 980, the
        // left edge moves by 155 to 45. It never goes below 0.
        const int left = std::max(0, r.x() - (cel - r.width()) / 2);
        SetBounds(left, r.y(), cel, r.height());
    }
    gridNaz->InvalidateGrid();
    UaktualnijWidok();
}

void TKnrNazwy::bWyborClick() {
    if (Edycja()) {
        ListaJednostek();
        return;
    }
    PokazWyborZakresu(TekstKolumny(0), [this](int zakres) {
        // The chosen range serves directly as a tab index, so the chooser must keep the order of
        // the tabs.
        tabs->setCurrentIndex(zakres);
        tabsChange();
        UaktualnijWidok();
    });
}

// ------------------------------------------------------------------------------ texts
std::string TKnrNazwy::TekstKolumny(int kolumna) const {
    // A closed or empty set gives empty text, so drawing may ask at any time.
    if (!zbiorNaz->Active() || zbiorNaz->IsEmpty()) return {};
    switch (kolumna) {
        case 0: {
            TSymbolNazwy s;
            // The order must follow the symbol parts, which CzescSymbolu counts from 1: the fifth
            // pointer, Kol, receives part 5.
            std::string* czesci[] = {&s.Kat, &s.Roz, &s.Tab, &s.WarT, &s.Kol, &s.WarK, &s.Plus};
            for (int i = 0; i < 7; ++i) *czesci[i] = TrimRight(zbiorNaz->CzescSymbolu(i + 1));
            return TekstKolumnySymbolu(s);
        }
        case 2: return NaKodWewn(TrimRight(zbiorNaz->Nazwa()));
        case 3: {
            // The field may be absent from the set or null; both give an empty long name. The unit
            // below is read the same way.
            TField* f = zbiorNaz->FindField("NAZWADL");
            return f && !f->IsNull() ? NaKodWewn(TrimRight(f->AsString())) : std::string();
        }
        case 4: {
            TField* f = zbiorNaz->FindField("SJM");
            return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
        }
        default: return {};
    }
}

// ------------------------------------------------------------------------------ keys
bool TKnrNazwy::SprawdzKlawiszSerwisowy(int key, TShiftState shift) {
    // Pressing a modifier comes before the chord itself, so it is not passed to chordy_ as a wrong
    // key.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt) return false;
    TChordySerwisowe::TKlawisz k = TChordySerwisowe::Inny;
    if (shift == ssCtrl && key == Qt::Key_F12) k = TChordySerwisowe::KluczChord;
    else if (shift == ssCtrl && key == Qt::Key_S) k = TChordySerwisowe::PrefiksChord;
    const int beeps = chordy_.Klawisz(k);
    // Other keys are reported to chordy_ too, but returned as not handled, so they keep their
    // usual work.
    if (k == TChordySerwisowe::Inny) return false;
    for (int i = 0; i < beeps; ++i) QApplication::beep();
    // The label and view change only when chordy_ answers with beeps; a chord key without beeps is
    // still used up.
    if (beeps > 0) {
        ts->setText(ToQ(chordy_.Etykieta()));
        PokazEtykieteSerwisowa(chordy_.Poziom() > 0);
        UaktualnijWidok();
    }
    return true;
}

// The order decides who gets a key: the range chooser, the service chords, the window's key table,
// then the base form. A key set to 0 has been dealt with.
void TKnrNazwy::FormKeyDown(int& key, TShiftState shift) {
    QWidget* fokus = QApplication::focusWidget();
    // The range chooser answers its own Enter and Esc: the window's would go back a level
    // with the chooser still shown.
    if (wybZakres && wybZakres->isVisible() && wybZakres->isAncestorOf(fokus)) return;
    // The chords work only from the grid and the symbol field, so the row editor keeps these keys
    // for itself.
    if ((fokus == gridNaz || fokus == edSymbol) && SprawdzKlawiszSerwisowy(key, shift)) {
        key = 0;
        return;
    }
    if (klawisze_.Obsluz(fokus, key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// Esc backs out in steps. From the grid the first press moves to the symbol field, filled with the
// current symbol, and the second closes the window. During an edit EscPodEdytorem gets the key
// first.
void TKnrNazwy::hbCancel(QObject*) {
    if (edSymbol->hasFocus()) {
        close();
        return;
    }
    if (EscPodEdytorem(lbJM, editor, Edycja())) return;
    edSymbol->SetText(zbiorNaz->IsEmpty() ? std::string() : zbiorNaz->SymbolPelny());
    edSymbol->setFocus();
}

// ------------------------------------------------------------------------------ state display
void TKnrNazwy::UpdateActiveLook() {
    TOknoKatalogu::UpdateActiveLook();
    if (otwarty_ && Active() && !Blocked()) UaktualnijWidok();
}

void TKnrNazwy::UaktualnijWidok() {
    if (!otwarty_) return;
    const int p = Poziom();
    SetCaption(PrefiksTytulu + (p == 10005 ? "NAZWY NORM - Aktualizacja" : "NAZWY NORM - Wybór"_cp));
    cbDlugieNazwy->setVisible(p == 10005);
    const bool szukajTu = szukaj_ && szukaj_->isVisible();
    const bool panel = pDlugaNazwa && pDlugaNazwa->isVisible();
    // The keyboard is not drawn back to the grid while the search window or the long name panel is
    // shown, since the user is working there.
    PrzywrocFokus(!szukajTu && !panel, {gridNaz});
    PokazPrzyciski();
    PokazHinty();
    UstawPrzyciskNazwy();
}

void TKnrNazwy::PokazPrzyciski() {
    // An edit makes grid false, which switches off the buttons that act on the list.
    const bool gotowe = Active() && !Blocked(), grid = gridNaz->hasFocus() && !Edycja();
    const int p = Poziom();
    // The choice button stays available during an edit only on field 4, where it opens the unit
    // list.
    bWybor->setEnabled(gotowe && (grid || edSymbol->hasFocus() || (Edycja() && editor->ActiveField == 4)));
    bSzukaj->setEnabled(gotowe && grid);
    bWstecz->setEnabled(gotowe && grid && p > TZbNorm::kKatalogi);
    bWejdz->setEnabled(gotowe && grid && p < 10005);
    // Names can be changed only at the full list, the same level that WierszeEdytowalne accepts.
    for (TLurBtn* b : {bPopraw, bDodaj, bUsun}) b->setEnabled(gotowe && grid && p == 10005);
    bWydruk->setEnabled(gotowe && WindowFactory().Jest("TKnrNazDruk"));
}

// The first matching state sets the message: an open range chooser, then an edit, then the focused
// grid.
void TKnrNazwy::PokazHinty() {
    const int p = Poziom();
    const bool grid = gridNaz->hasFocus();
    hb->SetTextAccept("");
    const int i = p == TZbNorm::kKatalogi ? 0 : p == TZbNorm::kRozdzialy ? 1 : p == 10003 ? 2 : 3;
    PokazHintyPoziomow(i, grid, 4, "pełnego wykazu nazw"_cp);
    if ((wybZakres && wybZakres->isVisible())) {
        hb->ShowInfo("Wybierz zakres przeglądania"_cp);
    } else if (Edycja()) {
        const int pole = editor->ActiveField;
        // A name of any level can be edited in the full list, so the hint follows the symbol typed
        // in the editor and not the current tab.
        const int poziomSymbolu = PoziomSymbolu(editor->WartosciPol()[0]);
        const int zakladka = poziomSymbolu == kNazwyKatalog    ? 0
                             : poziomSymbolu == kNazwyRozdzial ? 1
                             : poziomSymbolu == kNazwyTablica  ? 2
                                                               : 3;
        std::string t;
        if (pole == 0) t = HintSymbolu();
        else if (pole == 1) t = "Podaj zastępcze warianty - W1 i W2"_cp;
        else if (pole == 2) t = HintNazwy(zakladka, "Podaj skróconą nazwę normy (\"strzałka w dół\" - pełna nazwa)"_cp);
        else if (pole == 3) t = "Możesz podać pełną nazwę normy (o dowolnej długości)"_cp;
        else if (pole == 4) t = HintJednostki();
        hb->ShowInfo(t);
    } else if (grid) {
        const std::string h[] = {"Wybierz katalog", "Wybierz rozdział"_cp, "Wybierz tabelę"_cp, ""};
        hb->ShowInfo(h[i]);
    }
}

// ------------------------------------------------------------------------------ layout
void TKnrNazwy::UlozKontrolki() {
    if (!gridNaz) return;
    // Pending layout is applied first, because the widths below are counted from the grid's
    // present viewport.
    if (QLayout* l = pFrame->layout()) l->activate();
    const int p = Poziom();
    // The whole symbol with its plus fits, whatever the font's width.
    gridNaz->SetColWidths(0, std::max(130, QFontMetrics(gridNaz->font()).horizontalAdvance("0000-00-00-00-00+") + 8));
    gridNaz->SetColWidths(1, 0);
    gridNaz->SetColWidths(3, 0);
    // Units are shown for tables and the full list; at the higher levels the name takes their
    // place.
    gridNaz->SetColWidths(4, p == 10003 || p == 10005 ? 70 : 0);
    int reszta = 0;
    for (int c : {0, 1, 3, 4}) reszta += gridNaz->ColWidths(c) + 1;
    // The name column gets what is left, but at least 60. With a viewport of 660 and columns of
    // 130, 0, 0 and 70, each with 1 for its line, 204 is taken and the name gets 660 - 204 - 3 =
    // 453.
    gridNaz->SetColWidths(2, std::max(60, gridNaz->viewport()->width() - reszta - 3));
    hdrNaz->update();
    hdrNaz->SetButtons(gridNaz->viewport()->width() < gridNaz->width());
    editor->SetGrid(gridNaz);
    UlozPrzyciski({bWybor, bSzukaj, bWstecz, bWejdz, bPopraw, bDodaj, bUsun}, 50, 20);
    UstawPrzyciskNazwy();
}

}  // namespace lurax
