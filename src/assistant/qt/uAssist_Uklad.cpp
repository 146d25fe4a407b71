// The assistant window's components, size, place, layout, painting, the user's dragging and
// sizing, the balloon and the cursor going back to a clicked button.
#include "assistant/qt/uAssist.h"

#include "assistant/qt/uAssistKontekst.h"
#include "assistant/qt/uAssistWejscie.h"
#include "core/CpLiteral.h"
#include "core/SysUtils.h"
#include "core/Timers.h"
#include "core/ext_Kolory.h"
#include "ui/LurBtn.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include <cmath>
#include <memory>

namespace lurax {
namespace {

// Builds the assistant's controls and clocks, then works out the window's size, place and layout
// and paints its frame and title. UstawRozmiar reads the Window nodes of the script and the step,
// resizes the window and leaves an anchor and areas to avoid; UstawPolozenie uses both, so it has
// to run afterwards. UlozOkno and the painting share naglowek_, spisOtwarty_ and szerListy_, and
// their offsets must change together. The user's dragging is remembered and returns as input to
// the next sizing and placing, while a remembered click lets the cursor follow a button that
// moved.
constexpr int kRamka = 6;

QRect Ekran() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}
// The screen without the taskbar and similar strips, where Ekran gives the whole of it. Both fall
// back to 1024 by 768 when there is no screen.
QRect Praca() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
// The right and bottom here lie one past the last pixel, while QRect::right() is the last pixel
// itself. A rectangle at 10 and 100 wide gives 110, not 109, so the edges are added up from the
// width and height.
TProstokatAsysty Zamien(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect Zamien(const TProstokatAsysty& r) { return QRect(r.l, r.t, r.W(), r.H()); }

// The colour syntax of the index: a name of the colour table or a number ("$" hexadecimal).
std::optional<TColor> Kolor(const std::string& t) {
    static const std::pair<const char*, TColor> kNazwy[] = {{"clBlack", clBlack},
                                                            {"clMaroon", clMaroon},
                                                            {"clGreen", clGreen},
                                                            {"clOlive", clOlive},
                                                            {"clNavy", clNavy},
                                                            {"clPurple", clPurple},
                                                            {"clTeal", clTeal},
                                                            {"clGray", clGray},
                                                            {"clSilver", clSilver},
                                                            {"clRed", clRed},
                                                            {"clLime", clLime},
                                                            {"clYellow", clYellow},
                                                            {"clBlue", clBlue},
                                                            {"clFuchsia", clFuchsia},
                                                            {"clAqua", clAqua},
                                                            {"clWhite", clWhite},
                                                            {"clBtnFace", clBtnFace},
                                                            {"clWindow", clWindow},
                                                            {"clWindowText", clWindowText},
                                                            {"clInfoBk", clInfoBk}};
    for (const auto& [n, c] : kNazwy)
        if (assist::NazwaRowna(t.c_str(), n)) return c;
    std::int32_t v = 0;
    // Tried after the names. Text that is neither gives no value, which lets the callers keep the
    // colour they already have.
    if (TryStrToInt(t, v)) return v;
    return std::nullopt;
}

}  // namespace

// Lets the list code use the same colour reader, as Kolor is local to this file.
std::optional<TColor> KolorAsystenta(const std::string& t) { return Kolor(t); }

TLurBtn* TAssist::Przycisk(const std::string& hint, const std::string& opis, std::function<void()> akcja) {
    auto* b = new TLurBtn(this);
    b->SetTyp(sbWlasny);
    QFont f = b->font();
    f.setPixelSize(11);
    b->setFont(f);
    b->SetOpis(opis);
    b->setToolTip(ToQ(hint));
    b->setFocusPolicy(Qt::NoFocus);
    b->OnClick = [this, b, akcja](QObject*) {
        // The click is noted before the action runs, since the action may move or resize the
        // window and KursorWroc needs the place from before it.
        ZapamietajKlik(b);
        akcja();
    };
    return b;
}

// The controls come first because Kolory reaches into RichEdit and Tree, and the resize leads to
// UlozOkno, which places nearly all of them.
void TAssist::ZbudujKontrolki() {
    ZbudujPrzyciski();
    ZbudujTekst();
    ZbudujDrzewo();
    ZbudujZegary();
    Kolory();
    resize(400, 300);
}

// Two sets of buttons over the same actions: BMenu to BBack serve the help and the BRun ones the
// tutorial, while BClose serves both. All are created here once, and UlozOkno decides which set is
// seen.
void TAssist::ZbudujPrzyciski() {
    BMenu = Przycisk("Spis treści (spacja)"_cp, "Menu", [this] { PrzelaczSpis(!spisOtwarty_); });
    BMinus = Przycisk("Poprzedni (lewy kursor)", "Minus", [this] { Poprzedni(); });
    BPlus = Przycisk("Następny (prawy kursor)"_cp, "Plus", [this] { Nastepny(); });
    BUp = Przycisk("Nadrzędny rozdział (górny kursor)"_cp, "Wyżej"_cp, [this] { Wyzej(); });
    BBack = Przycisk("Wstecz (Backspace)", "Wstecz", [this] { Wstecz(); });
    BClose = Przycisk("Zamknięcie okna (Esc)"_cp, "Zamknij", [this] { Zamknij(); });
    BRunList = Przycisk("Lista tematów"_cp, "LISTA", [this] { PrzelaczSpis(!spisOtwarty_); });
    BRunPrior = Przycisk("Poprzedni temat", "<", [this] { Poprzedni(); });
    BRunNext = Przycisk("Następny temat"_cp, ">", [this] { Nastepny(); });
    BRunPlay = Przycisk("Zaczynaj", "", [this] { BRunPlayClick(BRunPlay); });
    BRunStep = Przycisk("Krok po kroku", "", [this] { BRunStepClick(BRunStep); });
    BRunTry = Przycisk("Własnoręczne ćwiczenia"_cp, "ĆWICZ"_cp, [this] { Probuj(); });
    const std::pair<TLurBtn*, const char*> nazwy[] = {
        {BMenu, "BMenu"},       {BMinus, "BMinus"},     {BPlus, "BPlus"},       {BUp, "BUp"},
        {BBack, "BBack"},       {BClose, "BClose"},     {BRunList, "BRunList"}, {BRunPrior, "BRunPrior"},
        {BRunNext, "BRunNext"}, {BRunPlay, "BRunPlay"}, {BRunStep, "BRunStep"}, {BRunTry, "BRunTry"}};
    for (const auto& [b, n] : nazwy) b->setObjectName(QString::fromLatin1(n));
    // Play green when on, red when off; step red when pressed, yellow while finishing a step.
    auto znak = [](QPainter& p, const QRect& r, bool krok, bool ciemny) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ciemny ? Qt::white : Qt::black);
        const QPoint c = r.center();
        // Half the sign's height, a third of the button's but at least 3. For a face 18 high it is
        // 6: the triangle's base stands 3 left of the centre and its tip 5 right of it. The step
        // sign moves 2 to the right to make room for its bar.
        const int h = std::max(3, r.height() / 3);
        p.drawPolygon(QPolygon({QPoint(c.x() - h / 2 + (krok ? 2 : 0), c.y() - h),
                                QPoint(c.x() - h / 2 + (krok ? 2 : 0), c.y() + h),
                                QPoint(c.x() + h / 2 + 2 + (krok ? 2 : 0), c.y())}));
        if (krok) p.drawRect(c.x() - h / 2 - 3, c.y() - h, 2, 2 * h);
    };
    BRunPlay->BeforePaint = [this, znak](QObject*, QPainter& p, bool, bool, bool& rysuj, bool&) {
        rysuj = false;
        const QRect r = BRunPlay->rect().adjusted(1, 1, -1, -1);
        // TColor keeps red in the lowest byte, so 0x0000FF is red and 0x00FFFF below is yellow. A
        // disabled button takes the window's colour, whether or not a run is on.
        p.fillRect(r, ToQColor(!BRunPlay->isEnabled() ? kolor_ : graj_ ? TColor(0x008000) : TColor(0x0000FF)));
        znak(p, r, false, true);
    };
    BRunStep->BeforePaint = [this, znak](QObject*, QPainter& p, bool, bool, bool& rysuj, bool&) {
        rysuj = false;
        const QRect r = BRunStep->rect().adjusted(1, 1, -1, -1);
        // Being pressed wins over a step still finishing; the sign turns white on the red face and
        // stays black on the others.
        p.fillRect(r, ToQColor(krokWcisniety_ ? TColor(0x0000FF) : tagKroku_ > 0 ? TColor(0x00FFFF) : kolor_));
        znak(p, r, true, krokWcisniety_);
    };
}

void TAssist::ZbudujTekst() {
    pbRunSpeed = new QWidget(this);
    pbRunSpeed->setObjectName(QStringLiteral("pbRunSpeed"));
    pbRunSpeed->setToolTip(ToQ("Prędkość"_cp));
    pbRunSpeed->setFixedSize(32, 20);
    // A plain widget with no painting of its own: the event filter draws it and turns presses and
    // drags into a speed.
    pbRunSpeed->installEventFilter(this);

    RichEdit = new TRWRichEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->SetAssist(true);
    RichEdit->SetReadOnly(true);
    RichEdit->SetJustify(true);
    RichEdit->setFrameShape(QFrame::NoFrame);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A single character selected by a click is no selection the reader meant.
    RichEdit->OnSelectionChange = [this](QObject*) {
        QTextCursor c = RichEdit->textCursor();
        if (c.selectionEnd() - c.selectionStart() == 1) {
            c.clearSelection();
            // Setting the cursor may raise this event again, but the selection is then empty and
            // the second pass does nothing.
            RichEdit->setTextCursor(c);
        }
    };
    RichEdit->OnURLClickWithID = [this](QObject*, const std::string& tekst, const std::string& id, Qt::MouseButton) {
        // A link without an id uses its own text as the target.
        Link(id.empty() ? tekst : id, tekst);
    };
}

void TAssist::ZbudujDrzewo() {
    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    Tree->setIndentation(18);
    Tree->setRootIsDecorated(true);
    Tree->setFrameShape(QFrame::NoFrame);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setFocusPolicy(Qt::NoFocus);
    Tree->hide();
    // In a scrolling view the mouse events go to the viewport, so a filter on the tree itself
    // would not see the clicks.
    Tree->viewport()->installEventFilter(this);

    // A separate top-level window, so the balloon can reach outside the assistant. It has no
    // parent, hence Qt does not delete it together with this window.
    InfoPanel = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoPanel->setAttribute(Qt::WA_ShowWithoutActivating);
    lblPlayInfo = new QLabel(InfoPanel);
    lblPlayInfo->setObjectName(QStringLiteral("lblPlayInfo"));
    InfoPanel->installEventFilter(this);
    // The label covers much of the panel and would receive the press itself, so both are watched
    // for the click that closes the balloon.
    lblPlayInfo->installEventFilter(this);
}

// Sets the clocks up without starting any. RunTimer hands its handler nullptr, while the
// navigation code passes this when it starts a run directly.
void TAssist::ZbudujZegary() {
    Timer = TimerFactory().CreateTimer([this] { TimerTick(); });
    Timer->SetInterval(50);
    RunTimer = TimerFactory().CreateTimer([this] { RunTimerTimer(nullptr); });
    RunTimer->SetInterval(1000);
    // Switches itself off when it fires, so it acts once for each balloon; its interval is set by
    // PokazInfo.
    InfoTimer = TimerFactory().CreateTimer([this] {
        InfoTimer->SetEnabled(false);
        InfoPanel->hide();
    });
    WatchDog = TimerFactory().CreateTimer([this] { WatchDogTimer(); });
    WatchDog->SetInterval(5000);
}

// The header and pressed colours are derived from kolor_, so this must run after each change of
// kolor_, or they keep the shades of the previous one.
void TAssist::Kolory() {
    kolorNaglowka_ = AdjustColor(kolor_, -20);
    kolorWcisniety_ = AdjustColor(kolor_, 80);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(kolor_));
    pal.setColor(QPalette::Base, ToQColor(kolor_));
    setPalette(pal);
    RichEdit->setPalette(pal);
    Tree->setPalette(pal);
    for (TLurBtn* b : findChildren<TLurBtn*>()) b->SetColorDown(kolorWcisniety_);
    update();
}

// ------------------------------------------------------------------------------ size and place

void TAssist::UstawRozmiar() {
    const int staraW = width(), staraH = height();
    TUstawieniaRozmiaru u;
    // The colour, title and avoided areas start afresh each time, so nothing set by an earlier
    // step lingers.
    kolor_ = 15334634;
    tytul_ = assist::Atr(skrypt_, "title");
    unikane_.clear();
    std::optional<TPunktAsysty> kotwica;
    const QRect ekran = Ekran();
    const int pasek = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    TAssistKontekstQt kontekst(*this);
    // The script's window comes before the step's, so what the step gives replaces what the script
    // gave.
    const pugi::xml_node okna[] = {assist::Potomek(skrypt_, "Window"), assist::Potomek(krok_, "Window")};
    // Sizes and colours first; the anchors need the final size.
    for (pugi::xml_node okno : okna)
        if (okno) CzytajRozmiar(okno, u, ekran, pasek);
    // Asks whether the attribute is there, not whether it has text: a step with title="" clears
    // the script's title.
    if (assist::MaAtr(krok_, "title")) tytul_ = assist::Atr(krok_, "title");
    Kolory();
    naglowek_ = samouczek_ ? 22 : 34;
    Dopasuj(u, pasek, staraW, staraH);

    for (pugi::xml_node okno : okna) {
        if (!okno) continue;
        CzytajUnikane(okno, kontekst);
        bool jakikolwiek = false;
        // A node whose Attach conditions hold but lead to no place drops the earlier anchor; one
        // with no Attach that applies keeps it. If the script gave (100, 50), a step naming a
        // control that is not found leaves no anchor, and a step without Attach leaves (100, 50).
        if (std::optional<TPunktAsysty> zListy = Zaczep(okno, kontekst, ekran, jakikolwiek)) kotwica = zListy;
        else if (jakikolwiek) kotwica.reset();
    }
    kotwica_ = kotwica;
}

void TAssist::CzytajRozmiar(pugi::xml_node okno, TUstawieniaRozmiaru& u, const QRect& ekran, int pasek) {
    if (pugi::xml_node r = assist::Dziecko(okno, "Size")) {
        // Writes the field just when the attribute is present, so a step that gives only a width
        // keeps the script's height and limits. Widths are reckoned against the screen's width and
        // heights against its height.
        auto wartosc = [&](const char* n, int& pole, bool szer) {
            if (assist::MaAtr(r, n))
                pole = RozmiarZWartosci(assist::Atr(r, n), szer, szer ? ekran.width() : ekran.height(), pasek);
        };
        wartosc("width", u.Szer, true);
        wartosc("height", u.Wys, false);
        wartosc("minwidth", u.MinSzer, true);
        wartosc("maxwidth", u.MaxSzer, true);
        wartosc("minheight", u.MinWys, false);
        wartosc("maxheight", u.MaxWys, false);
    }
    if (pugi::xml_node a = assist::Dziecko(okno, "Attr"))
        if (const std::optional<TColor> c = Kolor(assist::Atr(a, "color"))) kolor_ = *c;
}

void TAssist::Dopasuj(const TUstawieniaRozmiaru& u, int pasek, int staraW, int staraH) {
    TStanRozmiaru st;
    st.ListaOtwarta = spisOtwarty_;
    st.SzerListy = szerListy_;
    st.Pasek = pasek;
    st.StaraSzer = staraW;
    st.StaraWys = staraH;
    st.BiezacaWys = height();
    st.UzytkownikZLista = uzytkownikZListą_;
    st.Naglowek = naglowek_;
    // The height of the text depends on the width being tried, so the calculation is given a
    // function to ask instead of a number. The result is kept in granice_, which later limits
    // sizing by the mouse.
    granice_ = ObliczRozmiar(u, st, [this](int w) { return WysokoscTekstu(w); });
    // A text part narrower than 503 gets the low header. With a list of 150 open the limit for the
    // whole window is 663. It has to be settled before the resize, which lays the controls out by
    // naglowek_.
    if (granice_.Szer < 503 + (spisOtwarty_ ? szerListy_ + 10 : 0)) naglowek_ = 22;
    resize(granice_.Szer, granice_.Wys);
}

int TAssist::WysokoscTekstu(int w) const {
    // The text laid out at the width the rich edit will have (a copy: the control lays
    // its own document out at its current width).
    const int pasekPionowy = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    std::unique_ptr<QTextDocument> kopia(RichEdit->document()->clone());
    kopia->setDocumentMargin(6);
    // Repeats the text width used in UlozOkno and takes off the scroll bar too, so the height
    // still suffices if the bar appears. With the list closed, a width of 400 and a bar of 16
    // leave 400 - 8 - 8 - 16 = 368. The margin of 6 must also match the one set there.
    kopia->setTextWidth(std::max(10, w - (spisOtwarty_ ? szerListy_ + 18 : 8) - 8 - pasekPionowy));
    // Rounded up, as a fraction of a pixel lost would cut the last line.
    return int(std::ceil(kopia->size().height()));
}

// Adds to unikane_ without clearing it, so the areas of the script and of the step are gathered
// together; the caller empties it first. A control that is not found is passed over, and missing
// offsets count as 0.
void TAssist::CzytajUnikane(pugi::xml_node okno, IAssistKontekst& kontekst) {
    for (pugi::xml_node a : assist::Dzieci(okno, "Avoid")) {
        if (!WarunkiSpelnione(a, kontekst)) continue;
        QWidget* k = ZnajdzKontrolke(assist::Atr(a, "ctrl"));
        if (!k) continue;
        unikane_.push_back(ProstokatUnikania(ProstokatKontrolki(k, assist::Atr(a, "mode")), assist::AtrInt(a, "x1", 0),
                                             assist::AtrInt(a, "y1", 0), assist::AtrInt(a, "x2", 0),
                                             assist::AtrInt(a, "y2", 0)));
    }
}

std::optional<TPunktAsysty> TAssist::Zaczep(pugi::xml_node okno, IAssistKontekst& kontekst, const QRect& ekran,
                                            bool& jakikolwiek) {
    for (pugi::xml_node a : assist::Dzieci(okno, "Attach")) {
        if (!WarunkiSpelnione(a, kontekst)) continue;
        // Raised as soon as the conditions of one Attach hold, even if it leads to no place, so
        // the caller can tell "nothing applies" from "applies but not found". The first entry that
        // does give a place wins, shifted by dx and dy.
        jakikolwiek = true;
        const std::string ctrl = assist::Atr(a, "ctrl"), tryb = assist::Atr(a, "mode");
        if (std::optional<TPunktAsysty> p = PunktZaczepu(ctrl, tryb, ekran))
            return TPunktAsysty{p->x + assist::AtrInt(a, "dx", 0), p->y + assist::AtrInt(a, "dy", 0)};
    }
    return std::nullopt;
}

// The three reserved names are tried before the controls, so a control bearing one of them cannot
// be reached here. The window's present width and height enter the result, hence the resize has to
// come first.
std::optional<TPunktAsysty> TAssist::PunktZaczepu(const std::string& ctrl, const std::string& tryb,
                                                  const QRect& ekran) {
    if (ctrl == "desktop") return PolozenieWObszarze(Zamien(ekran), tryb, width(), height(), true);
    if (ctrl == "mainform") {
        if (QWidget* g = AssistUslugi().GlowneOkno ? AssistUslugi().GlowneOkno() : nullptr)
            return PolozenieWObszarze(Zamien(g->frameGeometry()), tryb, width(), height(), false);
        return std::nullopt;
    }
    if (ctrl == "mainmenu") {
        const QRect r = AssistUslugi().ProstokatPozycjiPanelu ? AssistUslugi().ProstokatPozycjiPanelu(tryb) : QRect();
        // QRect::bottom() is the last row inside, so one more is the first row below the panel.
        if (!r.isEmpty()) return TPunktAsysty{r.left(), r.bottom() + 1};
        return std::nullopt;
    }
    if (QWidget* k = ZnajdzKontrolke(ctrl))
        return PolozenieKontrolki(ProstokatKontrolki(k, tryb), tryb, width(), height(), ekran.height());
    return std::nullopt;
}

void TAssist::UstawPolozenie(bool kotwica) {
    QRect r = geometry();
    const QRect ekran = Ekran();
    // With the list open the window stays where it is unless the caller asks for the anchor.
    // Otherwise the anchor decides, and without one the user's last rectangle comes back, its size
    // included.
    if (!spisOtwarty_ || kotwica) {
        if (!kotwica_) {
            if (prostokatUzytkownika_) r = *prostokatUzytkownika_;
        } else {
            r = Zamien(
                NaEkranie(TProstokatAsysty{kotwica_->x, kotwica_->y, kotwica_->x + width(), kotwica_->y + height()},
                          ekran.width(), ekran.height()));
        }
    }
    // Done last, whichever way the place was found, so that an anchored window and one placed by
    // the user both go through the avoided areas.
    r = Zamien(OminObszary(Zamien(r), unikane_, Zamien(Praca())));
    setGeometry(r);
}

void TAssist::UlozOkno() {
    // Left edge of the text. With a list of 150 it is 168: the tree takes 8 to 157 and the gap of
    // 10 after it holds the dividing bar drawn in paintEvent.
    const int m = spisOtwarty_ ? szerListy_ + 18 : 8;
    const int h = naglowek_;
    RichEdit->setGeometry(m, h + 12, std::max(10, width() - m - 8), std::max(10, height() - h - 20));
    RichEdit->document()->setDocumentMargin(6);
    Tree->setGeometry(m - szerListy_ - 10, h + 8, szerListy_, std::max(10, height() - h - 16));
    Tree->setVisible(spisOtwarty_);
    const int g = h == 34 ? 2 : 1;
    // A header of 34 gives buttons 30 high and 40 wide with a gap of 2; the low one of 22 gives
    // squares of 20 with a gap of 1.
    const int bh = h - 2 * g, top = g + 6;
    const int szerNaw = h == 34 ? bh + 10 : bh;
    int x = m;
    // Places one control and moves x past it, so the order of the calls is the order on the
    // screen, and a control left out leaves no hole.
    auto poloz = [&](QWidget* w, int szer) {
        w->setGeometry(x, top, szer, bh);
        w->show();
        x += szer + g;
    };
    const bool pomoc = !samouczek_;
    // Both sets are hidden first, as the window may have changed between help and tutorial since
    // the last layout.
    for (TLurBtn* b : {BMenu, BMinus, BPlus, BUp, BBack}) b->setVisible(false);
    for (QWidget* b :
         {static_cast<QWidget*>(BRunList), static_cast<QWidget*>(BRunPrior), static_cast<QWidget*>(BRunNext),
          static_cast<QWidget*>(BRunPlay), static_cast<QWidget*>(BRunStep), pbRunSpeed, static_cast<QWidget*>(BRunTry)})
        b->setVisible(false);
    // At the low header the help buttons show their signs only.
    const std::pair<TLurBtn*, std::string> opisy[] = {{BMenu, "Menu"},   {BMinus, "Minus"}, {BPlus, "Plus"},
                                                      {BUp, "Wyżej"_cp}, {BBack, "Wstecz"}, {BClose, "Zamknij"}};
    // Runs parallel to the table above by index, so the two must keep the same order and length.
    const char* znaki[] = {"=", "<", ">", "^", "<<", "X"};
    for (std::size_t i = 0; i < std::size(opisy); ++i) opisy[i].first->SetOpis(h == 34 ? opisy[i].second : znaki[i]);
    if (pomoc) {
        if (przyciskSpisu_) poloz(BMenu, szerNaw);
        for (TLurBtn* b : {BMinus, BPlus, BUp, BBack}) poloz(b, szerNaw);
    } else {
        poloz(BRunList, 44);
        poloz(BRunPrior, szerNaw);
        poloz(BRunNext, szerNaw);
        poloz(BRunPlay, szerNaw);
        poloz(BRunStep, szerNaw);
        // Its size is fixed, so it is centred in the height of the row rather than stretched like
        // the buttons.
        pbRunSpeed->move(x, top + (bh - pbRunSpeed->height()) / 2);
        pbRunSpeed->show();
        x += pbRunSpeed->width() + 2;
        poloz(BRunTry, 52);
    }
    const int szerZamknij = h == 34 ? 60 : bh;
    BClose->setGeometry(width() - 7 - szerZamknij, top, szerZamknij, bh);
    BClose->show();
    UstawPrzyciski();
    update();
}

// Brings the buttons in line with element_, historia_, spisOtwarty_ and tryElement_, and so has to
// be called after any of them changes. The tests for up and back match those in Wyzej and Wstecz.
void TAssist::UstawPrzyciski() {
    const bool poprzedni = static_cast<bool>(TAssistDokument::Sasiad(element_, false, samouczek_));
    const bool nastepny = static_cast<bool>(TAssistDokument::Sasiad(element_, true, samouczek_));
    BMinus->setEnabled(poprzedni);
    BRunPrior->setEnabled(poprzedni);
    BPlus->setEnabled(nastepny);
    BRunNext->setEnabled(nastepny);
    BUp->setEnabled(element_ && assist::NazwaRowna(element_.parent().name(), "Item"));
    BBack->setEnabled(historia_.size() >= 2);
    BMenu->SetDown(spisOtwarty_);
    BRunList->SetDown(spisOtwarty_);
    if (tryElement_) {
        BRunTry->SetOpis("WRÓĆ"_cp);
        BRunTry->SetColor(clRed);
    } else {
        BRunTry->SetOpis("ĆWICZ"_cp);
        // Undoes the red set while an exercise was on by going back to the parent's colour.
        BRunTry->SetParentColor(true);
    }
}

void TAssist::resizeEvent(QResizeEvent*) { UlozOkno(); }

// ------------------------------------------------------------------------------ painting

void TAssist::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor tlo = ToQColor(kolor_), naglowek = ToQColor(kolorNaglowka_);
    p.fillRect(rect(), tlo);
    p.fillRect(QRect(kRamka, kRamka, width() - 2 * kRamka, naglowek_ + 6 - kRamka), naglowek);
    if (spisOtwarty_) {
        // The bar between list and text: with a list of 150 it covers 158 to 161, in the middle of
        // the gap UlozOkno leaves.
        p.fillRect(QRect(szerListy_ + 8, naglowek_ + 6, 4, height() - naglowek_ - 12), naglowek);
        QFont f(QStringLiteral("Verdana"));
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ToQColor(128));
        p.drawText(QRect(kRamka + 4, kRamka, szerListy_, naglowek_), Qt::AlignVCenter | Qt::AlignLeft,
                   ToQ(samouczek_ ? "Lista tematów:"_cp : "Spis treści:"_cp));
    }
    // The title gets the room between the last visible button and the close button, so the hidden
    // set must not count and BClose is left out.
    int prawaPrzyciskow = 0;
    for (QWidget* w : findChildren<TLurBtn*>())
        if (w->isVisible() && w != BClose) prawaPrzyciskow = std::max(prawaPrzyciskow, w->geometry().right());
    if (pbRunSpeed->isVisible()) prawaPrzyciskow = std::max(prawaPrzyciskow, pbRunSpeed->geometry().right());
    RysujTytul(p, prawaPrzyciskow + 5, BClose->geometry().left() - 5);
    // The frames: black outside, then the window colour and the header colour in turns.
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QColor ramki[] = {tlo, tlo, naglowek, naglowek, tlo};
    // Five lines inside the black one make a frame 6 wide, equal to kRamka, which is also the
    // strip where the mouse takes hold of an edge.
    for (int i = 1; i <= 5; ++i) {
        p.setPen(ramki[i - 1]);
        p.drawRect(rect().adjusted(i, i, -i - 1, -i - 1));
    }
}

void TAssist::RysujTytul(QPainter& p, int lewa, int prawa) {
    if (prawa <= lewa) return;
    QFont f(QStringLiteral("Comic Sans MS"));
    p.setPen(ToQColor(128));
    const QRect pas(lewa, kRamka, prawa - lewa, naglowek_);
    const std::size_t kreska = tytul_.find('|');
    // The high header shows a title such as "Kurs|Lekcja 1" in two parts: the first small and
    // underlined at the left, the rest large at the right. The first bar alone splits it.
    if (naglowek_ == 34 && kreska != std::string::npos) {
        f.setPixelSize(17);
        f.setUnderline(true);
        p.setFont(f);
        p.drawText(QRect(lewa, kRamka, pas.width(), 18), Qt::AlignLeft | Qt::AlignTop, ToQ(tytul_.substr(0, kreska)));
        f.setUnderline(false);
        f.setPixelSize(22);
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        p.drawText(QRect(lewa, kRamka + 12, pas.width(), 26), Qt::AlignRight | Qt::AlignVCenter,
                   ToQ(tytul_.substr(kreska + 1)));
        return;
    }
    std::string t = tytul_;
    // In a single line each bar becomes " - ". The loop ends because the replacement holds no bar
    // itself.
    for (std::size_t k; (k = t.find('|')) != std::string::npos;) t.replace(k, 1, " - ");
    if (!samouczek_) t = FromQ(ToQ(t).toUpper());
    f.setBold(true);
    f.setPixelSize(samouczek_ ? 21 : naglowek_ == 34 ? 26 : 22);
    p.setFont(f);
    // A title too wide loses its first " - " part, at most twice; what still does not fit is
    // cut with an ellipsis rather than clipped at both ends.
    const QFontMetrics fm(f);
    for (int i = 0; i < 2 && fm.horizontalAdvance(ToQ(t)) > pas.width() - 10; ++i) {
        const std::size_t k = t.find(" - ");
        if (k == std::string::npos) break;
        // Skips the three characters of " - " as well, so "A - B - C" becomes "B - C" and then
        // "C".
        t = t.substr(k + 3);
    }
    p.drawText(pas, Qt::AlignCenter, fm.elidedText(ToQ(t), Qt::ElideRight, std::max(0, pas.width() - 4)));
}

// ------------------------------------------------------------------------------ dragging and sizing

void TAssist::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    // A sum of edges: 1 left, 2 right, 4 top, 8 bottom, so 5 is the upper left corner. 16 stands
    // alone for dragging and is given only when no edge was hit.
    hitTest_ = 0;
    if (p.x() < kRamka) hitTest_ |= 1;
    if (p.x() >= width() - kRamka) hitTest_ |= 2;
    if (p.y() < kRamka) hitTest_ |= 4;
    if (p.y() >= height() - kRamka) hitTest_ |= 8;
    if (!hitTest_ && p.y() < naglowek_ + 6) hitTest_ = 16;  // the header drags
    // Taken in screen coordinates, since the window itself moves under the mouse and local ones
    // would shift with it.
    chwyt_ = e->globalPosition().toPoint();
    startRect_ = geometry();
}

void TAssist::mouseMoveEvent(QMouseEvent* e) {
    if (!hitTest_ || !(e->buttons() & Qt::LeftButton)) return;
    const QPoint d = e->globalPosition().toPoint() - chwyt_;
    // Each move is reckoned from the rectangle at the press, not from the last one, so a stretch
    // cut by the limits does not add up and the edge meets the mouse again on the way back.
    QRect r = startRect_;
    if (hitTest_ == 16) {
        r.translate(d);
    } else {
        // The upper limit is raised to the lower if it is smaller, because std::clamp is undefined
        // when its limits are crossed.
        const int minW = granice_.MinSzer, maxW = std::max(granice_.MinSzer, granice_.MaxSzer);
        const int minH = granice_.MinWys, maxH = std::max(granice_.MinWys, granice_.MaxWys);
        // The opposite edge stays put. For a width of 400, a pull of 150 to the right and a
        // minimum of 300, 250 is raised to 300 and the left edge is counted back from the right
        // one.
        if (hitTest_ & 1) r.setLeft(r.right() + 1 - std::clamp(r.width() - d.x(), minW, maxW));
        if (hitTest_ & 2) r.setWidth(std::clamp(r.width() + d.x(), minW, maxW));
        if (hitTest_ & 4) r.setTop(r.bottom() + 1 - std::clamp(r.height() - d.y(), minH, maxH));
        if (hitTest_ & 8) r.setHeight(std::clamp(r.height() + d.y(), minH, maxH));
    }
    setGeometry(r);
}

void TAssist::mouseReleaseEvent(QMouseEvent*) {
    if (!hitTest_) return;
    // With the list closed both place and size are remembered for UstawPolozenie. With it open,
    // sizing raises a flag that Dopasuj passes on, and a mere drag by the header is not recorded.
    if (!spisOtwarty_) prostokatUzytkownika_ = geometry();
    else if (hitTest_ != 16) uzytkownikZListą_ = true;
    hitTest_ = 0;
}

// ------------------------------------------------------------------------------ balloon, cursor back

void TAssist::PokazInfo(QWidget* przy, TColor kolor, const std::string& tekst, int ms, TColor kolorTekstu) {
    tekstBalonu_ = tekst;
    lblPlayInfo->setText(ToQLinie(tekst));
    QPalette pal;
    pal.setColor(QPalette::Window, ToQColor(kolor));
    pal.setColor(QPalette::WindowText, ToQColor(kolorTekstu));
    InfoPanel->setPalette(pal);
    InfoPanel->setAutoFillBackground(true);
    lblPlayInfo->setPalette(pal);
    lblPlayInfo->adjustSize();
    // The label sits at (5, 11), clear of the pointer, which leaves 5 at each side and 4 below.
    const int W = lblPlayInfo->width() + 10, H = lblPlayInfo->height() + 15;
    lblPlayInfo->move(5, 11);
    // Starts 5 left of the control, so the pointer's tip at 13 falls 8 pixels inside it.
    const QPoint g = przy->mapToGlobal(QPoint(-5, 21));
    InfoPanel->setGeometry(g.x(), g.y(), W, H);
    // A box with a pointer up to the button.
    const QPolygon ksztalt(
        {QPoint(0, 9), QPoint(13, 9), QPoint(13, 0), QPoint(20, 9), QPoint(W, 9), QPoint(W, H), QPoint(0, H)});
    InfoPanel->setMask(QRegion(ksztalt));
    InfoPanel->show();
    InfoPanel->raise();
    // Stopped before the new interval is set, so that a balloon replacing another gets its own
    // full time.
    InfoTimer->SetEnabled(false);
    InfoTimer->SetInterval(ms);
    InfoTimer->SetEnabled(true);
}

// The text outlives the balloon in tekstBalonu_, so visibility decides whether it counts.
QString TAssist::TekstBalonu() const { return InfoPanel->isVisible() ? ToQ(tekstBalonu_) : QString(); }

// Keeps the click twice: on the screen, to tell later whether the mouse has moved, and within the
// control, to find the same spot after the window has moved. The control must still exist when
// KursorWroc runs.
void TAssist::ZapamietajKlik(QWidget* przycisk) {
    klikniety_ = przycisk;
    klikEkran_ = QPoint(Wejscie().Kursor().x, Wejscie().Kursor().y);
    klikWzgledny_ = przycisk->mapFromGlobal(klikEkran_);
}

// wParam 0: only when the user has not moved the mouse since; 1 and 2 always; 2 keeps the memory.
void TAssist::KursorWroc(int wParam) {
    if (!klikniety_) return;
    const TPunktAsysty teraz = Wejscie().Kursor();
    // A user who has moved the mouse since keeps it where it is, and the click is forgotten so
    // that a later call does not pull it back either.
    if (wParam == 0 && QPoint(teraz.x, teraz.y) != klikEkran_) {
        klikniety_ = nullptr;
        return;
    }
    // Worked out from where the control stands now: a click 10 right and 10 below its corner goes
    // back to that same spot after the window has moved by 40.
    const QPoint cel = klikniety_->mapToGlobal(klikWzgledny_);
    Wejscie().PrzesunTeraz(cel);
    if (wParam != 2) klikniety_ = nullptr;
}

}  // namespace lurax
