// A new e-mail message prepared in the user's mail program (recipient, subject, body and
// attachments), through `platform::IMailer`: by default `xdg-email` started with an
// argument list; tests install a fake. Texts are cp1250, file paths UTF-8.
// Main thread only.
#pragma once

#include "core/Exceptions.h"
#include "platform/Mailer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

// A failed hand-over, with the mail interface's result code.
class EMapiError : public Exception {
public:
    explicit EMapiError(std::int32_t code);
    std::int32_t Kod() const { return code_; }
    static std::string OpisKodu(std::int32_t code);   // the Polish text, or empty
    static std::string NazwaKodu(std::int32_t code);  // "MAPI_E_..." or "Error Code = n"

private:
    std::int32_t code_;
};

// 0 passes, 1 (the user cancelled) ends with EAbort, other codes raise EMapiError.
void MapiSprawdz(std::int32_t code);

// The result codes the hand-over gives.
enum : std::int32_t {
    kMapiSuccess = 0,
    kMapiUserAbort = 1,
    kMapiFailure = 2,
    kMapiAttachmentNotFound = 11,
    kMapiAttachmentOpenFailure = 12,
    kMapiUnknownRecipient = 14
};

void SetMailer(platform::IMailer* mailer);  // nullptr: xdg-email
platform::IMailer& Mailer();

// Hooks the shell installs so that the main window steps aside while the mail program
// comes up; each may be empty.
struct TEMailUi {
    std::function<void()> HideMainWindow;
    std::function<void()> ShowMainWindow;
    std::function<void(const std::string& text)> ShowWaitWindow;
};
void SetEMailUi(TEMailUi ui);

// The process-wide switch of the note shown before the mail program starts.
inline bool PokazujInfoEMail = true;

// Recipient "name|address" (or a bare address); the message goes to the mail program.
void MapiWyslij(const std::string& recipient, const std::string& subject, const std::string& body,
                const std::vector<std::string>& attachments);
// Hides the main window, shows the wait text, hands over the message (the list's files,
// then the single file) and brings the main window back.
void PrzygotujEMail(const std::string& recipient, const std::string& subject, const std::string& attachmentFile,
                    const std::vector<std::string>& attachmentList, const std::string& body);
// Tells the user (once, until switched off) what happens next, then PrzygotujEMail.
void WyslijEMail(const std::string& recipient, const std::string& subject, const std::string& attachmentFile,
                 const std::vector<std::string>& attachmentList, const std::string& body);

}  // namespace lurax
