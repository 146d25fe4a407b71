// The estimate list window against the reference service: F7 in the estimate window copies
// estimates in from the account through the confirmation grid (an existing target red, a
// wrong symbol refused, Esc back to the marked tree, an overwrite kept as the store's backup)
// and the estimate window lists the store again; a folder of estimate files is listed after
// no zipped ones; a folder of zipped estimates is copied in and its archives deleted on the
// T-A-K answer; choosing an estimate for another window; names edited and deleted; the DOS
// conversion through the DOS edition's converter.
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztWykaz.h"
#include "estimate/qt/uKosztorys.h"

#include "catalogs/dbase/DbfTable.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Katalogi.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "engine/net/PlikLuz.h"
#include "estimate/qt/kostree/KosTree.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "support/NetTestSupport.h"
#include "support/OknaKosztorysuTestu.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/StaryWermat.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"
#include "ui/HintBar.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace lurax {
namespace {

namespace fs = std::filesystem;

// The kind-of-works text carries the symbol, so an estimate's content can be told apart from the
// symbol it is stored under: once SZK01001 is copied over SZK01002, the field read from SZK01002
// is "Roboty SZK01001".
void ZapiszWSerwisie(const std::string& symbol) {
    TWermat2 k(symbol);
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Szkola");
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Sala");
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty " + symbol);
    k.ZapiszDoSieci(symbol, false);
}

// Loads the estimate into a fresh object from the service, so a test checks what was really stored
// and not what a window still holds in memory.
std::string Roboty(const std::string& symbol) {
    TWermat2 k(symbol);
    k.WczytajZSieci(symbol, true);
    return k.Nazwy().getPole(TNazwyKoszt::kRodzajRobot);
}

// Returns the first visible window of type T that is not being destroyed, or nullptr. Tests also
// use the nullptr to show that a window has closed, which is why one on its way out must not count
// even while Qt still lists it.
template <class T>
T* Okno() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = dynamic_cast<T*>(w); t && !t->Destroying() && t->isVisible()) return t;
    return nullptr;
}

// The hooks set in SetUp tie the window to this object: the remembered source folder is read from
// and written to `folder`, and a finished choice lands in `wybrane`. A test sets `folder` before
// opening the window and can compare it afterwards.
class KosztWykazOkno : public test::NetClientTest {
protected:
    // The order matters: the hooks are emptied before they are set, and the login comes before the
    // two estimates are saved, because they go to the service. A failed login ends SetUp here and
    // the test body is not run.
    void SetUp() override {
        NetClientTest::SetUp();
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/KAL1/";
        KatalogTmp = tmp.Path() + "/";
        fs::create_directories(KatalogDanych);
        ASSERT_TRUE(test::ZalogujDoSerwisu(service, "Ola", "haslo-Ola"));
        TMyIniFile ini;
        DomyslnePoziomyCenT().WczytajDomyslne(ini);
        DomyslnePoziomyCenI().WczytajDomyslne(ini);
        RejestrujOknaKosztorysu();
        UslugiKosztorysu() = {};
        UslugiWykazu() = {};
        UslugiWykazu().KatDokopKoszt = [this] { return folder; };
        UslugiWykazu().UstawKatDokopKoszt = [this](const std::string& k) { folder = k; };
        // These two estimates are the whole content of the account at the start of each test; a
        // target of either symbol therefore already exists, while SZK01003 is free.
        ZapiszWSerwisie("SZK01001");
        ZapiszWSerwisie("SZK01002");
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->setObjectName("MainForm");  // the owner of windows opened without a caller
        host->show();
    }
    // The windows are closed and their owner destroyed before the stores are unset and the client
    // is closed, so no window outlives what it works on.
    void TearDown() override {
        oknaKosztorysu.Zamknij();
        host.reset();  // the windows go with their owner
        UstawWermatStore(nullptr);
        UstawMagazynKosztorysow(nullptr);
        // The hooks capture this fixture object, so they are dropped before it is destroyed.
        UslugiWykazu() = {};
        ZamknijKlienta();
        NetClientTest::TearDown();
        ResetProgramState();
    }
    // Runs the event queue many times because handling one event can post another. It counts
    // rounds, not time: it does not wait for a timer that falls due later.
    static void Czekaj(int razy = 30) {
        for (int i = 0; i < razy; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Opens the window through the factory with a request, where `tryb` names the mode. Events are
    // run before it returns, so whatever the window posts to itself on opening has been handled by
    // then.
    TKosztWykaz* Otworz(const std::string& tryb, TLurForm* zrodlo = nullptr) {
        TZadanieOkna z(tryb);
        z.Zrodlo = zrodlo;
        z.PoWyborze = [this](const std::vector<std::string>& p) { wybrane = p; };
        auto* w = dynamic_cast<TKosztWykaz*>(WindowFactory().Klasa("TKosztWykaz")->Utworz(z));
        Czekaj();
        return w;
    }
    // Gives the widget the focus first, then sends the key and lets its effects finish. The widget
    // is not touched after the events are run, since the key may have closed its window.
    static void Klawisz(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key), mods);
        Czekaj();
    }
    // Replaces the text of the field being edited; the grid editor must already be open. The
    // assertion leaves only this helper, so the calling test goes on after a failure.
    static void Pisz(TKosztWykaz* w, const std::string& tekst) {
        TCustomLurEdit* ed = w->gridedit->FieldEditor();
        ASSERT_NE(ed, nullptr);
        ed->selectAll();
        QTest::keyClicks(ed, QString::fromStdString(tekst));
        // A full symbol leaves the field by itself; a short one needs Enter.
        if (w->gridedit->Editing()) QTest::keyClick(ed, Qt::Key_Return);
        Czekaj();
    }
    // Whether the target cell of a row shows any red text.
    static bool Czerwony(TKosztWykaz* w, int row) {
        // Judges the painted pixels and not the row's flag, so the tests check the flag and its
        // colour separately.
        const TGridRect r = w->grid->CellRect(TKosztWykaz::kCel, row);
        const QImage img =
            w->grid->viewport()->grab(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top)).toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Pure red (255,0,0) and maroon (128,0,0) both pass, while white fails on its
                // green and blue and black on its red. One matching pixel is enough.
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 100 && c.green() < 60 && c.blue() < 60) return true;  // red, or maroon when selected
            }
        return false;
    }

    test::TServiceProcess service;
    // The program's data folder lies under `tmp`, while the files to copy in lie in `zrodlo`; they
    // are kept apart because the window refuses the program's own data folder as a source.
    test::TempDir tmp, zrodlo;
    test::ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
    test::OknaKosztorysuTestu oknaKosztorysu;
    std::string folder = "C:\\";
    // Stays empty until the window calls back with the chosen symbols.
    std::vector<std::string> wybrane;
};

TEST_F(KosztWykazOkno, F7CopiesFromTheAccountThroughTheConfirmationGrid) {
    QPointer<TKosztorys> okno = oknaKosztorysu.Utworz(host.get());
    okno->show();
    Czekaj();
    ASSERT_EQ(okno->Tryb(), kTrybWybor);
    // The key goes to the estimate window's tree, which returns nothing, so the list window it
    // opens has to be looked up by type.
    Klawisz(okno->Elementy().kostree, Qt::Key_F7);
    TKosztWykaz* w = Okno<TKosztWykaz>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tryb(), kWykazDokopiowanie);
    EXPECT_EQ(w->Caption(), "Dokopiowanie kosztorysów"_cp);
    EXPECT_TRUE(w->edKatDokop->hasFocus());  // "C:\" names no drive here: nothing listed
    EXPECT_EQ(w->hb->TextCenter(), "NIE ZNALEZIONO KOSZTORYSÓW W PODANYM KATALOGU !"_cp);

    w->rbDokopNET->click();
    Czekaj();
    ASSERT_NE(w->tree->ZnajdzSymbol("SZK01001"), nullptr);
    w->tree->Wybierz(w->tree->ZnajdzSymbol("SZK01001"));
    Klawisz(w->tree, Qt::Key_Return);
    ASSERT_TRUE(w->Potwierdzenie());
    ASSERT_EQ(w->Wiersze.size(), 1u);
    // The account is both the source and the destination here, so an estimate offered under its
    // own symbol already exists there and its row starts red.
    EXPECT_TRUE(w->Wiersze[0].Istnieje);
    EXPECT_TRUE(Czerwony(w, 0));
    EXPECT_TRUE(w->pGoraGrid->isVisible());

    // A symbol that is not one keeps the editor on its field with the message.
    Klawisz(w->grid, Qt::Key_Return);
    ASSERT_TRUE(w->gridedit->Editing());
    EXPECT_EQ(w->hb->TextCenter(), "Podaj 8-cyfrowy symbol kosztorysu");
    // Three characters do not fill the field, so the helper presses Enter itself and the refusal
    // is what keeps the editor open.
    Pisz(w, "SZK");
    EXPECT_TRUE(w->gridedit->Editing());
    EXPECT_EQ(w->gridedit->ActiveField, TKosztWykaz::kCel);
    ASSERT_NE(w->gridedit->FieldEditor()->CurrentPopup(), nullptr);
    EXPECT_EQ(w->gridedit->FieldEditor()->CurrentPopup()->Lines(),
              std::vector<std::string>{"Podaj 8-znakowy symbol kosztorysu !"});
    // The same cancel handler works by state: this call only ends the edit and leaves the
    // confirmation grid, and the next call leaves the grid for the tree.
    w->hbCancel(nullptr);
    Czekaj();
    EXPECT_FALSE(w->gridedit->Editing());

    // Esc in the confirmation goes back to the tree with its marks.
    w->hbCancel(nullptr);
    Czekaj();
    EXPECT_FALSE(w->Potwierdzenie());
    EXPECT_TRUE(w->tree->isVisible());
    EXPECT_TRUE(w->tree->ZnajdzSymbol("SZK01001")->Zaznaczony);

    // The tree's "Dalej" answers Alt+D as it does Enter.
    EXPECT_EQ(w->hb->TextAccept(), "Dalej");
    Klawisz(w->tree, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(w->Potwierdzenie());
    Klawisz(w->grid, Qt::Key_Return);
    Pisz(w, "SZK01003");
    EXPECT_FALSE(w->gridedit->Editing());
    // The eight typed characters are kept with dashes after the third and the fifth: SZK01003
    // becomes SZK-01-003. No such estimate is stored, so the row loses its red.
    EXPECT_EQ(w->Wiersze[0].Cel, "SZK-01-003");
    EXPECT_FALSE(w->Wiersze[0].Istnieje);
    EXPECT_FALSE(Czerwony(w, 0));
    Klawisz(w->grid, Qt::Key_Return);
    Pisz(w, "SZK01002");
    EXPECT_TRUE(w->Wiersze[0].Istnieje);
    EXPECT_TRUE(Czerwony(w, 0));

    // Answers are taken in the order the boxes appear, the overwrite question and then the closing
    // message. They are set before the key because the boxes are answered while it is being
    // handled.
    prompter.answers = {mrTak, mrOk};
    Klawisz(w->grid, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text, "Kosztorys SZK-01-002 już istnieje.\rCzy mam go pokryć ?"_cp);
    EXPECT_EQ(prompter.boxes[1].text, "Dokopiowanie wybranych (1) kosztorysów zostało ukończone."_cp);
    EXPECT_EQ(Okno<TKosztWykaz>(), nullptr);
    EXPECT_EQ(Roboty("SZK01002"), "Roboty SZK01001");
    EXPECT_GE(ListaPlikowPop("SZK01002")->Count(), 1);  // the overwritten estimate kept as a backup
    EXPECT_EQ(okno->Tryb(), kTrybWybor);
    EXPECT_NE(okno->Elementy().kostree->ZnajdzSymbol("SZK01002"), nullptr);
}

TEST_F(KosztWykazOkno, FolderSourcesZippedFirstThenEstimateFiles) {
    {
        // This estimate exists only as a file, so its text "Z pliku" found in the store later
        // proves that the content came through the folder. The block ends the object before the
        // file is moved.
        TWermat2 k("PLK01001");
        k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Z pliku");
        k.ZapiszDoPliku(zrodlo.Path() + "/PLK01001.LUR");
    }
    folder = zrodlo.Path() + "/";
    TKosztWykaz* w = Otworz("Dokopiowanie");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tree->Typ(), TKosTreeType::kttLurax2001);
    ASSERT_NE(w->tree->ZnajdzSymbol("PLK01001"), nullptr);
    EXPECT_TRUE(w->tree->hasFocus());
    // The list stands on its first estimate: Enter takes it without an arrow key first.
    EXPECT_EQ(w->tree->GetSymbol(), "PLK01001");

    // The file leaves the source folder under a new symbol and only its archive goes back in.
    // PLK01002 in the tree can then come only from a second listing, not from the first.
    fs::rename(zrodlo.Path() + "/PLK01001.LUR", tmp.Path() + "/PLK01002.LUR");
    SpakujPlikLuz(tmp.Path() + "/PLK01002.LUR", zrodlo.Path() + "/PLK01002.LUZ");
    // The folder typed again and accepted is listed again, now as zipped estimates.
    Klawisz(w->tree, Qt::Key_Escape);
    EXPECT_TRUE(w->edKatDokop->hasFocus());
    // Typed without the closing slash, which the window adds before it stores the folder.
    w->edKatDokop->SetText(zrodlo.Path());
    Klawisz(w->edKatDokop, Qt::Key_Return);
    EXPECT_EQ(folder, zrodlo.Path() + "/");
    EXPECT_EQ(w->tree->Typ(), TKosTreeType::kttLurax2001zip);
    EXPECT_EQ(w->tree->GetSymbol(), "PLK01002");
    Klawisz(w->tree, Qt::Key_Return);
    ASSERT_TRUE(w->Potwierdzenie());
    // This answers the question about deleting the archives. PLK01002 is not in the store yet, so
    // no overwrite question comes up to take the answer first.
    prompter.answers = {mrTak};
    w->hbAccept(nullptr);
    Czekaj();
    EXPECT_EQ(Roboty("PLK01002"), "Z pliku");
    EXPECT_FALSE(fs::exists(zrodlo.Path() + "/PLK01002.LUZ"));
    EXPECT_EQ(Okno<TKosztWykaz>(), nullptr);
}

// Without a red row the bar over the grid and its "Popraw" button are hidden: Enter and a
// double click still correct the chosen row's symbol, as the hint bar says.
TEST_F(KosztWykazOkno, EnterCorrectsTheSymbolWithNoRowRed) {
    // Written to a file and not to the store, so its symbol is free as a target and the row is not
    // red.
    TWermat2("PLK01001").ZapiszDoPliku(zrodlo.Path() + "/PLK01001.LUR");
    folder = zrodlo.Path() + "/";
    TKosztWykaz* w = Otworz("Dokopiowanie");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->tree->GetSymbol(), "PLK01001");
    Klawisz(w->tree, Qt::Key_Return);
    ASSERT_TRUE(w->Potwierdzenie());
    ASSERT_FALSE(w->Wiersze[0].Istnieje);
    EXPECT_FALSE(w->pGoraGrid->isVisible());
    EXPECT_EQ(w->hb->TextCenter(), "ENTER - Poprawienie symbolu    ALT+D - Dalej");

    Klawisz(w->grid, Qt::Key_Return);
    ASSERT_TRUE(w->gridedit->Editing());
    Pisz(w, "PLK01005");
    EXPECT_FALSE(w->gridedit->Editing());
    EXPECT_EQ(w->Wiersze[0].Cel, "PLK-01-005");

    // The cell's rectangle is in viewport coordinates, so the double click is sent to the
    // viewport, five pixels inside the cell's corner.
    const TGridRect r = w->grid->CellRect(TKosztWykaz::kCel, 0);
    QTest::mouseDClick(w->grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 5, r.Top + 5));
    Czekaj();
    EXPECT_TRUE(w->gridedit->Editing());
}

TEST_F(KosztWykazOkno, FolderChecksRefuseTheProgramsOwnFolder) {
    TKosztWykaz* w = Otworz("Dokopiowanie");
    ASSERT_NE(w, nullptr);
    // SetUp created this folder on disk, so the refusal is due to whose folder it is and not to
    // its being missing.
    w->edKatDokop->SetText(KatalogDanych);
    Klawisz(w->edKatDokop, Qt::Key_Return);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błąd !"_cp);
    EXPECT_TRUE(w->tree->IsEmpty());
    // A refused folder is not remembered: the setting still has its starting value.
    EXPECT_EQ(folder, "C:\\");
}

TEST_F(KosztWykazOkno, ChoosingEnterOnABuildingGoesDownAndOnAnEstimateCallsBack) {
    TKosztWykaz* w = Otworz("Wybor");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Wybór kosztorysu"_cp);
    // Each Enter goes one level down, from SZK to SZK01 to SZK01001, and only the third, pressed
    // on an estimate, makes the choice.
    w->tree->Wybierz(w->tree->ZnajdzSymbol("SZK"));
    Klawisz(w->tree, Qt::Key_Return);
    EXPECT_EQ(w->tree->GetSymbol(), "SZK01");
    Klawisz(w->tree, Qt::Key_Return);
    EXPECT_EQ(w->tree->GetSymbol(), "SZK01001");
    EXPECT_TRUE(wybrane.empty());
    Klawisz(w->tree, Qt::Key_Return);
    EXPECT_EQ(wybrane, std::vector<std::string>{"SZK01001"});
    EXPECT_EQ(Okno<TKosztWykaz>(), nullptr);
}

TEST_F(KosztWykazOkno, NamesAreEditedAndMarkedNamesDeleted) {
    // The window is created here and not by Otworz, which runs the events before returning: the
    // hooks below must be in place before the first event is handled.
    TZadanieOkna z("Nazwy");
    auto* w = dynamic_cast<TKosztWykaz*>(WindowFactory().Klasa("TKosztWykaz")->Utworz(z));
    ASSERT_NE(w, nullptr);
    std::vector<std::string> zapisane, usuniete;
    w->OtworzSlownik = [] {};
    // Records the level number, symbol and name in one string, so renaming SZK at level 1 gives
    // "1SZK=NOWA SZKOLA".
    w->ZapiszNazwe = [&](const std::string& s, int r, const std::string& n) {
        zapisane.push_back(std::to_string(r) + s + "=" + n);
    };
    w->UsunNazwe = [&](int r, const std::string& s) { usuniete.push_back(std::to_string(r) + s); };
    Czekaj();
    EXPECT_EQ(w->Caption(), "Wykaz Nazw Kosztorysowych");
    w->tree->Wybierz(w->tree->ZnajdzSymbol("SZK"));
    Klawisz(w->tree, Qt::Key_Return);
    ASSERT_TRUE(w->EdycjaNazwy());
    EXPECT_EQ(w->hb->TextCenter(), "Podaj nazwę budowy"_cp);
    w->edit->selectAll();
    // Typed in lower case; both the saved name and the one shown in the tree come out in upper
    // case.
    QTest::keyClicks(w->edit, "nowa szkola");
    QTest::keyClick(w->edit, Qt::Key_Return);
    Czekaj();
    EXPECT_FALSE(w->EdycjaNazwy());
    EXPECT_EQ(zapisane, std::vector<std::string>{"1SZK=NOWA SZKOLA"});
    EXPECT_EQ(w->tree->ZnajdzSymbol("SZK")->Wezel->GetNazwa(), "NOWA SZKOLA");

    // F8 switches the tree to marking, and Enter then deletes the marked names where before it
    // opened the name for editing. With nothing marked it only shows a message and marking stays
    // on.
    Klawisz(w->tree, Qt::Key_F8);
    ASSERT_TRUE(w->tree->Zaznaczanie);
    Klawisz(w->tree, Qt::Key_Return);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Brak zaznaczonych pozycji");
    w->tree->Dane().UstawZaznaczenie(w->tree->ZnajdzSymbol("SZK01"), true);
    prompter.answers = {mrTak};
    Klawisz(w->tree, Qt::Key_Return);
    // The box about nothing being marked is still in the list, so the question is the last one and
    // not the first.
    EXPECT_EQ(prompter.boxes.back().text, "Czy na pewno usunąć zaznaczone nazwy ?"_cp);
    EXPECT_EQ(usuniete, std::vector<std::string>{"3SZK01"});
    EXPECT_FALSE(w->tree->Zaznaczanie);
    // The deletion has already ended the marking, so this Esc closes the window.
    Klawisz(w->tree, Qt::Key_Escape);
    EXPECT_EQ(Okno<TKosztWykaz>(), nullptr);
}

// The DOS edition's data folder: its bill of quantities lists "DOS01001"; the stand-in
// converter of the fixtures turns it into the first-generation table "zrodlo.dbf".
class KonwersjaDOSOkno : public KosztWykazOkno {
protected:
    // The base SetUp runs first because it empties the list window's hooks; the DOS hooks set
    // before it would be lost.
    void SetUp() override {
        KosztWykazOkno::SetUp();
        // Creates a table with a single record. The values are set by position, so `pola` needs at
        // least two fields, both of characters.
        auto tabela = [](const std::string& plik, std::vector<dbase::FieldDescriptor> pola, std::string w0,
                         std::string w1) {
            auto t = dbase::Table::Create(plik, std::move(pola));
            dbase::Record r = t->NewRecord();
            r.SetString(0, w0);
            r.SetString(1, w1);
            t->Append(r);
        };
        // The bill of quantities and the dictionary carry the same symbol, DOS01001; the second
        // table gives it the name "Dach".
        tabela(dos / "PRZED.DBF", {dbase::CharField("SYM_KAL", 8), dbase::CharField("ILOSC", 5)}, "DOS01001", "1");
        tabela(dos / "SLOWNIK.DBF", {dbase::CharField("SYM", 10), dbase::CharField("NAZ", 60)}, "DOS01001", "Dach");
        test::ZapiszStaryWermat(
            dos.Path(), "zrodlo",
            {test::W(" 0", 0, 0, "T", "TradTTT"), test::W(" 01", 0, 61), test::W(" 02", 0, 62), test::W(" 03", 0, 1),
             test::W(" 04", 0, 2), test::W(" 05", 0, 3, "", "Roboty z DOSa")});
        // On a case-sensitive file system the two spellings are different files, and the
        // converter's table goes by the lower-case one.
        fs::rename(dos / "zrodlo.DBF", dos / "zrodlo.dbf");
        dos.Write("tryb", "ok");
        UslugiWykazu().KatalogLurDOS = [this] { return dos.Path() + "/brak/"; };
        // The path is read from `konwerter` at each call, so a test can change the converter after
        // SetUp.
        UslugiWykazu().KonwerterDOS = [this] { return konwerter; };
    }
    // The window in the DOS mode, the folder typed (the one proposed does not exist), its
    // settings read as the DOS edition keeps them.
    TKosztWykaz* OtworzDOS() {
        TKosztWykaz* w = Otworz("KonwersjaDOS");
        if (!w) return nullptr;
        EXPECT_EQ(w->Tryb(), kWykazKonwersjaDOS);
        EXPECT_EQ(w->edKatalog->Text(), dos.Path() + "/brak/");
        // Set before the folder is accepted, because the Enter below is what makes the window read
        // the settings and list the estimates.
        w->tree->Zrodla().UstawieniaDOS = [this](const std::string&, std::vector<std::string>& linie) {
            linie = {dos.Path() + "/", "", dos.Path() + "/", ""};
            return true;
        };
        w->edKatalog->SetText(dos.Path());
        Klawisz(w->edKatalog, Qt::Key_Return);
        return w;
    }
    // Takes DOS01001 from the tree to the confirmation grid and accepts it with Alt+D. The folder
    // must already be listed. An assertion failing here does not stop the caller, which goes on to
    // check the boxes.
    void Przekonwertuj(TKosztWykaz* w) {
        ASSERT_NE(w->tree->ZnajdzSymbol("DOS01001"), nullptr);
        w->tree->Wybierz(w->tree->ZnajdzSymbol("DOS01001"));
        Klawisz(w->tree, Qt::Key_Return);
        ASSERT_TRUE(w->Potwierdzenie());
        Klawisz(w->grid, Qt::Key_D, Qt::AltModifier);
    }
    test::TempDir dos;
    std::string konwerter = std::string(LURAX_FIXTURES_DIR) + "/dos/konwerter.sh";
};

TEST_F(KonwersjaDOSOkno, TheSetConverterRunsAndTheEstimateReachesTheStore) {
    TKosztWykaz* w = OtworzDOS();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->edKatalog->Text(), dos.Path() + "/");
    prompter.answers = {mrOk};
    Przekonwertuj(w);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Konwersja wybranych kosztorysów została ukończona."_cp);
    EXPECT_EQ(TrescPliku(dos / "calls.txt"), "DOS01001\n");  // one argument, as given
    // The text was put into the first-generation table in SetUp, so finding it in the store shows
    // that the whole path worked, from the converter's output to the saved estimate.
    EXPECT_EQ(Roboty("DOS01001"), "Roboty z DOSa");
    EXPECT_EQ(Okno<TKosztWykaz>(), nullptr);
}

// Without a converter the user is told so in the converter's own box, and nothing else runs:
// no program fault, no estimate.
TEST_F(KonwersjaDOSOkno, AMissingConverterIsToldInItsOwnBox) {
    std::vector<std::string> bledy;
    // Collects whatever escapes from an event handler. EAbort is left out because it is the silent
    // way to break off an operation, not a program fault.
    LurApplication::SetExceptionHandler([&](QObject*, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const EAbort&) {
        } catch (...) {
            bledy.push_back(LurApplication::DescribeException(std::current_exception()));
        }
    });
    // Two ways to have no converter, no path set and a path to a file that was never created, must
    // end in the same box.
    for (const std::string& program : {std::string(), dos / "VEVADEZ.EXE"}) {
        SCOPED_TRACE(program);
        konwerter = program;
        // The prompter is shared by both passes, so its boxes are cleared for the count of one to
        // hold in each.
        prompter.boxes.clear();
        TKosztWykaz* w = OtworzDOS();
        ASSERT_NE(w, nullptr);
        Przekonwertuj(w);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].caption, "BŁĄD - Nie można wywołać programu VEVADEZ.EXE"_cp);
        EXPECT_EQ(bledy, std::vector<std::string>());
        EXPECT_FALSE(TWermat2::IstniejeWSieci("DOS01001"));
        // The failed conversion leaves the window open, so it is deleted by hand and the next pass
        // starts without it.
        delete w;
        Czekaj();
    }
    LurApplication::SetExceptionHandler(nullptr);
}

}  // namespace
}  // namespace lurax
