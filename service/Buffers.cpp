/*
 * Prepares zip archives of query answers and counts the use of keys. Load fills the names and
 * their statements; Archive looks a name up, runs its statements through the query engine on the
 * first request, zips the answers and keeps the bytes for later requests. The mutex covers the
 * built archives and the use counts but not the list itself, so Load has to finish before other
 * threads call in.
 */
#include "Buffers.h"
#include "platform/Digest.h"

#include "Query.h"
#include "platform/CodePage.h"

#include <openssl/evp.h>
#include <zip.h>

#include <fstream>
#include <stdexcept>

namespace lurax::service {
namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// An in-memory zip of the entries (name -> content).
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw std::runtime_error("zip buffer");
    // The archive takes over one reference to the buffer and drops it on closing. This second
    // reference keeps the finished bytes readable after zip_close.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        throw std::runtime_error("zip open");
    }
    for (const auto& [name, content] : entries) {
        // The last argument 0 leaves the content uncopied: libzip reads it during zip_close, so
        // the entries must stay alive and unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!data || zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // Once added, the source belongs to the archive; only a refused one is still ours to
            // free.
            if (data) zip_source_free(data);
            zip_discard(archive);
            zip_source_free(buffer);
            throw std::runtime_error("zip add");
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it has to be discarded separately.
        zip_discard(archive);
        zip_source_free(buffer);
        throw std::runtime_error("zip close");
    }
    std::string bytes;
    // A buffer that cannot be opened or read in full gives an empty string, not an exception.
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            if (zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) != size) bytes.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

}  // namespace

// The permitted characters leave out ";" and "|", which List and the lines read by Load use as
// separators.
bool TBuffers::PlainName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name == "." || name == ".." || name == "list") return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

bool TBuffers::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const auto bar = line.find('|');
        // Only the first bar splits: "start | SELECT a||b FROM t" gives the name "start" and the
        // whole statement after it. A line without a bar gets an empty name, which PlainName
        // refuses.
        const std::string name = bar == std::string::npos ? std::string() : Trim(line.substr(0, bar));
        if (!PlainName(name)) {
            error = path + ":" + std::to_string(number) + ": bad archive name";
            return false;
        }
        // Names keep the order of their first line; further lines of the same name add statements
        // to it.
        if (!statements_.count(name)) names_.push_back(name);
        statements_[name].push_back(Trim(line.substr(bar + 1)));
    }
    return true;
}

std::string TBuffers::List() const {
    std::string list;
    for (const auto& name : names_) list += name + ";";
    return list;
}

std::string TBuffers::Archive(const std::string& name, TCatalogQueries& engine) {
    const auto statements = statements_.find(name);
    if (statements == statements_.end()) return {};
    {
        // The lock is released while the statements run, so slow queries do not hold up other
        // callers.
        std::lock_guard lock(mutex_);
        if (const auto it = built_.find(name); it != built_.end()) return it->second;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& utf8 : statements->second) {
        // The client keys its cache by the statement's cp1250 bytes.
        const std::string statement = FromUtf8(utf8);
        const TQueryAnswer answer = engine.Run(statement);
        if (!answer.noSuchTable) entries.emplace_back(MD5Hex(statement), answer.xml);
    }
    std::string zip = Zip(entries);
    std::lock_guard lock(mutex_);
    // Two threads may build the same archive at once; emplace keeps the first one stored and both
    // return that.
    return built_.emplace(name, std::move(zip)).first->second;
}

// A key is 32 hexadecimal digits in either case, counted exactly as spelled.
bool TBuffers::Used(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    std::lock_guard lock(mutex_);
    ++uses_[key];
    return true;
}

long long TBuffers::Uses(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = uses_.find(key);
    return it == uses_.end() ? 0 : it->second;
}

}  // namespace lurax::service
