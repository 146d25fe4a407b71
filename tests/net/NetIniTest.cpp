// The settings file on the server: round trip per user, the reduced name, the answers
// without a file, and nothing sent for a user who is not signed in.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include "core/CpLiteral.h"
#include "net/net_Ini.h"
#include "net/net_Session.h"

#include <fstream>

namespace lurax {
namespace {

using test::TServiceProcess;

// Sends a settings file to the service and fetches it back as one user or another. SetUp starts
// the client and signs in "Ala"; a further Login switches the user on the same service, which
// keeps the stored files apart. Fetching yields both the bytes and a text, and the text tells a
// missing file from an empty one.
class NetIniTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
        Login("Ala");
    }
    void TearDown() override {
        ZamknijKlienta();
        NetClientTest::TearDown();
    }
    // ASSERT_TRUE leaves only this function: without a connection the sign-in is skipped, but the
    // calling test goes on.
    void Login(const std::string& name) {
        ASSERT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), name, "haslo", false, true);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder.Path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Fetch(std::string& text) {
        auto stream = PobierzPlikUstawien("LUR2006.INI", true, text);
        // Built from pointer and size, so zero bytes in the file survive the comparison.
        return std::string(stream->Memory(), static_cast<std::size_t>(stream->Size()));
    }

    TServiceProcess service;
    test::TempDir folder;
};

TEST_F(NetIniTest, SettingsFileRoundTripsPerUser) {
    std::string text;
    EXPECT_EQ(Fetch(text), "");
    EXPECT_EQ(text, "Brak pliku");

    // The explicit length 2 is needed: read as a C string, the literal would end at its leading
    // zero byte.
    const std::string content = "[Okno]\r\nTytuł=Łódź\r\n"_cp + std::string("\0\x01", 2);
    // Sent under a lower-case name and fetched as LUR2006.INI, so the case of the name must not
    // matter.
    EXPECT_TRUE(WyslijPlikUstawien(Write("lur2006.ini", content)));
    EXPECT_EQ(Fetch(text), content);
    EXPECT_EQ(text, "");

    Login("Bolek");
    EXPECT_EQ(Fetch(text), "");  // another user's file is not given out
    EXPECT_THROW(WyslijPlik(Write("inny.ini", "x"), false, true, "saveIni"), ESafeException);
}

TEST_F(NetIniTest, AnswerOfExactlyFilePrefixIsAnEmptyFile) {
    service.Fault("getIni;status=200;count=1;body=File:");
    // Starts as "?" so that the check below proves the text was cleared, not just left untouched.
    std::string text = "?";
    EXPECT_EQ(Fetch(text), "");
    EXPECT_EQ(text, "");
}

TEST_F(NetIniTest, NotSignedInSendsNothingAndSucceeds) {
    NetUser()->SetSignedIn(false);
    EXPECT_TRUE(WyslijPlikUstawien(Write("LUR2006.INI", "[a]")));
    // The true result alone could also come from a real upload; the count shows that no request
    // was made.
    EXPECT_EQ(service.Count("saveIni"), 0);
}

}  // namespace
}  // namespace lurax
