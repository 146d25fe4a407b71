// The operator's log against clients that would silence it or fill it: a flood of refused
// requests from one address leaves the other addresses' lines in, what was left out is told
// in a summary line, and a log kept in a file stays within its size.
#include "support/RawHttp.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace lurax {
namespace {

using namespace test::raw;
using test::TServiceProcess;

// Refused requests as fast as four connections of the address can send them, for a while.
void Flood(int port, const char* from, std::chrono::milliseconds time) {
    std::vector<std::thread> threads;
    const auto end = Clock::now() + time;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (Clock::now() < end) {
                TRaw raw(port, from);
                raw.Send("PUT /svc HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n0123456789");
                raw.Answer(std::chrono::seconds(2));
            }
        });
    for (auto& t : threads) t.join();
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NetLogTest, AFloodFromOneAddressLeavesTheOthersLinesAndIsSummarized) {
    // Both users connect first and take their turns amid the flood: on a loaded machine a
    // connection may wait longer than the test mode's kept-alive wait (2 s) for its next turn.
    TServiceProcess service({"--keep-alive", "30"});
    TRawUser owner(service.Port(), "127.0.0.3"), other(service.Port(), "127.0.0.3");
    ASSERT_TRUE(owner.SignIn("Wlasciciel"));
    ASSERT_TRUE(other.Start());
    ASSERT_EQ(owner.Command({{"symb", "FLOOD001"}, {"create", "1"}, {"data", "abc"}, {"req", "Lur_save"}}), 200);
    ASSERT_EQ(owner.Command({{"symb", "FLOOD001"}, {"mode", "open"}, {"lock", "1"}, {"req", "Lur_open"}}), 200);
    std::thread flood([&] { Flood(service.Port(), "127.0.0.2", std::chrono::milliseconds(2500)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // A failed save and a refusal by a lock, amid the flood.
    service.Control("storefail");
    EXPECT_EQ(owner.Command({{"symb", "FLOOD002"}, {"create", "1"}, {"data", "abc"}, {"req", "Lur_save"}}), 500);
    ASSERT_TRUE(other.SignIn("Wlasciciel"));
    EXPECT_EQ(other.Command({{"symb", "FLOOD001"}, {"mode", "open"}, {"lock", "1"}, {"req", "Lur_open"}}), 423);
    flood.join();
    // The summary comes by itself, with no further line to carry it (within 2 s; the bound
    // only ends a wait that would never succeed).
    std::string log;
    for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
        log = service.Log();
        if (log.find("lines left out") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_NE(log.find("address 127.0.0.3, command Lur_save, status 500"), std::string::npos) << log;
    EXPECT_NE(log.find("address 127.0.0.3, command Lur_open, status 423"), std::string::npos) << log;
    const auto summary = log.find("lines left out in the last 2 s (too many at once): request ");
    ASSERT_NE(summary, std::string::npos) << log;
    EXPECT_NE(log.find("of the address 127.0.0.2", summary), std::string::npos) << log;
}

// A log kept in a file is renamed aside past its size, four files kept besides: a flood of
// lines never takes more than five times the size.
TEST(NetLogTest, ALogFileIsRenamedAsidePastItsSize) {
    test::TempDir folder;
    const std::string path = folder / "lurax.log";
    TServiceProcess service({"--log", path, "--log-size", "4096"});
    std::vector<std::thread> floods;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7"})
        floods.emplace_back([&, from] { Flood(service.Port(), from, std::chrono::seconds(3)); });
    for (auto& t : floods) t.join();
    std::uintmax_t all = 0;
    for (const std::string& name : {path, path + ".1", path + ".2", path + ".3", path + ".4"}) {
        ASSERT_TRUE(std::filesystem::exists(name)) << name;
        const auto size = std::filesystem::file_size(name);
        EXPECT_LE(size, 4096u) << name;
        all += size;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".5"));
    EXPECT_LE(all, 5 * 4096u);
    EXPECT_NE(Slurp(path + ".1").find("a body sent with PUT /svc"), std::string::npos);
    EXPECT_EQ(service.Log().find("a body sent with PUT"), std::string::npos);
}

}  // namespace
}  // namespace lurax
