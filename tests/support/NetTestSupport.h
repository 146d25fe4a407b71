// Client-side helpers of the online client's tests: a clean client state for each test,
// scripted error windows and the outcome of one request as text.
#pragma once

#include "net/net.h"
#include "net/net_Device.h"
#include "net/net_Monitor.h"
#include "net/net_Query.h"
#include "net/net_QueryXml.h"
#include "net/net_Thread.h"
#include "net/net_Wait.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

namespace lurax::test {

// Answers the error windows from a script ("Anuluj" once the script is used up) and
// remembers what they were asked.
class TScriptedWindows : public INetErrorWindows {
public:
    std::deque<bool> answers;
    int connectionAsked = 0;
    int techBreakAsked = 0;
    std::string lastText;

    bool AskRetryConnection(THttpThreadItem& item) override {
        std::lock_guard lock(mutex_);
        ++connectionAsked;
        lastText = item.ErrorText;
        return Next();
    }
    bool AskRetryTechBreak(THttpThreadItem&, const std::string& text) override {
        std::lock_guard lock(mutex_);
        ++techBreakAsked;
        lastText = text;
        return Next();
    }

private:
    bool Next() {
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::mutex mutex_;
};

// Puts every process-wide setting of the client back, before and after each test.
// The file of the device tokens the client of a test process keeps (never the user's own).
inline std::string NetDeviceFileForTests() {
    return (std::filesystem::temp_directory_path() / ("lurax-net-devices-" + std::to_string(getpid()))).string();
}

class NetClientTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    // The workers go first, so their kept-alive connections do not hold up the service.
    void TearDown() override {
        ShutdownHttpThreads();
        Clean();
    }
    static void Clean() {
        TNetRequest::ResetConnectionSettings();
        SetNetErrorWindows(nullptr);
        SetNetRelogin(nullptr);
        SetNetWaiter(nullptr);
        SetNetSynchronizedNotifications(false);
        SetNetAsyncErrorHandler(nullptr);
        ResetNetCounters();
        // Each test starts as a program that knows no device token.
        std::error_code ec;
        std::filesystem::remove(NetDeviceFileForTests(), ec);
        SetNetDeviceFile(NetDeviceFileForTests());
    }
};

// "ok", or the exception's class and message (UTF-8) of executing the request.
inline std::string Outcome(TNetRequest& request) {
    try {
        request.Execute();
        return "ok";
    } catch (const ENetSockError& e) {
        return "ENetSockError " + std::to_string(e.ErrorNumber());
    } catch (const ENetServError& e) {
        return "ENetServError " + ToUtf8(e.Message());
    } catch (const ENetNewVersion& e) {
        return "ENetNewVersion " + e.Version() + (e.Forced() ? " force " : " ") + ToUtf8(e.Message());
    } catch (const ESafeException& e) {
        return "ESafeException " + ToUtf8(e.Message());
    } catch (const EAbort& e) {
        return "EAbort " + ToUtf8(e.Message());
    } catch (const Exception& e) {
        return "Exception " + ToUtf8(e.Message());
    }
}

// The first cells of a catalogue statement's rows, comma-separated (UTF-8), or the error text.
inline std::string FirstCells(const std::string& statement, bool add = false) {
    auto stream = WykonajZapytanie(statement, false, true, add);
    if (!stream) return "<no answer>";
    TNetDBXML answer;
    answer.Wczytaj(*stream);
    if (answer.HasError()) return "error: " + ToUtf8(answer.ErrorText());
    std::string out;
    std::vector<std::string> cells;
    for (bool row = answer.First(); row; row = answer.Next()) {
        answer.RowValues(cells);
        out += (out.empty() ? "" : ",") + ToUtf8(cells.at(0));
    }
    return out;
}

// Frees a request whose error check never finishes (no service answers it), with the release's
// limit at 100 ms: past four more limits the program ends. For a death test's statement.
inline void FreeARequestStuckInItsErrorCheck() {
    TNetRequest::SetURL("http://127.0.0.1:1/svc");
    SetHttpReleaseLimit(std::chrono::milliseconds(100));
    std::atomic<bool> started{false};
    SetNetWaiter([&](TNetEvent& event) {
        while (!started)
            if (event.WaitFor(std::chrono::milliseconds(5))) return;
        throw EAbort();
    });
    auto request = std::make_unique<TNetRequest>("hello");
    std::promise<void> never;
    request->OnCheckError = [&](TNetRequest&, THttpThreadItem&) {
        started = true;
        never.get_future().wait();
    };
    try {
        request->Execute();
    } catch (const EAbort&) {}
    request.reset();
}

}  // namespace lurax::test
