// TLS against the reference service with a test certificate made at test time: trusted
// through the extra CA file, refused without it or for another host name; versions before
// 1.2 refused by the service.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

namespace lurax {
namespace {

using test::TempDir;
using test::TServiceProcess;

// A throw-away CA and a server certificate signed by it for the given subject name.
void MakeCertificates(const std::string& folder, const std::string& altName) {
    const std::string ca = folder + "/ca";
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
                                folder + "/srv.key",
                                "-out",
                                folder + "/srv.crt",
                                "-subj",
                                "/CN=lurax-test",
                                "-addext",
                                "subjectAltName=" + altName,
                                "-CA",
                                ca + ".crt",
                                "-CAkey",
                                ca + ".key",
                                "-days",
                                "1"}),
              0);
}

class NetTlsTest : public test::NetClientTest {
protected:
    std::string Run(const std::string& altName, bool trustTestCa) {
        MakeCertificates(folder.Path(), altName);
        TServiceProcess service({"--cert", folder.Path() + "/srv.crt", "--key", folder.Path() + "/srv.key"});
        TNetRequest::SetURL(service.Url("https"));
        if (trustTestCa) TNetRequest::SetCAFile(folder.Path() + "/ca.crt");
        TNetRequest request("hello");
        request.NoErrorWindow = true;
        const std::string outcome = test::Outcome(request);
        ShutdownHttpThreads();
        return outcome;
    }
    TempDir folder;
};

TEST_F(NetTlsTest, TrustedThroughTheTestCa) { EXPECT_EQ(Run("IP:127.0.0.1", true), "ok"); }

TEST_F(NetTlsTest, RefusedWithoutTheTestCa) {
    EXPECT_EQ(Run("IP:127.0.0.1", false), "ENetSockError 60");  // peer not verified
}

TEST_F(NetTlsTest, RefusedForAnotherHostName) { EXPECT_EQ(Run("DNS:other.example.pl", true), "ENetSockError 60"); }

// Whether an openssl client that speaks only the version given (and, for TLS 1.2, only the
// cipher suites given) completes a handshake (its own refusal of old versions and weak suites
// lifted, so that only the service's answer counts).
bool Handshakes(int port, const std::string& version, const std::string& suites = "DEFAULT") {
    std::string output;
    const int rc = test::RunProgram({"sh", "-c",
                                     "echo | openssl s_client -connect 127.0.0.1:" + std::to_string(port) + " " +
                                         version + " -cipher " + suites + "@SECLEVEL=0 2>&1"},
                                    &output);
    return rc == 0 && output.find("Cipher is (NONE)") == std::string::npos;
}

TEST_F(NetTlsTest, OnlyTlsOneTwoAndNewerAreSpoken) {
    MakeCertificates(folder.Path(), "IP:127.0.0.1");
    TServiceProcess service({"--cert", folder.Path() + "/srv.crt", "--key", folder.Path() + "/srv.key"});
    EXPECT_TRUE(Handshakes(service.Port(), "-tls1_2"));
    EXPECT_TRUE(Handshakes(service.Port(), "-tls1_3"));
    EXPECT_FALSE(Handshakes(service.Port(), "-tls1_1"));
    EXPECT_FALSE(Handshakes(service.Port(), "-tls1"));
}

// TLS 1.2 only with suites whose keys are agreed afresh (forward secrecy), also with an RSA
// key, which could agree them itself: a key stolen later cannot read what was recorded.
TEST_F(NetTlsTest, OnlySuitesWithForwardSecrecyAreSpokenWithAnRsaKey) {
    ASSERT_EQ(
        test::RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                          "/CN=127.0.0.1", "-keyout", folder.Path() + "/rsa.key", "-out", folder.Path() + "/rsa.crt"}),
        0);
    TServiceProcess service({"--cert", folder.Path() + "/rsa.crt", "--key", folder.Path() + "/rsa.key"});
    struct TSuite {
        const char* name;
        bool spoken;
    };
    for (const TSuite& suite :
         {TSuite{"AES128-SHA", false}, TSuite{"AES256-SHA", false}, TSuite{"AES128-GCM-SHA256", false},
          TSuite{"ECDHE-RSA-AES128-GCM-SHA256", true}, TSuite{"ECDHE-RSA-AES256-GCM-SHA384", true}})
        EXPECT_EQ(Handshakes(service.Port(), "-tls1_2", suite.name), suite.spoken) << suite.name;
}

}  // namespace
}  // namespace lurax
