// The page editor's blocks on the page: their panels, pointing and selecting, dragging and
// widening with the page's own drag (a child panel has no frame of the window system), grid
// snapping and push-down, painting, cursors, the block button bar, deleting and Tab.
#include "print/qt/editor/uEdytorStrony_Bloki.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "engine/Wermat2.h"
#include "print/BlokiDanych.h"
#include "print/EdytorBloku.h"
#include "print/EdytorStrony.h"
#include "print/Szablony_Types.h"
#include "print/qt/Odtwarzacz.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace lurax {

namespace {

// A block's panel as the block list sees it. The panel is a child of the page; it goes with
// its block.
class TPanelBloku final : public IPanelBloku {
public:
    explicit TPanelBloku(TPanelEx* p) : p_(p) {}
    ~TPanelBloku() override {
        if (!p_) return;
        p_->hide();
        // The panel may be the one whose event removes its block.
        p_->deleteLater();
    }
    TProstokat Granice() const override {
        if (!p_) return {};
        const QRect g = p_->geometry();
        return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    }
    void UstawGranice(const TProstokat& r) override {
        if (p_) p_->setGeometry(r.Left, r.Top, r.Szerokosc(), r.Wysokosc());
    }
    void Odswiez() override {
        if (p_) p_->update();
    }
    TPanelEx* Panel() const { return p_; }

private:
    QPointer<TPanelEx> p_;
};

QRect Rect(const TProstokat& r) { return {r.Left, r.Top, r.Szerokosc(), r.Wysokosc()}; }

int KodStrefy(TStrefaBloku s) {
    switch (s) {
        case TStrefaBloku::Lewa: return htLeft;
        case TStrefaBloku::Prawa: return htRight;
        default: return htCaption;
    }
}

bool Przesuwalny(int strefa) { return strefa == htCaption || strefa == htLeft || strefa == htRight; }

}  // namespace

TPanelEx* TEdytorStronyBloki::PanelBloku(const recBlok& blok) const {
    const auto* p = dynamic_cast<const TPanelBloku*>(blok.Panel.get());
    return p ? p->Panel() : nullptr;
}

recBlok* TEdytorStronyBloki::BlokPanelu(const QObject* panel) {
    if (!panel) return nullptr;
    for (int i = 0; i < d_.Bloki->Ilosc(); ++i)
        if (PanelBloku(d_.Bloki->Blok(i)) == panel) return &d_.Bloki->Blok(i);
    return nullptr;
}

void TEdytorStronyBloki::Zapomnij() { fOstatniPanel = nullptr; }

TPanelEx* TEdytorStronyBloki::NowyPanel(recBlok& blok, const QRect& granice) {
    auto* p = new TPanelEx(pTlo);
    // Named by the kind, so the window probe can point at a block of the page.
    p->setObjectName(QString("blok%1").arg(blok.Rodzaj));
    blok.Panel = std::make_unique<TPanelBloku>(p);
    p->hide();
    p->setGeometry(granice);
    p->SetColor(clWhite);
    p->SetBevelOuter(bvNone);
    p->SetBevelInner(bvNone);
    p->SetBorderWidth(0);
    p->setMouseTracking(true);
    p->setFocusPolicy(Qt::ClickFocus);
    p->OnHitTest = [this](QObject* s, int x, int y, int& wynik) { WskazBlok(static_cast<TPanelEx*>(s), x, y, wynik); };
    p->OnSetCursor = [this](QObject* s, int strefa, Qt::CursorShape& k, bool& w) {
        KursorBloku(static_cast<TPanelEx*>(s), strefa, k, w);
    };
    p->OnPanelMove = [this](QObject* s, QRect& r) { RuchBloku(static_cast<TPanelEx*>(s), r); };
    p->OnExitSizeMove = [this](QObject* s) { KoniecRuchu(static_cast<TPanelEx*>(s)); };
    p->OnNCLMouseDblClk = [this](QObject*) {
        if (btnEdytuj->isVisible() && btnEdytuj->isEnabled()) okno_.EdytujBlok();
    };
    p->OnBeforePaint = [this](QObject* s, QPainter& c, bool& d) { RysujPanel(static_cast<TPanelEx*>(s), c, d); };
    p->OnEraseBkgnd = [this](QObject* s, bool& wymaz) {
        const recBlok* b = BlokPanelu(s);
        wymaz = b && b->BrakDanychBloku;
    };
    p->installEventFilter(fFiltr);
    p->raise();
    PanelButtons->raise();
    return p;
}

// ---- Pointing and selecting

void TEdytorStronyBloki::WskazBlok(TPanelEx* panel, int x, int, int& wynik) {
    if (okno_.ListaCzcionekRozwinieta() || okno_.EdycjaBlokow() || okno_.WstawianieBlokow()) return;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return;
    recBlok* blok = BlokPanelu(panel);
    if (!blok) return;
    wynik = KodStrefy(StrefaBloku(x, panel->width()));
    recBlok* zaznaczony = d_.Bloki->Zaznaczony();
    if (blok == zaznaczony && wynik != htCaption) return;
    panel->raise();
    PanelButtons->raise();
    if (TPanelEx* p = zaznaczony ? PanelBloku(*zaznaczony) : nullptr)
        p->SetMinWidth(MinimalnaSzerokoscBloku(zaznaczony->Rodzaj));
    // A new free text left unconfirmed goes as soon as another block is pointed at.
    if (zaznaczony && zaznaczony != blok && zaznaczony->Rodzaj == kBlokTekst && zaznaczony->BrakDanychBloku) {
        UsunBlokZeStrony(*zaznaczony);
        zaznaczony = nullptr;
    }
    d_.Bloki->OdznaczWszystkie();
    blok->Zaznaczony = true;
    if (TPanelEx* p = zaznaczony ? PanelBloku(*zaznaczony) : nullptr) p->update();
    const bool belka = PanelButtons->isVisible() || blok->Rodzaj == kBlokStempel || blok->Rodzaj == kBlokMiejsce;
    if (panel == fOstatniPanel && panel->pos() == fOstatniaPozycja && belka) return;
    panel->update();
    UstawBelke();
    fOstatniPanel = panel;
    fOstatniaPozycja = panel->pos();
    panel->setFocus(Qt::MouseFocusReason);
}

void TEdytorStronyBloki::ZaznaczBlok(recBlok& blok) {
    d_.Bloki->OdznaczWszystkie();
    blok.Zaznaczony = true;
    d_.Bloki->OdswiezPanele(nullptr);
    UstawBelke();
    if (TPanelEx* p = PanelBloku(blok)) {
        p->raise();
        PanelButtons->raise();
        p->SetMinWidth(MinimalnaSzerokoscBloku(blok.Rodzaj));
        p->setFocus(Qt::OtherFocusReason);
        fOstatniPanel = p;
        fOstatniaPozycja = p->pos();
    }
}

void TEdytorStronyBloki::UsunBlokZeStrony(recBlok& blok) {
    if (TPanelEx* p = PanelBloku(blok)) {
        p->hide();
        if (p == fOstatniPanel) fOstatniPanel = nullptr;
    }
    PanelButtons->hide();
    d_.Bloki->UsunBlok(d_.Bloki->IndeksBloku(&blok));
}

// ---- Dragging

void TEdytorStronyBloki::RuchBloku(TPanelEx* panel, QRect& r) {
    const TProstokat t =
        OgraniczDoStrony({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, SzerokoscStrony());
    r = Rect(t);
    recBlok* blok = BlokPanelu(panel);
    if (!blok) return;
    // Marked where the block is going, not where it stood one step ago, so the frames are
    // right when the mouse stops.
    d_.Bloki->Koliduje(t, blok);
    d_.Bloki->OdswiezPanele(blok);
}

void TEdytorStronyBloki::PrzyciagnijDoSiatki(TPanelEx* panel) {
    panel->move(lurax::PrzyciagnijDoSiatki(panel->x(), panel->width(), SzerokoscStrony()), panel->y());
}

void TEdytorStronyBloki::KoniecRuchu(TPanelEx* panel) {
    PrzyciagnijDoSiatki(panel);
    d_.Bloki->UstalProstokaty();
    recBlok* blok = d_.Bloki->Zaznaczony();
    if (blok) {
        blok->Szerokosc = panel->width();
        d_.Bloki->RysujBlok(d_.Bloki->IndeksBloku(blok), false);
        if (TPanelEx* p = PanelBloku(*blok)) p->resize(blok->Szerokosc, blok->Wysokosc);
    }
    d_.Bloki->UstalProstokaty();
    d_.Bloki->OdswiezPanele(nullptr);
    if (blok && d_.Bloki->Koliduje(blok->Prostokat, blok)) d_.Bloki->Rozsun(blok);
    d_.Bloki->OdswiezPanele(nullptr);
    UstawBelke();
    okno_.ZmianaBlokow();
}

// The kit leaves moving and sizing of a child panel to its window: a press in a block's
// moving area or on a sizing edge starts the drag here, which asks the panel's events as the
// window system's move and size loop did. Heights follow the content and are never dragged.
bool TEdytorStronyBloki::MyszBloku(TPanelEx* panel, QEvent* e) {
    recBlok* blok = BlokPanelu(panel);
    // An editor panel is only widened or narrowed by its edges; the rest belongs to its fields.
    const bool edytor = panel == okno_.EdytorBlokow();
    if (!blok && !edytor) return false;
    if (edytor && e->type() == QEvent::MouseButtonPress &&
        panel->HitTest(static_cast<QMouseEvent*>(e)->position().toPoint()) == htCaption)
        return false;
    if (edytor && e->type() == QEvent::MouseButtonDblClick) return false;
    switch (e->type()) {
        case QEvent::MouseMove: return RuchMyszyBloku(panel, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonPress: return NacisniecieBloku(panel, static_cast<QMouseEvent*>(e), edytor);
        case QEvent::MouseButtonRelease: {
            if (fPrzeciagany != panel) return false;
            fPrzeciagany = nullptr;
            if (fPrzesunieto) panel->ExitSizeMove();
            fPrzesunieto = false;
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            const int strefa = panel->HitTest(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (Przesuwalny(strefa)) panel->NCLMouseDblClk();
            return true;
        }
        default: return false;
    }
}

// A drag in progress moves or sizes the panel; otherwise the cursor follows the zone.
bool TEdytorStronyBloki::RuchMyszyBloku(TPanelEx* panel, QMouseEvent* m) {
    if (fPrzeciagany == panel && (m->buttons() & Qt::LeftButton)) {
        const QPoint d = m->globalPosition().toPoint() - fStart;
        if (d.isNull() && !fPrzesunieto) return true;
        fPrzesunieto = true;
        QRect r = fStartGranice;
        if (fStrefa == htCaption) {
            r.translate(d);
            panel->Moving(r);
        } else {
            if (fStrefa == htRight) r.setRight(std::min(r.right() + d.x(), SzerokoscStrony() - 1));
            else r.setLeft(std::max(0, std::min(r.left() + d.x(), r.right())));
            r.setHeight(fStartGranice.height());
            panel->Sizing(r);
        }
        panel->setGeometry(r);
        return true;
    }
    const int strefa = panel->HitTest(m->position().toPoint());
    Qt::CursorShape k = Qt::ArrowCursor;
    if (!panel->CursorFor(strefa, k)) panel->setCursor(Qt::ArrowCursor);
    return false;
}

// A press places the block being inserted, or starts a drag in a moving or sizing zone.
bool TEdytorStronyBloki::NacisniecieBloku(TPanelEx* panel, QMouseEvent* m, bool edytor) {
    if (m->button() != Qt::LeftButton) return false;
    if (okno_.WstawianieBlokow() && !edytor) {
        const QPoint p = panel->mapTo(pTlo, m->position().toPoint());
        WstawBlok(p.x(), p.y());
        okno_.OdswiezKontrolkiBlokow();
        return true;
    }
    const int strefa = panel->HitTest(m->position().toPoint());
    if (!Przesuwalny(strefa)) return false;
    fPrzeciagany = panel;
    fStrefa = strefa;
    fStart = m->globalPosition().toPoint();
    fStartGranice = panel->geometry();
    fPrzesunieto = false;
    return true;
}

bool TEdytorStronyBloki::MyszStrony(QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseMove: KursorStrony(static_cast<QMouseEvent*>(e)->position().toPoint()); return false;
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton) return false;
            const QPoint p = m->position().toPoint();
            if (!okno_.WstawianieBlokow()) {
                // A click on the page itself starts a new free text, where text may stand.
                if (okno_.EdycjaBlokow() || pTlo->cursor().shape() == Qt::ForbiddenCursor) return false;
                d_.Bloki->UstalProstokaty();
                if (lurax::KursorStrony(*d_.Bloki, p.x(), p.y(), SzerokoscStrony(), false, false) ==
                    TKursorStrony::Zakaz)
                    return false;
                NowyTekst(p.y());
                return true;
            }
            WstawBlok(p.x(), p.y());
            okno_.OdswiezKontrolkiBlokow();
            return true;
        }
        default: return false;
    }
}

// ---- Cursors

namespace {

Qt::CursorShape Ksztalt(TKursorStrony k) {
    switch (k) {
        case TKursorStrony::Reka: return Qt::PointingHandCursor;
        case TKursorStrony::Przeciaganie: return Qt::DragMoveCursor;
        case TKursorStrony::Zakaz: return Qt::ForbiddenCursor;
        case TKursorStrony::Kreska: return Qt::IBeamCursor;
        default: return Qt::ArrowCursor;
    }
}

}  // namespace

void TEdytorStronyBloki::KursorStrony(QPoint p) {
    d_.Bloki->UstalProstokaty();
    const TKursorStrony k = lurax::KursorStrony(*d_.Bloki, p.x(), p.y(), SzerokoscStrony(), okno_.WstawianieBlokow(),
                                                okno_.RodzajDoWstawienia() >= 0);
    pTlo->setCursor(Ksztalt(k));
}

void TEdytorStronyBloki::KursorBloku(TPanelEx* panel, int strefa, Qt::CursorShape& kursor, bool& wybrany) {
    wybrany = true;
    if (okno_.WstawianieBlokow()) {
        kursor = Ksztalt(okno_.RodzajDoWstawienia() >= 0 ? TKursorStrony::Przeciaganie : TKursorStrony::Zakaz);
        return;
    }
    const recBlok* blok = BlokPanelu(panel);
    if (strefa == htLeft || strefa == htRight) kursor = Qt::SizeHorCursor;
    else if (blok && blok->Zaznaczony && strefa == htCaption) kursor = Ksztalt(TKursorStrony::Reka);
    else kursor = Qt::ArrowCursor;
}

// ---- Painting

void TEdytorStronyBloki::RysujTlo(QPainter& p) {
    static const QPixmap kropka = [] {
        QPixmap k(kKratka, kKratka);
        k.fill(ToQColor(0xE0E0E0));
        QPainter kp(&k);
        kp.setPen(ToQColor(clWindowText));
        kp.drawPoint(0, 0);
        return k;
    }();
    p.fillRect(pTlo->rect(), QBrush(kropka));
}

void TEdytorStronyBloki::RysujPanel(TPanelEx* panel, QPainter& p, bool& domyslnie) {
    domyslnie = false;
    const recBlok* b = BlokPanelu(panel);
    const QRect r = panel->rect();
    p.fillRect(r, Qt::white);
    if (!b) return;
    if (b->Obraz) OdtworzObraz(p, *b->Obraz, QRectF(1, 1, b->Obraz->Szerokosc(), b->Obraz->Wysokosc()));
    if (b->DoUsuniecia) {
        p.setPen(QPen(ToQColor(clRed), 1));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    }
    if (b->Rodzaj == kBlokMiejsce) {
        p.setPen(QPen(ToQColor(clBlue), 1));
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        return;
    }
    const TColor ramka = (b->DoUsuniecia || b->Kolizja) ? clRed : b->Zaznaczony ? clBlack : clWhite;
    p.setPen(QPen(ToQColor(ramka), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// ---- The block button bar

int TEdytorStronyBloki::SzerokoscStrony() const { return pTlo->width(); }

void TEdytorStronyBloki::Zbuduj(const TKontrolkiStrony& k) {
    Panel3 = k.Panel3;
    pTlo = k.pTlo;
    ScrollBar = k.ScrollBar;
    fFiltr = k.Filtr;
    PanelButtons = new TPanelEx(pTlo);
    PanelButtons->setObjectName("PanelButtons");
    PanelButtons->hide();
    auto przycisk = [&](const char* nazwa, const std::string& opis, int szer, auto akcja) {
        auto* b = new TLurBtn(PanelButtons);
        b->setObjectName(nazwa);
        b->SetMargines(-2);
        b->SetOpis(opis);
        b->resize(szer, 22);
        b->OnClick = [akcja](QObject*) { akcja(); };
        return b;
    };
    btnEdytuj = przycisk("btnEdytuj", "&Edytuj", 62, [this] { okno_.EdytujBlok(); });
    btnUsun = przycisk("btnUsun", "&Usuń"_cp, 56, [this] { Usun(); });
    btnZakres = przycisk("btnZakres", "&Zakres", 62, [this] { okno_.ZakresBloku(); });
    btnSymbol = przycisk("btnSymbol", "&Pokaż symbol"_cp, 104, [this] { PokazSymbol(); });
}

void TEdytorStronyBloki::UstawBelke() {
    // While a block is edited, or its rows chosen, the edit bar stands in for the block's bar.
    if (okno_.BelkaEdycji()) {
        PanelButtons->hide();
        return;
    }
    recBlok* b = d_.Bloki->Zaznaczony();
    TPanelEx* panel = b ? PanelBloku(*b) : nullptr;
    if (!panel || ((b->Rodzaj == kBlokStempel || b->Rodzaj == kBlokMiejsce) && !okno_.ProjektantBlokow())) {
        PanelButtons->hide();
        return;
    }
    const bool zakres = b->Rodzaj != kBlokTekst && (b->WierszeBloku != 0 || b->WartosciBloku != 0);
    const bool symbol = b->Rodzaj == kBlokTytul;
    int x = 3;
    for (TLurBtn* btn : {btnEdytuj, btnUsun, btnZakres, btnSymbol}) {
        const bool widoczny = (btn != btnZakres || zakres) && (btn != btnSymbol || symbol);
        btn->setVisible(widoczny);
        if (!widoczny) continue;
        btn->move(x, 2);
        x += btn->width() + 1;
    }
    if (symbol) btnSymbol->SetDown(d_.ParamWydruku && d_.ParamWydruku->getOpcja(TParamWydruku::kOpcjaSymbolKoszt));
    int szer = btnEdytuj->width() + btnUsun->width() + 7;
    if (zakres) szer += btnZakres->width() + 1;
    if (symbol) szer += btnSymbol->width() + 1;
    const QRect g = panel->geometry();
    const TProstokat r = PolozenieBelki({g.x(), g.y(), g.x() + g.width(), g.y() + g.height()}, szer, 26,
                                        SzerokoscStrony(), ScrollBar->value(), Panel3->height());
    PanelButtons->setGeometry(Rect(r));
    PanelButtons->show();
    PanelButtons->raise();
}

void TEdytorStronyBloki::PokazSymbol() {
    recBlok* b = d_.Bloki->Zaznaczony();
    if (!b || !d_.ParamWydruku) return;
    btnSymbol->SetDown(!btnSymbol->Down());
    d_.ParamWydruku->setOpcja(TParamWydruku::kOpcjaSymbolKoszt, btnSymbol->Down());
    d_.Bloki->RysujBlok(d_.Bloki->IndeksBloku(b), false);
    if (TPanelEx* p = PanelBloku(*b)) p->resize(p->width(), b->Wysokosc);
    d_.Bloki->OdswiezPanele(nullptr);
    okno_.ZmianaBlokow();
}

// ---- Deleting and Tab

void TEdytorStronyBloki::Usun() {
    recBlok* b = d_.Bloki->Zaznaczony();
    if (!b) return;
    b->DoUsuniecia = true;
    d_.Bloki->OdswiezPanele(nullptr);
    if (TPanelEx* p = PanelBloku(*b)) p->repaint();
    if (b->BrakDanychBloku || OkienkoTakNie("Na pewno?", "Czy na pewno chcesz usunąć ten blok?"_cp)) {
        UsunBlokZeStrony(*b);
        okno_.WlaczWstawianie();
        okno_.ZmianaBlokow();
        FokusNaStronie();
    } else {
        b->DoUsuniecia = false;
        d_.Bloki->OdswiezPanele(nullptr);
    }
}

void TEdytorStronyBloki::FokusNaStronie() { pTlo->setFocus(Qt::OtherFocusReason); }

void TEdytorStronyBloki::NastepnyBlok() {
    if (okno_.EdytorBlokow() || okno_.WstawianieBlokow() || d_.Bloki->Ilosc() == 0) return;
    d_.Bloki->Sortuj();
    // With nothing selected yet (a page just opened) Tab starts at the top block, so the
    // keyboard alone reaches every block.
    recBlok* z = d_.Bloki->Zaznaczony();
    const int i = z ? d_.Bloki->IndeksBloku(z) : -1;
    recBlok& nastepny = d_.Bloki->Blok((i + 1) % d_.Bloki->Ilosc());
    // Keeps the block in view, so Tab can walk a page longer than the window.
    const int gora = nastepny.Prostokat.Top;
    if (gora < ScrollBar->value() || gora + 20 > ScrollBar->value() + Panel3->height())
        ScrollBar->setValue(std::max(0, gora - 20));
    ZaznaczBlok(nastepny);
}

// ---- Placing new blocks

void TEdytorStronyBloki::WstawBlok(int x, int y) {
    const int rodzaj = okno_.RodzajDoWstawienia();
    if (rodzaj < 0) return;
    okno_.ZwolnijRodzaj(rodzaj);
    d_.Bloki->WierszePoziomow = d_.MaskaPoziomow;
    d_.Bloki->WierszeWartosci = d_.MaskaWartosci;
    if (rodzaj == kBlokPodpis) {
        // The checks are read first: placing the first signature closes the list.
        const std::vector<int> warianty = okno_.PodpisyDoWstawienia();
        for (std::size_t k = 0; k < warianty.size(); ++k)
            PolozBlok(x + static_cast<int>(k) * kOdstepPodpisow, y, warianty[k]);
    } else {
        PolozBlok(x, y, rodzaj);
    }
    okno_.ZmianaBlokow();
}

// With no click to tell the place, a block goes at the page's left edge under the blocks on
// it, so nothing already placed moves; it is shown and takes the keyboard.
void TEdytorStronyBloki::WstawZKlawiatury() {
    d_.Bloki->UstalProstokaty();
    int dol = 0;
    for (int i = 0; i < d_.Bloki->Ilosc(); ++i) dol = std::max(dol, d_.Bloki->Blok(i).Prostokat.Bottom);
    WstawBlok(0, (dol / kKratka + 1) * kKratka);
    recBlok* b = d_.Bloki->Zaznaczony();
    if (!b) return FokusNaStronie();
    const int gora = b->Prostokat.Top;
    if (gora < ScrollBar->value() || gora + 20 > ScrollBar->value() + Panel3->height())
        ScrollBar->setValue(std::max(0, gora - 20));
    ZaznaczBlok(*b);
}

void TEdytorStronyBloki::PolozBlok(int x, int y, int wariant) {
    if (x == -1) x = 1;
    if (y == -1) y = 1;
    const int rodzaj = wariant >= 100 ? kBlokPodpis : wariant;
    const TRodzajWstawiany* opis = RodzajWstawiany(rodzaj);
    if (!opis) return;
    d_.Bloki->OdznaczWszystkie();
    recBlok& b = d_.Bloki->DodajBlok();
    TPanelEx* panel = NowyPanel(b, {x, y, 1, 1});
    b.Zaznaczony = true;
    b.Rodzaj = rodzaj;
    b.RodzajNowy = wariant;
    b.Szerokosc = opis->Szerokosc;
    // The rows chosen under the button are what the printout shows as well: a block placed
    // with rows the template's switches then left out would print other rows than it shows.
    if (rodzaj == kBlokPoziomy) {
        b.WierszeBloku = d_.MaskaPoziomow;
        UstawMaskePoziomow(*d_.Szablon, d_.MaskaPoziomow);
    }
    if (rodzaj == kBlokWartosci) {
        b.WartosciBloku = d_.MaskaWartosci;
        UstawMaskeWartosci(*d_.Szablon, d_.MaskaWartosci);
    }
    b.CzcionkaOpisu = opis->CzcionkaOpisu;
    b.CzcionkaWartosci = opis->CzcionkaWartosci;
    if (rodzaj == kBlokCPV) b.Tekst = "CPV:";
    d_.Bloki->RysujBlok(d_.Bloki->IndeksBloku(&b), false);
    panel->resize(b.Szerokosc, b.Wysokosc);
    panel->SetMinWidth(MinimalnaSzerokoscBloku(rodzaj));
    panel->show();
    if (panel->x() + b.Szerokosc > kPrawaNowego) panel->move(kPrawaNowego - b.Szerokosc, panel->y());
    d_.Bloki->OdswiezPanele(nullptr);
    UstawBelke();
    okno_.WlaczWstawianie();
    okno_.ZamknijWstawianieBlokow();
    PrzyciagnijDoSiatki(panel);
    d_.Bloki->UstalProstokaty();
    if (d_.Bloki->Koliduje(b.Prostokat, &b)) d_.Bloki->Rozsun(&b);
    d_.Bloki->OdswiezPanele(nullptr);
    UstawBelke();
    fOstatniPanel = panel;
    fOstatniaPozycja = panel->pos();
}

// ---- A new free text, by a click on the page

void TEdytorStronyBloki::NowyTekst(int y) {
    d_.Bloki->UsunPusty();
    d_.Bloki->OdznaczWszystkie();
    recBlok& b = d_.Bloki->DodajBlok();
    TPanelEx* panel = NowyPanel(b, {0, y, kSzerokoscNowegoTekstu, 25});
    b.Rodzaj = kBlokTekst;
    b.RodzajNowy = kBlokTekst;
    b.Szerokosc = kSzerokoscNowegoTekstu;
    b.Wysokosc = 25;
    b.CzcionkaWartosci.Kolor = 0;
    b.CzcionkaWartosci.Rozmiar = 12;
    b.CzcionkaWartosci.Styl = 0;
    PrzyciagnijDoSiatki(panel);
    panel->SetMinWidth(MinimalnaSzerokoscBloku(kBlokTekst));
    panel->show();
    b.BrakDanychBloku = true;
    b.Zaznaczony = true;
    d_.Bloki->UstalProstokaty();
    UstawBelke();
    fOstatniPanel = panel;
    fOstatniaPozycja = panel->pos();
    okno_.EdytujBlok();
}

}  // namespace lurax
