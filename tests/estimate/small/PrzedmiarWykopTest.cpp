// The bill-of-quantities copy-out: the stripped copy as a zipped estimate (read by Debian's
// unzip and by the engine) and as an ATH file, the open estimate left as it was, the typed
// ATH name reduced to a plain file name, and the mail prepared for sending.
#include "estimate/dialogs/small/PrzedmiarWykop.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "core/ext_EMail.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/net/WermatMgr_Net.h"
#include "exchange/ath/uKosztorysATH.h"
#include "support/CalculationFixture.h"
#include "support/FakeMailer.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

// Builds a priced estimate with the symbol ABC12345, has TWykopPrzedmiaru copy it out, and reads
// the result back into a second TWermat2 to compare the two. SetUp points KatalogTmp at a fresh
// temporary folder, so the paths returned by Wykonaj can be checked against tmp. The copy tests
// finish with MaCeny on d.k, because the stripping must leave the open estimate with its prices.
// Program state is global, hence the reset before and after a test.
struct Wykop : ::testing::Test {
    test::TempDir tmp;
    testing::Kosztorys d;
    void SetUp() override {
        ResetProgramState();
        KatalogTmp = tmp.Path() + "/";
        d.k.setSymbol("ABC12345");
        testing::ZbudujTradycyjny(d);
        // Switched on here so that finding it off in the copy shows that the copy-out cleared it.
        d.k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
        // The totals must be filled in now: a test reads Wartosci() before it calculates anything
        // itself.
        d.Policz();
    }
    void TearDown() override { ResetProgramState(); }
};

// Whether the estimate, calculated, is worth anything.
bool MaCeny(TWermat2& k) {
    // Recalculates first, so the answer follows from the prices held now and not from totals left
    // by an earlier calculation or read from a file. The totals of k change as a side effect.
    k.Przelicz();
    return k.Wartosci().WartoscKosztNetto != 0;
}

TEST_F(Wykop, ZippedCopyHoldsOneStrippedEstimateAndTheOpenOneKeepsItsPrices) {
    const Extended przed = d.k.Wartosci().WartoscKosztBrutto;
    TWykopPrzedmiaru w(false);
    const std::string luz = w.Wykonaj(d.k);
    EXPECT_EQ(std::filesystem::path(luz).filename(), "ABC12345.LUZ");
    // With position 0, rfind can match only at the start, so a result of 0 means that the path
    // begins with KatalogTmp.
    EXPECT_EQ(luz.rfind(KatalogTmp, 0), 0u) << "work files stay in the copy's temporary folder";

    const auto lista = testing::RunTool("/usr/bin/unzip", {"-l", luz});
    ASSERT_EQ(lista.exitCode, 0) << lista.err;
    EXPECT_NE(lista.out.find("ABC12345.LUR"), std::string::npos);
    EXPECT_NE(lista.out.find("1 file"), std::string::npos) << lista.out;

    std::string nazwa;
    // Returns the unpacked bytes and hands the entry's name back through nazwa.
    const std::string dane = RozpakujPlikLuz(luz, nazwa);
    EXPECT_EQ(nazwa, "ABC12345.LUR");
    const std::string plik = tmp / "odczyt.lur";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before WczytajZPliku opens it.
    std::ofstream(plik, std::ios::binary) << dane;
    TWermat2 odczytany("ABC12345");
    odczytany.WczytajZPliku(plik, true);
    EXPECT_TRUE(odczytany.getTrybPrzedmiar());
    EXPECT_FALSE(odczytany.PoziomyCenT().getStan(TPoziomyCen::kUstalone));
    EXPECT_FALSE(odczytany.PoziomyCenI().getStan(TPoziomyCen::kUstalone));
    EXPECT_FALSE(MaCeny(odczytany));
    // An empty estimate would be worth nothing too; the equal group count shows that the contents
    // survived the stripping.
    EXPECT_EQ(odczytany.Grupy().GetCount(), d.k.Grupy().GetCount());

    EXPECT_FALSE(d.k.getTrybPrzedmiar());
    EXPECT_TRUE(MaCeny(d.k));
    EXPECT_TRUE(d.k.PoziomyCenT().getStan(TPoziomyCen::kUstalone));
    EXPECT_KW(d.Policz().WartoscKosztBrutto, przed);
}

TEST_F(Wykop, AthCopyIsWrittenUnderThePlainTypedName) {
    // The typed name brings a folder and a lower-case extension: "../inny/" is dropped and ".ath"
    // comes back as ".ATH".
    TWykopPrzedmiaru w(true, "../inny/Przedmiar_ABC.ath");
    const std::string ath = w.Wykonaj(d.k);
    EXPECT_EQ(std::filesystem::path(ath).filename(), "Przedmiar_ABC.ATH");
    // The file lies one folder below tmp, so the parent of its parent is tmp; following "../inny/"
    // would have led elsewhere.
    EXPECT_EQ(std::filesystem::path(ath).parent_path().parent_path(), std::filesystem::path(tmp.Path()));
    TPlikATH odczyt;
    odczyt.Wczytaj(ath);
    TWermat2 k("ABC12345");
    odczyt.DoKosztorysu(k);
    EXPECT_EQ(k.Grupy().GetCount(), d.k.Grupy().GetCount());
    EXPECT_FALSE(MaCeny(k));
    EXPECT_TRUE(MaCeny(d.k));
}

TEST(WykopNazwy, TypedAthNamesBecomePlainFileNames) {
    struct {
        const char* wpisana;
        const char* nazwa;
    } przypadki[] = {
        {"Przedmiar_123-45-678", "Przedmiar_123-45-678"},
        {"plik.ATH", "plik"},
        {"../../etc/passwd", "passwd"},
        {"C:\\dane\\x.ath", "x"},
        {"..", ""},
        {"a:b*c?", "abc"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(NazwaPlikuATH(p.wpisana), p.nazwa) << p.wpisana;
}

TEST_F(Wykop, ASymbolThatCannotNameAFileIsRefused) {
    TWermat2 zly;  // no symbol yet
    TWykopPrzedmiaru w(false);
    EXPECT_THROW(w.Wykonaj(zly), ESafeException);
    // Here the name comes from the typed text and not from the symbol. The estimate d.k is a valid
    // one, so ".." alone can cause the refusal: it reduces to an empty name.
    TWykopPrzedmiaru a(true, "..");
    EXPECT_THROW(a.Wykonaj(d.k), ESafeException);
}

TEST_F(Wykop, MailCarriesTheResultAndTheInstructions) {
    test::FakeMailer poczta;
    // A global flag, so it is put back to true at the end for the tests that follow.
    PokazujInfoEMail = false;
    TWykopPrzedmiaru w(false);
    const std::string luz = w.Wykonaj(d.k);
    WyslijEMail({}, w.Temat("ABC-12-345"), luz, {}, w.Tresc());
    ASSERT_EQ(poczta.sent.size(), 1u);
    EXPECT_EQ(poczta.sent[0].attachments, std::vector<std::string>{luz});
    EXPECT_NE(poczta.sent[0].subject.find("ABC-12-345"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(luz)) << "the attachment stays for the mail program";
    EXPECT_NE(TWykopPrzedmiaru(true).Temat("x").find("ATH"), std::string::npos);
    PokazujInfoEMail = true;
}

}  // namespace
}  // namespace lurax
