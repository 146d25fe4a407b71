// A session with the online service for the lurtool commands that query it: connect,
// log in (the password from LURAX_PASSWORD), run the work, end the session and shut the
// client down whatever happens. A failed connection prints its reason and gives 1.
#pragma once

#include <functional>
#include <string>

namespace lurtool {

struct TLogin {
    std::string url, user, ca;  // UTF-8
    bool newAccount = false;
};

int WithSession(const TLogin& login, const std::function<int()>& work);

}  // namespace lurtool
