// The paste window: building, filling, sizing, keys and accepting. Drawing and the note of
// differences are in uKnrWklej_Rysuj.cpp.
#include "knr/qt/uKnrWklej.h"
#include "knr/qt/uKnrWklej_Notka.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "knr/KnrWklej_Zapis.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace lurax {

namespace {

// Shows the rows of an entry about to be written, together with its name and unit, and lets the
// user confirm them. The opener calls UstawTryb first, adds rows through the Dodaj methods and
// then calls PokazDoAkceptacji, which fills the grid, sizes the window and keeps the callback. The
// rows live in dane_; the grid holds a text copy of them. Akceptuj checks both fields, stores them
// in dane_, rewinds the rows and runs the callback before closing the window.
constexpr int kWysWiersza = 21;
// Info panel heights with and without the legend: the legend starts at y = 24 and ends at 41, so
// it needs the 44 pixels, while 27 hold the first line only.
constexpr int kInfoPelne = 44, kInfoWaskie = 27;

}  // namespace

TKnrWklej::TKnrWklej() = default;
TKnrWklej::~TKnrWklej() = default;

// ------------------------------------------------------------------------------ building
void TKnrWklej::FormCreate() {
    hb->SetTextAccept("Akceptuj");
    hb->SetAcceptHint("Enter - zapis do zbioru");
    SetMinWidth(565);
    SetMinHeight(250);
    ZbudujGore();
    ZbudujNazwe();
    ZbudujListe();
    // The note is a child of the list panel with no alignment set, so it floats over the grid, and
    // PokazNotke works out its position in this panel's coordinates.
    notka_ = new TNotkaWklejania(pLista);
    notka_->hide();
}

void TKnrWklej::ZbudujGore() {
    pInfo = new TPanelEx(pFrame);
    pInfo->setObjectName("pInfo");
    pInfo->SetBevelOuter(bvNone);
    pInfo->resize(600, kInfoPelne);
    SetAlign(pInfo, alTop);
    const QFont font = VclFont("MS Sans Serif", 11, fsBold);
    lblInfo = KitLabel(pInfo, "", font, clNavy);
    lblInfo->setGeometry(8, 5, 740, 17);
    // The legend's sample "!" is drawn by the label's owner over its first 15 pixels.
    lblLegenda = new TZnakLegendy(pInfo);
    lblLegenda->setGeometry(8, 24, 740, 17);
}

void TKnrWklej::ZbudujNazwe() {
    pNazwa = new TPanelEx(pFrame);
    pNazwa->setObjectName("pNazwa");
    pNazwa->SetBevelOuter(bvNone);
    pNazwa->resize(600, 34);
    SetAlign(pNazwa, alTop);
    const QFont font = VclFont("MS Sans Serif", 11);
    QLabel* l = KitLabel(pNazwa, "Nazwa:", font, clBlack);
    l->setGeometry(8, 8, 44, 17);
    edNazwa = new TLurTekst(pNazwa);
    edNazwa->setObjectName("edNazwa");
    edNazwa->SetKodWewnetrzny(true);
    edNazwa->SetMaxLength(59);
    edNazwa->setFont(VclFont("MS Sans Serif", 11));
    edNazwa->setGeometry(54, 5, 330, 23);
    PodpowiedzFokusu(edNazwa, hb, "Podaj nazwę tworzonej normy,  ENTER - Dalej"_cp);
    QLabel* lj = KitLabel(pNazwa, "J.m.:", font, clBlack);
    lj->setGeometry(392, 8, 30, 17);
    edSymJm = new TLurEdit(pNazwa);
    edSymJm->setObjectName("edSymJm");
    edSymJm->SetEditMask("999;1;_");
    edSymJm->setFont(VclFont("Courier New", 12));
    edSymJm->setGeometry(424, 5, 40, 23);
    // The unit's name follows each change of its code, so an unknown code is visible as an empty
    // label before accepting.
    edSymJm->OnChange = [this](QObject*) { OdswiezJednostke(); };
    PodpowiedzFokusu(edSymJm, hb, "Podaj symbol jednostki miary tworzonej normy,  ENTER - Dalej"_cp);
    lblJmNazwa = KitLabel(pNazwa, "", font, clNavy);
    lblJmNazwa->setGeometry(468, 8, 60, 17);
}

void TKnrWklej::ZbudujListe() {
    pLista = new TPanelEx(pFrame);
    pLista->setObjectName("pLista");
    pLista->SetBevelOuter(bvNone);
    SetAlign(pLista, alClient);
    hdr = new TGridHeader(pLista);
    hdr->resize(600, 20);
    SetAlign(hdr, alTop);
    grid = new TLurGrid(pLista);
    grid->setObjectName("grid");
    SetAlign(grid, alClient);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetColCount(6);
    grid->SetRowCount(1);
    grid->SetDefaultRowHeight(kWysWiersza);
    grid->SetOptions(goVertLine | goHorzLine | goRowSelect | goAlwaysShowSelection);
    grid->setFont(VclFont("MS Sans Serif", 11));
    // Qt reports moves without a pressed button only where tracking is on; the hand cursor over a
    // "!" depends on it.
    grid->setMouseTracking(true);
    hdr->SetGrid(grid);
    // The order of the columns is fixed: Wypelnij, UlozKolumny and the drawing address them by
    // number, with the name as 3 and the unit as 4.
    hdr->SetColumns({"Typ", "Symbol", "M", "Nazwa", "Jednostka", "Ilość"_cp});
    PodpowiedzFokusu(grid, hb, "ENTER - Akceptuj  (zapis do zbioru)");
    grid->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState st) {
        RysujKomorke(c, col, row, r, st & gdSelected);
    };
    grid->OnMouseMove = [this](QObject*, TShiftState, int x, int y) {
        int k = 0, w = 0;
        const bool na = NaZnaczniku(x, y, k, w);
        grid->viewport()->setCursor(na ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Leaving the "!" hides the note, except during a drag, when the mouse may pass over the
        // grid.
        if (!na && !notka_->Przeciagana()) notka_->hide();
    };
    grid->OnMouseDown = [this](QObject*, Qt::MouseButton b, TShiftState, int x, int y) {
        int k = 0, w = 0;
        if (b == Qt::LeftButton && NaZnaczniku(x, y, k, w)) PokazNotke(k, w);
    };
}

// ------------------------------------------------------------------------------ the rows
void TKnrWklej::UstawZbiory(std::unique_ptr<IZbioryWklejania> zbiory) { zbiory_ = std::move(zbiory); }

// Must come before adding or reading rows, because those methods use dane_ without a check. A
// second call starts with a new dane_, dropping the rows gathered so far, but keeps the same
// catalogues.
void TKnrWklej::UstawTryb(int tryb, const std::string& symbol) {
    if (!zbiory_) zbiory_ = std::make_unique<TZbioryWklejaniaSerwis>();
    dane_ = std::make_unique<TKnrWklejDane>(*zbiory_);
    dane_->UstawTryb(tryb, symbol);
    SetCaption(dane_->Tytul());
}

void TKnrWklej::DodajWiersz(TWermatObj* obiekt) { dane_->DodajWiersz(obiekt); }
void TKnrWklej::DodajPozycje(TWermatObj* obiekt) { dane_->DodajPozycje(obiekt); }
void TKnrWklej::DodajZawartosc(TWermatObj* obiekt) { dane_->DodajZawartosc(obiekt); }

bool TKnrWklej::NastepnyWierszNormy(char& rodzaj, std::string& symbol, std::string& jm, Extended& ilosc) {
    return dane_->NastepnyWierszNormy(rodzaj, symbol, jm, ilosc);
}

bool TKnrWklej::NastepnyWierszElementu(int& poziom, char& rodzaj, std::string& symbol, std::string& znacznik,
                                       std::string& nazwa, std::string& jm, Extended& ilosc) {
    return dane_->NastepnyWierszElementu(poziom, rodzaj, symbol, znacznik, nazwa, jm, ilosc);
}

// Only trailing blanks are cut, so leading ones stay part of the name; a name of blanks alone
// counts as empty in Akceptuj.
std::string TKnrWklej::Nazwa() const { return TrimRight(edNazwa->Text()); }
std::string TKnrWklej::Jm() const { return Trim(edSymJm->Text()); }

void TKnrWklej::Wypelnij() {
    const auto& w = dane_->Wiersze();
    // The grid keeps one row even when there is nothing to list; RysujKomorke leaves that row
    // blank because it lies past the end of the data.
    grid->SetRowCount(std::max<int>(1, static_cast<int>(w.size())));
    for (int r = 0; r < static_cast<int>(w.size()); ++r) {
        const TWierszWklejania& x = w[static_cast<std::size_t>(r)];
        grid->SetCells(0, r, x.Typ);
        grid->SetCells(1, r, x.Symbol);
        grid->SetCells(2, r, x.Znacznik);
        grid->SetCells(3, r, x.Nazwa);
        // The cell keeps the unit's code; RysujKomorke shows the unit's name instead.
        grid->SetCells(4, r, x.Jm);
        grid->SetCells(5, r, dane_->TekstIlosci(x));
    }
    const bool element = dane_->Tryb() == TKnrWklejDane::kElement;
    lblInfo->setText(ToQ("Potwierdź zawartość "_cp +
                         (element ? "tworzonego elementu scalonego" : "tworzonej normy"_cp) +
                         "  (ew. korekty możesz wykonać później)."_cp));
    const bool roznice = dane_->SaRoznice();
    lblLegenda->setVisible(roznice);
    pInfo->resize(pInfo->width(), roznice ? kInfoPelne : kInfoWaskie);
    edNazwa->SetText(dane_->Nazwa);
    edSymJm->SetText(dane_->Jm);
    OdswiezJednostke();
}

// Gives the name column whatever the fixed columns leave. The kind column grows with its longest
// text: in element mode 5 characters give 7 * 5 + 8 = 43 pixels, while 1 character gives 15 and is
// raised to 26.
void TKnrWklej::UlozKolumny() {
    const bool element = dane_->Tryb() == TKnrWklejDane::kElement;
    std::size_t typ = 1;
    for (const auto& w : dane_->Wiersze()) typ = std::max(typ, w.Typ.size());
    // The kind column is kept wide enough for its heading "Typ".
    const int szer[6] = {std::max(element ? 7 * static_cast<int>(typ) + 8 : 15, 26),
                         element ? 130 : 65,
                         element ? 15 : 0,
                         0,
                         70,
                         element ? 90 : 80};
    int reszta = grid->viewport()->width();
    for (int k : {0, 1, 2, 4, 5}) {
        grid->SetColWidths(k, szer[k]);
        // One pixel more per column for its grid line, also for the marker column of width 0. For
        // a norm the fixed columns take 26 + 65 + 0 + 70 + 80 + 5 = 246, so a viewport of 560
        // leaves 314 and the name gets 313.
        reszta -= szer[k] + 1;
    }
    grid->SetColWidths(3, std::max(120, reszta - 1));
    hdr->update();
}

void TKnrWklej::PokazDoAkceptacji(TAkceptacja callback, TLurForm* owner) {
    callback_ = std::move(callback);
    Wypelnij();
    // Every row visible: the panels, the header, the rows, the caption and the hint bar.
    const bool element = dane_->Tryb() == TKnrWklejDane::kElement;
    const int szer = element ? 760 : 565;
    SetMinWidth(szer);
    // Each row takes its 21 pixels and a grid line, so 10 rows need 10 * 22 + 4 = 224.
    const int wiersze = grid->RowCount() * (kWysWiersza + 1) + 4;
    const int wys =
        pCaption->height() + pInfo->height() + pNazwa->height() + hdr->height() + wiersze + hb->height() + 12;
    const QRect klient = ClientArea();
    // The inner max keeps the upper bound from falling below 250, since std::clamp requires
    // ordered bounds: a client area 200 high still gives a window of 250.
    const int h = std::clamp(wys, 250, std::max(250, klient.height()));
    if (owner) CenterOver(owner, szer, h);
    else CenterWindow(szer, h);
    show();
    if (Host()) Host()->ActivateChild(this);
    // The columns are measured from the viewport, so this has to follow the sizing and showing of
    // the window.
    UlozKolumny();
    grid->SetRow(0);
    grid->setFocus();
}

// ------------------------------------------------------------------------------ keys and accepting
void TKnrWklej::FormKeyDown(int& key, TShiftState shift) {
    // The first Escape only hides the note; clearing the key and returning keeps it from the
    // form's own handling.
    if (key == Qt::Key_Escape && notka_->isVisible()) {
        key = 0;
        notka_->hide();
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// Enter walks from the name to the unit to the list and accepts there; the button accepts.
void TKnrWklej::hbAccept(QObject* sender) {
    // A sender means the button, which accepts wherever the focus is; without one the focus
    // decides the next step.
    if (sender) Akceptuj();
    else if (edNazwa->hasFocus()) edSymJm->setFocus();
    else if (edSymJm->hasFocus()) grid->setFocus();
    else Akceptuj();
}

// Reports a refused field through its own error display. ValidateError may leave by EAbort, which
// ends here, so that Akceptuj simply returns and the window stays open for a correction.
void TKnrWklej::Blad(TCustomLurEdit* pole, const std::string& tekst) {
    pole->setFocus();
    pole->OneTimeError = tekst;
    try {
        pole->ValidateError();
    } catch (const EAbort&) {}
}

void TKnrWklej::Akceptuj() {
    if (Nazwa().empty()) return Blad(edNazwa, "Uzupełnij nazwę nowej normy"_cp);
    if (JednostkaNieznana(Jm())) return Blad(edSymJm, "Nieprawidłowy symbol jednostki miary"_cp);
    // The typed values go back into dane_, so the callback finds the same ones there as through
    // Nazwa() and Jm().
    dane_->Nazwa = Nazwa();
    dane_->Jm = Jm();
    // Rewinds the reading, so that the callback's first NastepnyWiersz call gets the first row.
    dane_->OdPoczatku();
    // Runs before close() because it reads the rows and fields of this window. If it throws,
    // close() is not reached and the window keeps its contents.
    if (callback_) callback_(*this);
    close();
}

void TKnrWklej::OdswiezJednostke() {
    const std::string jm = Jm();
    lblJmNazwa->setText(jm.empty() || JednostkaNieznana(jm) ? QString() : ToQKodWewn(NazwaJednostki(jm)));
    // The label was laid out 60 pixels wide; it is resized to fit the new name.
    lblJmNazwa->adjustSize();
}

}  // namespace lurax
