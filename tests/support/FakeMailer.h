// A mail program that records each message instead of starting one; installed for its
// lifetime. Main thread only.
#pragma once

#include "core/ext_EMail.h"
#include "platform/Mailer.h"

#include <vector>

namespace lurax::test {

class FakeMailer final : public platform::IMailer {
public:
    FakeMailer() { SetMailer(this); }
    ~FakeMailer() override { SetMailer(nullptr); }
    FakeMailer(const FakeMailer&) = delete;
    FakeMailer& operator=(const FakeMailer&) = delete;

    int Send(const platform::MailMessage& m) override {
        sent.push_back(m);
        return status;
    }
    std::vector<platform::MailMessage> sent;
    int status = 0;  // what the mail program answers (an xdg-email exit status)
};

}  // namespace lurax::test
