// lurtool's calc, round and slownie seen from outside: arguments in, UTF-8 text and exit code out.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    std::string out;
    int code;
};

// Arguments are passed single-quoted; the cases below hold no single quote.
Outcome Lurtool(const std::string& args) {
    const std::string cmd = std::string(LURAX_LURTOOL) + " " + args + " 2>&1";
    Outcome r{"", -1};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    return r;
}

TEST(Lurtool, CalcRoundAndWords) {
    const struct {
        const char* args;
        const char* out;
        int code;
    } cases[] = {
        {"calc '(2+3)*1,5'", "7,5", 0},
        {"calc '2*3+'", "6", 0},
        {"calc '2*3++'", "Błąd we wzorze: \"2*3+\"", 1},
        {"calc '1/0'", "Floating point division by zero", 1},
        {"calc '1/3'", "0,3333333333", 0},
        {"round 1,005 0.01", "1,01", 0},
        {"round -2.5 1", "-3", 0},
        {"round 12x 1", "'12x' is not a valid floating point value", 1},
        {"slownie 101000", "sto jeden tysięcy 00/100", 0},
        {"slownie 1234,5", "jeden tysiąc dwieście trzydzieści cztery 50/100", 0},
    };
    for (const auto& c : cases) {
        const Outcome r = Lurtool(c.args);
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.code, c.code) << c.args;
    }
}

}  // namespace
