/*
 * Paints the start panel and turns mouse input on it into main-menu actions. The constructor makes
 * one TElement per entry of ElementyPanelu(); Rozmiesc() then computes the layout, places the
 * items and redraws the cached background, which paintEvent() combines with the visible items.
 * Mouse events go through ElementPod() to NaElement() for hover and to Wykonaj() for clicks, while
 * podmenu_ and stan_ decide what is shown. PodlaczPanelStartowy() sets the callbacks; one left
 * unset falls back to a default or does nothing.
 */
#include "shell/uMainFormMenu.h"

#include "core/CpLiteral.h"
#include "platform/CodePage.h"
#include "shell/Ustawienia.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "ui/bajery.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace lurax {

namespace {

constexpr TColor kGoracy = 0x3030C0, kPrzycisk = 0x90D0E0, kSzary = 0x808080, kWersja = 0x424082;

// The picture behind the items, drawn at the design size: headings over the item columns
// and the program's name, on a light paper tone.
QImage ObrazProjektu() {
    QImage img(kProjektSzer, kProjektWys, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, kProjektWys);
    g.setColorAt(0, QColor(246, 242, 230));
    g.setColorAt(1, QColor(214, 226, 238));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(66, 64, 130));
    p.setFont(VclFont("Tahoma", 15, fsBold));
    const struct {
        int x, y;
        const char* napis;
    } naglowki[] = {{34, 22, "KOSZTORYSY"}, {199, 22, "ROZLICZENIA"},   {199, 150, "INWESTYCJE"}, {364, 22, "NORMY"},
                    {529, 22, "CENNIKI"},   {694, 22, "ADMINISTRACJA"}, {871, 14, "POMOC"}};
    // Text is placed by its baseline, 16 below y, and the rule runs 5 lower for 112 units. For
    // KOSZTORYSY that is x 34 to 146, the span of the NOWY button in the element table, so a moved
    // column needs its heading moved here too.
    for (const auto& n : naglowki) {
        p.drawText(n.x, n.y + 16, QString::fromLatin1(n.napis));
        p.drawLine(n.x, n.y + 21, n.x + 112, n.y + 21);
    }
    p.setFont(VclFont("Georgia", 40, fsBold | fsItalic));
    p.setPen(QColor(40, 60, 120));
    p.drawText(QRect(350, 420, 640, 60), Qt::AlignLeft | Qt::AlignVCenter, ToQ("e-LURAX"));
    p.setFont(VclFont("Georgia", 18, fsItalic));
    p.drawText(QRect(352, 480, 640, 30), Qt::AlignLeft | Qt::AlignVCenter, ToQ("Kosztorysowanie robót budowlanych"_cp));
    return img;
}

const QImage& Obraz() {
    static const QImage obraz = ObrazProjektu();
    return obraz;
}

}  // namespace

// Projekt points into the static table, and elementy_ is not resized after this constructor, so
// pointers from Element() stay valid for the panel's life. Nothing is laid out here; the first
// resizeEvent() does that.
TMainFormMenu::TMainFormMenu(QWidget* parent) : QWidget(parent) {
    setObjectName("TMainFormMenu");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    for (const TElementProjektu& p : ElementyPanelu()) {
        TElement e;
        e.Projekt = &p;
        e.Napis = p.Napis;
        if (p.Kod == 1) e.KolorTekstu = kWersja;
        e.Widoczny = p.Rodzaj != TRodzajElementu::Podmenu && p.Podmenu == 0 && p.Rodzaj != TRodzajElementu::Postep;
        elementy_.push_back(e);
    }
    // A burst of resizes while the user drags the frame lays the panel out once, at its end.
    rozmiar_.setSingleShot(true);
    rozmiar_.setInterval(150);
    connect(&rozmiar_, &QTimer::timeout, this, [this] { Rozmiesc(false); });
    // The code to show travels in the timer's "kod" property, so a restart before the timeout
    // replaces both the wait and the item.
    podpowiedz_.setSingleShot(true);
    connect(&podpowiedz_, &QTimer::timeout, this, [this] { OdswiezKontekst(podpowiedz_.property("kod").toInt()); });
    animacja_.setInterval(50);
    connect(&animacja_, &QTimer::timeout, this, [this] { Tik(); });
}

// Returns nullptr for 0 and for unknown codes. Some callers use the result for 3, 5, 28, 103 and
// 211 to 216 without a test, so those codes must stay in the table.
TMainFormMenu::TElement* TMainFormMenu::Element(int kod) {
    for (TElement& e : elementy_)
        if (e.Projekt->Kod == kod) return &e;
    return nullptr;
}

// ---- Layout and painting

void TMainFormMenu::Rozmiesc(bool wymus) {
    ++ulozen_;
    uklad_ = UkladPanelu(size());
    // The stored font scale starts at 0 and the layout's scale is at least 0.5, so the first
    // layout always builds the fonts. Sizes are cut to whole numbers: 13 at scale 0.8 gives 10.
    if (wymus || std::abs(uklad_.Skala - skalaCzcionek_) >= 1e-6) {
        skalaCzcionek_ = uklad_.Skala;
        for (int i = 0; i < 10; ++i) {
            const TCzcionkaPanelu c = CzcionkaPanelu(i);
            czcionki_[static_cast<std::size_t>(i)] =
                VclFont(c.Kroj, static_cast<int>(c.Rozmiar * uklad_.Skala), c.Styl);
        }
    }
    for (TElement& e : elementy_) e.Prostokat = uklad_.Element(e.Projekt->Projekt);
    RysujTlo();
    update();
}

void TMainFormMenu::RysujTlo() {
    // At least one pixel, so the image is not null: QPainter needs a real device, and
    // resizeEvent() takes a null tlo_ to mean that no layout has run.
    tlo_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&tlo_);
    const bool obrazek = !ObrazekWlaczony || ObrazekWlaczony();
    const QRect r = uklad_.Obraz;
    if (obrazek) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(r, Obraz());
    } else {
        p.fillRect(r, Qt::white);
    }
    // The margins repeat the picture's edge rows and columns.
    const QImage narysowany = tlo_.copy(r);
    if (narysowany.isNull()) return;
    p.drawImage(QRect(0, r.top(), r.left(), r.height()), narysowany.copy(0, 0, 1, r.height()));
    p.drawImage(QRect(r.right() + 1, r.top(), width() - r.right() - 1, r.height()),
                narysowany.copy(r.width() - 1, 0, 1, r.height()));
    // Top and bottom come after the sides because they copy whole rows of tlo_, margins included.
    // Done earlier, the corners would repeat pixels not painted yet.
    p.drawImage(QRect(0, 0, width(), r.top()), tlo_.copy(0, r.top(), width(), 1));
    p.drawImage(QRect(0, r.bottom() + 1, width(), height() - r.bottom() - 1), tlo_.copy(0, r.bottom(), width(), 1));
}

void TMainFormMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, tlo_);
    // Submenus and their buttons lie over the other items.
    for (int warstwa = 0; warstwa < 2; ++warstwa)
        for (const TElement& e : elementy_) {
            const bool wPodmenu = e.Projekt->Rodzaj == TRodzajElementu::Podmenu || e.Projekt->Podmenu != 0;
            if (e.Widoczny && wPodmenu == (warstwa == 1)) RysujElement(p, e);
        }
}

void TMainFormMenu::RysujElement(QPainter& p, const TElement& e) const {
    const TElementProjektu& d = *e.Projekt;
    const QRect r = e.Prostokat;
    const bool obrazek = !ObrazekWlaczony || ObrazekWlaczony();
    p.setFont(czcionki_[static_cast<std::size_t>(std::clamp(d.Czcionka, 0, 9))]);
    switch (d.Rodzaj) {
        case TRodzajElementu::Postep: RysujPostep(p, e); return;
        case TRodzajElementu::Podmenu:
            p.fillRect(r, ToQColor(kPrzycisk));
            p.setPen(ToQColor(kSzary));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            return;
        case TRodzajElementu::Znacznik: {
            const int h = QFontMetrics(p.font()).height();
            const QRect kw(r.left(), r.top() + (r.height() - h) / 2, h, h);
            p.setPen(ToQColor(e.KolorTekstu));
            p.drawRect(kw.adjusted(0, 0, -1, -1));
            if (e.Zaznaczony) p.drawText(kw, Qt::AlignCenter, QString::fromUtf8("\u2714"));
            p.drawText(r.adjusted(h + h / 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQ(e.Napis));
            return;
        }
        case TRodzajElementu::Tekst: {
            p.setPen(ToQColor(e.KolorTekstu));
            const Qt::Alignment poziom = d.Wyrownanie == 0   ? Qt::AlignLeft
                                         : d.Wyrownanie == 1 ? Qt::AlignRight
                                                             : Qt::AlignHCenter;
            p.drawText(r, poziom | Qt::AlignVCenter | (d.Wysrodkuj ? Qt::TextWordWrap : Qt::TextSingleLine),
                       ToQLinie(e.Napis));
            return;
        }
        case TRodzajElementu::Przycisk: break;
    }
    if (d.Podmenu != 0) {
        p.fillRect(r, ToQColor(kPrzycisk));
        p.setPen(ToQColor(kSzary));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    } else if (!obrazek) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (d.Kod == 6) return;  // the picture switch is a bare spot of the picture: no caption, no box
    // Unavailable wins over hovered, and hovered over the button's own colour.
    const TColor kolor = !e.Aktywny ? kSzary : goracy_ == d.Kod ? kGoracy : e.KolorTekstu;
    p.setPen(ToQColor(kolor));
    QString napis = ToQ(e.Napis);
    napis.remove(QLatin1Char('&'));
    const Qt::Alignment a = d.Wyrownanie == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (d.Wyrownanie != 2) napis.prepend(QLatin1Char(' '));
    // Faces that stand in for the design's run wider: a caption never leaves its button.
    QFont f = p.font();
    // Works on a copy, so the shared font keeps its size for other items. The loop ends at 6
    // pixels even if the caption still does not fit, and does not start for a font set in points,
    // whose pixelSize() is -1.
    while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(napis) > r.width() - 2)
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.drawText(r, a | Qt::AlignVCenter | Qt::TextSingleLine, napis);
}

void TMainFormMenu::RysujPostep(QPainter& p, const TElement& e) const {
    const QRect r = e.Prostokat;
    const int pasmo = static_cast<int>(std::lround(r.height() * 0.6));
    p.fillRect(r.adjusted(0, 0, 0, -(r.height() - pasmo)), ToQColor(0x7DCBDC));
    p.setPen(ToQColor(kGoracy));
    p.drawText(r.adjusted(4, 0, -4, -(r.height() - pasmo)), Qt::AlignLeft | Qt::AlignVCenter, ToQLinie(e.Napis));
    const QRect dol(r.left(), r.top() + pasmo, r.width(), r.height() - pasmo);
    p.fillRect(dol, ToQColor(0xA6DCE7));
    p.drawLine(dol.topLeft(), dol.topRight());
    p.drawLine(dol.bottomLeft(), dol.bottomRight());
    const int razem = std::max(1, postepRazem_);
    for (int i = 0; i < std::min(postepZrobione_, razem); ++i) {
        // Both edges are taken from the whole width, so rounding does not add up. With a width of
        // 804 and 10 steps they are 0, 80, 160, 241 and so on to 804; the 2-pixel insets make the
        // gaps.
        const int l = dol.left() + dol.width() * i / razem, pr = dol.left() + dol.width() * (i + 1) / razem;
        p.fillRect(QRect(QPoint(l + 2, dol.top() + 3), QPoint(pr - 2, dol.bottom() - 4)), ToQColor(kGoracy));
    }
}

void TMainFormMenu::resizeEvent(QResizeEvent*) {
    if (tlo_.isNull()) Rozmiesc(true);
    else rozmiar_.start();
}

// ---- Mouse

int TMainFormMenu::ElementPod(QPoint pt) const {
    // Searches in the reverse of the painting order, so the item on top wins: where button 51 lies
    // over submenu panel 50, the button is returned. Inactive items count too; the callers check
    // Aktywny.
    for (int warstwa = 1; warstwa >= 0; --warstwa)
        for (auto it = elementy_.rbegin(); it != elementy_.rend(); ++it) {
            const bool wPodmenu = it->Projekt->Rodzaj == TRodzajElementu::Podmenu || it->Projekt->Podmenu != 0;
            if (it->Widoczny && wPodmenu == (warstwa == 1) && it->Prostokat.contains(pt)) return it->Projekt->Kod;
        }
    return 0;
}

// Sets hover colour, cursor and context text. Whatever is neither the open submenu nor one of its
// buttons closes it, and that includes the button that opened it when the mouse comes back to it.
void TMainFormMenu::NaElement(int kod) {
    const TElement* e = kod ? Element(kod) : nullptr;
    // Leaving a submenu for an item outside it closes it.
    if (podmenu_ && kod != podmenu_ && !(e && e->Projekt->Podmenu == podmenu_)) PokazPodmenu(0);
    const bool reka =
        e && e->Aktywny &&
        (e->Projekt->Rodzaj == TRodzajElementu::Przycisk || e->Projekt->Rodzaj == TRodzajElementu::Znacznik) &&
        !(e->Projekt->Kod >= 211 && e->Projekt->Kod <= 216 && e->Symbol.empty());
    const int nowy = reka ? kod : 0;
    if (nowy != goracy_) {
        goracy_ = nowy;
        update();
    }
    setCursor(reka ? Qt::PointingHandCursor : Qt::ArrowCursor);
    podpowiedz_.setProperty("kod", e && e->Aktywny ? kod : 0);
    // An item's text comes almost at once, the general text only after 200 ms. Crossing a gap to
    // the next button restarts the timer with the new code, so the general text does not flash in
    // between.
    podpowiedz_.start(e && e->Aktywny ? 1 : 200);
}

void TMainFormMenu::mouseMoveEvent(QMouseEvent* ev) {
    const int kod = ElementPod(ev->position().toPoint());
    // Moves inside the hot item are skipped, which keeps a submenu open while the mouse stays on
    // the button just clicked. Over items that cannot be hot, such as texts, goracy_ is 0 and each
    // move goes through.
    if (kod != goracy_ || kod == 0) NaElement(kod);
}

void TMainFormMenu::leaveEvent(QEvent*) { NaElement(0); }

void TMainFormMenu::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton) return;
    const int kod = ElementPod(ev->position().toPoint());
    if (const TElement* e = Element(kod); e && e->Aktywny) Wykonaj(kod);
}

// ---- Actions and states

void TMainFormMenu::Wykonaj(int kod) {
    TElement* e = Element(kod);
    if (!e) return;
    switch (kod) {
        case 6:
            if (UstawObrazek) UstawObrazek(!(ObrazekWlaczony && ObrazekWlaczony()));
            // The size has not changed, but the cached background still holds the old picture
            // choice and has to be redrawn.
            Rozmiesc(true);
            return;
        case 28:
            if (KomendaPodpowiedzi) KomendaPodpowiedzi();
            OdswiezLogin();
            return;
        case 46: PokazPodmenu(50); return;
        case 66: PokazPodmenu(70); return;
        case 100: PokazPodmenu(101); return;
        case 220: PokazPodmenu(230); return;
        default: break;
    }
    if (kod >= 211 && kod <= 216) {
        // The button holds the symbol itself; its caption only shows it.
        if (!e->Symbol.empty() && OtworzOstatni) OtworzOstatni(e->Symbol);
        return;
    }
    PokazPodmenu(0);
    if (!e->Projekt->Akcja.empty() && WykonajPozycje) WykonajPozycje(e->Projekt->Akcja);
}

void TMainFormMenu::PokazPodmenu(int kod) {
    if (podmenu_ == kod) return;
    podmenu_ = kod;
    for (TElement& e : elementy_) {
        if (e.Projekt->Rodzaj == TRodzajElementu::Podmenu) e.Widoczny = e.Projekt->Kod == kod;
        else if (e.Projekt->Podmenu != 0) e.Widoczny = e.Projekt->Podmenu == kod;
    }
    update();
    // podmenu_ must be set by now, as PokazStartowa() reads it: for 230 it closes the balloon and
    // stops, for 0 it brings the balloon back if its conditions hold. The other submenus leave the
    // balloon alone when they open.
    if ((kod == 230 || kod == 0) && Podpowiedzi && Podpowiedzi()) PokazStartowa(false);
}

void TMainFormMenu::Widocznosc() {
    for (TElement& e : elementy_) {
        const TElementProjektu& d = *e.Projekt;
        // A panel's own Podmenu is 0, so without the test for podmenu_ != 0 the submenu panels
        // would match while none is open.
        if (d.Rodzaj == TRodzajElementu::Podmenu || d.Podmenu != 0)
            e.Widoczny = podmenu_ != 0 && (d.Kod == podmenu_ || d.Podmenu == podmenu_);
        else if (d.Kod == 3) e.Widoczny = stan_.TrybPostepu;
        else if (d.Kod == 5) e.Widoczny = !stan_.TrybPostepu;
        else e.Widoczny = true;
    }
}

// stan_ is set first because the rules and texts below read it. The menu items' states are read
// here once, so the menu has to be up to date before this call, and a later change there needs
// another one.
void TMainFormMenu::UstawDostepnosc(bool doPracy, bool katalogiUzyteczne) {
    stan_.DoPracy = doPracy;
    stan_.KatalogiUzyteczne = katalogiUzyteczne;
    Widocznosc();
    for (TElement& e : elementy_) {
        const TElementProjektu& d = *e.Projekt;
        if (d.Rodzaj != TRodzajElementu::Przycisk) continue;
        bool aktywny = PrzyciskAktywny(d.Kod, stan_);
        // Like the menu: an item whose window is not built in cannot be used.
        if (aktywny && !d.Akcja.empty() && PozycjaAktywna) aktywny = PozycjaAktywna(d.Akcja);
        if (d.Kod >= 211 && d.Kod <= 216) aktywny = aktywny && doPracy;
        e.Aktywny = aktywny;
    }
    OdswiezKontekst();
    update();
    PokazStartowa(false);
}

void TMainFormMenu::OdswiezOstatnie() {
    std::vector<std::string> lista;
    try {
        if (PobierzOstatnie) lista = PobierzOstatnie();
    } catch (...) {
        // The buttons stay as they were; the error is shown as every other.
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    // All six buttons are written each time: those without an entry are cleared, and entries past
    // the sixth are ignored. An empty Symbol marks a button that has nothing to open.
    for (int k = 0; k < 6; ++k) {
        TElement* e = Element(211 + k);
        if (k < static_cast<int>(lista.size())) {
            // The description begins at position 12 and the symbol ends at the first double space.
            // KOS-1 padded with spaces to 12 characters and followed by Dom gives the caption "1.
            // KOS-1", the hint "Dom" and the symbol "KOS-1". Without a double space the whole
            // entry is the symbol.
            const std::string& w = lista[static_cast<std::size_t>(k)];
            e->Napis = std::to_string(k + 1) + ". " + w.substr(0, 10);
            e->Podpowiedz = w.size() > 12 ? w.substr(12) : std::string();
            e->Symbol = w.substr(0, w.find("  "));
        } else {
            e->Napis.clear();
            e->Podpowiedz.clear();
            e->Symbol.clear();
        }
    }
    update();
}

void TMainFormMenu::OdswiezLogin() {
    if (TElement* e = Element(28)) e->Zaznaczony = !Podpowiedzi || Podpowiedzi();
    stan_.Podpowiedzi = !Podpowiedzi || Podpowiedzi();
    if (TElement* e = Element(10)) e->Napis = Login ? Login() : std::string();
    OdswiezKontekst();
    update();
}

void TMainFormMenu::OdswiezKontekst(int kod) {
    TElement* t = Element(5);
    const TElement* e = kod ? Element(kod) : nullptr;
    // A recent button without an estimate has no text of its own.
    t->Napis = TekstKontekstu(e && e->Symbol.empty() && kod >= 211 && kod <= 216 ? 0 : kod, stan_,
                              e ? e->Podpowiedz : std::string());
    update();
}

void TMainFormMenu::StartPostepu(int razem) {
    postepRazem_ = std::max(1, razem);
    postepZrobione_ = 0;
    Element(3)->Napis.clear();
    stan_.TrybPostepu = true;
    Widocznosc();
    // repaint() paints before it returns, unlike update(), so the bar shows even when the caller
    // does not go back to the event loop between steps.
    repaint();
}

void TMainFormMenu::TekstPostepu(const std::string& napis) {
    // A one-line caption stands in the band's second line.
    Element(3)->Napis = napis.find('\r') == std::string::npos ? "\r" + napis : napis;
    repaint();
}

void TMainFormMenu::KrokPostepu() {
    ++postepZrobione_;
    repaint();
}

void TMainFormMenu::Postep(int kroki) {
    for (int i = 0; i < kroki; ++i) KrokPostepu();
}

void TMainFormMenu::KoniecPostepu() {
    stan_.TrybPostepu = false;
    Widocznosc();
    update();
}

void TMainFormMenu::UstawAnimacje(bool wlacz) {
    // Nothing in this class clears animacjaZablokowana_, so after a failed tick the timer cannot
    // be started again.
    if (wlacz && !animacjaZablokowana_ && (!Animacje || Animacje())) animacja_.start();
    else animacja_.stop();
}

void TMainFormMenu::ZnacznikAktualizacji(bool wlacz) {
    stan_.Aktualizacja = wlacz;
    // Tik() leaves the colour alone once Aktualizacja is false, so a green left by its last change
    // has to be put back here.
    if (!wlacz) Element(103)->KolorTekstu = clBlack;
    OdswiezKontekst();
}

void TMainFormMenu::Tik() {
    try {
        licznik_ = (licznik_ + 1) % 500;
        // At 50 ms a tick the colour is set once a second: green at counts 0, 40 and 80, black at
        // 20, 60 and 100.
        if (stan_.Aktualizacja && licznik_ % 20 == 0) {
            Element(103)->KolorTekstu = licznik_ % 40 == 0 ? TColor(0x008000) : clBlack;
            update();
        }
    } catch (...) {
        // A failing tick would fail every 50 ms: the animation stops for good.
        animacjaZablokowana_ = true;
        animacja_.stop();
    }
}

void TMainFormMenu::PokazStartowa(bool odRazu) {
    // Comes before the tests, so a call also removes an open balloon when the new state forbids
    // one; PokazPodmenu(230) relies on that.
    CloseHintPanels();
    if (!stan_.DoPracy || !stan_.KatalogiUzyteczne || stan_.TrybPostepu || podmenu_ == 230) return;
    if (MoznaPokazacStartowa && !MoznaPokazacStartowa()) return;
    if (Podpowiedzi && !Podpowiedzi()) return;
    auto* b = new THintPanel(this);
    b->SetPlacement(2);
    b->SetTitle("Aby rozpocząć,\rkliknij \"NOWY\" lub \"OTWÓRZ\""_cp);
    b->SetText("albo jeden z \"Ostatnich\"...");
    // Past the hints switch's caption and below it: the balloon covers no caption, and its arrow
    // up to the recent list passes the switch and the column beside the list.
    const QRect r = Element(28)->Prostokat;
    b->MoveTo(mapToGlobal(QPoint(r.right() + 10, r.bottom() + 40)));
    const QRect cel = Element(211)->Prostokat;
    b->AddArrow(mapToGlobal(QPoint(cel.left(), cel.center().y())));
    b->ShowAfter(odRazu ? 0 : 1000);
}

QRect TMainFormMenu::ProstokatElementu(const std::string& nazwa) const {
    int kod = nazwa == "KosNowy" ? 201 : nazwa == "KosOtworz" ? 202 : nazwa == "Szkolka" ? 20 : 0;
    // "Ostatni1" .. "Ostatni6": the recent estimates' buttons, from the top.
    if (nazwa.size() == 8 && nazwa.rfind("Ostatni", 0) == 0 && nazwa[7] >= '1' && nazwa[7] <= '6')
        kod = 210 + (nazwa[7] - '0');
    // The result is in global coordinates and only for an item shown now: "Ostatni3" gives code
    // 210 + 3 = 213, while a hidden item or an unknown name, code 0, gives a null rectangle.
    for (const TElement& e : elementy_)
        if (kod && e.Projekt->Kod == kod && e.Widoczny)
            return QRect(mapToGlobal(e.Prostokat.topLeft()), e.Prostokat.size());
    return {};
}

int TMainFormMenu::PrzesuniecieOkien() const { return PrzesuniecieOkienPanelu(uklad_, width()); }

// ---- Wiring

TMainFormMenu* PodlaczPanelStartowy(TMainForm& main, TMainMenu& menu, TStart& start) {
    // The callbacks hold menu and main by reference, and most of those given to the menu and the
    // start hold the bare panel pointer, so each side must outlive the calls the other can make.
    auto* panel = new TMainFormMenu();
    panel->WykonajPozycje = [&menu](const std::string& sciezka) {
        if (QAction* a = menu.Pozycja(ToUtf8(sciezka)); a && a->isEnabled()) a->trigger();
    };
    panel->PozycjaAktywna = [&menu](const std::string& sciezka) {
        const QAction* a = menu.Pozycja(ToUtf8(sciezka));
        return a && a->isEnabled();
    };
    panel->OtworzOstatni = [&menu](const std::string& symbol) { menu.OtworzOstatni(symbol); };
    // The panel is the sender: its switch is the user's, as the menu item is.
    panel->KomendaPodpowiedzi = [&menu, panel] { menu.KomendaPodpowiedzi(panel); };
    panel->PobierzOstatnie = [&menu] {
        // Uslugi is asked at call time, so a service set after this wiring still works; without
        // one the list is empty.
        return menu.Uslugi.PobierzOstatnie ? menu.Uslugi.PobierzOstatnie() : std::vector<std::string>{};
    };
    panel->Login = [&menu] { return menu.Uslugi.Login ? menu.Uslugi.Login() : std::string(); };
    panel->ObrazekWlaczony = [] { return ParametrySystemu.ObrazekMenu; };
    panel->UstawObrazek = [](bool on) { ParametrySystemu.ObrazekMenu = on; };
    panel->Podpowiedzi = [] { return ParametrySystemu.Podpowiedzi; };
    panel->Animacje = [] { return ParametrySystemu.Animacje; };
    panel->MoznaPokazacStartowa = [&main] { return main.GetChildCount() == 0; };
    main.SetStartPanel(panel);
    main.PrzesuniecieOkienPanelu = [panel] { return panel->PrzesuniecieOkien(); };
    // An estimate just closed heads the service's recent list: the buttons show it at once.
    // Called while the closed window is being destroyed: the list is asked for (a wait for the
    // service, with queued calls running) only after that.
    main.OdswiezOstatnie = [panel = QPointer<TMainFormMenu>(panel)] {
        if (!panel) return;
        // The panel is tested again inside because it can be destroyed between the closing and the
        // queued call; as the timer's context object it also cancels the call when it goes.
        QTimer::singleShot(0, panel.data(), [panel] {
            if (panel) panel->OdswiezOstatnie();
        });
    };

    TMenuUslugi& u = menu.Uslugi;
    u.UstawPanel = [panel](bool, bool doPracy, bool katalogi) { panel->UstawDostepnosc(doPracy, katalogi); };
    u.OdswiezOstatniePanelu = [panel] { panel->OdswiezOstatnie(); };
    u.OdswiezPodpowiedziPanelu = [panel] { panel->OdswiezLogin(); };
    u.UstawAnimacje = [panel](bool on) { panel->UstawAnimacje(on); };
    u.PokazStartowa = [panel](bool odRazu) { panel->PokazStartowa(odRazu); };
    start.Postep = panel;
    start.OdswiezOstatnie = [panel] {
        panel->OdswiezOstatnie();
        panel->OdswiezLogin();
    };
    start.OznaczAktualizacje = [panel] { panel->ZnacznikAktualizacji(true); };
    start.PodpowiedziBalonow = [panel] { panel->OdswiezLogin(); };
    // Has to follow the callbacks above, since it reads Login and Podpowiedzi to set the first
    // login, hints mark and context text. The recent list is not fetched here.
    panel->OdswiezLogin();
    return panel;
}

}  // namespace lurax
