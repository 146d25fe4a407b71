// The estimate window's small dialogs as windows, opened through the window factory the way
// the estimate window and the other windows ask for them, on an estimate held in an
// in-memory store: what they show, what they post back, and what they change.
#include "estimate/dialogs/small/RejestracjaMalych.h"
#include "estimate/dialogs/small/ZadaniaMalych.h"
#include "estimate/dialogs/small/uKosztOpcje.h"
#include "estimate/dialogs/small/uKosztPokaz.h"
#include "estimate/dialogs/small/uKosztPop.h"
#include "estimate/dialogs/small/uKosztPrzenum.h"
#include "estimate/dialogs/small/uKosztTES.h"
#include "estimate/dialogs/small/uKosztWzorzec.h"
#include "estimate/dialogs/small/KosztPokazLinie.h"
#include "estimate/dialogs/small/KosztTES.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Tabela.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztWymiary.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeTimers.h"
#include "support/FakeWermatStore.h"
#include "support/OknoKosztorysuFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// Records the private messages a window receives.
class Odbiorca : public QObject {
public:
    // Each entry pairs a message number, counted from QEvent::User, with its WParam, in order of
    // arrival. Nothing empties the list, so a check covers the whole test up to that point.
    std::vector<std::pair<int, std::intptr_t>> komunikaty;
    bool eventFilter(QObject*, QEvent* e) override {
        // The cast comes first, so events of other classes are passed over. The number stored is
        // the event type less QEvent::User, the base from which the kMsg constants are compared; a
        // type equal to User itself is not recorded.
        if (auto* m = dynamic_cast<TFormMessage*>(e); m && e->type() > QEvent::User)
            komunikaty.emplace_back(e->type() - QEvent::User, m->WParam);
        // False lets the event go on to the watched window: listening must not stop the window
        // from acting on its own messages, as the print run relies on step 2 being carried out.
        return false;
    }
    // Both the number and the WParam must match. Neither the order nor how often the message came
    // is looked at.
    bool Byl(int msg, std::intptr_t w) const {
        return std::find(komunikaty.begin(), komunikaty.end(), std::pair<int, std::intptr_t>{msg, w}) !=
               komunikaty.end();
    }
};

// Puts the window factory behind the estimate window's own way of opening dialogs, so that a test
// can open a dialog directly or let the estimate window ask for it, and see both the class names
// asked for and the messages posted back.
class OknaMale : public test::OknoKosztorysuFixture {
protected:
    OknaMale() : OknoKosztorysuFixture(QSize(1100, 750)) {}
    void SetUp() override {
        OknoKosztorysuFixture::SetUp();
        czekajUsuwa = true;
        listaKopii = TKosztPop::ListaKopii();
        kosztorysOtwarty = TKosztPop::KosztorysOtwarty();
        // The name is noted before the lookup, so a class that is not registered shows in the list
        // too; the caller then gets null. The asking window becomes the source of the request.
        UslugiKosztorysu().OtworzOkno = [this](const std::string& klasa, TLurForm* w) -> TLurForm* {
            otwarte.push_back(klasa);
            const TKlasaOkna* k = WindowFactory().Klasa(klasa);
            if (!k) return nullptr;
            TZadanieOkna z;
            z.Zrodlo = w;
            return k->Utworz(z);
        };
        RejestrujOknaMale();
        // The settings are cleared first and the callback is set after: the other way round the
        // assignment would wipe the callback and the rebuild count would stay at 0.
        UstawieniaOpcji() = {};
        UstawieniaOpcji().PrzebudujKosztorysy = [this] { ++przebudowy; };
    }
    void TearDown() override {
        // The base fixture is taken down while the replaced functions are still in place; they are
        // put back only afterwards, together with the settings callback that captured this
        // fixture.
        OknoKosztorysuFixture::TearDown();
        // Everything that holds this fixture or its store goes with it: a later test in the
        // same process would otherwise call into freed memory.
        TKosztPop::ListaKopii() = listaKopii;
        TKosztPop::KosztorysOtwarty() = kosztorysOtwarty;
        UstawieniaOpcji() = {};
        UstawWermatStore(nullptr);
        ResetProgramState();
    }
    // The backups window's own ways to list copies and to tell an open estimate, put back
    // after the tests that replace them.
    std::function<std::vector<TNetLurFileObj>(const std::string&)> listaKopii;
    std::function<bool(const std::string&)> kosztorysOtwarty;

    using OknoKosztorysuFixture::Otworz;
    // The estimate opened in a window of its own size; the window's messages are heard.
    TKosztorys* Otwarte(MaleKosztorysy& d) {
        Otwarcie o;
        o.rozmiar = {};
        o.odswiez = o.fokus = false;
        TKosztorys* k = Otworz(d, o);
        // The filter goes on once the window is open, so messages from the opening itself are not
        // in the list.
        k->installEventFilter(&odbiorca);
        return k;
    }
    // T has to be the class the factory really creates for this name: the cast gives null for any
    // other, and the test then sees it as a window that did not open.
    template <class T>
    T* Otworz(const std::string& klasa, TZadanieOkna z) {
        // An unregistered name fails the test here but does not end it, so the creation below has
        // to cope with a null class.
        const TKlasaOkna* k = WindowFactory().Klasa(klasa);
        EXPECT_TRUE(k);
        // A window may close itself in its first-show work.
        QPointer<T> f = dynamic_cast<T*>(k ? k->Utworz(z) : nullptr);
        // Pending work runs before the result is handed out. A window that closed itself in that
        // time has cleared the QPointer, so the caller gets null and not a dangling pointer.
        Czekaj();
        return f.data();
    }
    template <class T>
    T* Otworz(const std::string& klasa, TLurForm* zrodlo, std::string tryb = {}) {
        // The mode text is empty unless a test gives one; the source window is what the dialog
        // takes its estimate from when the request carries no data of its own.
        TZadanieOkna z(std::move(tryb));
        z.Zrodlo = zrodlo;
        return Otworz<T>(klasa, std::move(z));
    }
    // The composite table over an estimate of two groups with an item each, group 2 asked for.
    TKosztTES* TabelaDwochGrup(std::uint8_t typ, TKosztorys*& k) {
        // The builder d ends with this function while the estimate window stays open, so callers
        // reach the estimate through k and its manager. The window is handed back through the
        // reference because the caller has to close and delete it.
        MaleKosztorysy d(typ);
        d.PozycjaRMS(d.Grupa("1"));
        d.PozycjaRMS(d.Grupa("2"));
        d.Policz();
        k = Otwarte(d);
        TZadanieOkna z("", "2");
        z.Zrodlo = k;
        return Otworz<TKosztTES>("TKosztTES", z);
    }
    // Two groups, each with a norm position; the second group also has an empty subgroup
    // (a problem the validation reports).
    static void ZProblemami(MaleKosztorysy& d) {
        d.PozycjaRMS(d.Grupa("1"));
        TGrupa* g2 = d.Grupa("2");
        d.PozycjaRMS(g2);
        d.Grupa("01", g2);
        d.Policz();
    }

    // Class names in the order they were asked for. A test that checks one step clears the list
    // just before it.
    std::vector<std::string> otwarte;
    Odbiorca odbiorca;
    // Counts the calls of the rebuild callback, which shows whether accepted options were passed
    // on and that they were passed on once.
    int przebudowy = 0;
};

TEST_F(OknaMale, ErrorListShowsTheProblemsRedBySeverityAndLeadsBackToOne) {
    MaleKosztorysy d;
    ZProblemami(d);
    TKosztorys* k = Otwarte(d);
    const TBledy& b = k->Menedzer()->getWermat().getBledy();
    ASSERT_GT(b.GetCount(), 0);
    QPointer<TKosztPokaz> f = Otworz<TKosztPokaz>("TKosztPokaz", k);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Tryb(), kPokazBledyKosztorysu);
    EXPECT_EQ(f->Caption(), "Lista błędów w kosztorysie"_cp);
    EXPECT_TRUE(f->hb->TextAccept().empty()) << "no accept outside printing";
    EXPECT_TRUE(f->cbIgnorujBledy->isVisible());
    ASSERT_EQ(f->lb->count(), b.GetCount());
    for (int i = 0; i < b.GetCount(); ++i) {
        // List rows count from 0 and the estimate's errors from 1, so row 0 is checked against
        // error 1. A row is red when its error's category is 2 or more; category 1 stays plain.
        EXPECT_EQ(f->Czerwona(i), KategoriaBledu(b.GetItem(i + 1).Kod) > 1) << i;
        EXPECT_EQ(f->Linie()[static_cast<std::size_t>(i)].Tekst.find('\t'), std::string::npos);
    }
    const int ostatnia = f->lb->count() - 1;
    f->lb->setCurrentRow(ostatnia);
    f->btnPokaz->PerformClick();
    Czekaj();
    EXPECT_FALSE(f);
    // The message carries the row counted from 0: with three problems listed, the last one is sent
    // as 2. The list has closed itself by then, so the estimate window must be able to find the
    // problem from the number alone.
    EXPECT_TRUE(odbiorca.Byl(kMsgPokazBlad, ostatnia));
}

// The list points into its estimate: closing the estimate closes the list with it.
TEST_F(OknaMale, ErrorListClosesWithItsEstimate) {
    MaleKosztorysy d;
    ZProblemami(d);
    TKosztorys* k = Otwarte(d);
    QPointer<TKosztPokaz> f = Otworz<TKosztPokaz>("TKosztPokaz", k);
    ASSERT_TRUE(f);
    // The estimate is closed through its manager and not through the list, so the list has to
    // notice by itself. Its rows would otherwise point into a freed estimate.
    k->Menedzer()->ZamknijBezZapisu();
    Czekaj();
    EXPECT_FALSE(f);
}

TEST_F(OknaMale, ErrorListOfAPrintRunGoesOnAndItsBoxStopsLaterLists) {
    TKlasaOkna menu;
    // The class is known to the factory but creates no window: the request for the print menu can
    // be seen in the list of names without a menu having to open.
    menu.Utworz = [](const TZadanieOkna&) -> TLurForm* { return nullptr; };
    WindowFactory().Zarejestruj("TKosztDrukMenu", menu);
    // The destructor takes the class out again on every way out of the test, also when an ASSERT
    // returns early, so the next test does not find this menu in the factory.
    struct Wyrejestruj {
        ~Wyrejestruj() { WindowFactory().Wyrejestruj("TKosztDrukMenu"); }
    } wyrejestruj;
    MaleKosztorysy d;
    ZProblemami(d);
    TKosztorys* k = Otwarte(d);
    k->Czesci().Druk.Krok(1);
    Czekaj();
    TKosztPokaz* f = nullptr;
    // The print step opens the list itself and hands back no pointer, so it is looked for among
    // the host's children. The cast picks it by its C++ class.
    for (QObject* o : host->findChildren<QObject*>())
        if (auto* p = dynamic_cast<TKosztPokaz*>(o)) f = p;
    ASSERT_TRUE(f) << "printing shows the list first";
    EXPECT_EQ(f->hb->TextAccept(), "&Dalej");
    EXPECT_FALSE(f->cbIgnorujBledy->isChecked());
    // The box acts at once: the estimate window ignores errors before the list is accepted, unlike
    // the options window, which holds its changes until OK.
    f->cbIgnorujBledy->click();
    EXPECT_TRUE(k->BledyIgnorowane());
    otwarte.clear();
    f->hb->OnAccept(nullptr);
    Czekaj();
    // Accepting posts step 2 to the estimate window, and carrying out that step asks for the print
    // menu.
    EXPECT_TRUE(odbiorca.Byl(kMsgKrokDruku, 2));
    EXPECT_EQ(otwarte, std::vector<std::string>{"TKosztDrukMenu"});
    // Later print runs skip the list.
    otwarte.clear();
    // The same first step as before, but errors are now ignored, so it runs through to the menu
    // and the list's name does not appear among those asked for.
    k->Czesci().Druk.Krok(1);
    Czekaj();
    EXPECT_EQ(otwarte, std::vector<std::string>{"TKosztDrukMenu"});
}

TEST_F(OknaMale, PlacesOfAResourceAlignAndShowPostsTheItemsPosition) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozSrodek* u = d.Uzyj(d.Pozycja(g), kTypMaterial);
    // Two more positions take the very resource and prices of the first one, so a single price
    // ends up with three places of use.
    for (int i = 0; i < 2; ++i) d.Pozycja(g)->Srodki().Dodaj(*u->Srodek(), *u->CenaT(), *u->CenaI(), 1);
    d.Policz();
    TKosztorys* k = Otwarte(d);
    // The resource and its price are taken from the estimate the window holds, as the request
    // below carries a bare pointer to the price and the list works on that estimate.
    TSrodek* s = k->Menedzer()->getWermat().Srodki().Srodek(1);
    TSrCena* cena = s->CenyT().GetItem(1);
    ASSERT_EQ(cena->Pozycje().GetCount(), 3);
    TZadanieOkna z;
    z.Zrodlo = k;
    // The data in the request turns the same window class from a list of errors into a list of
    // places; without data it shows the estimate's problems.
    z.Dane = TZadanieWystapien{cena, nullptr};
    QPointer<TKosztPokaz> f = Otworz<TKosztPokaz>("TKosztPokaz", z);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Caption(), "Miejsca występowania środka w kosztorysie"_cp);
    ASSERT_EQ(f->lb->count(), 3);
    for (const auto& l : f->Linie()) EXPECT_EQ(l.Tekst.find('\t'), std::string::npos);
    f->lb->setCurrentRow(2);
    f->btnPokaz->PerformClick();
    Czekaj();
    EXPECT_TRUE(odbiorca.Byl(kMsgPokazWystapienie, 3));
}

TEST_F(OknaMale, ErrorListsWithoutAnyErrorTellSoAndOpenNothing) {
    MaleKosztorysy d;
    d.PozycjaRMS(d.Grupa("1"));
    d.Policz();
    TKosztorys* k = Otwarte(d);
    TZadanieOkna z;
    z.Zrodlo = k;
    // The data asks for price errors. The window finds none, says so in a box and closes itself
    // during the opening, which is why the opener gives null.
    z.Dane = TZadanieBledowCen{TUchwytKosztorysu(*k->Menedzer()), 0};
    EXPECT_EQ(Otworz<TKosztPokaz>("TKosztPokaz", z), nullptr);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Brak błędów cenowych"_cp);
    // The estimate window's B on an estimate without problems.
    ASSERT_EQ(k->Menedzer()->getWermat().getPoziomBledow(), 0);
    EXPECT_EQ(Otworz<TKosztPokaz>("TKosztPokaz", k), nullptr);
    EXPECT_EQ(prompter.boxes.back().caption, "Brak błędów"_cp);
    EXPECT_EQ(prompter.boxes.back().text, "Brak błędów w kosztorysie"_cp);
}

TEST_F(OknaMale, OptionsChangeNothingUntilOkAndTheErrorSwitchGoesToTheOwner) {
    MaleKosztorysy d;
    d.PozycjaRMS(d.Grupa("1"));
    d.Policz();
    TKosztorys* k = Otwarte(d);
    // The switch is the reverse of the estimate window's flag: errors ignored reads as "B0", lists
    // shown as "B1". Starting from the flag set, one click has to end in the flag cleared.
    k->UstawIgnorujBledy(true);
    auto klik = [](TKosztOpcje* f, int kol, int wiersz) {
        // The click is given to the handler directly, 15 pixels right of and 5 below the cell's
        // top left corner, in the grid's own coordinates.
        const TGridRect r = f->grid->CellRect(kol, wiersz);
        f->KlikniecieSiatki(r.Left + 15, r.Top + 5);
    };
    QPointer<TKosztOpcje> f = Otworz<TKosztOpcje>("TKosztOpcje", k);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Opcje().Wiersz(TOpcjeKosztorysu::kListyBledow).Wartosc, "B0");
    klik(f, 2, TOpcjeKosztorysu::kListyBledow);
    EXPECT_EQ(f->Opcje().Wiersz(TOpcjeKosztorysu::kListyBledow).Wartosc, "B1");
    f->hb->OnCancel(nullptr);
    Czekaj();
    EXPECT_FALSE(f);
    // The click had already turned the window's copy to "B1"; cancelling drops that copy, so the
    // owner keeps its flag and no rebuild is asked for.
    EXPECT_TRUE(k->BledyIgnorowane());
    EXPECT_EQ(przebudowy, 0);

    f = Otworz<TKosztOpcje>("TKosztOpcje", k);
    ASSERT_TRUE(f);
    // The reopened window starts again from "B0", as the cancelled click left no trace; one click
    // therefore gives "B1" once more, and OK clears the owner's flag.
    klik(f, 2, TOpcjeKosztorysu::kListyBledow);
    klik(f, 2, TOpcjeKosztorysu::kCenyWlasne);
    f->hb->OnAccept(nullptr);
    Czekaj();
    EXPECT_FALSE(k->BledyIgnorowane());
    // Two options were changed but OK asks for one rebuild, not one for each.
    EXPECT_EQ(przebudowy, 1);
    f = Otworz<TKosztOpcje>("TKosztOpcje", k);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Opcje().Wiersz(TOpcjeKosztorysu::kCenyWlasne).Wartosc, "B0");
}

// The list is worked from the keyboard as by clicks: Down to an option, Space turns it over,
// Left takes "TAK", Right "NIE"; OK applies what the keys set.
TEST_F(OknaMale, OptionsTakeTheKeysOfTheSelectedRow) {
    MaleKosztorysy d;
    d.PozycjaRMS(d.Grupa("1"));
    d.Policz();
    TKosztorys* k = Otwarte(d);
    QPointer<TKosztOpcje> f = Otworz<TKosztOpcje>("TKosztOpcje", k);
    ASSERT_TRUE(f);
    f->grid->setFocus();
    auto wartosc = [&f](int w) { return f->Opcje().Wiersz(w).Wartosc; };
    // The keys below count from this row: the first Down has to land on kPodsumowania and the
    // second on kListyBledow.
    ASSERT_EQ(f->grid->Row(), TOpcjeKosztorysu::kRozwijanie);
    // Each step gives a key, the row selected after it and that row's value then. Space turns a
    // value over, while Left and Right set it: the second Right in a row leaves "B0" as it is,
    // where a toggle would give "B1".
    const struct {
        Qt::Key klawisz;
        int wiersz;
        const char* wartosc;
    } kroki[] = {
        {Qt::Key_Down, TOpcjeKosztorysu::kPodsumowania, "B1"},  {Qt::Key_Space, TOpcjeKosztorysu::kPodsumowania, "B0"},
        {Qt::Key_Space, TOpcjeKosztorysu::kPodsumowania, "B1"}, {Qt::Key_Down, TOpcjeKosztorysu::kListyBledow, "B1"},
        {Qt::Key_Right, TOpcjeKosztorysu::kListyBledow, "B0"},  {Qt::Key_Right, TOpcjeKosztorysu::kListyBledow, "B0"},
        {Qt::Key_Left, TOpcjeKosztorysu::kListyBledow, "B1"},   {Qt::Key_Right, TOpcjeKosztorysu::kListyBledow, "B0"}};
    for (const auto& krok : kroki) {
        QTest::keyClick(f->grid, krok.klawisz);
        EXPECT_EQ(f->grid->Row(), krok.wiersz) << krok.klawisz;
        EXPECT_EQ(wartosc(krok.wiersz), krok.wartosc) << krok.klawisz;
    }
    // The keys pressed on the next row must not have reached this one: two presses of Space
    // brought it back to "B1" and there it stays.
    EXPECT_EQ(wartosc(TOpcjeKosztorysu::kPodsumowania), "B1");
    f->hb->OnAccept(nullptr);
    Czekaj();
    // The last key left the error lists at "B0", which OK hands to the owner as errors ignored.
    EXPECT_TRUE(k->BledyIgnorowane());
}

TEST_F(OknaMale, CompositeTableHidesPurchaseCostsWhereThereAreNoneAndSelectsTheGroup) {
    struct {
        std::uint8_t typ;
        bool kz;
    } przypadki[] = {{TWermat2::kOfertowy, true}, {TWermat2::kInwestorski, false}, {TWermat2::kOfertowyBezKZ, false}};
    for (const auto& p : przypadki) {
        TKosztorys* k = nullptr;
        QPointer<TKosztTES> f = TabelaDwochGrup(p.typ, k);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->Tabela());
        // A hidden column is one of width 0. Column 4 holds the purchase costs, shown for the
        // first of the three estimate types and hidden for the other two.
        EXPECT_EQ(f->grid->ColWidths(4) > 0, p.kz) << int(p.typ);
        // Grid rows count from 0 and table rows from 1, hence the added 1. The row selected is the
        // one of the group named in the request.
        EXPECT_EQ(f->Tabela()->GetWiersz(f->grid->Row() + 1)->Symbol, "2");
        // Each case clears away its table, its estimate and its window before the next one opens
        // its own; the table goes first because it reads from the estimate.
        delete f.data();
        k->Menedzer()->ZamknijBezZapisu();
        delete k;
        Czekaj();
    }
}

// 1 000 pixels wide where the client area allows, but never past its right edge.
TEST_F(OknaMale, CompositeTableStaysInsideTheClientArea) {
    MaleKosztorysy d(TWermat2::kOfertowy);
    d.PozycjaRMS(d.Grupa("1"));
    d.Policz();
    TKosztorys* k = Otwarte(d);
    // A table 1 000 pixels wide opened at its owner's left edge would end at 400 + 1 000 = 1 400.
    // The checks below want it moved back inside its parent with the width kept.
    k->move(400, 0);
    TZadanieOkna z("", "1");
    z.Zrodlo = k;
    QPointer<TKosztTES> f = Otworz<TKosztTES>("TKosztTES", z);
    ASSERT_TRUE(f);
    const QWidget* obszar = f->parentWidget();
    ASSERT_TRUE(obszar);
    EXPECT_EQ(f->width(), 1000);
    EXPECT_GE(f->x(), 0);
    EXPECT_LE(f->x() + f->width(), obszar->width());
    delete f.data();
    k->Menedzer()->ZamknijBezZapisu();
    delete k;
    Czekaj();
}

// A large estimate's amounts run to millions: each value column is as wide as its widest
// amount, so that none is cut at the left.
TEST_F(OknaMale, CompositeTableColumnsHoldTheMillionsOfALargeEstimate) {
    MaleKosztorysy d(TWermat2::kOfertowy);
    TPozycja* p = d.Pozycja(d.Grupa("1"), 250000);
    d.Uzyj(p, kTypRobocizna, 1, 30);
    d.Uzyj(p, kTypMaterial, 1, 80);
    d.Uzyj(p, kTypSprzet, 1, 40, "148");
    d.Policz();
    TKosztorys* k = Otwarte(d);
    TZadanieOkna z("", "1");
    z.Zrodlo = k;
    QPointer<TKosztTES> f = Otworz<TKosztTES>("TKosztTES", z);
    ASSERT_TRUE(f);
    const TWermatTabela& t = *f->Tabela();
    const QFontMetrics fm(f->grid->font());
    bool miliony = false;
    for (int i = 1; i <= t.GetCount(); ++i)
        for (int kol = 2; kol <= 8; ++kol) {
            const std::string tekst = TekstKolumnyTES(*t.GetWiersz(i), kol);
            // Ten characters are the mark of an amount in the millions: seven digits, a decimal
            // mark and two decimals. Without this flag the width check could pass on small amounts
            // and prove nothing.
            miliony |= tekst.size() >= 10;
            // Four pixels of the column are left out of account as margin, so a text of 70 pixels
            // needs a column of at least 74.
            EXPECT_GE(f->grid->ColWidths(kol) - 4, fm.horizontalAdvance(ToQ(tekst))) << "row " << i << ": " << tekst;
        }
    EXPECT_TRUE(miliony);
    delete f.data();
    k->Menedzer()->ZamknijBezZapisu();
    delete k;
    Czekaj();
}

// The total of group 1 as the table shows it.
std::string OgolemGrupy1(const TKosztTES& f) {
    const TWermatTabela& t = *f.Tabela();
    for (int i = 1; i <= t.GetCount(); ++i)
        if (t.GetWiersz(i)->Rodzaj == TWierszTabeli::kDane && t.GetWiersz(i)->Symbol == "1")
            return t.GetWiersz(i)->TekstOgolem();
    // An empty text means that no data row has the symbol "1". The caller asserts against it
    // first, as two empty texts would compare equal.
    return {};
}

// An undo puts a new estimate object in the manager and frees the old one: the table reads
// the restored estimate (its widths too, on a resize), and goes with the estimate's close.
TEST_F(OknaMale, CompositeTableFollowsTheEstimateThroughAnUndoAndClosesWithIt) {
    TKosztorys* k = nullptr;
    QPointer<TKosztTES> f = TabelaDwochGrup(TWermat2::kOfertowy, k);
    ASSERT_TRUE(f);
    const std::string przed = OgolemGrupy1(*f);
    ASSERT_FALSE(przed.empty());
    TPozycja& p = *k->Menedzer()->getWermat().Grupy().Grupa(1)->Pozycje().GetItem(1);
    // The copy is made before the edit, so it holds the state the undo has to bring back. The
    // reference p is good only until that undo, which replaces the estimate object.
    k->Menedzer()->DodajKopie("Zmiana");
    p.UstawIlosc("020", true, 5);
    Czekaj();
    EXPECT_NE(OgolemGrupy1(*f), przed) << "an edit is followed too";

    // Kept for its address alone, to show that the undo brought a different object; it must not be
    // read through afterwards.
    const TWermat2* stary = &k->Menedzer()->getWermat();
    k->Menedzer()->Cofnij();
    ASSERT_NE(&k->Menedzer()->getWermat(), stary);
    ASSERT_EQ(f->Kosztorys(), &k->Menedzer()->getWermat());
    // The undo marks the table as out of date at once, while the new one is built later, when
    // pending work runs. Between the two the window must not draw, since the old rows belong to
    // the freed estimate.
    EXPECT_TRUE(f->Nieaktualna()) << "nothing is drawn from the old table";
    Czekaj();
    EXPECT_FALSE(f->Nieaktualna());
    EXPECT_EQ(OgolemGrupy1(*f), przed);
    EXPECT_EQ(f->Tabela()->GetWiersz(f->grid->Row() + 1)->Symbol, "2") << "the row it showed";
    // A resize works the column widths out again from the table's texts, so it would reach into
    // the old estimate if anything still pointed there.
    f->resize(f->width() - 20, f->height());
    EXPECT_GT(f->grid->ColWidths(4), 0);

    k->Menedzer()->ZamknijBezZapisu();
    // Checked with no pending work run in between: the table has to be gone by the time the close
    // returns.
    EXPECT_FALSE(f);
    delete k;
    Czekaj();
    EXPECT_EQ(bledy, 0);
}

TEST_F(OknaMale, BackupsGoFromEstimatesToTheirCopiesAndBackAndAnOpenOneIsNotRestored) {
    int pobrania = 0;
    // An empty symbol asks for the estimates that have copies, any other for the copies of that
    // estimate. The function holds the local counter by reference, so it must not be called once
    // the test has ended.
    TKosztPop::ListaKopii() = [&](const std::string& symbol) {
        ++pobrania;
        std::vector<TNetLurFileObj> w;
        auto wpis = [&](const char* s, int nr, int ile) {
            TNetLurFileObj o;
            o.Symbol = s;
            o.Numer = nr;
            o.IloscPozycji = ile;
            o.Data = "2026-12-01";
            w.push_back(o);
        };
        if (symbol.empty()) {
            wpis("XYZ00001", 1, 1);
            wpis(kSymbol, 1, 1);
            wpis(kSymbol, 2, 1);
        } else {
            wpis(kSymbol, 0, 3);
            wpis(kSymbol, 5, 2);
        }
        return w;
    };
    TKosztPop::KosztorysOtwarty() = [](const std::string&) { return true; };
    QPointer<TKosztPop> f = Otworz<TKosztPop>("TKosztPop", TZadanieOkna());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Etap(), 1);
    // Three entries with two different symbols give two rows: an estimate is listed once however
    // many copies it has.
    ASSERT_EQ(f->lb->count(), 2);
    EXPECT_EQ(f->lb->item(0)->text(), ToQ(SymbKosZKreskami(kSymbol)));
    EXPECT_EQ(f->hb->TextAccept(), "Dalej");
    f->hb->OnAccept(nullptr);
    EXPECT_EQ(f->Etap(), 2);
    ASSERT_EQ(f->Kopie().size(), 1u) << "number 0 is not offered";
    EXPECT_EQ(f->Kopie()[0].Numer, 5);
    EXPECT_EQ(f->lb->item(0)->text(), QStringLiteral("5. 2026-12-01 (2 pozycje)"));
    f->hb->OnAccept(nullptr);
    Czekaj();
    ASSERT_TRUE(f) << "an estimate open in a window is not restored";
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_NE(prompter.boxes.back().text.find("Zamknij go"), std::string::npos);
    // Cancel goes back one stage at a time: from the copies to the estimates, and from there out
    // of the window.
    f->hb->OnCancel(nullptr);
    EXPECT_EQ(f->Etap(), 1);
    // One fetch for the opening, one for the copies of the chosen estimate and one for the return
    // make three.
    EXPECT_EQ(pobrania, 3) << "cancel reloads the estimates from the store";
    f->hb->OnCancel(nullptr);
    Czekaj();
    EXPECT_FALSE(f);

    TKosztPop::ListaKopii() = [](const std::string&) { return std::vector<TNetLurFileObj>(); };
    f = Otworz<TKosztPop>("TKosztPop", TZadanieOkna());
    Czekaj();
    EXPECT_FALSE(f);
    EXPECT_EQ(prompter.boxes.back().text, "Nie znaleziono żadnych kopii zapasowych"_cp);
}

TEST_F(OknaMale, CopiedGroupsRepeatedSymbolsLiftingAndTheLastGroup) {
    MaleKosztorysy d;
    TGrupa* w1 = d.Grupa("1");
    TGrupa* w2 = d.Grupa("2");
    d.Grupa("01", w1);
    d.Grupa("01", w2);
    int dalej = 0, anuluj = 0;
    TZadanieOkna z;
    // The fixed handle refers to d's own estimate, with no manager behind it, so d has to outlive
    // the window. The two callbacks count how the window ends.
    z.Dane = TZadanieWzorca{TUchwytKosztorysu::Staly(d.k), true, [&] { ++dalej; }, [&] { ++anuluj; }};
    QPointer<TKosztWzorzec> f = Otworz<TKosztWzorzec>("TKosztWzorzec", z);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->Powtorzenia());
    EXPECT_EQ(f->hb->TextAccept(), "&Dalej");
    // Two levels of groups take 21 + 31 = 52 pixels; once the subgroups are lifted one level is
    // left and the column shrinks to 31.
    EXPECT_EQ(f->grid->ColWidths(1), 21 + 31);

    f->UsunPodzial();
    EXPECT_FALSE(f->btnUsunPodzial->isVisible());
    // Every begin of an update has been matched by its end, so the estimate is not left with its
    // recalculation held back.
    EXPECT_EQ(d.k.PoziomAktualizacji(), 0);
    EXPECT_TRUE(f->Powtorzenia()) << "the lifted subgroups share a symbol";
    // With a repeated symbol the accept text is taken away, so the user cannot go on until the
    // symbols differ.
    EXPECT_TRUE(f->hb->TextAccept().empty());
    EXPECT_EQ(f->grid->ColWidths(1), 31);

    f->grid->SetRow(0);
    EXPECT_FALSE(f->ZatwierdzSymbol("_"));
    EXPECT_TRUE(f->ZatwierdzSymbol("07"));
    EXPECT_FALSE(f->Powtorzenia());
    EXPECT_EQ(f->hb->TextAccept(), "&Dalej");
    // The row still holding "01" is looked up, as the place of the renamed group is not taken for
    // granted. Giving it "07" as well would bring the repetition back.
    f->grid->SetRow(d.k.Grupy().Grupa(1)->getSymbolPelny() == "01" ? 0 : 1);
    EXPECT_FALSE(f->ZatwierdzSymbol("07")) << "another group has it";

    f->grid->SetRow(0);
    f->Usun();
    ASSERT_EQ(d.k.Grupy().GetCount(), 1);
    f->Usun();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "To jest już ostatnia grupa !"_cp);
    EXPECT_EQ(d.k.Grupy().GetCount(), 1);

    f->hb->OnAccept(nullptr);
    Czekaj();
    EXPECT_FALSE(f);
    EXPECT_EQ(dalej, 1);
    EXPECT_EQ(anuluj, 0);
}

// The symbol editor lies over the symbol's column only, the whole symbol in sight, and leaves
// the group's name beside it uncovered: with a nested level and, lifted, with one level only
// (the narrowest column).
TEST_F(OknaMale, CopiedGroupsSymbolEditorStaysInItsColumn) {
    MaleKosztorysy d;
    d.Grupa("01", d.Grupa("1"));
    TZadanieOkna z;
    z.Dane = TZadanieWzorca{TUchwytKosztorysu::Staly(d.k), true, {}, {}};
    QPointer<TKosztWzorzec> f = Otworz<TKosztWzorzec>("TKosztWzorzec", z);
    ASSERT_TRUE(f);
    // An ASSERT inside the lambda leaves only the lambda, so the second case still runs when the
    // first one fails.
    auto wKolumnie = [&](int wiersz, const char* jak) {
        f->grid->SetRow(wiersz);
        f->Popraw();
        ASSERT_TRUE(f->ed->isVisible()) << jak;
        const TGridRect c = f->grid->CellRect(1, wiersz);
        const QRect e = f->ed->geometry();
        EXPECT_GE(e.left(), c.Left) << jak;
        // Left plus width is the first pixel past the editor; QRect::right() would give one less
        // and let the edge be judged a pixel too kindly.
        EXPECT_LE(e.left() + e.width(), c.Right) << jak << ": over the name, which starts at " << c.Right;
        const QRect tekst = f->ed->fontMetrics().boundingRect(f->ed->displayText());
        EXPECT_LE(tekst.width(), f->ed->contentsRect().width()) << jak << ": the symbol is cut";
        QTest::keyClick(f->ed, Qt::Key_Escape);
        EXPECT_FALSE(f->ed->isVisible());
    };
    wKolumnie(1, "a nested group");
    f->UsunPodzial();
    // After the lifting the former subgroup is the only row left, so it is now row 0.
    wKolumnie(0, "one level");
    f->close();
    Czekaj();
}

// Over the estimate window the list follows the window's estimate: after an undo (a new
// estimate object) it lists the restored groups, and it goes with the estimate's close.
TEST_F(OknaMale, CopiedGroupsFollowTheEstimateThroughAnUndoAndCloseWithIt) {
    MaleKosztorysy d;
    d.Grupa("1");
    d.Grupa("2");
    TKosztorys* k = Otwarte(d);
    TZadanieOkna z;
    z.Zrodlo = k;
    // The handle is made from the manager and not from one estimate object, which is what lets the
    // list find the new estimate after an undo.
    z.Dane = TZadanieWzorca{TUchwytKosztorysu(*k->Menedzer()), false, {}, {}};
    QPointer<TKosztWzorzec> f = Otworz<TKosztWzorzec>("TKosztWzorzec", z);
    ASSERT_TRUE(f);
    k->Menedzer()->DodajKopie("Usunięcie grupy"_cp);
    f->grid->SetRow(0);
    f->Usun();
    ASSERT_EQ(f->grid->RowCount(), 1);
    // The undo comes while a symbol is being typed: the rows follow once Esc drops the
    // symbol, and the window stays (the key is the editor's, not the window's cancel).
    f->Popraw();
    ASSERT_TRUE(f->ed->isVisible());
    k->Menedzer()->Cofnij();
    ASSERT_EQ(f->Kosztorys(), &k->Menedzer()->getWermat());
    Czekaj();
    // The estimate already has two groups again, but the rows wait: rebuilding them now would pull
    // the row from under the open editor.
    EXPECT_EQ(f->grid->RowCount(), 1);
    QTest::keyClick(f->ed, Qt::Key_Escape);
    Czekaj();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->ed->isVisible());
    EXPECT_EQ(f->grid->RowCount(), 2);
    k->Menedzer()->ZamknijBezZapisu();
    EXPECT_FALSE(f);
    delete k;
    Czekaj();
    EXPECT_EQ(bledy, 0);
}

TEST_F(OknaMale, RenumberingIsOneUndoStepWithinItsLimitsAndManualEditingGoesBack) {
    MaleKosztorysy d;
    TGrupa* g1 = d.Grupa("1");
    TGrupa* g2 = d.Grupa("2");
    for (TGrupa* g : {g1, g2})
        for (int i = 0; i < 3; ++i) d.Pozycja(g)->setNumer(i + 1);
    d.Policz();
    TKosztorys* k = Otwarte(d);
    // Puts the estimate window on a position of the first group, from which the dialog takes the
    // current group it names in its label and offers as the scope.
    k->Elementy().grid->SetRow(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja})));
    QPointer<TKosztPrzenum> f = Otworz<TKosztPrzenum>("TKosztPrzenum", k);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->rbGrupa->isChecked());
    EXPECT_EQ(f->rbGrupa->text(), QStringLiteral("Wszystkie pozycje w aktualnej &grupie (1)"));
    f->rbKosztorys->click();
    f->edStart->SetLiczba(9999);
    f->hb->OnAccept(nullptr);
    Czekaj();
    ASSERT_TRUE(f) << "start above 9990 is refused";
    f->edStart->SetLiczba(10);
    f->edInc->SetLiczba(101);
    f->hb->OnAccept(nullptr);
    Czekaj();
    ASSERT_TRUE(f) << "step above 100 is refused";
    // Counted after the two refusals and right before the accepted run, so the difference of one
    // belongs to the renumbering itself.
    const int kopie = k->Menedzer()->IloscKopii();
    f->edInc->SetLiczba(10);
    f->hb->OnAccept(nullptr);
    Czekaj();
    EXPECT_FALSE(f);
    TWermat2& w = k->Menedzer()->getWermat();
    std::vector<std::int32_t> numery;
    for (int i = 1; i <= w.Grupy().GetCount(); ++i)
        for (int j = 1; j <= w.Grupy().Grupa(i)->Pozycje().GetCount(); ++j)
            numery.push_back(w.Grupy().Grupa(i)->Pozycje().GetItem(j)->Numer());
    // Numbering runs on from one group to the next: start 10, step 10, so the second group begins
    // at 40 and not at 10 again.
    EXPECT_EQ(numery, (std::vector<std::int32_t>{10, 20, 30, 40, 50, 60}));
    ASSERT_EQ(k->Menedzer()->IloscKopii(), kopie + 1);
    // Copies count from 0, so the latest one is at the count less 1.
    EXPECT_EQ(k->Menedzer()->getKopia(k->Menedzer()->IloscKopii() - 1).Opis, "Przenumerowanie pozycji");

    f = Otworz<TKosztPrzenum>("TKosztPrzenum", k);
    ASSERT_TRUE(f);
    f->btnEdytuj->PerformClick();
    Czekaj();
    EXPECT_FALSE(f);
    EXPECT_TRUE(odbiorca.Byl(static_cast<int>(TKomunikat::Wiersz81F), 0));
}

// The window opens with the keyboard on the scope chosen; Alt+K and Enter right after it, with
// nothing run between them, renumber the whole estimate: the letter acts before the next key.
TEST_F(OknaMale, RenumberingStartsOnItsScopeAndTakesAnAltLetterBeforeTheNextKey) {
    MaleKosztorysy d;
    // Both positions begin with number 5. Were the Alt letter lost, the scope would stay on the
    // first group and the second position would keep its 5 instead of getting 20.
    for (const char* symbol : {"1", "2"}) d.Pozycja(d.Grupa(symbol))->setNumer(5);
    d.Policz();
    TKosztorys* k = Otwarte(d);
    k->Elementy().grid->SetRow(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja})));
    QPointer<TKosztPrzenum> f = Otworz<TKosztPrzenum>("TKosztPrzenum", k);
    ASSERT_TRUE(f);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_TRUE(f->rbGrupa->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    // The widget with the focus is asked for anew for each key, since the Alt letter may move the
    // focus to another button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Czekaj();
    EXPECT_FALSE(f);
    TGrupy& grupy = k->Menedzer()->getWermat().Grupy();
    EXPECT_EQ(grupy.Grupa(1)->Pozycje().GetItem(1)->Numer(), 10);
    EXPECT_EQ(grupy.Grupa(2)->Pozycje().GetItem(1)->Numer(), 20);
}

// A start and a step typed and left by an Alt letter or a click, not by Tab, are the ones used.
TEST_F(OknaMale, RenumberingKeepsNumbersLeftOtherwiseThanByTab) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    for (int i = 0; i < 3; ++i) d.Pozycja(g)->setNumer(i + 1);
    d.Policz();
    TKosztorys* k = Otwarte(d);
    k->Elementy().grid->SetRow(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja})));
    QPointer<TKosztPrzenum> f = Otworz<TKosztPrzenum>("TKosztPrzenum", k);
    ASSERT_TRUE(f);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Each field is entered, typed into and left by moving the focus to the other one, with the
    // focus reason of a shortcut and not of Tab. The typed digit has to replace the old number,
    // not join it.
    for (auto [pole, nastepne, tekst] : {std::tuple{f->edStart, f->edInc, "7"}, {f->edInc, f->edStart, "3"}}) {
        pole->setFocus(Qt::ShortcutFocusReason);
        Czekaj();
        QTest::keyClicks(pole, tekst);
        nastepne->setFocus(Qt::ShortcutFocusReason);
        Czekaj();
    }
    EXPECT_EQ(static_cast<int>(f->edStart->Liczba()), 7);
    EXPECT_EQ(static_cast<int>(f->edInc->Liczba()), 3);
    f->hb->OnAccept(nullptr);
    Czekaj();
    EXPECT_FALSE(f);
    TGrupa& grupa = *k->Menedzer()->getWermat().Grupy().Grupa(1);
    std::vector<std::int32_t> numery;
    for (int j = 1; j <= grupa.Pozycje().GetCount(); ++j) numery.push_back(grupa.Pozycje().GetItem(j)->Numer());
    // Start 7 and step 3 give 7, 7 + 3 and 7 + 6; a number lost on leaving its field would show
    // here as a different start or step.
    EXPECT_EQ(numery, (std::vector<std::int32_t>{7, 10, 13}));
}

}  // namespace
}  // namespace lurax
