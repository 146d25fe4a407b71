// The estimate structure viewer driven offscreen: files (whole and damaged), descriptions
// that raise, the saved text, level-wise expand and collapse, the second tree, and the
// estimate window's working copy.
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/viewer/uWermatReader.h"
#include "estimate/dialogs/viewer/uWermatReader_Model.h"
#include "platform/CodePage.h"
#include "support/LurFormFixture.h"
#include "support/ModalDriver.h"
#include "support/TempDir.h"
#include "ui/WindowFactory.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

#include <fstream>
#include <iterator>

using namespace lurax;
using namespace lurax::test;

namespace {

// An object that describes a fixed tree of lines; one marked to fail raises after its lines.
class Opis : public TWermatObj {
public:
    Opis& Dodaj(const std::string& linia) {
        dzieci.emplace_back(linia, std::make_unique<Opis>());
        return *dzieci.back().second;
    }
    void OpiszPola(void* node, const TOpisCallback& callback) override {
        for (auto& [linia, d] : dzieci) callback(node, linia, d->dzieci.empty() && !d->zepsuty ? nullptr : d.get());
        if (zepsuty) throw EWermatError("zepsuty opis");
    }
    std::vector<std::pair<std::string, std::unique_ptr<Opis>>> dzieci;
    bool zepsuty = false;
};

// The root with two children of one child each, and a third child without any.
void DwaPoziomy(Opis& o) {
    o.Dodaj("A").Dodaj("a1");
    o.Dodaj("B").Dodaj("b1");
    o.Dodaj("C");
}

void MaleKosztorysy(TWermat2& k) {
    k.setTypKosztorysu(TWermat2::kTradycyjny);
    k.setTypJednostek(0);
    for (const char* symbol : {"1", "2", "3"}) {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol(symbol);
        g->setNazwa(std::string("Grupa ") + symbol);
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 2);
        p->setNazwa("Pozycja " + std::string(symbol));
    }
}

std::string Bajty(const std::string& plik) {
    std::ifstream f(plik, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Every node a model answers, walked through its own index and parent answers, in the
// viewer's text form.
std::string TekstModelu(const QAbstractItemModel& m, const QModelIndex& rodzic = {}, int glebokosc = 0) {
    std::string t;
    for (int i = 0; i < m.rowCount(rodzic); ++i) {
        const QModelIndex w = m.index(i, 0, rodzic);
        EXPECT_EQ(m.parent(w), rodzic);
        t += std::string(static_cast<size_t>(glebokosc), ' ') + FromQ(m.data(w).toString()) + "\n";
        t += TekstModelu(m, w, glebokosc + 1);
    }
    return t;
}

class WermatReader : public LurFormFixture {
protected:
    void SetUp() override {
        LurFormFixture::SetUp();
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                bledy.push_back(x.what());
            }
        });
        staryTmp = KatalogTmp;
        KatalogTmp = folder.Path() + "/";
        RejestrujOknaPodgladuKosztorysu();
        // Alt+letter keys reach the buttons of the active window only.
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    void TearDown() override {
        FlushDeletes();
        UslugiWermatReader() = {};
        WindowFactory().Wyrejestruj("TWermatReader");
        KatalogTmp = staryTmp;
        LurApplication::SetExceptionHandler({});
        LurFormFixture::TearDown();
    }
    TWermatReader* Otworz(TZadanieOkna z) {
        auto* w = dynamic_cast<TWermatReader*>(WindowFactory().Klasa("TWermatReader")->Utworz(z));
        QCoreApplication::processEvents();
        return w;
    }
    TWermatReader* Pokaz(TWermatObj& o) {
        TWermatReader* w = Show(Make<TWermatReader>());
        w->Pokaz(o, "test");
        return w;
    }
    std::string ZapiszDomyslny(TWermatReader* w, const std::string& nazwa = {}) {
        WhenModal<TXEdytuj>([nazwa](TXEdytuj* d) {
            EXPECT_EQ(d->lbl->text(), "Nazwa pliku:");
            if (!nazwa.empty()) d->edit->SetText(nazwa);
            QTest::keyClick(d->edit, Qt::Key_Return);
        });
        ModalGuard guard;
        Click(w->btnZapisz);
        return Bajty(folder / (nazwa.empty() ? "WermatReader.out" : nazwa));
    }

    TempDir folder;
    std::string staryTmp;
    std::vector<std::string> bledy;
};

TEST_F(WermatReader, FileIsShownAsTheEngineDescribesIt) {
    TWermat2 k;
    MaleKosztorysy(k);
    const std::string plik = folder / "k.lur";
    k.ZapiszDoPliku(plik);

    TWermatReader* w = Otworz(TZadanieOkna({}, {}, plik));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(bledy.empty()) << bledy.front();
    EXPECT_EQ(w->Caption(), "WermatReader - " + plik);
    EXPECT_FALSE(w->lblBledy->isVisible());
    EXPECT_EQ(w->width(), 600);
    EXPECT_EQ(w->MinWidth(), 500);
    EXPECT_EQ(w->MinHeight(), 200);
    // The root expanded one level and selected; the lines are the engine's own.
    const QModelIndex korzen = w->Model()->index(0, 0);
    EXPECT_EQ(w->tree->currentIndex(), korzen);
    EXPECT_TRUE(w->tree->isExpanded(korzen));
    EXPECT_FALSE(w->tree->isExpanded(w->Model()->index(0, 0, korzen)));
    TDrzewoWermata d;
    d.PokazPlik(plik);
    EXPECT_EQ(TekstModelu(*w->Model()), d.Tekst());
    EXPECT_NE(d.Tekst().find("Pozycja 3"), std::string::npos);
    // A name the engine gives (not a text of the file) keeps its Polish letter too.
    EXPECT_NE(d.Tekst().find("KalkTypWydr = "_cp + "Pełny"_cp + "\n"), std::string::npos);
}

TEST_F(WermatReader, DamagedFileShowsTheErrorAndTheTreeOfWhatWasRead) {
    TWermat2 k;
    MaleKosztorysy(k);
    const std::string plik = folder / "k.lur";
    k.ZapiszDoPliku(plik);
    // The tag of the second item's coefficients no longer matches its class.
    std::string b = Bajty(plik);
    const std::string tag = "\x05*WSP*";
    std::vector<size_t> tagi;
    for (size_t p = b.find(tag); p != std::string::npos; p = b.find(tag, p + 1)) tagi.push_back(p);
    ASSERT_EQ(tagi.size(), 3u);
    b[tagi[1] + 2] = '!';
    std::ofstream(plik, std::ios::binary | std::ios::trunc) << b;
    TWermat2 sprawdz;
    ASSERT_THROW(sprawdz.WczytajZPliku(plik, true), EWermatReadError);

    TWermatReader* w = Otworz(TZadanieOkna({}, {}, plik));
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(bledy.empty());
    EXPECT_EQ(bledy.front(), "Plik jest uszkodzony !");
    const std::string tekst = TekstModelu(*w->Model());
    EXPECT_EQ(tekst.substr(0, 8), "WERMAT:\n");
    EXPECT_GT(w->Model()->rowCount(w->Model()->index(0, 0)), 3);
    EXPECT_NE(tekst.find("Grupa 1"), std::string::npos);
}

TEST_F(WermatReader, DescriptionThatRaisesGivesAMarkedNodeAndTheCount) {
    Opis o;
    Opis& a = o.Dodaj("A");
    a.Dodaj("a1");
    a.zepsuty = true;
    o.Dodaj("B").Dodaj("b1");
    TWermatReader* w = Pokaz(o);
    EXPECT_EQ(w->LiczbaBledow(), 1);
    EXPECT_TRUE(w->lblBledy->isVisible());
    EXPECT_EQ(FromQ(w->lblBledy->text()), "BŁĘDY: 1"_cp);
    EXPECT_EQ(TekstModelu(*w->Model()), "WERMAT:\n A\n  a1\n  ###EWermatError### zepsuty opis\n B\n  b1\n");
    EXPECT_EQ(w->Caption(), "WermatReader - test");

    // A display without errors hides the count again.
    Opis czysty;
    DwaPoziomy(czysty);
    w->Pokaz(czysty, "x");
    EXPECT_FALSE(w->lblBledy->isVisible());
}

TEST_F(WermatReader, SavedTextHasOneBlankPerLevel) {
    Opis o;
    o.Dodaj("A").Dodaj("a1");
    o.Dodaj("B").Dodaj(NaKodWewn("Nazwa = \"Ilość – żółć\""_cp));
    TWermatReader* w = Pokaz(o);
    // Polish letters go into the text file as UTF-8, as every editor here reads them.
    const std::string oczekiwany = "WERMAT:\n A\n  a1\n B\n  Nazwa = \"Ilość – żółć\"\n";
    // The default name in the temporary folder; a bare name lands there too.
    EXPECT_EQ(ZapiszDomyslny(w), oczekiwany);
    EXPECT_EQ(ZapiszDomyslny(w, "drzewo.txt"), oczekiwany);
    EXPECT_TRUE(bledy.empty());
    // Only the two files: no temporary name stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);

    // A folder that does not exist: the file error reaches the error handler.
    ZapiszDomyslny(w, "brak/drzewo.txt");
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Cannot create file"), std::string::npos) << bledy[0];
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST_F(WermatReader, KeyFlipsEveryBranchOfTheSelectedLevel) {
    Opis o;
    DwaPoziomy(o);
    TWermatReader* w = Pokaz(o);
    const QModelIndex korzen = w->Model()->index(0, 0);
    const QModelIndex a = w->Model()->index(0, 0, korzen), b = w->Model()->index(1, 0, korzen);
    w->tree->setFocus();
    w->tree->setCurrentIndex(b);
    QTest::keyClick(w->tree, Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(w->tree->isExpanded(a));
    EXPECT_TRUE(w->tree->isExpanded(b));
    EXPECT_TRUE(w->tree->isExpanded(korzen));  // another level stays as it was
    QTest::keyClick(w->tree, Qt::Key_Z, Qt::AltModifier);
    EXPECT_FALSE(w->tree->isExpanded(a));
    EXPECT_FALSE(w->tree->isExpanded(b));
    // A node without children changes nothing.
    w->tree->setCurrentIndex(w->Model()->index(2, 0, korzen));
    QTest::keyClick(w->tree, Qt::Key_Z, Qt::AltModifier);
    EXPECT_FALSE(w->tree->isExpanded(a));
}

TEST_F(WermatReader, SecondTreeHoldsACopyBesideTheFirst) {
    Opis o;
    DwaPoziomy(o);
    TWermatReader* w = Pokaz(o);
    const int szerokosc = w->tree->width();
    QTest::keyClick(w->tree, Qt::Key_D, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->btnDrugie->isVisible());
    ASSERT_TRUE(w->tree2->isVisible());
    EXPECT_NEAR(w->tree2->width(), szerokosc / 2, w->Splitter1->handleWidth() + 1);
    EXPECT_EQ(TekstModelu(*w->Model2()), TekstModelu(*w->Model()));
    EXPECT_TRUE(w->tree2->isExpanded(w->Model2()->index(0, 0)));

    // The key acts in the tree that has the focus.
    const QModelIndex a2 = w->Model2()->index(0, 0, w->Model2()->index(0, 0));
    w->tree2->setFocus();
    w->tree2->setCurrentIndex(a2);
    QTest::keyClick(w->tree2, Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(w->tree2->isExpanded(a2));
    EXPECT_FALSE(w->tree->isExpanded(w->Model()->index(0, 0, w->Model()->index(0, 0))));

    // The copy stays when the first tree shows another estimate.
    Opis inny;
    inny.Dodaj("X");
    w->Pokaz(inny, "inny");
    EXPECT_EQ(TekstModelu(*w->Model()), "WERMAT:\n X\n");
    EXPECT_EQ(TekstModelu(*w->Model2()), "WERMAT:\n A\n  a1\n B\n  b1\n C\n");
}

TEST_F(WermatReader, EstimateWindowShowsItsWorkingCopyElseItsEstimate) {
    TWermat2 k;
    MaleKosztorysy(k);
    const std::string plik = folder / "k.lur";
    k.ZapiszDoPliku(plik);
    TProbeForm* okno = Show(Make<TProbeForm>());
    okno->SetCaption("Kosztorys ABC");
    TZadanieOkna z;
    z.Zrodlo = okno;
    // Without the estimate windows' service, or for a window without an estimate, the
    // viewer answers none and the main window asks for a file.
    EXPECT_EQ(Otworz(z), nullptr);
    TWermatMgr mgr;
    UslugiWermatReader().Menedzer = [&](TLurForm* f) { return f == okno ? &mgr : nullptr; };
    EXPECT_EQ(Otworz(z), nullptr);

    mgr.OtworzZPliku(plik);
    TWermatReader* w = Otworz(z);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "WermatReader - Kosztorys ABC (Wermat)");
    EXPECT_NE(w->Owner(), okno);  // the main window's window, not the estimate's sub-window
    mgr.UtworzWermatTymczasowy();
    mgr.getWermatTymczasowy().Grupy().DodajNowa()->setNazwa("Tylko w kopii");
    w = Otworz(z);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "WermatReader - Kosztorys ABC (WermatTemp)");
    EXPECT_NE(TekstModelu(*w->Model()).find("Tylko w kopii"), std::string::npos);
    EXPECT_TRUE(bledy.empty()) << bledy.front();
}

}  // namespace
