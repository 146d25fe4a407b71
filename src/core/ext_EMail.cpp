/*
 * Hands a prepared message to a mail program and turns failures into exceptions. WyslijEMail shows
 * a note and calls PrzygotujEMail, which hides the main window, shows a wait window and calls
 * MapiWyslij; that one checks the recipient and attachments, then sends through the installed
 * mailer or xdg-email. Failed checks and the mailer's status both become a MAPI code that
 * MapiSprawdz judges.
 */
#include "core/ext_EMail.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_System.h"
#include "platform/CodePage.h"

#include <filesystem>
#include <unistd.h>

namespace lurax {

namespace {

// The default mailer: xdg-email, waited for while the windows stay painted.
class XdgEmailMailer final : public platform::IMailer {
public:
    int Send(const platform::MailMessage& message) override {
        try {
            return RunAndWait(platform::XdgEmailArguments(message));
        } catch (const ESysCallError&) {
            return 3;  // no mail program
        }
    }
};

platform::IMailer* g_mailer = nullptr;
TEMailUi g_ui;

// An installed mailer has to return statuses in this scheme: 2 for a missing attachment, 5 for one
// that cannot be opened. The 3 from XdgEmailMailer falls to the default and becomes kMapiFailure.
std::int32_t CodeOfXdgStatus(int status) {
    switch (status) {
        case 0: return kMapiSuccess;
        case 2: return kMapiAttachmentNotFound;
        case 5: return kMapiAttachmentOpenFailure;
        default: return kMapiFailure;
    }
}

}  // namespace

// Where OpisKodu has no text, the message shows the code's name: 2 gives MAPI_E_FAILURE, and 99
// gives Error Code = 99.
EMapiError::EMapiError(std::int32_t code)
    : Exception("Nie udało się wysłać wiadomości !"_cp + "\r" +
                (OpisKodu(code).empty() ? NazwaKodu(code) : OpisKodu(code))),
      code_(code) {}

std::string EMapiError::OpisKodu(std::int32_t code) {
    switch (code) {
        case 3: return "Błąd logowania."_cp;
        case 5: return "Zbyt mało pamięci do wykonania operacji."_cp;
        case 9: return "Zbyt dużo załączonych plików."_cp;
        case 10: return "Podano zbyt dużo adresatów."_cp;
        case 11: return "Nie znaleziono pliku załącznika."_cp;
        case 12: return "Nie można otworzyć pliku załącznika."_cp;
        case 14: return "Nie podano adresata."_cp;
        case 15: return "Nieprawidłowy typ odbiorcy."_cp;
        case 18: return "Zbyt długi tekst wiadomości."_cp;
        default: return {};
    }
}

std::string EMapiError::NazwaKodu(std::int32_t code) {
    switch (code) {
        case 1: return "MAPI_E_USER_ABORT";
        case 2: return "MAPI_E_FAILURE";
        case 3: return "MAPI_E_LOGIN_FAILURE";
        case 5: return "MAPI_E_INSUFFICIENT_MEMORY";
        case 9: return "MAPI_E_TOO_MANY_FILES";
        case 10: return "MAPI_E_TOO_MANY_RECIPIENTS";
        case 11: return "MAPI_E_ATTACHMENT_NOT_FOUND";
        case 12: return "MAPI_E_ATTACHMENT_OPEN_FAILURE";
        case 14: return "MAPI_E_UNKNOWN_RECIPIENT";
        case 15: return "MAPI_E_BAD_RECIPTYPE";
        case 18: return "MAPI_E_TEXT_TOO_LARGE";
        case 21: return "MAPI_E_AMBIGUOUS_RECIPIENT";
        default: return "Error Code = " + std::to_string(code);
    }
}

// Returns only for success, so callers need no test of their own. An abort by the user leaves
// through Abort(), not as an EMapiError.
void MapiSprawdz(std::int32_t code) {
    if (code == kMapiSuccess) return;
    if (code == kMapiUserAbort) Abort();
    throw EMapiError(code);
}

// The mailer is not owned; nullptr brings back xdg-email.
void SetMailer(platform::IMailer* mailer) { g_mailer = mailer; }

platform::IMailer& Mailer() {
    static XdgEmailMailer xdg;
    return g_mailer ? *g_mailer : xdg;
}

void SetEMailUi(TEMailUi ui) { g_ui = std::move(ui); }

void MapiWyslij(const std::string& recipient, const std::string& subject, const std::string& body,
                const std::vector<std::string>& attachments) {
    TBusyCursorScope busy;
    platform::MailMessage message;
    // An empty recipient is allowed: the message then goes to the mailer without an addressee.
    if (!recipient.empty()) {
        const size_t bar = recipient.find('|');
        // The address is what follows the first bar: Name|x gives x, and A|B|C gives B|C. Without
        // a bar the whole text is taken.
        const std::string address = bar == std::string::npos ? recipient : recipient.substr(bar + 1);
        // An address is one argument of the mail program: never an option, never two lines.
        if (address.empty() || address[0] == '-' || address.find_first_of("\r\n\t ") != std::string::npos)
            MapiSprawdz(kMapiUnknownRecipient);
        message.to.push_back(ToUtf8(address));
    }
    message.subject = ToUtf8(subject);
    message.body = ToUtf8(body);
    for (const auto& file : attachments) {
        // With the error code passed in, is_regular_file does not throw, and a path that cannot be
        // examined counts as not found.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) MapiSprawdz(kMapiAttachmentNotFound);
        if (access(file.c_str(), R_OK) != 0) MapiSprawdz(kMapiAttachmentOpenFailure);
        // A relative name is resolved against this program's current folder before the mailer gets
        // it.
        message.attachments.push_back(std::filesystem::absolute(file, ec).string());
    }
    MapiSprawdz(CodeOfXdgStatus(Mailer().Send(message)));
}

void PrzygotujEMail(const std::string& recipient, const std::string& subject, const std::string& attachmentFile,
                    const std::vector<std::string>& attachmentList, const std::string& body) {
    if (g_ui.HideMainWindow) g_ui.HideMainWindow();
    // Its destructor brings the main window back even when MapiWyslij throws.
    struct Back {
        ~Back() {
            if (g_ui.ShowMainWindow) g_ui.ShowMainWindow();
            UpdateAllForms();
        }
    } back;
    if (g_ui.ShowWaitWindow) g_ui.ShowWaitWindow("Przygotowywanie wiadomości email..."_cp);
    // The single attachment goes last: a list of a, b and the file c give a, b, c.
    std::vector<std::string> files = attachmentList;
    if (!attachmentFile.empty()) files.push_back(attachmentFile);
    MapiWyslij(recipient, subject, body, files);
}

void WyslijEMail(const std::string& recipient, const std::string& subject, const std::string& attachmentFile,
                 const std::vector<std::string>& attachmentList, const std::string& body) {
    std::string note =
        "Za chwilę zostanie uruchomiony program pocztowy\r"
        "z przygotowaną już nową wiadomością E-Mail.\r"_cp;
    // Without a recipient the note also asks the user to fill in the addressee.
    note += recipient.empty() ? "Wystarczy uzupełnić pole adresata i kliknąć \"Wyślij\"."_cp
                              : "Wystarczy wywołać funkcję \"Wyślij\"."_cp;
    OkienkoInfoRaz(PokazujInfoEMail, note);
    PrzygotujEMail(recipient, subject, attachmentFile, attachmentList, body);
}

}  // namespace lurax
