// The shell tests run offscreen with a private runtime folder; both are set before the
// application object exists, since CTest's environment does not reach test discovery.
#include "core/qt/QtCoreServices.h"
#include "ui/vcl/LurApplication.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string runtime = (std::filesystem::temp_directory_path() / "lurax-shell-XXXXXX").string();
    const bool ownRuntime = !std::getenv("XDG_RUNTIME_DIR") && mkdtemp(runtime.data());
    if (ownRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Signing in makes the account's data folder: never in the real home.
    if (ownRuntime && !std::getenv("XDG_DATA_HOME")) setenv("XDG_DATA_HOME", (runtime + "/data").c_str(), 1);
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
