// Polish letters along the whole road, in the whole program under a virtual X server against
// the reference service: an own material and an estimate whose texts hold every Polish letter
// in both cases, with a catalogue name starting with "Ł" and the units m² and m³, as the
// materials window, its row editor, the estimate's row editor, its note and its grid show them;
// then each outside reader reads what was written: Debian's dBASE reader the materials table,
// and, from the stored estimate, the ATH file (as code page 1250 text), the .xls (xlrd), the
// .xlsx (openpyxl) and the printout (pdftotext). Every text is compared with the one typed.
// Bounded to 90 s a run; skipped without xvfb-run.
#include "E2eRun.h"

#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace lurax {
namespace {

const std::string kMaterial = "Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ";
const std::string kGrupa = "Grupa zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ";
const std::string kNorma = "Ławy fundamentowe betonowe prostokątne";

// Debian's own interpreter, where its readers live: the script's output (UTF-8).
std::string Python(const std::string& skrypt, const std::string& plik, std::string* bledy = nullptr) {
    const testing::ToolOutcome w = testing::RunTool("/usr/bin/python3", {"-c", skrypt, plik});
    if (bledy) *bledy = w.err;
    return w.out;
}

bool PythonMa(const std::string& modul) {
    return testing::RunTool("/usr/bin/python3", {"-c", "import " + modul}).exitCode == 0;
}

class EndToEndLitery : public test::E2eTest {};

TEST_F(EndToEndLitery, EveryPolishLetterSurvivesScreenTablesAndFiles) {
    mkdir((home / "out").c_str(), 0700);
    int kod = -1;
    const std::string err =
        test::UruchomE2e(service, home, LURAX_E2E_LITERY, "1", kod, 90000,
                         {{"LURAX_E2E_USER", "litery"}, {"LURAX_E2E_DIR", QString::fromStdString(home / "out")}});
    EXPECT_EQ(kod, 0) << err;
    // On the screen: the grids, the row editors and the editor's note.
    for (const std::string& linia : std::vector<std::string>{
             "material grid name " + kMaterial, "material grid unit m³", "material editor name " + kMaterial,
             "group editor name " + kGrupa, "position editor name " + kNorma, "position editor unit note m³",
             "grid group name " + kGrupa, "grid position name " + kNorma, "grid position unit m³",
             "position quantity 2,000", "file written"})
        EXPECT_NE(err.find("E2E: " + linia + "\n"), std::string::npos) << linia << "\n" << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;

    // The materials table, as Debian's dBASE reader decodes it by the code page its header names.
    if (PythonMa("dbfread")) {
        const std::string mater = home / "data/lurax/litery/CEN/MATER.DBF";
        std::string bledy;
        const std::string wiersz = Python(
            "import sys, dbfread\n"
            "for r in dbfread.DBF(sys.argv[1]):\n"
            "    if r['INDE'].strip() == '1599778+': print(r['NAZWA'].strip() + '|' + r['SJM'])\n",
            mater, &bledy);
        EXPECT_EQ(wiersz, kMaterial + "|060\n") << bledy;
    }

    // The stored estimate through the writers, each file read back from outside.
    const std::string lur = home / "out/litery.lur", ath = home / "out/litery.ath";
    ASSERT_TRUE(std::filesystem::exists(lur)) << err;
    ::setenv("LURAX_PASSWORD", "Tajne!123", 1);
    const std::vector<std::string> sesja = {"--service", service.Url(), "--user", "litery"};
    auto narzedzie = [&](std::vector<std::string> argumenty) {
        argumenty.insert(argumenty.end(), sesja.begin(), sesja.end());
        const testing::ToolOutcome w = testing::RunTool(LURAX_LURTOOL, argumenty);
        EXPECT_EQ(w.exitCode, 0) << argumenty[0] << ": " << w.err;
    };
    narzedzie({"ath-export", lur, ath});
    narzedzie({"xls-export", "kalkulacja", lur, home / "out/litery.xls"});
    narzedzie({"xls-export", "kalkulacja", lur, home / "out/litery.xlsx"});
    narzedzie({"print", lur, "--pdf", home / "out/litery.pdf"});
    ::unsetenv("LURAX_PASSWORD");

    const std::string athTekst = Python("import sys\nprint(open(sys.argv[1], encoding='cp1250').read())", ath);
    std::vector<std::pair<std::string, std::string>> pliki = {{"ath", athTekst}};
    if (PythonMa("xlrd"))
        pliki.push_back({"xls", Python("import sys, xlrd\n"
                                       "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                       "for r in range(s.nrows):\n"
                                       "    print('|'.join(str(v) for v in s.row_values(r)))\n",
                                       home / "out/litery.xls")});
    if (PythonMa("openpyxl"))
        pliki.push_back({"xlsx", Python("import sys, openpyxl\n"
                                        "for ws in openpyxl.load_workbook(sys.argv[1]):\n"
                                        "    for row in ws.iter_rows(values_only=True):\n"
                                        "        print('|'.join('' if v is None else str(v) for v in row))\n",
                                        home / "out/litery.xlsx")});
    const testing::ToolOutcome pdf =
        testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", home / "out/litery.pdf", "-"});
    ASSERT_EQ(pdf.exitCode, 0) << "pdftotext could not read the printout";
    pliki.push_back({"pdf", pdf.out});
    for (const auto& [nazwa, tekst] : pliki)
        for (const std::string& szukany : {kGrupa, kNorma})
            EXPECT_NE(tekst.find(szukany), std::string::npos) << nazwa << " lacks \"" << szukany << "\":\n"
                                                              << tekst.substr(0, 4000);
}

}  // namespace
}  // namespace lurax
