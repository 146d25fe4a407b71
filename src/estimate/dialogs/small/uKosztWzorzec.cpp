// The copied groups review.
#include "estimate/dialogs/small/uKosztWzorzec.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "estimate/dialogs/small/KosztWzorzec.h"
#include "estimate/dialogs/small/uMiejsce.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/PoZamknieciu.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace lurax {
namespace {

// FormInit multiplies this by the row count to fit the window, so it has to stay the grid's row
// height.
constexpr int kWysokoscWierszaWzorca = 20;

// Every parent level of the full symbol stays fixed; the last two characters are typed.
QString MaskaSymbolu(const std::string& pelny) {
    QString maska;
    const std::size_t kropka = pelny.rfind('.');
    if (kropka != std::string::npos)
        for (std::size_t i = 0; i <= kropka; ++i) {
            // The backslash makes the mask take the character literally; a bare A, 0 or 9 would be
            // read as an input position. For "01.02" the mask becomes \0\1.nn;_ with the dot left
            // as it is.
            if (pelny[i] != '.') maska += QLatin1Char('\\');
            maska += QLatin1Char(pelny[i]);
        }
    // A lowercase n accepts a letter or digit without demanding one, so ZatwierdzSymbol has to
    // refuse half-filled symbols. The underscore is what an empty position shows.
    return maska + QStringLiteral("nn;_");
}

}  // namespace

TKosztWzorzec::TKosztWzorzec() = default;
// The child widgets are deleted later, in the base destructor. A focus change at that point would
// call StanPrzyciskow on a window whose own part is already gone, so the connection is cut first.
TKosztWzorzec::~TKosztWzorzec() { QObject::disconnect(fokus_); }

void TKosztWzorzec::FormCreate() {
    SetCaption("Wykaz wkopiowanych grup");
    SetMinWidth(553);
    SetMinHeight(250);
    hb->SetBtnWidth(80);
    hb->SetTextAccept("&Dalej");
    hb->SetAcceptHint("Alt+D");
    hb->SetTextCancel("Cofnij");
    pBtns = new TPanelEx(pFrame);
    pBtns->SetBevelOuter(bvNone);
    pBtns->setFixedHeight(36);
    SetAlign(pBtns, alTop);
    int x = 2;
    auto przycisk = [&](const char* nazwa, const std::string& opis, TLurBtnTyp typ, int szer, const std::string& podp,
                        std::function<void()> akcja) {
        auto* b = new TLurBtn(pBtns);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setToolTip(ToQ(podp));
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 2, szer, 32);
        x += szer + 2;
        b->OnClick = [akcja](QObject*) { akcja(); };
        return b;
    };
    btnPopraw =
        przycisk("btnPopraw", "Popraw symbol", sbEnter, 130, "Enter - Zmiana symbolu grupy", [this] { Popraw(); });
    btnUsun = przycisk("btnUsun", "Usuń grupę"_cp, sbF8, 120, "F8 - Usunięcie wybranej grupy"_cp, [this] { Usun(); });
    btnUsunPodzial = przycisk("btnUsunPodzial", "Usuń podział kosztorysów"_cp, sbF9, 200,
                              "F9 - Usunięcie podziału kosztorysów na podgrupy"_cp, [this] { UsunPodzial(); });
    pInfo = new TPanelEx(pFrame);
    pInfo->setObjectName(QStringLiteral("pInfo"));
    pInfo->SetBevelOuter(bvNone);
    pInfo->setFixedHeight(24);
    SetAlign(pInfo, alBottom);
    auto* napis = KitLabel(pInfo, "", VclFont("MS Sans Serif", 13, fsBold), clWhite);
    napis->setObjectName(QStringLiteral("lblInfo"));
    napis->setGeometry(6, 3, 540, 18);
    grid = new TLurGrid(pFrame);
    grid->setObjectName(QStringLiteral("grid"));
    SetAlign(grid, alClient);
    grid->SetColCount(3);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetDefaultRowHeight(kWysokoscWierszaWzorca);
    grid->SetOptions(goRowSelect | goAlwaysShowSelection | goVertLine | goHorzLine);
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState s) {
        Rysuj(c, kol, wiersz, r, s & gdSelected);
    };
    grid->OnDblClick = [this](QObject*) { Popraw(); };
    ed = new QLineEdit(grid);
    ed->setObjectName(QStringLiteral("ed"));
    // No frame: a one-level symbol's column is 31 pixels, which a framed edit would not show whole.
    ed->setFrame(false);
    ed->hide();
    fokus_ =
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { StanPrzyciskow(); });
}

// Needs the buttons from FormCreate. The visibility of btnUsunPodzial then serves as the flag for
// the extra level: Rysuj indents by it, and Usun and UsunPodzial test and clear it.
void TKosztWzorzec::Ustaw(TUchwytKosztorysu k, bool podzial) {
    kosztorys_ = std::move(k);
    btnUsunPodzial->setVisible(podzial);
}

// Grid rows count from 0 and groups from 1, so row 0 is Grupa(1). Null means an empty handle or a
// row without a group, such as the blank row Odswiez keeps for an empty list.
TGrupa* TKosztWzorzec::GrupaWiersza(int wiersz) const {
    if (!kosztorys_ || wiersz < 0 || wiersz >= kosztorys_->Grupy().GetCount()) return nullptr;
    return kosztorys_->Grupy().Grupa(wiersz + 1);
}

// Answers from the marks of the last Odswiez, so a changed symbol counts here once the list has
// been refreshed.
bool TKosztWzorzec::Powtorzenia() const {
    return std::find(powtorzone_.begin(), powtorzone_.end(), true) != powtorzone_.end();
}

void TKosztWzorzec::FormInit() {
    TLurForm::FormInit();
    SetBounds(x(), PunktWlasciciela(this, Owner(), QPoint(0, 0)).y() + 110, width(), height());
    Odswiez(true);
    // The height follows the rows when they need less room, never below the standard one.
    const int potrzebna = height() - grid->viewport()->height() + grid->RowCount() * kWysokoscWierszaWzorca + 4;
    // The height minus the viewport is the room taken by everything but the rows. A height of 400,
    // a viewport of 300 and 8 rows need 400 - 300 + 160 + 4 = 264.
    if (potrzebna < height()) SetBounds(x(), y(), width(), std::max(potrzebna, DefHeight()));
}

void TKosztWzorzec::AppActivate() {
    TLurForm::AppActivate();
    // Odswiez moves the focus to the grid, which would interrupt the typing of a symbol.
    if (kosztorys_ && !ed->isVisible()) Odswiez(false);
}

void TKosztWzorzec::KosztorysZmieniony(TWermat2&) {
    // With this as the context, the call is dropped if the window is destroyed first. The
    // conditions are tested when it runs, since the editor may have opened or the handle been
    // emptied by then.
    QTimer::singleShot(0, this, [this] {
        // While a symbol is being typed the rows stay; the editor's close refreshes them.
        if (ed->isVisible()) doOdswiezenia_ = true;
        else if (kosztorys_) Odswiez(false);
    });
}

void TKosztWzorzec::Odswiez(bool sortuj) {
    if (!kosztorys_) return;
    TBusyCursorScope klepsydra;
    if (sortuj) kosztorys_->Grupy().Sortuj();
    // Taken after the sort, because Rysuj looks the marks up by row number; marks from the old
    // order would colour the wrong groups.
    powtorzone_ = PowtorzoneSymbole(*kosztorys_);
    const int n = kosztorys_->Grupy().GetCount();
    const int wiersz = grid->Row();
    grid->SetRowCount(std::max(n, 1));
    // Restores the row number, not the group: after a sort another group may stand in that row.
    if (wiersz < n) grid->SetRow(std::max(wiersz, 0));
    Szerokosci();
    auto* napis = pInfo->findChild<QLabel*>(QStringLiteral("lblInfo"));
    if (Powtorzenia()) {
        pInfo->SetColor(clMaroon);
        SetTextColor(napis, clYellow);
        napis->setText(ToQ("Popraw powtarzające się symbole grup !"_cp));
        hb->SetTextAccept({});
    } else {
        pInfo->SetColor(clGreen);
        SetTextColor(napis, clWhite);
        napis->setText(ToQ("Wybierz \"Dalej\", aby zatwierdzić pokazane grupy."_cp));
        hb->SetTextAccept("&Dalej");
    }
    grid->InvalidateGrid();
    grid->setFocus();
    StanPrzyciskow();
}

void TKosztWzorzec::Szerokosci() {
    if (!kosztorys_) return;
    grid->SetColWidths(0, 15);
    grid->SetColWidths(1, SzerokoscSymboli(*kosztorys_));
    // The name gets what the other columns leave, but at least 60: a viewport of 500 and symbols
    // of 31 give 451.
    grid->SetColWidths(2, std::max(60, grid->viewport()->width() - 15 - SzerokoscSymboli(*kosztorys_) - 3));
}

void TKosztWzorzec::FormResize() {
    TLurForm::FormResize();
    if (grid) Szerokosci();
}

void TKosztWzorzec::Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany) {
    TGrupa* g = GrupaWiersza(wiersz);
    // Between a change and its deferred refresh the estimate can hold more groups than there are
    // marks, hence the size test.
    const bool powt =
        g && static_cast<std::size_t>(wiersz) < powtorzone_.size() && powtorzone_[static_cast<std::size_t>(wiersz)];
    // A selected row keeps the background and pen the painter came with, so there the sign in
    // column 0 is what shows the repetition.
    if (!wybrany) c.fillRect(r, powt ? QColor(Qt::red) : QColor(Qt::white));
    if (!g) return;
    if (!wybrany) c.setPen(powt ? Qt::white : Qt::black);
    const std::string pelny = g->getSymbolPelny();
    switch (kol) {
        case 0:
            if (powt) c.drawText(r, Qt::AlignCenter, QStringLiteral(">"));
            break;
        case 1: c.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQ(pelny)); break;
        default: {
            // While the extra level exists, names of deeper groups are indented: "01" starts at 2
            // pixels, "01.02" at 17.
            const int wciecie = btnUsunPodzial->isVisible() && pelny.size() != 2 ? 17 : 2;
            c.drawText(r.adjusted(wciecie, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       ToQKodWewn(UsunZnacznikBraku(g->getNazwa())));
            break;
        }
    }
}

void TKosztWzorzec::StanPrzyciskow() {
    if (!grid) return;
    const bool siatka = !ed->isVisible();
    for (TLurBtn* b : {btnPopraw, btnUsun, btnUsunPodzial}) b->setEnabled(siatka);
}

void TKosztWzorzec::Popraw() {
    TGrupa* g = GrupaWiersza(grid->Row());
    if (!g || ed->isVisible()) return;
    const std::string pelny = g->getSymbolPelny();
    ed->setInputMask(MaskaSymbolu(pelny));
    ed->setText(ToQ(pelny));
    const TGridRect r = grid->CellRect(1, grid->Row());
    // Over the symbol's column only: the group's name beside it stays in sight.
    ed->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    ed->show();
    ed->setFocus();
    ed->setCursorPosition(ed->text().size() - 2);
    StanPrzyciskow();
}

// On success the list is sorted again and the cursor goes one below the old row number, wherever
// the group moved. On refusal the editor stays open and the group is unchanged.
bool TKosztWzorzec::ZatwierdzSymbol(const std::string& tekst) {
    TGrupa* g = GrupaWiersza(grid->Row());
    if (!g) return false;
    std::string t = tekst;
    while (!t.empty() && (t.back() == ' ' || t.back() == '_')) t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    // The length test comes first so that the character before the last exists. Two filled
    // positions must end the symbol: "01.0_" is trimmed to "01.0" and fails on the dot, "01._5" on
    // the gap.
    if (t.size() <= 1 || t[t.size() - 1] == '.' || t[t.size() - 2] == '.' || t[t.size() - 2] == ' ' ||
        t[t.size() - 2] == '_') {
        hb->ShowErrorBeep("Podaj pełny symbol grupy"_cp);
        return false;
    }
    // An unchanged symbol skips the search, so a repeated one can be confirmed as it is and the
    // other group corrected instead.
    if (t != g->getSymbolPelny() && kosztorys_->Grupy().SzukajSymboluPelnego(t, g)) {
        hb->ShowErrorBeep("Grupa o tym symbolu już istnieje !"_cp);
        return false;
    }
    g->setSymbol(t.substr(t.size() - 2));
    const int wiersz = grid->Row();
    ZamknijEdytor();
    Odswiez(true);
    if (wiersz + 1 < grid->RowCount()) grid->SetRow(wiersz + 1);
    return true;
}

// Drops the typed text, so ZatwierdzSymbol stores the symbol before calling this. The editor is
// hidden first because StanPrzyciskow, which Odswiez also calls, goes by its visibility.
void TKosztWzorzec::ZamknijEdytor() {
    ed->hide();
    if (std::exchange(doOdswiezenia_, false)) Odswiez(false);
    grid->setFocus();
    StanPrzyciskow();
}

void TKosztWzorzec::Usun() {
    TGrupa* g = GrupaWiersza(grid->Row());
    if (!g) return;
    try {
        UsunGrupeWzorca(*kosztorys_, *g);
    } catch (const Exception& e) {
        OkienkoInfo("Błąd"_cp, e.what());
        return;
    }
    // Deleting the last subgroup ends the division, so the button goes, and with it F9 and the
    // indent.
    if (btnUsunPodzial->isVisible() && !SaPodgrupy(*kosztorys_)) btnUsunPodzial->hide();
    Odswiez(false);
}

void TKosztWzorzec::UsunPodzial() {
    if (!btnUsunPodzial->isVisible()) return;
    UsunPodzialKosztorysow(*kosztorys_);
    btnUsunPodzial->hide();
    Odswiez(false);
}

void TKosztWzorzec::FormKeyDown(int& key, TShiftState shift) {
    // The window sees the keys first: Enter and Esc typed into the symbol editor are the
    // editor's (taking the symbol or dropping it), not the window's accept and cancel.
    if (ed->isVisible() && !(shift & (ssShift | ssAlt | ssCtrl))) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            // displayText keeps the underscores of empty positions; text would drop them and turn
            // "01._5" into "01.5".
            ZatwierdzSymbol(FromQ(ed->displayText()));
            return;
        }
        if (key == Qt::Key_Escape) {
            key = 0;
            ZamknijEdytor();
            return;
        }
    }
    if (!ed->isVisible() && !(shift & (ssShift | ssAlt | ssCtrl))) {
        TLurBtn* b = key == Qt::Key_Return || key == Qt::Key_Enter ? btnPopraw
                     : key == Qt::Key_F8                           ? btnUsun
                     : key == Qt::Key_F9                           ? btnUsunPodzial
                                                                   : nullptr;
        if (b) {
            // Cleared even when the button is hidden or disabled, so that a plain Enter does not
            // reach the window's accept.
            key = 0;
            if (b->isVisible() && b->isEnabled()) b->PerformClick();
            return;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKosztWzorzec::hbAccept(QObject*) {
    if (Powtorzenia() || ed->isVisible()) return;
    // The next step (the price levels of the new estimate) opens its window once this one
    // has gone, not while it is still the estimate window's sub-window.
    if (OnDalej) PoZamknieciu(*this, OnDalej);
    // Must be set before close: FormClose takes a close without this flag for a cancel and calls
    // OnAnuluj.
    zaakceptowane_ = true;
    close();
}

void TKosztWzorzec::FormClose(TCloseAction& action) {
    if (ed->isVisible()) ed->hide();
    if (!zaakceptowane_ && OnAnuluj) OnAnuluj(this);
    TLurForm::FormClose(action);
}

}  // namespace lurax
