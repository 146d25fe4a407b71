// The estimate window's print part: the entry into printing, the manager's print events
// shown in the print view (print/qt/estimate/WidokWydrukow.h), the print kinds, the buttons
// and keys of the top panel, the print dialog, the attachment and template editors, the
// spreadsheet exports and the printout windows the window keeps.
#include "estimate/qt/uKosztorys_Druk.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "engine/UchwytKosztorysu.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_Szablony.h"
#include "engine/Wermat2_Limit.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "exchange/export/qt/WydrukiExcel.h"
#include "print/EdytorStrony.h"
#include "print/OpcjeWydruku.h"
#include "print/Szablony_Types.h"
#include "print/TypyWydruku.h"
#include "print/Wydruki.h"
#include "print/WydrukiDrukuj.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/KosztorysWydruki.h"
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
#include "ui/uLurForm.h"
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
    // Turns the bare address from the manager's event into the shared pointer held by the
    // printout, so the view can keep the page alive. The result is empty when the element is
    // unknown, has no printout, or does not hold that page.
    IElementWydruku* el = m.Element(element);
    TWydruk* w = el ? WydrukElementu(*el) : nullptr;
    if (!w || !strona) return {};
    const auto& strony = w->Tekst().Strony();
    // Searched from the end, because a page that has just been announced is normally among the
    // last ones added.
    for (auto it = strony.rbegin(); it != strony.rend(); ++it)
        if (it->get() == strona) return *it;
    return {};
}

// Asks the window factory directly and gives null for a class that is not registered, so a build
// without that window simply opens nothing. OtworzOkno goes through the window services instead.
TLurForm* OtworzKlase(const char* klasa, TZadanieOkna z) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    return k ? k->Utworz(z) : nullptr;
}

bool OknoDostepne(const char* klasa) { return WindowFactory().Jest(klasa); }

}  // namespace

// Covers two states at once: no manager attached yet, and a manager without an estimate. Methods
// that read getWermat rely on this test, made by themselves or by their caller.
bool TKosztorysDruk::JestKosztorys() const { return m_ && m_->JestWermat(); }

// Must run before printing can show anything: until then m_ and widok_ are unset, which is what
// the null tests elsewhere in this part are for. The manager is kept by address and not owned.
void TKosztorysDruk::Podlacz(const TKontrolkiDruku& k, TWermatMgr& m) {
    k_ = k;
    m_ = &m;
    widok_ = new TWidokWydrukow(k_.pWydruki);
    SetAlign(widok_, alClient);
    widok_->ZbudujPanele(
        k_.pWydStrona, k_.pWydZoom,
        {k_.bWydOpcje, k_.bWydEdytuj, k_.bWydWyslij, k_.bWydExcel, k_.bWydOtworz, k_.bWydDoOkna, k_.cTypWydruku});
    widok_->UstawZrodlo(std::make_unique<TZrodloMenedzera>(m));
    widok_->OnKlawisz = [this](int key) { Klawisz(key); };
    // From here the manager drives the view: a run started by Drukuj reports back through these
    // four callbacks. They hold a plain this, so they must not be called after this part is gone.
    m.OnWydrukStart = [this](TWermatMgr&) { Start(); };
    m.OnWydrukProgress = [this](TWermatMgr&, int e, int p, bool d) { Postep(e, p, d); };
    m.OnWydrukNextPage = [this](TWermatMgr&, int e, TStronaWydruku*& s) { NastepnaStrona(e, s); };
    m.OnWydrukStop = [this](TWermatMgr&) { Stop(); };
    // The activated signal comes only from a choice made by the user, so filling the list or
    // setting its index from code does not start a new printout.
    QObject::connect(k_.cTypWydruku, qOverload<int>(&QComboBox::activated), &forma_, [this](int) { ZmianaTypu(); });
    k_.bWydOpcje->OnClick = [this](QObject*) { Opcje(); };
    k_.bWydEdytuj->OnClick = [this](QObject*) { Edytuj(); };
    k_.bWydOtworz->OnClick = [this](QObject*) { Otworz(); };
    k_.bWydWyslij->OnClick = [this](QObject*) { Wyslij(); };
    k_.bWydExcel->OnClick = [this](QObject*) { MenuExcel(k_.bWydExcel); };
    k_.bWydDoOkna->OnClick = [this](QObject*) { DoOkna(); };
    // F2 in the selection mode: printouts saved earlier.
    k_.bWybWydruki->OnClick = [this](QObject*) { Otworz(); };
    menuExcel_ = new QMenu(&forma_);
    // Adds one menu entry for an export. The export is captured by value because this helper ends
    // with Podlacz, while m_ is read at the click.
    auto pozycja = [this](const char* opis, auto eksport) {
        QObject::connect(menuExcel_->addAction(ToQ(opis)), &QAction::triggered, &forma_,
                         [this, eksport] { eksport(*m_); });
    };
    pozycja("&Tabela el. scal.", [](TWermatMgr& m) { EksportTabeliDoExcela(m.getWermat()); });
    pozycja("&Kalkulacja", [](TWermatMgr& m) { EksportKalkulacjiDoExcela(m); });
    pozycja("&Przedmiar", [](TWermatMgr& m) { EksportPrzedmiaruDoExcela(m); });
    // The limit is built afresh from the estimate at each click, so the export reflects the
    // current items and nothing has to be kept up to date between clicks.
    pozycja("&Limit", [](TWermatMgr& m) {
        TWermat2& k = m.getWermat();
        TWermatLimit limit;
        limit.Buduj(k);
        EksportLimituDoExcela(k, limit);
    });
    menuExcel_->addSeparator();
    pozycja("&Wszystko razem", [](TWermatMgr& m) { EksportKosztorysuDoExcela(m.getWermat()); });
}

// ---------------------------------------------------------------- the printing entry

TWermatMgr* TKosztorysDruk::Menedzer() const { return JestKosztorys() ? m_ : nullptr; }

void TKosztorysDruk::Zaplanuj(int krok) { model_.Wyslij(TKomunikat::Drukuj, krok); }

void TKosztorysDruk::WejdzDoDruku() { model_.WejdzWTryb(kTrybWydruki); }

// Acts only from the print mode, so a call made in another mode does not throw the user out of it.
void TKosztorysDruk::WyjdzDoAktualizacji() {
    if (okno_.Tryb() == kTrybWydruki) model_.WejdzWTryb(kTrybAktualizacja);
}

TLurForm* TKosztorysDruk::OtworzOkno(const char* klasa) {
    return UslugiKosztorysu().OtworzOkno ? UslugiKosztorysu().OtworzOkno(klasa, &forma_) : nullptr;
}

void TKosztorysDruk::PoziomyStronyKosztorysu() {
    // The price levels open on the estimate side although the estimate is a bill of quantities.
    TZadanieOkna z("StronaKosztorysu");
    z.Zrodlo = &forma_;
    if (const TKlasaOkna* k = WindowFactory().Klasa("TKosztPoziomy")) k->Utworz(z);
}

// Printing is a chain of numbered steps: 1 checks errors, 2 chooses the way, 3 opens the print
// menu, 4 restarts after a change and 5 produces or shows the pages. With no errors and
// DrukujZaraz set, a call with 1 goes through 2 to 5 at once; without DrukujZaraz it stops at the
// menu in 3.
void TKosztorysDruk::Krok(int krok) {
    switch (krok) {
        case 1:
            // ListaBledow is asked last because it opens the window. When the window cannot be
            // opened it returns false and printing goes on, so the missing list does not block it.
            if (JestKosztorys() && m_->getWermat().getPoziomBledow() != 0 && !model_.IgnorujBledy && ListaBledow())
                return;  // the error list goes on with step 2
            Krok(2);
            return;
        case 2: Krok(model_.DrukujZaraz ? 5 : 3); return;
        case 3:
            if (OknoDostepne("TKosztDrukMenu")) OtworzOkno("TKosztDrukMenu");  // it goes on with step 5
            return;
        case 4:
            // The running printout is cut off first, since its pages come from the parameters
            // before the change. Changes of print kind, attachment and template all come back
            // through this step.
            Przerwij();
            WejdzDoDruku();
            return;
        case 5:
            if (okno_.Tryb() != kTrybWydruki) {
                WejdzDoDruku();  // its entry posts this step again
                return;
            }
            if (!JestKosztorys()) return;
            if (widok_) {
                const TParamWydruku& p = m_->getWermat().ParamWydruku();
                // The margins are copied on each pass, before the pages are shown, so the preview
                // follows parameters changed since the last run.
                for (int i = 1; i <= 4; ++i) widok_->wydPodglad->SetMarg(i, p.getParametr(i));
            }
            // Three cases: no current printout starts a run, a finished one with an empty view is
            // replayed from the manager, and a finished one already on view is only refreshed.
            if (!m_->WydrukiGotowe()) {
                if (widok_) widok_->wydPodglad->ZapamietajPozycje();
                m_->Drukuj();
            } else if (widok_ && widok_->wydPodglad->IloscStron() == 0) {
                PokazGotowe();
            } else {
                // The last run is still current: no run ends to offer printing, so the
                // pages shown offer it now instead of the update mode's way in.
                forma_.hb->SetTextAccept("&Drukuj");
                OdswiezWidok();
            }
            // A run can process user events in Postep, so the main window may have begun closing
            // before Drukuj returned. The exception then abandons whatever the caller meant to do
            // next.
            if ((UslugiKosztorysu().MainClosing && UslugiKosztorysu().MainClosing())) throw EAbort();
            return;
        default: return;
    }
}

// The error list as a step of printing: its "Dalej" posts step 2.
bool TKosztorysDruk::ListaBledow() {
    // Returns true only if the window really opened; Krok takes that as a promise that the list
    // will continue the printing.
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztPokaz");
    if (!k) return false;
    TZadanieOkna z("Drukuj");
    z.Zrodlo = &forma_;
    return k->Utworz(z) != nullptr;
}

// Uses m_ without a test, so the manager must be attached. The repaint is immediate and does not
// wait for the event loop, so the hidden progress panel vanishes at once.
void TKosztorysDruk::Przerwij() {
    m_->PrzerwijDrukowanie();
    k_.pPostep->hide();
    if (widok_) widok_->pWydrukiInfo->hide();
    forma_.repaint();
}

// ---------------------------------------------------------------- the manager's print events

void TKosztorysDruk::Start() {
    // The view is reset in whatever mode the window is, so pages of a run made outside the print
    // mode are still collected. The controls below belong to the print mode and are left alone
    // otherwise.
    widok_->Start();
    k_.lblPostep->clear();
    static_cast<QProgressBar*>(k_.gPostep)->setValue(0);
    if (okno_.Tryb() != kTrybWydruki) return;
    forma_.hb->SetTextAccept("");
    for (TLurBtn* b : {k_.bWydEdytuj, k_.bWydWyslij, k_.bWydExcel, k_.bWydDoOkna}) b->setEnabled(false);
    widok_->pWydrukiInfo->show();
    k_.lblPostep->show();
    // The bar appears only if the layout has left it some width.
    k_.gPostep->setVisible(k_.gPostep->width() > 0);
    k_.pPostep->show();
    forma_.repaint();
}

void TKosztorysDruk::Postep(int element, int procent, bool drukowanie) {
    // A value of 0 marks the beginning of an element, so the name and the message are set once per
    // element and not at each report.
    if (procent == 0) {
        k_.lblPostep->setText(
            ToQ(NazwaElementuWydruku(element, JestKosztorys() && m_->getWermat().getTrybPrzedmiar())));
        widok_->PokazInfo(drukowanie ? "Drukowanie..." : "Przygotowywanie wydruku...");
        k_.lblPostep->repaint();
    }
    // Values outside the range are pulled to its ends, so 103 shows as 100 and -5 as 0.
    static_cast<QProgressBar*>(k_.gPostep)->setValue(std::clamp(procent, 0, 100));
    // Only the window that owns the estimate lets the user in (Esc cancels the run).
    if (!m_->Glowny()) QApplication::processEvents();
}

void TKosztorysDruk::NastepnaStrona(int element, TStronaWydruku* strona) {
    // A null page announces the element itself before its pages, the same call that PokazGotowe
    // makes for each printout.
    if (!strona) {
        widok_->NowaStrona(element, nullptr);
        return;
    }
    // A page the printout does not hold is skipped without an error, since the view needs a
    // pointer that shares ownership.
    if (auto s = StronaElementu(*m_, element, strona)) widok_->NowaStrona(element, s);
    forma_.repaint();
}

void TKosztorysDruk::Stop() {
    widok_->Stop();
    k_.pPostep->hide();
    // Outside the print mode the run ends quietly: the accept text and the buttons are set later,
    // when step 5 shows the finished pages.
    if (okno_.Tryb() != kTrybWydruki) return;
    forma_.hb->SetTextAccept("&Drukuj");
    // OdswiezWidok has to stay after this and after the accept text, because it derives the
    // buttons' state from that text.
    if (forma_.Active()) okno_.OdswiezStan();
    OdswiezWidok();
}

int TKosztorysDruk::Strony() const { return widok_ ? widok_->wydPodglad->IloscStron() : 0; }
TEmfViewer* TKosztorysDruk::Podglad() const { return widok_ ? widok_->wydPodglad : nullptr; }

// Replays a finished run into the view in the order a live one would use: start, each element
// followed by its pages, stop. It needs both widok_ and m_, which Krok checks before calling.
void TKosztorysDruk::PokazGotowe() {
    TWermatMgr& m = *m_;
    widok_->Start();
    for (int i = 0; i < m.WydrukiIlosc(); ++i) {
        const int e = m.WydrukiRodzaj(i);
        widok_->NowaStrona(e, nullptr);
        IElementWydruku* el = m.Element(e);
        if (TWydruk* w = el ? WydrukElementu(*el) : nullptr)
            for (const auto& s : w->Tekst().Strony()) widok_->NowaStrona(e, s);
        std::string opis;
        m.WydrukiOpis(i, opis);
        // Tab i is taken to belong to printout i, so the elements must be announced to the view in
        // the manager's order.
        widok_->wydZakladki->setTabText(i, ToQ(opis));
    }
    widok_->Stop();
    // A finished printout shown without a run of its own (a second view of it) offers what
    // the run's end offers: printing, and with it the buttons that need a finished printout.
    if (okno_.Tryb() == kTrybWydruki) forma_.hb->SetTextAccept("&Drukuj");
    OdswiezWidok();
}

void TKosztorysDruk::OdswiezWidok() {
    if (okno_.Tryb() != kTrybWydruki || !widok_) return;
    // The accept text doubles as the sign of a finished printout: Stop and PokazGotowe set it, and
    // Akceptuj refuses to print while it is empty.
    const bool gotowy = !forma_.hb->TextAccept().empty();
    for (TLurBtn* b : {k_.bWydWyslij, k_.bWydExcel, k_.bWydDoOkna}) b->setEnabled(gotowy);
    k_.bWydExcel->setEnabled(gotowy);
    // Besides a finished printout, a button that opens a window needs that window's class in the
    // factory. The template editor can also be switched off as a whole by WydrukiBezEdycji.
    k_.bWydEdytuj->setEnabled(gotowy && !WydrukiBezEdycji && OknoDostepne("TEdytorStrony"));
    k_.bWydOpcje->setEnabled(OknoDostepne("TWydrukiOpcje"));
    k_.bWydOtworz->setEnabled(OknoDostepne("TWydrukiPodglad"));
    k_.bWydDoOkna->setEnabled(gotowy && OknoDostepne("TKosztWydruk"));
    k_.bWydWyslij->setEnabled(gotowy && OknoDostepne("TWydrukiWyslij"));
    widok_->wydPodgladChange();
    widok_->wydPodgladZoom();
    // Focus is taken only in the active window, so a run ending in the background does not pull
    // the keys away from another one.
    if (forma_.Active()) widok_->wydPodglad->setFocus();
}

// ---------------------------------------------------------------- print kinds

void TKosztorysDruk::ZmianaTypu() {
    const int i = k_.cTypWydruku->currentIndex();
    if (i < 0 || !JestKosztorys()) return;
    TWermat2& k = m_->getWermat();
    // The change is made on a copy and handed back in one call, so the estimate never holds
    // half-changed parameters.
    const std::unique_ptr<TParamWydruku> p = TParamWydruku::CreateKopia(&k, k.ParamWydruku());
    // The kind is read from the item's data, not its position, so the list can be reordered or
    // shortened freely.
    ZastosujTypWydruku(*p, k_.cTypWydruku->itemData(i).toInt(), k.getTrybPrzedmiar());
    k.setParamWydruku(*p);
    model_.Wyslij(TKomunikat::Drukuj, 4);
    widok_->wydPodglad->setFocus();
}

// ---------------------------------------------------------------- keys and buttons

void TKosztorysDruk::Klawisz(int key) {
    // A key does just what a click on the button does, and nothing while that button is disabled.
    auto nacisnij = [](TLurBtn* b) {
        if (b->isEnabled() && b->OnClick) b->OnClick(b);
    };
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: model_.Akceptuj(); break;
        case Qt::Key_Escape: model_.Anuluj(); break;
        case Qt::Key_F3: nacisnij(k_.bWydOpcje); break;
        case Qt::Key_F4: nacisnij(k_.bWydEdytuj); break;
        case Qt::Key_F6: nacisnij(k_.bWydOtworz); break;
        case Qt::Key_F7: nacisnij(k_.bWydWyslij); break;
        case Qt::Key_F9: nacisnij(k_.bWydExcel); break;
        case Qt::Key_F11: nacisnij(k_.bWydDoOkna); break;
        default: break;
    }
}

// Prints nothing itself: it gathers the pages, current page, margins and element names from the
// view and the manager, and gives them to the print dialog.
void TKosztorysDruk::Akceptuj() {
    if (forma_.hb->TextAccept().empty() || !JestKosztorys()) return;
    // Level 3 asks before going on; a refusal leaves the printout on view as it was.
    if (m_->getWermat().getPoziomBledow() == 3 &&
        !OkienkoOkAnuluj("Uwaga !",
                         "Na wydruku występują zbyt duże wartości,\r(liczby nie mieszczą się w swoich "
                         "kolumnach).\rCzy na pewno chcesz kontynuować ?"_cp))
        return;
    TEmfViewer* v = widok_->wydPodglad;
    TZadanieDruku d;
    d.Tytul = forma_.Caption();
    for (int i = 0; i < v->IloscStron(); ++i) d.Strony.push_back(v->Strona(i));
    d.PageNr = v->PageNr();
    d.Marginesy = {v->MargLeft(), v->MargTop(), v->MargRight(), v->MargBottom()};
    const bool przedmiar = m_->getWermat().getTrybPrzedmiar();
    for (int i = 0; i < m_->WydrukiIlosc(); ++i)
        d.Elementy.emplace_back(NazwaElementuWydruku(m_->WydrukiRodzaj(i), przedmiar), m_->WydrukiLiczbaStron(i));
    TZadanieOkna z;
    z.Zrodlo = &forma_;
    z.Dane = d;
    OtworzKlase("TWydrukiDrukuj", z);
}

void TKosztorysDruk::Opcje() {
    TZadanieOpcjiWydruku d;
    d.Mgr = m_;
    // A zero means the tab has no element of its own, and then the task keeps its default.
    if (const int e = widok_->ElementZakladki()) d.Element = e;
    // The options may be accepted after this window has closed. The part lives and dies with its
    // window, so testing the form tells whether this may still be used.
    d.PoAkceptacji = [self = QPointer<TLurForm>(&forma_), this](QObject*) {
        if (self) Odswiez();
    };
    TZadanieOkna z;
    z.Zrodlo = &forma_;
    z.Dane = d;
    OtworzKlase("TWydrukiOpcje", z);
}

void TKosztorysDruk::Edytuj() {
    // Elements 9 to 11 are attachments edited as text, and the other positive numbers go to the
    // template editor, which narrows them further: 8 opens a template, while 7 and 12 open
    // nothing.
    const int e = widok_->ElementStrony();
    if (e >= 9 && e <= 11) EdytujZalacznik(e);
    else if (e > 0) EdytujWzorzec(e);
}

void TKosztorysDruk::EdytujZalacznik(int element) {
    TWermat2& k = m_->getWermat();
    // The editor works on this local string, so leaving it without confirming keeps the estimate
    // as it was.
    std::string rtf = k.ParamWydruku().getZalacznik(element);
    TXRtfEditor edytor(&forma_);
    edytor.setWindowTitle(QString::fromUtf8("Edycja załącznika"));
    edytor.SetBottomText("Aby zatwierdzić, naciśnij Alt+A"_cp);
    if (!edytor.Execute(rtf)) return;
    // The copy is taken after the user confirms but before the parameters change, so it holds the
    // earlier state and a cancelled edit leaves none.
    m_->DodajKopie("Edycja załącznika"_cp);
    const std::unique_ptr<TParamWydruku> p = TParamWydruku::CreateKopia(&k, k.ParamWydruku());
    p->setZalacznik(element, rtf);
    k.setParamWydruku(*p);
    model_.Wyslij(TKomunikat::Drukuj, 4);
}

void TKosztorysDruk::EdytujWzorzec(int element) {
    if (element < 1 || element == 7 || element > 8) return;  // the labour calculation has no template
    const int typ = RodzajWzorcaElementu(element);
    TWermat2& k = m_->getWermat();
    TZadanieEdytoraStrony d;
    // The task points into the estimate instead of copying its templates, so these pointers are
    // good only as long as the estimate keeps those objects.
    d.Szablony = &k.Szablony();
    d.Szablon = &k.Szablony().PobierzSzablon(k.getTrybPrzedmiar(), k.JestT(), typ);
    d.Kosztorys = TUchwytKosztorysu(*m_);
    d.OnZapisz = [self = QPointer<TLurForm>(&forma_), this](const TKopieEdytoraStrony& c) {
        if (self) WzorzecZatwierdzony(c);
    };
    TZadanieOkna z;
    z.Zrodlo = &forma_;
    z.Dane = d;
    OtworzKlase("TEdytorStrony", z);
}

// Called back from the editor, possibly much later, so it first checks that an estimate is still
// open. Only the pieces present in the copy are written back; a null one leaves the estimate's own
// value in place.
void TKosztorysDruk::WzorzecZatwierdzony(const TKopieEdytoraStrony& c) {
    if (!JestKosztorys()) return;
    TWermat2& k = m_->getWermat();
    m_->DodajKopie("Edycja wzorca wydruku");
    if (c.ParamWydruku) k.setParamWydruku(*c.ParamWydruku);
    if (c.Szablony) k.setSzablony(*c.Szablony);
    if (c.Nazwy) k.setNazwy(*c.Nazwy);
    // In the quantities mode the price levels are skipped even if the editor returned them.
    if (!k.getTrybPrzedmiar()) {
        if (c.PoziomyCenT) k.setPoziomyCenT(*c.PoziomyCenT);
        if (c.PoziomyCenI) k.setPoziomyCenI(*c.PoziomyCenI);
    }
    model_.Wyslij(TKomunikat::Drukuj, 4);
}

void TKosztorysDruk::Otworz() {
    TZadanieOkna z(kPodgladOtworz);
    OtworzKlase("TWydrukiPodglad", z);
}

void TKosztorysDruk::Wyslij() {
    TZadanieOkna z;
    z.Zrodlo = &forma_;
    OtworzKlase("TWydrukiWyslij", z);
}

void TKosztorysDruk::MenuExcel(QWidget* przycisk) {
    if (!JestKosztorys()) return;
    // The popup call returns at once, and the chosen export runs later from the menu action.
    menuExcel_->popup(przycisk->mapToGlobal(QPoint(0, przycisk->height())));
}

// ---------------------------------------------------------------- printout windows

void TKosztorysDruk::DoOkna() {
    // Collects the numbers in use so the new window gets its own. A window already destroyed
    // leaves a null pointer, which the cast passes on as null and so skips.
    std::vector<int> numery;
    for (const QPointer<TLurForm>& w : okna_)
        if (auto* o = dynamic_cast<IOknoWydruku*>(w.data())) numery.push_back(o->Numer());
    IChildHost* host = forma_.Host();
    QPointer<TLurForm> nowe;
    {
        // The guard unlocks the host on each way out of the block, including the early return when
        // the window class is missing. Updates are back on before any window is activated.
        if (host) host->LockUpdate(true);
        auto odblokuj = qScopeGuard([host] {
            if (host) host->LockUpdate(false);
        });
        TBusyCursorScope kursor;
        TZadanieOkna z;
        z.Zrodlo = &forma_;
        z.Dane = TZadanieOknaWydruku{NastepnyNumerOkna(numery)};
        TLurForm* okno = OtworzKlase("TKosztWydruk", z);
        if (!okno) return;
        okna_.push_back(okno);
        nowe = okno;
    }
    if (host) host->ActivateChild(&forma_);
    // "Do okna" hands the printout over and takes the user back to updating the estimate: the
    // rows get the keys, not the page viewer, whose pages now live in the new window.
    WyjdzDoAktualizacji();
    // The keys come back to the estimate, but the new window stays in sight above it: placed
    // behind a window that fills the client area it could only be found through the menu.
    if (nowe) nowe->raise();
    PokazOkienko("Wydruk do okna", "Wydruk zapisano w nowym okienku\r(patrz menu \"Okna\")", mbInfo | mbAutoClose,
                 mbOk);
}

void TKosztorysDruk::OknoZamkniete(TLurForm* okno) {
    // Entries whose window is already gone are cleared out along with the one being closed.
    std::erase_if(okna_, [okno](const QPointer<TLurForm>& w) { return !w || w == okno; });
}

void TKosztorysDruk::ZamknijOkna() {
    // The list is emptied before the windows are deleted, because a closing window may report to
    // OknoZamkniete, which would otherwise change the list during the loop. Deletion goes from the
    // newest window to the oldest, and a null entry is harmless.
    std::vector<QPointer<TLurForm>> okna = std::move(okna_);
    okna_.clear();
    for (auto it = okna.rbegin(); it != okna.rend(); ++it) delete it->data();
}

void TKosztorysDruk::OznaczNieaktualne() {
    for (const QPointer<TLurForm>& w : okna_)
        if (auto* o = dynamic_cast<IOknoWydruku*>(w.data())) o->OznaczNieaktualny();
}

}  // namespace lurax
