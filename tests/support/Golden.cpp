/*
 * Compares a test's text with a stored file, masking both sides first so that only lasting
 * differences count. Regeneration is decided before the golden file is read, so it also works when
 * none exists yet. On a mismatch both masked texts go to the output folder, and the diff is taken
 * from those copies.
 */
#include "support/Golden.h"

#include "support/ServiceProcess.h"

#include "platform/CodePage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace lurax::test {

namespace {

// Binary mode keeps line endings, so CRLF against LF is a difference. An empty file gives empty
// text and true; false means it could not be opened.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings a failed buffered write into the result; a folder that could not be
    // made shows up as a failed open.
    return static_cast<bool>(out.flush());
}

// Unset, empty and "0" mean off; other values, even "false", mean on.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}

std::string Diff(const std::filesystem::path& expected, const std::filesystem::path& actual) {
    std::string out;
    RunProgram({"/usr/bin/diff", "-u", expected.string(), actual.string()}, &out);
    constexpr std::size_t kMost = 8000;  // enough to see the fault, not a flood
    if (out.size() > kMost) out = out.substr(0, kMost) + "\n... (diff cut)\n";
    return out;
}

}  // namespace

const std::vector<GoldenMask>& DateTimeMasks() {
    // Order matters: "2024-03-05 10:20:30" becomes one <DATE> because the first mask takes the
    // time too. With the time mask first it would end as "<DATE> <TIME>".
    static const std::vector<GoldenMask> masks = {
        {R"(\b\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2})?)?)", "<DATE>"},
        {R"(\b\d{2}-\d{2}-\d{4}\b)", "<DATE>"},
        {R"(\b\d{2}:\d{2}:\d{2}\b)", "<TIME>"},
    };
    return masks;
}

std::string ApplyMasks(std::string text, const std::vector<GoldenMask>& masks) {
    for (const GoldenMask& m : masks) text = std::regex_replace(text, std::regex(m.pattern), m.replacement);
    return text;
}

std::string GoldenFolder() { return LURAX_GOLDEN_DIR; }
std::string RegressFolder() { return LURAX_REGRESS_DIR; }
std::string ActualOutputFolder() { return LURAX_TEST_OUTPUT_DIR; }

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual,
                                         const std::vector<GoldenMask>& masks) {
    const std::filesystem::path golden = std::filesystem::path(GoldenFolder()) / name;
    const std::string masked = ApplyMasks(actual, masks);
    if (EnvSet("LURAX_REGENERATE_GOLDEN")) {
        if (EnvSet("CI"))
            return ::testing::AssertionFailure() << "golden files are never regenerated under CI (" << name << ")";
        if (!WriteFile(golden, masked)) return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "regenerated " << name;
    }
    std::string expected;
    if (!ReadFile(golden, expected))
        return ::testing::AssertionFailure()
               << "no golden file " << golden << " (write it with LURAX_REGENERATE_GOLDEN=1 and review it)";
    // A regenerated file is masked a second time here, so a replacement must not change under the
    // masks: "a" to "aa" would give "aaaa" against "aa".
    expected = ApplyMasks(expected, masks);
    if (expected == masked) return ::testing::AssertionSuccess();
    const std::filesystem::path out = std::filesystem::path(ActualOutputFolder()) / name;
    const std::filesystem::path actualFile = out.string() + ".actual", expectedFile = out.string() + ".expected";
    WriteFile(actualFile, masked);
    WriteFile(expectedFile, expected);
    return ::testing::AssertionFailure() << name << " differs from its golden file; actual output in " << actualFile
                                         << "\n"
                                         << Diff(expectedFile, actualFile);
}

::testing::AssertionResult MatchesGoldenCp1250(const std::string& name, const std::string& actual,
                                               const std::vector<GoldenMask>& masks) {
    // Conversion comes first, so mask patterns have to be written for UTF-8 text.
    return MatchesGolden(name, ToUtf8(actual), masks);
}

}  // namespace lurax::test
