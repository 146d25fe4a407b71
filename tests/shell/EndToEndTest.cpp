// The whole program under a virtual X server against the reference service with its sample
// catalogue: a new account made in the login dialog, the main window enabled after the
// start, a new estimate made and reopened from the keyboard in the estimate window, and at
// the end the settings file sent to the service and the session ended. A
// screenshot of the main window is kept for review ($LURAX_SHOTS_DIR, else the build's
// shots folder). Bounded to 60 s; skipped without xvfb-run.
#include "E2eRun.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace lurax {
namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class EndToEnd : public test::E2eTest {};

TEST_F(EndToEnd, NewAccountStartEnabledWindowAndOrderlyEndAgainstTheService) {
    const QString shotDir = test::KatalogZdjec();
    const QString shot = shotDir + "/startup-main-window.png";
    QFile::remove(shot);

    // No secret service (the harness drops the session bus): only the login is remembered.
    int kod = -1;
    const std::string err = test::UruchomE2e(service, home, LURAX_E2E_DRIVER, "1", kod, 60000,
                                             {{"LURAX_E2E_USER", "nowak"}, {"LURAX_E2E_SHOT", shot}});
    ASSERT_NE(kod, -1) << err;
    EXPECT_EQ(kod, 0) << err;
    EXPECT_NE(err.find("E2E: login dialog: new account"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: main window enabled"), std::string::npos) << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: screenshot saved"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: about window shown"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: about window closed"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: settings window opened"), std::string::npos) << err;
    // The assistant: F1 in the settings window, then "Pomoc" and "Szkółka" from the menu.
    EXPECT_NE(err.find("E2E: assistant after F1: Koszt,UstawKoszt"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: assistant after Pomoc: Pomoc,01.wstep"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: assistant after Szkolka: Szkolka,00.spis"), std::string::npos) << err;
    EXPECT_GT(QFile(shotDir + "/startup-main-window-f1.png").size(), 1000);
    EXPECT_NE(err.find("E2E: pointer on the new-estimate item"), std::string::npos) << err;
    // The lesson's click opened the tutorial's estimate window; the symbol it typed moved the
    // lesson on without creating the estimate.
    EXPECT_NE(err.find("E2E: lesson window: Nowy kosztorys (tutorial), symbol SZK00001"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: lesson after the symbol: Szkolka,02.nazwy, estimate not created"), std::string::npos)
        << err;
    // The norms window from the menu: a typed norm's seven inputs priced, the own norm listed.
    EXPECT_NE(err.find("E2E: norms window opened"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: norm inputs 7, level 10007, total "), std::string::npos) << err;
    EXPECT_EQ(err.find("E2E: norm inputs 7, level 10007, total \n"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: own norm listed"), std::string::npos) << err;
    EXPECT_GT(QFile(shotDir + "/startup-main-window-ustawienia.png").size(), 1000);
    // The estimate road from the keyboard: the new estimate saved after the question, listed,
    // opened again and closed.
    EXPECT_NE(err.find("E2E: estimate window opened in mode 10"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: new estimate mode 20"), std::string::npos) << err;
    // The opened estimate shows its rows: a new one has no groups, only its header row.
    EXPECT_NE(err.find("E2E: new estimate opened in mode 32, rows 1"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: save question: Tak"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: back to the choice in mode 10, tree lists it"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: reopened in mode 32, rows "), std::string::npos) << err;
    // The values panel under the grid shows the estimate's total.
    EXPECT_NE(err.find("E2E: values panel shown, estimate value 0,00"), std::string::npos) << err;
    EXPECT_NE(err.find("E2E: estimate window closed"), std::string::npos) << err;
    EXPECT_GE(service.Count("Lur_save"), 2);
    EXPECT_GT(QFile(shot).size(), 1000);

    // The service saw the account made, the settings file come back, the session end.
    EXPECT_GE(service.Count("auth"), 2);
    EXPECT_EQ(service.Count("startLur"), 1);
    EXPECT_EQ(service.Count("getIni"), 1);
    EXPECT_EQ(service.Count("saveIni"), 1);
    EXPECT_NE(service.LastBody("saveIni").find("[MainForm]"), std::string::npos);
    // The settings accepted in the settings window reached the file sent back.
    EXPECT_NE(service.LastBody("saveIni").find("CoIleAutoZapis=0"), std::string::npos);
    EXPECT_EQ(service.Count("stopLur"), 1);
    // The start checked the catalogue data sets against the service: thirteen opened, four
    // read through.
    EXPECT_GE(service.Count("runQuery"), 17);

    // Only the name is remembered on this computer; the password is nowhere in the clear.
    const std::string registry = ReadAll(home / "config/lurax/registry.ini");
    EXPECT_NE(registry.find("user=nowak"), std::string::npos) << registry;
    EXPECT_EQ(registry.find("Tajne"), std::string::npos);
}

}  // namespace
}  // namespace lurax
