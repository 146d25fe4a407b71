// The archive window in the whole program under a virtual X server against the reference
// service: reached from the estimate window's archive mode, it restores an archived estimate
// into the store, then builds a data-set archive and restores it, after which the norm index
// is back and the catalogue menus stay usable. Bounded to 55 s; skipped without xvfb-run.
#include "E2eRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lurax {
namespace {

class EndToEndArch : public test::E2eTest {};

TEST_F(EndToEndArch, EstimatesAndDataSetsAreRestoredFromTheArchiveWindow) {
    // The window's picture is kept only when a shots folder is asked for.
    const QByteArray shots = qgetenv("LURAX_SHOTS_DIR");
    int kod = -1;
    const std::string err = test::UruchomE2e(
        service, home, LURAX_E2E_ARCH, "1", kod, 55000,
        {{"LURAX_E2E_USER", "archiwum"},
         {"LURAX_E2E_SHOT", shots.isEmpty() ? QString() : QString::fromUtf8(shots) + "/e2e-instarch.png"}});
    EXPECT_EQ(kod, 0) << err;
    for (const char* krok : {"E2E: mode after F9 12", "E2E: archive button shown",
                             "E2E: archive window on estimates, estimate window closed", "E2E: F5 search opened",
                             "E2E: estimate restored into the store", "E2E: Alt+A shows data sets",
                             "E2E: archives 1, selected LURARCH1.ZIP", "E2E: after the restore NORMA.MDX rebuilt",
                             "E2E: catalogues usable"})
        EXPECT_NE(err.find(krok), std::string::npos) << krok << "\n" << err;
    EXPECT_EQ(err.find("unexpected window"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(home / "data/lurax/ARCHIWUM/LURARCH1.ZIP"));
}

}  // namespace
}  // namespace lurax
