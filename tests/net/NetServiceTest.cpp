// The client against the reference service: exact bodies, the session start and the
// service's answers to a plain command-line client.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"

#include "core/CpLiteral.h"

#include <regex>

namespace lurax {
namespace {

using test::TServiceProcess;

// Sends single requests to a service process and checks both sides: what the client reads back,
// and the bytes and fields the service recorded, fetched with LastBody and Control. The session
// code is left out: StartSession sends the start command itself and stores the returned id in the
// static session of TNetRequest, which later requests then carry. Tests that need a session must
// call it first. Plain curl calls check that the service also answers a client other than this
// one.
class NetServiceTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        TNetRequest::SetURL(service.Url());
    }

    // Starts a session as the session code will: the answer's first line is the id.
    std::string StartSession(const std::string& command = "startProg") {
        TNetRequest start(command);
        start.AddField("data", "1");
        start.AddField("lurver", "6.2.1NET");
        start.NoErrorWindow = true;
        start.Execute();
        const std::string id = start.ReadLine();
        // The session is static, so from here on it applies to requests made afterwards and to
        // those already made with an earlier session.
        TNetRequest::SetSession(id);
        return id;
    }

    TServiceProcess service;
};

TEST_F(NetServiceTest, BodyHasFieldsInOrderThenReqAndSession) {
    // Started before the request is made, or the body would lack its closing PHPSESSID field.
    const std::string session = StartSession();
    TNetRequest request("ping");
    request.AddField("tekst", "Zażółć\r\ngęślą"_cp);  // cp1250, CR LF inside kept
    request.AddIntField("num", -5);
    TMemoryStream ini;
    // The explicit size of 9 takes in the zero byte at the end, which must reach the service too.
    ini.Write("[A]\r\nx=1\0", 9);
    // Just the file name is sent; the folder is cut off.
    request.AddFileStreamField("userfile", "C:\\dane\\LUR2006.INI", ini);
    TMemoryStream data;
    // Zero byte, high byte and a line break with two dashes, which looks like the start of a
    // boundary: the data must pass unescaped.
    data.Write("\0\xFF\r\n--", 6);
    request.AddStreamField("data", data);
    request.Execute();
    EXPECT_EQ(request.ReadLine(), "OK");

    // Taken from the request itself, so the expected body doesn't depend on how a boundary is made
    // up.
    const std::string b = request.Boundary();
    const std::string expected =
        "--" + b + "\r\nContent-Disposition: form-data; name=\"tekst\"\r\n\r\n" + "Zażółć\r\ngęślą"_cp + "\r\n" + "--" +
        b + "\r\nContent-Disposition: form-data; name=\"num\"\r\n\r\n-5\r\n" + "--" + b +
        "\r\nContent-Disposition: file; name=\"userfile\"; filename=\"LUR2006.INI\"\r\n" +
        "Content-Type: Application/octet-string\r\n\r\n" + std::string("[A]\r\nx=1\0", 9) + "\r\n" + "--" + b +
        "\r\nContent-Disposition: form-data; name=\"data\"\r\n" + "Content-Type: Application/octet-string\r\n\r\n" +
        std::string("\0\xFF\r\n--", 6) + "\r\n" + "--" + b +
        "\r\nContent-Disposition: form-data; name=\"req\"\r\n\r\nping\r\n" + "--" + b +
        "\r\nContent-Disposition: form-data; name=\"PHPSESSID\"\r\n\r\n" + session + "\r\n" + "--" + b + "--\r\n";
    EXPECT_EQ(service.LastBody("ping"), expected);
    EXPECT_EQ(
        service.Control("record?cmd=ping").find("contentType=multipart/form-data; boundary=" + b) != std::string::npos,
        true);

    // The service's own parser sees the same parts, the "file" disposition included.
    const std::string fields = service.Control("fields?cmd=ping");
    // The service lists a part as disposition, name, file name and type, parted by bars.
    EXPECT_NE(fields.find("file|userfile|LUR2006.INI|Application/octet-string|"), std::string::npos) << fields;
    EXPECT_EQ(fields.find("error="), std::string::npos) << fields;
}

TEST_F(NetServiceTest, SessionFieldFollowsTheSessionOfTheRequestsMaking) {
    TNetRequest before("hello");  // made before any session: never carries one
    const std::string first = StartSession();
    before.Execute();
    EXPECT_EQ(service.LastBody("hello").find("PHPSESSID"), std::string::npos);

    TNetRequest made("ping");  // made with a session: carries the one current when sent
    const std::string second = StartSession("reConnect");
    ASSERT_NE(first, second);
    made.Execute();
    // The surrounding line breaks make sure that the id is the complete value of a field.
    EXPECT_NE(service.LastBody("ping").find("\r\n\r\n" + second + "\r\n"), std::string::npos);
}

TEST_F(NetServiceTest, SessionStartAndReconnect) {
    TNetRequest hello("hello");
    hello.AddField("hello", "1");
    hello.AddField("lurver", "6.2.1NET");
    hello.MaxAttempts = 0;
    hello.NoErrorWindow = true;
    hello.Execute();

    const std::string first = StartSession();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9A-F]{40}"))) << first;
    TNetRequest ping("ping");
    ping.Execute();

    const std::string second = StartSession("reConnect");
    EXPECT_NE(first, second);
    // The old identifier is gone: a request that still carries it is refused.
    TNetRequest::SetSession(first);
    TNetRequest stale("ping");
    stale.NoErrorWindow = true;
    // Outcome gives the exception's type and message as one UTF-8 text, hence the conversion of
    // the expected message.
    EXPECT_EQ(test::Outcome(stale),
              "ENetServError " + ToUtf8("Błędna odpowiedź serwera!\r[401, ELURAX_SESSION_BAD]"_cp));

    // A refused program version answers with a text beginning with "version".
    TNetRequest refused("startProg");
    refused.AddField("data", "1");
    refused.AddField("lurver", "");
    refused.Execute();
    // A refused version is not an exception: Execute succeeds, so a caller has to look at this
    // line before taking it for a session id.
    EXPECT_EQ(refused.ReadLine().rfind("version", 0), 0u);
}

TEST_F(NetServiceTest, AnswersAPlainCommandLineClient) {
    const std::string url = "http://127.0.0.1:" + std::to_string(service.Port()) + "/";
    std::string out;
    ASSERT_EQ(test::RunProgram({"curl", "-s", "-F", "hello=1", "-F", "lurver=x", "-F", "req=hello", url}, &out), 0);
    EXPECT_EQ(out, "OK\n");
    ASSERT_EQ(test::RunProgram({"curl", "-s", "-F", "data=1", "-F", "lurver=x", "-F", "req=startProg", url}, &out), 0);
    // The pattern includes the line feed because regex_match must cover the whole output.
    EXPECT_TRUE(std::regex_match(out, std::regex("[0-9A-F]{40}\n"))) << out;
    // Keeps the 40 digits and drops the line feed, which would spoil the form field below.
    const std::string session = out.substr(0, 40);
    ASSERT_EQ(test::RunProgram({"curl", "-s", "-i", "-F", "req=ping", "-F", "PHPSESSID=" + session, url}, &out), 0);
    EXPECT_EQ(out.rfind("HTTP/1.1 200", 0), 0u) << out;
    // Without a session the service refuses, but curl still ends with 0 since it isn't told to
    // fail on an HTTP error. The refusal shows in the header that -i prints.
    ASSERT_EQ(test::RunProgram({"curl", "-s", "-i", "-F", "req=ping", url}, &out), 0);
    EXPECT_NE(out.find("ELURAX-CODE: ELURAX_SESSION_NO"), std::string::npos) << out;
}

TEST_F(NetServiceTest, SampleCatalogueIsLoaded) {
    // The catalogue's row count, which the totals expected of MATER queries rest on.
    EXPECT_EQ(service.Control("catalog?table=MATER"), "20\n");
    EXPECT_EQ(service.Control("catalog?table=SPRZET"), "15\n");
}

}  // namespace
}  // namespace lurax
