// The main of the window-kit tests: a headless screen, the program's application object and
// its fixed look, set before any test creates a widget.
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    // CTest's environment does not reach the test discovery run: set it here.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = "/tmp/lurax-ui-tests-" + std::to_string(getuid());
        QDir().mkpath(QString::fromStdString(dir));
        QFile::setPermissions(QString::fromStdString(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    lurax::LurApplication::PrepareEnvironment();
    lurax::LurApplication app(argc, argv);
    lurax::LurApplication::ApplyLook();
    return RUN_ALL_TESTS();
}
