#include "platform/Mailer.h"

namespace lurax::platform {

namespace {

// xdg-email writes every line end of the body as CR LF itself: a body that already carries
// CR LF (or a lone CR) would reach the mail program with doubled or stray carriage returns.
std::string BodyWithPlainLineEnds(const std::string& body) {
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\r') {
            out += body[i];
        } else if (i + 1 >= body.size() || body[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> XdgEmailArguments(const MailMessage& message) {
    std::vector<std::string> argv = {"xdg-email", "--utf8"};
    if (!message.subject.empty()) argv.insert(argv.end(), {"--subject", message.subject});
    if (!message.body.empty()) argv.insert(argv.end(), {"--body", BodyWithPlainLineEnds(message.body)});
    for (const auto& file : message.attachments) argv.insert(argv.end(), {"--attach", file});
    for (const auto& address : message.to) argv.push_back(address);
    return argv;
}

}  // namespace lurax::platform
