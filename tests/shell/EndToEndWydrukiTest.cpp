// Printing an estimate in the whole program under a virtual X server against the reference
// service: the print mode shows its tabs, the print dialog's PDF entry writes a file whose
// text holds the estimate's net, F7 saves a printout file and F6 shows it in the preview.
// Bounded to 90 s; skipped without xvfb-run or pdftotext.
#include "E2eRun.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <regex>

namespace lurax {
namespace {

std::string Tekst(const std::string& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(20000);
    return p.readAllStandardOutput().toStdString();
}

class EndToEndWydruki : public test::E2eTest {};

TEST_F(EndToEndWydruki, PrintModePdfSavedPrintoutAndPreview) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    mkdir((home / "out").c_str(), 0700);
    int kod = -1;
    const std::string err =
        test::UruchomE2e(service, home, LURAX_E2E_WYDRUKI, "1", kod, 90000,
                         {{"LURAX_E2E_USER", "wydruki"}, {"LURAX_E2E_DIR", QString::fromStdString(home / "out")}});
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: estimate open"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: print menu Drukowanie kosztorysu"), std::string::npos) << err;
    EXPECT_TRUE(std::regex_search(err, std::regex("E2E: tabs [1-9]"))) << err;
    EXPECT_NE(err.find("E2E: print dialog opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: pdf written"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: wyd saved"), std::string::npos) << err;
    EXPECT_TRUE(std::regex_search(err, std::regex("E2E: preview pages [1-9]"))) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
    std::smatch netto;
    ASSERT_TRUE(std::regex_search(err, netto, std::regex("E2E: net ([0-9 ]+,[0-9]{2})"))) << err;
    const std::string tekst = Tekst(home / "out/kosztorys.pdf");
    EXPECT_NE(tekst.find(netto[1].str()), std::string::npos) << netto[1] << "\n" << tekst.substr(0, 3000);
}

}  // namespace
}  // namespace lurax
