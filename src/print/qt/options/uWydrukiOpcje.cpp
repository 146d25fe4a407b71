#include "print/qt/options/uWydrukiOpcje.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Ext.h"
#include "engine/WermatMgr.h"
#include "print/Wermat2_Szablony.h"
#include "print/WydrukiWermat.h"
#include "print/qt/KontrolkiWydrukow.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>

namespace lurax {
namespace {

const QDate kDzienZero(1899, 12, 30);

QDate NaQDate(TDateTime d) { return kDzienZero.addDays(static_cast<qint64>(std::floor(d))); }

// The margins page's picture of the page with its margins.
class TPodgladMarginesow : public QWidget {
public:
    TPodgladMarginesow(TWydrukiOpcje& okno, QWidget* parent) : QWidget(parent), fOkno(okno) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.fillRect(r, pal.color(QPalette::Base));
        p.setPen(pal.color(QPalette::WindowText));
        p.drawRect(r);
        const TParamWydruku& w = fOkno.Param();
        auto skala = [](int mm, int wymiar, int naStrone) {
            return static_cast<int>(std::lround(static_cast<double>(mm) * wymiar / naStrone));
        };
        const int l = skala(w.getParametr(TParamWydruku::kMargLewy), width(), 210);
        const int pr = skala(w.getParametr(TParamWydruku::kMargPrawy), width(), 210);
        const int g = skala(w.getParametr(TParamWydruku::kMargGorny), height(), 297);
        const int d = skala(w.getParametr(TParamWydruku::kMargDolny), height(), 297);
        p.setPen(QPen(pal.color(QPalette::Disabled, QPalette::Text), 1, Qt::DotLine));
        p.drawRect(QRect(QPoint(l, g), QPoint(width() - 1 - pr, height() - 1 - d)));
    }

private:
    TWydrukiOpcje& fOkno;
};

}  // namespace

std::function<TMyIniFile*()> TWydrukiOpcje::Ustawienia;
std::function<void()> TWydrukiOpcje::ZapiszUstawienia;
std::function<void()> TWydrukiOpcje::PrzebudujWydruki;
std::function<std::string()> TWydrukiOpcje::KatalogZalacznikow;
std::function<bool(QWidget*, std::string&)> TWydrukiOpcje::EdytujZalacznik;
std::function<void(const std::string&, const std::function<void(TWermat2&)>&)> TWydrukiOpcje::CzytajKosztorys;

TWydrukiOpcje::TWydrukiOpcje() = default;
TWydrukiOpcje::~TWydrukiOpcje() = default;

TWermat2& TWydrukiOpcje::Kosztorys() const { return Mgr ? Mgr->getWermat() : *fPrzyklad; }

bool TWydrukiOpcje::Przedmiar() const { return Kosztorys().getTrybPrzedmiar(); }

void TWydrukiOpcje::GetHelpTopic(QWidget*, std::string& key) {
    key = TrybDomyslny() ? "Koszt,UstawWydruki" : "Koszt,WydEdycja";
}

// ---- Building

void TWydrukiOpcje::FormCreate() {
    hb->SetTextAccept("&Akceptuj");
    hb->SetAcceptHint("Alt+A");
    hb->SetTextCancel("Anuluj");
    pcStrony = new QTabWidget(pFrame);
    SetAlign(pcStrony, alClient);
    tabZakres = new QWidget;
    tabMarginesy = new QWidget;
    // Ctrl+Tab goes to the next window of the program: the pages have Alt keys of their own.
    pcStrony->addTab(tabZakres, ToQ("Zakres i parametry &wydruku"));
    pcStrony->addTab(tabMarginesy, ToQ("&Marginesy i Czcionki"));
    UtworzStrone1();
    UtworzPanele();
    UtworzStrone2();
    PolaczZmiany();
}

void TWydrukiOpcje::UtworzStrone1() {
    UtworzTypyKosztorysu();
    UtworzListeWydrukow();
    UtworzPolaOgolne();
    QWidget* t = tabZakres;
    pZakInne = new QWidget(t);
    pZakInne->setGeometry(8, 314, 612, 136);
    lblZakInne = EtykietaWydrukow(pZakInne, QString(), {8, 8, 596, 120});
    lblZakInne->setWordWrap(true);
    lblZakInne->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    EtykietaWydrukow(t, ToQLinie("(wskaż powyżej element wydruku, którego parametry chcesz wyświetlić)"_cp),
                     {8, 452, 612, 16})
        ->setAlignment(Qt::AlignCenter);
}

// The strip of estimate types whose default settings are edited.
void TWydrukiOpcje::UtworzTypyKosztorysu() {
    pTypKoszt = new TPanelEx(tabZakres);
    pTypKoszt->SetBevelOuter(bvNone);
    pTypKoszt->SetColor(clBlack);
    pTypKoszt->setGeometry(0, 0, 630, 22);
    auto typ = [&](const std::string& opis, int x, int w, const std::string& hint) {
        auto* rb = new QRadioButton(ToQ(opis), pTypKoszt);
        rb->setFont(VclFont("MS Sans Serif", 11, fsBold));
        rb->setGeometry(x, 1, w, 20);
        rb->setToolTip(ToQLinie(hint));
        return rb;
    };
    rbTypT = typ(
        "Kosztorys &Tradycyjny/Ofertowy", 8, 240,
        "Ustawienia domyślne dla kosztorysów tradycyjnych i ofertowych\r\n(kolejność wydruków, wzorce, załączniki)"_cp);
    rbTypI = typ("Kosztorys &Inwestorski", 256, 180,
                 "Ustawienia domyślne dla kosztorysów inwestorskich\r\n(kolejność wydruków, wzorce, załączniki)"_cp);
    rbTypP = typ("&Przedmiar", 444, 140,
                 "Ustawienia domyślne dla przedmiarów\r\n(kolejność wydruków, wzorce, załączniki)"_cp);
    rbTypT->setChecked(true);
    KolorujTypy();
}

void TWydrukiOpcje::UtworzListeWydrukow() {
    QWidget* t = tabZakres;
    EtykietaWydrukow(t, ToQLinie("Dostępne elementy wydruku:"_cp), {8, 26, 300, 16});
    EtykietaWydrukow(t, ToQLinie("(ustaw kolejność przeciągając wiersze myszką)"_cp), {8, 42, 300, 16})
        ->setFont(VclFont("MS Sans Serif", 10));
    pWydruki = new QWidget(t);
    pWydruki->setGeometry(8, 60, 300, 250);
    lbWydruki = new TListaWydrukow(*this, pWydruki);
    lbWydruki->setGeometry(0, 0, 300, 164);
    auto przycisk = [&](const std::string& opis, QRect r, const std::string& hint) {
        auto* b = new TLurBtn(pWydruki);
        b->SetOpis(opis);
        b->setGeometry(r);
        if (!hint.empty()) b->setToolTip(ToQLinie(hint));
        return b;
    };
    btnWydEdytuj = przycisk("&Edytuj wzorzec", {0, 168, 148, 24}, {});
    btnWydDomyslne = przycisk("Przywróć &domyślne"_cp, {152, 168, 148, 24}, {});
    btnWydZKoszt = przycisk("Z innego &kosztorysu...", {0, 194, 148, 24},
                            "Wczytanie ustawień wydruku z dowolnie wybranego kosztorysu"_cp);
    btnWydDodaj = przycisk("Dodaj &załącznik"_cp, {152, 194, 148, 24}, {});
    btnWydUsun = przycisk("Usuń &załącznik"_cp, {152, 220, 148, 24}, "Usunięcie wskazanego załącznika"_cp);
    btnWydDodaj->setEnabled(false);
}

// The options of every printout: symbol, date, blind printout, templates off.
void TWydrukiOpcje::UtworzPolaOgolne() {
    QWidget* t = tabZakres;
    const QFont font = VclFont("MS Sans Serif", 11);
    cbSymbolKoszt = PoleWydrukow(t, "Drukuj symbol koszt.", {320, 60, 300, 20},
                                 "Odznacz, by ukryć z wydruku numer bieżącego kosztorysu"_cp);
    cbSymbolKoszt->setObjectName(QStringLiteral("cbSymbolKoszt"));
    cbData = PoleWydrukow(t, "Drukuj datę"_cp, {320, 84, 300, 20}, "Czy drukować datę sporządzenia kosztorysu?"_cp);
    rbDataAkt = RadioWydrukow(t, "aktualną"_cp, {340, 106, 120, 20});
    rbDataInna = RadioWydrukow(t, "zawsze tą samą:"_cp, {340, 128, 130, 20});
    edData = new QDateEdit(t);
    edData->setFont(font);
    edData->setCalendarPopup(true);
    edData->setDisplayFormat("dd-MM-yyyy");
    edData->setToolTip(ToQ("Wybierz datę"_cp));
    edData->setGeometry(474, 127, 110, 22);
    cbSlepy = PoleWydrukow(t, "Wydruk \"ślepy\""_cp, {320, 154, 300, 20},
                           "Drukowanie pustych pól w miejscu wszystkich cen i wartości"_cp);
    cbWylaczEdycje = PoleWydrukow(t, "Wyłącz wzorce"_cp, {320, 178, 300, 20},
                                  "Opcja ta rozwiązuje problemy ze sterownikami niektórych drukarek\r\n"
                                  "ale kosztem możliwości edycji wzorców wydruku (nagłówka/stopki)."_cp);
}

// One printout's panel of options, shown in place of the general one when it is selected.
QWidget* TWydrukiOpcje::NowyPanelZakresu(const std::string& tytul) {
    auto* p = new QWidget(tabZakres);
    p->setGeometry(pZakInne->geometry());
    auto* l = new QLabel(ToQ(tytul), p);
    l->setFont(VclFont("MS Sans Serif", 11, fsBold));
    l->setGeometry(4, 0, 600, 16);
    p->hide();
    return p;
}

QCheckBox* TWydrukiOpcje::PolePanelu(QWidget* p, TPanel pn, int opcja, const std::string& opis, QRect r) {
    QCheckBox* cb = PoleWydrukow(p, opis, r, {});
    if (opcja > 0) fPola.push_back({opcja, cb, pn});
    return cb;
}

void TWydrukiOpcje::UtworzPanele() {
    UtworzPanelStronyTyt();
    UtworzPanelTabeli();
    UtworzPanelKalkulacji();
    UtworzPanelPrzedmiaru();
    UtworzPanelLimitu();
}

void TWydrukiOpcje::UtworzPanelStronyTyt() {
    pZakStrTyt = NowyPanelZakresu("Parametry wydruku m.in. STRONY TYTUŁOWEJ"_cp);
    EtykietaWydrukow(pZakStrTyt, ToQLinie("Nagłówek firmy:"_cp), {8, 24, 150, 20});
    edNagFirmy1 = LiniaWydrukow(pZakStrTyt, {160, 22, 220, 22});
    edNagFirmy2 = LiniaWydrukow(pZakStrTyt, {160, 48, 220, 22});
    for (QLineEdit* e : {edNagFirmy1, edNagFirmy2}) {
        e->setMaxLength(20);
        e->setAlignment(Qt::AlignCenter);
    }
    EtykietaWydrukow(pZakStrTyt, ToQLinie("Kosztorysant:"), {8, 78, 150, 20});
    edKosztorysant = LiniaWydrukow(pZakStrTyt, {160, 76, 360, 22});
    edKosztorysant->setMaxLength(40);
}

void TWydrukiOpcje::UtworzPanelTabeli() {
    QWidget* p = pZakTabela = NowyPanelZakresu("Parametry wydruku TABELI Elementów Scalonych"_cp);
    cbTabTylkoOgolem = PolePanelu(
        p, pnTabela, 10, "tylko wartości \"Ogółem\" (pominięcie kolumn R,M,S..., szersza nazwa)"_cp, {8, 20, 600, 18});
    cbTabNazwyOsobno = PolePanelu(
        p, pnTabela, 11, "nazwy i wartości grup w osobnych wierszach (więcej miejsca na nazwę)"_cp, {28, 38, 580, 18});
    cbTabRozbicieCR =
        PolePanelu(p, pnTabela, 12, "drukuj rozbicie procentowe wartości cen robót w poszczególnych grupach"_cp,
                   {28, 56, 580, 18});
    cbTabRozbicieKonc = PolePanelu(p, pnTabela, 13, "drukuj na końcu rozbicie procentowe wartości całego kosztorysu"_cp,
                                   {28, 74, 580, 18});
    cbTabWskazniki = PolePanelu(
        p, pnTabela, 15, "drukuj parametry ekonomiczno-techniczne (jedn. odniesienia, wskaźnik)"_cp, {28, 92, 580, 18});
    cbTabPodgrupy = PolePanelu(p, pnTabela, 14, "uwzględniaj podgrupy"_cp, {8, 112, 600, 18});
}

void TWydrukiOpcje::UtworzPanelKalkulacji() {
    QWidget* p = pZakKalk = NowyPanelZakresu("Parametry wydruku KALKULACJI");
    cbKalkSymbPoz = PolePanelu(p, pnKalk, 20, "drukuj symbole pozycji", {8, 18, 290, 18});
    cbKalkNumSpec = PolePanelu(p, pnKalk, 21, "drukuj numery specyfikacji technicznej", {8, 36, 290, 18});
    cbKalkOpisyPoz = PolePanelu(p, pnKalk, 22, "drukuj dodatkowe opisy pozycji", {8, 54, 290, 18});
    cbKalkSklad = PolePanelu(p, pnKalk, 23, "drukuj składniki przedmiarowe pozycji"_cp, {8, 72, 290, 18});
    cbKalkNagSklad = PolePanelu(p, pnKalk, 24, "drukuj nagłówki dla składników"_cp, {28, 90, 270, 18});
    cbKalkGrupyStr =
        PolePanelu(p, pnKalk, 27, "rozpoczynaj każdą grupę kosztorysu na nowej stronie"_cp, {8, 108, 340, 18});
    cbKalkPodGrStr = PolePanelu(p, pnKalk, 29, "podgrupy też"_cp, {352, 108, 120, 18});
    rbKalkPelny = RadioWydrukow(p, "pełny (z nakładami)"_cp, {310, 18, 170, 18});
    cbKalkNagPoz = PolePanelu(p, pnKalk, 26, "nagłówki"_cp, {484, 18, 120, 18});
    rbKalkSkr = RadioWydrukow(p, "skrócony (RMS)"_cp, {310, 36, 170, 18});
    rbKalkUpr = RadioWydrukow(p, "uproszczony", {310, 54, 110, 18});
    cbKalkUprLinie = PolePanelu(p, pnKalk, 28, "linie", {424, 54, 80, 18});
    lblKalkUprInfo = new QLabel(ToQ("- tylko ofert/inw/ślepy"_cp), p);
    lblKalkUprInfo->setFont(VclFont("MS Sans Serif", 10));
    lblKalkUprInfo->setEnabled(false);
    lblKalkUprInfo->setGeometry(424, 56, 180, 16);
    pKalkScal = new QWidget(p);
    pKalkScal->setGeometry(310, 74, 300, 30);
    rbKalkScal1 = RadioWydrukow(pKalkScal, "bez rozwinięcia"_cp, {0, 0, 140, 14});
    rbKalkScal2 = RadioWydrukow(pKalkScal, "tylko pierwszy poziom", {0, 14, 150, 14});
    rbKalkScal3 = RadioWydrukow(pKalkScal, "pełne rozwinięcie"_cp, {150, 0, 150, 14});
    for (QRadioButton* rb : {rbKalkScal1, rbKalkScal2, rbKalkScal3}) rb->setFont(VclFont("MS Sans Serif", 10));
}

void TWydrukiOpcje::UtworzPanelPrzedmiaru() {
    QWidget* p = pZakPrzed = NowyPanelZakresu("Parametry wydruku PRZEDMIARU");
    cbPrzedSymbPoz = PolePanelu(p, pnPrzed, 30, "drukuj symbole pozycji", {8, 18, 290, 18});
    cbPrzedNumSpec = PolePanelu(p, pnPrzed, 31, "drukuj numery specyfikacji technicznej", {8, 36, 290, 18});
    cbPrzedOpisyPoz = PolePanelu(p, pnPrzed, 32, "drukuj dodatkowe opisy pozycji", {8, 54, 290, 18});
    cbPrzedSklad = PolePanelu(p, pnPrzed, 33, "drukuj składniki przedmiarowe pozycji"_cp, {8, 72, 290, 18});
    cbPrzedNagSklad = PolePanelu(p, pnPrzed, 34, "drukuj nagłówki składników"_cp, {28, 90, 270, 18});
    cbPrzedGrupyStr =
        PolePanelu(p, pnPrzed, 38, "rozpoczynaj każdą grupę kosztorysu na nowej stronie"_cp, {8, 108, 340, 18});
    cbPrzedPodGrStr = PolePanelu(p, pnPrzed, 37, "podgrupy też"_cp, {352, 108, 120, 18});
    rbPrzedPelny = RadioWydrukow(p, "pełny (z nakładami RMS w pozycji)"_cp, {310, 18, 300, 18});
    rbPrzedProsty = RadioWydrukow(p, "prosty (bez nakładów)"_cp, {310, 36, 300, 18});
    cbPrzedWspRMS = PolePanelu(p, pnPrzed, 36, "drukuj współczynniki RMS do pozycji"_cp, {310, 60, 300, 18});
}

void TWydrukiOpcje::UtworzPanelLimitu() {
    QWidget* p = pZakLimit = NowyPanelZakresu("Parametry wydruku LIMITU");
    EtykietaWydrukow(p, ToQLinie("Zestawienie obejmuje:"), {8, 20, 200, 18});
    cbLimitR = PolePanelu(p, pnLimit, 40, "Robociznę"_cp, {8, 40, 200, 18});
    cbLimitM = PolePanelu(p, pnLimit, 41, "Materiały"_cp, {8, 58, 200, 18});
    cbLimitS = PolePanelu(p, pnLimit, 42, "Sprzęt"_cp, {8, 76, 200, 18});
    // Kept for the stored option it belongs to; the printouts no longer offer it.
    cbLimitCR = PolePanelu(p, pnLimit, 0, "Ceny robót"_cp, {8, 94, 200, 18});
    cbLimitCR->hide();
    rbLimitRodzWart = RadioWydrukow(p, "ilościowo - wartościowy"_cp, {220, 40, 240, 18});
    rbLimitRodzIlosc = RadioWydrukow(p, "ilościowy  (bez cen)"_cp, {220, 58, 240, 18});
    cbLimitGrupy = PolePanelu(p, pnLimit, 45, "z podziałem na grupy"_cp, {220, 82, 240, 18});
    EtykietaWydrukow(p, ToQLinie("Dokładność ilości:"_cp), {470, 40, 130, 18});
    edLimitDokl = new QSpinBox(p);
    edLimitDokl->setFont(VclFont("MS Sans Serif", 11));
    edLimitDokl->setRange(0, 3);
    edLimitDokl->setGeometry(470, 60, 60, 22);
}

void TWydrukiOpcje::UtworzStrone2() {
    QWidget* t = tabMarginesy;
    const QFont font = VclFont("MS Sans Serif", 11);
    auto liczba = [&](const std::string& opis, int y, int od, int doo) {
        auto* l = new QLabel(ToQ(opis), t);
        l->setFont(font);
        l->setGeometry(16, y + 2, 160, 18);
        auto* e = new QSpinBox(t);
        e->setFont(font);
        e->setRange(od, doo);
        e->setGeometry(180, y, 64, 22);
        return e;
    };
    edMargL = liczba("Margines lewy [mm]:", 24, 0, 99);
    edMargR = liczba("Margines prawy [mm]:", 52, 0, 99);
    edMargT = liczba("Margines górny [mm]:"_cp, 80, 0, 99);
    edMargB = liczba("Margines dolny [mm]:", 108, 0, 99);
    edLiniiNaStr = liczba("Linii na stronie:", 148, 60, 150);
    pbMarg = new TPodgladMarginesow(*this, t);
    pbMarg->setGeometry(300, 20, 147, 208);
    lblStyleInfo = new QLabel(ToQLinie("Powyższe ustawienia oraz wygląd wydruku dotyczą tylko części wydruku "
                                       "generowanych w całości przez program.\r\nStronę tytułową oraz nagłówki/stopki "
                                       "zmienia się w edycji wzorców wydruku."_cp),
                              t);
    lblStyleInfo->setFont(font);
    lblStyleInfo->setWordWrap(true);
    lblStyleInfo->setGeometry(16, 250, 590, 50);
    btnStyle = new TLurBtn(t);
    btnStyle->setObjectName(QStringLiteral("btnStyle"));
    btnStyle->SetOpis("Zmiana wyglądu wydruku"_cp);
    btnStyle->setToolTip(ToQ("Ustawianie czcionek i kolorów dla poszczególnych elementów wydruku"_cp));
    btnStyle->setGeometry(16, 310, 220, 26);
    btnStyleDomyslne = new TLurBtn(t);
    btnStyleDomyslne->SetOpis("Przywróć domyślne"_cp);
    btnStyleDomyslne->setToolTip(ToQ("Przywrócenie domyślnych ustawień czcionek i kolorów"_cp));
    btnStyleDomyslne->setGeometry(244, 310, 180, 26);
}

void TWydrukiOpcje::PolaczZmiany() {
    auto zmiana = [this](QObject* k) {
        return [this, k] {
            if (fAktualizacja) return;
            ZmianaParametrow(PanelKontrolki(k));
            if (k == cbWylaczEdycje) lbWydruki->update();
            if (k == cbSlepy) PobierzOpcje(pnKalk);
        };
    };
    for (QCheckBox* cb : findChildren<QCheckBox*>()) QObject::connect(cb, &QCheckBox::toggled, this, zmiana(cb));
    for (QRadioButton* rb : findChildren<QRadioButton*>()) {
        if (rb->parent() == pTypKoszt) continue;
        QObject::connect(rb, &QRadioButton::toggled, this, zmiana(rb));
    }
    for (QSpinBox* e : findChildren<QSpinBox*>()) QObject::connect(e, &QSpinBox::valueChanged, this, zmiana(e));
    for (QLineEdit* e : {edNagFirmy1, edNagFirmy2, edKosztorysant})
        QObject::connect(e, &QLineEdit::textEdited, this, zmiana(e));
    QObject::connect(edData, &QDateEdit::dateChanged, this, zmiana(edData));
    QObject::connect(rbTypT, &QRadioButton::clicked, this, [this] { UstawTypKoszt(0); });
    QObject::connect(rbTypI, &QRadioButton::clicked, this, [this] { UstawTypKoszt(2); });
    QObject::connect(rbTypP, &QRadioButton::clicked, this, [this] { UstawTypKoszt(-1); });
    btnWydEdytuj->OnClick = [this](QObject*) { btnWydEdytujClick(); };
    btnWydUsun->OnClick = [this](QObject*) { btnWydUsunClick(); };
    btnWydDomyslne->OnClick = [this](QObject*) { btnWydDomyslneClick(); };
    btnWydZKoszt->OnClick = [this](QObject*) { btnWydZKosztClick(); };
    btnStyle->OnClick = [this](QObject*) { btnStyleClick(); };
    btnStyleDomyslne->OnClick = [this](QObject*) { btnStyleDomyslneClick(); };
}

TWydrukiOpcje::TPanel TWydrukiOpcje::PanelKontrolki(QObject* k) const {
    if (k == cbWylaczEdycje) return pnLista;
    for (QObject* p = k; p; p = p->parent()) {
        if (p == pZakStrTyt) return pnStrTyt;
        if (p == pZakTabela) return pnTabela;
        if (p == pZakKalk) return pnKalk;
        if (p == pZakPrzed) return pnPrzed;
        if (p == pZakLimit) return pnLimit;
        if (p == tabMarginesy) return pnMarginesy;
    }
    return pnOgolne;
}

// ---- Opening

void TWydrukiOpcje::UtworzPrzyklad() {
    fPrzyklad = std::make_unique<TWermat2>("00000000");
    TWermat2& k = *fPrzyklad;
    k.setPoziomyCenT(DomyslnePoziomyCenT());
    k.setPoziomyCenI(DomyslnePoziomyCenI());
    TNazwyKoszt n(nullptr);
    n.setPodzialBudObRR(true);
    const std::pair<int, std::string> pola[] = {{TNazwyKoszt::kBudowa, "<nazwa budowy>"},
                                                {TNazwyKoszt::kObiekt, "<nazwa obiektu>"},
                                                {TNazwyKoszt::kRodzajRobot, "<rodzaj robót>"_cp},
                                                {TNazwyKoszt::kLokaliz1, "<adres1>"},
                                                {TNazwyKoszt::kLokaliz2, "<adres2>"}};
    for (const auto& [nr, tekst] : pola) n.setPole(nr, NaKodWewn2(tekst));
    for (int pierwsze : {TNazwyKoszt::kZamawNazwa1, TNazwyKoszt::kWykonNazwa1, TNazwyKoszt::kSporzNazwa1}) {
        n.setPole(pierwsze, NaKodWewn2("<nazwa>"));
        n.setPole(pierwsze + 1, NaKodWewn2("<nazwa>"));
        n.setPole(pierwsze + 2, NaKodWewn2("<adres>"));
    }
    n.setCPVsymbol("45000000-7");
    n.setCPVnazwa(NaKodWewn2("Roboty budowlane"));
    k.setNazwy(n);
}

void TWydrukiOpcje::UtworzKopie() {
    if (TrybDomyslny()) {
        UtworzPrzyklad();
        fParam = TParamWydruku::CreateKopia(fPrzyklad.get(), DomyslneParamWydruku());
        fSzablony = TWermatSzablony::CreateKopia(fPrzyklad.get(), SzablonyUzytkownika());
        return;
    }
    TWermat2& k = Mgr->getWermat();
    fParam = TParamWydruku::CreateKopia(&k, k.ParamWydruku());
    fSzablony = TWermatSzablony::CreateKopia(&k, k.Szablony());
    fNazwy = TNazwyKoszt::CreateKopia(nullptr, k.Nazwy());
    fPoziomyT = k.PoziomyCenT().CreateKopia(nullptr);
    fPoziomyI = k.PoziomyCenI().CreateKopia(nullptr);
}

void TWydrukiOpcje::FormShow() {
    TLurForm::FormShow();
    if (fPokazany) return;
    fPokazany = true;
    const bool domyslne = TrybDomyslny();
    if (domyslne) {
        SetCaption("Domyślne Opcje Wydruku"_cp);
        btnWydDomyslne->setToolTip(
            ToQLinie("Przywrócenie oryginalnych ustawień\rprzygotowanych przez firmę QUANBEL"_cp));
        btnWydZKoszt->SetOpis("Pobierz z &kosztorysu...");
    } else {
        SetCaption(Mgr->getWermat().getTrybPrzedmiar() ? "Opcje Wydruku Przedmiaru" : "Opcje Wydruku Kosztorysu");
        btnWydDomyslne->setToolTip(
            ToQLinie("Przywrócenie wszystkich ustawień\rzapisanych w \"Domyślnych Opcjach Wydruku\""_cp));
        btnWydZKoszt->SetOpis("Z innego &kosztorysu...");
    }
    UtworzKopie();
    // The sample's side strip only exists for the defaults: elsewhere the page moves up.
    const int przesuniecie = domyslne ? 0 : 20;
    if (przesuniecie)
        for (QWidget* w : tabZakres->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->move(w->x(), w->y() - przesuniecie);
    SetFixedWidth(638);
    SetFixedHeight(560 - przesuniecie);
    CenterWindow(638, 560 - przesuniecie);
    btnWydZKoszt->setEnabled(WindowFactory().Jest("TKosztWykaz"));
    fAktualizacja++;
    cbWylaczEdycje->setChecked(WydrukiBezEdycji);
    fAktualizacja--;
    pTypKoszt->setVisible(domyslne);
    rbDataAkt->setVisible(!domyslne);
    rbDataInna->setVisible(!domyslne);
    edData->setVisible(!domyslne);
    cbSlepy->setVisible(!domyslne && !Przedmiar());
    PokazListe(PierwszyElement);
    PokazOpcje(pnWszystkie);
}

void TWydrukiOpcje::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (Active() && fParam) {
        PobierzOpcje(pnWszystkie);
        PokazOpcje(pnWszystkie);
    }
}

// ---- The list

int TWydrukiOpcje::WybranyElement() const {
    const auto& w = lbWydruki->Wiersze;
    const int i = lbWydruki->Wybrany;
    return i >= 0 && i < static_cast<int>(w.size()) ? w[static_cast<std::size_t>(i)].Element : 0;
}

void TWydrukiOpcje::PokazListe(int element) {
    lbWydruki->Wiersze = WierszeElementow(*fParam, Przedmiar());
    lbWydruki->Wybierz(WierszDoWyboru(lbWydruki->Wiersze, element));
    PobierzOpcje(pnLista);
}

// ---- Showing the options

void TWydrukiOpcje::PokazOpcje(TPanel panel) {
    {
        ++fAktualizacja;
        auto koniec = qScopeGuard([this] { --fAktualizacja; });
        const TParamWydruku& p = *fParam;
        const bool wszystkie = panel == pnWszystkie;
        for (const TPoleOpcji& o : fPola)
            if (wszystkie || o.Panel == panel) o.Pole->setChecked(p.getOpcja(o.Opcja));
        if (wszystkie) {
            cbSymbolKoszt->setChecked(p.getOpcja(2));
            cbData->setChecked(p.getOpcja(3));
            (p.getOpcja(4) ? rbDataInna : rbDataAkt)->setChecked(true);
            edData->setDate(NaQDate(p.DataWydruku != 0 ? p.DataWydruku : p.getDataWydruku()));
            cbSlepy->setChecked(p.getOpcja(5));
        }
        if (wszystkie || panel == pnStrTyt) {
            edNagFirmy1->setText(ToQ(ZKoduWewn2(p.getTekst(TParamWydruku::kNagFirmy1))));
            edNagFirmy2->setText(ToQ(ZKoduWewn2(p.getTekst(TParamWydruku::kNagFirmy2))));
            edKosztorysant->setText(ToQ(ZKoduWewn2(p.getTekst(TParamWydruku::kKosztorysant))));
        }
        if (wszystkie || panel == pnKalk) {
            QRadioButton* typ[] = {rbKalkPelny, rbKalkSkr, rbKalkUpr};
            typ[std::min<int>(p.KalkTypWydr, 2)]->setChecked(true);
            const int scal = p.getParametr(TParamWydruku::kKalkRozwScal);
            (scal == 0 ? rbKalkScal1 : scal == 1 ? rbKalkScal2 : rbKalkScal3)->setChecked(true);
        }
        if (wszystkie || panel == pnPrzed) (p.getOpcja(39) ? rbPrzedPelny : rbPrzedProsty)->setChecked(true);
        if (wszystkie || panel == pnLimit) {
            (!p.getOpcja(44) || Przedmiar() ? rbLimitRodzIlosc : rbLimitRodzWart)->setChecked(true);
            edLimitDokl->setValue(p.getParametr(TParamWydruku::kLimitDokl));
        }
        if (wszystkie || panel == pnMarginesy) {
            edMargL->setValue(p.getParametr(TParamWydruku::kMargLewy));
            edMargR->setValue(p.getParametr(TParamWydruku::kMargPrawy));
            edMargT->setValue(p.getParametr(TParamWydruku::kMargGorny));
            edMargB->setValue(p.getParametr(TParamWydruku::kMargDolny));
            edLiniiNaStr->setValue(p.getParametr(TParamWydruku::kLiniiNaStr));
        }
    }
    PobierzOpcje(panel);
}

void TWydrukiOpcje::PokazWszystkiePanele() {
    PokazListe(WybranyElement());
    PokazOpcje(pnWszystkie);
}

void TWydrukiOpcje::ZmianaParametrow(TPanel panel) {
    if (fAktualizacja) return;
    PobierzOpcje(panel);
}

}  // namespace lurax
