// The estimate window's grid header (column titles per header mode, sizing, the default
// layout button, the settlement periods band and its menu), the bottom values panel with
// the composite elements button, the printout types of print mode and the print-at-once box.
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_OkresyRozl.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "print/TypyWydruku.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysNaglowek.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/SymbolGlyphs.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

namespace lurax {

namespace {

// The panel's resize drives the placing of its labels.
class TPrzyRozmiarze : public QObject {
public:
    TPrzyRozmiarze(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

void WyslijKlawisz(QWidget* w, int key) {
    QKeyEvent wcisniety(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &wcisniety);
}

}  // namespace

void TKosztorys::PodlaczNaglowek() {
    TGridHeader& h = *gridHdr;
    h.SetButtons(true);
    h.ColSizing = true;
    h.OnColSizeStart = [this](QObject*, int col) { gridHdrColSizeStart(col); };
    h.OnColSizeStop = [this](QObject*, int col) { gridHdrColSizeStop(col); };
    h.OnPaintCol = [this](QObject*, int col, QPainter& p, QRect r) { gridHdrPaintCol(col, p, r); };
    h.OnMouseDown = [this](QObject*, Qt::MouseButton b, TShiftState, int x, int y) {
        if (b == Qt::LeftButton) gridHdrMouseDown(x, y);
    };
    h.OnMouseMove = [this](QObject*, TShiftState, int x, int y) { gridHdrMouseMove(x, y); };
    h.OnDblClick = [this](QObject*) { gridHdrDblClick(); };
    h.OnBtnFirst = [this](QObject*) { WyslijKlawisz(grid, Qt::Key_Home); };
    h.OnBtnLast = [this](QObject*) { WyslijKlawisz(grid, Qt::Key_End); };
    // The selection asks before it moves: the window follows once the grid stands on the row.
    grid->OnSelectCell = [this](QObject*, int, int, bool&) {
        if (zmianaWierszaCzeka_) return;
        zmianaWierszaCzeka_ = true;
        QTimer::singleShot(0, this, [this] {
            zmianaWierszaCzeka_ = false;
            ZmianaWiersza(grid->Row());
        });
    };
    bAktTES->OnClick = [this](QObject*) { bAktTESClick(); };
    pDolnyKos->installEventFilter(new TPrzyRozmiarze(this, [this] { pDolnyKosResize(); }));
    pDrukujZaraz->OnClick = [this](QObject*) { pDrukujZarazClick(); };
    pDrukujZaraz->OnMouseEnter = [this](QObject*) { pDrukujZaraz->SetBevelOuter(bvRaised); };
    pDrukujZaraz->OnMouseLeave = [this](QObject*) { pDrukujZaraz->SetBevelOuter(bvNone); };
    pDrukujZaraz->SetBevelOuter(bvNone);
    pDrukujZaraz->setCursor(Qt::PointingHandCursor);
    pDrukujZaraz->OnAfterPaint = [this](QObject*, QPainter& p) {
        const QRect r = pDrukujZaraz->rect();
        if (pDrukujZaraz->BevelOuter() == bvNone) {
            p.setPen(hb->palette().color(QPalette::Window));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        p.fillRect(r.adjusted(4, 4, -4, -4), ToQColor(pDrukujZaraz->Color()));
        if (!DrukujZaraz) return;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ToQColor(pDrukujZaraz->FontColor()));
        p.drawText(r.adjusted(1, 1, 0, 0), Qt::AlignCenter, SymbolText(TSymbolFace::Marlett, "a"));
    };
}

// ---------------------------------------------------------------- the header

void TKosztorys::UstawNaglowek(int Mode) {
    if (!wiersze_) return;
    gridHdr->resize(gridHdr->width(), FRozliczanie ? 36 : 22);
    const int biezacy = gridHdr->property("tag").toInt();
    if (Mode == -1) Mode = biezacy ? biezacy : 2;
    else if (Mode == biezacy) return;
    gridHdr->setProperty("tag", Mode);
    const TKosztWymiary& w = wiersze_->Wymiary();
    TStanNaglowka s;
    s.Tryb = Mode;
    for (int i = 0; i < 10; ++i)
        s.Szerokosci[static_cast<std::size_t>(i)] = Mode == 1 ? w.SzerokoscKolumny1(i) : w.SzerokoscKolumny2(i);
    s.Rozliczanie = FRozliczanie;
    s.UkladOkresow = w.UkladOkresow();
    if (TWermat2* k = Kosztorys()) {
        s.JestKosztorys = true;
        const TOkresyRozl& o = k->OkresyRozl();
        if (o.Aktualny() > 0) {
            s.Okres = o.getNazwaAktualnego();
            s.Poprzedni = o.getNazwaPoprzedniego();
            s.JestPoprzedni = o.getPoprzedni(o.Aktualny()) > 0;
        }
    }
    const TKolumnyNaglowka k = KolumnyNaglowka(s);
    gridHdr->SetColumns(k.Linie);
    gridHdr->SetColAutoSize(k.AutoSize);
    gridHdr->FitColumns();
    gridHdr->update();
}

void TKosztorys::OdswiezNaglowek() {
    if (!wiersze_) return;
    // The widths of the layout changed under the same header mode: the columns are written anew.
    gridHdr->setProperty("tag", 0);
    UstawNaglowek(wiersze_->TrybNaglowka());
}

int TKosztorys::StrefaNaglowka(int X, int Y) const {
    TStrefyNaglowka s;
    s.Rozliczanie = FRozliczanie;
    s.UkladOkresow = wiersze_ && wiersze_->Wymiary().UkladOkresow();
    s.Tryb = gridHdr->property("tag").toInt();
    s.SzerokoscKolumn = gridHdr->GetTotalWidth();
    s.Wysokosc = gridHdr->height();
    s.WlasneSzerokosci = wiersze_ && wiersze_->Wymiary().WlasneSzerokosci();
    s.SzerokoscKolumny0 = gridHdr->GetColWidth(0);
    return lurax::StrefaNaglowka(s, X, Y);
}

void TKosztorys::gridHdrColSizeStart(int col) {
    if (!MoznaZmieniacKolumne(gridHdr->property("tag").toInt(), col)) throw EAbort();
}

void TKosztorys::gridHdrColSizeStop(int col) {
    TKosztWymiary& w = wiersze_->Wymiary();
    const int mode = gridHdr->property("tag").toInt();
    if (mode == 1) w.ZmienKolumne1(col, gridHdr->GetColWidth(col) + 1);
    else w.ZmienKolumne2(col, gridHdr->GetColWidth(col) + 1);
    OdswiezNaglowek();
    grid->update();
    UstawPrzyciskiWiersza(grid->Row());
}

void TKosztorys::gridHdrMouseMove(int x, int y) {
    const int strefa = StrefaNaglowka(x, y);
    const int mode = gridHdr->property("tag").toInt();
    const int brzeg = gridHdr->ColBorderAt(x);
    if (strefa) {
        gridHdr->setCursor(Qt::PointingHandCursor);
        gridHdr->KeepCursor = true;
    } else if (brzeg >= 0 && !MoznaZmieniacKolumne(mode, brzeg)) {
        gridHdr->setCursor(Qt::ArrowCursor);
        gridHdr->KeepCursor = true;
    }
    const std::string podp = PodpowiedzStrefy(strefa);
    gridHdr->setToolTip(ToQ(podp));
    if (podp.empty()) QToolTip::hideText();
}

void TKosztorys::gridHdrMouseDown(int x, int y) {
    const int strefa = StrefaNaglowka(x, y);
    if (strefa == 1) DomyslnyUklad();
    else if (strefa == 2) MenuOkresow();
}

void TKosztorys::gridHdrDblClick() { DomyslnyUklad(); }

void TKosztorys::DomyslnyUklad() {
    if (!wiersze_) return;
    wiersze_->UstawUklad(true);
    OdswiezNaglowek();
    grid->update();
    UstawPrzyciskiWiersza(grid->Row());
}

void TKosztorys::gridHdrPaintCol(int col, QPainter& p, QRect r) {
    if (col == 0 && wiersze_ && wiersze_->Wymiary().WlasneSzerokosci()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(ToQColor(gridHdr->TextColor()));
        const QRect pole(r.center().x() - 8, r.center().y() - 8, 16, 16);
        p.drawText(pole, Qt::AlignCenter, SymbolText(TSymbolFace::Wingdings, "\xF3"));
    }
    const bool okresy =
        FRozliczanie && wiersze_ && wiersze_->Wymiary().UkladOkresow() && gridHdr->property("tag").toInt() == 2;
    if (!okresy || col != 9) return;
    // The band spans columns 7-9; it is drawn over them once the last one is painted.
    const int lewa = gridHdr->ColRect(7).Left, prawa = gridHdr->ColRect(9).Right;
    const int gora = 3, dol = 18;
    p.fillRect(QRect(lewa, gora, prawa - lewa, dol - gora), ToQColor(gridHdr->Color()));
    p.setPen(ToQColor(gridHdr->ColorLight()));
    p.drawLine(lewa, gora - 2, prawa, gora - 2);
    p.drawLine(lewa, gora - 1, prawa, gora - 1);
    p.drawLine(lewa, dol + 1, prawa, dol + 1);
    p.setPen(ToQColor(gridHdr->ColorDark()));
    p.drawLine(lewa, dol, prawa, dol);
    p.setPen(ToQColor(gridHdr->TextColor()));
    p.setFont(gridHdr->font());
    p.drawText(QRect(lewa, gora, prawa - lewa, dol - gora), Qt::AlignCenter, QStringLiteral("W Y K O N A N I E"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(prawa - 25, gora - 3 + 1, 18, 18), Qt::AlignCenter, SymbolText(TSymbolFace::Marlett, "u"));
}

// ---------------------------------------------------------------- settlement periods

QMenu* TKosztorys::BudujMenuOkresow() {
    delete menuOkresow_;
    menuOkresow_ = new QMenu(this);
    TWermat2* k = Kosztorys();
    if (!k) return menuOkresow_;
    TOkresyRozl& o = k->OkresyRozl();
    const bool wolno = !k->TrybPrzegladania();
    auto poZmianie = [this] { OdswiezNaglowek(); };
    for (int i = 1; i <= o.GetCount(); ++i) {
        QAction* a = menuOkresow_->addAction(ToQ(o.getNazwa(i)));
        a->setCheckable(true);
        a->setChecked(i == o.Aktualny());
        a->setEnabled(wolno);
        QObject::connect(a, &QAction::triggered, this, [this, i, poZmianie] {
            if (TWermat2* kk = Kosztorys()) kk->OkresyRozl().setAktualny(i);
            poZmianie();
        });
    }
    menuOkresow_->addSeparator();
    QAction* nowy = menuOkresow_->addAction(ToQ("Nowy okres"));
    QAction* zmien = menuOkresow_->addAction(ToQ("Zmień nazwę"_cpv));
    nowy->setEnabled(wolno);
    zmien->setEnabled(wolno);
    QObject::connect(nowy, &QAction::triggered, this, [this] { NowyOkresRozliczeniowy(); });
    QObject::connect(zmien, &QAction::triggered, this, [this, poZmianie] {
        TWermat2* kk = Kosztorys();
        if (!kk) return;
        TOkresyRozl& ok = kk->OkresyRozl();
        std::string nazwa = ok.getNazwaAktualnego();
        if (!XEdytujTekst("Zmiana nazwy okresu rozliczeniowego", "Nazwa okresu: ", nazwa)) return;
        ok.setNazwaAktualnego(nazwa);
        poZmianie();
    });
    return menuOkresow_;
}

bool TKosztorys::NowyOkresRozliczeniowy() {
    TWermat2* k = Kosztorys();
    if (!k || k->TrybPrzegladania()) return false;
    TOkresyRozl& ok = k->OkresyRozl();
    std::string nazwa = ok.NowaNazwa();
    if (!XEdytujTekst("Zamknięcie okresu rozliczeniowego "_cp + ok.getNazwaAktualnego(),
                      "Nazwa nowego okresu: ", nazwa))
        return false;
    ok.Dodaj(nazwa);
    OdswiezNaglowek();
    return true;
}

void TKosztorys::MenuOkresow() {
    QMenu* m = BudujMenuOkresow();
    const TGridRect r = gridHdr->ColRect(9);
    const QPoint prawyDol = gridHdr->mapToGlobal(QPoint(r.Right + 3, r.Bottom + 3));
    m->popup(QPoint(prawyDol.x() - m->sizeHint().width(), prawyDol.y()));
}

// ---------------------------------------------------------------- the values panel

void TKosztorys::PokazWartosci(int Row) {
    std::string poz, grupy, koszt;
    // The labels show what was found even when a value cannot be read.
    struct TZapisz {
        TKosztorys& k;
        std::string &a, &b, &c;
        ~TZapisz() {
            k.lblWartPoz->setText(ToQ(a));
            k.lblWartGrupy->setText(ToQ(b));
            k.lblWartKoszt->setText(ToQ(c));
        }
    } zapisz{*this, poz, grupy, koszt};
    TWermat2* k = Kosztorys();
    if (!k || !wiersze_) return;
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    wiersze_->RodzajWiersza(Row, r, o);
    TPozycja* p = r == rwGrupa || r == rwNagKoszt ? nullptr : wiersze_->PozycjaWiersza(Row);
    TGrupa* g = p ? &p->Grupa() : r == rwGrupa ? static_cast<TGrupa*>(o) : nullptr;
    poz = TekstWartosci(p ? &p->WartosciPoz() : nullptr);
    grupy = TekstWartosci(g ? &g->Wartosci().WartosciPozRazem() : nullptr);
    koszt = TekstWartosci(&k->Wartosci().WartosciPozRazem());
}

void TKosztorys::pDolnyKosResize() {
    bAktTES->move(pDolnyKos->width() - bAktTES->width() - 4, 0);
    QLabel* const etykiety[6] = {lblWPoz, lblWartPoz, lblWGr, lblWartGrupy, lblWKoszt, lblWartKoszt};
    std::array<int, 6> szer{};
    for (std::size_t i = 0; i < 6; ++i) szer[i] = etykiety[i]->width();
    const std::array<int, 6> x = UkladWartosci(bAktTES->x(), szer);
    for (std::size_t i = 0; i < 6; ++i) etykiety[i]->move(x[i], (pDolnyKos->height() - etykiety[i]->height()) / 2);
}

void TKosztorys::bAktTESClick() {
    TWermat2* k = Kosztorys();
    if (!k || !OknoDostepne("TKosztTES") || !UslugiKosztorysu().OtworzOkno) return;
    TGrupa* g = wiersze_->GrupaWiersza(grid->Row());
    if (!g) return;
    std::string tekst = g->getSymbolPelny();
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    wiersze_->RodzajWiersza(grid->Row(), r, o);
    if (g->GlebokoscPodgrup() > 0 && r != rwGrupa && wiersze_->PozycjaWiersza(grid->Row())) tekst += ".xx";
    TLurForm* f = UslugiKosztorysu().OtworzOkno("TKosztTES", this);
    if (!f) return;
    f->setProperty("symbolGrupy", ToQ(tekst));
    try {
        f->show();
    } catch (...) {
        delete f;
        throw;
    }
}

// ---------------------------------------------------------------- print mode

void TKosztorys::UstawTypyWydruku() {
    QSignalBlocker bez(cTypWydruku);
    cTypWydruku->clear();
    if (!JestWermat()) return;
    TWermat2& k = WermatMgr->getWermat();
    const bool przedmiar = k.getTrybPrzedmiar();
    for (const TTypWydruku& t : TypyWydruku(przedmiar, k.JestTradycyjny())) cTypWydruku->addItem(ToQ(t.Nazwa), t.Kod);
    cTypWydruku->setCurrentIndex(WybranyTypWydruku(k.ParamWydruku(), przedmiar, k.JestTradycyjny()));
}

void TKosztorys::pDrukujZarazClick() {
    DrukujZaraz = !DrukujZaraz;
    pDrukujZaraz->update();
}

}  // namespace lurax
