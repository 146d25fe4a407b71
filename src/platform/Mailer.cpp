#include "platform/Mailer.h"

namespace lurax::platform {

std::vector<std::string> XdgEmailArguments(const MailMessage& message) {
    std::vector<std::string> argv = {"xdg-email", "--utf8"};
    if (!message.subject.empty()) argv.insert(argv.end(), {"--subject", message.subject});
    if (!message.body.empty()) argv.insert(argv.end(), {"--body", message.body});
    for (const auto& file : message.attachments) argv.insert(argv.end(), {"--attach", file});
    for (const auto& address : message.to) argv.push_back(address);
    return argv;
}

}  // namespace lurax::platform
