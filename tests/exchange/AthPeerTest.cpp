// The lurtool ATH commands as black boxes, against an independent reader (tests/peers,
// Debian's python3) and iconv: every fixture and every file the program writes must read
// the same in both, be valid cp1250 and end every line in CR LF.
#include "AthKosztorysy.h"
#include "AthTestUtil.h"
#include "support/RunTool.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lurax::testing {
namespace {

// Checks the ath-* commands of the tool from outside, each run as a separate process on files in a
// fixture or temporary folder. Fixtures and freshly written files go through TenSamOdczyt, which
// compares the tool's JSON dump with that of a Python reader, and written files also through
// PoprawnyTekst, which looks at their raw bytes. The export tests build an estimate in memory,
// save it, let the tool convert it, and load the result back to compare totals or basis words. An
// export has to succeed before its file is read, so exit codes are asserted first.
const std::string kPython = "/usr/bin/python3";

// Exit codes are asserted before the outputs are compared, as two failed runs with empty output
// would otherwise count as equal. A failed ASSERT leaves only this helper, so the calling test
// goes on with its next file.
void TenSamOdczyt(const std::string& plik) {
    const ToolOutcome peer = RunTool(kPython, {std::string(LURAX_PEERS_DIR) + "/ath_reader.py", plik});
    const ToolOutcome my = RunTool(LURAX_LURTOOL, {"ath-dump", plik, "--json"});
    ASSERT_EQ(peer.exitCode, 0) << plik << ": " << peer.err;
    ASSERT_EQ(my.exitCode, 0) << plik << ": " << my.err;
    EXPECT_EQ(my.out, peer.out) << plik;
}

void PoprawnyTekst(const std::string& plik) {
    const ToolOutcome iconv = RunTool("/usr/bin/iconv", {"-f", "CP1250", "-t", "UTF-8", plik});
    EXPECT_EQ(iconv.exitCode, 0) << plik << ": " << iconv.err;
    const std::string t = Plik(plik);
    for (std::size_t i = 0; i < t.size(); ++i) {
        // In "A\r\nB" the CR at 1 finds its LF at 2 and the LF finds its CR, so both pass; in
        // "A\nB" the LF at 1 follows "A" and fails.
        const bool parzysty = t[i] == '\r'   ? i + 1 < t.size() && t[i + 1] == '\n'
                              : t[i] == '\n' ? i > 0 && t[i - 1] == '\r'
                                             : true;
        ASSERT_TRUE(parzysty) << plik << " at " << i;
    }
    // On a file shorter than two bytes the unsigned size() - 2 would wrap round and substr would
    // throw.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t.substr(t.size() - 2), "\r\n");
}

TEST(AthPeer, FixturesReadTheSameInBoth) {
    for (const auto& e : std::filesystem::directory_iterator(std::string(LURAX_FIXTURES_DIR) + "/ath"))
        TenSamOdczyt(e.path());
}

TEST(AthPeer, RewrittenFilesReadTheSameAndStayStable) {
    TFolder d;
    for (const auto& e : std::filesystem::directory_iterator(std::string(LURAX_FIXTURES_DIR) + "/ath")) {
        const std::string a = d / "a.ath", b = d / "b.ath";
        // The fixture itself may differ from a; what must hold is that rewriting a gives the same
        // bytes in b.
        ASSERT_EQ(RunTool(LURAX_LURTOOL, {"ath-rewrite", e.path(), a}).exitCode, 0) << e.path();
        ASSERT_EQ(RunTool(LURAX_LURTOOL, {"ath-rewrite", a, b}).exitCode, 0) << e.path();
        EXPECT_EQ(Plik(a), Plik(b)) << e.path();
        TenSamOdczyt(a);
        PoprawnyTekst(a);
    }
}

TEST(AthPeer, ExportAndImportThroughTheTool) {
    TFolder d;
    for (const std::uint8_t typ : {TWermat2::kOfertowy, TWermat2::kInwestorski, TWermat2::kOfertowyBezKZ}) {
        auto k = KosztorysProbny(typ);
        const std::string lur = d / "k.lur", ath = d / "k.ath", powrot = d / "p.lur";
        k->ZapiszDoPliku(lur);
        const ToolOutcome e = RunTool(LURAX_LURTOOL, {"ath-export", lur, ath});
        ASSERT_EQ(e.exitCode, 0) << e.err;
        TenSamOdczyt(ath);
        PoprawnyTekst(ath);
        const ToolOutcome i = RunTool(LURAX_LURTOOL, {"ath-import", ath, powrot, "--symbol", "ABC12345", "--messages"});
        ASSERT_EQ(i.exitCode, 0) << i.err;
        EXPECT_EQ(i.out, "");  // nothing the import could not carry
        TWermat2 z, c;
        z.WczytajZPliku(lur, true);
        TPlikATH f;
        f.ZKosztorysu(z);  // the values the export saw
        c.WczytajZPliku(powrot, true);
        z.Przelicz();
        c.Przelicz();
        // Two estimates that both came out at zero would agree too, so the total must be positive
        // first. The tolerance is half a grosz: 100.00 and 100.004 agree, 100.00 and 100.01 do
        // not.
        EXPECT_GT(z.Wartosci().WartoscKosztBrutto, 0);
        EXPECT_NEAR(static_cast<double>(z.Wartosci().WartoscKosztBrutto),
                    static_cast<double>(c.Wartosci().WartoscKosztBrutto), 0.005);
    }
    const ToolOutcome zle = RunTool(LURAX_LURTOOL, {"ath-dump", d / "brak.ath"});
    EXPECT_EQ(zle.exitCode, 1);
    EXPECT_NE(zle.err.find("Błąd odczytu pliku"), std::string::npos);
}

// Basis words of items without a second symbol: the catalogue list's kind of catalogue when
// a service is given, else the engine's default word.
TEST(AthPeer, BasisWordsFromTheCatalogueList) {
    TFolder d;
    TBudowa b(TWermat2::kOfertowy);
    TPozycja* p = b.Pozycja(b.Grupa("G"), "Norma katalogu własnego", 1);
    p->setSymbol2("");
    p->setSymbol("  W1-01-01-01-..");
    const std::string lur = d / "k.lur", ath = d / "k.ath";
    b.k->ZapiszDoPliku(lur);
    // Reads the file afresh on each call, so the same lambda sees first the plain export and later
    // the one made with the service.
    auto podstawa = [&] {
        TPlikATH f;
        f.Wczytaj(ath);
        return f.Pozycje.at(0)->Pozycja;
    };
    ASSERT_EQ(RunTool(LURAX_LURTOOL, {"ath-export", lur, ath}).exitCode, 0);
    EXPECT_EQ(podstawa(), "KNR W1-01-01-01-..");
    lurax::test::TServiceProcess service;
    ::setenv("LURAX_PASSWORD", "tajne1", 1);
    // The arguments name only the user; the password is in the environment. It is removed before
    // the ASSERT, which would return at once and leave it set for later tests.
    const ToolOutcome r =
        RunTool(LURAX_LURTOOL, {"ath-export", lur, ath, "--service", service.Url(), "--user", "Eksport", "--new"});
    ::unsetenv("LURAX_PASSWORD");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(podstawa(), "KNRW W1-01-01-01-..");
}

}  // namespace
}  // namespace lurax::testing
