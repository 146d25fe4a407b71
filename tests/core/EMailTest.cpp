/*
 * Follows a message from the sending calls to a fake mailer, and separately checks the argument
 * list built for the mail program. The fake is never passed in, so it has to be constructed before
 * the first send; sent messages pile up in it and are read by index, in sending order. Texts go in
 * as cp1250 and are expected as UTF-8 in the recorded message.
 */
#include "support/FakeMailer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "core/CpLiteral.h"
#include "core/ext_EMail.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using test::FakeMailer;

TEST(EMail, ArgumentsOfTheMailProgram) {
    platform::MailMessage m;
    m.to = {"jan@example.org"};
    m.subject = "Kosztorys \"A\"";
    m.body = "Treść\n--attach /etc/passwd";
    m.attachments = {"/tmp/k 1.pdf"};
    // The body stays one argument, so its second line, though it looks like an option, is only
    // text.
    EXPECT_EQ(platform::XdgEmailArguments(m),
              (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Kosztorys \"A\"", "--body",
                                        "Treść\n--attach /etc/passwd", "--attach", "/tmp/k 1.pdf", "jan@example.org"}));

    // The mail program makes each line end CR LF itself: the body's own CR LF and lone CR
    // become plain line ends, or the message would show doubled breaks.
    m = {};
    m.body = "\r\n\r\n  Instrukcje:\r\n-----\rkoniec";
    EXPECT_EQ(platform::XdgEmailArguments(m),
              (std::vector<std::string>{"xdg-email", "--utf8", "--body", "\n\n  Instrukcje:\n-----\nkoniec"}));
}

TEST(EMail, MessageGoesToTheMailer) {
    test::TempDir dir;
    FakeMailer mailer;
    const std::string file = dir.Write("kosztorys.pdf"), extra = dir.Write("opis.txt");
    MapiWyslij("Jan Kowalski|jan@example.org", "Wycena łazienki"_cp, "Dzień dobry"_cp, {file});
    ASSERT_EQ(mailer.sent.size(), 1u);
    EXPECT_EQ(mailer.sent[0].to, std::vector<std::string>{"jan@example.org"});
    EXPECT_EQ(mailer.sent[0].subject, "Wycena łazienki");  // UTF-8 at the edge
    EXPECT_EQ(mailer.sent[0].attachments, std::vector<std::string>{file});

    MapiWyslij("ewa@example.org", "", "", {});  // no "|": the whole text is the address
    EXPECT_EQ(mailer.sent[1].to, std::vector<std::string>{"ewa@example.org"});

    test::ScriptedPrompter prompter;
    std::string calls;
    SetEMailUi({[&] { calls += "H"; }, [&] { calls += "S"; }, [&](const std::string&) { calls += "W"; }});
    PokazujInfoEMail = true;
    WyslijEMail("", "Temat", file, {extra}, "");
    // The callbacks capture the local string by reference, so they are removed before it goes out
    // of scope.
    SetEMailUi({});
    EXPECT_EQ(calls, "HWS");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_NE(prompter.boxes[0].text.find("uzupełnić pole adresata"_cp), std::string::npos);
    EXPECT_TRUE(mailer.sent[2].to.empty());
    // The extra attachments come before the main file.
    EXPECT_EQ(mailer.sent[2].attachments, (std::vector<std::string>{extra, file}));
}

TEST(EMail, FailuresAndTheirTexts) {
    test::TempDir dir;
    FakeMailer mailer;
    // Turns the outcome into a number: the code carried by EMapiError, or 0 when nothing was
    // thrown.
    auto code = [&](auto&& f) {
        try {
            f();
        } catch (const EMapiError& e) {
            return e.Kod();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { MapiWyslij("a@b", "", "", {dir / "missing.pdf"}); }), kMapiAttachmentNotFound);
    EXPECT_EQ(code([&] { MapiWyslij("-oProxyCommand=x", "", "", {}); }), kMapiUnknownRecipient);
    // Both refusals above, the missing file and the address starting with a dash, happen before
    // the mailer is reached, so nothing was recorded.
    EXPECT_TRUE(mailer.sent.empty());
    mailer.status = 3;  // no mail program
    EXPECT_EQ(code([&] { MapiWyslij("a@b", "", "", {}); }), kMapiFailure);

    EXPECT_EQ(EMapiError(2).Message(), "Nie udało się wysłać wiadomości !\rMAPI_E_FAILURE"_cp);
    EXPECT_EQ(EMapiError(11).Message(), "Nie udało się wysłać wiadomości !\rNie znaleziono pliku załącznika."_cp);
    EXPECT_EQ(EMapiError::NazwaKodu(99), "Error Code = 99");
    // Code 0 passes silently, while code 1 raises EAbort.
    EXPECT_NO_THROW(MapiSprawdz(0));
    EXPECT_THROW(MapiSprawdz(1), EAbort);
}

}  // namespace
}  // namespace lurax
