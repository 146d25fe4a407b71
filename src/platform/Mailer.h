// A new e-mail message handed to the user's mail program, and the interface through which
// the program hands it over (tests install a fake that records the message). UTF-8 texts.
// Main thread only.
#pragma once

#include <string>
#include <vector>

namespace lurax::platform {

struct MailMessage {
    std::vector<std::string> to;  // plain addresses
    std::string subject;
    std::string body;
    std::vector<std::string> attachments;  // absolute file paths
};

// Hands a message to the mail program; the result is an `xdg-email` exit status
// (0 done, 1 bad arguments, 2 a file is missing, 3 no mail program, 4 it failed,
// 5 no permission).
class IMailer {
public:
    virtual ~IMailer() = default;
    virtual int Send(const MailMessage& message) = 0;
};

// The argument vector of `xdg-email` for the message: options first, each value an argument
// of its own, the addresses last. Callers refuse addresses that begin with '-' beforehand.
std::vector<std::string> XdgEmailArguments(const MailMessage& message);

}  // namespace lurax::platform
