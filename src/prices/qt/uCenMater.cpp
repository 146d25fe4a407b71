// The materials window: its controls, its life (creation, first show, close, destruction),
// its keys, buttons and hints.
#include "prices/qt/uCenMater.h"

#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "prices/CenMater.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTabBar>

namespace lurax {

namespace {
constexpr TColor kIkonaCennikow = 0x00CC00;
constexpr int kKolumnyCenMA[3] = {TCenMater::kCena1, TCenMater::kCena2, TCenMater::kCena3};
}  // namespace

TCenMater::TCenMater() : TCenKatalog(3, nullptr, kKolumnyCenMA), zbMater(std::make_unique<TZbMater>()), zb_(zbMater.get()) {
    UstawZbiorKatalogu(zb_);
}

std::string* TCenMater::UstawieniePoziomu(int n) { return UstawieniaMater().PozCenMA[n - 1]; }

TCenMater::~TCenMater() {
    ZakonczWybor();
    OdlaczZbior();
    if (zb_ == zbMater.get()) {
        try {
            zbMater->Close();
        } catch (...) {
        }
    } else if (zb_->StanZapamietany()) {
        try {
            zb_->PrzywrocStan();
        } catch (...) {
        }
    }
}

bool TCenMater::Edycja() const { return editor && editor->isVisible(); }
bool TCenMater::NoweNazwy() const { return rbNowe && rbNowe->isChecked(); }
bool TCenMater::Wsp() const { return PoziomSerwisowy == 2 && cbWSP->isChecked(); }
bool TCenMater::Naz2() const { return PoziomSerwisowy == 2 && cbNAZ2->isChecked(); }
bool TCenMater::IndeX() const { return PoziomSerwisowy == 2 && cbINDE->isChecked(); }

void TCenMater::UstawZbior(TZbMater* zbior) {
    if (!zbior || zbior == zb_) return;
    OdlaczZbior();
    zb_ = zbior;
    UstawZbiorKatalogu(zb_);
    zb_->ZapamietajStan();
    zb_->OnAfterZmianaTrybu = nullptr;
    zb_->OnBeforeZmianaTrybu = nullptr;
    zb_->WyczyscWarunki();
    zb_->UstawIndeks(TZbMater::kIndeks);
    if (zb_->Active()) zb_->Close();
}

// ------------------------------------------------------------------------------ creation
void TCenMater::FormCreate() {
    SetCaption("Materiały"_cp);
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(300);
    CenterWindow(640, 420);
    ZbudujPrzyciski();
    ZbudujGore();
    ZbudujSiatke();
    ZbudujEdytor();
    ZbudujKlawisze();
    if (pCapIkona) pCapIkona->setToolTip("MA");
    TListaPozCen& lista = ListaPozCen(3);
    if (lista.Count() == 0) lista.Wczytaj(nullptr);
    TUstawieniaMater& u = UstawieniaMater();
    for (int n = 1; n <= 3; ++n) UstawPoziom(n, *u.PozCenMA[n - 1]);
    ZapamietujPoziomy = true;
    rbNowe->setChecked(*u.MaterNoweNazwy);
    rbStare->setChecked(!*u.MaterNoweNazwy);
    UstawKolory("Cenniki", kIkonaCennikow);
    PodlaczAktywacje();
}

void TCenMater::ZbudujPrzyciski() {
    auto* p = PanelPrzyciskow(pFrame, 640);
    auto przycisk = [p](const std::string& opis, TLurBtnTyp typ, std::function<void()> klik) {
        return PrzyciskKatalogu(p, opis, typ, std::move(klik));
    };
    auto otworz = [this](const char* klasa, const std::string& tryb) { OtworzOkno(klasa, tryb); };
    // The printout lists the catalogue with this window's price columns, from the current branch.
    bWydruk = przycisk("Wydruk", sbF2, [this] {
        const TKlasaOkna* k = WindowFactory().Klasa("TCenMatDruk");
        if (!k) return;
        TZadanieOkna z("", BiezacyIndeks());
        z.Zrodlo = this;
        z.Dane = KolumnyCen();
        k->Utworz(z);
    });
    bAktPoz = przycisk("Akt.Poz", sbF3, [otworz] { otworz("TCenPoziomy", "3"); });
    bWybor = przycisk("Wybór"_cp, sbF4, [this] { bWyborClick(); });
    bSzukaj = przycisk("Szukaj", sbF5, [this, otworz] {
        AnulujEdycje();
        otworz("TCenSzukaj", "MA");
    });
    bPorz = przycisk("Porz.", sbF6, [this] { bPorzClick(); });
    bWstecz = przycisk("Wstecz", sbBackspace, [this] { bWsteczClick(); });
    bWejdz = przycisk("Wejdź"_cp, sbEnter, [this] { bWejdzClick(); });
    bPopraw = przycisk("Popraw", sbEnter, [this] { Popraw(); });
    bDodaj = przycisk("Dodaj", sbF7, [this] { Dodaj(); });
    bUsun = przycisk("Usuń"_cp, sbF8, [this] { Usun(); });
    bWybPoz = przycisk("W.Poz.", sbF9, [this] { bWybPozClick(); });
    bPrzerzut = przycisk("Przerzut", sbF11, [this] { bPrzerzutClick(); });
    bLiczenie = przycisk("Licz.cen", sbL, [this] { bLiczenieClick(); });
    bPoprzKol = przycisk("Poprzednia kolumna cen"_cp, sbPusty, [this] {
        if (Edycja()) WyslijKlawisz(editor->FieldEditor(), Qt::Key_Backtab);
    });
    bNastKol = przycisk("Następna kolumna cen"_cp, sbPusty, [this] {
        if (Edycja()) WyslijKlawisz(editor->FieldEditor(), Qt::Key_Tab);
    });
}

void TCenMater::ZbudujGore() {
    pGora = new TPanelEx(pFrame);
    pGora->setObjectName("pGora");
    pGora->SetBevelOuter(bvNone);
    pGora->resize(640, 48);
    SetAlign(pGora, alTop);
    const QFont font = VclFont("MS Sans Serif", 11);
    tabs = ZakladkiPoziomow(pGora, font, {" Gałęzie "_cp, " Grupy "_cp, " Asortymenty "_cp, " Artykuły "_cp},
                            QRect(4, 24, 330, 24), [this](int index) {
                                if (wOtwarciu_) return;
                                AnulujEdycje();
                                UstawTryb(index);
                            });
    auto radio = [&](QWidget* parent, const std::string& text, int x, int w) {
        auto* r = new QRadioButton(ToQ(text), parent);
        r->setFont(font);
        r->setFocusPolicy(Qt::NoFocus);
        r->setGeometry(x, 0, w, 18);
        return r;
    };
    pTrybNazwy = new TPanelEx(pGora);
    pTrybNazwy->SetBevelOuter(bvNone);
    pTrybNazwy->resize(190, 20);
    rbStare = radio(pTrybNazwy, "stare nazwy", 0, 95);
    rbNowe = radio(pTrybNazwy, "nowe nazwy", 95, 95);
    QObject::connect(rbStare, &QRadioButton::clicked, this, [this] { UstawNoweNazwy(false); });
    QObject::connect(rbNowe, &QRadioButton::clicked, this, [this] { UstawNoweNazwy(true); });
    auto* pTryb = new TPanelEx(pGora);
    pTryb->setObjectName("pTrybWpisu");
    pTryb->SetBevelOuter(bvNone);
    pTryb->resize(200, 20);
    rbAktual = radio(pTryb, "Aktualizacja", 0, 100);
    rbWpisCen = radio(pTryb, "Wpis. cen", 100, 100);
    rbAktual->setChecked(true);
    QObject::connect(rbAktual, &QRadioButton::clicked, this, [this] { UstawWpisCen(false, true); });
    QObject::connect(rbWpisCen, &QRadioButton::clicked, this, [this] { UstawWpisCen(true, true); });

    pSerwis = new TPanelEx(pGora);
    pSerwis->SetBevelOuter(bvNone);
    pSerwis->resize(330, 20);
    pSerwis->hide();
    auto box = [&](const std::string& text, int x, int w, void (TCenMater::*klik)()) {
        auto* c = new QCheckBox(ToQ(text), pSerwis);
        c->setFont(font);
        c->setFocusPolicy(Qt::NoFocus);
        c->setGeometry(x, 0, w, 18);
        QObject::connect(c, &QCheckBox::clicked, this, [this, klik] { (this->*klik)(); });
        return c;
    };
    cbWSP = box("SYM,&WSP", 0, 80, &TCenMater::cbWSPClick);
    cbNAZ2 = box("&NAZ2", 80, 60, &TCenMater::cbNAZ2Click);
    cbINDE = box("&INDE_x", 140, 70, &TCenMater::cbINDEClick);
    bInneKol = KitButton(pSerwis, "Inne &kol.", {});
    bInneKol->setFont(font);
    bInneKol->setGeometry(215, 0, 70, 19);
    bInneKol->setFocusPolicy(Qt::NoFocus);
    QObject::connect(bInneKol, &QPushButton::clicked, this, [this] { PokazPopupKolumn(); });

    ts = EtykietaSerwisowa(pCapText, "TOP SECRET");
}

void TCenMater::ZbudujKlawisze() {
    QWidget* g = grid;
    klawisze_.Siatki({g});
    const std::pair<int, TLurBtn*> k[] = {
        {Qt::Key_F2, bWydruk},  {Qt::Key_F3, bAktPoz},  {Qt::Key_F4, bWybor},   {Qt::Key_F5, bSzukaj},
        {Qt::Key_F6, bPorz},    {Qt::Key_F7, bDodaj},   {Qt::Key_F8, bUsun},    {Qt::Key_F9, bWybPoz},
        {Qt::Key_F11, bPrzerzut}, {Qt::Key_Backspace, bWstecz}, {Qt::Key_Left, bWstecz}, {Qt::Key_Right, bWejdz},
        {Qt::Key_L, bLiczenie}};
    for (const auto& [key, btn] : k) klawisze_.Dodaj(key, {g}, btn);
    auto enter = [this] {
        if (bPopraw->isVisible() && bPopraw->isEnabled()) {
            if (TrybWyboru && !wpisCen_) return;
            Popraw(zadanePole_, jednoPole_);
            return;
        }
        if (TrybWyboru && !wpisCen_ && Tryb() > TZbMater::kPodgrupy) return;
        bWejdz->PerformClick();
    };
    klawisze_.Dodaj(Qt::Key_Return, {g}, enter);
    klawisze_.Dodaj(Qt::Key_Enter, {g}, enter);
    klawisze_.Dodaj(Qt::Key_F12, {g}, [this] {
        if (Active() && (Tryb() > TZbMater::kPodgrupy || Wsp() || IndeX())) UstawWpisCen(!wpisCen_, true);
    });
    klawisze_.Dodaj(Qt::Key_Escape, {g}, [this] { close(); });
}

// ------------------------------------------------------------------------------ life
void TCenMater::FormInit() {
    PokazPrzyciski();
    PokazHinty();
    repaint();
    TBusyCursorScope busy;
    hb->ShowInfoNow("Otwieranie zbioru MATER...");
    if (!OtworzZbioryOkna(*this, [&] {
            zb_->ResetBuffer();
            zb_->UstawIndeks(TZbMater::kIndeks);
            PodlaczZbior();
            grid->SetDataSet(zb_);
            zb_->Open();
            wOtwarciu_ = false;
            zb_->UstawIndeks(TZbMater::kIndeks);
            if (!Trim(SymbolWybrany).empty()) zb_->FindKey({Trim(SymbolWybrany)});
        }))
        return;
    grid->setFocus();
    UlozKolumny(true);
    PokazPrzyciski();
    PokazHinty();
}

void TCenMater::PodlaczZbior() {
    zb_->AfterScroll = [this](TDataSet&) { PrzewinWpis(); };
    zb_->OnZmianaCennika = [this](TDataSet&, int n) {
        const int kol[] = {kCena1, kCena2, kCena3};
        std::vector<std::string> h = gridhdr->Columns();
        const std::string s = zb_->GetCennik(n);
        if (static_cast<int>(h.size()) > kol[n - 1]) h[static_cast<std::size_t>(kol[n - 1])] = s.empty() ? " BRAK" : s;
        gridhdr->SetColumns(h);
    };
    zb_->OnZmianaTrybu = [this](TDataSet&) { PoZmianieTrybu(); };
}

void TCenMater::OdlaczZbior() {
    if (!zb_) return;
    zb_->AfterScroll = nullptr;
    zb_->OnZmianaCennika = nullptr;
    zb_->OnZmianaTrybu = nullptr;
}

void TCenMater::FormResize() {
    TLurForm::FormResize();
    if (grid) UlozKolumny(false);
}

bool TCenMater::FormCloseQuery() {
    if (lbJM && lbJM->isVisible()) {
        lbJM->hide();
        return false;
    }
    if (Edycja()) {
        if (wpisCen_) UstawWpisCen(false);
        else AnulujEdycje();
        if (!QApplication::closingDown()) return false;
    }
    if (PoziomSerwisowy == 2 && !QApplication::closingDown())
        return PokazOkienko("Zamknąć ?"_cp, "Na pewno zamknąć okno materiałów ?"_cp, mbQuestion, mbTak | mbNie) == mrTak;
    return true;
}

void TCenMater::hbCancel(QObject*) {
    // Esc in a price field ends price entry.
    if (Edycja() && wpisCen_) {
        UstawWpisCen(false, true);
        return;
    }
    if (Edycja()) {
        AnulujEdycje();
        return;
    }
    close();
}

void TCenMater::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!grid || wOtwarciu_) return;
    if (Active() && !Blocked()) {
        PokazPrzyciski();
        PokazHinty();
    }
}

void TCenMater::GetViewKey(std::string& key) {
    const int m = Tryb();
    key = m <= TZbMater::kPodgrupy ? std::to_string(m + 1) : "4";
}

void TCenMater::GetHelpTopic(QWidget* control, std::string& key) {
    if (wpisCen_) key = "Cen,MaterWpis";
    else if (!control || control == this) key = "Cen,Mater";
    else key = Tryb() > TZbMater::kPodgrupy ? "Cen,MaterAkt" : "Cen,MaterPrz";
}

void TCenMater::FocusChanged() {
    if (wOtwarciu_) return;
    PokazPrzyciski();
    PokazHinty();
}

// ------------------------------------------------------------------------------ keys
void TCenMater::FormKeyDown(int& key, TShiftState shift) {
    QWidget* fokus = QApplication::focusWidget();
    if (fokus == grid && !TrybWyboru && !wpisCen_) {
        const int akord = Akordy.Klawisz(key, shift);
        if (akord != 0) {
            if (akord > 0) UstawPoziomSerwisowy(Akordy.Poziom2() ? 2 : Akordy.Poziom1() ? 1 : 0);
            key = 0;
            return;
        }
    }
    if (wpisCen_ && fokus == grid && shift == 0 &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        RuchWpisu(key);
        key = 0;
        return;
    }
    // NAZ2's keys are taken and do nothing.
    if (Naz2() && fokus == grid && (key == Qt::Key_F9 || key == Qt::Key_F10 || key == Qt::Key_F11)) {
        key = 0;
        return;
    }
    if (klawisze_.Obsluz(fokus, key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// ------------------------------------------------------------------------------ buttons and hints
void TCenMater::PokazPrzyciski() {
    const int m = Tryb();
    const bool aktywne = Active() || !isVisible() || IsFocusedForm();
    const bool g = grid->hasFocus();
    const bool g3 = g && m > TZbMater::kPodgrupy, g0 = g && m <= TZbMater::kPodgrupy;
    const bool edycja = Edycja();
    const bool serwisowy = g0 && PoziomSerwisowy == 2 && (Wsp() || IndeX());
    const TWindowFactory& f = WindowFactory();
    bWybor->setEnabled(aktywne && !wpisCen_ && (g3 || g0 || (edycja && editor->ActiveField == kJednostka)));
    bSzukaj->setEnabled(aktywne && (g3 || g0 || (edycja && wpisCen_)) && f.Jest("TCenSzukaj"));
    bWstecz->setEnabled(aktywne && (g3 || g0) && m > 0);
    bPopraw->setEnabled(aktywne && (g3 || serwisowy));
    bWejdz->setEnabled(aktywne && g0);
    bPopraw->setVisible(m > TZbMater::kPodgrupy || bPopraw->isEnabled());
    bWejdz->setVisible(!bPopraw->isVisible());
    bPorz->setEnabled(aktywne && (g3 || g0 || (edycja && wpisCen_)));
    bDodaj->setEnabled(aktywne && g3 && !wpisCen_);
    bUsun->setEnabled(aktywne && g3 && !wpisCen_);
    bWybPoz->setEnabled(aktywne && (g3 || (edycja && wpisCen_)) && !Naz2());
    bWydruk->setVisible(!wpisCen_);
    bWydruk->setEnabled(aktywne && (g3 || g0) && f.Jest("TCenMatDruk"));
    bAktPoz->setEnabled(aktywne && g3 && !wpisCen_ && f.Jest("TCenPoziomy"));
    bPrzerzut->setVisible(TrybWyboru && !wpisCen_);
    bPrzerzut->setEnabled(aktywne && g3);
    bLiczenie->setVisible(PoziomSerwisowy == 2);
    bLiczenie->setEnabled(aktywne && g3);
    bPoprzKol->setVisible(wpisCen_);
    bNastKol->setVisible(wpisCen_);
    bPoprzKol->setEnabled(edycja);
    bNastKol->setEnabled(edycja);
    for (QCheckBox* c : {cbWSP, cbNAZ2, cbINDE}) c->setEnabled(aktywne && (g3 || g0) && !wpisCen_);
    bInneKol->setEnabled(aktywne && (g3 || g0));
    // Wide key buttons share the row alike.
    QWidget* rzad = bWybor->parentWidget();
    std::vector<TLurBtn*> widoczne;
    for (TLurBtn* b : {bWydruk, bAktPoz, bWybor, bSzukaj, bPorz, bWstecz, bWejdz, bPopraw, bDodaj, bUsun, bWybPoz,
                       bLiczenie, bPrzerzut, bPoprzKol, bNastKol})
        if (!b->isHidden()) widoczne.push_back(b);
    // The two column buttons of price entry carry long captions and take their width.
    const QFontMetrics fm(bPoprzKol->font());
    const int dlugie = wpisCen_ ? fm.horizontalAdvance(ToQ(bPoprzKol->Opis())) + 12 : 0;
    const int dlugie2 = wpisCen_ ? fm.horizontalAdvance(ToQ(bNastKol->Opis())) + 12 : 0;
    const int krotkie = static_cast<int>(widoczne.size()) - (wpisCen_ ? 2 : 0);
    const int szer = std::max(36, (rzad->width() - 4 - dlugie - dlugie2) / std::max(1, krotkie));
    int x = 2;
    for (TLurBtn* b : widoczne) {
        const int w = b == bPoprzKol ? dlugie : b == bNastKol ? dlugie2 : szer;
        b->setGeometry(x, 2, w, rzad->height() - 4);
        x += w;
    }
}

void TCenMater::PokazHinty() {
    const int m = Tryb();
    const bool g = grid->hasFocus();
    std::string tytul = PrefiksTytulu + "MATERIAŁY - "_cp;
    if (wpisCen_) tytul += "Wpisywanie Cen";
    else if (TrybWyboru || m <= TZbMater::kPodgrupy) tytul += "Wybór"_cp;
    else tytul += "Aktualizacja";
    SetCaption(tytul + SufiksTytulu);
    hb->SetTextCancel(Edycja() ? "Anuluj" : TrybWyboru ? "Cofnij" : "Zamknij");
    bWybor->setToolTip(ToQ(g ? "F4 - Wybór innego zakresu"_cp
                             : Edycja() && editor->ActiveField == kJednostka ? "F4 - Wybór jednostki"_cp : ""));
    static constexpr std::string_view wstecz[] = {"", "Backspace - Cofnięcie do wykazu gałęzi"_cpv,
                                                  "Backspace - Cofnięcie do wykazu grup"_cpv,
                                                  "Backspace - Cofnięcie do wykazu asortymentów"_cpv};
    static constexpr std::string_view wejdz[] = {"Enter - Przejście do wykazu grup"_cpv,
                                                 "Enter - Przejście do wykazu asortymentów"_cpv,
                                                 "Enter - Przejście do pełnego wykazu materiałów"_cpv, ""};
    const int w = std::min(m, 3);
    bWstecz->setToolTip(ToQ(wstecz[w]));
    bWejdz->setToolTip(ToQ(wejdz[w]));
    if (TrybWyboru) bPopraw->setToolTip(ToQ("Poprawianie pozycji"));
    std::string srodek;
    const bool cen = !Poziom(1).empty() || !Poziom(2).empty() || !Poziom(3).empty();
    if (wybZakres->isVisible()) srodek = "Wybierz zakres przeglądania"_cp;
    else if (Edycja()) srodek = HintPola(editor->ActiveField);
    else if (g) {
        if (IndeX()) srodek = "F12 - edycja kolumny INDE(NEW)";
        else if (m == TZbMater::kGrupyGlowne) srodek = "Wybierz gałąź"_cp;
        else if (m == TZbMater::kGrupy) srodek = "Wybierz grupę"_cp;
        else if (m == TZbMater::kPodgrupy) srodek = "Wybierz asortyment";
        else if (wpisCen_ && !cen) srodek = "W celu edycji cen wybierz przynajmniej jeden ich poziom";
        else if (Naz2())
            srodek = "(Shift/Alt/Ctrl+)F9 - Przerzut końcówek     F10 - Przerzut pełnych nazw     F11 - x0 z myślnikami"_cp;
        else if (TrybWyboru && !wpisCen_) srodek = "F11 - Przerzut do kosztorysu   F12 - Wpisywanie cen";
        else srodek = "F12 - zmiana trybu: aktualizacja/wpisywanie cen";
    }
    hb->SetTextCenter(srodek);
}

}  // namespace lurax
