// The block deletion window of the user's own norm records.
#include "knr/qt/uKnrUsuwBlok.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "knr/KnrNScalMagazyn.h"
#include "knr/qt/uKnrNormy.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/edit/LurNorma.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace lurax {

namespace {

// Deletes the user's own norm records that lie between two symbols, in the data sets ticked in the
// window. Two like fields take the ends of the range, each showing the name of its norm and able
// to open a catalogue window for choosing the symbol. `Usun` checks the ends and the options, asks
// for consent, and passes the key range to `UsunZakres` under a progress window, then reports the
// counts. `PoleWyboru` remembers which field asked for a choice, so that the symbol and the
// keyboard can return to it.
const std::string kPodpowiedzUsuwBlokOd = "Podaj symbol początkowy  (F4-Wybór)"_cp;

constexpr int kSzer = 600, kWys = 370;

const std::string kBladSymbolu =
    "Nieprawidłowy symbol normy||Podaj symbol według schematu:| X999-99-99-99-99|   1 4 katalog|"
    "   6 2 rozdział|   9 2 tabela|  12 2 kolumna|  15 1 wariant tabeli|  16 1 wariant kolumny"_cp;

}  // namespace

// Builds one row of the range box: caption, symbol field, "..." button and name label. The field
// is returned and the label goes out through `lblNazwa`, because the caller keeps both.
TLurNorma* TKnrUsuwBlok::PoleSymbolu(QWidget* panel, const char* nazwa, const std::string& opis, int y,
                                     QLabel*& lblNazwa) {
    const QFont font = VclFont("MS Sans Serif", 11);
    QLabel* l = KitLabel(panel, opis, font, clBlack);
    l->setGeometry(12, y + 3, 40, 18);
    auto* e = new TLurNorma(panel);
    e->setObjectName(nazwa);
    e->SetColor(clYellow);
    e->SetDozwolonyFragment(true);
    e->SetPlus(true);
    e->ErrorMessage = kBladSymbolu;
    // The "+" of an own norm fills the last position: the field keeps the keyboard there, so
    // that the Tab typed after it reaches the end symbol instead of the options below.
    e->LeaveWhenFull = false;
    e->setFont(VclFont("Courier New", 13));
    e->setGeometry(50, y, 170, 24);
    l->setBuddy(e);
    QPushButton* b = KitButton(panel, "...", "F4 - wybór"_cp);
    b->setObjectName(std::string(nazwa) == "edSymbOd" ? "btnSymbOd" : "btnSymbDo");
    // A click on the button leaves the keyboard in the field, so it does not set off the field's
    // exit handler.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(222, y, 22, 24);
    QObject::connect(b, &QPushButton::clicked, this, [this, e] { OtworzWybor(e); });
    lblNazwa = KitLabel(panel, "", font, clNavy);
    lblNazwa->setWordWrap(true);
    lblNazwa->setGeometry(250, y - 4, 330, 32);
    e->OnKeyDown = [this, e](QObject*, int& key, TShiftState shift) {
        if (key == Qt::Key_F4 && shift == 0) {
            // Zeroing the key marks it as used.
            key = 0;
            OtworzWybor(e);
        }
    };
    // The handler lives longer than this call, so it holds a copy of the label pointer instead of
    // the reference parameter.
    QLabel* lbl = lblNazwa;
    e->OnChange = [this, e, lbl](QObject*) { PokazNazwe(e, lbl); };
    return e;
}

void TKnrUsuwBlok::FormCreate() {
    SetCaption("Usuwanie Blokowe norm i nazw norm"_cp);
    // Equal lower and upper limits fix the window size, which the absolute positions below rely
    // on.
    SetMinWidth(kSzer);
    SetMaxWidth(kSzer);
    SetMinHeight(kWys);
    SetMaxHeight(kWys);
    CenterWindow(kSzer, kWys);
    const QFont font = VclFont("MS Sans Serif", 11);
    auto* panel = new TPanelEx(pFrame);
    panel->SetBevelOuter(bvNone);
    SetAlign(panel, alClient);

    auto* gbZakres = new QGroupBox(ToQ(" Zakres norm do usunięcia "_cp), panel);
    gbZakres->setFont(font);
    gbZakres->setGeometry(8, 4, kSzer - 24, 96);
    edSymbOd = PoleSymbolu(gbZakres, "edSymbOd", "&od :", 22, lblNazwaOd);
    edSymbDo = PoleSymbolu(gbZakres, "edSymbDo", "&do :", 58, lblNazwaDo);
    // Leaving the start field offers its symbol as the end, so a single norm needs typing only
    // once.
    edSymbOd->OnExit = [this](QObject*) { edSymbOdExit(); };
    PodpowiedzFokusu(edSymbOd, hb, kPodpowiedzUsuwBlokOd);
    PodpowiedzFokusu(edSymbDo, hb, "Podaj symbol końcowy  (F4-Wybór)"_cp);

    auto pole = [&](QWidget* g, const std::string& opis, const std::string& hint, int x, int y, bool stan) {
        auto* c = new QCheckBox(ToQ(opis), g);
        c->setFont(font);
        c->setGeometry(x, y, 260, 20);
        c->setChecked(stan);
        if (!hint.empty()) c->setToolTip(ToQ(hint));
        PodpowiedzFokusu(c, hb, "Spacja - przełączanie opcji"_cp);
        return c;
    };
    auto* gbPozycje = new QGroupBox(ToQ(" Uwzględniane pozycje "_cp), panel);
    gbPozycje->setFont(font);
    gbPozycje->setGeometry(8, 106, kSzer - 24, 64);
    cbBezPlusa = pole(gbPozycje, "Usuwaj pozycje oryginalne (&bez plusa)", TekstTylkoDoOdczytu(), 12, 18, false);
    cbBezPlusa->setMinimumWidth(300);
    cbBezPlusa->resize(300, 20);
    // Shown but locked: the tooltip gives the reason, and `Opcje` sets this option to false
    // without reading the box.
    cbBezPlusa->setEnabled(false);
    cbZPlusem = pole(gbPozycje, "Usuwaj pozycje własne (&z plusem)"_cp, "", 12, 38, true);
    cbZPlusem->resize(300, 20);

    auto* gbZbiory = new QGroupBox(ToQ(" Uwzględniane zbiory "_cp), panel);
    gbZbiory->setFont(font);
    gbZbiory->setGeometry(8, 176, kSzer - 24, 110);
    cbNormy = pole(gbZbiory, "&NORMA", "zawartości norm"_cp, 12, 20, true);
    cbNazwy = pole(gbZbiory, "N&AZNORM, NAZWY", "nazwy norm", 12, 42, true);
    cbOpisy = pole(gbZbiory, "NOPIS, O&PISY", "opisy, wyszczególnienia robót"_cp, 12, 64, false);
    cbNors = pole(gbZbiory, "NOR&S", "elementy scalone", 290, 20, false);
    cbNorsN = pole(gbZbiory, "NORSN", "modyfikacje nazw pozycji w elementach scalonych", 290, 42, false);
    cbNorsM = pole(gbZbiory, "NORSM", "modyfikacje zawartości norm w elementach scalonych"_cp, 290, 64, false);
    cbNorsB = pole(gbZbiory, "NORSB", "parametry pozycji wykopów zawartych w elementach scalonych"_cp, 290, 86, false);
    // `clicked` answers the user only, not `setChecked` from code. The three boxes follow NORS
    // both on and off, yet each can still be changed alone afterwards.
    QObject::connect(cbNors, &QCheckBox::clicked, this, [this](bool stan) {
        for (QCheckBox* c : {cbNorsN, cbNorsM, cbNorsB}) c->setChecked(stan);
    });
    hb->SetBtnWidth(80);
    hb->SetTextAccept("Dalej");
}

void TKnrUsuwBlok::FormInit() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard gives the cursor back also when the missing store below throws.
    auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    hb->SetTextLeft("Otwieranie zbiorów ..."_cp);
    // Painted at once, because the event loop does not run again until this method ends.
    hb->repaint();
    // The own store's folders are set at sign-in; without them nothing can be deleted.
    if (!MagazynWlasny()) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    // The start field may hold the keyboard from the showing already: no focus event brings
    // its hint back over the opening's note.
    hb->SetTextLeft(kPodpowiedzUsuwBlokOd);
    edSymbOd->setFocus();
}

void TKnrUsuwBlok::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!Active()) return;
    TLurNorma* pole = PoleWyboru ? PoleWyboru : edSymbOd;
    // The remembered field serves one activation; the next one without a new choice goes to the
    // start field.
    PoleWyboru = nullptr;
    if (pole) pole->setFocus();
}

void TKnrUsuwBlok::PokazNazwe(TLurNorma* pole, QLabel* lbl) {
    std::string nazwa;
    // The text is brought to key form without dashes and trailing blanks, so an unfilled rest of
    // the symbol does not count towards its length.
    const std::string klucz = TrimRight(SymbNormyNaKlucz(SymbNormyBezKresek(pole->Text())));
    // Fewer than four characters do not make a whole catalogue symbol, so no lookup is made and
    // the label is emptied.
    if (klucz.size() >= 4 && MagazynWlasny()) {
        std::string jm;
        try {
            TMagazynNScalSerwis m;
            if (!m.Nazwa(klucz, jm, nazwa)) nazwa.clear();
        } catch (const std::exception&) {
            // A name is a courtesy: an unreachable catalogue leaves the label empty.
            nazwa.clear();
        }
    }
    lbl->setText(ToQ(nazwa));
}

void TKnrUsuwBlok::edSymbOdExit() {
    // Only an empty end is filled; one the user has typed stays. Dashes and trailing blanks alone
    // count as empty.
    if (TrimRight(SymbNormyBezKresek(edSymbDo->Text())).empty()) edSymbDo->SetText(edSymbOd->Text());
}

// Takes one snapshot of the boxes, so the question, the deletion and the summary in `Usun` all
// work from the same choice.
TOpcjeUsuwania TKnrUsuwBlok::Opcje() const {
    TOpcjeUsuwania o;
    o.bezPlusa = false;  // the maker's catalogue is read-only
    o.zPlusem = cbZPlusem->isChecked();
    o.normy = cbNormy->isChecked();
    o.nazwy = cbNazwy->isChecked();
    o.opisy = cbOpisy->isChecked();
    o.nors = cbNors->isChecked();
    o.norsN = cbNorsN->isChecked();
    o.norsM = cbNorsM->isChecked();
    o.norsB = cbNorsB->isChecked();
    return o;
}

bool TKnrUsuwBlok::SprawdzKatalog(TLurNorma* pole) {
    pole->ValidateEdit();
    // Chapter, table and column may be left out, but the four characters of the catalogue may not:
    // "X999" passes, four blanks do not. The keyboard then returns to the field at fault.
    if (!TrimRight(pole->Text().substr(0, 4)).empty()) return true;
    OkienkoBlad("Błąd !"_cp, "Musisz podać co najmniej\rsymbol katalogu."_cp);
    pole->setFocus();
    return false;
}

void TKnrUsuwBlok::Usun() {
    // Accepting from the keyboard may come while the start field still has the focus, before its
    // exit handler has run, so the end is filled here as well.
    edSymbOdExit();
    if (!SprawdzKatalog(edSymbOd) || !SprawdzKatalog(edSymbDo)) return;
    // The flag tells which end of the range the key is for: false for the lower, true for the
    // upper.
    const std::string dolny = KluczZakresu(edSymbOd->Text(), false);
    const std::string gorny = KluczZakresu(edSymbDo->Text(), true);
    // Keys are compared as text, and equal ones are let through.
    if (gorny < dolny) {
        OkienkoBlad("Nieprawidłowy zakres !"_cp,
                    "Podano nieprawidłowy zakres norm do usunięcia\r(symbol początkowy jest większy od końcowego)"_cp);
        return;
    }
    const TOpcjeUsuwania o = Opcje();
    // As `bezPlusa` is false in every snapshot, unticking the own records is enough to stop here.
    if (!o.bezPlusa && !o.zPlusem) {
        OkienkoBlad("Nieprawidłowe opcje !"_cp, "Nie wybrano żadnego rodzaju pozycji do usunięcia"_cp);
        return;
    }
    if (!o.JakisZbior()) {
        OkienkoBlad("Nieprawidłowe opcje !"_cp, "Nie zaznaczono żadnego ze zbiorów"_cp);
        return;
    }
    // The last way out: up to this point nothing has been deleted.
    if (!OkienkoTakNie("Potwierdź"_cp, TekstPytania(o, edSymbOd->Text(), edSymbDo->Text()))) return;
    // Declared outside the block, since the summary needs the counts after the progress window is
    // gone.
    TLicznikiUsuwania ile{};
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Guards run in reverse order: the progress window closes first, then the cursor returns,
        // before the summary appears. The same happens if the deletion throws.
        auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        TWorkingDlg czekaj(this);
        czekaj.JestPostepLbl2 = true;
        czekaj.Start("Trwa usuwanie wybranych pozycji", false, false);
        auto zamknij = qScopeGuard([&] { czekaj.Close(); });
        ile = UsunZakres(*MagazynWlasny(), o, dolny, gorny, [&](const std::string& tabela) {
            czekaj.SetPostep2("Zbiór: "_cp + tabela);
            // The deletion holds this thread, so the window must be repainted by hand for each
            // data set reported.
            czekaj.Repaint();
        });
    }
    OkienkoInfo("Informacja", TekstPodsumowania(o, ile));
}

void TKnrUsuwBlok::hbAccept(QObject*) { Usun(); }

void TKnrUsuwBlok::OtworzWybor(TLurNorma* pole) {
    // Set before the window opens, so that the chosen symbol finds the field that asked for it.
    PoleWyboru = pole;
    // One ticked box of the NORS group is enough to choose from composite elements instead of
    // norms.
    const bool scalone = cbNors->isChecked() || cbNorsN->isChecked() || cbNorsM->isChecked() || cbNorsB->isChecked();
    const TKlasaOkna* k = WindowFactory().Klasa(scalone ? "TKnrNScal" : "TKnrNormy");
    if (!k || !k->Utworz) return;
    // The choice window may outlive this one; the guarded pointer then turns null and the choice
    // is dropped.
    QPointer<TKnrUsuwBlok> ja(this);
    TZadanieOkna z("Wybor", pole->Text());
    z.Zrodlo = this;
    z.Tytul = "Usuwanie Blokowe - ";
    z.PoWyborze = [ja](const std::vector<std::string>& pola) {
        // The first field of the chosen row is taken as the symbol; an empty row changes nothing.
        if (ja && !pola.empty()) ja->PrzejmijSymbol(pola[0]);
    };
    // The norms window takes its choice callback and caption prefix from its opener.
    if (auto* n = dynamic_cast<TKnrNormy*>(k->Utworz(z))) {
        n->UstawPrzerzutNaKazdymPoziomie(true);
        n->PrefiksTytulu = z.Tytul;
        n->UaktualnijWidok();
        // This second callback reads the symbol from the catalogue window itself. For a window of
        // another class the cast gives null and the callback in the request stays the way back.
        n->PoWyborze = [ja](TOknoKatalogu* w) {
            if (ja) ja->PrzejmijSymbol(w->SymbolWybrany);
        };
    }
}

void TKnrUsuwBlok::PrzejmijSymbol(const std::string& symbol) {
    // Without a remembered field the symbol goes to the start of the range.
    TLurNorma* pole = PoleWyboru ? PoleWyboru : edSymbOd;
    pole->SetText(symbol);
    // Text set from code does not pass through the field's exit, so an empty end is filled here.
    if (pole == edSymbOd) edSymbOdExit();
}

// Makes the window known to the factory under its class name, so openers can create it without
// including this class. The creator also shows the window, and the second function recognises an
// existing window of this class.
void RejestrujOknaUsuwaniaBlokowego() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TKnrUsuwBlok>(WlascicielOkna(z));
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrUsuwBlok*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKnrUsuwBlok", k);
}

}  // namespace lurax
