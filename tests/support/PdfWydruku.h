// A printout laid out with real fonts, written to PDF through the program's own route and
// read back by Debian's pdftotext (UTF-8, layout kept), for tests that check what a reader of
// the file sees. Needs the Qt printout side installed (`InstalujDrukQt`) and a GUI
// application. Header-only. Main thread only.
#pragma once

#include "print/Wydruki.h"
#include "print/qt/DrukPdf.h"
#include "support/Golden.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lurax::testing {

// Runs of blanks as one: pdftotext spaces words by their drawn positions, not by the blanks
// the printout held.
inline std::string JednaSpacja(const std::string& t) {
    std::string s;
    for (char c : t)
        if (c != ' ' || s.empty() || s.back() != ' ') s += c;
    return s;
}

// The text of the PDF with runs of blanks as one, or empty with a test failure when it cannot
// be written or read. The file stays in the build's test output as print/<nazwa>.pdf for a
// look.
inline std::string TekstPdf(TWydruk& wydruk, const std::string& nazwa) {
    namespace fs = std::filesystem;
    const fs::path katalog = fs::path(test::ActualOutputFolder()) / "print";
    fs::create_directories(katalog);
    const std::string pdf = (katalog / (nazwa + ".pdf")).string();
    wydruk.Przygotuj();
    wydruk.Paginuj();
    ZapiszPdf(pdf, wydruk.Tekst().Strony(), nazwa);
    const auto t = RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    EXPECT_EQ(t.exitCode, 0) << t.err;
    return JednaSpacja(t.out);
}

}  // namespace lurax::testing
