// lurtool zb as maintainers and black-box checks use it: the statements of a catalogue data
// set, and its records from the reference service.
#include "support/RunTool.h"
#include "support/ServiceProcess.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lurax {
namespace {

using lurax::testing::RunTool;

// Runs lurtool as a separate process and compares its exit code and output with the expected text.
// The dry run prints a statement and needs no service, while the other two tests start one and
// pass the password through the environment. The last test first writes an own record in this
// process and then points the tool to the same folder.
TEST(ZbTool, DryRunPrintsTheFirstStatement) {
    auto r = RunTool(LURAX_LURTOOL, {"zb", "--dry", "--table", "CEN\\MATER", "--fields", "INDE:8,NAZWA", "--order",
                                     "INDE", "--range", "15:15"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The bound 15 is filled up to the width of INDE, 8, with six 0xFF bytes; each is ˙ in cp1250
    // and prints as the UTF-8 pair CB 99.
    EXPECT_EQ(r.out,
              "> SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  WHERE ((MATER.INDE >= '15') AND (MATER.INDE <= "
              "'15\xCB\x99\xCB\x99\xCB\x99\xCB\x99\xCB\x99\xCB\x99')) ORDER BY MATER.INDE LIMIT 0,50\n");
    EXPECT_EQ(RunTool(LURAX_LURTOOL, {"zb", "--table", "CEN\\MATER"}).exitCode, 2);
}

TEST(ZbTool, RecordsFromTheService) {
    test::TServiceProcess service;
    ::setenv("LURAX_PASSWORD", "tajne1", 1);
    auto r =
        RunTool(LURAX_LURTOOL, {"zb", "--url", service.Url(), "--user", "Narzedzie", "--new", "--sql",
                                "SELECT INDE,CENA FROM MA241R WHERE (INDE IN ('1510101','1520101'))", "--rows", "5"});
    ::unsetenv("LURAX_PASSWORD");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "> SELECT INDE,CENA FROM MA241R WHERE (INDE IN ('1510101','1520101')) LIMIT 0,0\n"
              "> SELECT INDE,CENA FROM MA241R WHERE (INDE IN ('1510101','1520101')) LIMIT 0,50\n"
              "INDE\tCENA\n1510101\t0,55\n1520101\t85,00\nrecords=2\n");
}

TEST(ZbTool, OwnRecordsOfAnAccountFolderAmongTheServicesRows) {
    test::TempDir dir;
    UstawKatalogiWlasne(dir / "konto");
    MagazynWlasny()->Zapisz("MATER", nullptr, {{"INDE", "1510101+"}, {"NAZWA", "Cement własny"_cp}});
    // The store is let go before the tool opens the same folder.
    ZwolnijKatalogiWlasne();
    test::TServiceProcess service;
    ::setenv("LURAX_PASSWORD", "tajne1", 1);
    // Seven digits and the plus make 8 characters, so the filter keeps the own record.
    auto r = RunTool(LURAX_LURTOOL, {"zb", "--url", service.Url(), "--user", "Narzedzie", "--new", "--table",
                                     "CEN\\MATER", "--fields", "INDE:8,NAZWA", "--order", "INDE", "--filter",
                                     "LENGTH(INDE) IN (7,8)", "--rows", "3", "--dane", dir / "konto"});
    ::unsetenv("LURAX_PASSWORD");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The service's first material, the own one right after it, then the service's next.
    const auto a = r.out.find("\n1510101\t"), b = r.out.find("\n1510101+\tCement własny\n"),
               c = r.out.find("\n1510102");
    EXPECT_NE(a, std::string::npos) << r.out;
    // npos is the largest value, so this holds even when b is missing; the next check catches
    // that.
    EXPECT_LT(a, b) << r.out;
    EXPECT_NE(b, std::string::npos) << r.out;
    EXPECT_TRUE(c == std::string::npos || b < c) << r.out;
}

}  // namespace
}  // namespace lurax
