// The kit's small dialogs: the folder and file chooser on a temporary tree, the one-line box
// and its entry routines, the list choice's size, the save-or-send box and the font choice.
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/dialogs/uXFontWybor.h"
#include "ui/dialogs/uXListBoxWybor.h"
#include "ui/dialogs/uXZapiszWyslij.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/FontMap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace lurax {
namespace {

using test::ModalGuard;
using test::WhenModal;

// The order of the fields must match the braces in Stan and in the table of steps, since both fill
// the struct by position.
struct Opcje {
    bool wp, wk, pw, pg, sz;
};
// Takes a snapshot through the getters, so the test sees what the setters changed besides their
// own option.
Opcje Stan(const TExplorer& e) {
    return {e.WyborPliku(), e.WyborKatalogu(), e.PlikiWidoczne(), e.PodgladWidoczny(), e.Szukanie()};
}

// The steps run in order on one TExplorer, and each starts from the state the one before it left.
// The second, for example, first switches the file choice off, so that its return must come from
// the preview being switched on.
TEST(Explorer, OptionSettersKeepTheOptionsConsistent) {
    struct Krok {
        const char* opis;
        // A plain function pointer is enough because the lambdas of the table capture nothing and
        // get the object as their argument.
        void (*zmien)(TExplorer&);
        Opcje po;
    };
    const Krok kroki[] = {
        {"file choice shows files", [](TExplorer& e) { e.SetWyborPliku(true); }, {true, true, true, false, false}},
        {"preview shows files and chooses one",
         [](TExplorer& e) { e.SetWyborPliku(false), e.SetPodgladWidoczny(true); },
         {true, true, true, true, false}},
        {"no files: no preview, choice or search",
         [](TExplorer& e) { e.SetSzukanie(true), e.SetPlikiWidoczne(false); },
         {false, true, false, false, false}},
        {"no folder choice: files chosen, no search",
         [](TExplorer& e) { e.SetSzukanie(true), e.SetWyborKatalogu(false); },
         {true, false, true, false, false}},
        {"no file choice: folders again",
         [](TExplorer& e) { e.SetWyborPliku(false); },
         {false, true, true, false, false}},
    };
    TExplorer e;
    EXPECT_EQ(e.Filtr, "*.DBF");
    for (const Krok& k : kroki) {
        k.zmien(e);
        const Opcje o = Stan(e);
        // Opcje has no comparison of its own, so its fields are compared as tuples; the text of
        // the step tells which one failed.
        EXPECT_EQ(std::tie(o.wp, o.wk, o.pw, o.pg, o.sz), std::tie(k.po.wp, k.po.wk, k.po.pw, k.po.pg, k.po.sz))
            << k.opis;
    }
    // A height below the minimum is raised to it: 40 becomes 100.
    e.SetWysokosc(40);
    EXPECT_EQ(e.Wysokosc(), 100);
}

// Builds a small tree with files at several depths and one folder without files, and removes
// nothing itself: that is left to TempDir.
class ExplorerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("a/b/c/plik.txt");
        dir.Write("a/b/x.dat");
        dir.Write("a/b/c/d/y.dat");
        dir.Write("a/z.dat");
        std::filesystem::create_directories(dir / "pusty");
        // The path is made canonical because the temporary folder may lie behind a symbolic link,
        // and gets a final slash because Katalog returns its folders with one.
        root = std::filesystem::canonical(dir.Path()).string() + "/";
    }
    test::TempDir dir;
    std::string root;
};

// A missing folder, or another system's, opens the documents folder; a hidden folder the
// chooser is sent to (the program's own under ~/.local/share) is reached though the tree
// lists no hidden folders.
TEST_F(ExplorerTest, OpensDeepFoldersExpandedAndMissingOnesAtTheDocuments) {
    dir.Write("dom/Documents/.keep");
    dir.Write("dom/.local/share/lurax/wydruki/Dom.wyd");
    // Both variables are set before the dialog is built, so that the documents folder is looked up
    // inside the temporary tree and not in the home of whoever runs the test.
    test::ZmiennaSrodowiska h("HOME", root + "dom"), c("XDG_CONFIG_HOME", root + "dom/.config");
    TExplorerDlg d;
    d.UstawKatalog(root + "a/b/c");
    EXPECT_EQ(d.Katalog(), root + "a/b/c/");
    // Opening a deep folder must also expand its parent, or the current item would not be seen in
    // the tree.
    EXPECT_TRUE(d.tree->currentItem()->parent()->isExpanded());
    for (const char* inny : {"nie/ma/takiego", "C:\\", ""}) {
        // The first name gets the root in front, which makes it an absolute path that does not
        // exist; the others are passed as they stand.
        d.UstawKatalog(inny[0] == 'n' ? root + inny : std::string(inny));
        EXPECT_EQ(d.Katalog(), root + "dom/Documents/") << inny;
    }
    d.UstawKatalog(root + "dom/.local/share/lurax/wydruki/");
    EXPECT_EQ(d.Katalog(), root + "dom/.local/share/lurax/wydruki/");
    ASSERT_EQ(d.lb->count(), 1);
    // An item's text is the file name, a tab and then the description, so the name is the first
    // section.
    EXPECT_EQ(d.lb->item(0)->text().section('\t', 0, 0), "Dom.wyd");
    EXPECT_EQ(TExplorer().Katalog(), root + "dom/Documents/");
}

TEST_F(ExplorerTest, FileListTakesDescriptionsAndRefusals) {
    TExplorerDlg d;
    d.Filtr = "*.dat;*.txt";
    d.WyborPliku = true;
    // The handler is called for a file about to be listed: it can refuse the file through akceptuj
    // and give the text shown after the tab through opis.
    d.OnDodajPlik = [](const std::string& plik, std::string& opis, bool& akceptuj) {
        akceptuj = plik.find("plik.txt") == std::string::npos;
        opis = "opis " + std::filesystem::path(plik).filename().string();
    };
    d.UstawKatalog(root + "a/b");
    ASSERT_EQ(d.lb->count(), 1);
    EXPECT_EQ(d.lb->item(0)->text(), "x.dat\topis x.dat");
    // Nothing was clicked, so the file chosen here is the one the list selected itself; it comes
    // back with its full path.
    EXPECT_EQ(d.WybranyPlik(), root + "a/b/x.dat");

    // Search from "a" with its button: nested files with their relative paths, the keyboard in
    // the list of them; stopping keeps what was found.
    d.UstawKatalog(root + "a");
    // Without the handler the filter alone decides, so the search below can find plik.txt too.
    d.OnDodajPlik = nullptr;
    d.show();
    d.btnSzukaj->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The search is started from the keyboard to check that the focus moves from the button to the
    // list.
    d.btnSzukaj->setFocus();
    QTest::keyClick(d.btnSzukaj, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), d.lb);
    QStringList znalezione;
    for (int i = 0; i < d.lb->count(); ++i) znalezione << d.lb->item(i)->text().section('\t', 0, 0);
    // Sorted because the order in which the folders are walked is not what is tested.
    znalezione.sort();
    EXPECT_EQ(znalezione, QStringList({"b/c/d/y.dat", "b/c/plik.txt", "b/x.dat", "z.dat"}));
    int dodane = 0;
    d.OnDodajPlik = [&](const std::string&, std::string&, bool&) {
        // Stops the search from inside its own callback at the second file. That file is still
        // listed, and the four found before are gone, so the count is 2.
        if (++dodane == 2) d.Przerwij();
    };
    test::ScriptedPrompter prompter;
    d.Szukaj();
    EXPECT_EQ(d.lb->count(), 2);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(ExplorerTest, ChoosingNoFileIsRefusedAndTheCurrentFolderStays) {
    // Remembered because the chooser must not move the working folder of the process while the
    // user browses.
    const auto przed = std::filesystem::current_path();
    test::ScriptedPrompter prompter;
    TExplorer e;
    e.SetWyborPliku(true);
    e.SetKatalog(root + "pusty");
    ModalGuard guard;
    // Set up before Execute, which does not return until the dialog closes; the actions run once
    // the dialog is up.
    WhenModal<TExplorerDlg>([&](TExplorerDlg* d) {
        // The folder holds no file, so accepting is refused with one box and the dialog stays
        // open. The move to another folder and the reject then end it without a result.
        d->hb->OnAccept(nullptr);
        EXPECT_TRUE(d->isVisible());
        d->UstawKatalog(root + "a");
        d->reject();
    });
    EXPECT_FALSE(e.Execute());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Nie zaznaczono żadnego pliku !"_cp);
    EXPECT_EQ(std::filesystem::current_path(), przed);

    e.SetWyborPliku(false);
    bool sprawdzony = false;
    // With the file choice off, the folder itself is the result, and this handler has the last
    // word on it through moze. It gets the folder with its final slash.
    e.OnSprawdzKatalog = [&](const std::string& k, bool& moze) {
        sprawdzony = k == root + "a/";
        moze = true;
    };
    WhenModal<TExplorerDlg>([&](TExplorerDlg* d) {
        d->UstawKatalog(root + "a");
        d->hb->OnAccept(nullptr);
    });
    EXPECT_TRUE(e.Execute());
    EXPECT_TRUE(sprawdzony);
    EXPECT_EQ(e.Katalog(), root + "a/");
}

TEST(XEdytuj, FileNameRefusesBadCharactersAndBlankNames) {
    ModalGuard guard;
    std::string nazwa = "stary.txt";
    WhenModal<TXEdytuj>([](TXEdytuj* d) {
        d->edit->selectAll();
        // The blanks replace the selected old name, so Return finds nothing but blanks in the
        // field.
        QTest::keyClicks(d->edit, "  ");
        QTest::keyClick(d->edit, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());  // blank: not accepted
        // The question mark is not taken while typing, and the blanks typed earlier do not reach
        // the result either, which leaves "nowy".
        QTest::keyClicks(d->edit, "no?wy");
        QTest::keyClick(d->edit, Qt::Key_Return);
    });
    ASSERT_TRUE(XZmienNazwePliku(nazwa));
    EXPECT_EQ(nazwa, "nowy");
}

TEST(XEdytuj, ZeroIsAcceptedOnlyWhenAllowed) {
    ModalGuard guard;
    TXEdytuj d;
    Extended v = 0;
    WhenModal<TXEdytuj>([](TXEdytuj* x) {
        // The value is 0 and ZeroDozwolone is still at its default, so the first accept is
        // refused. The same value passes once the flag is set.
        x->hb->OnAccept(nullptr);
        EXPECT_TRUE(x->isVisible());
        x->ZeroDozwolone = true;
        x->hb->OnAccept(nullptr);
    });
    EXPECT_TRUE(d.EdytujLiczbe(v));
    EXPECT_EQ(v, 0);
    Extended w = 12.5L;
    WhenModal<TXEdytuj>([](TXEdytuj* x) { x->hb->OnAccept(nullptr); });
    EXPECT_TRUE(XEdytujLiczbe("Ilość"_cp, "Podaj:", 5, w, 2));
    // 12.5 has an exact binary form, so the value can be compared with plain equality after its
    // way through the text of the field.
    EXPECT_EQ(w, 12.5L);
}

// A positive size is taken as given, even for 300 rows. Zero means automatic: the width follows
// the content between 200 and 960, the height follows the rows up to 650. A negative width is a
// minimum: with content of 50, -350 gives 350 where 0 gives 200.
TEST(XListBoxWybor, AutomaticSizes) {
    const QRect area(0, 0, 1000, 700);
    const QSize ramka(10, 30);
    EXPECT_EQ(RozmiarListy(-350, -100, 50, 3, 15, 20, 24, ramka, area).width(), 350);
    EXPECT_EQ(RozmiarListy(0, 0, 50, 3, 15, 20, 24, ramka, area).width(), 200);
    EXPECT_EQ(RozmiarListy(0, 0, 5000, 3, 15, 20, 24, ramka, area).width(), 960);
    // Frame 30, the two extra heights 20 and 24, three rows of 15 making 45, and 15 more: 134 in
    // all.
    EXPECT_EQ(RozmiarListy(0, 0, 50, 3, 15, 20, 24, ramka, area).height(), 30 + 20 + 24 + 45 + 15);
    EXPECT_EQ(RozmiarListy(0, 0, 50, 300, 15, 20, 24, ramka, area).height(), 650);
    EXPECT_EQ(RozmiarListy(400, 300, 5000, 300, 15, 20, 24, ramka, area), QSize(400, 300));
}

TEST(XZapiszWyslij, MailNeedsNoFolderAndNamesAreChecked) {
    test::TempDir dir;
    // KatalogTmp is a global of the program, so the old value is kept and put back at the end of
    // the test.
    const std::string dawny = KatalogTmp;
    KatalogTmp = dir.Path() + "/";
    test::ScriptedPrompter prompter;
    TXZapiszWyslij d;
    d.SetExtension(".kol");
    d.SetFolder(dir / "brak/folderu");
    d.rbWyslij->setChecked(true);
    // For e-mail the folder that was set is passed over and the file goes to the temporary one,
    // which is why the folder field is disabled.
    EXPECT_EQ(d.GetFolder(), dir.Path() + "/");
    EXPECT_FALSE(d.edKatalog->isEnabled());
    // No file name has been given yet. Setting one is the only change before the call that passes
    // further down.
    EXPECT_THROW(d.Akceptuj(), ESafeException);
    d.SetFileName("kolory.kol");
    EXPECT_EQ(d.GetFullPath(), dir / "kolory.kol");
    // The name already ends with the fixed extension, which is not added a second time.
    EXPECT_EQ(d.GetFileName(), "kolory.kol");
    d.Akceptuj();
    EXPECT_TRUE(prompter.boxes.empty());  // no folder check for e-mail

    // Saving over an existing file asks; "Nie" ends quietly.
    dir.Write("kolory.kol");
    d.rbZapisz->setChecked(true);
    d.SetFolder(dir.Path());
    // The answer is queued before Akceptuj, because the question is asked and answered inside that
    // call.
    prompter.answers = {mrNie};
    EXPECT_THROW(d.Akceptuj(), EAbort);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Potwierdź"_cp);

    // Typing: the name refuses separators, wildcards and, with a fixed extension, the dot.
    d.edPlik->setFocus();
    d.edPlik->selectAll();
    // Of the eleven characters typed, five are refused: ? / : . and *. The six letters stay, and
    // the balloon is about the *, the last one refused.
    QTest::keyClicks(d.edPlik, "a?b/c:d.e*f");
    EXPECT_EQ(d.edPlik->EditText(), "abcdef");
    // Each refused character is refused in words beside its edit, the last one said.
    ASSERT_NE(d.Dymek(), nullptr);
    EXPECT_EQ(d.Dymek()->Lines(), std::vector<std::string>{"Znak * nie może wystąpić w nazwie pliku"_cp});
    QTest::keyClicks(d.edPlik, "/");
    ASSERT_NE(d.Dymek(), nullptr);
    EXPECT_EQ(d.Dymek()->Lines(), std::vector<std::string>{"Znak / nie może wystąpić w nazwie pliku"_cp});
    QTest::keyClicks(d.edPlik, ".");
    ASSERT_NE(d.Dymek(), nullptr);
    EXPECT_EQ(d.Dymek()->Lines(),
              std::vector<std::string>{"Rozszerzenie pliku jest stałe: w nazwie nie może być kropki"_cp});
    d.edKatalog->selectAll();
    // The folder field has looser rules than the name: slash, colon and dot are taken, and only
    // the question mark is refused.
    QTest::keyClicks(d.edKatalog, "/x:y.z?");
    EXPECT_EQ(d.edKatalog->EditText(), "/x:y.z");  // "/" is the separator here
    ASSERT_NE(d.Dymek(), nullptr);
    EXPECT_EQ(d.Dymek()->Lines(), std::vector<std::string>{"Znak ? nie może wystąpić w nazwie katalogu"_cp});
    KatalogTmp = dawny;
}

TEST(XFontWybor, ColourButtonCaptionContrast) {
    // True means a black caption, wanted on light colours; false means a white one for dark
    // colours.
    EXPECT_FALSE(CzarnyNapisNa(clNavy));
    EXPECT_TRUE(CzarnyNapisNa(clYellow));
    EXPECT_FALSE(CzarnyNapisNa(clBlack));
    EXPECT_TRUE(CzarnyNapisNa(clWhite));
    TXFontWybor d;
    d.Czcionka.Kolor = clNavy;
    // Stands in for the colour dialog and answers yellow at once, so ZmienKolor opens no window.
    d.WybierzKolor = [](TColor) { return std::optional<TColor>(clYellow); };
    d.show();
    // Navy is dark, so the caption starts white; it must turn black together with the change to
    // yellow.
    EXPECT_TRUE(d.btnKolor->styleSheet().contains("#ffffff"));
    d.ZmienKolor();
    EXPECT_TRUE(d.btnKolor->styleSheet().contains("color: #000000"));
    d.PrzelaczStyl(fsBold);
    EXPECT_TRUE(d.Podglad().Styl & fsBold);
    // The choices so far are checked on the button and in the preview; Akceptuj is the step after
    // which Czcionka must hold them.
    d.Akceptuj();
    EXPECT_EQ(d.Czcionka.Kolor, clYellow);
    EXPECT_TRUE(d.Czcionka.Styl & fsBold);
}

}  // namespace
}  // namespace lurax
