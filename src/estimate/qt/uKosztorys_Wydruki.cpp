// The estimate window's print mode: the manager's print events shown in the print view
// (print/qt/estimate/WidokWydrukow.h), the print kinds, the buttons and keys of the top
// panel, the print dialog, the attachment and template editors, the spreadsheet exports
// and the printout windows the window keeps.
#include "estimate/qt/uKosztorys.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_Szablony.h"
#include "engine/Wermat2_Limit.h"
#include "engine/WermatMgr.h"
#include "exchange/export/qt/WydrukiExcel.h"
#include "print/EdytorStrony.h"
#include "print/OpcjeWydruku.h"
#include "print/Szablony_Types.h"
#include "print/TypyWydruku.h"
#include "print/Wydruki.h"
#include "print/WydrukiDrukuj.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/PowtarzanieStrony.h"
#include "print/WydrukiWermat.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/rtf/uXRtfEditor.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTabBar>

namespace lurax {

namespace {

// The page the element's printout keeps; the manager's event names it by address only.
std::shared_ptr<const TStronaWydruku> StronaElementu(TWermatMgr& m, int element, const TStronaWydruku* strona) {
    IElementWydruku* el = m.Element(element);
    TWydruk* w = el ? WydrukElementu(*el) : nullptr;
    if (!w || !strona) return {};
    const auto& strony = w->Tekst().Strony();
    // Searching from the back finds a freshly appended page on the first step. Handing out the
    // stored shared_ptr instead of wrapping the raw pointer makes the caller share ownership with
    // the printout; a second owner would delete the page twice.
    for (auto it = strony.rbegin(); it != strony.rend(); ++it)
        if (it->get() == strona) return *it;
    // An unknown page gives an empty pointer, which WermatMgrWydrukNextPage takes as a page to
    // skip.
    return {};
}

// A class name that no library registered gives null instead of an error, so the request simply
// opens nothing. bWydDoOknaClick is the one caller here that looks at the result, because it has
// more steps to do with the window.
TLurForm* OtworzKlase(const char* klasa, TZadanieOkna z) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    return k ? k->Utworz(z) : nullptr;
}

}  // namespace

// Creates the print view and ties it to the manager, so it needs WermatMgr in place and has to run
// before a print event can arrive: the handlers use Widok without testing it. The manager's
// callbacks hold a plain this, so the window must outlive every run that can fire them.
void TKosztorys::PodlaczWydruki() {
    Widok = new TWidokWydrukow(pWydruki);
    SetAlign(Widok, alClient);
    Widok->ZbudujPanele(pWydStrona, pWydZoom);
    Widok->UstawZrodlo(std::make_unique<TZrodloMenedzera>(*WermatMgr));
    Widok->OnKlawisz = [this](int key) { KlawiszWydruku(key); };
    TWermatMgr& m = *WermatMgr;
    m.OnWydrukStart = [this](TWermatMgr&) { WermatMgrWydrukStart(); };
    m.OnWydrukProgress = [this](TWermatMgr&, int e, int p, bool d) { WermatMgrWydrukProgress(e, p, d); };
    m.OnWydrukNextPage = [this](TWermatMgr&, int e, TStronaWydruku*& s) { WermatMgrWydrukNextPage(e, s); };
    m.OnWydrukStop = [this](TWermatMgr&) { WermatMgrWydrukStop(); };
    // activated is emitted for a choice made by the user and not for setCurrentIndex, so code that
    // merely brings the combo in line with the estimate starts no new printout.
    QObject::connect(cTypWydruku, qOverload<int>(&QComboBox::activated), this, [this](int) { cTypWydrukuChange(); });
    bWydOpcje->OnClick = [this](QObject*) { bWydOpcjeClick(); };
    bWydEdytuj->OnClick = [this](QObject*) { bWydEdytujClick(); };
    bWydOtworz->OnClick = [this](QObject*) { bWydOtworzClick(); };
    bWydWyslij->OnClick = [this](QObject*) { bWydWyslijClick(); };
    bWydExcel->OnClick = [this](QObject*) { MenuExcel(bWydExcel); };
    bWydDoOkna->OnClick = [this](QObject*) { bWydDoOknaClick(); };
    // F2 in the selection mode: printouts saved earlier.
    bWybWydruki->OnClick = [this](QObject*) { bWydOtworzClick(); };
    mWydExcel = new QMenu(this);
    // Each menu entry is bound to a method pointer captured by value, and the window is the
    // connection's context object, so Qt drops the connections together with the window.
    auto pozycja = [this](const char* opis, void (TKosztorys::*f)()) {
        QObject::connect(mWydExcel->addAction(ToQ(opis)), &QAction::triggered, this, [this, f] { (this->*f)(); });
    };
    pozycja("&Tabela el. scal.", &TKosztorys::mWydExcel_TabelaClick);
    pozycja("&Kalkulacja", &TKosztorys::mWydExcel_KalkClick);
    pozycja("&Przedmiar", &TKosztorys::mWydExcel_PrzedmClick);
    pozycja("&Limit", &TKosztorys::mWydExcel_LimitClick);
    mWydExcel->addSeparator();
    pozycja("&Wszystko razem", &TKosztorys::mWydExcel_KompletClick);
}

// ---------------------------------------------------------------- the manager's print events

void TKosztorys::WermatMgrWydrukStart() {
    // The view, the label and the bar are reset before the mode test, so a run started while the
    // window shows another mode still collects its pages from a clean state.
    Widok->Start();
    lblPostep->clear();
    static_cast<QProgressBar*>(gPostep)->setValue(0);
    if (Tryb() != kTrybWydruki) return;
    // The empty accept text doubles as the "run under way" flag: AkceptujWydruk and
    // OdswiezWidokWydruku both read it. WermatMgrWydrukStop puts the text back.
    hb->SetTextAccept("");
    for (TLurBtn* b : {bWydEdytuj, bWydWyslij, bWydExcel, bWydDoOkna}) b->setEnabled(false);
    Widok->pWydrukiInfo->show();
    lblPostep->show();
    // A bar that the layout left without any width stays hidden.
    gPostep->setVisible(gPostep->width() > 0);
    pPostep->show();
    // repaint paints at once, whereas update would wait for an event loop that the running
    // printout may not reach for a while.
    repaint();
}

void TKosztorys::WermatMgrWydrukProgress(int element, int procent, bool drukowanie) {
    // Zero percent marks the beginning of an element, so its name and the info text are set there
    // and later calls only move the bar.
    if (procent == 0) {
        lblPostep->setText(
            ToQ(NazwaElementuWydruku(element, JestWermat() && WermatMgr->getWermat().getTrybPrzedmiar())));
        Widok->PokazInfo(drukowanie ? "Drukowanie..." : "Przygotowywanie wydruku...");
        lblPostep->repaint();
    }
    // Values outside the bar's range are cut to it: 120 shows as 100 and -5 as 0.
    static_cast<QProgressBar*>(gPostep)->setValue(std::clamp(procent, 0, 100));
    // Only the window that owns the estimate lets the user in (Esc cancels the run).
    if (!WermatMgr->Glowny()) QApplication::processEvents();
}

void TKosztorys::WermatMgrWydrukNextPage(int element, TStronaWydruku* strona) {
    // A null page announces the element itself before it has pages; PokazGotoweWydruki makes the
    // same call ahead of each printout's pages.
    if (!strona) {
        Widok->NowaStrona(element, nullptr);
        return;
    }
    if (auto s = StronaElementu(*WermatMgr, element, strona)) Widok->NowaStrona(element, s);
    repaint();
}

void TKosztorys::WermatMgrWydrukStop() {
    Widok->Stop();
    pPostep->hide();
    if (Tryb() != kTrybWydruki) return;
    // This has to come before OdswiezWidokWydruku, which treats a non-empty text as "printout
    // ready" and would otherwise leave the buttons disabled.
    hb->SetTextAccept("&Drukuj");
    if (Active()) OdswiezStan();
    OdswiezWidokWydruku();
}

int TKosztorys::StronyWydruku() const { return Widok ? Widok->wydPodglad->IloscStron() : 0; }

// Replays printouts that the manager already holds as if they were being made now: Start, a null
// page for each element, its pages, then Stop. The view therefore needs no second way of being
// filled.
void TKosztorys::PokazGotoweWydruki() {
    TWermatMgr& m = *WermatMgr;
    Widok->Start();
    for (int i = 0; i < m.WydrukiIlosc(); ++i) {
        const int e = m.WydrukiRodzaj(i);
        Widok->NowaStrona(e, nullptr);
        IElementWydruku* el = m.Element(e);
        if (TWydruk* w = el ? WydrukElementu(*el) : nullptr)
            for (const auto& s : w->Tekst().Strony()) Widok->NowaStrona(e, s);
        std::string opis;
        m.WydrukiOpis(i, opis);
        // The printout's index is used as the tab's index, so the tabs must arise in the manager's
        // order, one for each null page sent above.
        Widok->wydZakladki->setTabText(i, ToQ(opis));
    }
    Widok->Stop();
    OdswiezWidokWydruku();
}

void TKosztorys::OdswiezWidokWydruku() {
    if (Tryb() != kTrybWydruki || !Widok) return;
    // The accept text is the ready flag that the start and stop events maintain.
    const bool gotowy = !hb->TextAccept().empty();
    for (TLurBtn* b : {bWydWyslij, bWydExcel, bWydDoOkna}) b->setEnabled(gotowy);
    bWydExcel->setEnabled(gotowy);
    // Editing needs a finished run, printouts that permit it and a registered editor window. The
    // options and open buttons below do not wait for a run, so settings can be changed even when
    // there is nothing to print.
    bWydEdytuj->setEnabled(gotowy && !WydrukiBezEdycji && OknoDostepne("TEdytorStrony"));
    bWydOpcje->setEnabled(OknoDostepne("TWydrukiOpcje"));
    bWydOtworz->setEnabled(OknoDostepne("TWydrukiPodglad"));
    bWydDoOkna->setEnabled(gotowy && OknoDostepne("TKosztWydruk"));
    bWydWyslij->setEnabled(gotowy && OknoDostepne("TWydrukiWyslij"));
    Widok->wydPodgladChange();
    Widok->wydPodgladZoom();
    if (Active()) Widok->wydPodglad->setFocus();
}

// ---------------------------------------------------------------- print kinds

void TKosztorys::cTypWydrukuChange() {
    const int i = cTypWydruku->currentIndex();
    if (i < 0 || !JestWermat()) return;
    TWermat2& k = WermatMgr->getWermat();
    // The kind is applied to a copy that goes back through setParamWydruku in one piece, so the
    // estimate's own parameters are never seen half changed.
    const std::unique_ptr<TParamWydruku> p = TParamWydruku::CreateKopia(&k, k.ParamWydruku());
    ZastosujTypWydruku(*p, cTypWydruku->itemData(i).toInt(), k.getTrybPrzedmiar());
    k.setParamWydruku(*p);
    // The attachment and template edits end with this same message and step, so all three changes
    // reach the printout along one path.
    Wyslij(TKomunikat::Drukuj, 4);
    Widok->wydPodglad->setFocus();
}

// ---------------------------------------------------------------- keys and buttons

void TKosztorys::KlawiszWydruku(int key) {
    // A key goes through its button and obeys the button's state: F9 during a run does nothing,
    // because WermatMgrWydrukStart has disabled bWydExcel.
    auto nacisnij = [](TLurBtn* b) {
        if (b->isEnabled() && b->OnClick) b->OnClick(b);
    };
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: hbAccept(nullptr); break;
        case Qt::Key_Escape: hbCancel(nullptr); break;
        case Qt::Key_F3: nacisnij(bWydOpcje); break;
        case Qt::Key_F4: nacisnij(bWydEdytuj); break;
        case Qt::Key_F6: nacisnij(bWydOtworz); break;
        case Qt::Key_F7: nacisnij(bWydWyslij); break;
        case Qt::Key_F9: nacisnij(bWydExcel); break;
        case Qt::Key_F11: nacisnij(bWydDoOkna); break;
        default: break;
    }
}

void TKosztorys::AkceptujWydruk() {
    // Enter can arrive while a run is still going; the empty accept text turns it away before
    // unfinished pages are collected.
    if (hb->TextAccept().empty() || !JestWermat()) return;
    // Only error level 3 asks the user; with any other level the && stops before the message and
    // printing goes on.
    if (WermatMgr->getWermat().getPoziomBledow() == 3 &&
        !OkienkoOkAnuluj("Uwaga !",
                         "Na wydruku występują zbyt duże wartości,\r(liczby nie mieszczą się w swoich "
                         "kolumnach).\rCzy na pewno chcesz kontynuować ?"_cp))
        return;
    TEmfViewer* v = Widok->wydPodglad;
    TZadanieDruku d;
    d.Tytul = Caption();
    for (int i = 0; i < v->IloscStron(); ++i) d.Strony.push_back(v->Strona(i));
    d.PageNr = v->PageNr();
    d.Marginesy = {v->MargLeft(), v->MargTop(), v->MargRight(), v->MargBottom()};
    const bool przedmiar = WermatMgr->getWermat().getTrybPrzedmiar();
    // Names and page counts go in the manager's order, so printouts of 3 and 5 pages give two
    // entries with the counts 3 and 5.
    for (int i = 0; i < WermatMgr->WydrukiIlosc(); ++i)
        d.Elementy.emplace_back(NazwaElementuWydruku(WermatMgr->WydrukiRodzaj(i), przedmiar),
                                WermatMgr->WydrukiLiczbaStron(i));
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = d;
    OtworzKlase("TWydrukiDrukuj", z);
}

void TKosztorys::bWydOpcjeClick() {
    TZadanieOpcjiWydruku d;
    d.Mgr = WermatMgr.get();
    // With no element behind the current tab the call gives 0, and the request keeps its own
    // default.
    if (const int e = Widok->ElementZakladki()) d.Element = e;
    // The dialog may outlast this window; the QPointer turns null when the window is destroyed,
    // and the callback then does nothing.
    d.PoAkceptacji = [self = QPointer<TKosztorys>(this)](QObject*) {
        if (self) self->OdswiezWydruk();
    };
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = d;
    OtworzKlase("TWydrukiOpcje", z);
}

void TKosztorys::bWydEdytujClick() {
    const int e = Widok->ElementStrony();
    // Elements 9 to 11 are attachments with text of their own, and other positive numbers go to
    // the template editor. For example, 10 opens the text editor, 8 opens a template, and 7
    // reaches EdytujWzorzec, which returns at once.
    if (e >= 9 && e <= 11) EdytujZalacznik(e);
    else if (e > 0) EdytujWzorzec(e);
}

void TKosztorys::EdytujZalacznik(int element) {
    TWermat2& k = WermatMgr->getWermat();
    // The editor works on a local string, so cancelling leaves the estimate untouched.
    std::string rtf = k.ParamWydruku().getZalacznik(element);
    TXRtfEditor edytor(this);
    edytor.setWindowTitle(QString::fromUtf8("Edycja załącznika"));
    edytor.SetBottomText("Aby zatwierdzić, naciśnij Alt+A"_cp);
    if (!edytor.Execute(rtf)) return;
    // Called after the accept, so a cancelled edit adds no copy, and before setParamWydruku, so it
    // precedes the change it is named after.
    WermatMgr->DodajKopie("Edycja załącznika"_cp);
    const std::unique_ptr<TParamWydruku> p = TParamWydruku::CreateKopia(&k, k.ParamWydruku());
    p->setZalacznik(element, rtf);
    k.setParamWydruku(*p);
    Wyslij(TKomunikat::Drukuj, 4);
}

void TKosztorys::EdytujWzorzec(int element) {
    // Lets through 1 to 6 and 8, the numbers for which a template is looked up below.
    if (element < 1 || element == 7 || element > 8) return;  // the labour calculation has no template
    const int typ = RodzajWzorcaElementu(element);
    TWermat2& k = WermatMgr->getWermat();
    TZadanieEdytoraStrony d;
    // These are addresses inside the estimate, not copies, so the estimate has to stay in place
    // while the editor uses them. Accepted changes come back separately through OnZapisz.
    d.Szablony = &k.Szablony();
    d.Szablon = &k.Szablony().PobierzSzablon(k.getTrybPrzedmiar(), k.JestT(), typ);
    d.Kosztorys = TUchwytKosztorysu(*WermatMgr);
    d.OnZapisz = [self = QPointer<TKosztorys>(this)](const TKopieEdytoraStrony& c) {
        if (self) self->WzorzecZatwierdzony(c);
    };
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = d;
    OtworzKlase("TEdytorStrony", z);
}

// Takes over what the template editor accepted. Each part is optional, and a null one leaves the
// estimate's own data as it is. The single message at the end makes one new printout cover all
// parts.
void TKosztorys::WzorzecZatwierdzony(const TKopieEdytoraStrony& c) {
    if (!JestWermat()) return;
    TWermat2& k = WermatMgr->getWermat();
    WermatMgr->DodajKopie("Edycja wzorca wydruku");
    if (c.ParamWydruku) k.setParamWydruku(*c.ParamWydruku);
    if (c.Szablony) k.setSzablony(*c.Szablony);
    if (c.Nazwy) k.setNazwy(*c.Nazwy);
    // In the bill-of-quantities mode the price levels are left alone even if the editor returned
    // them.
    if (!k.getTrybPrzedmiar()) {
        if (c.PoziomyCenT) k.setPoziomyCenT(*c.PoziomyCenT);
        if (c.PoziomyCenI) k.setPoziomyCenI(*c.PoziomyCenI);
    }
    Wyslij(TKomunikat::Drukuj, 4);
}

void TKosztorys::bWydOtworzClick() {
    // Unlike the other window requests here, this one names no source window, only the opening
    // mode.
    TZadanieOkna z(kPodgladOtworz);
    OtworzKlase("TWydrukiPodglad", z);
}

void TKosztorys::bWydWyslijClick() {
    TZadanieOkna z;
    z.Zrodlo = this;
    OtworzKlase("TWydrukiWyslij", z);
}

void TKosztorys::MenuExcel(QWidget* przycisk) {
    // The export handlers fetch the estimate without a test of their own and rely on this one.
    // popup returns at once, so the chosen export runs later from its action's signal.
    if (!JestWermat()) return;
    mWydExcel->popup(przycisk->mapToGlobal(QPoint(0, przycisk->height())));
}

void TKosztorys::mWydExcel_TabelaClick() { EksportTabeliDoExcela(WermatMgr->getWermat()); }
void TKosztorys::mWydExcel_KalkClick() { EksportKalkulacjiDoExcela(*WermatMgr); }
void TKosztorys::mWydExcel_PrzedmClick() { EksportPrzedmiaruDoExcela(*WermatMgr); }
void TKosztorys::mWydExcel_KompletClick() { EksportKosztorysuDoExcela(WermatMgr->getWermat()); }

void TKosztorys::mWydExcel_LimitClick() {
    TWermat2& k = WermatMgr->getWermat();
    TWermatLimit limit;
    // The limit is built anew for each export, so it reflects the estimate as it is now.
    limit.Buduj(k);
    EksportLimituDoExcela(k, limit);
}

// ---------------------------------------------------------------- printout windows

void TKosztorys::bWydDoOknaClick() {
    std::vector<int> numery;
    // A window already destroyed leaves a null QPointer; dynamic_cast of null is null, so such
    // entries add no number.
    for (const QPointer<TLurForm>& w : OknaWydrukow)
        if (auto* o = dynamic_cast<IOknoWydruku*>(w.data())) numery.push_back(o->Numer());
    IChildHost* host = Host();
    QPointer<TLurForm> nowe;
    {
        if (host) host->LockUpdate(true);
        // The guard releases the lock on the early return and on an exception too. The block ends
        // before ActivateChild and the message, so both run with the host's updates unlocked.
        auto odblokuj = qScopeGuard([host] {
            if (host) host->LockUpdate(false);
        });
        TBusyCursorScope kursor;
        TZadanieOkna z;
        z.Zrodlo = this;
        z.Dane = TZadanieOknaWydruku{NastepnyNumerOkna(numery)};
        TLurForm* okno = OtworzKlase("TKosztWydruk", z);
        // Without a window there is nothing to hand over: the mode stays and no message appears.
        if (!okno) return;
        OknaWydrukow.push_back(okno);
        // Kept as a QPointer because activation and the mode change run other code before raise,
        // and the window could be gone by then.
        nowe = okno;
    }
    if (host) host->ActivateChild(this);
    // "Do okna" hands the printout over and takes the user back to updating the estimate: the
    // rows get the keys, not the page viewer, whose pages now live in the new window.
    if (Tryb() == kTrybWydruki) UstawTryb(kTrybAktualizacja);
    // The keys come back to the estimate, but the new window stays in sight above it: placed
    // behind a window that fills the client area it could only be found through the menu.
    if (nowe) nowe->raise();
    PokazOkienko("Wydruk do okna", "Wydruk zapisano w nowym okienku\r(patrz menu \"Okna\")", mbInfo | mbAutoClose,
                 mbOk);
}

void TKosztorys::OknoWydrukuZamkniete(TLurForm* okno) {
    // Entries whose window has already vanished are swept out along with the one being closed.
    std::erase_if(OknaWydrukow, [okno](const QPointer<TLurForm>& w) { return !w || w == okno; });
}

void TKosztorys::ZamknijOknaWydrukow() {
    // The list is moved out first because deleting a window may call OknoWydrukuZamkniete, which
    // would erase from the vector being walked; it now finds an empty one. Windows go newest
    // first, and deleting a null entry has no effect.
    std::vector<QPointer<TLurForm>> okna = std::move(OknaWydrukow);
    OknaWydrukow.clear();
    for (auto it = okna.rbegin(); it != okna.rend(); ++it) delete it->data();
}

void TKosztorys::OznaczWydrukiNieaktualne() {
    for (const QPointer<TLurForm>& w : OknaWydrukow)
        if (auto* o = dynamic_cast<IOknoWydruku*>(w.data())) o->OznaczNieaktualny();
}

// ---------------------------------------------------------------- what the printout windows ask

TWermatMgr* TKosztorys::MenedzerWydrukow() { return JestWermat() ? WermatMgr.get() : nullptr; }
TEmfViewer* TKosztorys::PodgladWydrukow() { return Widok ? Widok->wydPodglad : nullptr; }
void TKosztorys::KrokWydruku(int krok) { Wyslij(TKomunikat::Drukuj, krok); }

void TKosztorys::PoziomyStronyKosztorysu() {
    // The price levels open on the estimate side although the estimate is a bill of quantities.
    TZadanieOkna z("StronaKosztorysu");
    z.Zrodlo = this;
    OtworzKlase("TKosztPoziomy", z);
}

}  // namespace lurax
