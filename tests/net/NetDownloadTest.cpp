// The file downloader against the service's download folder: progress with and without an
// announced length, the failure messages, and the checked download of an update.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include "core/CpLiteral.h"
#include "core/MainThread.h"
#include "net/net_Download.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

using test::TempDir;
using test::TServiceProcess;

// Downloads a generated file from a local service process through TFileDownloader and compares the
// bytes, the progress figures and the error texts. The fixture writes the source file into one
// temporary folder, which the service offers under /files/, and the downloader writes into
// another. Each test starts its own service, since the arguments differ: the last one adds a
// certificate for https. Failures are turned into UTF-8 text, so a test compares a whole message,
// class name included, with a plain literal.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class NetDownloadTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        content.resize(3u << 20);
        // Multiplying by 7 varies neighbouring bytes, and i / 4096 shifts the pattern by one in
        // each 4 KiB block, so a lost or swapped block shows up. Byte 0 is 0, while byte 4096 is
        // 28672 + 1, which truncates to 1.
        for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 4096);
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before a test starts the service.
        std::ofstream(files.Path() + "/pakiet.bin", std::ios::binary) << content;
    }
    std::string Base(const TServiceProcess& service, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(service.Port()) + "/files/";
    }
    // Only ENetError becomes text; an exception outside that family escapes and fails the test.
    std::string Failure(TFileDownloader& d, const std::string& url) {
        try {
            d.Pobierz(url, target());
            return "ok";
        } catch (const ENetError& e) {
            return ToUtf8(e.Message());
        }
    }
    // One fixed path for every download of a test, so a file left by a failed attempt would be
    // found by the existence checks.
    std::string target() const { return out.Path() + "/wynik.bin"; }

    std::string content;
    TempDir files;
    TempDir out;
};

TEST_F(NetDownloadTest, ReportsProgressAndPercentageOfTheAnnouncedLength) {
    TServiceProcess service({"--files", files.Path()});
    for (const bool chunked : {false, true}) {
        TFileDownloader d;
        std::vector<std::int32_t> percents;
        // The vector is filled without a lock, which holds because progress is reported on the
        // main thread, as the first check demands.
        d.OnProgress = [&](TFileDownloader& self) {
            EXPECT_TRUE(IsMainThread());
            percents.push_back(self.Procent());
        };
        d.Pobierz(Base(service) + "pakiet.bin" + (chunked ? "?chunked=1" : ""), target());
        // ReadAll gives an empty string when the file cannot be opened, so a missing target fails
        // here as well.
        EXPECT_EQ(ReadAll(target()), content);
        // Needed before the loop below, which would pass without checking anything if progress had
        // never been reported.
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(d.Bajty(), static_cast<std::int64_t>(content.size()));
        EXPECT_GT(d.Predkosc(), 0.0f);
        // Without an announced length there is no total to divide by: the percentage stays 0 to
        // the end, though the byte count above is still exact.
        if (chunked) {
            for (auto p : percents) EXPECT_EQ(p, 0);
            EXPECT_EQ(d.Procent(), 0);
        } else {
            EXPECT_EQ(d.Procent(), 100);
        }
    }
}

TEST_F(NetDownloadTest, FailuresNameTheirClassAndLeaveNoFile) {
    TServiceProcess service({"--files", files.Path()});
    TFileDownloader d;
    EXPECT_EQ(Failure(d, Base(service) + "brak.bin"), "Nie udało się pobrać pliku\rENetServError: [404] Not Found");
    // %2F is an encoded slash, so the name decodes to ../port, a step out of the folder. The
    // answer must be the same as for a missing file.
    EXPECT_EQ(Failure(d, Base(service) + "..%2Fport"), "Nie udało się pobrać pliku\rENetServError: [404] Not Found");
    // A link in the folder to a file outside it offers nothing.
    std::ofstream(out.Path() + "/tajny.txt") << "tajne";
    std::filesystem::create_symlink(out.Path() + "/tajny.txt", files.Path() + "/link.bin");
    EXPECT_EQ(Failure(d, Base(service) + "link.bin"), "Nie udało się pobrać pliku\rENetServError: [404] Not Found");
    // Has to come before the successful download at the end, which creates this very file.
    EXPECT_FALSE(std::filesystem::exists(target()));
    // rfind with position 0 tests only the beginning, leaving the wording after the code 7 open.
    EXPECT_EQ(
        Failure(d, "http://127.0.0.1:1/files/pakiet.bin").rfind("Nie udało się pobrać pliku\rENetSockError: [7] ", 0),
        0u);
    EXPECT_EQ(Failure(d, Base(service) + "pakiet.bin"), "ok");  // the same downloader again
}

TEST_F(NetDownloadTest, AnUpdateNeedsHttpsAndAMatchingChecksum) {
    TempDir certs;
    const std::string ca = certs.Path() + "/ca";
    ASSERT_EQ(test::RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                "-nodes", "-keyout", ca + ".key", "-out", ca + ".crt", "-subj", "/CN=Lurax Test CA",
                                "-days", "1"}),
              0);
    ASSERT_EQ(test::RunProgram({"openssl",
                                "req",
                                "-x509",
                                "-newkey",
                                "ec",
                                "-pkeyopt",
                                "ec_paramgen_curve:prime256v1",
                                "-nodes",
                                "-keyout",
                                certs.Path() + "/srv.key",
                                "-out",
                                certs.Path() + "/srv.crt",
                                "-subj",
                                "/CN=lurax-test",
                                "-addext",
                                "subjectAltName=IP:127.0.0.1",
                                "-CA",
                                ca + ".crt",
                                "-CAkey",
                                ca + ".key",
                                "-days",
                                "1"}),
              0);
    TServiceProcess service(
        {"--files", files.Path(), "--cert", certs.Path() + "/srv.crt", "--key", certs.Path() + "/srv.key"});
    // Without this the client would not accept a certificate signed by the authority made above.
    TNetRequest::SetCAFile(ca + ".crt");
    const std::string sum = Sha256OfFile(files.Path() + "/pakiet.bin");
    // SHA-256 in hexadecimal has 64 digits. The test stops here otherwise, since the first digit
    // is altered below.
    ASSERT_EQ(sum.size(), 64u);
    TFileDownloader d;
    auto outcome = [&](const std::string& url, const std::string& sha) {
        try {
            d.PobierzSprawdzony(url, target(), sha);
            return std::string("ok");
        } catch (const ENetError& e) {
            return ToUtf8(e.Message());
        }
    };
    // The checksum is the right one here, so the scheme alone causes the refusal.
    EXPECT_EQ(outcome(Base(service, "http") + "pakiet.bin", sum),
              "Nie udało się pobrać pliku\rAktualizacja może przyjść tylko połączeniem szyfrowanym (https)");
    std::string wrong = sum;
    // Keeps the length and stays hexadecimal, so the sum is well formed and merely different: a
    // leading 'a' becomes 'b', any other digit becomes 'a'.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    EXPECT_EQ(outcome(Base(service, "https") + "pakiet.bin", wrong),
              "Nie udało się pobrać pliku\rSuma kontrolna pliku się nie zgadza");
    EXPECT_FALSE(std::filesystem::exists(target()));
    EXPECT_EQ(outcome(Base(service, "https") + "pakiet.bin", sum), "ok");
    EXPECT_EQ(ReadAll(target()), content);
    // The downloaded update must arrive without the owner's execute permission.
    EXPECT_EQ(std::filesystem::status(target()).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
}

}  // namespace
}  // namespace lurax
