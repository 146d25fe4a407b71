// Requests without a server: addresses, answers, bodies, messages and the transport rules.
#include "support/NetTestSupport.h"

#include "core/CpLiteral.h"

#include <cstdlib>

namespace lurax {
namespace {

using test::NetClientTest;

// Exercises TNetRequest and the network exceptions without a service: building addresses, reading
// an answer from memory, composing bodies, splitting message texts and refusing plain HTTP before
// sending. The address, proxy and plain HTTP settings are static and shared, and a request takes
// its copy of address and proxy when it is made, so the order of setting and making matters. In
// this first test an empty argument keeps that part of the address, and a lone trailing slash is
// dropped while an explicit port 443 stays.
TEST(NetBuildUrl, ReplacesOnlyTheGivenParts) {
    struct Case {
        const char* address;
        const char* prot;
        const char* host;
        const char* port;
        const char* path;
        const char* expected;
    } cases[] = {
        // "NoSSL" on an address with host, port and path.
        {"https://svc.example.pl:8080/lurax/api", "http", "", "", "", "http://svc.example.pl:8080/lurax/api"},
        {"https://a.example.pl/x", "", "b.example.pl", "81", "", "https://b.example.pl:81/x"},
        {"https://a.example.pl", "", "", "", "p/q", "https://a.example.pl/p/q"},
        {"a.example.pl:90", "http", "", "", "", "http://a.example.pl:90"},
        {"https://a.example.pl:443/", "", "", "", "", "https://a.example.pl:443"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNetRequest::BuildURL(c.address, c.prot, c.host, c.port, c.path), c.expected) << c.address;
}

TEST_F(NetClientTest, ServerDescriptionAndProxyArgument) {
    TNetRequest::SetURL("https://svc.example.pl:8080/lurax/api");
    // Scheme, host with port, then the path with its slashes turned into spaces.
    EXPECT_EQ(TNetRequest::ServerDescription(), "https svc.example.pl:8080 lurax api");

    // A password on the command line is never taken; the environment gives it.
    unsetenv(kProxyPasswordVariable);
    TNetRequest::ApplyProxyArgument("proxy.lan:3128:jan:tajne");
    std::string host, port, user, password;
    ASSERT_TRUE(TNetRequest::GetProxy(host, port, user, password));
    EXPECT_EQ(host + "|" + port + "|" + user + "|" + password, "proxy.lan|3128|jan|");
    setenv(kProxyPasswordVariable, "z-env", 1);
    // The variable is set before this call, which combines it with the argument.
    TNetRequest::ApplyProxyArgument("proxy.lan:3128:jan");
    TNetRequest::GetProxy(host, port, user, password);
    EXPECT_EQ(password, "z-env");
    unsetenv(kProxyPasswordVariable);
    // The proxy is described by its host alone, without port or user.
    EXPECT_EQ(TNetRequest::ServerDescription(), "https svc.example.pl:8080 lurax api (proxy: proxy.lan)");

    // A request keeps the settings of its making.
    TNetRequest request("ping");
    TNetRequest::SetURL("https://other.example.pl/");
    EXPECT_EQ(request.URL(), "https://svc.example.pl:8080/lurax/api");
    EXPECT_EQ(request.Proxy().host, "proxy.lan");
}

TEST(NetAnswer, ReadLineAndReadText) {
    TNetRequest request("x");
    // Writing leaves the position at the end, so it is set back to 0 before the answer is read.
    auto load = [&](const std::string& bytes) {
        request.Answer().Clear();
        request.Answer().Write(bytes.data(), static_cast<int64_t>(bytes.size()));
        request.Answer().SetPosition(0);
    };
    load("ab\r\n\x01\x02rest");
    EXPECT_EQ(request.ReadLine(), "ab");
    TMemoryStream rest;
    request.ReadToStream(rest);
    // ReadLine takes CR and LF away with the line and leaves the bytes after them untouched, so
    // binary data can follow a text line.
    EXPECT_EQ(std::string(rest.Memory(), static_cast<std::size_t>(rest.Size())), "\x01\x02rest");

    load("abc");
    EXPECT_EQ(request.ReadLine(), "abc");
    // At the end ReadLine gives an empty string, just as for an empty line, so it can't tell the
    // two apart.
    EXPECT_EQ(request.ReadLine(), "");

    load("one\ntwo\r\n");
    EXPECT_EQ(request.ReadLine(), "one");
    EXPECT_EQ(request.ReadLine(), "two");

    load("a\r\nb\nc");
    // CR LF and a lone LF both become a single CR.
    EXPECT_EQ(request.ReadText(), "a\rb\rc");

    load("Błąd\r\n");  // UTF-8 on the wire, cp1250 in memory
    EXPECT_EQ(request.ReadLine(), "Błąd"_cp);

    load("");
    EXPECT_TRUE(request.IsEmptyAnswer());
}

TEST_F(NetClientTest, BodiesOfEdgeRequests) {
    // No command, no fields, no session: nothing at all, not even the closing line.
    TNetRequest empty("");
    EXPECT_EQ(empty.AttemptBody(""), "");

    TNetRequest onlyCommand("hello");
    onlyCommand.AddField("a", "x");
    EXPECT_EQ(onlyCommand.Boundary().size(), 16u + 9u);
    EXPECT_EQ(onlyCommand.ContentType(), "multipart/form-data; boundary=" + onlyCommand.Boundary());

    TNetRequest encoded("q");
    encoded.SetMultipart(false);
    encoded.AddField("sql", "a b&c=d/\xB9");
    encoded.AddIntField("n", 7);
    EXPECT_EQ(encoded.ContentType(), "application/x-www-form-urlencoded");
    // A space becomes %20 and not a plus sign, and the byte B9 is escaped as it stands, without
    // conversion to UTF-8. The form-encoded body holds just the fields: the command "q" is not
    // added.
    EXPECT_EQ(encoded.AttemptBody(""), "sql=a%20b%26c%3Dd%2F%B9&n=7");
}

TEST(NetMessages, ExceptionTextsAndFields) {
    EXPECT_EQ(ENetSockError(7, "refused").Message(), "Błąd komunikacji z serwerem!\r[7: refused]"_cp);
    const ENetServError plain(500, "", "Internal Server Error");
    // Without a service code the brackets show the status and its reason; with one, as below, the
    // code takes the reason's place.
    EXPECT_EQ(plain.Message(), "Błędna odpowiedź serwera!\r[500: Internal Server Error]"_cp);
    const ENetServError coded(500, kElFileLocked, "Internal Server Error");
    EXPECT_EQ(coded.Message(), "Błędna odpowiedź serwera!\r[500, ELURAX_FILE_LOCKED]"_cp);
    EXPECT_EQ(coded.ServiceCode(), kElFileLocked);

    const ENetNewVersion forced("Nowa wersja", "6.3,force,Pobierz, proszę");
    EXPECT_EQ(forced.Version(), "6.3");
    EXPECT_TRUE(forced.Forced());
    // Only the first two commas separate fields, so the text keeps its own comma.
    EXPECT_EQ(forced.Text(), "Pobierz, proszę");
    const ENetNewVersion offered("x", "6.3");
    EXPECT_FALSE(offered.Forced());
    EXPECT_EQ(offered.Text(), "");
}

TEST_F(NetClientTest, PlainHttpOnlyToThisMachine) {
    TNetRequest::SetURL("http://192.0.2.10/svc");  // never contacted: refused before sending
    TNetRequest query("ping");
    EXPECT_THROW(query.Execute(), ENetError);

    // With plain HTTP allowed, the refusal below can't come from the general rule, so it must come
    // from the rule for logins.
    TNetRequest::SetAllowPlainHttp(true);
    TNetRequest login("auth");
    EXPECT_THROW(login.Execute(), ENetError);  // the login never goes in the clear

    EXPECT_TRUE(IsLoopbackHost("127.0.0.1"));
    // The whole 127.x.x.x range counts as this machine, not just 127.0.0.1.
    EXPECT_TRUE(IsLoopbackHost("127.8.9.1"));
    EXPECT_TRUE(IsLoopbackHost("[::1]"));
    EXPECT_TRUE(IsLoopbackHost("localhost"));
    EXPECT_FALSE(IsLoopbackHost("128.0.0.1"));
    // The name has to match as a whole; beginning with "localhost" is not enough.
    EXPECT_FALSE(IsLoopbackHost("localhost.example.pl"));
}

}  // namespace
}  // namespace lurax
