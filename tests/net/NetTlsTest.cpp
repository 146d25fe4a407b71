// TLS against the reference service with a test certificate made at test time: trusted
// through the extra CA file, refused without it or for another host name.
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

}  // namespace
}  // namespace lurax
