/*
 * Builds, lays out and runs the modal question box, and holds the same form for use as a wait
 * window. A caller's request goes through the prompter to PokazOkienkoBox, which creates a
 * TMsgOkienko, lets Przygotuj choose pictures, buttons and texts, and then calls exec. The first
 * show event triggers Rozmiesc, so contents, mode and position have to be set before that. Key
 * presses, whether they arrive at the box or at a child through the event filter, meet in Klawisz,
 * and an answer leaves through done with a result code. A confirmation replaces the button row
 * with the T-A-K state in tak_, which both typed letters and clicked keys drive.
 */
#include "ui/okienko.h"

#include "ui/KitControls.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace lurax {

namespace {

// TColor has red in its lowest byte, so this value is a dark red and not a blue.
constexpr TColor kCiemnyCzerwony = 0x0000A0;
// Pixels. The first two are the widths of the picture columns; the other two are the heights of
// the button row and of the T-A-K panel.
constexpr int kPanLewy = 41, kPanPrawy = 40, kPanBtns = 50, kPanTAK = 80;
// The first two are the heights of the progress lines. kRamka3 is the margin of Panel2 inside
// Panel3, kRamka2 that of the labels inside Panel2.
constexpr int kPanPostep = 21, kPanPostep2 = 18, kRamka3 = 5, kRamka2 = 4;

QLabel* Obrazek(QWidget* parent, QStyle::StandardPixmap which) {
    auto* l = new QLabel(parent);
    l->setPixmap(QApplication::style()->standardIcon(which).pixmap(32, 32));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The box's buttons: a key face in bold, shown only when the box asks for them.
QPushButton* Przycisk(QWidget* parent, const char* caption, int width, int height = 26) {
    // The explicit hide at the end means that showing the parent panel does not bring the button
    // up: someone must call show or setVisible on it.
    QPushButton* b = KitButton(parent, caption);
    b->resize(width, height);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(VclFont("Arial", 16, fsBold));
    b->hide();
    return b;
}

// Only Shift, Alt and Ctrl count here, so a key carrying the keypad modifier still passes as
// plain.
bool ZwyklyKlawisz(const QKeyEvent* e) {
    return !(e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
}

// The shown button whose caption underlines the letter ("&Nie" for N), none when no button does.
QPushButton* PrzyciskLitery(const QWidget* panel, QChar litera) {
    // isVisible is false while a parent is hidden, so in a T-A-K box, where the button row is
    // hidden, no letter matches here.
    for (QPushButton* b : panel->findChildren<QPushButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        const QString t = b->text();
        // "&&" stands for a literal ampersand, so the search jumps two characters past it. In
        // "A&&B&C" the pair at 1 is skipped, the next hit is at 4 and the letter is C. An
        // ampersand at the very end underlines nothing.
        for (qsizetype i = t.indexOf(u'&'); i >= 0 && i + 1 < t.size(); i = t.indexOf(u'&', i + 2))
            if (t[i + 1] != u'&' && t[i + 1].toUpper() == litera.toUpper()) return b;
    }
    return nullptr;
}

}  // namespace

// ---- T-A-K

int TTakKlawisze::Klawisz(char c) {
    // T begins the sequence anew from any state, A counts only after T, and K confirms only after
    // A. So T, A, A, K confirms, while T, A, T, K does not: the second T clears A, and K then
    // releases everything.
    switch (c) {
        case 'T':
        case 't': T = true, A = false, K = false; return Nic;
        case 'A':
        case 'a':
            if (T) A = true, K = false;
            else Puszczone();
            return Nic;
        case 'K':
        case 'k':
            // A is set only while T is set, and is cleared whenever the sequence restarts or is
            // released, so testing A alone proves that both keys came in order.
            if (A) return Potwierdzone;
            Puszczone();
            return Nic;
        // A refusal needs no sequence: one N ends the box from any state.
        case 'N':
        case 'n': return Odmowa;
        default: Puszczone(); return Nic;
    }
}

// ---- Animation

TAnimacja::TAnimacja(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    // Eight frames of 120 ms make one sweep in just under a second.
    timer_->setInterval(120);
    QObject::connect(timer_, &QTimer::timeout, this, [this] {
        // The frame number must stay within 0..7, because paintEvent uses it as an index into its
        // two offset tables.
        frame_ = (frame_ + 1) % 8;
        update();
    });
}

void TAnimacja::Start() { timer_->start(); }
void TAnimacja::Stop() { timer_->stop(); }
bool TAnimacja::Active() const { return timer_->isActive(); }

void TAnimacja::paintEvent(QPaintEvent*) {
    // A sheet with a magnifying glass sweeping over it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet spans y from 8 to 32, so its middle is at 20, the height around which the glass
    // moves below.
    const QRectF sheet(width() / 2.0 - 9, 8, 18, 24);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(sheet.left() + 3, sheet.top() + 5 + i * 5),
                   QPointF(sheet.right() - 3, sheet.top() + 5 + i * 5));
    // Offsets of the glass from the sheet's middle, one pair per frame: left at frame 0, bottom at
    // 2, right at 4, top at 6, then back to the left. Both tables need as many entries as the
    // timer counts frames.
    static constexpr int kDx[8] = {-6, -3, 0, 3, 6, 3, 0, -3};
    static constexpr int kDy[8] = {0, 4, 8, 4, 0, -4, -6, -4};
    const QPointF c(width() / 2.0 + kDx[frame_], 20 + kDy[frame_]);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(200, 220, 255, 160));
    p.drawEllipse(c, 6, 6);
    // The handle starts at (4, 4), just inside the circle of radius 6, so no gap shows between
    // them.
    p.drawLine(c + QPointF(4, 4), c + QPointF(10, 10));
}

// ---- The box

TMsgOkienko::TMsgOkienko(QWidget* parent) : QDialog(parent) {
    // CustomizeWindowHint switches off the default decorations, leaving just the title and the
    // close button that are asked for here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(VclFont("MS Sans Serif", 11));
    resize(kSzerokosc, kWysokosc);
    ZbudujTresc();
    ZbudujPostep();
    ZbudujPrzyciski();
    ZbudujTak();
    ani = new TAnimacja(this);
    ani->hide();
    TimerClose = new QTimer(this);
    TimerClose->setInterval(3000);
    TimerClose->setSingleShot(true);
    // The automatic close is a click on btnOk, so it gives the same result as the user's own
    // click. The button must exist by now, hence the build steps come first.
    connect(TimerClose, &QTimer::timeout, btnOk, &QPushButton::click);

    // Key preview: the keys reach the box before its buttons.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The pictures beside the text and the text's two labels.
void TMsgOkienko::ZbudujTresc() {
    // Each side panel holds both pictures on the same spot. The question mark is the initial one,
    // and Przygotuj swaps it where the kind calls for it.
    panLewy = KitPanel(this);
    panPrawy = KitPanel(this);
    iqmark1 = Obrazek(panLewy, QStyle::SP_MessageBoxQuestion);
    iqmark2 = Obrazek(panPrawy, QStyle::SP_MessageBoxQuestion);
    iexclam1 = Obrazek(panLewy, QStyle::SP_MessageBoxWarning);
    iexclam2 = Obrazek(panPrawy, QStyle::SP_MessageBoxWarning);
    iexclam1->hide();
    iexclam2->hide();

    Panel3 = KitPanel(this);
    // The labels are children of Panel2, which lies inside Panel3, so their coordinates are
    // relative to Panel2.
    Panel2 = KitPanel(Panel3, QFrame::Sunken);
    lbl = KitLabel(Panel2, {}, VclFont("Times New Roman", 17, fsBold), clNavy);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbl->setWordWrap(true);
    lbl2 = KitLabel(Panel2, {}, VclFont("Courier New", 12, fsBold), clNavy);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl2->hide();
}

// The progress panels (shown by the progress boxes).
void TMsgOkienko::ZbudujPostep() {
    // Both progress panels start hidden, and a hidden panel takes no height in Rozmiesc.
    panPostep = KitPanel(this);
    lblPostep = KitLabel(panPostep, {}, VclFont("Arial", 11), clBlack);
    lblPostep->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pbar = new QProgressBar(panPostep);
    pbar->setRange(0, 100);
    pbar->setTextVisible(false);
    panPostep->hide();
    panPostep2 = KitPanel(this);
    lblPostep2 = KitLabel(panPostep2, {}, VclFont("Courier New", 11), clBlack);
    panPostep2->hide();
}

// The answer buttons, each ending the box with its result.
void TMsgOkienko::ZbudujPrzyciski() {
    panBtns = KitPanel(this, QFrame::Sunken);
    btnOk = Przycisk(panBtns, "&Ok", 80);
    btnNo = Przycisk(panBtns, "&Nie", 80);
    btnCancel = Przycisk(panBtns, "&Anuluj", 80);
    btnAll = Przycisk(panBtns, "&Wszystkie", 100);
    btnExtra = Przycisk(panBtns, "Extra", 80);
    btnExtra2 = Przycisk(panBtns, "Extra2", 80);
    btnExtra3 = Przycisk(panBtns, "Extra3", 80);
    btnOk->setDefault(true);
    const std::pair<QPushButton*, int> wyniki[] = {{btnOk, mrOk},         {btnNo, mrNie},       {btnCancel, mrAnuluj},
                                                   {btnAll, mrWszystkie}, {btnExtra, mrExtra1}, {btnExtra2, mrExtra2},
                                                   {btnExtra3, mrExtra3}};
    for (auto [b, wynik] : wyniki) {
        // A plain copy, since a structured binding cannot be captured by a lambda before C++20.
        const int w = wynik;
        // The code given to done is what exec returns to the caller.
        connect(b, &QPushButton::clicked, this, [this, w] { done(w); });
    }
}

// The confirmation by the keys T, A, K (or "N I E").
void TMsgOkienko::ZbudujTak() {
    panTAK = KitPanel(this);
    lblTAK = KitLabel(panTAK, {}, VclFont("MS Sans Serif", 13, fsBold), clBlue);
    lblTAK->setText(ToQ("Aby potwierdzić, naciśnij kolejno trzy klawisze: T, A, K."_cpv));
    // The label gets its real width here, because RozmiescPrzyciski centres it by that width.
    lblTAK->adjustSize();
    pTAK = KitPanel(panTAK);
    // Three keys of 30 and two gaps of 5 make 100 pixels: the keys stand at 0, 35 and 70, and the
    // last ends at 100.
    pTAK->resize(3 * 30 + 2 * 5, 29);
    btnT = Przycisk(pTAK, "T", 30, 29);
    btnA = Przycisk(pTAK, "A", 30, 29);
    btnK = Przycisk(pTAK, "K", 30, 29);
    btnN = Przycisk(panTAK, "N I E", 100, 29);
    int x = 0;
    for (QPushButton* b : {btnT, btnA, btnK}) {
        // A checkable button toggles itself when clicked. The handler then calls PokazTak, which
        // sets it back to what tak_ says, so clicking A first does not leave it down.
        b->setCheckable(true);
        b->move(x, 0);
        b->show();
        x += 35;
    }
    btnN->show();
    for (auto [b, c] : {std::pair{btnT, 'T'}, {btnA, 'A'}, {btnK, 'K'}, {btnN, 'N'}})
        connect(b, &QPushButton::clicked, this, [this, c = c] { TakZnak(c); });
    panTAK->hide();
}

TMsgOkienko::~TMsgOkienko() = default;

// Works on a box not yet shown. Buttons get their captions, widths and visibility here, and the
// layout later reads those widths.
void TMsgOkienko::Przygotuj(const std::string& caption, const std::string& text, int kind, int buttons) {
    // The low four bits hold the kind of box and the bits above them hold flags, so mbNieDomyslnie
    // (0x20) does not disturb the comparisons with typ.
    const int typ = kind & 0x0F;
    // A confirmation ignores the button flags for its row and keeps the question marks set at
    // construction.
    if (typ == mbConfirm) {
        panBtns->hide();
        panTAK->show();
    } else {
        // An information or error box without buttons would offer nothing to press, so it gets Ok.
        if ((typ == mbInfo || typ == mbError) && buttons == 0) buttons = mbOk;
        const bool wykrzyknik = typ == mbInfo || typ == mbError;
        iqmark1->setVisible(!wykrzyknik);
        iqmark2->setVisible(!wykrzyknik);
        iexclam1->setVisible(wykrzyknik);
        iexclam2->setVisible(wykrzyknik);
        if (typ == mbPlain) {
            panLewy->hide();
            panPrawy->hide();
        }
        if (typ == mbError) SetTextColor(lbl, kCiemnyCzerwony);
        // One caption for btnOk, by priority: Ok, Tak, Powtórz.
        if (buttons & mbOk) btnOk->setText(ToQ("&Ok"));
        else if (buttons & mbTak) btnOk->setText(ToQ("&Tak"));
        else if (buttons & mbPowtorz) btnOk->setText(ToQ("&Powtórz"_cpv));
        // The wider button is for the caption "Powtórz" alone. With mbTak and mbPowtorz together
        // the caption is "Tak" and the width stays 80.
        btnOk->resize(!(buttons & (mbOk | mbTak)) && (buttons & mbPowtorz) ? 90 : 80, 26);
        btnOk->setVisible(buttons & (mbOk | mbTak | mbPowtorz));
        btnNo->setVisible(buttons & mbNie);
        // One button serves both flags, and it ends the box with mrAnuluj under either caption.
        btnCancel->setText(ToQ(buttons & mbAnuluj ? "&Anuluj" : "Cofnij"));
        btnCancel->setVisible(buttons & (int(mbAnuluj) | int(mbCofnij)));
        btnAll->setVisible(buttons & mbWszystkie);
        // Slot 0 is unused, so that the indexes agree with ExtraCaption and ExtraWidth, which
        // count from 1.
        QPushButton* extras[] = {nullptr, btnExtra, btnExtra2, btnExtra3};
        const int flags[] = {0, mbExtra1, mbExtra2, mbExtra3};
        for (int i = 1; i <= 3; ++i) {
            if (!ExtraCaption[i].empty()) extras[i]->setText(ToQ(ExtraCaption[i]));
            extras[i]->resize(ExtraWidth[i] > 0 ? ExtraWidth[i] : 80, 26);
            extras[i]->setVisible(buttons & flags[i]);
        }
    }
    // "Nie" becomes the default only when it is also among the shown buttons; otherwise the flag
    // has no effect.
    domyslny_ = (kind & mbNieDomyslnie) && (buttons & mbNie) ? btnNo : btnOk;
    domyslny_->setDefault(true);
    setWindowTitle(ToQ(caption));
    UstawTekst(text);
    // The three seconds run from here, slightly before the box appears.
    if (kind & mbAutoClose) TimerClose->start();
}

// For example "\vSuma\fA 1\nB 2" gives a left-aligned "Suma" in lbl and the two lines "A 1" and "B
// 2" in lbl2. The first vertical tab is found wherever it stands, and the alignment it sets stays
// for later texts of this box.
void TMsgOkienko::UstawTekst(const std::string& text) {
    std::string t = text;
    if (const size_t vt = t.find('\v'); vt != std::string::npos) {
        t.erase(vt, 1);
        leftAligned_ = true;
    }
    lbl->setAlignment((leftAligned_ ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop);
    if (const size_t ff = t.find('\f'); ff != std::string::npos) {
        // The tail must be copied before the erase below cuts it off.
        lbl2->setText(ToQLinie(t.substr(ff + 1)));
        lbl2->show();
        t.erase(ff);
    }
    lbl->setText(ToQLinie(t));
}

// The window manager shortens a title that does not fit, in its middle or at both ends, which
// can cut through an estimate's symbol: the box is made wide enough for its whole title, up to
// the screen's width. The title reaches the window manager with the program's name after it
// (as the platform adds it), and the title font is the window manager's: the wider of the bold
// application font and the bold title font, with room to spare, stands in for it.
int TMsgOkienko::SzerokoscDlaTytulu() const {
    QString tytul = windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    // The name is not added to a title that already ends with it, which would make the box wider
    // than needed.
    if (!program.isEmpty() && !tytul.endsWith(program))
        tytul += (tytul.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    int tekst = 0;
    for (QFont f : {QApplication::font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        f.setBold(true);
        tekst = std::max(tekst, QFontMetrics(f).horizontalAdvance(tytul));
    }
    constexpr int kPrzyciskiRamki = 130;  // the frame's icon, buttons and margins
    int w = tekst + kPrzyciskiRamki;
    // A title wider than the screen cannot be helped by widening, so the box stops at the
    // available width.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        w = std::min(w, s->availableGeometry().width());
    return w;
}

// isVisibleTo asks whether a widget will be visible once the box is. Plain isVisible would be
// false for all of them here, as the layout runs before the window is on screen.
int TMsgOkienko::BoczneSzerokosci() const {
    return (panLewy->isVisibleTo(this) ? kPanLewy : 0) + (panPrawy->isVisibleTo(this) ? kPanPrawy : 0) +
           (ani->isVisibleTo(this) ? kPanLewy : 0);
}

// Sets the geometry of both labels and returns the height Panel2 needs. The width may only grow
// here, when a line needs more room.
void TMsgOkienko::RozmiescTeksty(int& width, int& panel2Height) {
    // A lambda because width changes below and each use needs the current value. With a width of
    // 400 and both pictures it gives 400 - 81 - 10 = 309, which leaves 301 for the label.
    const auto panel2Width = [&] { return width - BoczneSzerokosci() - 2 * kRamka3; };
    const QString text = lbl->text();
    int lblWidth = panel2Width() - 2 * kRamka2;
    // Text with its own line breaks is not wrapped: the box widens to the longest line. Other text
    // wraps within the width at hand, and the box grows in height.
    if (text.contains(QLatin1Char('\n'))) {
        lbl->setWordWrap(false);
        int natural =
            QFontMetrics(lbl->font()).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, text).width() + 10;
        // Lines over 500 pixels switch to a smaller font and are measured again. If they are still
        // long, the box widens to hold them.
        if (natural > 500) {
            QFont f = lbl->font();
            f.setPixelSize(11);
            lbl->setFont(f);
            natural = QFontMetrics(f).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, text).width() + 10;
        }
        lblWidth = std::max(natural, 200);
        // With a natural width of 420 in a 400-pixel box with both pictures, 428 is needed and 309
        // is there, so the width grows by 119 to 519.
        if (panel2Width() < lblWidth + 2 * kRamka2) width += lblWidth + 2 * kRamka2 - panel2Width();
    }
    int lbl2Height = 0;
    if (lbl2->isVisibleTo(this)) {
        const QRect r = QFontMetrics(lbl2->font()).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, lbl2->text());
        lbl2Height = r.height();
        if (r.width() > lblWidth) {
            width += r.width() - lblWidth;
            lblWidth = r.width();
        }
    }
    lblWidth = panel2Width() - 2 * kRamka2;  // the label fills the panel's width
    // Reads the label's current font, so it can be called again after the font shrinks below.
    // Empty text takes no height, and sizeHint steps in where heightForWidth gives no positive
    // value.
    const auto wysokosc = [&] {
        return text.isEmpty()                      ? 0
               : lbl->heightForWidth(lblWidth) > 0 ? lbl->heightForWidth(lblWidth)
                                                   : lbl->sizeHint().height();
    };
    int lblHeight = wysokosc();
    // A text higher than 200 pixels gets the small font. This is tried once, and the box takes
    // whatever height results.
    if (lblHeight > 200) {
        QFont f = lbl->font();
        f.setPixelSize(11);
        lbl->setFont(f);
        lblHeight = wysokosc();
    }
    lbl->setGeometry(kRamka2, kRamka2, lblWidth, lblHeight);
    panel2Height = lblHeight + 2 * kRamka2;
    if (lbl2->isVisibleTo(this)) {
        // QRect's bottom is the last row inside the rectangle, so +1 reaches the edge and 5 is the
        // gap. A label 40 high ends at row 43 and lbl2 starts at 49.
        lbl2->setGeometry(kRamka2, lbl->geometry().bottom() + 1 + 5, lblWidth, lbl2Height);
        panel2Height += lbl2Height + 5;
    }
}

void TMsgOkienko::RozmiescPrzyciski(int& width) {
    if (panTAK->isVisibleTo(this)) {
        width = std::max(width, kSzerokosc);
        panTAK->resize(width, kPanTAK);
        lblTAK->move((width - lblTAK->width()) / 2, 10);
        // Three equal gaps around two blocks: at a width of 400 this is 200 / 3 = 66, so the keys
        // start at 66 and "N I E" at 232.
        const int gap = (width - pTAK->width() - btnN->width()) / 3;
        pTAK->move(gap, 40);
        btnN->move(gap + pTAK->width() + gap, 40);
        return;
    }
    if (!panBtns->isVisibleTo(this)) return;
    // The order on screen from left to right, which differs from the order of creation.
    QPushButton* order[] = {btnAll, btnOk, btnNo, btnExtra, btnExtra2, btnCancel, btnExtra3};
    int n = 0, w = 0;
    for (QPushButton* b : order)
        if (b->isVisibleTo(this)) ++n, w += b->width();
    if (width < w + 30) width = w + 30;
    // Equal gaps before, between and after the buttons. Two buttons of 80 in 400 leave 240 / 3 =
    // 80, so they stand at 80 and 240. The + 1 also keeps the divisor above zero when no button is
    // shown.
    const int gap = (width - w) / (n + 1);
    int x = 0;
    for (QPushButton* b : order) {
        if (!b->isVisibleTo(this)) continue;
        x += gap;
        b->move(x, (kPanBtns - b->height()) / 2);
        x += b->width();
    }
}

void TMsgOkienko::Rozmiesc() {
    // Keeps showEvent from repeating the layout; a direct call still lays the box out again.
    laidOut_ = true;
    // Wide enough for the title from the start: the text and the buttons are then laid out
    // over the whole width, centred in it.
    int width = std::max(kSzerokosc, SzerokoscDlaTytulu()), panel2Height = 0;
    RozmiescTeksty(width, panel2Height);
    // This can widen the box further, so it has to run before the height and the panel geometry
    // are worked out.
    if (!TrybCzekania) RozmiescPrzyciski(width);

    // Bottom panels from the bottom edge up, in the order they stack.
    int bottoms = 0;
    for (QFrame* p : {panBtns, panTAK, panPostep, panPostep2})
        if (p->isVisibleTo(this))
            bottoms += p == panBtns ? kPanBtns : p == panTAK ? kPanTAK : p == panPostep ? kPanPostep : kPanPostep2;
    // With a one-line label 40 high and the button row, Panel2 needs 48 and the box is 50 + 10 +
    // 48 = 108 high.
    const int height = TrybCzekania ? lbl->height() + 20 + bottoms : bottoms + 2 * kRamka3 + panel2Height;
    setFixedSize(width, height);

    int y = height;
    for (QFrame* p : {panBtns, panTAK, panPostep, panPostep2}) {
        if (!p->isVisibleTo(this)) continue;
        // These heights must agree with those summed above; otherwise the space left for the text
        // would not match panel2Height.
        const int h = p == panBtns ? kPanBtns : p == panTAK ? kPanTAK : p == panPostep ? kPanPostep : kPanPostep2;
        y -= h;
        p->setGeometry(0, y, width, h);
    }
    // What remains above the bottom panels belongs to the pictures and the text.
    const int top = y;
    int left = 0, right = width;
    if (ani->isVisibleTo(this)) ani->setGeometry(0, 0, kPanLewy, top), left = kPanLewy;
    if (panLewy->isVisibleTo(this)) panLewy->setGeometry(0, 0, kPanLewy, top), left = kPanLewy;
    if (panPrawy->isVisibleTo(this)) panPrawy->setGeometry(width - kPanPrawy, 0, kPanPrawy, top), right -= kPanPrawy;
    for (QLabel* l : {iqmark1, iexclam1}) l->setGeometry(0, 0, kPanLewy, top);
    for (QLabel* l : {iqmark2, iexclam2}) l->setGeometry(0, 0, kPanPrawy, top);
    Panel3->setGeometry(left, 0, right - left, top);
    Panel2->setGeometry(kRamka3, kRamka3, right - left - 2 * kRamka3, top - 2 * kRamka3);

    // Progress lines.
    const bool bar = pbar->isVisibleTo(this);
    // A minimum width set on the label reserves its place on the line; without one it gets half of
    // the box.
    const int lblW = lblPostep->minimumWidth() > 0 ? lblPostep->minimumWidth() : width / 2;
    lblPostep->setGeometry(0, 0, bar ? lblW : width, kPanPostep);
    // At a width of 400 with a label and no minimum, the bar starts at 200 and is 196 wide.
    // Without a label it starts 4 pixels from the edge.
    pbar->setGeometry(lblPostep->isVisibleTo(this) ? lblW : 4, 3, width - (lblPostep->isVisibleTo(this) ? lblW : 4) - 4,
                      kPanPostep - 6);
    lblPostep2->setGeometry(0, 0, width, kPanPostep2);
    UmiescNaEkranie(width, height);
}

void TMsgOkienko::UmiescNaEkranie(int width, int height) {
    QRect area;
    // OwnerControl is a QPointer, so a control destroyed in the meantime reads as null and the
    // primary screen is used instead.
    if (OwnerControl) area = QRect(OwnerControl->mapToGlobal(QPoint(0, 0)), OwnerControl->size());
    else if (const QScreen* s = QGuiApplication::primaryScreen()) area = s->geometry();
    QPoint pos;
    // Each axis is decided on its own, so a box can be centred across while standing at a given
    // height.
    if (X < 0) pos.setX(area.left() + (area.width() - width) / 2);
    else {
        const int px = OwnerControl ? OwnerControl->mapToGlobal(QPoint(X, 0)).x() : X;
        // The box stands 15 pixels beside the point and flips to the other side where it would
        // pass the area's edge. In an area of 0 to 800, a point at 700 and a width of 400 would
        // reach 1115, so the box goes to 285.
        pos.setX(px + 15 + width > area.right() + 1 ? px - 15 - width : px + 15);
    }
    if (Y < 0) pos.setY(area.top() + (area.height() - height) / 2);
    else {
        const int py = OwnerControl ? OwnerControl->mapToGlobal(QPoint(0, Y)).y() : Y;
        pos.setY(py + 15 + height > area.bottom() + 1 ? py - 15 - height : py + 15);
    }
    move(pos);
}

void TMsgOkienko::showEvent(QShowEvent* e) {
    // Laid out before the base class handles the show, so the box already has its final size and
    // place.
    if (!laidOut_) Rozmiesc();
    QDialog::showEvent(e);
    // The box opens on its default button: Enter answers it until an arrow moves on.
    if (domyslny_ && domyslny_->isVisibleTo(this)) domyslny_->setFocus();
}

// Returns true when the key has been used up. One press can be offered several times as it climbs
// from a child through its parents, so the paths returning false must change nothing.
bool TMsgOkienko::Klawisz(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && ZwyklyKlawisz(e)) {
        // The wait window swallows Esc, which keeps QDialog's own handling of it from running.
        if (!TrybCzekania) done(mrAnuluj);
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !TrybCzekania) {
        // A button of the row that the user moved to takes Enter: "Nie" chosen by an arrow
        // must not answer "Tak".
        auto* wybrany = qobject_cast<QPushButton*>(focusWidget());
        // Focus outside the button row does not count. btnOk is the last resort for a box on which
        // Przygotuj was not called.
        QPushButton* b = wybrany && wybrany->parentWidget() == panBtns ? wybrany : domyslny_ ? domyslny_ : btnOk;
        // In a T-A-K box the default button is hidden, so Enter is consumed without answering.
        if (b->isVisibleTo(this) && b->isEnabled()) b->click();
        return true;
    }
    // Keys that produce no text, such as Shift alone, do not get here and so do not break a
    // sequence under way.
    if (panTAK->isVisibleTo(this) && !e->text().isEmpty() &&
        !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        const QChar c = e->text().at(0);
        // Letters outside ASCII become '\0', which releases the keys. A bare cast would keep the
        // low byte, and U+0154 would then pass for T (0x54).
        TakZnak(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\0');
        return true;
    }
    // A letter alone answers by the button it underlines, as in a dialog whose controls take
    // no typed text: N for "&Nie" without reaching for Alt.
    if (!TrybCzekania && !e->text().isEmpty() && !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        if (QPushButton* b = PrzyciskLitery(panBtns, e->text().at(0))) {
            b->click();
            return true;
        }
    // Arrows, Tab and Alt combinations go on to Qt's usual handling.
    return false;
}

void TMsgOkienko::keyPressEvent(QKeyEvent* e) {
    if (!Klawisz(e)) QDialog::keyPressEvent(e);
}

bool TMsgOkienko::eventFilter(QObject* watched, QEvent* e) {
    // True stops the key before the child sees it, so a focused button does not act on it a second
    // time.
    if (e->type() == QEvent::KeyPress) return Klawisz(static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::MouseButtonPress && panTAK->isVisibleTo(this)) {
        // A click anywhere but on the key buttons puts them up.
        const bool keyButton = watched == btnT || watched == btnA || watched == btnK || watched == btnN;
        if (!keyButton) {
            tak_.Puszczone();
            PokazTak();
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The event filter sits on the children only, so a press on the box's own surface is handled here.
void TMsgOkienko::mousePressEvent(QMouseEvent* e) {
    if (panTAK->isVisibleTo(this)) {
        tak_.Puszczone();
        PokazTak();
    }
    QDialog::mousePressEvent(e);
}

void TMsgOkienko::TakZnak(char c) {
    const int wynik = tak_.Klawisz(c);
    // Needed even when nothing was decided, to undo the toggle that a clicked key button has made
    // by itself.
    PokazTak();
    if (wynik != TTakKlawisze::Nic) done(wynik);
}

// setChecked does not emit clicked, so this cannot lead back into TakZnak.
void TMsgOkienko::PokazTak() {
    btnT->setChecked(tak_.T);
    btnA->setChecked(tak_.A);
    btnK->setChecked(tak_.K);
}

// Calls done directly, so that exec returns mrAnuluj and not QDialog's own rejected code.
void TMsgOkienko::reject() {
    // The close box and Esc give "Anuluj"; the wait window is closed only by its owner.
    if (!TrybCzekania) done(mrAnuluj);
}

// ---- Showing boxes

int PokazOkienkoBox(const std::string& caption, const std::string& text, int kind, int buttons, QWidget* control, int x,
                    int y) {
    CloseHintPanels();
    // Keys typed ahead during a wait were meant for the window, not for this question.
    WaitPump().DropTypedAhead();
    // Without an active window the box has no parent and, unless a control is given, is centred on
    // the primary screen.
    QWidget* active = QApplication::activeWindow();
    TMsgOkienko box(active);
    // Without this the box could open behind a stay-on-top window that it blocks.
    if (active && (active->windowFlags() & Qt::WindowStaysOnTopHint))
        box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    // This and the position below must come before exec, whose first show does the layout.
    box.Przygotuj(caption, text, kind, buttons);
    box.OwnerControl = control ? control : active;
    box.X = x;
    box.Y = y;
    // A named object, so that it lasts until exec has returned.
    const TNormalCursorScope strzalka;
    return box.exec();
}

int PokazOkienkoXY(const std::string& caption, const std::string& text, int kind, int buttons, QWidget* control, int x,
                   int y) {
    // Goes straight to the box and so skips the beep that the prompter's own PokazOkienko gives
    // for errors.
    if (dynamic_cast<TOkienkoPrompter*>(Prompter()))
        return PokazOkienkoBox(caption, text, kind, buttons, control, x, y);
    return PokazOkienko(caption, text, kind, buttons);
}

void OkienkoInfoAuto(const std::string& caption, const std::string& text) {
    PokazOkienko(caption, text, mbInfo | mbAutoClose, mbOk);
}

bool OkienkoTakNieXY(const std::string& caption, const std::string& text, QWidget* control, int x, int y) {
    // btnOk ends the box with mrOk under any caption, "Tak" included, so this comparison relies on
    // mrTak and mrOk having the same value.
    return PokazOkienkoXY(caption, text, mbQuestion, mbTak | mbNie, control, x, y) == mrTak;
}

bool OkienkoOkAnuluj(const std::string& caption, const std::string& text) {
    return PokazOkienko(caption, text, mbQuestion, mbOk | mbAnuluj) == mrOk;
}

bool OkienkoOkAnulujXY(const std::string& caption, const std::string& text, QWidget* control, int x, int y) {
    return PokazOkienkoXY(caption, text, mbQuestion, mbOk | mbAnuluj, control, x, y) == mrOk;
}

bool OkienkoPowtorzAnuluj(const std::string& caption, const std::string& text) {
    // "Powtórz" is a caption of btnOk, hence mrOk.
    return PokazOkienko(caption, text, mbQuestion, mbPowtorz | mbAnuluj) == mrOk;
}

bool OkienkoTAK(const std::string& caption, const std::string& text) {
    // No button flags are needed: the result comes from the key sequence.
    return PokazOkienko(caption, text, mbConfirm, 0) == mrTak;
}

bool OkienkoTAKXY(const std::string& caption, const std::string& text, QWidget* control, int x, int y) {
    return PokazOkienkoXY(caption, text, mbConfirm, 0, control, x, y) == mrTak;
}

bool OkienkoTakNieZapamietaj(std::uint8_t& answer, const std::string& text) {
    // A remembered answer skips the box: once 2 is stored, later calls return false without
    // asking. Cancelling leaves 0, so the question can come up again.
    if (answer == 0) {
        const int r = PokazOkienko("Potwierdź"_cp, text, mbQuestion, mbTak | mbNie | mbAnuluj);
        if (r == mrTak) answer = 1;
        else if (r == mrNie) answer = 2;
        else Abort();
    }
    return answer == 1;
}

// ---- The real prompter

int TOkienkoPrompter::PokazOkienko(const std::string& caption, const std::string& text, int kind, int buttons) {
    // Sounded first, since the call below does not return until the box is answered.
    if ((kind & 0x0F) == mbError) QApplication::beep();
    return PokazOkienkoBox(caption, text, kind, buttons);
}

// The prompter's extra button is the box's third one ($200, result 5).
int TOkienkoPrompter::PokazOkienkoZPrzyciskiem(const std::string& caption, const std::string& text, int kind,
                                               int buttons, const std::string& extraCaption, int extraWidth) {
    // Sets only the caption and the width. The button appears only if the caller's flags include
    // mbExtra3.
    ExtraCaption[3] = extraCaption;
    ExtraWidth[3] = extraWidth;
    return PokazOkienko(caption, text, kind, buttons);
}

void TOkienkoPrompter::OkienkoInfoRaz(bool& show, const std::string& text) {
    if (!show) return;
    ExtraCaption[1] = "Nie wyświetlaj tego więcej"_cp;
    ExtraWidth[1] = 200;
    // Only the extra button turns the message off; Ok, Esc and the close box leave show as it was.
    if (PokazOkienkoBox("Informacja", text, mbPlain, int(mbOk) | int(mbExtra1)) == mrExtra1) show = false;
}

}  // namespace lurax
