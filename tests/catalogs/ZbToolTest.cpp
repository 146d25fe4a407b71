// lurtool zb as maintainers and black-box checks use it: the statements of a catalogue data
// set, and its records from the reference service.
#include "support/RunTool.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lurax {
namespace {

using lurax::testing::RunTool;

TEST(ZbTool, DryRunPrintsTheFirstStatement) {
    auto r = RunTool(LURAX_LURTOOL, {"zb", "--dry", "--table", "CEN\\MATER", "--fields", "INDE:8,NAZWA", "--order",
                                     "INDE", "--range", "15:15"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "> SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  WHERE ((MATER.INDE >= '15') AND (MATER.INDE <= "
                     "'15\xCB\x99\xCB\x99\xCB\x99\xCB\x99\xCB\x99\xCB\x99')) ORDER BY MATER.INDE LIMIT 0,50\n");
    EXPECT_EQ(RunTool(LURAX_LURTOOL, {"zb", "--table", "CEN\\MATER"}).exitCode, 2);
}

TEST(ZbTool, RecordsFromTheService) {
    test::TServiceProcess service;
    ::setenv("LURAX_PASSWORD", "tajne1", 1);
    auto r = RunTool(LURAX_LURTOOL, {"zb", "--url", service.Url(), "--user", "Narzedzie", "--new", "--sql",
                                     "SELECT INDE,CENA FROM MA241R WHERE (INDE IN ('1510101','1520101'))", "--rows",
                                     "5"});
    ::unsetenv("LURAX_PASSWORD");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "> SELECT INDE,CENA FROM MA241R WHERE (INDE IN ('1510101','1520101')) LIMIT 0,0\n"
              "> SELECT INDE,CENA FROM MA241R WHERE (INDE IN ('1510101','1520101')) LIMIT 0,50\n"
              "INDE\tCENA\n1510101\t0,55\n1520101\t85,00\nrecords=2\n");
}

}  // namespace
}  // namespace lurax
