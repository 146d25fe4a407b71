// The norms window: its controls, its life (creation, first show, close, destruction) and
// its keys.
#include "knr/qt/uKnrNormy.h"

#include "knr/qt/uKnrSzukaj.h"
#include "knr/KnrSearchResults.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/IChildHost.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QPainter>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace lurax {

// Walks the catalogues from their list down to a single norm and shows the norm's inputs with
// their prices. The constructor only makes the data sets, FormCreate builds the controls and key
// table, and FormInit opens the data, connects the mode hooks and jumps to the starting symbol.
// Level changes run through poziomy_, prices through ceny_ and input editing through edycja_,
// while the symbol field tells much of the window which norm is meant. Until FormInit clears
// wOtwarciu_, tab clicks and focus changes have no effect. As a picker, the window hands over a
// symbol in place of editing.
TKnrNormy::TKnrNormy() {
    zbiorNor = std::make_unique<TZbNorCen>();
    zbiorNor2 = std::make_unique<TZbNorma>();
    zbiorNaz = std::make_unique<TZbNazNorm>();
    zbiorNazPom = std::make_unique<TZbNazNorm>();
    zbiorOpisy = std::make_unique<TZbOpisy>();
    zbiorWyk = std::make_unique<TZbWyk>();
    zbiorNor->ZbiorWyk = zbiorWyk.get();
}

// The callbacks go before the data sets are closed: they capture this window and reach its helpers
// and controls, which must not happen during destruction.
TKnrNormy::~TKnrNormy() {
    ZakonczWybor();
    // The application object outlives the window, and Qt would drop this connection only in the
    // QObject destructor, after the members here are gone.
    QObject::disconnect(focusConn_);
    poziomy_.Zatrzymaj();
    zbiorNor->OnPoliczona = nullptr;
    zbiorNor->OnBeforeZmianaTrybu = nullptr;
    zbiorNor->OnAfterZmianaTrybu = nullptr;
    // Each data set is closed in its own try, so one failure neither keeps the others open nor
    // leaves the destructor, which would end the program.
    for (TDataSet* z : std::initializer_list<TDataSet*>{zbiorNor.get(), zbiorOpisy.get(), zbiorNor2.get(),
                                                        zbiorNaz.get(), zbiorNazPom.get()}) {
        try {
            z->Close();
        } catch (...) {}
    }
}

bool TKnrNormy::Warianty() const { return cbWarianty->isChecked(); }
bool TKnrNormy::PokazCeny() const { return cbCeny->isChecked(); }

// ------------------------------------------------------------------------------ creation
void TKnrNormy::FormCreate() {
    SetCaption("NORMY");
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(400);
    SetMaxWidth(735);
    CenterWindow(735, 0);
    // The order matters: the price panel sits beside the tabs and hands both grids to ceny_, so
    // the top, the list and the inputs come first, and the key table needs the buttons to exist.
    ZbudujPrzyciski();
    ZbudujGore();
    ZbudujListe();
    ZbudujNaklady();
    ZbudujPanelCen();
    edycja_.Zbuduj();
    ZbudujKlawisze();
    nowa_.Zbuduj();
    nowa_.Klawisze(klawisze_);
    // Setting the state from code emits no clicked signal, so btnRozwinNazwyClick does not run
    // here.
    btnRozwinNazwy->setChecked(true);
    UstawKolory("Normy", kIkonaNorm);
    zbiorNazPom->ZmienTryb(20008, "");
    WczytajDomyslneCeny();
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus leaving the application, or going to a widget outside this window, is ignored.
        if (!now || !isAncestorOf(now)) return;
        // Enter in the symbol gives the keyboard to the window itself for a moment: that is no
        // entry from outside, which would read the records again while they load.
        if (!old || (old != this && !isAncestorOf(old))) WejscieDoRamki();
        // The price panel goes when the focus leaves it within the window.
        if (pPozCen->isVisible() && !pPozCen->isAncestorOf(now)) {
            pPozCenExit();
            return;
        }
        FocusChanged();
    });
}

void TKnrNormy::ZbudujGore() {
    auto* p = new TPanelEx(pFrame);
    p->setObjectName("pGora");
    p->SetBevelOuter(bvNone);
    p->resize(735, 62);
    SetAlign(p, alTop);
    const QFont font = VclFont("MS Sans Serif", 11);
    edSymbol = new TLurNorma(p);
    edSymbol->setObjectName("edSymbol");
    edSymbol->setFont(VclFont("Courier New", 20));
    edSymbol->SetPlus(true);
    edSymbol->SetDozwolonyFragment(true);
    edSymbol->setGeometry(6, 4, 250, 30);
    // The table in the message gives position and length: the catalogue starts at 1 and takes 4
    // characters, which is what substr(0, 4) cuts out elsewhere in this class.
    edSymbol->ErrorMessage =
        "Nieprawidłowy symbol normy||Podaj symbol według schematu:| X999-99-99-99-99+|   1 4 "
        "katalog|   6 2 rozdział|   9 2 tabela|  12 2 kolumna|  15 1 wariant tabeli|  16 1 wariant "
        "kolumny|  17 1 ewentualny plus"_cp;
    cbWarianty = new QCheckBox(ToQ("oddzielny wybór &wariantów"_cp), p);
    cbWarianty->setFont(font);
    cbWarianty->setGeometry(266, 4, 190, 18);
    // The switches and small buttons of this window take no focus, so a click leaves the keyboard
    // in the list or field where it was.
    cbWarianty->setFocusPolicy(Qt::NoFocus);
    QObject::connect(cbWarianty, &QCheckBox::clicked, this, [this] { cbWariantyClick(); });
    lblInfoNowaNorma = KitLabel(p, "Aby dopisać nową normę, wpisz tutaj jej symbol."_cp, font, 0x800000);
    lblInfoNowaNorma->setGeometry(266, 20, 330, 16);
    lblInfoNowaNorma->hide();
    lblInfoWklej = KitLabel(p, " ‹– Podaj nowy, by wkleić z kosztorysu "_cp, font, 0x0000FF);
    // The same place as the label before it, so the two would cover each other if both were shown.
    lblInfoWklej->setGeometry(266, 20, 330, 16);
    lblInfoWklej->hide();
    // Sits in the caption bar and has no position yet; FormKeyDown moves it to the right edge when
    // it changes its visibility.
    lblSerwis = KitLabel(pCapText, "SERWIS", VclFont("MS Sans Serif", 11, fsBold), 0x0000FF);
    lblSerwis->hide();
    tabs = ZakladkiPoziomow(p, font, ZakladkiNorm(false), QRect(4, 38, 560, 24), [this](int index) {
        if (wOtwarciu_) return;
        // The click lands before the bar moves: the change runs on the new index.
        tabs->setCurrentIndex(index);
        tabsChange(true);
    });
    btnRozwinNazwy = KitButton(p, "Zwiń"_cp, "Schowanie nazw");
    btnRozwinNazwy->setCheckable(true);
    btnRozwinNazwy->setFont(font);
    btnRozwinNazwy->resize(60, 20);
    btnRozwinNazwy->setFocusPolicy(Qt::NoFocus);
    QObject::connect(btnRozwinNazwy, &QPushButton::clicked, this, [this] { btnRozwinNazwyClick(); });
    ZbudujNazwyNormy();
}

// Under the top: the catalogue's, chapter's and table's names, then the norm's name and unit.
void TKnrNormy::ZbudujNazwyNormy() {
    const QFont font = VclFont("MS Sans Serif", 11);
    pNazwyKRT = new TPanelEx(pFrame);
    pNazwyKRT->SetBevelOuter(bvNone);
    pNazwyKRT->resize(735, 60);
    SetAlign(pNazwyKRT, alTop);
    const QFont bold = VclFont("MS Sans Serif", 11, fsBold);
    lblKatalog = KitLabel(pNazwyKRT, "", bold, 0x800000);
    lblRozdzial = KitLabel(pNazwyKRT, "", bold, 0x800000);
    lblTabela = KitLabel(pNazwyKRT, "", bold, 0x800000);
    lblTabela->setWordWrap(true);

    pNazwaN = new TPanelEx(pFrame);
    pNazwaN->SetBevelOuter(bvNone);
    pNazwaN->resize(735, 40);
    SetAlign(pNazwaN, alTop);
    lblNorma = KitLabel(pNazwaN, "", bold, clBlack);
    lblNorma->setWordWrap(true);
    lblJednostka = KitLabel(pNazwaN, "Jednostka:", font, clBlack);
    lblNorNazJM = KitLabel(pNazwaN, "", bold, clBlack);
}

void TKnrNormy::ZbudujPrzyciski() {
    auto* p = PanelPrzyciskow(pFrame, 735);
    // klik is taken by value and moved on, since each button keeps its handler long after this
    // builder has returned.
    auto przycisk = [p](const std::string& opis, TLurBtnTyp typ, std::function<void()> klik) {
        return PrzyciskKatalogu(p, opis, typ, std::move(klik));
    };
    // The printout's kind follows the level: 1 catalogues, 2 chapters, 3 tables, 4 norms.
    bWydruk = przycisk("Wydruk", sbF2, [this] {
        const int m = Tryb();
        OtworzOkno("TKnrNorDruk", edSymbol->Text(),
                   m == TZbNorm::kKatalogi    ? "1"
                   : m == TZbNorm::kRozdzialy ? "2"
                   : m == TZbNorm::kTablice   ? "3"
                                              : "4");
    });
    bWybor = przycisk("Wybór"_cp, sbF4, [this] { bWyborClick(); });
    bSzukaj = przycisk("Szukaj", sbF5, [this] { bSzukajClick(); });
    bSzukaj->setObjectName("bSzukaj");
    // On the inputs the symbol field names the norm; on the lists the selected row does, because
    // the field need not match it.
    bOpis = przycisk("Opis", sbF6, [this] {
        OtworzOkno("TKnrOpisy2", Tryb() == TZbNorm::kNormy ? edSymbol->Text() : SymbolWiersza());
    });
    bMinus = przycisk("", sbMinus, [this] { bMinusClick(); });
    bPlus = przycisk("", sbPlus, [this] { bPlusClick(); });
    bWstecz = przycisk("Wstecz", sbBackspace, [this] { bWsteczClick(); });
    bWejdz = przycisk("Wejdź"_cp, sbEnter, [this] { bWejdzClick(); });
    // Shares Enter with the button before it. The key table keeps them apart by focus: Enter in
    // the list enters a level, Enter on the inputs corrects one.
    bPopraw = przycisk("Popraw", sbEnter, [this] { bPoprawClick(); });
    bPopraw->setToolTip(ToQ("Enter - Poprawianie środka"_cp));
    bDodaj = przycisk("Dodaj", sbF7, [this] { bDodajClick(); });
    bDodaj->setToolTip(ToQ("F7 - Dopisanie nowego środka"_cp));
    bUsun = przycisk("Usuń"_cp, sbF8, [this] { bUsunClick(); });
    bUsun->setToolTip(ToQ("F8 - Usunięcie środka"_cp));
    bPrzerzut = przycisk("Przerzut", sbF11, [this] { bPrzerzutClick(); });
}

void TKnrNormy::ZbudujListe() {
    pGridWybor = new TPanelEx(pFrame);
    pGridWybor->setObjectName("pGridWybor");
    pGridWybor->SetBevelOuter(bvNone);
    // This panel and the inputs' panel both fill the client area, so just one of them is meant to
    // be visible at a time.
    SetAlign(pGridWybor, alClient);
    hdrWybor = new TGridHeader(pGridWybor);
    hdrWybor->resize(735, 20);
    SetAlign(hdrWybor, alTop);
    gridWybor = new TLurGrid(pGridWybor);
    gridWybor->setObjectName("gridWybor");
    SetAlign(gridWybor, alClient);
    gridWybor->SetColCount(4);
    gridWybor->SetRowCount(1);
    gridWybor->SetFixedRows(0);
    gridWybor->SetFixedCols(0);
    gridWybor->SetDefaultRowHeight(21);
    gridWybor->SetOptions(goVertLine | goHorzLine | goRowSelect | goAlwaysShowSelection);
    gridWybor->DblClickEnter = true;
    gridWybor->SetColWidths(0, 200);
    hdrWybor->SetGrid(gridWybor);
    hdrWybor->SetColumns({"Symbol", "Nazwa", "Jednostka", "Cena"});
    DodajSiatke(hdrWybor, gridWybor);
    gridWybor->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState st) {
        std::string t = gridWybor->Cells(col, row);
        // Among the catalogues, a row whose symbol is exactly one blank is a heading and is drawn
        // larger and bold.
        const bool naglowek = Tryb() == TZbNorm::kKatalogi && gridWybor->Cells(0, row) == " ";
        c.fillRect(r, c.brush());
        QFont f = naglowek ? VclFont("Courier New", 14, fsBold) : c.font();
        c.setFont(f);
        // A leading \x01 is a colour mark and not text: it is cut off before drawing and turns the
        // text red, except in a selected row, which keeps its own colour. Colour values are in
        // blue-green-red order, so 0x0000FF is red.
        if (!t.empty() && t[0] == '\x01') {
            t.erase(0, 1);
            if (!(st & gdSelected)) c.setPen(ToQColor(0x0000FF));
        }
        const QRect tr = r.adjusted(4, 2, -4, 0);
        // Names and units are kept in the display letter code.
        c.drawText(tr, (col == 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, ToQKodWewn(t));
    };
    // Moving through the list by hand makes poziomy_ forget its remembered symbol. The key is not
    // cleared, so the grid still moves.
    gridWybor->OnKeyDown = [this](QObject*, int& key, TShiftState) {
        switch (key) {
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Up:
            case Qt::Key_Down: poziomy_.ZapomnijSymbol(); break;
            default: break;
        }
    };
    // A mouse press can change the row just as the arrows do, so it forgets the symbol too.
    gridWybor->OnMouseDown = [this](QObject*, Qt::MouseButton, TShiftState, int, int) { poziomy_.ZapomnijSymbol(); };
    gridWybor->OnDblClick = [this](QObject*) { bWejdz->PerformClick(); };
    // Fills the single row until FormInit jumps to the first level.
    gridWybor->SetCells(1, 0, "Wczytywanie danych...");
}

void TKnrNormy::ZbudujNaklady() {
    pGridNorma = new TPanelEx(pFrame);
    pGridNorma->setObjectName("pGridNorma");
    pGridNorma->SetBevelOuter(bvNone);
    SetAlign(pGridNorma, alClient);
    // Hidden from the start, as the window opens with the list in this place.
    pGridNorma->hide();
    hdrNorma = new TGridHeader(pGridNorma);
    hdrNorma->resize(735, 20);
    SetAlign(hdrNorma, alTop);
    pWartosci = new TPanelEx(pGridNorma);
    pWartosci->setObjectName("pWartosci");
    pWartosci->SetBevelOuter(bvNone);
    pWartosci->resize(735, 90);
    SetAlign(pWartosci, alBottom);
    gridNorma = new TLurDBGrid(pGridNorma);
    gridNorma->setObjectName("gridNorma");
    SetAlign(gridNorma, alClient);
    // Alignments, widths and the titles below go by the same index, nine of each. A column put in
    // between also shifts the numbers that TekstKomorki and the unit test in the drawing hook rely
    // on.
    const TAlignment kol[] = {taLeftJustify, taLeftJustify,  taLeftJustify,  taLeftJustify, taRightJustify,
                              taLeftJustify, taRightJustify, taRightJustify, taRightJustify};
    const int szer[] = {20, 80, 200, 70, 80, 18, 75, 85, 90};
    for (int i = 0; i < 9; ++i) gridNorma->AddColumn({}, szer[i], kol[i]);
    hdrNorma->SetGrid(gridNorma);
    hdrNorma->SetColumns(
        {"S", "Symbol", "Nazwa środka"_cp, "Jednostka", "Ilość"_cp, "W", "Cena", "Wartość"_cp, "Razem"});
    DodajSiatke(hdrNorma, gridNorma);
    gridNorma->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int col, TGridDrawState st, TAlignment&,
                                   std::string& text, bool& drawText) {
        bool bold = false;
        TColor kolor = clBlack;
        // TekstKomorki gives the text and may also change bold and kolor, so both need their
        // defaults before the call.
        text = TekstKomorki(col, bold, kolor);
        if (bold) {
            QFont f = c.font();
            f.setBold(true);
            c.setFont(f);
        }
        // A colour of its own is used only outside the selection, where it cannot clash with the
        // selected row's background.
        if (!(st & gdSelected) && kolor != clBlack) c.setPen(ToQColor(kolor));
        if (col == 3) {
            // Unit names carry the display code's superscripts.
            c.drawText(r.adjusted(3, 2, -3, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
            // The text is already drawn; left true, the grid would draw it again over this one.
            drawText = false;
        }
    };
    gridNorma->DblClickEnter = true;
    ZbudujWartosci();
}

// Under the inputs, at the right: the norm's overheads, profit and total, then the unit's name.
void TKnrNormy::ZbudujWartosci() {
    pWartosci2 = new TPanelEx(pWartosci);
    pWartosci2->SetBevelOuter(bvNone);
    SetAlign(pWartosci2, alRight);
    const QFont font = VclFont("MS Sans Serif", 11), bold = VclFont("MS Sans Serif", 11, fsBold);
    // The lambda below holds y by reference and moves it 17 on with each line: the four values
    // stand at 4, 21, 38 and 55, and the unit's line at 72 ends at 88, inside the height of 90.
    int y = 4;
    // The label is returned through a reference to the member's pointer, which is empty of meaning
    // until this call has set it.
    auto wiersz = [&](const std::string& opis, QLabel*& wartosc, const QFont& f) {
        QLabel* l = KitLabel(pWartosci2, opis, font, clBlack);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(0, y, 110, 16);
        wartosc = KitLabel(pWartosci2, "", f, clBlack);
        wartosc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wartosc->setGeometry(112, y, 100, 16);
        y += 17;
    };
    wiersz("koszty zakupu:", lblWartKz, font);
    wiersz("koszty pośr.:"_cp, lblWartKo, font);
    wiersz("zysk:", lblWartZysk, font);
    wiersz("R A Z E M :", lblWartNormy, bold);
    lblWartNormy->setObjectName("lblWartNormy");
    lblWartNazJM = KitLabel(pWartosci2, "", font, clBlack);
    lblWartNazJM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblWartNazJM->setGeometry(0, y, 212, 16);
    pWartosci2->resize(215, 90);
}

// The switch "&CENY" with its button, the price panel and the price list choosers.
void TKnrNormy::ZbudujPanelCen() {
    const QFont font = VclFont("MS Sans Serif", 11);
    pCeny = new TPanelEx(tabs->parentWidget());
    pCeny->setObjectName("pCeny");
    pCeny->SetBevelOuter(bvNone);
    pCeny->resize(140, 22);
    cbCeny = new QCheckBox(ToQ("&CENY"), pCeny);
    cbCeny->setFont(VclFont("MS Sans Serif", 11, fsBold));
    cbCeny->setToolTip(ToQ("Wyświetlanie cen nakładów oraz liczenie wartości."_cp));
    cbCeny->setFocusPolicy(Qt::NoFocus);
    cbCeny->setGeometry(2, 2, 70, 18);
    // Bound to clicked and not to toggled, so the setChecked in FormInit sets the box without
    // running Przelacz.
    QObject::connect(cbCeny, &QCheckBox::clicked, this, [this] { ceny_.Przelacz(true); });
    // Alt+P opens the price panel from the keyboard, as a click does.
    btnCeny = KitButton(pCeny, "&Poziomy", "Poziomy cen/stawki");
    btnCeny->setFont(font);
    btnCeny->setFocusPolicy(Qt::NoFocus);
    btnCeny->setGeometry(74, 1, 64, 20);
    QObject::connect(btnCeny, &QPushButton::clicked, this, [this] { ceny_.Panel(); });
    pCeny->hide();
    ZbudujPoziomyCen(font);
    ZbudujWyboryCennikow();
    // Gets the controls by position, so the order here must match what ceny_ expects. It comes
    // last because it copies pointers that the builders above have just set.
    ceny_.Podlacz({pCeny,     pPozCen,     pWartosci,    pWartosci2,   cbCeny,      edCenyR,  edCenyKz,
                   edCenyKo,  edCenyZ,     edCenyM1,     edCenyM2,     edCenyS1,    edCenyS2, lblWartKz,
                   lblWartKo, lblWartZysk, lblWartNormy, lblWartNazJM, lblNorNazJM, wpcMat,   wpcSpr,
                   tabs,      pGridNorma,  hdrNorma,     gridWybor,    gridNorma});
}

void TKnrNormy::ZbudujPoziomyCen(const QFont& font) {
    // A child of the window itself and not of the frame, with no alignment, so it can lie over the
    // grids.
    pPozCen = new TPanelEx(this);
    pPozCen->setObjectName("pPozCen");
    pPozCen->SetBevelOuter(bvRaised);
    pPozCen->SetColor(clBtnFace);
    pPozCen->resize(250, 204);
    pPozCen->hide();
    int y = 8;
    // The label is set 3 lower than the field it belongs to, which brings its text level with the
    // taller input.
    auto etykieta = [&](const std::string& t, int x, int yy) {
        KitLabel(pPozCen, t, font, clBlack)->setGeometry(x, yy + 3, 110, 16);
    };
    // Builds one number row and moves y on by 24. y is captured by reference and lives only during
    // this method, so the handlers stored in the controls must capture this alone.
    auto liczba = [&](const std::string& opis, int przed, int po, const std::string& jedn) {
        etykieta(opis, 8, y);
        auto* e = new TLurLiczba(pPozCen);
        e->SetPrzedPrzecinkiem(przed);
        e->SetPoPrzecinku(po);
        e->SetUjemne(false);
        // With negative values ruled out as well, each rate has to be zero or more.
        e->NullOk = false;
        e->setFont(font);
        e->setGeometry(120, y, 70, 21);
        KitLabel(pPozCen, jedn, font, clBlack)->setGeometry(194, y + 3, 24, 16);
        e->OnCancel = [this](QObject*) { ceny_.Opusc(); };
        y += 24;
        return e;
    };
    auto cennik = [&](const std::string& prefiks, int x) {
        auto* e = new TLurEdit(pPozCen);
        e->SetCharCase(ecUpperCase);
        e->SetMaxLength(6);
        e->setObjectName(QString::fromLatin1(prefiks.c_str()));
        e->setFont(font);
        e->SetBtnWidth(16);
        e->setGeometry(x, y, 78, 21);
        // The field's pointer is captured by value, so one handler serves all four price list
        // fields and still knows which was clicked.
        e->OnBtnClick = [this, e](QObject*) { ceny_.WybierzCennik(e); };
        e->OnCancel = [this](QObject*) { ceny_.Opusc(); };
        return e;
    };
    edCenyR = liczba("Robocizna:", 3, 2, "zł"_cp);
    etykieta("Materiały:"_cp, 8, y);
    // Two lists share one row, so y moves on once for both: the fields cover 84 to 162 and 164 to
    // 242 in a panel 250 wide.
    edCenyM1 = cennik("MA", 84);
    edCenyM2 = cennik("MA", 164);
    y += 24;
    etykieta("Sprzęt:"_cp, 8, y);
    edCenyS1 = cennik("SP", 84);
    edCenyS2 = cennik("SP", 164);
    y += 24;
    edCenyKz = liczba("Koszty zakupu:", 3, 1, "%");
    edCenyKo = liczba("Koszty pośrednie:"_cp, 3, 1, "%");
    edCenyZ = liczba("Zysk:", 3, 1, "%");
    // Profit is the last field, so leaving it forwards accepts the panel as the button does; a row
    // added after it would have to take this handler over.
    edCenyZ->OnLeaveRight = [this](QObject*) { ceny_.Akceptuj(); };
    btnCenyOk = new TLurBtn(pPozCen);
    btnCenyOk->SetOpis("&Akceptuj");
    btnCenyOk->SetTyp(sbEnter);
    btnCenyOk->setGeometry(120, y + 4, 110, 28);
    btnCenyOk->OnClick = [this](QObject*) { ceny_.Akceptuj(); };
    // Replaces the first height of 204 with the real one: six rows of 24 from 8 bring y to 152,
    // the button covers 156 to 184 and the panel is 192 high.
    pPozCen->resize(250, y + 40);
}

void TKnrNormy::ZbudujWyboryCennikow() {
    // Both choosers have to exist before ZbudujPanelCen passes them to ceny_.
    wpcMat = new TWybPozCen(this);
    wpcMat->Typ = wpcMater;
    wpcMat->Tytul = "Materiały"_cp;
    wpcSpr = new TWybPozCen(this);
    wpcSpr->Typ = wpcSprzet;
    wpcSpr->Tytul = "Sprzęt"_cp;
}

void TKnrNormy::ZbudujKlawisze() {
    QWidget* lista = gridWybor;
    QWidget* naklady = gridNorma;
    klawisze_.Siatki({lista, naklady});
    klawisze_.Dodaj(Qt::Key_Backspace, {lista, naklady}, bWstecz);
    // Left goes back like Backspace in both grids, while Right enters a level only in the list,
    // there being nothing deeper below the inputs.
    klawisze_.Dodaj(Qt::Key_Left, {lista, naklady}, bWstecz);
    klawisze_.Dodaj(Qt::Key_Return, {lista}, bWejdz);
    klawisze_.Dodaj(Qt::Key_Enter, {lista}, bWejdz);
    klawisze_.Dodaj(Qt::Key_Right, {lista}, bWejdz);
    // A picker's inputs answer Enter as its hint bar says: "Przerzut".
    klawisze_.Dodaj(Qt::Key_Return, {naklady}, [this] { (TrybWyboru ? bPrzerzut : bPopraw)->PerformClick(); });
    // Adding is bound to the inputs alone; on the lists F7 finds no entry in this table.
    klawisze_.Dodaj(Qt::Key_F7, {naklady}, bDodaj);
    klawisze_.Dodaj(Qt::Key_Escape, {lista, naklady}, [this] { hbCancel(nullptr); });
    klawisze_.Dodaj(Qt::Key_Plus, {lista, naklady}, bPlus);
    klawisze_.Dodaj(Qt::Key_Minus, {lista, naklady}, bMinus);
    // These keys work alike in both grids. A button may be hidden in some mode and still be
    // reached by its key, so the handlers must test the mode themselves, as bPrzerzutClick does.
    const std::pair<int, TLurBtn*> f[] = {{Qt::Key_F2, bWydruk}, {Qt::Key_F4, bWybor}, {Qt::Key_F5, bSzukaj},
                                          {Qt::Key_F6, bOpis},   {Qt::Key_F8, bUsun},  {Qt::Key_F11, bPrzerzut}};
    for (const auto& [key, btn] : f) klawisze_.Dodaj(key, {lista, naklady}, btn);
    klawisze_.Dodaj(Qt::Key_F6, {lista, naklady}, bOpis, ssShift);
    // Moves the focus from the field to the window first, then holds back drawing while the new
    // level loads, so the steps between are not seen.
    auto naSymbol = [this] {
        setFocus();
        TLockUpdateScope<TLurForm> lock(*this);
        PokazSymbol(edSymbol->Text(), true);
    };
    klawisze_.Dodaj(Qt::Key_Return, {edSymbol}, naSymbol);
    klawisze_.Dodaj(Qt::Key_Enter, {edSymbol}, naSymbol);
    // Leaving a symbol typed into the field forwards goes to it as Enter does, rather than
    // handing the keyboard to the list still showing the old level; Tab over an untouched field
    // just moves on to the list. The "+" of an own norm is the last position: the field waits
    // for Enter there, so that an Enter typed after it does not act twice.
    edSymbol->OnLeaveRight = [this, naSymbol](QObject*) {
        if (edSymbol->Modified()) naSymbol();
        else FocusNext();
    };
    edSymbol->LeaveWhenFull = false;
    // Esc in the symbol field closes the window, while in the grids it goes through hbCancel,
    // which ends at this field: from a list it takes two presses to leave.
    klawisze_.Dodaj(Qt::Key_Escape, {edSymbol}, [this] { close(); });
    klawisze_.Dodaj(Qt::Key_F4, {edSymbol}, bWybor);
    klawisze_.Dodaj(Qt::Key_F5, {edSymbol}, bSzukaj);
}

// ------------------------------------------------------------------------------ parts
TLurForm* TKnrNormy::ZrodloPrzerzutu() const { return Host() ? Host()->ZrodloKopii() : nullptr; }

// Asks whether the label was hidden on purpose; isVisible() would also be false whenever the
// window itself is not shown.
bool TKnrNormy::InfoWklejWidoczne() const { return lblInfoWklej && !lblInfoWklej->isHidden(); }

int TKnrNormy::PoziomOkna() const { return PoziomTrybu(Tryb()); }

std::string TKnrNormy::SymbolNormy() const { return edSymbol->Text(); }

std::string TKnrNormy::KluczNormy() const { return KluczSymbolu(edSymbol->Text()); }

// A blank means that no input editor is there.
char TKnrNormy::RodzajEdytowany() const { return EdytorSrodkow() ? EdytorSrodkow()->Rodzaj : ' '; }

TOknoKatalogu* TKnrNormy::OknoWzorca() { return TLurForm::Create<TKnrNormy>(this); }

void TKnrNormy::PokazZapisanaNorme(const std::string& symbol) {
    // The index entry is dropped before the jump, so the norm is not looked up through an entry
    // made before it was saved.
    zbiorNor->KasujIndeks(symbol, true);
    poziomy_.Skocz(TZbNorm::kNormy, symbol);
}

// ------------------------------------------------------------------------------ life
void TKnrNormy::FormShow() {
    // A picker trades the three editing buttons for the transfer one, so TrybWyboru has to be set
    // before the window is shown.
    bPopraw->setVisible(!TrybWyboru);
    bDodaj->setVisible(!TrybWyboru);
    bUsun->setVisible(!TrybWyboru);
    bPrzerzut->setVisible(TrybWyboru);
    TLurForm::FormShow();
}

void TKnrNormy::FormInit() {
    SetCaption(PrefiksTytulu + "NORMY - Otwieranie zbiorów..."_cp);
    // An estimate may be the transfer source already (it opens this window to take its items).
    SourceWindowChanged();
    try {
        {
            // The busy cursor lasts for the opening of the data only and ends before the first
            // jump.
            TBusyCursorScope busy;
            zbiorWyk->Open();
            zbiorNaz->Open();
            zbiorNaz->ZmienTryb(20017, "");
        }
        hb->ShowInfoNow("");
        // Connected before the first jump below, so that this jump already runs through poziomy_
        // and the values are shown once the norm is calculated.
        zbiorNor->OnPoliczona = [this](TDataSet&) { PokazWartosciNormy(); };
        zbiorNor->OnBeforeZmianaTrybu = [this](TDataSet&) { poziomy_.PrzedZmianaTrybu(); };
        zbiorNor->OnAfterZmianaTrybu = [this](TDataSet&) { poziomy_.PoZmianieTrybu(); };
        gridNorma->SetDataSet(zbiorNor.get());
        cbCeny->setChecked(NormyPokazCeny);
        // From here on tab clicks and focus changes count. It has to be cleared before the jump,
        // and a failure above leaves it set, so the closing window does not react to them.
        wOtwarciu_ = false;
        // A symbol whose first four characters are blank names no catalogue, as does an empty one,
        // for which substr gives an empty text; the window then starts on " 201" in the list of
        // catalogues.
        if (!Trim(SymbolWybrany.substr(0, 4)).empty()) {
            PokazSymbol(SymbolWybrany, false);
        } else {
            // Remembered before the jump, so the starting place is known as the list is being
            // filled.
            ZapamietajSymbol(" 201", TZbNorm::kKatalogi);
            poziomy_.Skocz(TZbNorm::kKatalogi, " 201");
        }
    } catch (...) {
        // Any failure in opening is reported and closes the window; the return keeps the focus
        // code below from running on a half-opened one.
        LurApplication::HandleException(this, std::current_exception());
        close();
        return;
    }
    // With the paste hint shown, the keyboard goes to the symbol field, since the next step is
    // typing the new norm's symbol.
    if (lblInfoWklej->isVisible()) {
        edSymbol->setFocus();
    } else if (TrybWyboru && !Trim(SymbolWybrany.substr(0, 4)).empty()) {
        // A picker opened on a symbol stands on it: Enter and F11 take it at once.
        if (pGridWybor->isVisible()) gridWybor->setFocus();
        else if (pGridNorma->isVisible()) gridNorma->setFocus();
    }
}

void TKnrNormy::FormResize() {
    TLurForm::FormResize();
    // Resizing can happen before the controls are built, as FormCreate sets the sizes first; the
    // list's grid stands for all of them here.
    if (gridWybor) UlozKontrolki();
}

void TKnrNormy::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // Also reached before ZbudujGore has made the field, when there is nothing to update yet.
    if (!edSymbol) return;
    if (Active() && !Blocked()) {
        // A norm without inputs leaves nothing to stand on, so the keyboard moves to the symbol
        // field when the window becomes active.
        if (gridNorma->hasFocus() && zbiorNor->Active() && zbiorNor->IsEmpty()) edSymbol->setFocus();
        UaktualnijWidok();
    }
}

void TKnrNormy::SourceWindowChanged() {
    if (!lblInfoWklej) return;
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    // The estimate's class is looked up by name; when it is not registered, or has no class test,
    // the hint just stays hidden.
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    const bool kosztorys = zrodlo && k && k->JestKlasy && k->JestKlasy(zrodlo);
    lblInfoWklej->setVisible(kosztorys && !TrybWyboru);
}

void TKnrNormy::GetViewKey(std::string& key) { key = KluczWidokuTrybu(Tryb()); }

void TKnrNormy::GetHelpTopic(QWidget* control, std::string& key) {
    // The window as a whole has a general topic; a control in it gets the topic for a single
    // norm's inputs or the one for browsing, by the current level.
    if (!control || control == this) key = "Nor,Normy";
    else key = Tryb() == TZbNorm::kNormy ? "Nor,NormyAkt" : "Nor,NormyPrz";
}

void TKnrNormy::ShowFirstTip(bool immediate) {
    CloseHintPanels();
    // The tip points at the transfer button, so there is none when that button is hidden or
    // disabled, as it is hidden outside a picker.
    if (!bPrzerzut->isVisible() || !bPrzerzut->isEnabled()) return;
    auto* panel = THintPanel::CreateAt(this, 8, bPrzerzut);
    QPoint p;
    AnchorPoint(bPrzerzut, 7, p);
    panel->MoveTo(p);
    panel->SetTitle("Naciśnij \"F11\" - Przerzut\raby wstawić normę do kosztorysu."_cp);
    if (immediate) panel->ShowNow();
    else panel->ShowAfter(1000);
}

void TKnrNormy::UstawKolory(const std::string& schemat, TColor ikona) {
    // The base class goes first because it may recolour the grid, whose colour the values panel
    // below it then takes over.
    TOknoKatalogu::UstawKolory(schemat, ikona);
    if (pWartosci && gridNorma) pWartosci->SetColor(gridNorma->Color());
}

// ------------------------------------------------------------------------------ keys
void TKnrNormy::FormKeyDown(int& key, TShiftState shift) {
    QWidget* fokus = QApplication::focusWidget();
    // The range chooser answers its own Enter and Esc: the window's would go back a level
    // with the chooser still shown.
    if (wybZakres && wybZakres->isVisible() && wybZakres->isAncestorOf(fokus)) return;
    // Chords are looked for only in the two grids and the symbol field, so typing in other inputs
    // cannot set one off.
    const bool wSiatce = fokus == gridWybor || fokus == gridNorma || fokus == edSymbol;
    if (wSiatce) {
        // Zero means the key is no part of a chord and goes on below. Any other result uses the
        // key up, and only a positive one also updates the service label and the view.
        const int akord = Akordy.Klawisz(key, shift);
        if (akord != 0) {
            if (akord > 0) {
                lblSerwis->setVisible(Serwis());
                // Placed after the visibility is set, 4 from the right edge of the caption: a
                // caption 300 wide and a label 50 wide give 246.
                lblSerwis->move(pCapText->width() - lblSerwis->width() - 4, 1);
                UaktualnijWidok();
            }
            key = 0;
            return;
        }
    }
    // The key table comes before the base class, which sees only the keys that no entry has taken.
    if (klawisze_.Obsluz(fokus, key, shift)) {
        key = 0;
        return;
    }
    // The unit list answers its own Enter and Esc: in a picker Enter must not choose the norm.
    if ((fokus == edSymbol || fokus == lbJM) && (key == Qt::Key_Return || key == Qt::Key_Escape)) return;
    TLurForm::FormKeyDown(key, shift);
}

void TKnrNormy::hbAccept(QObject*) { bPrzerzut->PerformClick(); }

// One Esc undoes one thing, tried from the innermost outwards: the price panel, a norm being
// added, the unit list or row editor, and only then the step to the symbol field, where the next
// Esc closes the window.
void TKnrNormy::hbCancel(QObject*) {
    if (edSymbol->hasFocus()) {
        close();
        return;
    }
    if (pPozCen->isVisible()) {
        pPozCenExit();
        return;
    }
    if (nowa_.Anuluj()) return;
    if (EscPodEdytorem(lbJM, editor, Edycja())) return;
    edSymbol->setFocus();
}

void TKnrNormy::bWyborClick() {
    // F4 means different lists by place. Editing is tested first, since the row editor handles the
    // choice itself; with the focus in no special field it opens the range chooser.
    if (Edycja()) {
        edycja_.Wybor();
        return;
    }
    if (edWzorzec->hasFocus()) {
        nowa_.WyborWzorca();
        return;
    }
    if (edNorJM->hasFocus()) {
        nowa_.ListaJednostek();
        return;
    }
    if (edSymbol->hasFocus()) {
        // An empty symbol with the catalogue level goes to the list of catalogues without pointing
        // at one of them.
        poziomy_.Skocz(TZbNorm::kKatalogi, "");
        return;
    }
    poziomy_.Zakres();
}

bool TKnrNormy::PokazZnaleziona(const std::string& symbol) {
    const bool pokazana = poziomy_.PokazZnaleziona(symbol);
    // Runs whether or not the norm was found; the result itself goes back to the search window
    // through OnZnaleziono.
    widok_.PoSzukaniu();
    return pokazana;
}

void TKnrNormy::bPrzerzutClick() {
    // F11 is bound in the key table in both modes, so outside a picker it has to stop here.
    if (!TrybWyboru) return;
    // On the lists the selected row's symbol is handed over, so a whole catalogue, chapter or
    // table can be chosen as well as a norm.
    Wybierz(Tryb() == TZbNorm::kNormy ? edSymbol->Text() : SymbolWiersza());
}

void TKnrNormy::bSzukajClick() {
    // A search window already on screen is only brought forward, so its catalogue and results stay
    // as they are.
    if (szukaj_ && szukaj_->isVisible()) {
        if (Host()) Host()->ActivateChild(szukaj_);
        return;
    }
    // Made once and used again: a window that was closed to hidden gets a fresh catalogue and
    // handler below before it is shown.
    if (!szukaj_) szukaj_ = TLurForm::Create<TKnrSzukaj>(this);
    // At the top level the catalogue is the selected row; deeper down it is the first four
    // characters of the symbol in the field.
    szukaj_->UstawKatalog(Tryb() == TZbNorm::kKatalogi ? SymbolWiersza() : edSymbol->Text().substr(0, 4), false);
    szukaj_->OnZnaleziono = [this](TKnrSzukaj*, const std::string& symbol, const std::string&) {
        return PokazZnaleziona(symbol);
    };
    szukaj_->show();
}

void TKnrNormy::OtworzOkno(const char* klasa, const std::string& symbol, const std::string& tryb) {
    // Windows are found by class name, so this code needs no headers of theirs; an unregistered
    // name does nothing.
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k) return;
    TZadanieOkna z(tryb, symbol);
    // Set before the window is created, so it knows from the start which window asked for it.
    z.Zrodlo = this;
    k->Utworz(z);
}

// Reads the records again only in the browse state and after opening, so neither a row being
// edited nor a load under way is disturbed.
void TKnrNormy::WejscieDoRamki() {
    // Another window may have changed the records shown (an own norm's inputs).
    if (!wOtwarciu_ && zbiorNor->Active() && zbiorNor->State() == TDataSetState::dsBrowse) zbiorNor->Refresh();
}

void TKnrNormy::FocusChanged() {
    // During opening the data sets may not be ready, so the view is left alone until FormInit is
    // far enough.
    if (!wOtwarciu_) UaktualnijWidok();
}

}  // namespace lurax
