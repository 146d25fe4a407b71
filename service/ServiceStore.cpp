// The service's commands over the estimates' store, the shared buffers and the users'
// configuration files.
#include "Service.h"

#include "Multipart.h"

namespace lurax::service {
namespace {

// The answer of a store command: its error, or its status line (an open's with the estimate).
void AnswerStore(const std::string& command, TStoreResult& result, THttpResponse& res) {
    if (result.status != 200) {
        std::string note = std::move(res.note);
        ErrorAnswer(res, result.status, result.code, result.params, result.message);
        res.note = note.empty() ? result.message : note;
        return;
    }
    // An open's answer with the estimate was read into place; it goes out as it is.
    if (command == "Lur_open")
        res.SetContent(result.data.empty() ? result.line + "\n" : std::move(result.data), "application/octet-stream");
    else res.SetContent(result.line + "\n", kTextType);
}

}  // namespace

void TService::GetBuffer(const std::string& what, THttpResponse& res) {
    if (what == "list") {
        res.SetContent(buffers_.List(), kTextType);
        return;
    }
    // Only names of the fixed set; anything else is simply no archive.
    const std::string zip = TBuffers::PlainName(what) ? buffers_.Archive(what, *engine_) : std::string();
    res.SetContent(zip, "application/zip");
}

void TService::StoreCommand(const std::string& command, const std::vector<TPart>& parts, const std::string& session,
                            std::int64_t user, THttpResponse& res) {
    const std::string symbol = Field(parts, "symb");
    TStoreResult result;
    try {
        if (command == "Lur_open") {
            // An open's answer holds the whole estimate until it was sent; one that answers with
            // its status line alone (create, check) holds nothing and takes no turn.
            const std::string mode = Field(parts, "mode");
            if (mode != "create" && mode != "check") {
                res.hold = opens_.Take(session, user);
                if (!res.hold) {
                    BusyAnswer(res, "too many opens of estimates of the session or the account at once");
                    return;
                }
            }
            result = store_.Open(user, session, symbol, mode, Field(parts, "lock") == "1");
            if (!HoldOpenBytes(result.data.size(), res)) return;
        } else if (command == "Lur_save") {
            const TPart* data = FindPart(parts, "data");
            result = store_.Save(user, session, symbol, Field(parts, "create") == "1", Field(parts, "backup") == "1",
                                 data ? data->value : std::string_view());
        } else if (command == "Lur_close") {
            result = store_.Close(user, session, symbol, Field(parts, "delete") == "1", Field(parts, "restore") == "1");
        } else if (command == "Lur_restore") {
            const std::string num = Field(parts, "num");
            const bool digits =
                !num.empty() && num.size() <= 4 && num.find_first_not_of("0123456789") == std::string::npos;
            result = digits ? store_.Restore(user, session, symbol, std::stoi(num))
                            : TStoreResult{400, "ELURAX_SAFE_EXCEPTION", "Nieprawidłowy numer kopii", {}, {}, {}};
        } else if (command == "Lur_del") {
            const std::string backups = Field(parts, "backups");
            result = store_.Delete(user, session, symbol, backups == "2" ? 2 : backups == "0" ? 0 : -1);
        } else if (command == "Lur_list") {
            res.SetContent(store_.List(user, Field(parts, "mode"), symbol), "text/xml; charset=utf-8");
            return;
        } else {
            result = TStoreResult{400, "ELURAX_SAFE_EXCEPTION", "Nieznane polecenie: " + command, {}, {}, {}};
        }
    } catch (const std::exception& e) {
        // The transaction was rolled back: the previous version stands.
        const auto* db = dynamic_cast<const EDb*>(&e);
        if (db && db->Conflict()) {
            // Other writers kept meeting this one: the client repeats it in a moment.
            BusyAnswer(res, std::string("the store stayed busy: ") + e.what());
            return;
        }
        result = TStoreResult{500, "", "Błąd zapisu w magazynie kosztorysów", {}, {}, {}};
        res.note = std::string("the store failed: ") + e.what();
    }
    AnswerStore(command, result, res);
}

// The answers of opens not yet sent, of all accounts together, hold at most `openMemory`
// bytes: past it an open is answered busy (the program repeats it), unless nothing else is
// held (one estimate always goes out).
bool TService::HoldOpenBytes(std::uint64_t bytes, THttpResponse& res) {
    if (bytes == 0) return true;
    std::uint64_t held = openBytes_.load();
    do {
        if (held > 0 && held + bytes > options_.openMemory) {
            BusyAnswer(res, "the answers of opens not yet sent would hold more than " +
                                std::to_string(options_.openMemory) + " bytes");
            return false;
        }
    } while (!openBytes_.compare_exchange_weak(held, held + bytes));
    // Made in place: a copy's end would give the bytes back twice.
    struct TOpenHold {
        TOpenHold(std::shared_ptr<void> t, std::atomic<std::uint64_t>& c, std::uint64_t b)
            : turn(std::move(t)), counter(c), bytes(b) {}
        TOpenHold(const TOpenHold&) = delete;
        TOpenHold& operator=(const TOpenHold&) = delete;
        ~TOpenHold() { counter -= bytes; }
        std::shared_ptr<void> turn;
        std::atomic<std::uint64_t>& counter;
        std::uint64_t bytes;
    };
    res.hold = std::make_shared<TOpenHold>(std::move(res.hold), openBytes_, bytes);
    return true;
}

void TService::GetIni(std::int64_t user, const std::string& name, THttpResponse& res) {
    const std::string reduced = TIniFiles::Reduce(name);
    std::string bytes;
    if (!reduced.empty() && inis_.Get(user, reduced, bytes))
        res.SetContent("File:" + bytes, "application/octet-stream");
    else res.SetContent("Brak pliku", kTextType);
}

void TService::SaveIni(const std::vector<TPart>& parts, std::int64_t user, THttpResponse& res) {
    const std::string reduced = TIniFiles::Reduce(Field(parts, "saveini"));
    const TPart* file = FindPart(parts, "userfile");
    if (reduced.empty() || !file) {
        ErrorAnswer(res, 400, "ELURAX_SAFE_EXCEPTION", "", "Nieprawidłowa nazwa pliku konfiguracyjnego");
        return;
    }
    if (file->value.size() > kMaxIniSize) {
        ErrorAnswer(res, 400, "ELURAX_SAFE_EXCEPTION", "", "Plik konfiguracyjny jest za duży");
        return;
    }
    inis_.Put(user, reduced, std::string(file->value));
    res.SetContent("OK\n", kTextType);
}

}  // namespace lurax::service
