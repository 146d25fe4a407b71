// The table of composite elements view.
#include "estimate/dialogs/small/uKosztTES.h"

#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "ui/platform/ext_Czcionki.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Tabela.h"
#include "estimate/dialogs/small/KosztTES.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace lurax {
namespace {

constexpr int kKolumn = 9;
// Widths of the value columns 2 to 8.
constexpr int kSzerWartosci[] = {80, 80, 80, 80, 80, 85, 95};

}  // namespace

TKosztTES::TKosztTES() = default;
TKosztTES::~TKosztTES() {
    // The grid's cells point into the table: the grid goes first.
    delete grid;
    grid = nullptr;
}

void TKosztTES::FormCreate() {
    SetCaption("Tabela Elementów Scalonych"_cp);
    SetMinWidth(700);
    SetDefWidth(1000);
    SetMinHeight(200);
    hb->SetHelpButton(false);
    hb->SetTextAccept({});
    hb->SetTextCancel("Zamknij");
    hdr = new TGridHeader(pFrame);
    hdr->setFixedHeight(20);
    hdr->setFont(VclFont("Tahoma", 13, fsBold));
    SetAlign(hdr, alTop);
    grid = new TLurGrid(pFrame);
    grid->setObjectName(QStringLiteral("grid"));
    SetAlign(grid, alClient);
    grid->SetColor(clWhite);
    grid->SetColCount(kKolumn);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetRowCount(1);
    grid->SetGridLineWidth(0);
    grid->SetOptions(goRowSelect | goAlwaysShowSelection);
    QFont f = grid->font();
    SetStdFont(f, 1, false);
    grid->setFont(f);
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState s) {
        Rysuj(c, kol, wiersz, r, s & gdSelected);
    };
    grid->OnSelectCell = [this](QObject*, int, int wiersz, bool& moze) {
        moze = tabela_ && !nieaktualna_ && wiersz < tabela_->GetCount() &&
               tabela_->GetWiersz(wiersz + 1)->Rodzaj == TWierszTabeli::kDane;
    };
    hdr->SetGrid(grid);
    hdr->SetColumns({"_Dział (grupa)"_cp, "", "Robocizna", "Materiały"_cp, "K.Zakupu", "Sprzęt"_cp, "K.Pośrednie"_cp,
                     "Zysk", "Ogółem"_cp});
}

void TKosztTES::Ustaw(TUchwytKosztorysu k, const std::string& symbol) {
    kosztorys_ = std::move(k);
    symbol_ = symbol;
}

void TKosztTES::FormInit() {
    TLurForm::FormInit();
    if (auto* w = dynamic_cast<QWidget*>(Owner())) {
        const QWidget* kontener = parentWidget() ? parentWidget() : w;
        const int top = std::max(0, kontener->height() - 400);
        // 1 000 pixels wide where the container allows, moved left so that the last columns
        // stay on screen, and narrowed only when the container itself is narrower.
        const int szer = std::min(std::max(width(), 1000), std::max(kontener->width(), MinWidth()));
        const int lewa = std::max(0, std::min(x(), kontener->width() - szer));
        SetBounds(lewa, top, szer, kontener->height() - top);
    }
    // The estimate window names the group after creating the window.
    if (const QVariant v = property("symbolGrupy"); v.isValid()) symbol_ = FromQ(v.toString());
    TBusyCursorScope klepsydra;
    Zbuduj();
    grid->setFocus();
}

void TKosztTES::KosztorysZmieniony(TWermat2&) {
    // Before the first show there is nothing to rebuild; all the changes of one step make
    // one rebuild.
    if (!tabela_ || std::exchange(nieaktualna_, true)) return;
    grid->InvalidateGrid();
    QTimer::singleShot(0, this, [this] { Aktualizuj(); });
}

void TKosztTES::Aktualizuj() {
    if (!nieaktualna_ || !kosztorys_) return;
    const int w = grid->Row();
    if (w >= 0 && w < tabela_->GetCount()) symbol_ = tabela_->GetWiersz(w + 1)->Symbol;
    TBusyCursorScope klepsydra;
    Zbuduj();
}

void TKosztTES::Zbuduj() {
    if (!kosztorys_) return;
    tabela_ = TabelaTES(*kosztorys_);
    nieaktualna_ = false;
    const int n = tabela_->GetCount();
    grid->SetRowCount(std::max(n, 1));
    const QFontMetrics fm(grid->font());
    int szer = fm.horizontalAdvance(QStringLiteral("xx"));
    for (int i = 1; i <= n; ++i) {
        const TWierszTabeli* w = tabela_->GetWiersz(i);
        grid->SetRowHeights(i - 1, WysokoscWierszaTES(w->Rodzaj));
        if (w->Rodzaj == TWierszTabeli::kDane) szer = std::max(szer, fm.horizontalAdvance(ToQ(w->Symbol)));
    }
    szerSymbolu_ = szer + 4;
    // A value column takes its widest amount: millions in a large estimate must not be cut.
    for (int k = 2; k < kKolumn; ++k) {
        int s = kSzerWartosci[k - 2];
        for (int i = 1; i <= n; ++i)
            s = std::max(s, fm.horizontalAdvance(ToQ(TekstKolumnyTES(*tabela_->GetWiersz(i), k))) + 6);
        szerWartosci_[k - 2] = s;
    }
    Szerokosci();
    // The rows may have brought the vertical scroll bar: the name column gives up its width.
    QTimer::singleShot(0, this, [this] { Szerokosci(); });
    if (const int w = WierszSymbolu(*tabela_, symbol_)) grid->SetRow(w - 1);
}

void TKosztTES::Szerokosci() {
    if (!tabela_) return;
    const bool kz = kosztorys_ && KolumnaKosztowZakupu(*kosztorys_);
    grid->SetColWidths(0, szerSymbolu_);
    int reszta = szerSymbolu_;
    for (int k = 2; k < kKolumn; ++k) {
        const int s = k == 4 && !kz ? 0 : szerWartosci_[k - 2];
        grid->SetColWidths(k, s);
        reszta += s;
    }
    grid->SetColWidths(1, std::max(40, grid->Layout().ClientWidth - reszta - 2));
    hdr->update();
}

void TKosztTES::FormResize() {
    TLurForm::FormResize();
    if (grid) Szerokosci();
}

void TKosztTES::Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany) {
    c.fillRect(r, wybrany ? c.brush() : QBrush(Qt::white));
    if (!tabela_ || nieaktualna_ || wiersz >= tabela_->GetCount()) return;
    const TWierszTabeli* w = tabela_->GetWiersz(wiersz + 1);
    if (w->Rodzaj != TWierszTabeli::kDane) {
        if (w->Rodzaj == TWierszTabeli::kLiniaGruba && kol >= 2) {
            c.setPen(Qt::black);
            c.drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
        }
        return;
    }
    const std::int32_t kolor = KolorPoziomuTES(w->Poziom);
    c.setPen(wybrany ? c.pen().color() : kolor >= 0 ? ToQColor(static_cast<TColor>(kolor)) : QColor(Qt::black));
    c.setFont(grid->font());
    const bool tylkoTekst = w->Zakres == TWierszTabeli::kZakresOgolem || w->Zakres == TWierszTabeli::kZakresBrak;
    const QRect t = r.adjusted(2, 2, -2, 0);
    if (kol == 0) {
        c.drawText(t, Qt::AlignLeft | Qt::AlignTop, ToQ(w->Symbol));
    } else if (kol == 1 || (tylkoTekst && kol <= 7)) {
        std::string tekst(2 * static_cast<std::size_t>(std::max(0, w->Poziom)) + 2, ' ');
        tekst += w->Nazwa + "  " + w->TekstProcent();
        if (w->Nawias) tekst += "*";
        // A row of a total or a text alone spreads its name over the value columns: each of
        // those cells draws its part of the one text.
        int lewa = t.left();
        for (int k = 1; k < kol; ++k) lewa -= grid->ColWidths(k);
        int prawa = lewa;
        for (int k = 1; k <= (tylkoTekst ? 7 : 1); ++k) prawa += grid->ColWidths(k);
        c.save();
        c.setClipRect(r);
        c.drawText(QRect(lewa, t.top(), prawa - lewa - 4, t.height()), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(tekst));
        c.restore();
    } else {
        c.drawText(t, Qt::AlignRight | Qt::AlignTop, ToQ(TekstKolumnyTES(*w, kol)));
    }
}

}  // namespace lurax
