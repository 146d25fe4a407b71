// The block operations on marked estimates without their window, over an estimate store in
// memory: the list of marked estimates, copy-out with overwrite, rename and skip, a full
// destination, the bill-of-quantities copy, an estimate open in a window with unsaved
// changes, the archive, deletion going on after a failure, the mail bodies; and the zipped
// estimate file read back by Debian's unzip.
#include "estimate/KosztWykop.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/net/PlikLuz.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/KosztorysOtwieranie.h"
#include "support/FakeMailer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

namespace fs = std::filesystem;
using test::FakeMailer;
using test::ScriptedPrompter;
using test::TempDir;
using test::ZmiennaSrodowiska;

// Reads in binary mode, so a comparison covers the exact bytes. A file that cannot be opened gives
// an empty string, not an exception, which still differs from the "stary" the tests look for.
std::string Czytaj(const std::string& plik) {
    std::ifstream f(plik, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the command through the shell and collects its standard output only. The exit status is
// dropped and a failed popen gives an empty string, so a tool that is not installed shows up as a
// mismatch in the caller's comparison.
std::string Polecenie(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// A store in memory with a few estimates, the block operations' hooks reset afterwards.
class BlockOperations : public ::testing::Test {
protected:
    // Runs after the members are built, so the estimates saved here land in this test's own store.
    // Each gets a name with its symbol in it, to tell later which one was written, and price level
    // 1 switched on, which the bill-of-quantities tests expect to see cleared in the copy and kept
    // in the source.
    void SetUp() override {
        for (const char* s : {"ABC01001", "ABC01002", "ABC01003"}) {
            TWermat2 k(s);
            k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, std::string("Roboty ") + s);
            k.PoziomyCenT().setStan(1, true);
            k.Zapisz(s);
        }
        KatalogTmp = tmp.Path() + "/";
        PokazujInfoEMail = false;
    }
    // The hooks are process-wide and the tests fill them with lambdas that capture locals by
    // reference. They have to go before the next test starts, or a later run would call into
    // variables that no longer exist.
    void TearDown() override {
        UslugiBlokowe() = zapamietane;
        KosztorysZOkna() = nullptr;
        KatalogTmp.clear();
        PokazujInfoEMail = true;
    }
    // Builds rows in the form the list itself uses: "ABC01001" becomes "ABC-01-001   x", from
    // which the operations take the symbol again. The text after the spaces is filler. A symbol
    // needs at least five characters, since substr throws when its start lies past the end.
    static void Lista(TWykopUsun& w, int tryb, const std::vector<std::string>& symbole) {
        w.Tryb = tryb;
        for (const std::string& s : symbole)
            w.Linie.push_back(s.substr(0, 3) + "-" + s.substr(3, 2) + "-" + s.substr(5) + "   x");
    }

    // Declared before the scope that refers to it, so it is built first and destroyed last.
    TMagazynWPamieci magazyn;
    TZakresMagazynu zakres{magazyn};
    TempDir tmp, cel;
    ScriptedPrompter prompter;
    // A copy of the hooks taken when the fixture is constructed, before a test body can replace
    // one; TearDown puts it back.
    TUslugiBlokowe zapamietane = UslugiBlokowe();
};

// With nothing marked, the list falls back to the selected branch: the two ABC estimates are taken
// and XYZ01001, outside the branch, is left out. An empty tree has neither marks nor a selection,
// so the call returns false after one message box.
TEST_F(BlockOperations, NothingMarkedTakesTheSelectedBranchOrSaysSo) {
    TKosTreeDane d;
    TKTElement* bud = d.DodajBudowe("ABC01001");
    for (const char* s : {"ABC01001", "ABC01002"})
        d.DodajKosztorys(s, kRodzajKosztorys)->Wezel->UstawDane(std::string("Roboty ") + s, {});
    d.DodajKosztorys("XYZ01001", kRodzajKosztorys)->Wezel->UstawDane("Inne", {});
    // Fills in only the nodes that still have no data, so the descriptions set above, which the
    // list is compared with, stay as they are.
    d.Dla([](TKTElement* e) {
        if (!e->Wezel->MaDane()) e->Wezel->UstawDane("nazwa", {});
    });
    d.Wybierz(bud);
    TWykopUsun w;
    ASSERT_TRUE(w.WczytajListe(d));
    EXPECT_EQ(w.Linie, (std::vector<std::string>{"ABC-01-001   Roboty ABC01001", "ABC-01-002   Roboty ABC01002"}));
    // Positions count from zero, and the dashes and the description are dropped: the row
    // "ABC-01-002   Roboty ABC01002" gives "ABC01002".
    EXPECT_EQ(w.SymbolPozycji(1), "ABC01002");
    EXPECT_TRUE(prompter.boxes.empty());

    TKosTreeDane pusta;
    EXPECT_FALSE(w.WczytajListe(pusta));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błąd"_cp);
    EXPECT_EQ(prompter.boxes[0].text, "Nie zaznaczono żadnego kosztorysu !"_cp);
}

// All three target names are taken, and each estimate goes a different way: the first overwrites,
// the second ends up under a new name, the third is skipped. The content "stary" marks a target
// that was left alone.
TEST_F(BlockOperations, CopyOutOverwritesRenamesAndSkipsThenSumsUp) {
    for (const char* s : {"ABC01001", "ABC01002", "ABC01003"}) cel.Write(std::string(s) + ".LUZ", "stary");
    std::deque<std::string> nazwy = {"ABC01001", "INNY"};  // the first new name is taken too
    // Hands out the prepared names in turn. Returning true accepts the name; the first one is
    // occupied, so the rename has to be asked for twice.
    UslugiBlokowe().ZmienNazwePliku = [&](std::string& n) {
        n = nazwy.front();
        nazwy.pop_front();
        return true;
    };
    // A free space of -1 does not hold the copy up: none of the five boxes below is about a full
    // destination.
    UslugiBlokowe().WolneMB = [](const std::string&) { return Extended(-1); };
    std::string zapisany;
    UslugiBlokowe().UstawKatWykopKoszt = [&](const std::string& k) { zapisany = k; };
    // In order: overwrite ABC01001; rename ABC01002; rename again, because the new name ABC01001
    // exists too; skip ABC01003; decline to view the folder in the closing question.
    prompter.answers = {mrTak, mrExtra, mrExtra, mrNie, mrNie};
    TWykopUsun w;
    Lista(w, kWykWykopiowanie, {"ABC01001", "ABC01002", "ABC01003"});
    w.Katalog = cel.Path();
    w.Wykonaj();
    EXPECT_FALSE(w.Podsumowanie());
    EXPECT_EQ(zapisany, cel.Path());
    // Only the refused ABC01003 counts as skipped. ABC01002 was renamed twice over but written in
    // the end, so it does not.
    EXPECT_EQ(w.Pominiete, 1);
    std::string nazwa;
    EXPECT_NO_THROW(RozpakujPlikLuz(cel.Path() + "/ABC01001.LUZ", nazwa));
    EXPECT_EQ(nazwa, "ABC01001.LUR");
    // A rename changes the name of the package only. The entry inside keeps the estimate's symbol,
    // so INNY.LUZ still holds ABC01002.LUR.
    RozpakujPlikLuz(cel.Path() + "/INNY.LUZ", nazwa);
    EXPECT_EQ(nazwa, "ABC01002.LUR");
    EXPECT_EQ(Czytaj(cel.Path() + "/ABC01002.LUZ"), "stary");
    EXPECT_EQ(Czytaj(cel.Path() + "/ABC01003.LUZ"), "stary");
    ASSERT_EQ(prompter.boxes.size(), 5u);
    EXPECT_EQ(prompter.boxes[0].caption, "Potwierdź nadpisanie pliku"_cp);
    EXPECT_EQ(prompter.boxes[0].text,
              "Plik o nazwie \"ABC01001.LUZ\" już istnieje !\rCzy chcesz go pokryć (tracąc starszą wersję) ?"_cp);
    // The rename to a name that also exists asks again, about that name.
    EXPECT_NE(prompter.boxes[2].text.find("\"ABC01001.LUZ\""), std::string::npos);
    EXPECT_EQ(prompter.boxes[4].caption, "Operacja zakończona !"_cp);
    EXPECT_EQ(prompter.boxes[4].text, "Zbiory zostały zapisane w katalogu:\r\""_cp + cel.Path() +
                                          "\".\r(1 z nich pominięto)\rWyświetlić teraz zawartość tego katalogu ?"_cp);
}

TEST_F(BlockOperations, EverySkippedFileMeansNoSummary) {
    cel.Write("ABC01001.LUZ", "stary");
    // A single answer is prepared, for the overwrite question. The closing question would have
    // been a second box, so the count of one below proves that it was not asked.
    prompter.answers = {mrNie};
    TWykopUsun w;
    Lista(w, kWykWykopiowanie, {"ABC01001"});
    w.Katalog = cel.Path();
    w.Wykonaj();
    EXPECT_EQ(w.Pominiete, 1);
    EXPECT_FALSE(w.Podsumowanie());
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

// The first call moves the one file that fits and leaves the others in the list. The second finds
// no room, asks, measures again after mrOk, asks once more and throws EAbort on mrAnuluj.
// Removable and fixed destinations go through the same steps and differ only in the message.
TEST_F(BlockOperations, AFullDestinationTakesWhatFitsThenAsksAndAnulujEndsTheRun) {
    const struct {
        bool wymienny;
        std::string tekst;
    } przypadki[] = {
        {true, "Brak miejsca na dyskietce !\rAby kontynuować, włóż kolejną, pustą dyskietkę."_cp},
        {false, "Brak miejsca na dysku docelowym !"_cp},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wymienny);
        // Fresh folders for each case, because the files are moved and B.LUZ is gone from the
        // source afterwards.
        TempDir zrodlo, dokad;
        // Against 1500 free bytes only B, with 1000, fits. A comes first in the list but needs
        // 3000, so it must be passed over without ending the search.
        zrodlo.Write("A.LUZ", std::string(3000, 'a'));
        zrodlo.Write("B.LUZ", std::string(1000, 'b'));
        zrodlo.Write("C.LUZ", std::string(2000, 'c'));
        int pomiar = 0;
        // Room for the smallest file only, then none.
        UslugiBlokowe().WolneMB = [&](const std::string&) {
            return pomiar++ == 0 ? Extended(1500) / (1024 * 1024) : Extended(0);
        };
        UslugiBlokowe().Wymienny = [&](const std::string&) { return p.wymienny; };
        prompter.boxes.clear();
        prompter.answers = {mrOk, mrAnuluj};  // Powtórz, then Anuluj
        std::vector<std::string> lista = {"A", "B", "C"};
        TWykopUsun w;
        // The list is changed in place: a moved name is taken out and the rest keep their order,
        // so the same list can be passed in again to carry on.
        EXPECT_TRUE(w.PrzeniesPlik(zrodlo.Path() + "/", dokad.Path() + "/", lista, ".LUZ"));
        EXPECT_TRUE(fs::exists(dokad.Path() + "/B.LUZ"));
        EXPECT_FALSE(fs::exists(zrodlo.Path() + "/B.LUZ"));
        EXPECT_EQ(lista, (std::vector<std::string>{"A", "C"}));
        EXPECT_THROW(w.PrzeniesPlik(zrodlo.Path() + "/", dokad.Path() + "/", lista, ".LUZ"), EAbort);
        ASSERT_EQ(prompter.boxes.size(), 2u);  // Powtórz measures again, Anuluj ends
        EXPECT_EQ(prompter.boxes[0].caption, "BŁĄD !"_cp);
        EXPECT_EQ(prompter.boxes[0].text, p.tekst);
    }
}

// The stripping must happen on the way out: the package has the bill-of-quantities mode on and
// level 1 off, while the estimate read again from the store still has its level 1.
TEST_F(BlockOperations, ABillOfQuantitiesCopyCarriesNoPricesAndNoLevelsSet) {
    TWykopUsun w;
    Lista(w, kWykWykopiowanie, {"ABC01001"});
    w.Katalog = cel.Path();
    w.Przedmiar = true;
    prompter.answers = {mrNie};
    w.Wykonaj();
    std::string nazwa;
    const std::string dane = RozpakujPlikLuz(cel.Path() + "/ABC01001.LUZ", nazwa);
    TPamiecKontenera s;
    s.WriteBuffer(dane.data(), static_cast<std::int64_t>(dane.size()));
    // Writing leaves the position at the end of the buffer, so it has to go back to the start
    // before the estimate is read from it.
    s.SetPosition(0);
    TWermat2 k;
    k.WczytajStrumien(s);
    EXPECT_TRUE(k.getTrybPrzedmiar());
    EXPECT_FALSE(k.PoziomyCenT().getStan(1));
    EXPECT_FALSE(k.PoziomyCenI().getStan(1));
    // The estimate in the store keeps its prices.
    TWermat2 oryginal;
    oryginal.Wczytaj("ABC01001");
    EXPECT_FALSE(oryginal.getTrybPrzedmiar());
    EXPECT_TRUE(oryginal.PoziomyCenT().getStan(1));
}

// An estimate open in a window with changes not yet saved: the spreadsheet export and the
// copy-out write what the window shows, and a bill-of-quantities run strips a copy, not the
// window's estimate.
TEST_F(BlockOperations, AnEstimateOpenInAWindowIsWrittenWithItsUnsavedChanges) {
    // The new name is set in memory and never saved, so the store still says "Roboty ABC01001".
    // Whichever text turns up in the output tells where the estimate was taken from.
    TWermat2 okno("ABC01001");
    okno.Wczytaj("ABC01001");
    okno.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Zmienione w oknie"_cp);
    // Gives the window's own estimate for its symbol and null for others, so ABC01002 comes from
    // the store. Only a pointer is lent: the estimate stays owned by this test.
    KosztorysZOkna() = [&](const std::string& s) { return s == "ABC01001" ? &okno : nullptr; };
    std::vector<std::string> wyeksportowane;
    // Takes the place of the spreadsheet writer: it notes the name of the estimate it was given
    // and leaves a small file at the expected path.
    UslugiBlokowe().ZapiszXlsx = [&](TWermat2& k, const std::string& plik) {
        wyeksportowane.push_back(k.Nazwy().getPole(TNazwyKoszt::kRodzajRobot));
        std::ofstream(plik) << "x";
    };
    for (const int tryb : {kWykEksportExcel, kWykWykopiowanie}) {
        SCOPED_TRACE(tryb);
        TempDir folder;
        TWykopUsun w;
        Lista(w, tryb, {"ABC01001", "ABC01002"});
        w.Katalog = folder.Path();
        w.Przedmiar = true;
        prompter.answers = {mrNie};
        w.Wykonaj();
        // Only the copy-out leaves a package to read back. The export is checked after the loop,
        // through the names its hook noted.
        if (tryb == kWykWykopiowanie) {
            std::string nazwa;
            const std::string dane = RozpakujPlikLuz(folder.Path() + "/ABC01001.LUZ", nazwa);
            TPamiecKontenera s;
            s.WriteBuffer(dane.data(), static_cast<std::int64_t>(dane.size()));
            s.SetPosition(0);
            TWermat2 k;
            k.WczytajStrumien(s);
            EXPECT_EQ(k.Nazwy().getPole(TNazwyKoszt::kRodzajRobot), "Zmienione w oknie"_cp);
        }
    }
    // Two entries and not four, because the copy-out round does not go through the spreadsheet
    // hook.
    EXPECT_EQ(wyeksportowane, (std::vector<std::string>{"Zmienione w oknie"_cp, "Roboty ABC01002"}));
    // Both rounds ran with Przedmiar on, so an estimate stripped in place would show here.
    EXPECT_FALSE(okno.getTrybPrzedmiar());
    EXPECT_TRUE(okno.PoziomyCenT().getStan(1));
}

TEST_F(BlockOperations, TheArchiveAsksBeforeOverwritingAndMovingLeavesTheStore) {
    // The archive lies in a folder with Polish letters: the question names it as the disk does.
    TempDir archiwum, dane;
    const std::string polski = archiwum.Path() + "/Archiwum żółte";
    UslugiBlokowe().KatalogArchiwum = [&] { return polski; };
    // Occupies the target of the first estimate only, so one run covers both a refused overwrite
    // and a completed move.
    archiwum.Write("Archiwum żółte/ABC01001.LUZ", "stary");
    dane.Write("ABC01002.LUR", "lokalny");
    dane.Write("ROB/ABC01002.S0", "kopia");
    dane.Write("ROB/ABC01002.S1", "kopia");
    // A backup of an estimate that is not in the list. It must survive, which shows that the
    // clean-up goes by symbol and does not empty the ROB folder.
    dane.Write("ROB/ABC01003.S0", "inna");
    const std::string zapamietanyKatalog = KatalogDanych;
    KatalogDanych = dane.Path() + "/";
    // Held in an optional so that the setting can end at reset(), before the checks, and not at
    // the end of the test.
    std::optional<ZmiennaSrodowiska> xdg(std::in_place, "XDG_DATA_HOME", tmp.Path());  // the trash of this test
    prompter.answers = {mrAnuluj};
    TWykopUsun w;
    Lista(w, kWykArchiwumPrzenies, {"ABC01001", "ABC01002"});
    w.Wykonaj();
    // Put back before the first ASSERT, which would leave the test early. TearDown does not
    // restore this global.
    KatalogDanych = zapamietanyKatalog;
    xdg.reset();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Uwaga");
    EXPECT_EQ(prompter.boxes[0].text, "Plik \""_cp + archiwum.Path() +
                                          "/Archiwum żółte/ABC01001.LUZ\" już istnieje !\rCzy chcesz go pokryć ?"_cp);
    EXPECT_EQ(Czytaj(polski + "/ABC01001.LUZ"), "stary");
    std::string nazwa;
    // Anuluj on the first file refuses that file only; the run goes on and packs the second one.
    RozpakujPlikLuz(polski + "/ABC01002.LUZ", nazwa);
    EXPECT_EQ(nazwa, "ABC01002.LUR");
    EXPECT_FALSE(fs::exists(dane.Path() + "/ABC01002.LUR"));
    EXPECT_FALSE(fs::exists(dane.Path() + "/ROB/ABC01002.S0"));
    EXPECT_FALSE(fs::exists(dane.Path() + "/ROB/ABC01002.S1"));
    EXPECT_TRUE(fs::exists(dane.Path() + "/ROB/ABC01003.S0"));
    // Moving to the archive clears the local files of ABC01002, but neither estimate is deleted
    // from the store.
    EXPECT_TRUE(magazyn.Istnieje("ABC01001"));
    EXPECT_TRUE(magazyn.Istnieje("ABC01002"));
}

// A store that refuses to delete one estimate.
class TMagazynOdmawia : public TMagazynWPamieci {
public:
    // Throws before the base class is reached, so the refused estimate stays in the store. It is
    // the middle one of the three, so the test sees a deletion both before and after the failure.
    void Usun(const std::string& symbol, int kopie) override {
        if (symbol == "ABC01002") throw EWermatError("Brak uprawnien");
        TMagazynWPamieci::Usun(symbol, kopie);
    }
};

TEST_F(BlockOperations, DeletionGoesOnAfterOneFailure) {
    TMagazynOdmawia odmawia;
    for (const char* s : {"ABC01001", "ABC01002", "ABC01003"}) {
        TWermat2 k(s);
        k.Wczytaj(s);
        // This scope lasts for the save alone. Once it ends, the next turn loads from the
        // fixture's store again, where the estimates come from.
        TZakresMagazynu z(odmawia);
        k.Zapisz(s);
    }
    TZakresMagazynu z(odmawia);
    std::vector<std::exception_ptr> bledy;
    TWykopUsun w;
    Lista(w, kWykUsuwanie, {"ABC01001", "ABC01002", "ABC01003"});
    // Receives the failure in place of the caller: Wykonaj returns normally and continues with
    // ABC01003.
    w.Wyjatek = [&](std::exception_ptr e) { bledy.push_back(e); };
    w.Wykonaj();
    EXPECT_EQ(bledy.size(), 1u);
    EXPECT_FALSE(odmawia.Istnieje("ABC01001"));
    EXPECT_TRUE(odmawia.Istnieje("ABC01002"));
    EXPECT_FALSE(odmawia.Istnieje("ABC01003"));
}

TEST_F(BlockOperations, MailCarriesThePackedFilesAndTheExactBody) {
    const std::string luz = TrescEMailLuz();
    const std::string dash69 = std::string(69, '-') + "\r\n";
    // rfind with position 0 can match only at the start, so a result of 0 means that the body
    // begins with this text.
    EXPECT_EQ(luz.rfind("\r\n\r\n\r\n\r\n\r\n" + dash69 +
                            "     >>> Instrukcja wkopiowania kosztorysów do Luraxa <<< \r\n\r\n"_cp,
                        0),
              0u);
    // The line of dashes with its line end is 71 characters and the four empty lines are 8, so the
    // last 79 characters are compared.
    EXPECT_EQ(luz.substr(luz.size() - dash69.size() - 8), dash69 + "\r\n\r\n\r\n\r\n");
    // The recipient is told to save where he likes: no drive letter that names nothing here.
    EXPECT_EQ(luz.find("C:\\"), std::string::npos) << luz;
    EXPECT_NE(luz.find("1. Zapisać załączone pliki \"*.LUZ\" w dowolnym katalogu na dysku\r\n"_cp), std::string::npos);
    const std::string ath = TrescEMailATH();
    EXPECT_EQ(ath, "\r\n\r\n\r\n\r\n\r\n" + dash69 +
                       " W załączniku znajdziesz kosztorysy zapisane w formacie ATH.\r\n"_cp +
                       " Możesz je otworzyć w praktycznie każdym programie kosztorysowym.\r\n"_cp + dash69 +
                       "\r\n\r\n\r\n\r\n");
    const std::string xlsx = TrescEMailXlsx();
    const std::string dash65 = std::string(65, '-') + "\r\n";
    EXPECT_EQ(xlsx.rfind("\r\n\r\n\r\n\r\n\r\n" + dash65, 0), 0u);
    // The rule here is 67 characters with its line end, plus 2 for the line end before it. Unlike
    // the other two bodies, this one has nothing after the rule.
    EXPECT_EQ(xlsx.substr(xlsx.size() - dash65.size() - 2), "\r\n" + dash65);

    FakeMailer mailer;
    TWykopUsun w;
    Lista(w, kWykWykopiowanie, {"ABC01001", "ABC01002"});
    w.EMail = true;
    w.Wykonaj();
    ASSERT_EQ(mailer.sent.size(), 1u);
    const auto& m = mailer.sent[0];
    EXPECT_TRUE(m.to.empty());
    EXPECT_EQ(m.subject, "Wysyłka kosztorysów z Luraxa");
    // One message carries both packages, in the order of the list.
    ASSERT_EQ(m.attachments.size(), 2u);
    EXPECT_EQ(fs::path(m.attachments[1]).filename(), "ABC01002.LUZ");
    // The mail program reads the files later: they outlive the run.
    EXPECT_TRUE(fs::exists(m.attachments[0]));
}

TEST(ZippedEstimate, OneEntryWithoutFolderDeflatedAtTheMaximumLevel) {
    TempDir dir;
    std::string tresc;
    for (int i = 0; i < 500; ++i) tresc += "LURAX2001 Wermat " + std::to_string(i) + "\n";
    // The source lies in a subfolder, so a path carried over into the package would show in the
    // entry's name.
    const std::string lur = dir.Write("sub/ABC01001.LUR", tresc);
    const std::string luz = dir.Path() + "/ABC01001.LUZ";
    EXPECT_EQ(SpakujPlikLuz(lur, luz), 1);
    EXPECT_FALSE(fs::exists(luz + ".tmp"));
    // With -Z1 unzip prints one entry name per line, so equality proves a single entry with no
    // folder in front.
    EXPECT_EQ(Polecenie("unzip -Z1 '" + luz + "'"), "ABC01001.LUR\n");
    const std::string info = Polecenie("zipinfo -v '" + luz + "'");
    // The label and its padding must match zipinfo's layout to the character; the whole output is
    // printed on failure to make a difference visible.
    EXPECT_NE(info.find("compression method:                             deflated"), std::string::npos) << info;
    EXPECT_NE(info.find("compression sub-type (deflation):               maximum"), std::string::npos) << info;
    EXPECT_NE(info.find("There is no zipfile comment."), std::string::npos) << info;
    EXPECT_NE(info.find("file security status:                           not encrypted"), std::string::npos) << info;
    // With -p only the entry's content goes to standard output, so another program's reading is
    // compared byte for byte with the source before our own reader is tried.
    EXPECT_EQ(Polecenie("unzip -p '" + luz + "'"), tresc);
    std::string nazwa;
    EXPECT_EQ(RozpakujPlikLuz(luz, nazwa), tresc);
}

}  // namespace
}  // namespace lurax
