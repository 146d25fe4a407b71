// Feeds arbitrary bytes to the RTF reader and the writer's round trip (see RtfInput.h).
// Every outcome but a crash, a sanitizer report or a huge allocation is fine; a crasher found
// here goes into tests/data/regress/rtf/, which the rich-text tests replay.
#include "RtfInput.h"

#include <QGuiApplication>

#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        lurax::fuzz::ReadRtfInput(data, size);
    } catch (const lurax::ERtfError&) {}
    return 0;
}
