/*
 * Fills HTTP error responses: ErrorAnswer adds to the response it is given, while the 503 and 500
 * answers start from a blank one and put the cause in `note`, not in the body.
 */
#include "Answers.h"

namespace lurax::service {

void ErrorAnswer(THttpResponse& res, int status, const std::string& code, const std::string& params,
                 const std::string& body, bool lowerCaseNames) {
    res.status = status;
    // An empty code or params adds no header.
    if (!code.empty()) res.SetHeader(lowerCaseNames ? "elurax-code" : "ELURAX-CODE", code);
    if (!params.empty()) res.SetHeader(lowerCaseNames ? "elurax-params" : "ELURAX-PARAMS", params);
    res.SetContent(body, kTextType);
}

void BusyAnswer(THttpResponse& res, const std::string& cause) {
    // Discards anything set so far; `cause` must not refer into `res`, or it is overwritten here.
    res = THttpResponse{};
    res.status = 503;
    // In seconds.
    res.SetHeader("Retry-After", "1");
    res.SetContent("Serwer jest chwilowo zajęty - spróbuj ponownie", kTextType);
    res.note = cause;
}

void FailureAnswer(THttpResponse& res, const std::string& cause) {
    res = THttpResponse{};
    res.status = 500;
    res.SetContent("Błąd serwera", kTextType);
    res.note = cause;
}

}  // namespace lurax::service
