// The kept inputs of a reader (tests/data/regress/<format>/), in name order: the seeds
// ("seed-*"), the lies ("lie-*") and whatever the fuzzer kept. A missing folder raises, so a
// replay never passes for want of inputs.
#pragma once

#include "support/Golden.h"
#include "support/TrescPliku.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace lurax::test {

inline std::vector<std::filesystem::path> PlikiRegresji(const std::string& format,
                                                        const std::string& przedrostek = {}) {
    std::vector<std::filesystem::path> pliki;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(RegressFolder()) / format))
        if (e.path().filename().string().starts_with(przedrostek)) pliki.push_back(e.path());
    std::sort(pliki.begin(), pliki.end());
    return pliki;
}

}  // namespace lurax::test
