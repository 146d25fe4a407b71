// How many times a text occurs in another (overlapping occurrences counted).
#pragma once

#include <string>

inline int IleWystapien(const std::string& s, const std::string& co) {
    int n = 0;
    for (auto p = s.find(co); p != std::string::npos; p = s.find(co, p + 1)) ++n;
    return n;
}
