/*
 * Copies the clipboard's plain-text and RTF data into one byte buffer and later puts it back.
 * Saving writes a record of number, length and bytes for each kept format on offer and closes with
 * a zero number; restoring takes the buffer, walks the records and fills new MIME data. One buffer
 * serves the whole program, so a second save is refused until a restore has emptied it. Both
 * directions take their format numbers from the same registry.
 */
#include "ui/platform/ext_Schowek.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <optional>

namespace lurax {

namespace {

// Registered formats get numbers from this base, as the system's registered formats did.
constexpr std::uint32_t kFirstRegistered = 0xC000;

// The MIME type of each kept format on this desktop.
const std::map<std::string, QString>& MimeOfName() {
    static const std::map<std::string, QString> m = {
        {kCfRtfName, QStringLiteral("text/rtf")},
        {kCfRtfNoObjectsName, QStringLiteral("application/x-rtf-without-objects")},
    };
    return m;
}

std::map<std::string, std::uint32_t>& Registered() {
    static std::map<std::string, std::uint32_t> r;
    return r;
}

// The kept formats: number and MIME type.
std::vector<std::pair<std::uint32_t, QString>> KeptFormats() {
    // Building the list registers the RTF names on first use; later calls get the same numbers,
    // which lets a restore recognize what a save wrote.
    std::vector<std::pair<std::uint32_t, QString>> out = {{kCfText, QStringLiteral("text/plain")}};
    for (const auto& [name, mime] : MimeOfName()) out.emplace_back(RegisterClipboardFormat(name), mime);
    return out;
}

std::optional<QByteArray> g_copy;  // records: format, length, bytes; a 0 format ends

// Lowest byte first: 0xC001 is stored as 01 C0 00 00.
void PutU32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(const QByteArray& in, qsizetype& pos) {
    if (in.size() - pos < 4) throw EReadError(kSReadError);
    std::uint32_t v = 0;
    // Without the step through unsigned char, a byte such as 0xC0 would be sign-extended where
    // char is signed and spoil the higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
    pos += 4;
    return v;
}

std::string ClassName(const std::exception& e) {
    int status = 0;
    // The demangled name is allocated with malloc and must be freed here; when demangling fails,
    // the raw type name is used.
    char* d = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : typeid(e).name();
    std::free(d);
    if (name.rfind("lurax::", 0) == 0) name.erase(0, 7);
    return name;
}

void ShowFailure(const std::string& caption, const std::exception& e) {
    OkienkoBlad(caption, ClassName(e) + ": \"" + e.what() + "\"");
}

QClipboard* Clipboard() {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) throw Exception("No clipboard");
    return cb;
}

}  // namespace

std::uint32_t RegisterClipboardFormat(const std::string& name) {
    auto& r = Registered();
    auto it = r.find(name);
    if (it != r.end()) return it->second;
    // Entries are never removed, so the registry's size gives the next unused number: 0xC000 for
    // the first name, 0xC001 for the second.
    const auto number = kFirstRegistered + static_cast<std::uint32_t>(r.size());
    r[name] = number;
    return number;
}

bool HasSavedClipboard() { return g_copy.has_value(); }

bool SaveClipboard() {
    // The existing copy must stay: by now the clipboard may hold the editor's own data instead of
    // the user's.
    if (g_copy) return false;
    try {
        const QMimeData* data = Clipboard()->mimeData();
        if (!data) return false;
        const auto kept = KeptFormats();
        QByteArray copy;
        // In the clipboard's own order of formats.
        for (const QString& format : data->formats())
            for (const auto& [number, mime] : kept)
                if (format == mime) {
                    const QByteArray bytes = data->data(mime);
                    PutU32(copy, number);
                    PutU32(copy, static_cast<std::uint32_t>(bytes.size()));
                    copy.append(bytes);
                }
        // A clipboard with none of the kept formats is no failure: the result is false and no box
        // appears.
        if (copy.isEmpty()) return false;
        PutU32(copy, 0);
        // The buffer is published only when complete, so an exception halfway leaves no partial
        // copy to restore.
        g_copy = std::move(copy);
        return true;
    } catch (const std::exception& e) {
        g_copy.reset();
        ShowFailure("Nie udało się zachować zawartości schowka"_cp, e);
        return false;
    }
}

bool RestoreClipboard() {
    if (!g_copy) return false;
    const QByteArray copy = std::move(*g_copy);
    // Moving the bytes out leaves the optional still engaged, so it needs the reset. Doing it
    // before reading means a failed restore cannot be repeated, but a new save is possible.
    g_copy.reset();
    auto data = std::make_unique<QMimeData>();
    try {
        std::map<std::uint32_t, QString> mimeOf;
        for (const auto& [number, mime] : KeptFormats()) mimeOf[number] = mime;
        qsizetype pos = 0;
        for (std::uint32_t format; (format = GetU32(copy, pos)) != 0;) {
            const std::uint32_t length = GetU32(copy, pos);
            // Checked first because `mid` would silently return fewer bytes than the record
            // promised.
            if (copy.size() - pos < static_cast<qsizetype>(length)) throw EReadError(kSReadError);
            auto it = mimeOf.find(format);
            if (it != mimeOf.end()) data->setData(it->second, copy.mid(pos, length));
            pos += length;
        }
        // The clipboard takes ownership of the MIME data, hence the release.
        Clipboard()->setMimeData(data.release());
        return true;
    } catch (const std::exception& e) {
        // What was read so far still goes to the clipboard.
        if (!data->formats().isEmpty()) Clipboard()->setMimeData(data.release());
        ShowFailure("Nie udało się przywrócić zawartości schowka"_cp, e);
        return false;
    }
}

}  // namespace lurax
