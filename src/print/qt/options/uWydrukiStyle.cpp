/*
 * Shows sample printouts and lets the user restyle them by pointing: mouse moves on the page panel
 * become page coordinates, the search for a style there gives the highlight, and a left click
 * opens the font choice for it. The printouts share one sample estimate but each has its own style
 * sheet; the shown one's sheet is the master, copied over the others before another is shown.
 * Changes also go into the sample's print parameters, and acceptance copies their styles to the
 * caller's. The parameters and the estimate must be set before the preparation, which reads both.
 */
#include "print/qt/options/uWydrukiStyle.h"

#include "core/CpLiteral.h"
#include "core/OstatnieKatalogi.h"
#include "core/Prompter.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "platform/XdgDirs.h"
#include "print/LineDruk.h"
#include "print/WydrukiStyle.h"
#include "print/WydrukiWermat.h"
#include "print/qt/DrawMetafile.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXFontWybor.h"
#include "ui/dialogs/uXZapiszWyslij.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>

#include <filesystem>
#include <utility>

namespace lurax {
namespace {

// Margin in pixels around the drawn page. Painting, sizing and pointing all use it; if one of them
// differed, the style found would not be the one under the mouse.
constexpr int kRamka = 5;
const QColor kPodswietlenie(192, 192, 192);

// The button bar: a double click shows or hides the style's information.
class TPasekStylu : public TPanelEx {
public:
    // Holds a reference to the window's pointer, not its value, because the bar is created before
    // the label it shows and hides.
    TPasekStylu(QLabel*& info, QWidget* parent) : TPanelEx(parent), fInfo(info) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (fInfo) fInfo->setVisible(!fInfo->isVisible());
    }

private:
    QLabel*& fInfo;
};

// The page is as wide as a share of the box, so it follows the box's size.
class TPrzewijanieStrony : public QScrollArea {
public:
    TPrzewijanieStrony(std::function<void()> poZmianie, QWidget* parent)
        : QScrollArea(parent), fPoZmianie(std::move(poZmianie)) {}

protected:
    // The base class settles its scroll bars first, since the callback measures the viewport they
    // leave.
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        if (fPoZmianie) fPoZmianie();
    }

private:
    std::function<void()> fPoZmianie;
};

// The dialog works on its own copy, so a cancelled choice leaves the caller's font as it was.
bool WybierzCzcionkeDialogiem(QWidget* owner, TCzcionka& c) {
    TXFontWybor d(owner);
    d.setWindowTitle(ToQ("Wybór czcionki"_cp));
    d.Czcionka = c;
    if (d.exec() != QDialog::Accepted) return false;
    c = d.Czcionka;
    return true;
}

// The folder is remembered only after acceptance, and the next chooser of either kind starts from
// it through KatalogArkuszy.
std::string WybierzPlikDialogiem(QWidget* owner, bool zapis, const std::string& katalog) {
    if (zapis) {
        TXZapiszWyslij d(owner);
        d.SetExtension(".sty");
        d.SetFolder(katalog);
        if (d.exec() != QDialog::Accepted) return {};
        OstatnieKatalogi().Style = d.GetFolder();
        return (std::filesystem::path(d.GetFolder()) / d.GetFileName()).string();
    }
    TExplorer e;
    e.SetFiltr("*.sty");
    e.SetWyborPliku(true);
    e.SetKatalog(katalog);
    if (!e.Execute()) return {};
    OstatnieKatalogi().Style = e.Katalog();
    return e.Plik();
}

}  // namespace

// Either function may be empty: the callers check first, and a missing file chooser counts as a
// cancelled one.
std::function<bool(QWidget*, TCzcionka&)> TWydrukiStyle::WybierzCzcionke = WybierzCzcionkeDialogiem;
std::function<std::string(QWidget*, bool, const std::string&)> TWydrukiStyle::WybierzPlik = WybierzPlikDialogiem;

std::string TWydrukiStyle::KatalogArkuszy() { return platform::ProposedFolder({OstatnieKatalogi().Style}); }

// ---- The page panel

TStronaStylu::TStronaStylu(TWydrukiStyle& okno, QWidget* parent) : QWidget(parent), fOkno(okno) {
    // Without tracking Qt sends move events only while a button is held, and plain pointing would
    // highlight nothing.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Draws the first page only, stretched to the panel less its margin. With a panel 500 pixels wide
// and a page 980 units wide, kx is 490 / 980 = 0.5, so a field at 100 that is 200 wide is marked
// from pixel 55 over 100 pixels.
void TStronaStylu::paintEvent(QPaintEvent*) {
    if (!fOkno.fPrzygotowany) return;
    TMLineWydruk& d = fOkno.Pokazany().Tekst();
    if (d.Strony().empty()) return;
    const TStronaWydruku& s = *d.Strony().front();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect r = rect().adjusted(kRamka, kRamka, -kRamka, -kRamka);
    const double kx = static_cast<double>(r.width()) / std::max(1, s.Szerokosc());
    const double ky = static_cast<double>(r.height()) / std::max(1, s.Wysokosc());
    // The marks are filled in before the page is drawn, so that the texts lie on top of the grey.
    if (TStyl* st = fOkno.fPodswietlony) {
        d.ZnalezionyStyl = st;
        d.TrybSzukania = 2;
        d.OnZaznacz = [&](TPole& pole) {
            const TProstokat pr = pole.Prostokat();
            p.fillRect(QRectF(r.left() + pr.Left * kx, r.top() + pr.Top * ky, pr.Szerokosc() * kx, pr.Wysokosc() * ky),
                       kPodswietlenie);
        };
        d.Szukaj();
        // The callback refers to this call's painter and rectangle, so it must be gone before the
        // method returns. The search mode goes back to the one pointing uses.
        d.OnZaznacz = nullptr;
        d.TrybSzukania = 1;
    }
    RysujMetaplik(p, r, s, false);
}

void TStronaStylu::mouseMoveEvent(QMouseEvent* e) { fOkno.Wskaz(e->position().toPoint()); }

void TStronaStylu::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Points again before the change: the highlight may have been dropped since the last move, as
    // happens when another printout is shown.
    fOkno.Wskaz(e->position().toPoint());
    fOkno.ZmienStyl();
}

// ---- The window

TWydrukiStyle::TWydrukiStyle() = default;
TWydrukiStyle::~TWydrukiStyle() = default;

// Only the address of the parameters is kept, so they must live until the window has been accepted
// or closed. An empty estimate handle selects the other source of defaults and the other wording.
void TWydrukiStyle::UstawDane(TParamWydruku& param, TUchwytKosztorysu kosztorys) {
    fParam = &param;
    fKosztorys = std::move(kosztorys);
}

// Valid only once the sample exists, as the pointer is not checked here.
TParamWydruku& TWydrukiStyle::ParamPrzykladu() { return fPrzyklad->ParamWydruku(); }

void TWydrukiStyle::FormCreate() {
    SetCaption("Edycja Stylu Wydruku");
    hb->SetTextAccept("&Akceptuj");
    hb->SetTextCancel("Anuluj");
    auto* pasek = new TPasekStylu(lblInfo, pFrame);
    pasek->SetBevelOuter(bvNone);
    pasek->setFixedHeight(30);
    SetAlign(pasek, alTop);
    // Running left edge of the buttons: each one moves it by its width and a gap of 4, so the
    // first three start at 4, 98 and 192.
    int x = 4;
    auto przycisk = [&](const std::string& opis, int w, const std::string& hint, const char* nazwa) {
        auto* b = new TLurBtn(pasek);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->SetOpis(opis);
        b->setGeometry(x, 3, w, 24);
        b->setToolTip(ToQ(hint));
        x += w + 4;
        return b;
    };
    btnPomniejsz = przycisk("Pomniejsz", 90, {}, "btnPomniejsz");
    btnPowieksz = przycisk("Powiększ"_cp, 90, {}, "btnPowieksz");
    btnWspolna =
        przycisk("Ustaw wspólną czcionkę"_cp, 170, "Ustawia wspólną czcionkę dla wszystkich tabel"_cp, "btnWspolna");
    btnZapisz = przycisk("Zapisz", 70, "Zapisuje aktualne style", "btnZapisz");
    btnWczytaj = przycisk("Wczytaj", 70, "Wczytuje wcześniej zapisane style"_cp, "btnWczytaj");
    btnDomyslne = przycisk("Przywróć domyślne"_cp, 140, "Przywraca ustawienia stylów wydruku "_cp, "btnDomyslne");
    lblInfo = new QLabel(pFrame);
    lblInfo->setFixedHeight(64);
    lblInfo->setFont(VclFont("MS Sans Serif", 11));
    SetAlign(lblInfo, alTop);
    lblInfo->hide();
    tcWydruki = new QTabBar(pFrame);
    tcWydruki->setShape(QTabBar::RoundedSouth);
    // A tab's index is used directly as the index into fWydruki, so the captions must keep the
    // order in which Przygotuj creates the printouts.
    for (const char* t : {"Tabela el. scalonych", "Kalkulacja", "Przedmiar", "Limit"}) tcWydruki->addTab(ToQ(t));
    SetAlign(tcWydruki, alBottom);
    sbStrona = new TPrzewijanieStrony([this] { UlozStrone(); }, pFrame);
    sbStrona->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sbStrona->setBackgroundRole(QPalette::Dark);
    SetAlign(sbStrona, alClient);
    // Created without a parent because setWidget hands it over to the scroll area, which then owns
    // it.
    pbStrona = new TStronaStylu(*this, nullptr);
    sbStrona->setWidget(pbStrona);
    SetFixedWidth(720);
    SetFixedHeight(600);
    CenterWindow(720, 600);
    // The two buttons set fixed shares of the viewport width, not steps, so pressing one again
    // changes nothing.
    btnPomniejsz->OnClick = [this](QObject*) { UstawSkale(60); };
    btnPowieksz->OnClick = [this](QObject*) { UstawSkale(95); };
    btnWspolna->OnClick = [this](QObject*) { WspolnaCzcionka(); };
    btnZapisz->OnClick = [this](QObject*) { Zapisz(); };
    btnWczytaj->OnClick = [this](QObject*) { Wczytaj(); };
    btnDomyslne->OnClick = [this](QObject*) { PrzywrocDomyslne(); };
    QObject::connect(tcWydruki, &QTabBar::currentChanged, this, [this](int i) {
        if (fPrzygotowany) PokazWydruk(i);
    });
}

void TWydrukiStyle::FormInit() {
    if (!fPrzygotowany) Przygotuj();
}

// Runs once per window; a second run would replace the sample together with the styles edited in
// it.
void TWydrukiStyle::Przygotuj() {
    hb->SetTextCenter("Przygotowywanie wydruków ..."_cp);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor also when a printout throws during preparation.
    auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    btnDomyslne->setToolTip(ToQ(fKosztorys ? "Przywraca domyślne style ustalone w \"Domyślnych opcjach wydruku\""_cpv
                                           : "Przywraca domyślne style ustawione przez firmę QUANBEL"_cpv));
    fPrzyklad = PrzykladStylu(fKosztorys.Wskaznik());
    // The styles go into the sample before the printouts are given it, so they are in place when
    // each one prepares itself.
    if (fParam) ParamPrzykladu().AssignStyle(fParam);
    fWydruki[0] = std::make_unique<TWydrukTabelaElScal>();
    fWydruki[1] = std::make_unique<TWydrukKalkulacja>();
    fWydruki[2] = std::make_unique<TWydrukPrzedmiar>();
    fWydruki[3] = std::make_unique<TWydrukLimit>();
    fWydruki[4] = std::make_unique<TWydrukZestMatInw>();
    for (auto& w : fWydruki) {
        // The cast is unchecked: whatever is put in the array must derive from TWydrukWermata. The
        // printouts hold a plain pointer to the sample, which outlives them because it is declared
        // before them.
        static_cast<TWydrukWermata&>(*w).Wermat = fPrzyklad.get();
        w->Przygotuj();
    }
    // Set before the first showing, since UlozStrone does nothing without it.
    fPrzygotowany = true;
    fSkala = 60;
    {
        // Blocks the tab signal, which would otherwise show the printout a second time.
        QSignalBlocker b(tcWydruki);
        tcWydruki->setCurrentIndex(1);
    }
    PokazWydruk(1);
    hb->SetTextCenter("Wskaż myszką element do zmiany czcionki i koloru"_cp);
}

// Copies the shown sheet over the others, so fPokazany must still name the printout that was
// edited.
void TWydrukiStyle::Przepisz() {
    TStyle& arkusz = Pokazany().Tekst().Style;
    for (int i = 0; i < static_cast<int>(fWydruki.size()); ++i)
        if (i != fPokazany) Wydruk(i).Tekst().Style.Przepisz(arkusz);
}

void TWydrukiStyle::PokazWydruk(int i) {
    // The copy comes before the index changes; the other way round the new printout's older sheet
    // would overwrite the edits.
    Przepisz();
    fPokazany = i;
    // The highlighted style belongs to the sheet being left, so a click must not reach it any
    // more.
    fPodswietlony = nullptr;
    Uloz(i);
    sbStrona->verticalScrollBar()->setValue(0);
}

// A change of face can move texts, so the printout is paged anew before the panel takes its size
// from the first page.
void TWydrukiStyle::Uloz(int i) {
    Wydruk(i).Paginuj();
    if (i == fPokazany) UlozStrone();
}

void TWydrukiStyle::UstawSkale(int procent) {
    if (procent > 100) return;
    fSkala = procent;
    UlozStrone();
}

// The scroll box can call this before the printouts or even the panel exist, hence the check. With
// a viewport of 700 at 60 percent the panel is 420 wide; a page of 2100 by 2970 units then gives
// 410 * 2970 / 2100 = 579, plus the margins 589 high. Without a page the proportion 297 to 210
// serves.
void TWydrukiStyle::UlozStrone() {
    if (!fPrzygotowany) return;
    const auto& strony = Pokazany().Tekst().Strony();
    const int w = std::max(50, sbStrona->viewport()->width() * fSkala / 100);
    int h = w * 297 / 210;
    if (!strony.empty() && strony.front()->Szerokosc() > 0)
        h = static_cast<int>(static_cast<long long>(w - 2 * kRamka) * strony.front()->Wysokosc() /
                             strony.front()->Szerokosc()) +
            2 * kRamka;
    pbStrona->setFixedSize(w, h);
    pbStrona->update();
}

// The reverse of the painting scale: on a panel 420 wide and a page 2100 wide, pixel 210 gives
// (210 - 5) * 2100 / 410 = 1050. The products are taken in 64 bits so that they do not overflow.
void TWydrukiStyle::Wskaz(QPoint pt) {
    if (!fPrzygotowany) return;
    TMLineWydruk& d = Pokazany().Tekst();
    if (d.Strony().empty()) return;
    const TStronaWydruku& s = *d.Strony().front();
    const int szer = std::max(1, pbStrona->width() - 2 * kRamka), wys = std::max(1, pbStrona->height() - 2 * kRamka);
    d.SzukajX = static_cast<int>(static_cast<long long>(pt.x() - kRamka) * s.Szerokosc() / szer);
    d.SzukajY = static_cast<int>(static_cast<long long>(pt.y() - kRamka) * s.Wysokosc() / wys);
    // Cleared first, so that a search without a hit does not leave the previous style standing.
    d.ZnalezionyStyl = nullptr;
    d.TrybSzukania = 1;
    d.Szukaj();
    d.TrybSzukania = 1;
    // A style that may not be edited counts as none: it is neither highlighted nor open to a
    // click.
    TStyl* st = d.ZnalezionyStyl && d.ZnalezionyStyl->Edytowalny() ? d.ZnalezionyStyl : nullptr;
    if (st != fPodswietlony) {
        fPodswietlony = st;
        pbStrona->update();
    }
    if (st)
        lblInfo->setText(ToQ(st->Nazwa + "\n" + st->Opis + "\n" + "edytowalny: "_cp +
                             (st->Edytowalny() ? "tak" : "nie") + "\n" + st->Czcionka));
}

void TWydrukiStyle::ZmienStyl() {
    TStyl* st = fPodswietlony;
    if (!st || !WybierzCzcionke) return;
    TCzcionka c;
    c.Nazwa = st->Czcionka;
    c.Kolor = st->Kolor;
    c.Styl = st->Atrybuty;
    c.Charset = st->Charset;
    if (!WybierzCzcionke(this, c)) return;
    // The change is made twice: in the sheet, from which the page is drawn, and in the sample's
    // parameters, which acceptance hands over. The other printouts get it when they are shown.
    st->SetCzcionka(c.Nazwa);
    st->SetKolor(c.Kolor);
    st->SetAtrybuty(static_cast<std::uint8_t>(c.Styl));
    ParamPrzykladu().setStyl(st->Nazwa,
                             {c.Nazwa, static_cast<std::uint32_t>(c.Kolor), static_cast<std::uint8_t>(c.Styl)});
    Uloz(fPokazany);
}

void TWydrukiStyle::WspolnaCzcionka() {
    if (!fPrzygotowany || !WybierzCzcionke) return;
    TStyle& arkusz = Pokazany().Tekst().Style;
    TCzcionka c;
    c.Nazwa = arkusz.Styl("tabela").Czcionka;
    c.Charset = 186;
    if (!WybierzCzcionke(this, c)) return;
    for (std::string_view nazwa : StyleTabel()) {
        TStyl& s = arkusz.Styl(nazwa);
        // Leaves the sheet's first style alone when the look-up of a table name ends at it.
        if (&s == &arkusz.Items(0)) continue;
        s.SetCzcionka(c.Nazwa);
        s.SetAtrybuty(static_cast<std::uint8_t>(c.Styl));
        // The style's own colour is written, not the dialog's: only the face and the attributes
        // become common.
        ParamPrzykladu().setStyl(nazwa,
                                 {c.Nazwa, static_cast<std::uint32_t>(s.Kolor), static_cast<std::uint8_t>(c.Styl)});
    }
    Przepisz();
    Uloz(fPokazany);
}

void TWydrukiStyle::Zapisz() {
    if (!fPrzygotowany) return;
    Przepisz();
    const std::string plik = WybierzPlik ? WybierzPlik(this, true, KatalogArkuszy()) : std::string();
    if (!plik.empty()) Pokazany().Tekst().Style.ZapiszDoPliku(plik);
}

void TWydrukiStyle::Wczytaj() {
    if (!fPrzygotowany) return;
    const std::string plik = WybierzPlik ? WybierzPlik(this, false, KatalogArkuszy()) : std::string();
    if (plik.empty()) return;
    // Read apart first: the loaded values must win over the styles of the same names, which
    // the sheet's first-of-a-name look-up would otherwise keep.
    TMLineWydruk wczytany;
    wczytany.Style.CzytajZPliku(plik);
    TStyle& arkusz = Pokazany().Tekst().Style;
    arkusz.Przepisz(wczytany.Style);
    // Brings the parameters in line with the loaded sheet; otherwise acceptance would hand over
    // the styles from before the loading.
    ZapiszStyleWParametrach(arkusz, ParamPrzykladu());
    Przepisz();
    for (int i = 0; i < static_cast<int>(fWydruki.size()); ++i)
        if (i != fPokazany) Uloz(i);
    Uloz(fPokazany);
}

void TWydrukiStyle::PrzywrocDomyslne() {
    if (!fPrzygotowany) return;
    if (!OkienkoTakNie("Uwaga !", fKosztorys
                                      ? "Czy przywrócić domyślne style ustawione w \"Domyślnych opcjach wydruku\""_cp
                                      : "Czy przywrócić domyślne style ustawione przez firmę QUANBEL"_cp))
        return;
    ParamPrzykladu().AssignStyle(fKosztorys ? &DomyslneParamWydruku() : nullptr);
    // The shown printout sets its sheet anew after the parameters have changed; the sheet is then
    // written back to them and copied to the others, so that all agree before the paging.
    Pokazany().UstawStyle();
    ZapiszStyleWParametrach(Pokazany().Tekst().Style, ParamPrzykladu());
    Przepisz();
    for (int i = 0; i < static_cast<int>(fWydruki.size()); ++i)
        if (i != fPokazany) Uloz(i);
    Uloz(fPokazany);
}

// The caller's parameters change here only. Without a sample there is nothing to copy, and the
// window just closes.
void TWydrukiStyle::hbAccept(QObject*) {
    if (fParam && fPrzyklad) fParam->AssignStyle(&ParamPrzykladu());
    close();
}

}  // namespace lurax
