/*
 * Runs a command's work inside a logged-in session, with the address and CA file set before the
 * client starts.
 */
#include "Session.h"

#include "net/net.h"
#include "net/net_Session.h"
#include "platform/CodePage.h"

#include <cstdlib>
#include <iostream>

namespace lurtool {

int WithSession(const TLogin& login, const std::function<int()>& work) {
    const char* password = std::getenv("LURAX_PASSWORD");
    lurax::TNetRequest::SetURL(login.url);
    if (!login.ca.empty()) lurax::TNetRequest::SetCAFile(login.ca);
    lurax::UruchomKlienta();
    int code = 1;
    try {
        if (!lurax::Polacz(false)) {
            std::cerr << lurax::ToUtf8(lurax::OstatniBladPolaczenia()) << '\n';
        } else {
            // An unset password variable gives a null pointer, so an empty text is sent instead.
            lurax::Zaloguj(*lurax::NetUser(), lurax::FromUtf8(login.user), lurax::FromUtf8(password ? password : ""),
                           false, login.newAccount);
            code = work();
            lurax::ZakonczSesje("Close lurax");
        }
    } catch (...) {
        // When login or work() throws, ZakonczSesje() is skipped but the client still closes.
        lurax::ZamknijKlienta();
        throw;
    }
    lurax::ZamknijKlienta();
    return code;
}

}  // namespace lurtool
