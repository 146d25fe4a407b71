// The materials list's tests: the materials window's fixture over a reference service whose
// sample catalogue gains a branch "02" (groups, assortments with units, articles priced in two
// materials levels) and a branch "03" beside it, with an own article added in the temporary
// account.
#pragma once

#include "prices/CenMaterFixture.h"

#include "catalogs/zbMater.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax::test {

class CenMatDrukFixture : public CenMaterFixture {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        katalog = new TempDir();
        const fs::path zrodlo = fs::path(LURAX_SERVICE).parent_path() / "catalog";
        fs::copy_file(zrodlo / "schema.sql", fs::path(katalog->Path()) / "schema.sql");
        std::ifstream in(zrodlo / "sample.sql");
        std::stringstream sample;
        sample << in.rdbuf() << "\n" << kGalaz02;
        std::ofstream(fs::path(katalog->Path()) / "sample.sql") << sample.str();
        service = new TServiceProcess({"--catalog", katalog->Path()});
    }
    static void TearDownTestSuite() {
        CenMaterFixture::TearDownTestSuite();
        delete katalog;
        katalog = nullptr;
    }

    void SetUp() override {
        CenMaterFixture::SetUp();
        // An own article among the service's, stored in the temporary account.
        TZbMater zb;
        zb.Open();
        ASSERT_TRUE(zb.FindKey({"0220101"}));
        zb.WstawPo();
        zb.FieldByName("INDE").SetAsString("0220102+");
        zb.FieldByName("SJM").SetAsString("020");
        zb.FieldByName("NAZWA").SetAsString("Zawór własny"_cp);
        zb.Post();
    }

    static constexpr const char* kGalaz02 = R"(
INSERT INTO MATER (INDE,SJM,NAZWA,NAZWA2) VALUES
 ('02','','Materiały instalacyjne',''),
 ('021','','Rury i kształtki',''),
 ('02101','040','Rury stalowe',''),
 ('0210101','040','Rura stalowa ocynkowana 1/2"',''),
 ('0210102','041','Rura stalowa ocynkowana 3/4"',''),
 ('022','','Armatura',''),
 ('02201','','Zawory',''),
 ('0220101','020','Zawór kulowy DN15',''),
 ('03','','Materiały elektryczne',''),
 ('031','','Przewody','');
INSERT INTO MA241R VALUES ('0210101',12.50),('0210102',15.80);
INSERT INTO MA241M VALUES ('0210101',13.10),('0220101',45.00);
)";

    static inline TempDir* katalog = nullptr;
};

}  // namespace lurax::test
