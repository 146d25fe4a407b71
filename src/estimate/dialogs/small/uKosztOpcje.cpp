// The estimate options list.
#include "estimate/dialogs/small/uKosztOpcje.h"

#include "core/CpLiteral.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/dialogs/small/uMiejsce.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPainter>

namespace lurax {
namespace {

// Column widths for the info marker, the text, "TAK" and "NIE". FormInit adds them up for the
// window's width, so a change here resizes the window; the count must stay equal to the 4 columns
// set in FormCreate.
constexpr int kSzerokosci[] = {12, 350, 33, 33};
constexpr int kWysokoscWiersza = 24;

// The grid tells the window where the mouse moves (the info marker and the hand cursor).
class TSiatkaOpcji : public TLurGrid {
public:
    // Without mouse tracking Qt reports moves only while a button is held, and neither the
    // explanation nor the hand cursor would follow the pointer.
    TSiatkaOpcji(QWidget* parent, TKosztOpcje* okno) : TLurGrid(parent), okno_(okno) { setMouseTracking(true); }

protected:
    void MouseMove(TShiftState shift, int x, int y) override {
        TLurGrid::MouseMove(shift, x, y);
        okno_->RuchMyszy(x, y);
    }
    void MouseDown(Qt::MouseButton b, TShiftState shift, int x, int y) override {
        TLurGrid::MouseDown(b, shift, x, y);
        if (b == Qt::LeftButton) okno_->KlikniecieSiatki(x, y);
    }
    void leaveEvent(QEvent* e) override {
        TLurGrid::leaveEvent(e);
        // The negative point stands for "outside the grid": RuchMyszy then hides the explanation
        // and restores the arrow.
        okno_->RuchMyszy(-1, -1);
    }

private:
    TKosztOpcje* okno_;
};

// Both ends count: with the range 3 to 14, 14 is inside and 15 is not.
bool W(int v, int od, int doo) { return v >= od && v <= doo; }

}  // namespace

TKosztOpcje::TKosztOpcje() = default;
TKosztOpcje::~TKosztOpcje() = default;

void TKosztOpcje::FormCreate() {
    SetCaption("Zestawienie opcji kosztorysu");
    SetBounds(0, 0, 500, 300);
    hb->SetTextAccept("OK");
    hb->SetTextCancel("Anuluj");
    hdr = new TGridHeader(pFrame);
    hdr->setFixedHeight(20);
    SetAlign(hdr, alTop);
    grid = new TSiatkaOpcji(pFrame, this);
    grid->setObjectName(QStringLiteral("grid"));
    SetAlign(grid, alClient);
    grid->SetColCount(4);
    grid->SetRowCount(TOpcjeKosztorysu::kWierszy);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetDefaultRowHeight(kWysokoscWiersza);
    for (int k = 0; k < 4; ++k) grid->SetColWidths(k, kSzerokosci[k]);
    grid->SetOptions(goRowSelect | goAlwaysShowSelection);
    // No scroll bars are needed because FormInit makes the window tall enough for every row.
    grid->SetScrollBars(ssNone);
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState) {
        Rysuj(c, kol, wiersz, r);
    };
    grid->OnSelectCell = [this](QObject*, int, int wiersz, bool& moze) {
        // Until Ustaw has made the options no row can be chosen.
        moze = opcje_ && opcje_->MoznaWybrac(wiersz);
    };
    hdr->SetGrid(grid);
    hdr->SetButtons(false);
    hdr->SetColumns({"_", "", "TAK", "NIE"});
    // The explanation floats over the main window's client area, above the row it explains.
    pInfo = new TPanelEx(this);
    pInfo->setObjectName(QStringLiteral("pInfo"));
    pInfo->SetColor(clInfoBk);
    // The panel lies over other rows, so it lets the mouse through; otherwise it would take moves
    // and clicks meant for the grid.
    pInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblInfo = KitLabel(pInfo, "", VclFont("MS Sans Serif", 13), clBlack);
    lblInfo->move(6, 4);
    pInfo->hide();
}

// Looked up anew on each call, since okno_ turns null once the form is deleted; a form of another
// kind gives null too.
IKosztorysOkno* TKosztOpcje::Okno() const { return dynamic_cast<IKosztorysOkno*>(okno_.data()); }

void TKosztOpcje::Ustaw(TLurForm* okno) {
    okno_ = okno;
    TStanOpcji s;
    const TUstawieniaOpcji& u = UstawieniaOpcji();
    // The program's hooks are optional; one that is not installed leaves the default value of
    // TStanOpcji.
    if (u.ModZawartPozycji) s.ModZawartPozycji = u.ModZawartPozycji();
    if (u.PodsumowaniaPozI) s.PodsumowaniaPozI = u.PodsumowaniaPozI();
    s.IgnorujBledy = Okno() && Okno()->BledyIgnorowane();
    // A new options object replaces the old one, so choices not yet accepted are lost when Ustaw
    // is called again.
    opcje_ = std::make_unique<TOpcjeKosztorysu>(s);
    grid->SetRow(TOpcjeKosztorysu::kRozwijanie);
    grid->InvalidateGrid();
}

void TKosztOpcje::FormInit() {
    TLurForm::FormInit();
    // A window shown without a call to Ustaw still gets its rows, with the error switch off.
    if (!opcje_) Ustaw(okno_);
    int szer = 0;
    for (int w : kSzerokosci) szer += w;
    const int wys = TOpcjeKosztorysu::kWierszy * kWysokoscWiersza + 4;
    // What the window takes up around the grid is measured from the current layout and added to
    // the size the grid needs. The columns give 12 + 350 + 33 + 33 = 428, plus 4; with a surround
    // of 10 the window is 442 wide.
    const int ramkaW = width() - grid->width(), ramkaH = height() - grid->height();
    const int w = szer + 4 + ramkaW, h = wys + ramkaH;
    // The lower edge ends 28 pixels above the owner's bottom: for an owner 700 high and a window
    // 300 high the top is 700 - 300 - 28 = 372.
    const QPoint p = PunktWlasciciela(this, Owner(), QPoint(3, WysokoscWlasciciela(this, Owner()) - h - 28));
    SetBounds(p.x(), p.y(), w, h);
    grid->SetTopRow(0);
    grid->setFocus();
}

void TKosztOpcje::Rysuj(QPainter& c, int kol, int wiersz, QRect r) {
    if (!opcje_) return;
    const TWierszOpcji& w = opcje_->Wiersz(wiersz);
    const bool wybrany = w.Opcja() && grid->Row() == wiersz;
    c.fillRect(r, ToQColor(wybrany ? clSilver : clWindow));
    c.setPen(ToQColor(clBlack));
    if (!w.Opcja()) {
        // The heading runs across the whole grid: each cell draws its part of the one text.
        int lewa = r.left();
        // Going back over the columns to the left gives each cell the same starting point for the
        // text. Column 2 steps back 12 + 350 = 362 pixels.
        for (int k = 0; k < kol; ++k) lewa -= grid->ColWidths(k);
        c.save();
        // Each cell draws the whole heading, so without the clip it would paint over its
        // neighbours.
        c.setClipRect(r);
        c.setFont(VclFont("MS Sans Serif", 12, fsBold | fsUnderline));
        c.drawText(QRect(lewa + 14, r.top(), grid->width(), r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   ToQ(w.Tekst));
        c.restore();
        return;
    }
    switch (kol) {
        case 0:
            c.setFont(VclFont("Marlett", 10, fsBold));
            c.drawText(QRect(r.left() + 1, r.top() + 3, 11, 12), Qt::AlignCenter, QStringLiteral("i"));
            break;
        case 1:
            c.setFont(VclFont("MS Sans Serif", 16));
            c.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQ(w.Tekst));
            break;
        default: {
            // One comparison serves both columns: "TAK" (column 2) is filled when the option is
            // on, and "NIE" (column 3) when it is off, as false == false.
            const bool pelny = (kol == 2) == w.Tak();
            c.setRenderHint(QPainter::Antialiasing);
            // RuchMyszy repeats this position in its ranges for the hand cursor, so the two must
            // be moved together.
            const QRect o(r.left() + 11, r.top() + 3, 11, 11);
            c.setBrush(Qt::white);
            c.drawEllipse(o);
            if (pelny) {
                c.setBrush(Qt::black);
                c.drawEllipse(o.adjusted(3, 3, -3, -3));
            }
            break;
        }
    }
}

void TKosztOpcje::RuchMyszy(int x, int y) {
    int kol = -1, wiersz = -1, dy = 0, dx = 0;
    // CellAtPos also gives the offset inside the cell, with dy before dx in the argument list.
    const bool jest = x >= 0 && grid->CellAtPos(x, y, dy, dx, kol, wiersz);
    const bool opcja = jest && opcje_ && opcje_->MoznaWybrac(wiersz);
    bool reka = false;
    if (opcja && kol == 0 && W(dx, 2, 10) && W(dy, 3, 14)) {
        const TWierszOpcji& w = opcje_->Wiersz(wiersz);
        lblInfo->setText(ToQLinie(w.Opis));
        lblInfo->adjustSize();
        // The panel is sized to the text before it is moved, because its height decides how far
        // above the row it goes.
        pInfo->resize(lblInfo->width() + 12, lblInfo->height() + 8);
        const TGridRect cr = grid->CellRect(1, wiersz);
        const QPoint p = grid->mapTo(this, QPoint(cr.Left, cr.Top));
        pInfo->move(p.x(), p.y() - pInfo->height());
        pInfo->raise();
        pInfo->show();
        reka = true;
    } else {
        pInfo->hide();
        reka = opcja && (kol == 2 || kol == 3) && W(dx, 11, 22) && W(dy, 3, 14);
    }
    grid->setCursor(reka ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TKosztOpcje::KlikniecieSiatki(int x, int y) {
    int kol = -1, wiersz = -1, dy = 0, dx = 0;
    if (!opcje_ || !grid->CellAtPos(x, y, dy, dx, kol, wiersz) || !opcje_->MoznaWybrac(wiersz)) return;
    // The whole "TAK" or "NIE" cell takes the click, a larger area than the circle that shows the
    // hand.
    if (kol != 2 && kol != 3) return;
    opcje_->Ustaw(wiersz, kol == 2);
    grid->InvalidateRow(wiersz);
}

// The radio marks answer clicks; the keys do the same on the selected row, so the list is
// worked without the mouse: Space turns the option over, Left takes "TAK", Right "NIE".
void TKosztOpcje::FormKeyDown(int& key, TShiftState shift) {
    const int wiersz = grid->Row();
    if (!shift && opcje_ && grid->hasFocus() && opcje_->MoznaWybrac(wiersz)) {
        const bool tak = opcje_->Wiersz(wiersz).Tak();
        // Here 1 is "TAK", 0 is "NIE" and -1 a key that is not ours. Space on a row set to "TAK"
        // gives 0. Left on such a row gives 1 again: nothing changes, but the key is still used
        // up.
        const int nowe = key == Qt::Key_Space ? !tak : key == Qt::Key_Left ? 1 : key == Qt::Key_Right ? 0 : -1;
        if (nowe >= 0) {
            key = 0;
            opcje_->Ustaw(wiersz, nowe == 1);
            grid->InvalidateRow(wiersz);
            return;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKosztOpcje::hbAccept(QObject*) {
    if (!opcje_) return;
    // Clicks and keys have so far changed only opcje_; closing in any other way leaves the
    // program's settings as they were.
    const TStanOpcji s = opcje_->Zastosuj();
    const TUstawieniaOpcji& u = UstawieniaOpcji();
    if (u.UstawModZawartPozycji) u.UstawModZawartPozycji(s.ModZawartPozycji);
    if (u.UstawPodsumowaniaPozI) u.UstawPodsumowaniaPozI(s.PodsumowaniaPozI);
    // The error-list switch belongs to this window's owner alone.
    if (IKosztorysOkno* okno = Okno()) okno->UstawIgnorujBledy(s.IgnorujBledy);
    // Copied before close(), after which this form's own fields must not be relied on.
    QPointer<TLurForm> okno = okno_;
    close();
    // With the rebuild hook installed it alone is called; without it only the opening window, if
    // it still exists, gets UstawAutozapis.
    if (u.PrzebudujKosztorysy) u.PrzebudujKosztorysy();
    else if (auto* k = dynamic_cast<IKosztorysOkno*>(okno.data())) k->UstawAutozapis();
}

}  // namespace lurax
