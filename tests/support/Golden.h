// Golden-file comparison for writers' outputs (printouts as text, exchange files, dumps).
// Volatile fields are masked before comparing; a mismatch writes the actual output into the
// build folder beside a copy of the expected one and prints a diff. Golden files are only
// rewritten on purpose (LURAX_REGENERATE_GOLDEN=1), never when CI is set. Test threads only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lurax::test {

// A volatile field: every match of `pattern` (ECMAScript) becomes `replacement` on both sides.
struct GoldenMask {
    std::string pattern;
    std::string replacement;
};

// Masks that fit most outputs: dates "dd-mm-yyyy", times "hh:mm:ss", ISO dates and times.
const std::vector<GoldenMask>& DateTimeMasks();

std::string ApplyMasks(std::string text, const std::vector<GoldenMask>& masks);

// `name` is a path under tests/data/golden ("print/kalkulacja.txt").
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual,
                                         const std::vector<GoldenMask>& masks = {});

// The same for an output in code page 1250 (printouts as the program holds them): the golden
// file is kept in UTF-8 like every other, so its diffs read as text.
::testing::AssertionResult MatchesGoldenCp1250(const std::string& name, const std::string& actual,
                                               const std::vector<GoldenMask>& masks = {});

// The folders, for tests of the comparison itself and for readers of regression inputs.
std::string GoldenFolder();
std::string RegressFolder();
std::string ActualOutputFolder();

}  // namespace lurax::test
