// The control requests of test mode: fault rules, what the service recorded of the
// commands it got, and what it holds.
#include "Service.h"

#include "Multipart.h"

#include <mutex>

namespace lurax::service {
namespace {

// The high half of each byte comes first: 0x4B becomes "4B". Bytes are read as unsigned because a
// plain char may be negative from 0x80 up, and c >> 4 would then index before the table.
std::string Hex(std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

}  // namespace

// The fields of the last multipart body recorded for a command: one line each, the value in hex.
void TService::ControlFields(const std::string& command, THttpResponse& res) {
    std::string body, error, contentType;
    {
        // Copied under the lock and parsed after it, so a large body does not hold up threads that
        // need the records. Looking up a command not recorded yet inserts an empty record, a write
        // that needs the lock too.
        std::lock_guard lock(recordMutex_);
        body = records_[command].lastBody;
        contentType = records_[command].lastContentType;
    }
    std::vector<TPart> parts;
    std::string out;
    // A body that does not parse still gets an ordinary answer: the error line first, then
    // whatever parts were already collected.
    if (!ParseMultipart(BoundaryOf(contentType), body, parts, error)) out = "error=" + error + "\n";
    for (const auto& p : parts)
        out += p.disposition + "|" + p.name + "|" + p.fileName + "|" + p.contentType + "|" + Hex(p.value) + "\n";
    res.SetContent(out, kTextType);
}

void TService::HandleControl(const THttpRequest& req, THttpResponse& res) {
    // The path must begin with this prefix: substr throws for one shorter than its 10 characters.
    // "/_control/fault" leaves "fault".
    const std::string what = req.path.substr(std::string("/_control/").size());
    const std::string command = req.Param("cmd");
    if (what == "fault") {
        TFault fault;
        std::string error;
        // The rule comes as the body, one item a line: parameters and bodies hold "=" and ",".
        if (!ParseFault(req.body, '\n', fault, error)) {
            ErrorAnswer(res, 400, "", "", error);
            return;
        }
        faults_.Add(fault);
        res.SetContent("OK\n", kTextType);
    } else if (what == "reset") {
        faults_.Clear();
        std::lock_guard lock(recordMutex_);
        records_.clear();
        // The peak is kept outside the records, for all commands together, so clearing those would
        // leave it standing.
        maxInFlight_ = 0;
        res.SetContent("OK\n", kTextType);
    } else if (what == "storefail") {
        store_.FailNextWrite();
        res.SetContent("OK\n", kTextType);
    } else if (what == "syncfail") {
        dbs_.lasting->FailSyncs();
        res.SetContent("OK\n", kTextType);
    } else if (what == "expire") {
        // Session rows are deleted, not aged, so the next request naming an old session finds it
        // unknown.
        sessions_.ExpireAll();
        store_.ReleaseAll();
        res.SetContent("OK\n", kTextType);
    } else if (what == "record") {
        std::lock_guard lock(recordMutex_);
        // The reference points into the map, so the lock is held until the text is built. Requests
        // sharing a remote port add one to connections, and maxInFlight is the same whichever
        // command is asked about.
        const TRecord& r = records_[command];
        res.SetContent("count=" + std::to_string(r.count) + "\nconnections=" + std::to_string(r.remotePorts.size()) +
                           "\nmaxInFlight=" + std::to_string(maxInFlight_.load()) +
                           "\ncontentType=" + r.lastContentType + "\n",
                       kTextType);
    } else if (what == "body") {
        std::lock_guard lock(recordMutex_);
        res.SetContent(records_[command].lastBody, "application/octet-stream");
    } else if (what == "fields") {
        ControlFields(command, res);
    } else if (what == "uses") {
        res.SetContent(std::to_string(buffers_.Uses(req.Param("key"))) + "\n", kTextType);
    } else if (what == "held") {
        res.SetContent(
            "memory=" + std::to_string(uploads_.InMemory()) + "\nfiles=" + std::to_string(uploads_.InFiles()) + "\n",
            kTextType);
    } else if (what == "accounts") {
        res.SetContent(std::to_string(accounts_.Count()) + "\n", kTextType);
    } else if (what == "catalog") {
        res.SetContent(std::to_string(catalog_.CountRows(req.Param("table"))) + "\n", kTextType);
    } else {
        ErrorAnswer(res, 404, "", "", "unknown control " + what);
    }
}

}  // namespace lurax::service
