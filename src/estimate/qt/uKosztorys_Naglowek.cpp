// The estimate window's grid header (column titles per header mode, sizing, the default
// layout button, the settlement periods band and its menu), the bottom values panel with
// the composite elements button, the printout types of print mode and the print-at-once box.
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Przyciski.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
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
#include "ui/uLurForm.h"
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
    // Runs before the panel handles its own resize, but the panel's geometry is already the new
    // one. The event is passed on, so the panel still gets it. The parent given to the constructor
    // owns the filter.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

// The event is delivered before the call returns, so it can live on the stack. Only the press is
// sent, with no release.
void WyslijKlawisz(QWidget* w, int key) {
    QKeyEvent wcisniety(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &wcisniety);
}

}  // namespace

// Needs the controls in the model's `K` to be built. The handlers capture `this`, so the part must
// live as long as these controls can fire. Call it once: the handlers would merely be replaced,
// but each call installs a further resize filter.
void TKosztorysNaglowek::Podlacz() {
    TGridHeader& h = *m_.K.gridHdr;
    h.SetButtons(true);
    h.ColSizing = true;
    h.OnColSizeStart = [this](QObject*, int col) { KolumnaOd(col); };
    h.OnColSizeStop = [this](QObject*, int col) { KolumnaDo(col); };
    h.OnPaintCol = [this](QObject*, int col, QPainter& p, QRect r) { RysujKolumne(col, p, r); };
    h.OnMouseDown = [this](QObject*, Qt::MouseButton b, TShiftState, int x, int y) {
        if (b == Qt::LeftButton) MyszWcisnieta(x, y);
    };
    h.OnMouseMove = [this](QObject*, TShiftState, int x, int y) { MyszRuch(x, y); };
    h.OnDblClick = [this](QObject*) { DomyslnyUklad(); };
    // The header's first and last buttons go to the grid as Home and End, so the grid's own key
    // handling does the moving.
    h.OnBtnFirst = [this](QObject*) { WyslijKlawisz(m_.K.grid, Qt::Key_Home); };
    h.OnBtnLast = [this](QObject*) { WyslijKlawisz(m_.K.grid, Qt::Key_End); };
    // The selection asks before it moves: the window follows once the grid stands on the row.
    m_.K.grid->OnSelectCell = [this](QObject*, int, int, bool&) {
        // Several selection changes before the event loop runs again give one notice: moves to
        // rows 5, 6 and 7 in one handler end in a single `ZmianaWiersza(7)`, because the row is
        // read when the timer fires.
        if (zmianaWierszaCzeka_) return;
        zmianaWierszaCzeka_ = true;
        // The form is the timer's context, so a pending notice is dropped when the form is
        // destroyed.
        QTimer::singleShot(0, &m_.Forma, [this] {
            // Cleared before the listeners run, so a selection they change themselves schedules
            // its own notice.
            zmianaWierszaCzeka_ = false;
            m_.ZmianaWiersza(m_.K.grid->Row());
        });
    };
    m_.K.bAktTES->OnClick = [this](QObject*) { ElementyScalone(); };
    m_.K.pDolnyKos->installEventFilter(new TPrzyRozmiarze(&m_.Forma, [this] { UkladPaneluWartosci(); }));
    m_.K.pDrukujZaraz->OnClick = [this](QObject*) { PrzelaczDrukujZaraz(); };
    m_.K.pDrukujZaraz->OnMouseEnter = [this](QObject*) { m_.K.pDrukujZaraz->SetBevelOuter(bvRaised); };
    m_.K.pDrukujZaraz->OnMouseLeave = [this](QObject*) { m_.K.pDrukujZaraz->SetBevelOuter(bvNone); };
    m_.K.pDrukujZaraz->SetBevelOuter(bvNone);
    m_.K.pDrukujZaraz->setCursor(Qt::PointingHandCursor);
    m_.K.pDrukujZaraz->OnAfterPaint = [this](QObject*, QPainter& p) {
        const QRect r = m_.K.pDrukujZaraz->rect();
        // The flat state draws its own one-pixel frame in the hint bar's window colour; under the
        // mouse the raised bevel takes its place.
        if (m_.K.pDrukujZaraz->BevelOuter() == bvNone) {
            p.setPen(m_.Forma.hb->palette().color(QPalette::Window));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        p.fillRect(r.adjusted(4, 4, -4, -4), ToQColor(m_.K.pDrukujZaraz->Color()));
        // The filled square is the box itself. The mark over it is drawn from the model's flag, so
        // whoever changes the flag needs a repaint to show it.
        if (!m_.DrukujZaraz) return;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ToQColor(m_.K.pDrukujZaraz->FontColor()));
        p.drawText(r.adjusted(1, 1, 0, 0), Qt::AlignCenter, SymbolText(TSymbolFace::Marlett, "a"));
    };
}

// ---------------------------------------------------------------- the header

bool TKosztorysNaglowek::JestWermat() const {
    TWermatMgr* m = m_.WermatMgr.get();
    return m && m->JestWermat();
}

// The header's `tag` property holds the mode last written, 0 standing for none. Mode -1 rewrites
// the columns in the current mode, or in 2 when there is none: tag 1 gives 1, tag 0 gives 2. An
// explicit mode equal to the tag returns early, though the height has been set by then. Without
// the rows part nothing happens.
void TKosztorysNaglowek::UstawNaglowek(int Mode) {
    if (!m_.Wiersze) return;
    // A settlement window gets the taller header because `RysujKolumne` draws the periods band in
    // its upper part.
    m_.K.gridHdr->resize(m_.K.gridHdr->width(), m_.Rozliczanie ? 36 : 22);
    const int biezacy = m_.K.gridHdr->property("tag").toInt();
    if (Mode == -1) Mode = biezacy ? biezacy : 2;
    else if (Mode == biezacy) return;
    // `StrefaNaglowka`, `MyszRuch`, `KolumnaDo` and `RysujKolumne` take the mode from this
    // property, so it must agree with the columns set below.
    m_.K.gridHdr->setProperty("tag", Mode);
    const TKosztWymiary& w = m_.Wiersze->Wymiary();
    TStanNaglowka s;
    s.Tryb = Mode;
    for (int i = 0; i < 10; ++i)
        s.Szerokosci[static_cast<std::size_t>(i)] = Mode == 1 ? w.SzerokoscKolumny1(i) : w.SzerokoscKolumny2(i);
    s.Rozliczanie = m_.Rozliczanie;
    s.UkladOkresow = w.UkladOkresow();
    if (TWermat2* k = m_.Kosztorys()) {
        s.JestKosztorys = true;
        const TOkresyRozl& o = k->OkresyRozl();
        // Periods are numbered from 1. With no current period the names stay empty and
        // `JestPoprzedni` keeps its default.
        if (o.Aktualny() > 0) {
            s.Okres = o.getNazwaAktualnego();
            s.Poprzedni = o.getNazwaPoprzedniego();
            s.JestPoprzedni = o.getPoprzedni(o.Aktualny()) > 0;
        }
    }
    const TKolumnyNaglowka k = KolumnyNaglowka(s);
    m_.K.gridHdr->SetColumns(k.Linie);
    m_.K.gridHdr->SetColAutoSize(k.AutoSize);
    m_.K.gridHdr->FitColumns();
    m_.K.gridHdr->update();
}

void TKosztorysNaglowek::OdswiezNaglowek() {
    if (!m_.Wiersze) return;
    // The widths of the layout changed under the same header mode: the columns are written anew.
    m_.K.gridHdr->setProperty("tag", 0);
    // With the tag at 0, mode 1 or 2 differs from it and cannot return early. The mode has to come
    // from the rows part: passing -1 here would give 2 whatever was shown before.
    UstawNaglowek(m_.Wiersze->TrybNaglowka());
}

// Collects the header's state and leaves the geometry to the free function of the same name, which
// needs its namespace because this method hides it. `MyszWcisnieta` takes 1 as the default layout
// button and 2 as the periods menu; 0 is no zone. Without the rows part both layout flags are
// false.
int TKosztorysNaglowek::StrefaNaglowka(int X, int Y) const {
    TStrefyNaglowka s;
    s.Rozliczanie = m_.Rozliczanie;
    s.UkladOkresow = m_.Wiersze && m_.Wiersze->Wymiary().UkladOkresow();
    s.Tryb = m_.K.gridHdr->property("tag").toInt();
    s.SzerokoscKolumn = m_.K.gridHdr->GetTotalWidth();
    s.Wysokosc = m_.K.gridHdr->height();
    s.WlasneSzerokosci = m_.Wiersze && m_.Wiersze->Wymiary().WlasneSzerokosci();
    s.SzerokoscKolumny0 = m_.K.gridHdr->GetColWidth(0);
    return lurax::StrefaNaglowka(s, X, Y);
}

void TKosztorysNaglowek::KolumnaOd(int col) {
    // The exception is how the start of a drag is refused. `MyszRuch` asks the same question to
    // show a plain arrow over a border that cannot be moved.
    if (!MoznaZmieniacKolumne(m_.K.gridHdr->property("tag").toInt(), col)) throw EAbort();
}

void TKosztorysNaglowek::KolumnaDo(int col) {
    TKosztWymiary& w = m_.Wiersze->Wymiary();
    const int mode = m_.K.gridHdr->property("tag").toInt();
    // The layout stores one pixel more than the header reports, so a header column of 79 is kept
    // as 80. Mode 1 has its own set of widths; any other mode writes the second set.
    if (mode == 1) w.ZmienKolumne1(col, m_.K.gridHdr->GetColWidth(col) + 1);
    else w.ZmienKolumne2(col, m_.K.gridHdr->GetColWidth(col) + 1);
    // The header reads its widths back from the layout, so it shows what the layout accepted, and
    // the grid is then redrawn with the same widths.
    OdswiezNaglowek();
    m_.K.grid->InvalidateGrid();
    przyciski_.Ustaw(m_.K.grid->Row());
}

void TKosztorysNaglowek::MyszRuch(int x, int y) {
    const int strefa = StrefaNaglowka(x, y);
    const int mode = m_.K.gridHdr->property("tag").toInt();
    const int brzeg = m_.K.gridHdr->ColBorderAt(x);
    // A zone wins over a column border. Over a movable border or plain column neither the cursor
    // nor `KeepCursor` is touched here, which leaves the shape to the header.
    if (strefa) {
        m_.K.gridHdr->setCursor(Qt::PointingHandCursor);
        m_.K.gridHdr->KeepCursor = true;
    } else if (brzeg >= 0 && !MoznaZmieniacKolumne(mode, brzeg)) {
        m_.K.gridHdr->setCursor(Qt::ArrowCursor);
        m_.K.gridHdr->KeepCursor = true;
    }
    const std::string podp = PodpowiedzStrefy(strefa);
    m_.K.gridHdr->setToolTip(ToQ(podp));
    // An empty tool tip does not take down one already on the screen, so leaving a zone hides it
    // explicitly.
    if (podp.empty()) QToolTip::hideText();
}

void TKosztorysNaglowek::MyszWcisnieta(int x, int y) {
    const int strefa = StrefaNaglowka(x, y);
    if (strefa == 1) DomyslnyUklad();
    else if (strefa == 2) MenuOkresow();
}

// Reached from a double click on the header and from a press in zone 1. The layout changes first,
// since the header, the grid and the buttons are then brought into line with it.
void TKosztorysNaglowek::DomyslnyUklad() {
    if (!m_.Wiersze) return;
    m_.Wiersze->UstawUklad(true);
    OdswiezNaglowek();
    m_.K.grid->InvalidateGrid();
    przyciski_.Ustaw(m_.K.grid->Row());
}

void TKosztorysNaglowek::RysujKolumne(int col, QPainter& p, QRect r) {
    // The glyph shows only while the layout has widths of its own; the same flag and this column's
    // width go into the zone test of `StrefaNaglowka`.
    if (col == 0 && m_.Wiersze && m_.Wiersze->Wymiary().WlasneSzerokosci()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(ToQColor(m_.K.gridHdr->TextColor()));
        const QRect pole(r.center().x() - 8, r.center().y() - 8, 16, 16);
        p.drawText(pole, Qt::AlignCenter, SymbolText(TSymbolFace::Wingdings, "\xF3"));
    }
    // The band belongs to header mode 2 of a settlement window with the periods layout; in other
    // cases the columns keep their plain look.
    const bool okresy = m_.Rozliczanie && m_.Wiersze && m_.Wiersze->Wymiary().UkladOkresow() &&
                        m_.K.gridHdr->property("tag").toInt() == 2;
    if (!okresy || col != 9) return;
    // The band spans columns 7-9; it is drawn over them once the last one is painted.
    const int lewa = m_.K.gridHdr->ColRect(7).Left, prawa = m_.K.gridHdr->ColRect(9).Right;
    // The fill covers rows 3 to 17, with light lines at 1, 2 and 19 and a dark one at 18. In a
    // header 36 high, rows 20 and below keep what the columns painted.
    const int gora = 3, dol = 18;
    p.fillRect(QRect(lewa, gora, prawa - lewa, dol - gora), ToQColor(m_.K.gridHdr->Color()));
    p.setPen(ToQColor(m_.K.gridHdr->ColorLight()));
    p.drawLine(lewa, gora - 2, prawa, gora - 2);
    p.drawLine(lewa, gora - 1, prawa, gora - 1);
    p.drawLine(lewa, dol + 1, prawa, dol + 1);
    p.setPen(ToQColor(m_.K.gridHdr->ColorDark()));
    p.drawLine(lewa, dol, prawa, dol);
    p.setPen(ToQColor(m_.K.gridHdr->TextColor()));
    p.setFont(m_.K.gridHdr->font());
    p.drawText(QRect(lewa, gora, prawa - lewa, dol - gora), Qt::AlignCenter, QStringLiteral("W Y K O N A N I E"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(prawa - 25, gora - 3 + 1, 18, 18), Qt::AlignCenter, SymbolText(TSymbolFace::Marlett, "u"));
}

// ---------------------------------------------------------------- settlement periods

QMenu* TKosztorysNaglowek::BudujMenuOkresow() {
    // The menu is built afresh on each call, so names, the check mark and the enabled state match
    // the estimate of that moment. A pointer from an earlier call is no longer valid afterwards.
    // Without an estimate the result is an empty menu, not null.
    delete menuOkresow_;
    menuOkresow_ = new QMenu(&m_.Forma);
    TWermat2* k = m_.Kosztorys();
    if (!k) return menuOkresow_;
    TOkresyRozl& o = k->OkresyRozl();
    // In review mode the periods can still be read in the menu, but not switched, added or
    // renamed.
    const bool wolno = !k->TrybPrzegladania();
    // The actions capture this by value because the menu outlives the call that builds it.
    auto poZmianie = [this] { OdswiezNaglowek(); };
    // Periods count from 1, and the same number goes to `setAktualny`.
    for (int i = 1; i <= o.GetCount(); ++i) {
        QAction* a = menuOkresow_->addAction(ToQ(o.getNazwa(i)));
        a->setCheckable(true);
        a->setChecked(i == o.Aktualny());
        a->setEnabled(wolno);
        QObject::connect(a, &QAction::triggered, &m_.Forma, [this, i, poZmianie] {
            // The estimate is fetched again when the action fires instead of keeping `k`, since
            // the menu stays open after this method has returned.
            if (TWermat2* kk = m_.Kosztorys()) kk->OkresyRozl().setAktualny(i);
            poZmianie();
        });
    }
    menuOkresow_->addSeparator();
    QAction* nowy = menuOkresow_->addAction(ToQ("Nowy okres"));
    QAction* zmien = menuOkresow_->addAction(ToQ("Zmień nazwę"_cpv));
    nowy->setEnabled(wolno);
    zmien->setEnabled(wolno);
    QObject::connect(nowy, &QAction::triggered, &m_.Forma, [this] { NowyOkresRozliczeniowy(); });
    QObject::connect(zmien, &QAction::triggered, &m_.Forma, [this, poZmianie] {
        TWermat2* kk = m_.Kosztorys();
        if (!kk) return;
        TOkresyRozl& ok = kk->OkresyRozl();
        // The dialog edits a copy, so cancelling leaves the period's name as it was.
        std::string nazwa = ok.getNazwaAktualnego();
        if (!XEdytujTekst("Zmiana nazwy okresu rozliczeniowego", "Nazwa okresu: ", nazwa)) return;
        ok.setNazwaAktualnego(nazwa);
        poZmianie();
    });
    return menuOkresow_;
}

// True means a period was added; no estimate, review mode or a cancelled dialog gives false and
// changes nothing. Review mode is tested here too, so the method does not depend on the menu's
// disabled action. The dialog starts with the name from `NowaNazwa`, and its title names the
// current period as the one being closed.
bool TKosztorysNaglowek::NowyOkresRozliczeniowy() {
    TWermat2* k = m_.Kosztorys();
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

void TKosztorysNaglowek::MenuOkresow() {
    QMenu* m = BudujMenuOkresow();
    const TGridRect r = m_.K.gridHdr->ColRect(9);
    const QPoint prawyDol = m_.K.gridHdr->mapToGlobal(QPoint(r.Right + 3, r.Bottom + 3));
    // The menu's right edge is aligned with the last column: with `prawyDol.x()` at 900 and a menu
    // 160 wide it opens at 740. `popup` returns at once, so the menu must be kept in a member.
    m->popup(QPoint(prawyDol.x() - m->sizeHint().width(), prawyDol.y()));
}

// ---------------------------------------------------------------- the values panel

void TKosztorysNaglowek::PokazWartosci(int Row) {
    // Declared before `zapisz`, so the strings still exist when its destructor writes them.
    // Returning early leaves them empty, which clears the three labels.
    std::string poz, grupy, koszt;
    // The labels show what was found even when a value cannot be read.
    struct TZapisz {
        const TKontrolkiKosztorysu& k;
        std::string &a, &b, &c;
        ~TZapisz() {
            k.lblWartPoz->setText(ToQ(a));
            k.lblWartGrupy->setText(ToQ(b));
            k.lblWartKoszt->setText(ToQ(c));
        }
    } zapisz{m_.K, poz, grupy, koszt};
    TWermat2* k = m_.Kosztorys();
    if (!k || !m_.Wiersze) return;
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    m_.Wiersze->RodzajWiersza(Row, r, o);
    // A group row and the estimate's header row have no position of their own. For other rows the
    // group is that of the position; a group row supplies itself. On the header row both pointers
    // are null and only the estimate's total has values to show.
    TPozycja* p = r == rwGrupa || r == rwNagKoszt ? nullptr : m_.Wiersze->PozycjaWiersza(Row);
    TGrupa* g = p ? &p->Grupa() : r == rwGrupa ? static_cast<TGrupa*>(o) : nullptr;
    poz = TekstWartosci(p ? &p->WartosciPoz() : nullptr);
    grupy = TekstWartosci(g ? &g->Wartosci().WartosciPozRazem() : nullptr);
    koszt = TekstWartosci(&k->Wartosci().WartosciPozRazem());
}

void TKosztorysNaglowek::UkladPaneluWartosci() {
    // The button is pinned 4 pixels from the right edge first, because its new x is what
    // `UkladWartosci` gets for placing the labels.
    m_.K.bAktTES->move(m_.K.pDolnyKos->width() - m_.K.bAktTES->width() - 4, 0);
    // Captions and values alternate from left to right; the widths and the returned positions use
    // the same indexes, so a change of order here moves the labels.
    QLabel* const etykiety[6] = {m_.K.lblWPoz,      m_.K.lblWartPoz, m_.K.lblWGr,
                                 m_.K.lblWartGrupy, m_.K.lblWKoszt,  m_.K.lblWartKoszt};
    std::array<int, 6> szer{};
    for (std::size_t i = 0; i < 6; ++i) szer[i] = etykiety[i]->width();
    const std::array<int, 6> x = UkladWartosci(m_.K.bAktTES->x(), szer);
    // Each label is centred by its own height: 14 in a panel of 24 lands at y 5.
    for (std::size_t i = 0; i < 6; ++i) etykiety[i]->move(x[i], (m_.K.pDolnyKos->height() - etykiety[i]->height()) / 2);
}

void TKosztorysNaglowek::ElementyScalone() {
    TWermat2* k = m_.Kosztorys();
    // Does nothing when the window class is not available or no service for opening windows is
    // set, so the call below has a target.
    if (!k || !KlasaOknaDostepna("TKosztTES") || !UslugiKosztorysu().OtworzOkno) return;
    // The header row belongs to no group: the table opens at its first line.
    std::string tekst;
    if (TGrupa* g = m_.Wiersze->GrupaWiersza(m_.K.grid->Row())) {
        tekst = g->getSymbolPelny();
        TRodzajWiersza r;
        TWermatObj* o = nullptr;
        m_.Wiersze->RodzajWiersza(m_.K.grid->Row(), r, o);
        // A position lying in a group that also has subgroups gets the suffix: group "2.1" becomes
        // "2.1.xx". On the group's own row, or in a group without subgroups, the symbol stays
        // "2.1".
        if (g->GlebokoscPodgrup() > 0 && r != rwGrupa && m_.Wiersze->PozycjaWiersza(m_.K.grid->Row())) tekst += ".xx";
    }
    TLurForm* f = UslugiKosztorysu().OtworzOkno("TKosztTES", &m_.Forma);
    if (!f) return;
    // Set before `show`, so the group's symbol is in place when the window first appears.
    f->setProperty("symbolGrupy", ToQ(tekst));
    try {
        f->show();
    } catch (...) {
        // A window that fails while showing is destroyed here and the error goes on to the caller.
        delete f;
        throw;
    }
}

// ---------------------------------------------------------------- print mode

void TKosztorysNaglowek::UstawTypyWydruku() {
    // Clearing, filling and selecting would each signal a change of index; blocked, they are not
    // taken for the user's choice. The block ends on every return.
    QSignalBlocker bez(m_.K.cTypWydruku);
    m_.K.cTypWydruku->clear();
    // Without an estimate the list stays empty.
    if (!JestWermat()) return;
    TWermat2& k = m_.WermatMgr.get()->getWermat();
    const bool przedmiar = k.getTrybPrzedmiar();
    for (const TTypWydruku& t : TypyWydruku(przedmiar, k.JestTradycyjny()))
        m_.K.cTypWydruku->addItem(ToQ(t.Nazwa), t.Kod);
    // The index has to be worked out with the same two flags as the list above, otherwise it could
    // point at another type.
    m_.K.cTypWydruku->setCurrentIndex(WybranyTypWydruku(k.ParamWydruku(), przedmiar, k.JestTradycyjny()));
}

void TKosztorysNaglowek::PrzelaczDrukujZaraz() {
    m_.DrukujZaraz = !m_.DrukujZaraz;
    // The flag alone does not change the picture; the repaint runs the `OnAfterPaint` handler that
    // draws the mark.
    m_.K.pDrukujZaraz->update();
}

bool TKosztorysNaglowek::DrukujZaraz() const { return m_.DrukujZaraz; }

// Sets the flag without a repaint, so the box shows it the next time it is painted.
void TKosztorysNaglowek::UstawDrukujZaraz(bool zaraz) { m_.DrukujZaraz = zaraz; }

}  // namespace lurax
