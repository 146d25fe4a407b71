// The equipment window: its controls, its life, its keys, buttons and hints.
#include "prices/qt/uCenSprzet.h"

#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "prices/CenSprzet.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

namespace lurax {

namespace {
constexpr TColor kIkonaCennikow = 0x00CC00;
constexpr int kKolumnyCenSP[3] = {TCenSprzet::kCena1, TCenSprzet::kCena2, TCenSprzet::kCena3};
}  // namespace

TCenSprzet::TCenSprzet() : TCenKatalog(4, nullptr, kKolumnyCenSP), ZbSprzet(std::make_unique<TZbSprzet>()), zb_(ZbSprzet.get()) {
    UstawZbiorKatalogu(zb_);
}

TCenSprzet::~TCenSprzet() {
    ZakonczWybor();
    OdlaczZbior();
    if (zb_ == ZbSprzet.get()) {
        try {
            ZbSprzet->Close();
        } catch (...) {
        }
    } else if (zb_->StanZapamietany()) {
        try {
            zb_->PrzywrocStan();
        } catch (...) {
        }
    }
}

std::string* TCenSprzet::UstawieniePoziomu(int n) { return UstawieniaSprzet().PozCenSP[n - 1]; }

bool TCenSprzet::Edycja() const { return editor && editor->isVisible(); }

void TCenSprzet::UstawZbior(TZbSprzet* zbior) {
    if (!zbior || zbior == zb_) return;
    OdlaczZbior();
    zb_ = zbior;
    UstawZbiorKatalogu(zb_);
    zb_->ZapamietajStan();
    zb_->OnAfterZmianaTrybu = nullptr;
    zb_->OnBeforeZmianaTrybu = nullptr;
    zb_->WyczyscWarunki();
    zb_->UstawIndeks(TZbSprzet::kIndeks);
    if (zb_->Active()) zb_->Close();
}

// ------------------------------------------------------------------------------ creation
void TCenSprzet::FormCreate() {
    SetCaption("SPRZĘT - Aktualizacja"_cp);
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(300);
    SetMaxWidth(620);
    CenterWindow(620, 420);
    ZbudujPrzyciski();
    ZbudujGore();
    ZbudujSiatke();
    ZbudujEdytor();
    ZbudujKlawisze();
    if (pCapIkona) pCapIkona->setToolTip("SP");
    TListaPozCen& lista = ListaPozCen(4);
    if (lista.Count() == 0) lista.Wczytaj(nullptr);
    for (int n = 1; n <= 3; ++n) UstawPoziom(n, *UstawieniaSprzet().PozCenSP[n - 1]);
    ZapamietujPoziomy = true;
    UstawKolory("Cenniki", kIkonaCennikow);
    PodlaczAktywacje();
}

void TCenSprzet::ZbudujPrzyciski() {
    auto* p = PanelPrzyciskow(pFrame, 620);
    auto przycisk = [p](const std::string& opis, TLurBtnTyp typ, std::function<void()> klik) {
        return PrzyciskKatalogu(p, opis, typ, std::move(klik));
    };
    // The equipment printout has no defined content: its key stays off.
    bWydruk = przycisk("Wydruk", sbF2, [] {});
    bAktPoz = przycisk("Akt.Poz", sbF3, [this] { OtworzOkno("TCenPoziomy", "4"); });
    bWybor = przycisk("Wybór"_cp, sbF4, [this] { bWyborClick(); });
    bSzukaj = przycisk("Szukaj", sbF5, [this] {
        AnulujEdycje();
        OtworzOkno("TCenSzukaj", "SP");
    });
    bPorz = przycisk("Porz.", sbF6, [this] { bPorzClick(); });
    bWstecz = przycisk("Wstecz", sbBackspace, [this] { bWsteczClick(); });
    bWejdz = przycisk("Wejdź"_cp, sbEnter, [this] { bWejdzClick(); });
    bPopraw = przycisk("Popraw", sbEnter, [this] { Popraw(); });
    bDodaj = przycisk("Dodaj", sbF7, [this] { Dodaj(); });
    bUsun = przycisk("Usuń"_cp, sbF8, [this] { Usun(); });
    bWybPoz = przycisk("W.Poz.", sbF9, [this] { bWybPozClick(); });
    bKJedn = przycisk("K.Jedn", sbJ, [this] { bKJednClick(); });
    bPrzerzut = przycisk("Przerzut", sbF11, [this] { bPrzerzutClick(); });
    bPoprzKol = przycisk("Poprzednia kolumna cen"_cp, sbPusty, [this] {
        if (Edycja()) WyslijKlawisz(editor->FieldEditor(), Qt::Key_Backtab);
    });
    bNastKol = przycisk("Następna kolumna cen"_cp, sbPusty, [this] {
        if (Edycja()) WyslijKlawisz(editor->FieldEditor(), Qt::Key_Tab);
    });
    bWydruk->setToolTip(ToQ("F2 - Drukowanie wybranego zakresu zbioru"));
}

void TCenSprzet::ZbudujGore() {
    pGora = new TPanelEx(pFrame);
    pGora->setObjectName("pGora");
    pGora->SetBevelOuter(bvNone);
    pGora->resize(620, 48);
    SetAlign(pGora, alTop);
    const QFont font = VclFont("MS Sans Serif", 11);
    tabs = ZakladkiPoziomow(pGora, font, {"Grupy", "Podgrupy", "Jednostki"}, QRect(4, 24, 260, 24), [this](int index) {
        if (wOtwarciu_) return;
        AnulujEdycje();
        UstawTryb(index);
    });
    auto* pTryb = new TPanelEx(pGora);
    pTryb->setObjectName("pTrybWpisu");
    pTryb->SetBevelOuter(bvNone);
    pTryb->resize(200, 20);
    auto radio = [&](const std::string& text, int x) {
        auto* r = new QRadioButton(ToQ(text), pTryb);
        r->setFont(font);
        r->setFocusPolicy(Qt::NoFocus);
        r->setGeometry(x, 0, 100, 18);
        return r;
    };
    rbAktual = radio("Aktualizacja", 0);
    rbWpisCen = radio("Wpis. cen", 100);
    rbAktual->setChecked(true);
    QObject::connect(rbAktual, &QRadioButton::clicked, this, [this] { UstawWpisCen(false, true); });
    QObject::connect(rbWpisCen, &QRadioButton::clicked, this, [this] { UstawWpisCen(true, true); });
    ts = EtykietaSerwisowa(pCapText, "TOP SECRET");
}

void TCenSprzet::ZbudujKlawisze() {
    QWidget* g = grid;
    klawisze_.Siatki({g});
    const std::pair<int, TLurBtn*> k[] = {
        {Qt::Key_F2, bWydruk},    {Qt::Key_F3, bAktPoz}, {Qt::Key_F4, bWybor},        {Qt::Key_F5, bSzukaj},
        {Qt::Key_F6, bPorz},      {Qt::Key_F7, bDodaj},  {Qt::Key_F8, bUsun},         {Qt::Key_F9, bWybPoz},
        {Qt::Key_F11, bPrzerzut}, {Qt::Key_J, bKJedn},   {Qt::Key_Backspace, bWstecz}, {Qt::Key_Left, bWstecz},
        {Qt::Key_Right, bWejdz}};
    for (const auto& [key, btn] : k) klawisze_.Dodaj(key, {g}, btn);
    auto enter = [this] {
        if (Tryb() <= TZbSprzet::kPodgrupy) {
            bWejdz->PerformClick();
            return;
        }
        if (TrybWyboru && !wpisCen_) return;
        bPopraw->PerformClick();
    };
    klawisze_.Dodaj(Qt::Key_Return, {g}, enter);
    klawisze_.Dodaj(Qt::Key_Enter, {g}, enter);
    klawisze_.Dodaj(Qt::Key_F12, {g}, [this] {
        if (Active() && Tryb() > TZbSprzet::kPodgrupy) UstawWpisCen(!wpisCen_, true);
    });
    klawisze_.Dodaj(Qt::Key_Escape, {g}, [this] { close(); });
}

// ------------------------------------------------------------------------------ life
void TCenSprzet::FormInit() {
    PokazPrzyciski();
    PokazHinty();
    repaint();
    TBusyCursorScope busy;
    hb->ShowInfoNow("Otwieranie zbioru SPRZET.DBF");
    if (!OtworzZbioryOkna(*this, [&] {
            zb_->ResetBuffer();
            zb_->UstawIndeks(TZbSprzet::kIndeks);
            PodlaczZbior();
            grid->SetDataSet(zb_);
            zb_->Open();
            wOtwarciu_ = false;
            zb_->UstawIndeks(TZbSprzet::kIndeks);
            if (!Trim(SymbolWybrany).empty()) zb_->FindKey({Trim(SymbolWybrany)});
        }))
        return;
    grid->setFocus();
    UlozKolumny();
    PokazPrzyciski();
    PokazHinty();
}

void TCenSprzet::PodlaczZbior() {
    zb_->AfterScroll = [this](TDataSet&) { PrzewinWpis(); };
    zb_->OnZmianaCennika = [this](TDataSet&, int n) {
        if (n < 1 || n > 3) return;
        std::vector<std::string> h = gridhdr->Columns();
        const std::string s = zb_->GetCennik(n);
        h[static_cast<std::size_t>(kKolumnyCenSP[n - 1])] = s.empty() ? " BRAK" : s;
        gridhdr->SetColumns(h);
    };
    zb_->OnZmianaTrybu = [this](TDataSet&) { PoZmianieTrybu(); };
}

void TCenSprzet::OdlaczZbior() {
    if (!zb_) return;
    zb_->AfterScroll = nullptr;
    zb_->OnZmianaCennika = nullptr;
    zb_->OnZmianaTrybu = nullptr;
}

void TCenSprzet::FormResize() {
    TLurForm::FormResize();
    if (grid) UlozKolumny();
}

bool TCenSprzet::FormCloseQuery() {
    if (Edycja()) {
        if (wpisCen_) UstawWpisCen(false);
        else AnulujEdycje();
        if (!QApplication::closingDown()) return false;
    }
    return true;
}

void TCenSprzet::hbCancel(QObject*) {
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

void TCenSprzet::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!grid || wOtwarciu_) return;
    if (Active() && !Blocked()) {
        PokazPrzyciski();
        PokazHinty();
    }
}

void TCenSprzet::GetViewKey(std::string& key) {
    const int m = Tryb();
    key = m <= TZbSprzet::kPodgrupy ? std::to_string(m + 1) : "3";
}

void TCenSprzet::GetHelpTopic(QWidget*, std::string& key) { key = "Cen,Sprzet"; }

void TCenSprzet::FokusZmieniony() {
    if (wOtwarciu_) return;
    PokazPrzyciski();
    PokazHinty();
}

void TCenSprzet::FormKeyDown(int& key, TShiftState shift) {
    QWidget* fokus = QApplication::focusWidget();
    if (fokus == grid && !TrybWyboru && !wpisCen_) {
        const int akord = Akordy.Klawisz(key, shift);
        if (akord != 0) {
            if (akord > 0) UstawPoziomSerwisowy(Akordy.Poziom2() ? 2 : Akordy.Poziom1() ? 1 : 0);
            key = 0;
            return;
        }
    }
    if (wpisCen_ && fokus == grid && shift == 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (key == Qt::Key_Down) zb_->NastepnySprzet();
        else zb_->PoprzedniSprzet();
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
void TCenSprzet::PokazPrzyciski() {
    const int m = Tryb();
    const bool aktywne = Active() || !isVisible() || IsFocusedForm();
    const bool g = grid->hasFocus();
    const bool g2 = g && m > TZbSprzet::kPodgrupy, g0 = g && m <= TZbSprzet::kPodgrupy;
    const bool e = Edycja();
    const TWindowFactory& f = WindowFactory();
    bWybor->setEnabled(aktywne && (g2 || g0) && !wpisCen_);
    bSzukaj->setEnabled(aktywne && (g2 || g0 || (e && wpisCen_)) && f.Jest("TCenSzukaj"));
    bWstecz->setEnabled(aktywne && (g2 || g0) && m > 0);
    bPopraw->setEnabled(aktywne && g2);
    bWejdz->setEnabled(aktywne && g0);
    bPopraw->setVisible(m > TZbSprzet::kPodgrupy);
    bWejdz->setVisible(m <= TZbSprzet::kPodgrupy);
    bPorz->setEnabled(aktywne && (g2 || (e && wpisCen_)));
    bDodaj->setEnabled(aktywne && g2 && !wpisCen_);
    bUsun->setEnabled(aktywne && g2 && !wpisCen_);
    bWybPoz->setEnabled(aktywne && (g2 || (e && wpisCen_)));
    bAktPoz->setEnabled(aktywne && g2 && !wpisCen_ && f.Jest("TCenPoziomy"));
    bKJedn->setEnabled(aktywne && g2 && !wpisCen_ && !TrybWyboru && f.Jest("TCenKJSprz"));
    bWydruk->setVisible(!wpisCen_);
    bWydruk->setEnabled(false);
    bPrzerzut->setVisible(TrybWyboru && !wpisCen_);
    bPrzerzut->setEnabled(aktywne && g2);
    bPoprzKol->setVisible(wpisCen_);
    bNastKol->setVisible(wpisCen_);
    bPoprzKol->setEnabled(e);
    bNastKol->setEnabled(e);
    QWidget* rzad = bWybor->parentWidget();
    std::vector<TLurBtn*> widoczne;
    for (TLurBtn* b : {bWydruk, bAktPoz, bWybor, bSzukaj, bPorz, bWstecz, bWejdz, bPopraw, bDodaj, bUsun, bWybPoz, bKJedn,
                       bPrzerzut, bPoprzKol, bNastKol})
        if (!b->isHidden()) widoczne.push_back(b);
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

void TCenSprzet::PokazHinty() {
    const int m = Tryb();
    const bool g = grid->hasFocus();
    std::string tytul = PrefiksTytulu + "SPRZĘT - "_cp;
    if (wpisCen_) tytul += "Wpisywanie Cen";
    else if (TrybWyboru || m <= TZbSprzet::kPodgrupy) tytul += "Wybór"_cp;
    else tytul += "Aktualizacja";
    SetCaption(tytul + SufiksTytulu);
    hb->SetTextCancel(Edycja() ? "Anuluj" : TrybWyboru ? "Cofnij" : "Zamknij");
    if (m == TZbSprzet::kGrupy) {
        bWstecz->setToolTip({});
        bWejdz->setToolTip(ToQ("Enter - Przejście do wyboru podgrupy"_cp));
    } else if (m == TZbSprzet::kPodgrupy) {
        bWstecz->setToolTip(ToQ("Backspace - Cofnięcie do wyboru grupy"_cp));
        bWejdz->setToolTip(ToQ("Enter - Przejście do pełnego wykazu sprzętu"_cp));
    } else {
        bWstecz->setToolTip(ToQ("Backspace - Cofnięcie do wyboru podgrupy"_cp));
    }
    if (TrybWyboru) bPopraw->setToolTip(ToQ("Poprawianie pozycji"));
    const bool cen = !Poziom(1).empty() || !Poziom(2).empty() || !Poziom(3).empty();
    std::string srodek;
    if (wybZakres->isVisible()) srodek = "Wybierz zakres przeglądania"_cp;
    else if (Edycja()) srodek = HintPola(editor->ActiveField);
    else if (g) {
        if (m == TZbSprzet::kGrupy) srodek = "Wybierz grupę"_cp;
        else if (m == TZbSprzet::kPodgrupy) srodek = "Wybierz podgrupę"_cp;
        else if (wpisCen_ && !cen) srodek = "W celu edycji cen wybierz przynajmniej jeden ich poziom";
        else if (TrybWyboru && !wpisCen_) srodek = "F11 - Przerzut do kosztorysu   F12 - Wpisywanie cen";
        else srodek = "F12 - zmiana trybu: aktualizacja/wpisywanie cen";
    }
    hb->SetTextCenter(srodek);
}

// ------------------------------------------------------------------------------ one-off costs
void TCenSprzet::bKJednClick() {
    const std::string inde = BiezacyIndeks();
    IChildHost* host = ChildHost();
    const TKlasaOkna* k = WindowFactory().Klasa("TCenKJSprz");
    if (!k) return;
    for (int i = 0; host && i < host->GetChildCount(); ++i) {
        TLurForm* f = host->GetChild(i);
        if (!k->JestKlasy(f) || (k->Przyjmuje && !k->Przyjmuje(f, TZadanieOkna()))) continue;
        if (k->Wykonaj) k->Wykonaj(f, TZadanieOkna({}, inde));
        host->ActivateChild(f);
        return;
    }
    TZadanieOkna z({}, inde);
    k->Utworz(z);
}

}  // namespace lurax
