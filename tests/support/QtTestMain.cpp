// The one main of the test executables that create widgets: a headless screen and a private
// runtime folder, set before the application object exists because CTest's environment does
// not reach the test discovery run; then the program's application object, its fixed look
// and the core's Qt services, as the program has them.
#include "ui/platform/QtCoreServices.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string runtime = (std::filesystem::temp_directory_path() / "lurax-qt-tests-XXXXXX").string();
    const bool ownRuntime = !std::getenv("XDG_RUNTIME_DIR") && mkdtemp(runtime.data());
    if (ownRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Signing in makes the account's data folder: never in the real home.
    if (ownRuntime && !std::getenv("XDG_DATA_HOME")) setenv("XDG_DATA_HOME", (runtime + "/data").c_str(), 1);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    int rc = 0;
    {
        lurax::LurApplication::PrepareEnvironment();
        lurax::LurApplication app(argc, argv);
        lurax::LurApplication::ApplyLook();
        lurax::InstallQtCoreServices();
        rc = RUN_ALL_TESTS();
        lurax::UninstallQtCoreServices();
    }
    std::error_code ec;
    if (ownRuntime) std::filesystem::remove_all(runtime, ec);
    return rc;
}
