// The estimate list window: its controls, modes, look, keys, accept and cancel, loading and
// closing. The confirmation grid, the names and the runs are in uKosztWykaz_Lista.cpp.
#include "estimate/qt/uKosztWykaz.h"

#include "catalogs/zbInne.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "estimate/KosTreeDane.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "platform/XdgDirs.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace lurax {

namespace {

// The window is fixed to this width, so the controls in the top panels can be placed by plain
// pixel numbers. A folder edit starts at 130 and is 740 - 150 = 590 wide, so it ends at 720 and
// leaves a 20 pixel margin.
constexpr int kSzerokosc = 740;

// A height of 0 means "not sized here": the caller then calls resize itself, as for the two
// right-aligned panels of the bar, or leaves the size to alClient.
TPanelEx* Panel(QWidget* rodzic, TAlign align, int wys) {
    auto* p = new TPanelEx(rodzic);
    p->SetBevelOuter(bvNone);
    if (wys > 0) p->resize(kSzerokosc, wys);
    SetAlign(p, align);
    return p;
}

// The width follows the caption in the button's own font: text of 60 pixels gives 60 + 28 = 88,
// while text of 5 would give 33 and is raised to 38. Callers that need a fixed place override it
// with setGeometry.
TLurBtn* Przycisk(QWidget* rodzic, const std::string& opis, TLurBtnTyp typ, const std::string& podp) {
    auto* b = new TLurBtn(rodzic);
    b->SetOpis(opis);
    b->SetTyp(typ);
    b->setToolTip(ToQLinie(podp));
    b->resize(std::max(38, QFontMetrics(b->font()).horizontalAdvance(ToQ(opis)) + 28), 24);
    return b;
}

QLabel* Etykieta(QWidget* rodzic, const std::string& tekst, int x, int y, int w) {
    auto* l = new QLabel(ToQ(tekst), rodzic);
    l->setGeometry(x, y, w, 18);
    return l;
}

// Qt reports the main Enter key and the keypad one as different codes; both count here.
bool Enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

TKosztWykaz::TKosztWykaz() = default;

// The connection hangs on qApp, which outlives the window. Left to the QObject base it would end
// only after this class's members are gone, and a focus change in between would run the handler on
// them.
TKosztWykaz::~TKosztWykaz() { QObject::disconnect(fokus_); }

// ---------------------------------------------------------------- controls

void TKosztWykaz::FormCreate() {
    SetFixedWidth(kSzerokosc);
    SetMinHeight(300);
    CenterWindow(kSzerokosc, 460);
    SetCaption(TytulWykazu(kWykazWybor));
    // The dictionary is created here but not opened. FormInit opens it through OtworzSlownik, and
    // just in the modes that read it.
    slownik = std::make_unique<TZbSlownik>();
    // The dictionary is reached through these three function members. Opening it again does
    // nothing when it is already active.
    OtworzSlownik = [this] {
        if (!slownik->Active()) slownik->Open();
    };
    ZapiszNazwe = [this](const std::string& s, int rodzaj, const std::string& n) {
        slownik->ZapiszNazwe(s, rodzaj, n);
    };
    // The key is looked up first, so removing a name that is not in the dictionary has no effect.
    UsunNazwe = [this](int rodzaj, const std::string& s) {
        if (slownik->FindKey({TZbSlownik::KluczSlownika(rodzaj, s)})) slownik->UsunSymbol(rodzaj, s);
    };
    WorkingDlg = std::make_unique<TWorkingDlg>(this);
    WorkingDlg->Caption = " Zaczekaj chwilę..."_cp;
    WorkingDlg->JestPostepBar = true;
    UtworzGore();
    UtworzPasek();
    UtworzSiatke();
    tree = new TKosTree(pFrame);
    tree->setObjectName("tree");
    SetAlign(tree, alClient);
    // The name editor is a child of the tree's viewport, so its position is in viewport
    // coordinates and it is clipped to the visible rows. It does not follow its row by itself: the
    // scroll, expand and resize handlers call PolozEdycje for that.
    edit = new TLurTekst(tree->viewport());
    edit->SetWielkieLitery(2);
    edit->setFont(VclFont("Courier New", 13, fsBold));
    edit->hide();
    hb->SetBtnWidth(80);
    // This comes last because it dereferences the tree and the buttons, which must exist by then.
    PodlaczZdarzenia();
}

// Builds three alternative top panels, one for the names, one for the conversions and one for
// copying. They start hidden, and UstawTryb shows at most one of them.
void TKosztWykaz::UtworzGore() {
    pGoraNazwy = Panel(pFrame, alTop, 32);
    bNazwyPopraw = Przycisk(pGoraNazwy, "Popraw", sbEnter, "Enter - Poprawienie wybranej nazwy przedmiarowej");
    bNazwyUsuw = Przycisk(pGoraNazwy, "Usuwanie", sbF8, "F8 - Usuwanie nazw przedmiarowych");
    bNazwyWydruk = Przycisk(pGoraNazwy, "Wydruk", sbF2, "F2 - Wydruk wykazu nazw przedmiarowych");
    int x = 6;
    for (TLurBtn* b : {bNazwyPopraw, bNazwyUsuw, bNazwyWydruk}) {
        b->move(x, 4);
        x += b->width() + 4;
    }
    auto edycjaKatalogu = [this](QWidget* p, int y) {
        auto* ed = new TLurEdit(p);
        ed->setGeometry(130, y, kSzerokosc - 150, 22);
        ed->SetBtnWidth(22);
        ed->setToolTip(ToQ("F4 - Wybór katalogu"_cp));
        // The editor's pointer is captured by value, so one handler serves both folder editors and
        // acts on the one whose button was pressed.
        ed->OnBtnClick = [this, ed](QObject*) { edKatalogButtonClick(ed); };
        return ed;
    };
    pGoraKat = Panel(pFrame, alTop, 32);
    lblKatalog = Etykieta(pGoraKat, "&Katalog źródłowy:"_cp, 8, 6, 120);
    edKatalog = edycjaKatalogu(pGoraKat, 4);
    lblKatalog->setBuddy(edKatalog);
    pGoraDokop = Panel(pFrame, alTop, 78);
    rbDokopPlik = new QRadioButton(ToQ("Kosztorysy w podanym &katalogu na dysku/dyskietce"), pGoraDokop);
    rbDokopPlik->setGeometry(8, 4, 400, 20);
    // Radio buttons with the same parent exclude each other, so copying starts with the folder as
    // its source. Nothing is loaded by this: the handlers are connected later, and to clicked,
    // which setChecked does not emit.
    rbDokopPlik->setChecked(true);
    lblKatDokop = Etykieta(pGoraDokop, "&Katalog źródłowy:"_cp, 26, 28, 104);
    edKatDokop = edycjaKatalogu(pGoraDokop, 26);
    lblKatDokop->setBuddy(edKatDokop);
    rbDokopNET = new QRadioButton(ToQ("Kosztorysy w &Internecie (moje konto programu e-LURAX)"), pGoraDokop);
    rbDokopNET->setGeometry(8, 54, 380, 20);
    lblNetUser = Etykieta(pGoraDokop, {}, 392, 55, kSzerokosc - 410);
    for (QWidget* w :
         {static_cast<QWidget*>(pGoraNazwy), static_cast<QWidget*>(pGoraKat), static_cast<QWidget*>(pGoraDokop)})
        w->hide();
}

void TKosztWykaz::UtworzPasek() {
    pPasek = Panel(pFrame, alTop, 30);
    pRozwin = Panel(pPasek, alRight, 0);
    pRozwin->resize(90, 30);
    bRozwin = Przycisk(pRozwin, "Rozwiń"_cp, sbGwiazdka, "Zwinięcie/Rozwinięcie wszystkiego"_cp);
    bRozwin->setGeometry(4, 3, 82, 24);
    pZazn = Panel(pPasek, alRight, 0);
    pZazn->resize(170, 30);
    bZaznacz = Przycisk(pZazn, "Zaznacz", sbWlasny, "Zaznaczenie wszystkich pozycji");
    bOdznacz = Przycisk(pZazn, "Odznacz", sbWlasny, "Odznaczenie wszystkich pozycji");
    bZaznacz->setGeometry(4, 3, 78, 24);
    bOdznacz->setGeometry(86, 3, 78, 24);
    // The client panel takes what the right-aligned panels leave, so the text widens when
    // PokazWyglad hides one of them.
    pInfo = Panel(pPasek, alClient, 0);
    pInfo->SetAlignment(taLeftJustify);
    pInfo->setFont(VclFont("MS Sans Serif", 11, fsBold));
}

void TKosztWykaz::PodlaczZdarzenia() {
    bNazwyPopraw->OnClick = [this](QObject*) { bNazwyPoprawClick(); };
    bNazwyUsuw->OnClick = [this](QObject*) { bNazwyUsuwClick(); };
    bNazwyWydruk->OnClick = [this](QObject*) { bNazwyWydrukClick(); };
    bRozwin->OnClick = [this](QObject*) { bRozwinClick(); };
    bZaznacz->OnClick = [this](QObject*) { tree->ZaznaczWszystkie(true); };
    bOdznacz->OnClick = [this](QObject*) { tree->ZaznaczWszystkie(false); };
    bGridPopraw->OnClick = [this](QObject*) { bGridPoprawClick(); };
    // The button's caption names what the next click will do, so it changes when the user folds or
    // unfolds single branches too. Rows have moved by then, hence the new place for the name
    // editor.
    auto odswiez = [this](TKosTree*, TKTElement*) {
        bRozwin->SetOpis(tree->WszystkieZwiniete() ? "Rozwiń"_cp : "Zwiń"_cp);
        PolozEdycje();
    };
    tree->OnExpanded = odswiez;
    tree->OnCollapsed = odswiez;
    tree->OnScrolling = [this](QObject*) { PolozEdycje(); };
    // A double click does what Enter does in the two modes without a source folder. During marking
    // in the names mode, and in the conversion and copying modes, it is left without an action.
    tree->OnDblClick = [this](QObject*) {
        if (tryb_ == kWykazNazwy && !tree->Zaznaczanie) bNazwyPoprawClick();
        else if (tryb_ == kWykazWybor) Akceptuj();
    };
    // The clicked signal comes from the user or from click(), not from setChecked, so code can
    // change the choice without clearing and reloading the list.
    QObject::connect(rbDokopPlik, &QRadioButton::clicked, this, [this] { RbDokopClick(true); });
    QObject::connect(rbDokopNET, &QRadioButton::clicked, this, [this] { RbDokopClick(false); });
    // Entering a control of the window changes what its keys do.
    fokus_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null widget means the application itself lost the focus, and then an open name editor
        // is left as it is. Moving to another control of this window closes the editor first, so
        // that Aktualizuj sees the state without it.
        if (now && isAncestorOf(now)) {
            if (now != edit && EdycjaNazwy()) UkryjEdycje();
            Aktualizuj();
        }
    });
}

// ---------------------------------------------------------------- modes

void TKosztWykaz::UstawTryb(int tryb, bool zaznaczanie) {
    tryb_ = tryb;
    SetCaption(TytulWykazu(tryb));
    tree->Zaznaczanie = zaznaczanie;
    tree->DblClickEnter = tryb == kWykazNazwy || tryb == kWykazWybor;
    // The tree gets a bare pointer, and the window keeps the ownership. The modes that do not open
    // the dictionary pass null, so the tree is not handed one that was not opened.
    tree->SetSlownik(tryb == kWykazNazwy || tryb == kWykazKonwersja2000 ? slownik.get() : nullptr);
    pGoraNazwy->setVisible(tryb == kWykazNazwy);
    pGoraKat->setVisible(tryb == kWykazKonwersjaDOS || tryb == kWykazKonwersja2000);
    pGoraDokop->setVisible(tryb == kWykazDokopiowanie);
}

// The mode methods prepare the window but load nothing. One of them has to run before FormInit,
// which decides from tryb_ what to open and read.
void TKosztWykaz::TrybNazwy() { UstawTryb(kWykazNazwy, false); }

void TKosztWykaz::TrybWybor() { UstawTryb(kWykazWybor, false); }

// The DOS edition's estimates are listed from its data folder; the converter is started for
// each one only when they are converted, and says so itself when it is missing.
void TKosztWykaz::TrybKonwersjaDOS() {
    UstawTryb(kWykazKonwersjaDOS, true);
    const TUslugiWykazu& u = UslugiWykazu();
    // A folder supplied by the service wins; without the service the path held in the tree's
    // sources is used.
    edKatalog->SetSciezka(u.KatalogLurDOS ? u.KatalogLurDOS()
                                          : platform::FolderOrDocuments(tree->Zrodla().KatalogLurDOS));
}

void TKosztWykaz::TrybKonwersja2000() {
    UstawTryb(kWykazKonwersja2000, true);
    const TUslugiWykazu& u = UslugiWykazu();
    edKatalog->SetSciezka(u.KatalogKALold ? u.KatalogKALold()
                                          : platform::FolderOrDocuments(tree->Zrodla().KatalogKALold));
}

void TKosztWykaz::TrybDokopiowanie() {
    UstawTryb(kWykazDokopiowanie, true);
    const TUslugiWykazu& u = UslugiWykazu();
    edKatDokop->SetSciezka(u.KatDokopKoszt ? u.KatDokopKoszt() : platform::XdgDocumentsFolder());
    const std::string uzytkownik = u.Uzytkownik ? u.Uzytkownik() : std::string();
    lblNetUser->setText(uzytkownik.empty() ? QString() : ToQ("- użytkownik: "_cp + uzytkownik));
}

// ---------------------------------------------------------------- opening and loading

void TKosztWykaz::FormInit() {
    {
        // The busy cursor belongs to this block alone and is restored before the list is read.
        TBusyCursorScope kursor;
        hb->ShowInfoNow("Otwieranie zbiorów..."_cp);
        // Only the names and the conversion use the dictionary: the other lists need not
        // wait for it, nor fail with it.
        if ((tryb_ == kWykazNazwy || tryb_ == kWykazKonwersja2000) && OtworzSlownik) OtworzSlownik();
    }
    if (tryb_ == kWykazNazwy || tryb_ == kWykazWybor) {
        Wczytaj();
        return;
    }
    TLurEdit* ed = EdycjaKatalogu();
    // A remembered folder is tried without a message: if it does not qualify, the window simply
    // opens with the focus where the source is chosen. After a successful load the tree already
    // has the focus, and the method ends at the next test.
    if (OcenKatalog(ed->Sciezka()) == TKatalogZrodlowy::Dobry) Wczytaj();
    if (!tree->IsEmpty()) return;
    if (tryb_ == kWykazDokopiowanie && rbDokopNET->isChecked()) rbDokopNET->setFocus();
    else ed->setFocus();
    Aktualizuj();
}

void TKosztWykaz::Wczytaj() {
    hb->ShowInfoNow({});
    const bool plik = tryb_ == kWykazDokopiowanie && rbDokopPlik->isChecked();
    if (tryb_ == kWykazKonwersja2000) {
        tree->SetTyp(TKosTreeType::kttLurax2000);
        tree->Zrodla().KatalogKALold = ZSeparatorem(edKatalog->Sciezka());
    } else if (tryb_ == kWykazKonwersjaDOS) {
        tree->SetTyp(TKosTreeType::kttLuraxDOS);
        tree->Zrodla().KatalogLurDOS = ZSeparatorem(edKatalog->Sciezka());
    } else if (plik) {
        tree->SetTyp(TKosTreeType::kttLurax2001zip);
        tree->SetKatalog(ZSeparatorem(edKatDokop->Sciezka()));
    } else {
        tree->SetTyp(TKosTreeType::kttLuraxNET);
    }
    // Reading comes after the type and the folder are set, because Odswiez takes no arguments and
    // works from what the tree holds.
    tree->Odswiez();
    // A folder without zipped estimates may still hold estimate files.
    if (plik && tree->IsEmpty()) {
        // The zipped type was tried first, and this second reading happens just when it found
        // nothing. A folder holding both kinds therefore lists its zipped estimates and not the
        // plain files.
        tree->SetTyp(TKosTreeType::kttLurax2001);
        tree->SetKatalog(ZSeparatorem(edKatDokop->Sciezka()));
        tree->Odswiez();
    }
    tree->setFocus();
    tree->Dane().RozwinWszystko(true);
    // A list read afresh stands on its first estimate, so that Enter takes it at once.
    if (!tree->Dane().Wybrany()) tree->NastepnyRodzaju(kKosztorysy);
    // Showing the selected row comes after the unfolding and the choice of the first estimate,
    // since both can change where that row is.
    tree->PokazWybrany();
    tree->viewport()->update();
    bRozwin->SetOpis(tree->WszystkieZwiniete() ? "Rozwiń"_cp : "Zwiń"_cp);
    Aktualizuj();
}

// The old list belongs to the other source, so it goes first. The network is read at once; a
// folder is read if it qualifies, and otherwise the tree stays empty with the focus in the editor
// for another path.
void TKosztWykaz::RbDokopClick(bool plik) {
    tree->Clear();
    Aktualizuj();
    if (plik) {
        edKatDokop->setFocus();
        if (OcenKatalog(edKatDokop->Sciezka()) == TKatalogZrodlowy::Dobry) Wczytaj();
    } else {
        rbDokopNET->setFocus();
        Wczytaj();
    }
}

// ---------------------------------------------------------------- the look

TStanWykazu TKosztWykaz::Stan() const {
    // Stan gathers the state of the controls into a plain value, WygladWykazu turns that into a
    // look, and PokazWyglad applies it. A new condition for the look belongs in this structure,
    // not in the code that sets the controls.
    TStanWykazu s;
    s.Tryb = tryb_;
    s.Potwierdzenie = potwierdzenie_;
    s.EdytorSiatki = EdytorSiatki();
    s.EdycjaNazwy = EdycjaNazwy();
    s.EdytowanyObiekt = edytowany_ && edytowany_->Wezel->Rodzaj == kRodzajObiekt;
    s.Zaznaczanie = tree->Zaznaczanie;
    s.DrzewoPuste = tree->IsEmpty();
    s.DokopPlik = rbDokopPlik->isChecked();
    // isHidden tells whether the panel itself was hidden. isVisible would also be false whenever a
    // parent, such as the grid's panel or the window, is not shown.
    s.GridInfo = !pGridInfo->isHidden();
    QWidget* f = QApplication::focusWidget();
    // The name editor lives inside the tree's viewport, so the focus in it counts as the tree.
    // With no focused widget the result falls through to Inny.
    if (f == tree || (f && tree->isAncestorOf(f))) s.Fokus = TFokusWykazu::Drzewo;
    else if (f && (f == edKatalog || f == edKatDokop || f == rbDokopPlik || edKatalog->isAncestorOf(f) ||
                   edKatDokop->isAncestorOf(f)))
        s.Fokus = TFokusWykazu::Katalog;
    else if (f == rbDokopNET) s.Fokus = TFokusWykazu::RadioNET;
    else s.Fokus = TFokusWykazu::Inny;
    return s;
}

void TKosztWykaz::Aktualizuj() {
    // Stan dereferences the tree, so a refresh that comes before FormCreate has made it must stop
    // here.
    if (!tree) return;
    PokazWyglad(WygladWykazu(Stan()));
}

void TKosztWykaz::PokazWyglad(const TWygladWykazu& w) {
    pPasek->setVisible(w.pInfo || w.pRozwin || w.pZazn);
    pInfo->setVisible(w.pInfo);
    pInfo->SetCaption(w.pInfo ? "  " + w.Info : std::string());
    pRozwin->setVisible(w.pRozwin);
    pZazn->setVisible(w.pZazn);
    tree->setVisible(w.tree);
    pGrid->setVisible(w.pGrid);
    pGoraGrid->setVisible(w.pGoraGrid);
    // The mode is tested so that the look cannot bring up a panel of another mode. For the DOS
    // conversion the panel stays as UstawTryb set it.
    if (tryb_ == kWykazKonwersja2000) pGoraKat->setVisible(w.pGoraKat);
    if (tryb_ == kWykazDokopiowanie) pGoraDokop->setVisible(w.pGoraDokop);
    for (TLurBtn* b : {bNazwyPopraw, bNazwyUsuw}) b->setEnabled(w.NazwyPrzyciski);
    // Printing also needs the preview window to be registered with the factory; otherwise the
    // button stays disabled.
    bNazwyWydruk->setEnabled(w.NazwyPrzyciski && WindowFactory().Jest("TWydrukiPodglad"));
    bRozwin->setEnabled(w.RozwinWlaczony);
    lblKatDokop->setEnabled(w.KatalogWlaczony);
    edKatDokop->setEnabled(w.KatalogWlaczony);
    hb->SetTextAccept(w.Accept);
    hb->SetAcceptHint(w.AcceptHint);
    hb->SetTextCancel(w.Cancel);
    hb->SetCancelHint(w.CancelHint);
    hb->SetErrorState(w.Blad);
    hb->SetTextCenter(w.Srodek);
}

void TKosztWykaz::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (Active() && !Blocked()) Aktualizuj();
}

void TKosztWykaz::GetHelpTopic(QWidget* control, std::string& key) {
    TLurForm::GetHelpTopic(control, key);
    // The base class answers first, so a topic given for a particular control wins over the
    // general one of the mode.
    if (key.empty()) key = TematPomocyWykazu(tryb_);
}

// ---------------------------------------------------------------- keys

bool TKosztWykaz::KlawiszDrzewa(int key) {
    // Elsewhere Enter and Esc are the window's accept and cancel.
    if (tryb_ != kWykazNazwy || tree->Zaznaczanie) return false;
    // Returning true tells FormKeyDown to clear the key. Other keys go on to its later tests.
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: bNazwyPopraw->PerformClick(); return true;
        case Qt::Key_F2: bNazwyWydruk->PerformClick(); return true;
        case Qt::Key_F8: bNazwyUsuw->PerformClick(); return true;
        default: return false;
    }
}

// The tests run from the most specific state to the general one, and the first match ends the
// method. Setting key to 0 marks it as handled; what nobody takes goes to the base form.
void TKosztWykaz::FormKeyDown(int& key, TShiftState shift) {
    QWidget* f = QApplication::focusWidget();
    // The symbol editor's one field: Enter ends the row here, so the key never reaches the
    // grid that takes the focus back.
    if (shift == 0 && Enter(key) && EdytorSiatki()) {
        key = 0;
        return gridedit->Accept();
    }
    // "Dalej" on the bar answers Alt+D wherever it stands: in the marking tree as in the
    // confirmation (the bar draws no mnemonics, so the key is the window's own).
    if (key == Qt::Key_D && (shift & ssAlt) && hb->TextAccept() == "Dalej" && !EdytorSiatki()) {
        key = 0;
        return Akceptuj();
    }
    // Enter saves the name and Esc drops the editor. Other keys go straight to the base form, past
    // the tests below.
    if (shift == 0 && EdycjaNazwy() && f == edit) {
        if (Enter(key)) ZapiszEdycje();
        else if (key == Qt::Key_Escape) UkryjEdycje();
        else return TLurForm::FormKeyDown(key, shift);
        key = 0;
        return;
    }
    if (shift == 0 && f == tree && KlawiszDrzewa(key)) {
        key = 0;
        return;
    }
    // The modifiers are not tested, because on many keyboards the asterisk is typed with Shift.
    if (key == Qt::Key_Asterisk && f == tree) {
        key = 0;
        return bRozwin->PerformClick();
    }
    if (shift == 0 && key == Qt::Key_F4 && (f == edKatalog || f == edKatDokop)) {
        key = 0;
        // The cast is valid because f was just compared with the two folder editors.
        return edKatalogButtonClick(static_cast<TLurEdit*>(f));
    }
    // The button stands over the grid only while a red row needs explaining; Enter corrects
    // the row whether it shows or not.
    if (shift == 0 && Enter(key) && f == grid && !EdytorSiatki()) {
        key = 0;
        return bGridPoprawClick();
    }
    if (KlawiszOkna(key, shift)) {
        // The key must be read before it is cleared, since KlawiszFolderu needs to know whether it
        // was K or I.
        const bool katalog = key == Qt::Key_K;
        key = 0;
        return KlawiszFolderu(katalog);
    }
    TLurForm::FormKeyDown(key, shift);
}

// The folder panels underline K ("&Katalog źródłowy:", "w podanym &katalogu") and I ("w
// &Internecie"), as the main menu does ("&Kosztorysy", "&Internet"): these come here first.
bool TKosztWykaz::KlawiszOkna(int key, TShiftState shift) const {
    if (shift != ssAlt) return false;
    if (key == Qt::Key_K) return pGoraKat->isVisible() || pGoraDokop->isVisible();
    return key == Qt::Key_I && pGoraDokop->isVisible();
}

// For copying, Alt+K works in two steps: with the network chosen it switches to the folder, and
// with the folder already chosen it moves to the editor. click() is used on the radio buttons so
// that RbDokopClick runs and loads the new source.
void TKosztWykaz::KlawiszFolderu(bool katalog) {
    if (pGoraKat->isVisible()) {
        edKatalog->setFocus();
    } else if (!katalog) {
        rbDokopNET->click();
    } else if (!rbDokopPlik->isChecked()) {
        rbDokopPlik->click();
    } else if (edKatDokop->isEnabled()) {
        edKatDokop->setFocus();
    }
}

// ---------------------------------------------------------------- accept and cancel

void TKosztWykaz::hbAccept(QObject*) {
    // An open editor takes the accept first, so the bar's button finishes the row or the name and
    // does not move the window to its next step.
    if (EdytorSiatki()) return gridedit->Accept();
    if (EdycjaNazwy()) return ZapiszEdycje();
    Akceptuj();
}

void TKosztWykaz::hbCancel(QObject*) {
    if (EdytorSiatki()) return gridedit->Cancel();
    Anuluj();
}

void TKosztWykaz::Akceptuj() {
    // In the conversion and copying modes accepting goes through stages: the source loads the
    // list, the list with the focus in the tree builds the confirmation, and the confirmation
    // starts the run. The focus is what tells the first two apart.
    const bool drzewo = tree->hasFocus();
    switch (tryb_) {
        case kWykazNazwy:
            if (tree->Zaznaczanie) bNazwyUsuwClick();
            else Zakoncz();
            return;
        case kWykazWybor: {
            TKTElement* e = tree->Dane().Wybrany();
            if (!e) return;
            // An element with children is opened, not accepted, and the selection moves to its
            // first child. From a closed folder holding one estimate, the first Enter reaches the
            // estimate and the second takes it.
            if (!e->Dzieci.empty()) {
                tree->Dane().Rozwin(e, true);
                tree->Wybierz(e->Dzieci.front());
                tree->viewport()->update();
                return;
            }
            if (!e->Wezel->JestKosztorysem()) return;
            // The callback runs before close(), so it can still read the selection from an open
            // window.
            if (OnWybrano) OnWybrano(this);
            close();
            return;
        }
        default: break;
    }
    if (potwierdzenie_) {
        if (tryb_ == kWykazDokopiowanie) Dokopiuj();
        else Konwertuj();
    } else if (drzewo) {
        UtworzListe();
    } else if (tryb_ == kWykazDokopiowanie && rbDokopNET->isChecked()) {
        Wczytaj();
    } else {
        AkceptujKatalog();
    }
}

void TKosztWykaz::AkceptujKatalog() {
    TLurEdit* ed = EdycjaKatalogu();
    if (!SprawdzKatalog(ed->Sciezka())) return;
    // The path is brought to the form with a separator before it is shown, remembered and loaded,
    // so the three agree.
    const std::string k = ZSeparatorem(ed->Sciezka());
    ed->SetSciezka(k);
    const TUslugiWykazu& u = UslugiWykazu();
    // The folder is stored for its own mode, and just when that service is set. This happens on
    // accepting, not on the silent load in FormInit.
    if (tryb_ == kWykazDokopiowanie && u.UstawKatDokopKoszt) u.UstawKatDokopKoszt(k);
    if (tryb_ == kWykazKonwersja2000 && u.UstawKatalogKALold) u.UstawKatalogKALold(k);
    if (tryb_ == kWykazKonwersjaDOS && u.UstawKatalogLurDOS) u.UstawKatalogLurDOS(k);
    Wczytaj();
}

// Cancel goes back one level at a time. In the names mode it closes the editor, then ends the
// marking, then closes the window; in the source modes it leaves the confirmation, then the list,
// then the window.
void TKosztWykaz::Anuluj() {
    switch (tryb_) {
        case kWykazNazwy:
            if (EdycjaNazwy()) UkryjEdycje();
            else if (tree->Zaznaczanie) {
                tree->ZaznaczWszystkie(false);
                tree->Zaznaczanie = false;
                Aktualizuj();
            } else {
                Zakoncz();
            }
            return;
        case kWykazWybor: close(); return;
        default: break;
    }
    if (potwierdzenie_) return ZamknijListe();
    // Back from the list to where the source is chosen; from there the window closes.
    QWidget* zrodlo =
        tryb_ == kWykazDokopiowanie && rbDokopNET->isChecked() ? static_cast<QWidget*>(rbDokopNET) : EdycjaKatalogu();
    // Copying has several source controls, so just the tree counts as a place to go back from. The
    // conversions have one editor: Esc in the tree moves to it, and a second Esc finds it focused
    // and closes the window.
    const bool wstecz = tryb_ == kWykazDokopiowanie ? tree->hasFocus() : !zrodlo->hasFocus();
    if (!wstecz) {
        close();
        return;
    }
    zrodlo->setFocus();
    Aktualizuj();
}

void TKosztWykaz::bRozwinClick() {
    tree->RozwinZwinWszystko();
    bRozwin->SetOpis(tree->WszystkieZwiniete() ? "Rozwiń"_cp : "Zwiń"_cp);
    PolozEdycje();
}

// The dialog's options are set again before each run. Giving it up leaves the path untouched;
// choosing a folder goes on as if the path had been typed and accepted, with the same check.
void TKosztWykaz::edKatalogButtonClick(TLurEdit* ed) {
    Explorer.SetCaption(Caption() + " - Wybór katalogu źródłowego"_cp);
    Explorer.SetWyborKatalogu(true);
    Explorer.SetWyborPliku(false);
    Explorer.SetPlikiWidoczne(false);
    Explorer.SetPodgladWidoczny(false);
    Explorer.SetSzukanie(false);
    Explorer.SetMultiWybor(false);
    Explorer.SetKatalog(ed->Sciezka());
    if (!WykonajWybor(Explorer)) return;
    ed->SetSciezka(Explorer.Katalog());
    ed->setFocus();
    AkceptujKatalog();
}

// ---------------------------------------------------------------- closing

void TKosztWykaz::Zakoncz() {
    // The cast below gives null for a missing owner or one that is not an estimate window, and
    // then no message goes out.
    QObject* w = Owner();
    close();
    // The estimate window lists the store again and goes back to its choice.
    if (tryb_ != kWykazWybor && dynamic_cast<IOknoDrzewaKosztorysow*>(w))
        PostFormMessage(w, QEvent::Type(QEvent::User + int(TKomunikat::ListaZamknieta)), 0);
}

bool TKosztWykaz::FormCloseQuery() {
    if (EdycjaNazwy()) UkryjEdycje();
    const bool koniec = UslugiKosztorysu().MainClosing && UslugiKosztorysu().MainClosing();
    // With the symbol editor open, the first attempt to close cancels just the editor and keeps
    // the window. When the main window is closing this is skipped, so the editor cannot hold up
    // the exit.
    if (EdytorSiatki() && !koniec) {
        gridedit->Cancel();
        return false;
    }
    return true;
}

void TKosztWykaz::FormResize() {
    TLurForm::FormResize();
    // The grid's columns and the name editor are placed by code, not by the layout, so they are
    // set again after the base form has handled the new size.
    UstawKolumny();
    PolozEdycje();
}

}  // namespace lurax
