// The program's known-device tokens: the service gives one at a sign-in with the right
// password, and the program sends it with every later sign-in of that name, so that pauses a
// guesser earned at a shared address do not keep the owner out. The tokens are kept per name
// in a file of the user's lasting data folder (mode 0600), never shown or logged.
// Any thread (the file is guarded by a lock of this unit).
#pragma once

#include <string>

namespace lurax {

// The token kept for the name (cp1250 bytes), empty when none.
std::string NetDeviceToken(const std::string& name);
// Keeps the token for the name (replacing an older one); a token of another form is ignored.
void RememberNetDevice(const std::string& name, const std::string& token);
// The file of the tokens; empty: `$XDG_DATA_HOME/lurax/urzadzenie.txt` (tests name their own).
void SetNetDeviceFile(const std::string& path);

}  // namespace lurax
