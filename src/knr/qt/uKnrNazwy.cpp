// The norm names window: its controls, life, levels, keys and state display.
#include "knr/qt/uKnrNazwy.h"

#include "catalogs/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>

namespace lurax {

namespace {

constexpr TColor kIkonaNazw = 0xFFA0A0;
constexpr TColor kNaglowek = 0xCC0000;

}  // namespace

TKnrNazwy::TKnrNazwy()
    : zbiorNaz(std::make_unique<TZbNazNorm>()), zbiorNor(std::make_unique<TZbNorma>()) {}

TKnrNazwy::~TKnrNazwy() {
    ZakonczWybor();
    QObject::disconnect(focusConn_);
    zbiorNaz->OnBeforeZmianaTrybu = nullptr;
    zbiorNaz->OnAfterZmianaTrybu = nullptr;
    zbiorNaz->AfterScroll = nullptr;
    for (TDataSet* z : std::initializer_list<TDataSet*>{zbiorNaz.get(), zbiorNor.get()}) {
        try {
            z->Close();
        } catch (...) {
        }
    }
}

bool TKnrNazwy::Edycja() const { return editor && editor->isVisible(); }

// ------------------------------------------------------------------------------ creation
void TKnrNazwy::FormCreate() {
    SetCaption("NAZWY NORM");
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(300);
    CenterWindow(670, 0);
    auto* p = PanelPrzyciskow(pFrame, 670);
    auto przycisk = [p](const std::string& opis, TLurBtnTyp typ, const std::string& hint, std::function<void()> klik) {
        TLurBtn* b = PrzyciskKatalogu(p, opis, typ, std::move(klik));
        b->setToolTip(ToQ(hint));
        return b;
    };
    bWydruk = przycisk("Wydruk", sbF2, "F2 - Drukowanie wybranego zakresu nazw norm", [this] {
        const TKlasaOkna* k = WindowFactory().Klasa("TKnrNazDruk");
        if (!k) return;
        TZadanieOkna z({}, zbiorNaz->CzescSymbolu(1));
        z.Zrodlo = this;
        k->Utworz(z);
    });
    bWybor = przycisk("Wybór"_cp, sbF4, "", [this] { bWyborClick(); });
    bSzukaj = przycisk("Szukaj", sbF5, "F5 - Szukanie rekordu (po symbolu lub nazwie)", [this] { bSzukajClick(); });
    bWstecz = przycisk("Wstecz", sbBackspace, "", [this] { bWsteczClick(); });
    bWejdz = przycisk("Wejdź"_cp, sbEnter, "", [this] { bWejdzClick(); });
    bPopraw = przycisk("Popraw", sbEnter, "Enter - Poprawianie nazwy normy", [this] { bPoprawClick(); });
    bDodaj = przycisk("Dodaj", sbF7, "F7 - Dopisanie nowej nazwy normy", [this] { bDodajClick(); });
    bUsun = przycisk("Usuń"_cp, sbF8, "F8 - Usunięcie nazwy normy"_cp, [this] { bUsunClick(); });
    ZbudujGore();
    ZbudujSiatke();
    ZbudujEdytor();
    ZbudujDlugaNazwe();
    ZbudujKlawisze();
    UstawKolory("NazwyNorm", kIkonaNazw);
    rbNowe->setChecked(NorScNoweNazwy);
    rbStare->setChecked(!NorScNoweNazwy);
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now) && otwarty_) UaktualnijWidok();
    });
}

void TKnrNazwy::ZbudujGore() {
    const QFont font = VclFont("MS Sans Serif", 11);
    auto* g = new TPanelEx(pFrame);
    g->SetBevelOuter(bvNone);
    g->resize(670, 56);
    SetAlign(g, alTop);
    pHeader = new TPanelEx(g);
    pHeader->SetBevelOuter(bvNone);
    pHeader->setGeometry(0, 0, 270, 30);
    edSymbol = new TLurNorma(pHeader);
    edSymbol->setObjectName("edSymbol");
    edSymbol->setFont(VclFont("Courier New", 17));
    edSymbol->SetPlus(true);
    edSymbol->SetDozwolonyFragment(true);
    edSymbol->setGeometry(6, 4, 240, 26);
    edSymbol->ErrorMessage = "Nieprawidłowy symbol normy||Podaj symbol według schematu:| X999-99-99-99-99+|   1 4 "
                             "katalog|   6 2 rozdział|   9 2 tabela|  12 2 kolumna|  15 1 wariant tabeli|  16 1 wariant "
                             "kolumny|  17 1 ewentualny plus"_cp;
    cbDlugieNazwy = new QCheckBox(ToQ("Wyświetl &długie nazwy"_cp), g);
    cbDlugieNazwy->setFont(font);
    cbDlugieNazwy->setGeometry(262, 8, 170, 18);
    cbDlugieNazwy->setFocusPolicy(Qt::NoFocus);
    QObject::connect(cbDlugieNazwy, &QCheckBox::clicked, this, [this] { cbDlugieNazwyClick(); });
    pTrybNazwy = new TPanelEx(g);
    pTrybNazwy->SetColor(clBlack);
    pTrybNazwy->setGeometry(440, 4, 200, 22);
    pTrybNazwy->hide();
    rbStare = new QRadioButton(ToQ("stare nazwy"), pTrybNazwy);
    rbNowe = new QRadioButton(ToQ("nowe nazwy"), pTrybNazwy);
    for (QRadioButton* r : {rbStare, rbNowe}) {
        r->setFont(font);
        r->setStyleSheet("color: white");
        r->setFocusPolicy(Qt::NoFocus);
        QObject::connect(r, &QRadioButton::clicked, this, [this] {
            if (!zbiorNaz->Active()) return;
            NorScNoweNazwy = rbNowe->isChecked();
            tabsChange();
        });
    }
    rbStare->setGeometry(4, 2, 95, 18);
    rbNowe->setGeometry(100, 2, 95, 18);
    tabs = ZakladkiPoziomow(g, font, {"Katalogi", "Rozdziały"_cp, "Tablice", "Kolumny"}, QRect(4, 32, 400, 24),
                            [this](int index) {
                                if (!otwarty_ || Edycja()) return;
                                tabs->setCurrentIndex(index);
                                tabsChange();
                            });
    ts = EtykietaSerwisowa(pCapText, "");
    ts->setAlignment(Qt::AlignCenter);
    ts->resize(100, 16);
}

void TKnrNazwy::ZbudujSiatke() {
    auto* p = new TPanelEx(pFrame);
    p->SetBevelOuter(bvNone);
    SetAlign(p, alClient);
    hdrNaz = new TGridHeader(p);
    hdrNaz->resize(670, 20);
    SetAlign(hdrNaz, alTop);
    gridNaz = new TLurDBGrid(p);
    gridNaz->setObjectName("gridNaz");
    SetAlign(gridNaz, alClient);
    gridNaz->setFont(VclFont("Courier New", 15));
    const int szer[] = {130, 0, 400, 0, 70};
    for (int w : szer) gridNaz->AddColumn({}, w);
    hdrNaz->SetGrid(gridNaz);
    hdrNaz->SetColumns({"Symbol", "", "Nazwa", "", "Jedn."});
    DodajSiatke(hdrNaz, gridNaz);
    gridNaz->DblClickEnter = true;
    gridNaz->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int col, TGridDrawState st, TAlignment&, std::string& text,
                                 bool& drawText) {
        const int poziom = Poziom();
        const int czesc = poziom == TZbNorm::kRozdzialy ? 2 : poziom == 10003 ? 3 : poziom == 10005 ? 5 : 0;
        const bool naglowek = czesc > 0 && zbiorNaz->CzescSymbolu(czesc).empty();
        const bool zazn = (st & gdSelected) && gridNaz->SelColor() != 0x0000FF;
        if (naglowek) {
            QFont f = c.font();
            f.setBold(true);
            c.setFont(f);
            if (zazn) {
                c.fillRect(r, ToQColor(kNaglowek));
                c.setPen(Qt::white);
            } else if (!(st & gdSelected)) {
                c.setPen(ToQColor(kNaglowek));
            }
        }
        text = TekstKolumny(col);
        if (col == 4 && !Trim(text).empty()) text = NazwaJednostki(Trim(text));
        if (col == 2 && cbDlugieNazwy->isChecked()) {
            c.drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
            const std::string dl = TekstKolumny(3);
            if (!Trim(dl).empty()) {
                if (!(st & gdSelected)) c.setPen(ToQColor(0x808080));
                c.drawText(r.adjusted(3, 16, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(dl));
            }
            drawText = false;
            return;
        }
        if (col >= 2) {
            c.drawText(r.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, ToQKodWewn(text));
            drawText = false;
        }
    };
}

void TKnrNazwy::ZbudujKlawisze() {
    QWidget* g = gridNaz;
    klawisze_.Siatki({g});
    klawisze_.Dodaj(Qt::Key_Backspace, {g}, bWstecz);
    klawisze_.Dodaj(Qt::Key_Left, {g}, bWstecz);
    klawisze_.Dodaj(Qt::Key_Right, {g}, bWejdz);
    klawisze_.Dodaj(Qt::Key_Return, {g}, [this] { (Poziom() == 10005 ? bPopraw : bWejdz)->PerformClick(); });
    klawisze_.Dodaj(Qt::Key_Enter, {g}, [this] { (Poziom() == 10005 ? bPopraw : bWejdz)->PerformClick(); });
    klawisze_.Dodaj(Qt::Key_Escape, {g}, [this] { hbCancel(nullptr); });
    const std::pair<int, TLurBtn*> f[] = {{Qt::Key_F2, bWydruk}, {Qt::Key_F5, bSzukaj}, {Qt::Key_F7, bDodaj},
                                          {Qt::Key_F8, bUsun}};
    for (const auto& [key, btn] : f) klawisze_.Dodaj(key, {g}, btn);
    klawisze_.Dodaj(Qt::Key_F4, {g, edSymbol}, bWybor);
    auto idz = [this] {
        const std::string s = edSymbol->Text();
        setFocus();
        gridNaz->setFocus();
        IdzDoSymbolu(s);
    };
    klawisze_.Dodaj(Qt::Key_Return, {edSymbol}, idz);
    klawisze_.Dodaj(Qt::Key_Enter, {edSymbol}, idz);
    klawisze_.Dodaj(Qt::Key_Escape, {edSymbol}, [this] { close(); });
}

// ------------------------------------------------------------------------------ life
void TKnrNazwy::FormInit() {
    SetCaption("NAZWY NORM - Otwieranie zbiorów..."_cp);
    repaint();
    try {
        TBusyCursorScope busy;
        zbiorNaz->OnBeforeZmianaTrybu = [this](TDataSet&) { PrzedZmianaTrybu(); };
        zbiorNaz->OnAfterZmianaTrybu = [this](TDataSet&) { PoZmianieTrybu(); };
        zbiorNaz->Open();
        zbiorNaz->ZmienTryb(20005, "");
        gridNaz->SetDataSet(zbiorNaz.get());
        otwarty_ = true;
        tabsChange();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        close();
        return;
    }
    gridNaz->setFocus();
    UaktualnijWidok();
}

void TKnrNazwy::FormResize() {
    TLurForm::FormResize();
    if (!gridNaz) return;
    UlozKontrolki();
    // The frame lays the grid out after this; the columns follow its new width then.
    QTimer::singleShot(0, this, [this] { UlozKontrolki(); });
}

void TKnrNazwy::FormClose(TCloseAction& action) {
    if (lbJM && lbJM->isVisible()) {
        lbJM->hide();
        action = caNone;
        return;
    }
    const bool konczy = ProgramKonczy && ProgramKonczy();
    if (Edycja() && !konczy) {
        editor->NextField = -1;
        editor->Cancel();
        action = caNone;
        return;
    }
    TOknoKatalogu::FormClose(action);
}

void TKnrNazwy::GetViewKey(std::string& key) { key = std::to_string(std::max(0, tabs->currentIndex())); }

void TKnrNazwy::GetHelpTopic(QWidget* control, std::string& key) {
    if (!control || control == this) key = "Nor,Nazwy";
    else key = Poziom() == 10005 ? "Nor,NazwyAkt" : "Nor,NazwyPrz";
}

// ------------------------------------------------------------------------------ levels
void TKnrNazwy::ZmienTryb(int mode) { zbiorNaz->ZmienTryb(mode, ""); }

void TKnrNazwy::tabsChange() {
    const int t = tabs->currentIndex();
    if (t < 0 || t > 3) return;
    ZmienTryb(20005 + t);
}

void TKnrNazwy::bWsteczClick() {
    const int p = Poziom();
    if (p == TZbNorm::kRozdzialy) ZmienTryb(20005);
    else if (p == 10003) ZmienTryb(20006);
    else if (p == 10005) ZmienTryb(20007);
}

void TKnrNazwy::bWejdzClick() {
    const int p = Poziom();
    if (p == TZbNorm::kKatalogi) ZmienTryb(20006);
    else if (p == TZbNorm::kRozdzialy) ZmienTryb(20007);
    else if (p == 10003) ZmienTryb(20008);
}

void TKnrNazwy::PrzedZmianaTrybu() {
    const int p = zbiorNaz->Active() ? Poziom() : 0;
    const bool a = zbiorNaz->Active() && !zbiorNaz->IsEmpty() && AnsiUpCase(zbiorNaz->CzescSymbolu(1)[0]) == 'A';
    pTrybNazwy->setVisible((p == 10003 || p == 10005) && a);
    zbiorNaz->DrugieNazwy = pTrybNazwy->isVisible() && rbNowe->isChecked();
}

void TKnrNazwy::PoZmianieTrybu() {
    const int p = Poziom();
    QSignalBlocker b(tabs);
    tabs->setCurrentIndex(p == TZbNorm::kKatalogi ? 0 : p == TZbNorm::kRozdzialy ? 1 : p == 10003 ? 2 : 3);
    if (zbiorNaz->DrugieNazwy && p > 10002 && width() == 670 && DockSide() == 0) CenterWindow(980, height());
    UlozKontrolki();
    UaktualnijWidok();
    if (LurFormServices().ZmianaKontekstu) LurFormServices().ZmianaKontekstu(this);
}

void TKnrNazwy::IdzDoSymbolu(const std::string& symbol) {
    std::string s = symbol;
    std::replace(s.begin(), s.end(), '.', ' ');
    const std::string klucz = KluczSymbolu(s);
    const std::size_t n = klucz.size();
    ZmienTryb(n < 5 ? 20005 : n <= 6 ? 20006 : n <= 9 ? 20007 : 20008);
    if (!klucz.empty() && !zbiorNaz->FindKey({klucz})) zbiorNaz->FindKey({klucz + "+"});
    UaktualnijWidok();
}

bool TKnrNazwy::PokazZnaleziona(const std::string& symbol) {
    IdzDoSymbolu(symbol);
    return !zbiorNaz->IsEmpty() && SymbNormyPasuje(zbiorNaz->SymbolPelny(), symbol);
}

void TKnrNazwy::bSzukajClick() {
    if (szukaj_ && szukaj_->isVisible()) {
        if (Host()) Host()->ActivateChild(szukaj_);
        return;
    }
    if (!szukaj_) szukaj_ = TLurForm::Create<TKnrSzukaj>(this);
    szukaj_->UstawKatalog(zbiorNaz->IsEmpty() ? std::string() : zbiorNaz->CzescSymbolu(1), false);
    szukaj_->UstawTrybNazw(true);
    szukaj_->OnZnaleziono = [this](TKnrSzukaj*, const std::string& symbol, const std::string&) {
        return PokazZnaleziona(symbol);
    };
    szukaj_->show();
}

void TKnrNazwy::cbDlugieNazwyClick() {
    const bool on = cbDlugieNazwy->isChecked();
    gridNaz->SetMyRowHeight(on ? 35 : gridNaz->DefRowHeight());
    int cel = on ? (Host() ? Host()->ClientArea().width() : width()) : (zbiorNaz->DrugieNazwy ? 980 : 670);
    if (DockSide() == 0 && cel > 0) {
        const QRect r = geometry();
        const int left = std::max(0, r.x() - (cel - r.width()) / 2);
        SetBounds(left, r.y(), cel, r.height());
    }
    gridNaz->update();
    UaktualnijWidok();
}

void TKnrNazwy::bWyborClick() {
    if (Edycja()) {
        ListaJednostek();
        return;
    }
    if (!wybZakres) {
        wybZakres = new TWybZakres(this);
        wybZakres->OnAkceptuj = [this](QObject*) {
            tabs->setCurrentIndex(wybZakres->Wybrany());
            tabsChange();
            UaktualnijWidok();
        };
        wybZakres->OnAnuluj = [this](QObject*) { UaktualnijWidok(); };
    }
    std::string probka = TekstKolumny(0);
    if (probka.size() == 4) probka += "-..";
    else if (probka.size() == 7) probka += "-..-..-..";
    wybZakres->SetWiersze({probka, "____            |Katalogi", " ....__         |Rozdziały"_cp, " .......__.  ._ |Tablice",
                           " ..........__.._|Kolumny"});
    wybZakres->SetWybrany(tabs->currentIndex());
    wybZakres->move(tabs->mapTo(this, QPoint(20, tabs->height())));
    wybZakres->Popup();
    hb->ShowInfo("Wybierz zakres przeglądania"_cp);
}

// ------------------------------------------------------------------------------ texts
std::string TKnrNazwy::TekstKolumny(int kolumna) const {
    if (!zbiorNaz->Active() || zbiorNaz->IsEmpty()) return {};
    switch (kolumna) {
        case 0: {
            TSymbolNazwy s;
            std::string* czesci[] = {&s.Kat, &s.Roz, &s.Tab, &s.WarT, &s.Kol, &s.WarK, &s.Plus};
            for (int i = 0; i < 7; ++i) *czesci[i] = TrimRight(zbiorNaz->CzescSymbolu(i + 1));
            return TekstKolumnySymbolu(s);
        }
        case 2: return NaKodWewn(TrimRight(zbiorNaz->Nazwa()));
        case 3: {
            TField* f = zbiorNaz->FindField("NAZWADL");
            return f && !f->IsNull() ? NaKodWewn(TrimRight(f->AsString())) : std::string();
        }
        case 4: {
            TField* f = zbiorNaz->FindField("SJM");
            return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
        }
        default: return {};
    }
}

// ------------------------------------------------------------------------------ keys
bool TKnrNazwy::SprawdzKlawiszSerwisowy(int key, TShiftState shift) {
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt) return false;
    TChordySerwisowe::TKlawisz k = TChordySerwisowe::Inny;
    if (shift == ssCtrl && key == Qt::Key_F12) k = TChordySerwisowe::KluczChord;
    else if (shift == ssCtrl && key == Qt::Key_S) k = TChordySerwisowe::PrefiksChord;
    const int beeps = chordy_.Klawisz(k);
    if (k == TChordySerwisowe::Inny) return false;
    for (int i = 0; i < beeps; ++i) QApplication::beep();
    if (beeps > 0) {
        ts->setText(ToQ(chordy_.Etykieta()));
        ts->setVisible(chordy_.Poziom() > 0);
        ts->move(pCapText->width() - ts->width() - 4, 1);
        UaktualnijWidok();
    }
    return true;
}

void TKnrNazwy::FormKeyDown(int& key, TShiftState shift) {
    QWidget* fokus = QApplication::focusWidget();
    if ((fokus == gridNaz || fokus == edSymbol) && SprawdzKlawiszSerwisowy(key, shift)) {
        key = 0;
        return;
    }
    if (klawisze_.Obsluz(fokus, key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKnrNazwy::hbCancel(QObject*) {
    if (edSymbol->hasFocus()) {
        close();
        return;
    }
    if (EscPodEdytorem(lbJM, editor, Edycja())) return;
    edSymbol->SetText(zbiorNaz->IsEmpty() ? std::string() : zbiorNaz->SymbolPelny());
    edSymbol->setFocus();
}

// ------------------------------------------------------------------------------ state display
void TKnrNazwy::UpdateActiveLook() {
    TOknoKatalogu::UpdateActiveLook();
    if (otwarty_ && Active() && !Blocked()) UaktualnijWidok();
}

void TKnrNazwy::UaktualnijWidok() {
    if (!otwarty_) return;
    const int p = Poziom();
    SetCaption(PrefiksTytulu + (p == 10005 ? "NAZWY NORM - Aktualizacja" : "NAZWY NORM - Wybór"_cp));
    cbDlugieNazwy->setVisible(p == 10005);
    const bool szukajTu = szukaj_ && szukaj_->isVisible();
    const bool zakres = wybZakres && wybZakres->isVisible();
    const bool panel = pDlugaNazwa && pDlugaNazwa->isVisible();
    if (!szukajTu && !zakres && !panel && !edSymbol->hasFocus() && !lbJM->isVisible() && Active()) {
        if (Edycja()) {
            if (editor->FieldEditor() && !editor->FieldEditor()->hasFocus() && !editor->hasFocus()) editor->FieldEditor()->setFocus();
        } else if (!gridNaz->hasFocus()) {
            gridNaz->setFocus();
        }
    }
    PokazPrzyciski();
    PokazHinty();
    UstawPrzyciskNazwy();
}

void TKnrNazwy::PokazPrzyciski() {
    const bool gotowe = Active() && !Blocked(), grid = gridNaz->hasFocus() && !Edycja();
    const int p = Poziom();
    bWybor->setEnabled(gotowe && (grid || edSymbol->hasFocus() || (Edycja() && editor->ActiveField == 4)));
    bSzukaj->setEnabled(gotowe && grid);
    bWstecz->setEnabled(gotowe && grid && p > TZbNorm::kKatalogi);
    bWejdz->setEnabled(gotowe && grid && p < 10005);
    for (TLurBtn* b : {bPopraw, bDodaj, bUsun}) b->setEnabled(gotowe && grid && p == 10005);
    bWydruk->setEnabled(gotowe && WindowFactory().Jest("TKnrNazDruk"));
}

void TKnrNazwy::PokazHinty() {
    const int p = Poziom();
    const bool grid = gridNaz->hasFocus();
    hb->SetTextAccept("");
    hb->SetTextCancel(edSymbol->hasFocus() ? "Zamknij" : Edycja() ? "Anuluj" : "Cofnij");
    bWybor->setToolTip(ToQ(Edycja() && editor->ActiveField == 4 ? "F4 - Wybór jednostki"_cp
                           : grid                                ? "F4 - Zmiana zakresu"
                                                                 : ""));
    const std::string wstecz[] = {"", "Backspace - Cofnięcie do wyboru katalogu"_cp,
                                  "Backspace - Cofnięcie do wyboru rozdziału"_cp, "Backspace - Cofnięcie do wyboru tabeli"_cp};
    const std::string wejdz[] = {"Enter - Przejście do wyboru rozdziału"_cp, "Enter - Przejście do wyboru tabeli"_cp,
                                 "Enter - Przejście do pełnego wykazu nazw"_cp, ""};
    const int i = p == TZbNorm::kKatalogi ? 0 : p == TZbNorm::kRozdzialy ? 1 : p == 10003 ? 2 : 3;
    bWstecz->setToolTip(ToQ(wstecz[i]));
    bWejdz->setToolTip(ToQ(wejdz[i]));
    if ((wybZakres && wybZakres->isVisible())) {
        hb->ShowInfo("Wybierz zakres przeglądania"_cp);
    } else if (Edycja()) {
        const int pole = editor->ActiveField;
        const int poziomSymbolu = PoziomSymbolu(editor->WartosciPol()[0]);
        std::string t;
        if (pole == 0) t = "Podaj symbol normy (lub katalogu/rozdziału/tabeli)"_cp;
        else if (pole == 1) t = "Podaj zastępcze warianty - W1 i W2"_cp;
        else if (pole == 2)
            t = poziomSymbolu == kNazwyKatalog    ? "Podaj nazwę katalogu"_cp
                : poziomSymbolu == kNazwyRozdzial ? "Podaj nazwę rozdziału"_cp
                : poziomSymbolu == kNazwyTablica  ? "Podaj nazwę tabelki"_cp
                                                  : "Podaj skróconą nazwę normy (\"strzałka w dół\" - pełna nazwa)"_cp;
        else if (pole == 3) t = "Możesz podać pełną nazwę normy (o dowolnej długości)"_cp;
        else if (pole == 4) t = "Podaj symbol jednostki miary (F4-Wybór)"_cp;
        hb->ShowInfo(t);
    } else if (grid) {
        const std::string h[] = {"Wybierz katalog", "Wybierz rozdział"_cp, "Wybierz tabelę"_cp, ""};
        hb->ShowInfo(h[i]);
    }
}

// ------------------------------------------------------------------------------ layout
void TKnrNazwy::UlozKontrolki() {
    if (!gridNaz) return;
    if (QLayout* l = pFrame->layout()) l->activate();
    const int p = Poziom();
    // The whole symbol with its plus fits, whatever the font's width.
    gridNaz->SetColWidths(0, std::max(130, QFontMetrics(gridNaz->font()).horizontalAdvance("0000-00-00-00-00+") + 8));
    gridNaz->SetColWidths(1, 0);
    gridNaz->SetColWidths(3, 0);
    gridNaz->SetColWidths(4, p == 10003 || p == 10005 ? 70 : 0);
    int reszta = 0;
    for (int c : {0, 1, 3, 4}) reszta += gridNaz->ColWidths(c) + 1;
    gridNaz->SetColWidths(2, std::max(60, gridNaz->viewport()->width() - reszta - 3));
    hdrNaz->update();
    hdrNaz->SetButtons(gridNaz->viewport()->width() < gridNaz->width());
    editor->SetGrid(gridNaz);
    // The key buttons share the row.
    QWidget* rzad = bWybor->parentWidget();
    std::vector<TLurBtn*> widoczne;
    for (TLurBtn* b : {bWybor, bSzukaj, bWstecz, bWejdz, bPopraw, bDodaj, bUsun})
        if (!b->isHidden()) widoczne.push_back(b);
    const int szer = std::max(50, (rzad->width() - 24) / (static_cast<int>(widoczne.size()) + 1));
    int x = 2;
    for (TLurBtn* b : widoczne) {
        b->setGeometry(x, 2, szer, rzad->height() - 4);
        x += szer;
    }
    bWydruk->setGeometry(rzad->width() - 20 - szer, 2, szer, rzad->height() - 4);
    UstawPrzyciskNazwy();
}

}  // namespace lurax
