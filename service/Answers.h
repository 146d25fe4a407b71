// The answers every handler of the service gives the same way: an error as the client reads
// it, a busy store the client repeats, an internal failure. Bodies are UTF-8 text.
#pragma once

#include "HttpServer.h"

#include <string>

namespace lurax::service {

inline constexpr const char* kTextType = "text/plain; charset=utf-8";

// Answers an error the way the client reads it: a status, "ELURAX-CODE" and
// "ELURAX-PARAMS" headers and a UTF-8 text body.
void ErrorAnswer(THttpResponse& res, int status, const std::string& code, const std::string& params,
                 const std::string& body, bool lowerCaseNames = false);
// A request the service could not get past its store's contention: 503 with "Retry-After",
// which the program repeats as it does a lost connection.
void BusyAnswer(THttpResponse& res, const std::string& cause);
// An internal failure: 500 with a plain message, the cause kept for the log.
void FailureAnswer(THttpResponse& res, const std::string& cause);

}  // namespace lurax::service
