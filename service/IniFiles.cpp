/*
 * Keeps settings files as database rows keyed by user and name, read and written through
 * transactions of `TDb`. `Get` and `Put` take the name as given, so one meant to match has to pass
 * `Reduce` first.
 */
#include "IniFiles.h"

#include "Catalog.h"

namespace lurax::service {

// Both slash kinds end a folder part: "C:\x\lur2006.ini" gives "LUR2006.INI", and "a.ini" gives an
// empty string.
std::string TIniFiles::Reduce(const std::string& name) {
    const auto slash = name.find_last_of("/\\");
    const std::string base = DuzeAscii(slash == std::string::npos ? name : name.substr(slash + 1));
    return base == kIniFileName ? base : std::string();
}

// `bytes` is left as it was when no row matches.
bool TIniFiles::Get(std::int64_t user, const std::string& name, std::string& bytes) {
    bool found = false;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            found = tx.One("SELECT data FROM ini WHERE uid = $1 AND name = $2", {user, name}, row);
            if (found) bytes = row[0].Bytes();
        },
        false);
    return found;
}

void TIniFiles::Put(std::int64_t user, const std::string& name, const std::string& bytes) {
    db_.Transact([&](TDbTx& tx) {
        tx.Exec(
            "INSERT INTO ini(uid, name, data) VALUES($1, $2, $3)"
            " ON CONFLICT(uid, name) DO UPDATE SET data = excluded.data",
            {user, name, bytes});
    });
}

}  // namespace lurax::service
