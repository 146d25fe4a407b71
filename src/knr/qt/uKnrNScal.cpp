// The composite elements window: its controls, life, keys and state display.
#include "knr/qt/uKnrNScal.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/ProgramKonczy.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/vcl/VclColor.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QPainter>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace lurax {

namespace {

// The pairs of numbers give the start and length of each part in the pattern X999-99-99-99-99+,
// counted from 1 with the dashes included: the catalogue is 4 characters from 1, the chapter 2
// from 6, the plus sits at 17. They must change together with the pattern.
std::string BladSymbolu() {
    return "Nieprawidłowy symbol elementu scalonego||Podaj symbol według schematu:| X999-99-99-99-99+|   1 4 katalog|  "
           " 6 2 "
           "rozdział|   9 2 tabela|  12 2 kolumna|  15 1 wariant tabeli|  16 1 wariant kolumny|  17 1 ewentualny plus"_cp;
}

}  // namespace

TKnrNScal::TKnrNScal() : magazyn_(std::make_unique<TMagazynNScalSerwis>()), zbiorNorS_(std::make_unique<TZbNorS>()) {}

// The focus connection is cut by hand because Qt would drop it only in the QObject base
// destructor. Focus moving while the children are destroyed could otherwise call into members that
// no longer exist. Errors from Close are swallowed, since an exception leaving a destructor ends
// the program.
TKnrNScal::~TKnrNScal() {
    ZakonczWybor();
    QObject::disconnect(focusConn_);
    try {
        zbiorNorS_->Close();
    } catch (...) {}
}

// Replaces the store made in the constructor; the window owns the new one and the old one is
// destroyed here.
void TKnrNScal::UstawMagazyn(std::unique_ptr<IMagazynNScal> m) { magazyn_ = std::move(m); }

// The visible row editor is the sign of editing; there is no separate flag. The pointer test
// covers calls made before the editor is built.
bool TKnrNScal::Edycja() const { return editor && editor->isVisible(); }

// An element can be changed when its symbol ends with a plus, trailing blanks aside, or when
// Ctrl+F12 has switched on the update mode for the others.
bool TKnrNScal::Edytowalny() const { return TrimRight(symbol_).ends_with("+") || aktualizacja_; }

// ------------------------------------------------------------------------------ creation
void TKnrNScal::FormCreate() {
    SetCaption("ELEMENTY SCALONE");
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(300);
    CenterWindow(796, 0);
    ZbudujPrzyciski();
    ZbudujGore();
    ZbudujNazwy();
    ZbudujSiatki();
    ZbudujEdytor();
    ZbudujKlawisze();
    UstawKolory("NormyScal", kIkonaNorm);
    // The signal covers the whole application, so changes outside this window are filtered out.
    // Only the buttons and the hint are refreshed: OdswiezStan may set the focus itself and would
    // do so in the middle of a focus change.
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now) && otwarty_) {
            PokazPrzyciski();
            PokazHint();
        }
    });
}

void TKnrNScal::ZbudujPrzyciski() {
    auto* p = PanelPrzyciskow(pFrame, 796);
    auto przycisk = [p](const std::string& opis, TLurBtnTyp typ, const std::string& hint, std::function<void()> klik) {
        TLurBtn* b = PrzyciskKatalogu(p, opis, typ, std::move(klik));
        b->setToolTip(ToQ(hint));
        return b;
    };
    bWydruk = przycisk("Wydruk", sbF2, "F2 - Drukowanie elementów scalonych"_cp, [this] {
        // The print window is looked up by name, so this code does not depend on its class; if the
        // name is not registered, the button does nothing.
        const TKlasaOkna* k = WindowFactory().Klasa("TKnrNScDruk");
        if (!k) return;
        // The list of catalogues has no symbol of its own: the range starts at the catalogue the
        // user stands on.
        const std::string s = TrimRight(symbol_).empty() && PoziomListy(poziom_) ? SymbolListy() : symbol_;
        TZadanieOkna z({}, s);
        z.Zrodlo = this;
        k->Utworz(z);
    });
    bWybor = przycisk("Wybór"_cp, sbF4, "F4 - Zmiana zakresu", [this] { bWyborClick(); });
    bSzukaj = przycisk("Szukaj", sbF5, "F5 - Szukanie elementu (po symbolu lub nazwie)", [this] { bSzukajClick(); });
    bModyf = przycisk("Zawart.", sbF5, "F5 - Zawartość pozycji"_cp, [this] { bModyfClick(); });
    bOpis =
        przycisk("Opis", sbF6, "F6 - Wyświetlenie wyszczególnienia robót lub założeń do katalogu/rozdziału"_cp, [this] {
            // The descriptions of "A" catalogues are the descriptions window's (its own table).
            const TKlasaOkna* k = WindowFactory().Klasa("TKnrOpisy2");
            // In a list the description belongs to the row the user stands on, in a content to the
            // open element. An empty symbol opens nothing.
            const std::string s = PoziomListy(poziom_) ? SymbolListy() : TrimRight(symbol_);
            if (!k || !k->Utworz || s.empty()) return;
            TZadanieOkna z({}, SymbNormyNaKlucz(SymbNormyBezKresek(s)));
            z.Zrodlo = this;
            try {
                k->Utworz(z);
            } catch (...) {
                // The error is shown here and does not pass on through the click handler.
                LurApplication::HandleException(this, std::current_exception());
            }
        });
    bOpis->setVisible(WindowFactory().Jest("TKnrOpisy2"));
    bWstecz = przycisk("Wstecz", sbBackspace, "Backspace - Poziom wyżej"_cp, [this] { bWsteczClick(); });
    bWejdz = przycisk("Wejdź"_cp, sbEnter, "Enter - Poziom niżej"_cp, [this] { bWejdzClick(); });
    bPopraw = przycisk("Popraw", sbEnter, "Enter - Poprawianie wiersza", [this] { bPoprawClick(); });
    bDodaj = przycisk("Dodaj", sbF7, "F7 - Dopisanie wiersza", [this] { bDodajClick(); });
    bUsun = przycisk("Usuń"_cp, sbF8, "F8 - Usunięcie wiersza"_cp, [this] { bUsunClick(); });
    bWspRMS = przycisk("Wsp.RMS", sbF9, "F9 - Współczynniki RMS pozycji"_cp, [this] { bWspRMSClick(); });
    bPrzerzut = przycisk("Przerzut", sbF11, "F11 - Wybór elementu"_cp, [this] { bPrzerzutClick(); });
    bPlus = przycisk("+", sbPlus, "+ - Następny"_cp, [this] { bPlusClick(true); });
    bMinus = przycisk("-", sbMinus, "- - Poprzedni", [this] { bPlusClick(false); });
}

void TKnrNScal::ZbudujGore() {
    const QFont font = VclFont("MS Sans Serif", 11);
    auto* g = new TPanelEx(pFrame);
    g->SetBevelOuter(bvNone);
    g->resize(796, 58);
    SetAlign(g, alTop);
    edSymbol = new TLurNorma(g);
    edSymbol->setObjectName("edSymbol");
    edSymbol->setFont(VclFont("Courier New", 17));
    edSymbol->SetPlus(true);
    edSymbol->SetTylkoScalone(true);
    edSymbol->SetDozwolonyFragment(true);
    edSymbol->setGeometry(6, 4, 240, 26);
    edSymbol->ErrorMessage = BladSymbolu();
    // What is typed is shown at once, as in the other catalogues; the field keeps the text.
    edSymbol->OnChange = [this](QObject*) {
        if (!otwarty_ || !edSymbol->hasFocus() || Edycja() || wpisywanie_) return;
        wpisywanie_ = true;
        try {
            UstawPoziom(kNScElement, edSymbol->Text());
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
        wpisywanie_ = false;
    };
    ZbudujWzorIInformacje(g);
    tabs = ZakladkiPoziomow(g, font, {}, QRect(4, 34, 780, 24), [this](int index) {
        if (!otwarty_ || Edycja()) return;
        const int cel = index == 0   ? kNScKatalogi
                        : index == 1 ? kNScRozdzialy
                        : index == 2 ? kNScTablice
                                     : kNScElementyTablicy;
        // Going deeper advances a single level per click, whichever tab was chosen: from the
        // catalogues, the tables tab leads to PoziomNizej of the catalogue level. Going up jumps
        // straight to the chosen level. The symbol carried along is the current row's in a list
        // and the open one elsewhere.
        UstawPoziom(cel > poziom_ ? PoziomNizej(poziom_) : cel, PoziomListy(poziom_) ? SymbolListy() : symbol_, lp3_,
                    lp2_, lp1_);
        DoczytajWszystko();
    });
    ZbudujZnakAktualizacji();
}

// Beside the symbol, one at a time: the pattern to copy from, or the hint of a new element or a paste.
void TKnrNScal::ZbudujWzorIInformacje(QWidget* g) {
    const QFont font = VclFont("MS Sans Serif", 11);
    lblWzor = KitLabel(g, "Kopiowanie z wzorca:", font, clBlack);
    lblWzor->setGeometry(256, 8, 130, 18);
    lblWzor->hide();
    edSymbWz = new TLurNorma(g);
    edSymbWz->setObjectName("edSymbWz");
    edSymbWz->setFont(VclFont("Courier New", 17));
    edSymbWz->SetPlus(true);
    edSymbWz->SetTylkoScalone(true);
    edSymbWz->setGeometry(388, 4, 240, 26);
    // Copied from edSymbol, so that field's message must already be set when this method is
    // called.
    edSymbWz->ErrorMessage = edSymbol->ErrorMessage;
    edSymbWz->hide();
    // Colours here are in VCL order, blue-green-red, so 0x0000FF is red.
    lblInfoNowy = KitLabel(g, "Wpisz symbol nowego elementu,  ENTER - Dalej", font, 0x0000FF);
    lblInfoNowy->setGeometry(256, 8, 330, 18);
    lblInfoNowy->hide();
    lblInfoWklej = KitLabel(g, " ‹– Podaj nowy, by wkleić z kosztorysu "_cp, font, clBlack);
    // A label paints its palette's Window colour only with this switched on; without it the yellow
    // would not show.
    lblInfoWklej->setAutoFillBackground(true);
    QPalette pal = lblInfoWklej->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    lblInfoWklej->setPalette(pal);
    lblInfoWklej->setGeometry(256, 8, 250, 18);
    lblInfoWklej->hide();
}

// The caption's mark of the service mode that updates elements without a plus.
void TKnrNScal::ZbudujZnakAktualizacji() {
    lblAktualizacja = KitLabel(pCapText, "Ctrl+F12", VclFont("MS Sans Serif", 11, fsBold), 0x00FFFF);
    lblAktualizacja->setAutoFillBackground(true);
    QPalette p2 = lblAktualizacja->palette();
    p2.setColor(QPalette::Window, Qt::black);
    lblAktualizacja->setPalette(p2);
    lblAktualizacja->setAlignment(Qt::AlignCenter);
    lblAktualizacja->resize(70, 16);
    lblAktualizacja->setToolTip(ToQ("Aktualizacja elementów z symbolem bez plusa"_cp));
    lblAktualizacja->hide();
}

// Creates the name row with its labels and fields, all hidden, as is the panel itself. The yellow
// background marks the field that has the focus and is removed when the focus leaves.
void TKnrNScal::ZbudujNazwy() {
    pNazwy = new TPanelEx(pFrame);
    pNazwy->setObjectName("pNazwy");
    pNazwy->SetBevelOuter(bvNone);
    pNazwy->resize(796, 20);
    SetAlign(pNazwy, alTop);
    pNazwy->hide();
    const QFont font = VclFont("MS Sans Serif", 11);
    for (int i = 0; i < 6; ++i) {
        QLabel* l = KitLabel(pNazwy, "", font, clNavy);
        l->hide();
        lblNazwy.push_back(l);
    }
    for (std::size_t i = 0; i < edGrupy.size(); ++i) {
        TLurEdit* e = new TLurEdit(pNazwy);
        e->setObjectName(QString("edGrupa%1").arg(i));
        e->setFont(font);
        e->SetMaxLength(59);
        e->hide();
        // A missing name shows as dots: entering the field clears them.
        e->OnEnter = [e](QObject*) {
            // The dots are only a placeholder, so they are cleared on entry and cannot become part
            // of a typed name.
            e->setStyleSheet("background: yellow");
            if (Trim(e->Text()).starts_with("....")) e->SetText("");
        };
        e->OnExit = [e](QObject*) { e->setStyleSheet(""); };
        edGrupy[i] = e;
    }
    edNazwa = new TLurEdit(pNazwy);
    edNazwa->setObjectName("edNazwa");
    edNazwa->setFont(font);
    edNazwa->SetMaxLength(59);
    edNazwa->hide();
    edJm = new TLurEdit(pNazwy);
    edJm->setObjectName("edJm");
    edJm->setFont(font);
    edJm->SetMaxLength(3);
    edJm->hide();
    lblJmNazwa = KitLabel(pNazwy, "", font, clBlack);
    lblJmNazwa->hide();
    edNazwa->OnEnter = [this](QObject*) {
        edNazwa->setStyleSheet("background: yellow");
        if (Trim(edNazwa->Text()).starts_with("....")) edNazwa->SetText("");
    };
    edNazwa->OnExit = [this](QObject*) { edNazwa->setStyleSheet(""); };
    edJm->OnEnter = [this](QObject*) { edJm->setStyleSheet("background: yellow"); };
    edJm->OnExit = [this](QObject*) { edJm->setStyleSheet(""); };
}

void TKnrNScal::ZbudujSiatki() {
    // Takes the members by reference and fills them in, so the list and the content get the same
    // set-up. Both panels fill the client area, so just one of them is meant to be shown at a
    // time.
    auto siatka = [this](TPanelEx*& panel, TGridHeader*& hdr, TLurGrid*& grid, const char* nazwa) {
        panel = new TPanelEx(pFrame);
        panel->SetBevelOuter(bvNone);
        SetAlign(panel, alClient);
        hdr = new TGridHeader(panel);
        hdr->resize(796, 20);
        SetAlign(hdr, alTop);
        grid = new TLurGrid(panel);
        grid->setObjectName(nazwa);
        SetAlign(grid, alClient);
        // No fixed row is needed, as the headings are drawn by the separate TGridHeader.
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        // The grid has a row even when there is no data, so other code must look at Cells(0, 0) or
        // wiersze_ to tell whether anything is there.
        grid->SetRowCount(1);
        grid->SetDefaultRowHeight(21);
        grid->SetOptions(goVertLine | goHorzLine | goRowSelect | goAlwaysShowSelection);
        grid->setFont(VclFont("Courier New", 15));
        hdr->SetGrid(grid);
        DodajSiatke(hdr, grid);
    };
    siatka(pLista, hdr1, grid1, "grid1");
    siatka(pTresc, hdr2, grid2, "grid2");

    grid1->SetColCount(3);
    grid1->SetColWidths(0, 130);
    grid1->SetColWidths(2, 80);
    grid1->OnDblClick = [this](QObject*) { bWejdz->PerformClick(); };
    grid1->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState) {
        c.fillRect(r, c.brush());
        c.drawText(r.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(grid1->Cells(col, row)));
    };
    PodlaczRysowanieTresci();
    PodlaczZdarzeniaTresci();
    ZbudujWykopIZakres();
}

void TKnrNScal::PodlaczRysowanieTresci() {
    // Draws two layouts, items (pozycje_) and resources, whose columns follow the field order seen
    // in HintPolaEdytora. The type is in column 1 for items and 0 for resources; numbers and
    // quantities are right-aligned.
    grid2->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState st) {
        c.fillRect(r, c.brush());
        // The grid keeps a row for an empty content, and indexing wiersze_ with it would run past
        // the end.
        if (row >= static_cast<int>(wiersze_.size())) return;
        const std::string t = WartoscKolumny(col, row);
        const int kolTypu = pozycje_ ? 1 : 0;
        // The content's columns are narrow: its text is the dialogs' face, not the lists' one.
        c.setFont(
            VclFont("MS Sans Serif", 12, (st & gdSelected) && grid2->hasFocus() ? static_cast<unsigned>(fsBold) : 0u));
        if (col == kolTypu) {
            QFont f = VclFont("Courier New", 16, fsBold);
            c.setFont(f);
            // The values are blue-green-red, so M is red, R blue and S green.
            const TColor k = t == "A"   ? clNavy
                             : t == "M" ? 0x0000FF
                             : t == "R" ? 0xFF0000
                             : t == "S" ? 0x008000
                                        : clBlack;
            // A selected cell keeps the pen it was given, so the type's colour does not clash with
            // the selection.
            if (!(st & gdSelected)) c.setPen(ToQColor(k));
        }
        const bool prawo = pozycje_ ? (col == 0 || col == 6) : col == 4;
        const int margines = r.width() < 20 ? 1 : 3;
        c.drawText(r.adjusted(margines, 2, -margines, 0), (prawo ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                   ToQKodWewn(t));
        if (pozycje_ && col == 2 && PierwszyZnak(Pole(wiersze_[static_cast<std::size_t>(row)], "TYP")) == 'W') {
            c.setBrush(Qt::white);
            // The circle starts 10 pixels from the cell's edge: in a column 80 wide its left side
            // is at offset 70. OnMouseDown accepts clicks 2 to 10 pixels from that edge, so the
            // two places must change together.
            c.drawEllipse(QRect(r.right() - 9, r.top() + 6, 7, 7));
        }
    };
}

void TKnrNScal::PodlaczZdarzeniaTresci() {
    grid2->OnEnter = [this](QObject*) {
        // Acts only for an empty content that is open and not being edited; entering a grid with
        // rows changes nothing.
        if (!otwarty_ || !wiersze_.empty() || PoziomListy(poziom_) || Edycja()) return;
        // An empty content: the new element's symbol, the level left after a cancelled add, or
        // adding at once where the content is the element's own.
        if (lblInfoNowy->isVisible()) {
            edSymbol->setFocus();
        } else if (anulowanoDodawanie_) {
            // Used once and cleared. Without this branch, cancelling the first row of an empty
            // element would return the focus here and could start adding again at once.
            anulowanoDodawanie_ = false;
            OtworzPoKlawiszu(this, [this] { hbCancel(nullptr); });
        } else if (zmodyfikowany_ && Edytowalny()) {
            OtworzPoKlawiszu(this, [this] { bDodaj->PerformClick(); });
        }
    };
    grid2->OnDblClick = [this](QObject*) {
        const int col = grid2->Col();
        if (pozycje_) {
            // The emptiness test must come first, as the row is used as an index. A double click
            // on the symbol opens the row only for excavation items; for other items column 2 does
            // nothing.
            const bool wykopSymbol = col == 2 && !wiersze_.empty() &&
                                     PierwszyZnak(Pole(wiersze_[static_cast<std::size_t>(grid2->Row())], "TYP")) == 'W';
            if (col == 0 || col == 3 || col == 4 || col == 6 || col == 7 || wykopSymbol) bPoprawClick(col);
        } else if (col == 2 || col == 4 || col == 5) {
            bPoprawClick(col);
        }
    };
    grid2->OnMouseDown = [this](QObject*, Qt::MouseButton, TShiftState, int x, int y) {
        // The small circle at the end of an excavation item's symbol opens its data.
        int dy = 0, dx = 0, col = 0, row = 0;
        if (!pozycje_ || !grid2->CellAtPos(x, y, dy, dx, col, row) || col != 2) return;
        if (row >= static_cast<int>(wiersze_.size()) ||
            PierwszyZnak(Pole(wiersze_[static_cast<std::size_t>(row)], "TYP")) != 'W')
            return;
        const int odKrawedzi = grid2->ColWidths(2) - dx;
        // Delayed so that the grid finishes its own handling of the press before the data is
        // opened.
        if (odKrawedzi >= 2 && odKrawedzi <= 10) QTimer::singleShot(0, this, [this] { bPoprawClick(2); });
    };
}

void TKnrNScal::ZbudujWykopIZakres() {
    btnParamWyk = new QPushButton(ToQ("Parametry &wykopu"), bWybor->parentWidget());
    btnParamWyk->setObjectName("btnParamWyk");
    btnParamWyk->setFocusPolicy(Qt::NoFocus);
    btnParamWyk->hide();
    QObject::connect(btnParamWyk, &QPushButton::clicked, this, [this] { btnParamWykClick(); });
    pTresc->hide();
    wybZakres = new TWybZakres(pLista);
    wybZakres->hide();
}

// Binds keys to actions by the widget that has the focus, so one key can do different things:
// Enter goes deeper in the list, corrects a row in the content and closes the entry in a field.
// FormKeyDown consults this table before the base class.
void TKnrNScal::ZbudujKlawisze() {
    QWidget* l = grid1;
    QWidget* t = grid2;
    klawisze_.Siatki({l, t});
    klawisze_.Dodaj(Qt::Key_Backspace, {l, t}, bWstecz);
    klawisze_.Dodaj(Qt::Key_Left, {l, t}, bWstecz);
    for (int k : {Qt::Key_Return, Qt::Key_Enter}) {
        klawisze_.Dodaj(k, {l}, bWejdz);
        klawisze_.Dodaj(k, {t}, bPopraw);
        klawisze_.Dodaj(k, {edSymbol}, [this] { WyjdzZSymbolu(); });
        klawisze_.Dodaj(k, {edSymbWz}, [this] { KopiujZWzorca(); });
        klawisze_.Dodaj(k, {edNazwa}, [this] { WyjdzZNazwy(); });
        klawisze_.Dodaj(k, {edJm}, [this] { WyjdzZJm(); });
        for (int i = 0; i < 3; ++i)
            klawisze_.Dodaj(k, {edGrupy[static_cast<std::size_t>(i)]}, [this, i] { WyjdzZGrupy(i); });
    }
    klawisze_.Dodaj(Qt::Key_Right, {l}, bWejdz);
    // On item rows the Right arrow enters the content whatever the button shows.
    klawisze_.Dodaj(Qt::Key_Right, {t}, [this] { bModyfClick(); });
    klawisze_.Dodaj(Qt::Key_Plus, {l, t}, bPlus);
    klawisze_.Dodaj(Qt::Key_Minus, {l, t}, bMinus);
    // F5 belongs to two buttons, searching and the item's content; the key follows whichever
    // PokazPrzyciski has left usable, with searching first.
    klawisze_.Dodaj(Qt::Key_F5, {l, t}, [this] {
        if (bSzukaj->isEnabled()) bSzukaj->PerformClick();
        else bModyf->PerformClick();
    });
    const std::pair<int, TLurBtn*> f[] = {{Qt::Key_F2, bWydruk},   {Qt::Key_F4, bWybor}, {Qt::Key_F6, bOpis},
                                          {Qt::Key_F7, bDodaj},    {Qt::Key_F8, bUsun},  {Qt::Key_F9, bWspRMS},
                                          {Qt::Key_F11, bPrzerzut}};
    for (const auto& [key, btn] : f) klawisze_.Dodaj(key, {l, t}, btn);
    // Selection also works from the fields for the symbol, the pattern and the unit, where the
    // other function keys of this table are not bound.
    klawisze_.Dodaj(Qt::Key_F4, {edSymbol, edSymbWz, edJm}, bWybor);
    klawisze_.Dodaj(Qt::Key_Escape, {l, t, edSymbol, edSymbWz, edNazwa, edJm, edGrupy[0], edGrupy[1], edGrupy[2]},
                    [this] { hbCancel(nullptr); });
}

// ------------------------------------------------------------------------------ life
void TKnrNScal::FormInit() {
    SetCaption(PrefiksTytulu + (TrybWykopow ? "ZENOLIKS WYKOPÓW - "_cp : "ELEMENTY SCALONE - ") +
               "Otwieranie zbiorów..."_cp);
    edSymbol->SetTylkoWykopy(TrybWykopow);
    bPrzerzut->setVisible(TrybWyboru);
    // An estimate may be the transfer source already (it opens this window to take its items).
    SourceWindowChanged();
    pNazwy->hide();
    UlozPrzyciski();
    try {
        {
            TBusyCursorScope busy;
            for (const char* t : {"MATER", "SPRZET", "NORS", "NORSM", "NORSN", "NORSB", "B_SW", "OPISYNS"})
                hb->ShowInfoNow("Otwieranie zbioru " + std::string(t) + ".DBF");
            hb->ShowInfoNow("");
            zbiorNorS_->Open();
        }
        // The loader fetches list rows through DoczytajListe, and is made only after the files are
        // open.
        ladowacz_ = std::make_unique<TLadowaczListy>([this] { return DoczytajListe(); });
        std::string start = SymbolWybrany;
        // The start symbol is taken once, so it cannot be used again by accident later.
        SymbolWybrany.clear();
        int poziom = kNScElementyTablicy;
        if (TrybWykopow && Trim(start).empty()) start = "A300";
        // A start whose list is empty climbs until a list has rows (or the catalogues show).
        for (;;) {
            UstawPoziom(poziom, start);
            if (!PoziomListy(poziom_) || poziom_ == kNScKatalogi || Trim(start).empty()) break;
            DoczytajListe();
            if (!grid1->Cells(0, 0).empty() || PoziomWyzej(poziom_, TrybWykopow) == poziom_) break;
            poziom = PoziomWyzej(poziom_, TrybWykopow);
            start = symbol_;
        }
        // Set last, because the event handlers, OdswiezStan and PokazInfoNowy stay idle until it
        // is true and so do not touch a half-loaded window.
        otwarty_ = true;
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        // Without its files the window has nothing to work on, so after the message it closes.
        close();
        return;
    }
    PokazInfoNowy();
    if (lblInfoNowy->isVisible() || lblInfoWklej->isVisible()) edSymbol->setFocus();
    OdswiezStan();
}

void TKnrNScal::FormResize() {
    TLurForm::FormResize();
    // A resize can arrive before ZbudujSiatki has made the grids.
    if (!grid2) return;
    UlozPrzyciski();
    if (otwarty_ && !PoziomListy(poziom_)) PokazTresc();
    if (otwarty_ && PoziomListy(poziom_))
        grid1->SetColWidths(1, std::max(100, grid1->width() - 130 - grid1->ColWidths(2) - 24));
}

void TKnrNScal::UlozPrzyciski() {
    QWidget* rzad = bWybor->parentWidget();
    std::vector<TLurBtn*> widoczne;
    for (TLurBtn* b :
         {bWybor, bSzukaj, bModyf, bOpis, bWstecz, bWejdz, bPopraw, bDodaj, bUsun, bWspRMS, bPrzerzut, bMinus, bPlus})
        if (!b->isHidden()) widoczne.push_back(b);
    // Excavations keep room for their parameters button.
    const int rezerwa = TrybWykopow || wykop_ ? 130 : 0;
    // The extra slot is for the print button at the right end. With a row 796 wide, 12 buttons and
    // no excavations, the width is (796 - 24) / 13 = 59, and plus and minus get 29 each. The
    // excavation reserve lowers it to 642 / 13 = 49. In a narrow window it stops at 44.
    const int szer = std::max(44, (rzad->width() - 24 - rezerwa) / (static_cast<int>(widoczne.size()) + 1));
    int x = 2;
    for (TLurBtn* b : widoczne) {
        const int w = b == bPlus || b == bMinus ? szer / 2 : szer;
        b->setGeometry(x, 2, w, rzad->height() - 4);
        x += w;
    }
    bWydruk->setGeometry(rzad->width() - 4 - szer, 2, szer, rzad->height() - 4);
    if (btnParamWyk) btnParamWyk->setGeometry(x + 6, 8, std::max(100, rezerwa - 12), 24);
}

void TKnrNScal::closeEvent(QCloseEvent* e) {
    // During editing, closing only cancels the row and the window stays; a second close is needed.
    // When the whole program is ending this step is skipped, so the window does not hold it up.
    if (Edycja() && !ProgramKonczy()) {
        editor->NextField = -1;
        editor->Cancel();
        e->ignore();
        return;
    }
    TOknoKatalogu::closeEvent(e);
}

void TKnrNScal::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // The buttons and the focus depend on the window being active and not blocked, so they are
    // worked out again when it becomes so.
    if (otwarty_ && Active() && !Blocked()) OdswiezStan();
}

void TKnrNScal::SourceWindowChanged() {
    // The host may call this before FormCreate has made the label.
    if (!lblInfoWklej) return;
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    // Shown when the current copy source is an estimate window and this window was not opened to
    // choose an element. PokazInfoNowy must follow, because it gives way to this label.
    lblInfoWklej->setVisible(zrodlo && k && k->JestKlasy && k->JestKlasy(zrodlo) && !TrybWyboru);
    PokazInfoNowy();
}

// The symbol shown names no element yet: Enter in the symbol field creates it. The paste
// label takes the same place and says it for the estimate's selection.
void TKnrNScal::PokazInfoNowy() {
    if (!lblInfoNowy) return;
    lblInfoNowy->setVisible(otwarty_ && !TrybWyboru && poziom_ == kNScElement && wiersze_.empty() &&
                            Trim(odwolanie_).empty() && edSymbWz->isHidden() && lblInfoWklej->isHidden());
}

void TKnrNScal::GetViewKey(std::string& key) { key = std::to_string(poziom_); }

void TKnrNScal::GetHelpTopic(QWidget*, std::string& key) { key = TrybWykopow ? "Nor,NorsWykopy" : "Nor,NorScal"; }

void TKnrNScal::UstawKolory(const std::string& schemat, TColor ikona) { TOknoKatalogu::UstawKolory(schemat, ikona); }

// ------------------------------------------------------------------------------ keys
void TKnrNScal::FormKeyDown(int& key, TShiftState shift) {
    QWidget* fokus = QApplication::focusWidget();
    if (fokus == grid1 || fokus == grid2 || fokus == edSymbol) {
        // The modifiers must be exactly Ctrl, and the focus must be in a grid or the symbol field,
        // so the update mode cannot be switched while a row or a name is being edited.
        if (key == Qt::Key_F12 && shift == ssCtrl) {
            PrzelaczAktualizacje();
            key = 0;
            return;
        }
    }
    if (klawisze_.Obsluz(fokus, key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKnrNScal::PrzelaczAktualizacje() {
    aktualizacja_ = !aktualizacja_;
    QApplication::beep();
    lblAktualizacja->setVisible(aktualizacja_);
    // Placed again on every switch, since the caption may have changed width since the last time.
    lblAktualizacja->move(pCapText->width() - lblAktualizacja->width() - 4, 1);
    // Edytowalny depends on the mode, so the buttons for changing rows must be worked out again.
    OdswiezStan();
}

void TKnrNScal::hbAccept(QObject*) { bPrzerzut->PerformClick(); }

// Escape peels off one layer at a time, and the order of the tests is the order of the layers.
// From a list the first press goes to the symbol field and the second closes the window. A hidden
// pattern or unit list gives the focus back to where it was opened from, and in an item's content
// the last line goes a level up.
void TKnrNScal::hbCancel(QObject*) {
    if (edSymbol->hasFocus()) {
        close();
        return;
    }
    if (edSymbWz->isVisible() && edSymbWz->hasFocus()) {
        edSymbWz->hide();
        lblWzor->hide();
        edSymbol->setFocus();
        OdswiezStan();
        return;
    }
    if (lbJM->isVisible()) {
        lbJM->hide();
        // The unit list serves both the row editor and the unit field, so this must be settled
        // before the general test for editing, which would cancel the whole row.
        if (Edycja()) editor->StartEdit();
        else edJm->setFocus();
        return;
    }
    if (Edycja()) {
        editor->NextField = -1;
        editor->Cancel();
        return;
    }
    if (PoziomListy(poziom_) || poziom_ == kNScElement) {
        edSymbol->setFocus();
        OdswiezStan();
        return;
    }
    bWsteczClick();
}

// ------------------------------------------------------------------------------ state
void TKnrNScal::OdswiezStan() {
    if (!otwarty_) return;
    PokazInfoNowy();
    const bool wybor = TrybWyboru || PoziomListy(poziom_);
    SetCaption(PrefiksTytulu + (TrybWykopow ? "ZENOLIKS WYKOPÓW - "_cp : "ELEMENTY SCALONE - ") +
               (wybor ? "Wybór"_cp : "Aktualizacja") + SufiksTytulu);
    const bool szukajTu = szukaj_ && szukaj_->isVisible();
    const bool zakres = wybZakres && wybZakres->isVisible();
    const bool grupa = edGrupy[0]->hasFocus() || edGrupy[1]->hasFocus() || edGrupy[2]->hasFocus();
    // While the window is being activated its focus is not handed back yet: the symbol field
    // that is to get it counts as holding it.
    const bool symbol = edSymbol->hasFocus() || focusWidget() == edSymbol;
    // The focus is moved only when nothing else has a claim to it: the search, the range panel, a
    // group name, the symbol, the unit list or the excavation window. Then comes the first that
    // applies: the pattern field, the row editor, the list, an empty name, an empty unit and
    // finally the content. An element without a name or unit is thus led through those fields
    // first.
    if (!szukajTu && !zakres && !grupa && !symbol && !lbJM->isVisible() && Active() && !wOknieWykopu_) {
        if (edSymbWz->isVisible()) edSymbWz->setFocus();
        else if (Edycja()) {
            if (editor->FieldEditor() && !editor->FieldEditor()->hasFocus()) editor->FieldEditor()->setFocus();
        } else if (PoziomListy(poziom_)) {
            if (!grid1->hasFocus()) grid1->setFocus();
        } else if (edNazwa->isVisible() && !edNazwa->hasFocus() && !edJm->hasFocus() && Trim(edNazwa->Text()).empty()) {
            edNazwa->setFocus();
        } else if (edJm->isVisible() && !edNazwa->hasFocus() && !edJm->hasFocus() && Trim(edJm->Text()).empty()) {
            edJm->setFocus();
        } else if (!edNazwa->hasFocus() && !edJm->hasFocus() && !grid2->hasFocus()) {
            grid2->setFocus();
        }
    }
    // These two read the focus, so they must run after it has been moved. The hint comes last,
    // because it also asks whether bModyf is enabled.
    PokazPrzyciski();
    PokazHint();
}

void TKnrNScal::PokazPrzyciski() {
    const bool gotowe = Active() && !Blocked();
    const bool siatka = (grid1->hasFocus() || grid2->hasFocus()) && !Edycja();
    const bool aktywny = gotowe && siatka;
    const bool lista = PoziomListy(poziom_);
    // In a list an empty first cell means that there is no row; in the content the number of
    // loaded rows decides.
    const bool wiersz = lista ? !grid1->Cells(0, grid1->Row()).empty() : !wiersze_.empty();
    const bool edyt = Edytowalny();
    const bool tresc = !lista;
    char typ = 0;
    // Stays 0 in lists, empty contents and resource rows, so the tests on typ below fail there.
    // The row number is limited to the last loaded row, and wiersz ensures there is at least one.
    if (tresc && wiersz && pozycje_)
        typ = PierwszyZnak(
            Pole(wiersze_[static_cast<std::size_t>(std::min<int>(grid2->Row(), wiersze_.size() - 1))], "TYP"));
    // Outside the grids, F4 has something to choose for the pattern, the unit and the symbol,
    // except when the symbol is a bare "A". In the row editor it applies to the symbol and unit
    // fields, whose numbers differ between items and resources.
    const bool polaWyboru = edSymbWz->hasFocus() || edJm->hasFocus() ||
                            (edSymbol->hasFocus() && Trim(edSymbol->Text()) != "A") ||
                            (Edycja() && (editor->ActiveField == (pozycje_ ? kPozSymbol : kSrSymbol) ||
                                          editor->ActiveField == (pozycje_ ? kPozJm : kSrJm)));
    bWybor->setEnabled(gotowe && (siatka || polaWyboru));
    bSzukaj->setEnabled(aktywny && !(tresc && edyt));
    for (TLurBtn* b : {bPlus, bMinus}) b->setEnabled(aktywny);
    bOpis->setEnabled(aktywny && wiersz);
    // The catalogues are the top level; for excavations the chapters are, so the way back ends one
    // level earlier.
    bWstecz->setEnabled(aktywny && poziom_ != kNScKatalogi && !(TrybWykopow && poziom_ == kNScRozdzialy));
    bWejdz->setEnabled(aktywny && lista && wiersz);
    bModyf->setEnabled(aktywny && tresc && edyt && wiersz && pozycje_ && (typ == ' ' || typ == 'A' || typ == 'W'));
    const bool zmiana = bModyf->isHidden() == bSzukaj->isEnabled();
    bModyf->setVisible(!bSzukaj->isEnabled());
    bSzukaj->setVisible(!bModyf->isVisible());
    if (zmiana) UlozPrzyciski();
    bPopraw->setEnabled(aktywny && tresc && edyt && wiersz);
    bDodaj->setEnabled(aktywny && tresc && edyt);
    // Deleting works on rows of an editable element. In the lists it is allowed just for tables
    // and elements, and only in the update mode.
    bUsun->setEnabled(
        aktywny && wiersz &&
        ((tresc && edyt) || ((poziom_ == kNScTablice || poziom_ == kNScElementyTablicy) && aktualizacja_)));
    bWspRMS->setEnabled(aktywny && tresc && wiersz && (!pozycje_ || typ == ' '));
    bWydruk->setEnabled(aktywny && WindowFactory().Jest("TKnrNScDruk"));
    // Does not depend on the grid having the focus, unlike the buttons above. Lists above the
    // elements qualify only when PrzerzutNaKazdymPoziomie is set.
    bPrzerzut->setEnabled(wiersz && (poziom_ >= kNScElementyTablicy || PrzerzutNaKazdymPoziomie));
    btnParamWyk->setVisible(aktywny && tresc && wykop_);
    btnParamWyk->setEnabled(WindowFactory().Jest("TKosztNorB"));
}

// The hint of the row editor's current field, by the kind of the row.
std::string TKnrNScal::HintPolaEdytora() const {
    const int k = editor->ActiveField;
    const char t = edytor_ ? edytor_->Typ() : ' ';
    const std::string symbolu = t == 'A'   ? "Podaj symbol elementu scalonego  (F4-Wybór)"_cp
                                : t == 'M' ? "Podaj symbol materiału  (F4-Wybór),  %M/%R - mat.pomocniczy"_cp
                                : t == 'S' ? "Podaj symbol sprzętu  (F4-Wybór)"_cp
                                : t == 'W' ? "Podaj symbol wykopu  (F4-Wybór)"_cp
                                           : "Podaj symbol normy  (F4-Wybór)"_cp;
    const std::string jm = "Podaj symbol jednostki miary  (F4-Wybór)"_cp;
    if (pozycje_) {
        const std::string znak = edytor_ && edytor_->W[kPozZnak] == "M"
                                     ? "M - Pozycja zmodyfikowana (usuń M, by przywrócić oryginalną)"_cp
                                     : "M - Modyfikacja zawartości pozycji"_cp;
        const std::string hinty[] = {"Podaj numer pozycji",
                                     wykop_ ? "Podaj typ pozycji (_,R,M,S)" : "Podaj typ pozycji (_,A,W,R,M,S)",
                                     symbolu,
                                     znak,
                                     "Podaj nazwę pozycji  (F10-przywróć domyślną)"_cp,
                                     jm,
                                     "Podaj ilość pozycji  (F11-Wzór)"_cp,
                                     "Podaj wyliczenie ilości"_cp};
        if (k >= 0 && k < 8) return hinty[k];
    } else {
        const std::string hinty[] = {"Podaj typ środka (R,M,S)"_cp,
                                     symbolu,
                                     "",
                                     jm,
                                     "Podaj ilość środka"_cp,
                                     "Podaj wyróżnik materiału (^ - pomija przy %M)"_cp};
        if (k >= 0 && k < 6) return hinty[k];
    }
    return {};
}

// The first matching case wins, so fields that hold the focus come before the grids, and the row
// editor is asked last. The cancel caption follows hbCancel: it says close in the symbol field,
// cancel during editing and back elsewhere.
void TKnrNScal::PokazHint() {
    hb->SetTextAccept("");
    hb->SetTextCancel(edSymbol->hasFocus() ? "Zamknij" : Edycja() ? "Anuluj" : "Cofnij");
    std::string h;
    if (edSymbol->hasFocus()) {
        h = lblInfoNowy->isVisible() ? std::string("Wpisz symbol nowego elementu,  ENTER - Dalej")
                                     : "Podaj symbol katalogu, rozdziału, tabeli, elementu..."_cp;
    } else if (edSymbWz->hasFocus()) {
        h = "Podaj symbol elementu wzorcowego (F4-Wybór, ESC-Rezygnacja)"_cp;
    } else if (wybZakres->isVisible()) {
        h = "Wybierz zakres przeglądania"_cp;
    } else if (edGrupy[0]->hasFocus()) {
        h = "Podaj nazwę katalogu  (Enter - zatwierdza zmiany)"_cp;
    } else if (edGrupy[1]->hasFocus()) {
        h = "Podaj nazwę rozdziału  (Enter - zatwierdza zmiany)"_cp;
    } else if (edGrupy[2]->hasFocus()) {
        h = "Podaj nazwę tabeli  (Enter - zatwierdza zmiany)"_cp;
    } else if (edNazwa->hasFocus()) {
        h = "Podaj nazwę elementu scalonego  (Enter - zatwierdza zmianę)"_cp;
    } else if (edJm->hasFocus()) {
        h = "Podaj symbol jednostki miary  (F4-Wybór, Enter-zatwierdza)"_cp;
    } else if (grid1->hasFocus()) {
        h = poziom_ == kNScKatalogi    ? std::string("Wybierz katalog")
            : poziom_ == kNScRozdzialy ? "Wybierz rozdział"_cp
            : poziom_ == kNScTablice   ? "Wybierz tabelę"_cp
                                       : std::string("Wybierz element");
    } else if (grid2->hasFocus() && !Edycja()) {
        h = bModyf->isEnabled() ? "ENTER - Poprawianie wiersza,   F5 - Zawartość pozycji"_cp
                                : std::string("ENTER - Popraw,  F7 - Dodaj");
    } else if (Edycja()) {
        h = HintPolaEdytora();
    }
    hb->ShowInfo(h);
}

}  // namespace lurax
