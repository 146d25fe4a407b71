// File associations in temporary XDG folders: written, read back, unchecked, and another
// program's default left alone; the desktop's own tools accept what we write.
#include "shell/Skojarzenia.h"
#include "shell/uInstRozsz.h"

#include "support/RunTool.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"
#include "support/TrescPliku.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace lurax {
namespace {

struct Skojarzenia : ::testing::Test {
    test::TempDir dir;
    TMiejscaSkojarzen m{dir / "data", dir / "config", "/opt/lurax/bin/lurax", {}};
    const std::string lista = dir / "config/mimeapps.list";
};

TEST_F(Skojarzenia, CheckedKindsBecomeOursAndUncheckedLoseOnlyOurDefault) {
    std::filesystem::create_directories(dir / "config");
    std::ofstream(lista) << "[Default Applications]\napplication/x-zenoliks-kosztath=inny.desktop;\n"
                            "text/plain=edytor.desktop;\n[Added Associations]\nimage/png=obrazki.desktop;\n";
    ASSERT_TRUE(UstawSkojarzenia(m, {true, true, true, true}));
    for (const TTypSkojarzenia& t : TypySkojarzen()) EXPECT_TRUE(CzySkojarzony(m, t.Mime)) << t.Mime;
    EXPECT_NE(TrescPliku(lista).find("application/x-zenoliks-kosztath=lurax.desktop;inny.desktop;"), std::string::npos);

    ASSERT_TRUE(UstawSkojarzenia(m, {true, false, true, false}));
    EXPECT_TRUE(CzySkojarzony(m, "application/x-zenoliks-kosztorys"));
    EXPECT_FALSE(CzySkojarzony(m, "application/x-zenoliks-kosztzip"));
    EXPECT_FALSE(CzySkojarzony(m, "application/x-zenoliks-wydruk"));
    const std::string t = TrescPliku(lista);
    EXPECT_EQ(t.find("application/x-zenoliks-wydruk="), std::string::npos);
    EXPECT_NE(t.find("text/plain=edytor.desktop;"), std::string::npos);
    EXPECT_NE(t.find("[Added Associations]\nimage/png=obrazki.desktop;"), std::string::npos);

    // Another program took .ath over: unchecking it here leaves that program's default.
    std::ofstream(lista) << "[Default Applications]\napplication/x-zenoliks-kosztath=inny.desktop;\n";
    ASSERT_TRUE(UstawSkojarzenia(m, {false, false, false, false}));
    EXPECT_NE(TrescPliku(lista).find("application/x-zenoliks-kosztath=inny.desktop;"), std::string::npos);

    const std::string wpis = TrescPliku(dir / "data/applications/lurax.desktop");
    EXPECT_NE(wpis.find("Exec=\"/opt/lurax/bin/lurax\" %f\n"), std::string::npos);
    EXPECT_NE(TrescPliku(dir / "data/mime/packages/lurax.xml").find("pattern=\"*.[lL][uU][rR]\""), std::string::npos);
}

TEST_F(Skojarzenia, AFolderThatCannotBeWrittenIsNamed) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data/applications") << "a file where the folder should be";
    std::string blad;
    EXPECT_FALSE(UstawSkojarzenia(m, {true, true, true, true}, &blad));
    EXPECT_NE(blad.find("applications"), std::string::npos) << blad;
}

// The window shows the present state and writes what the boxes say.
TEST_F(Skojarzenia, WindowReadsAndWritesTheBoxes) {
    ASSERT_TRUE(UstawSkojarzenia(m, {false, true, false, false}));
    auto* f = TLurForm::Create<TInstRozsz>(nullptr, m);
    EXPECT_FALSE(f->cbLUR->isChecked());
    EXPECT_TRUE(f->cbLUZ->isChecked());
    f->cbWYD->setChecked(true);
    f->hbAccept(nullptr);
    EXPECT_TRUE(CzySkojarzony(m, "application/x-zenoliks-wydruk"));
    EXPECT_TRUE(CzySkojarzony(m, "application/x-zenoliks-kosztzip"));
    delete f;
}

// A file opened from the desktop starts the program with the options of the copy that wrote
// the association (its service's address above all), each one quoted so that the desktop
// hands it over unchanged.
TEST_F(Skojarzenia, TheOpenCommandCarriesTheOptionsOfThisStart) {
    m.Opcje = {"url=http://127.0.0.1:8080/svc", "katINI=/tmp/Łódź 100%/a\\b\"c$"};
    ASSERT_TRUE(UstawSkojarzenia(m, {true, true, true, true}));
    const std::string wpis = TrescPliku(dir / "data/applications/lurax.desktop");
    EXPECT_NE(wpis.find("Exec=\"/opt/lurax/bin/lurax\" %f \"url=http://127.0.0.1:8080/svc\" "
                        "\"katINI=/tmp/Łódź 100%%/a\\\\\\\\b\\\"c\\$\"\n"),
              std::string::npos)
        << wpis;
}

// The desktop's tools read our files as we mean them (where the tools are installed).
TEST_F(Skojarzenia, DesktopToolsAcceptTheEntryAndTheTypes) {
    if (::access("/usr/bin/desktop-file-validate", X_OK) != 0 || ::access("/usr/bin/update-mime-database", X_OK) != 0)
        GTEST_SKIP() << "desktop-file-utils or shared-mime-info is not installed";
    m.Opcje = {"url=http://127.0.0.1:8080/svc", "ash=Żółw 1%"};
    ASSERT_TRUE(UstawSkojarzenia(m, {true, true, true, true}));
    std::string out;
    EXPECT_EQ(test::RunProgram({"/usr/bin/desktop-file-validate", dir / "data/applications/lurax.desktop"}, &out), 0)
        << out;
    const std::string plik = dir.Write("Kosztorys.LUR", "LURAX2001");
    test::ZmiennaSrodowiska dane("XDG_DATA_HOME", dir / "data");
    test::ZmiennaSrodowiska konfiguracja("XDG_CONFIG_HOME", dir / "config");
    test::ZmiennaSrodowiska wspolne("XDG_DATA_DIRS", (dir / "data") + ":/usr/share");
    if (::access("/usr/bin/xdg-mime", X_OK) == 0 && ::access("/usr/bin/mimetype", X_OK) == 0) {
        out.clear();
        test::RunProgram({"/usr/bin/xdg-mime", "query", "filetype", plik}, &out);
        EXPECT_NE(out.find("application/x-zenoliks-kosztorys"), std::string::npos) << out;
        out.clear();
        test::RunProgram({"/usr/bin/xdg-mime", "query", "default", "application/x-zenoliks-kosztorys"}, &out);
        EXPECT_NE(out.find("lurax.desktop"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace lurax
