// The estimate store's stream and lists.
#include "net/net_Store.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "net/net.h"
#include "net/net_Errors.h"
#include "net/net_QueryXml.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"

#include <cctype>
#include <map>
#include <mutex>
#include <utility>

namespace lurax {
namespace {

// Keeps estimates on the online service through requests and guards their editing with a map of
// locks shared by the whole program. A stream opens first, which fills its bytes and its status
// line; the yes/no questions about an estimate are then answered from that status line alone. A
// locking open records the stream in the map, and opens for editing, saves, restores and deletions
// look there before anything is sent. Closing, or destroying a stream that is still locked,
// removes the record before the service is told. The lists are read separately, as XML rows turned
// into entries when the list is built.
constexpr int kListCells = 30;

// The locks the streams of this program hold, by session and symbol.
struct TBlokady {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, const TNetLurMemStream*> trzymane;
};

// The map is made on first use, and the language makes that first call safe between threads. Every
// access to the map afterwards must hold its mutex.
TBlokady& Blokady() {
    static TBlokady b;
    return b;
}

// The mutex is released before the pointer is returned, so callers here only compare the address
// or test it for null. Dereferencing it would need a guarantee that the stream still lives.
const TNetLurMemStream* Trzymajacy(const std::string& symbol) {
    TBlokady& b = Blokady();
    std::lock_guard lock(b.mutex);
    const auto it = b.trzymane.find({TNetRequest::GetSession(), symbol});
    return it == b.trzymane.end() ? nullptr : it->second;
}

void Trzymaj(const TNetLurMemStream& stream) {
    TBlokady& b = Blokady();
    std::lock_guard lock(b.mutex);
    // This holds a plain address, so the entry has to go before the stream does; the destructor
    // sees to that through CloseFile and Pusc.
    b.trzymane[{TNetRequest::GetSession(), stream.Symbol()}] = &stream;
}

// Matches by address, not by session and symbol. A temporary stream that merely checks a symbol
// therefore leaves another stream's entry for it alone, and an entry is found even after it moved
// to another session.
void Pusc(const TNetLurMemStream& stream) {
    TBlokady& b = Blokady();
    std::lock_guard lock(b.mutex);
    for (auto it = b.trzymane.begin(); it != b.trzymane.end();)
        it = it->second == &stream ? b.trzymane.erase(it) : std::next(it);
}

// What the service answers another session, here for another stream of this one.
void OdmowInnemu(const TNetLurMemStream& stream) {
    const TNetLurMemStream* h = Trzymajacy(stream.Symbol());
    // The holder itself passes, so it can reopen or save its own estimate. With no local holder
    // the request goes out and the service decides.
    if (h && h != &stream) throw ENetServError(423, kElFileLocked, "Locked");
}

bool SignedIn() { return NetUser() && NetUser()->SignedIn(); }

// The comma-separated items of a status line, blanks trimmed, up to the first empty one.
std::vector<std::string> Items(const std::string& reply) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= reply.size()) {
        const auto comma = reply.find(',', start);
        std::string item =
            BezSpacjiWokol(reply.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (item.empty()) break;
        items.push_back(std::move(item));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// A whole decimal integer (an optional sign, blanks around allowed), else the default.
std::int32_t IntOr(const std::string& text, std::int32_t fallback) {
    const std::string t = BezSpacjiWokol(text);
    std::size_t i = t.size() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // At most nine digits are accepted, so the largest value, 999999999, fits 32 bits and the
    // conversion below cannot overflow. A lone sign or an empty text also gives the default.
    if (i >= t.size() || t.size() - i > 9) return fallback;
    for (std::size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return fallback;
    return static_cast<std::int32_t>(std::stol(t));
}

std::string Join3(const std::vector<std::string>& cells, int first) {
    return cells[first] + '\r' + cells[first + 1] + '\r' + cells[first + 2];
}

}  // namespace

// ---- TNetLurMemStream

TNetLurMemStream::TNetLurMemStream(std::string symbol) : symbol_(std::move(symbol)) {}

// An exception must not leave a destructor, as that would end the program, so a failed release is
// reported instead of raised.
TNetLurMemStream::~TNetLurMemStream() {
    if (!locked_) return;
    try {
        CloseFile(deleteOnClose_, restoreOnClose_);
    } catch (...) {
        ReportAsyncNetError(std::current_exception());
    }
}

void TNetLurMemStream::OpenFile(const std::string& mode, bool lock) {
    // Refused before anything is cleared, so a stream that is turned away keeps its bytes and its
    // last reply.
    if (lock) OdmowInnemu(*this);
    Clear();
    reply_.clear();
    TNetRequest request("Lur_open");
    request.AddField("symb", symbol_);
    request.AddField("mode", mode);
    request.AddIntField("lock", lock ? 1 : 0);
    request.Execute();
    // The status line has to be read first; what remains of the answer is the estimate's content.
    reply_ = request.ReadLine();
    request.ReadToStream(*this);
    SetPosition(0);
    // A missing estimate holds no lock, so there is nothing to release later.
    locked_ = lock && Exists();
    if (locked_) Trzymaj(*this);
    else Pusc(*this);
}

void TNetLurMemStream::OpenForEdit(bool create, bool all) {
    OpenFile(create ? "create" : all ? "loadAll" : "open", true);
}

void TNetLurMemStream::OpenForRead(bool all) { OpenFile(all ? "loadAll" : "loadHdr", false); }

void TNetLurMemStream::Check() { OpenFile("check", false); }

// Anything else counts as existing, including the empty reply of a stream not opened yet.
bool TNetLurMemStream::Exists() const { return reply_ != "not found"; }

bool TNetLurMemStream::IsLocked() const {
    // Only the beginning of an item is compared, so "unlocked" does not count.
    for (const auto& item : Items(reply_))
        if (item.rfind("locked", 0) == 0) return true;
    return false;
}

bool TNetLurMemStream::ReplyValue(const std::string& key, std::string& value) const {
    for (const auto& item : Items(reply_)) {
        if (item.rfind(key, 0) != 0) continue;
        // With the key "size", the item "size=12" gives "12": four characters of key and one
        // separator are skipped. A bare "size" or "size=" gives an empty value, still reported as
        // found.
        value = item.size() > key.size() + 1 ? item.substr(key.size() + 1) : std::string();
        return true;
    }
    return false;
}

void TNetLurMemStream::SaveFile(bool create, bool backup) { SaveFile(*this, create, backup); }

void TNetLurMemStream::SaveFile(TStream& data, bool create, bool backup) {
    OdmowInnemu(*this);
    const int64_t position = data.Position();
    TNetRequest request("Lur_save");
    request.AddField("symb", symbol_);
    if (create) request.AddIntField("create", 1);
    if (backup) request.AddIntField("backup", 1);
    request.AddStreamField("data", data);
    // Put back before the request is sent, so the caller's position is kept even when Execute
    // raises.
    data.SetPosition(position);
    request.Execute();
    reply_ = request.ReadText();
}

void TNetLurMemStream::CloseFile(bool erase, bool restore) {
    // The lock is forgotten locally before the request. If the request raises, the destructor does
    // not try a second release, and other streams of this session are no longer refused here.
    locked_ = false;
    Pusc(*this);
    // The service let go of the locks of a session with the session: after it ended there is
    // nothing to release, and the request would only be refused.
    if (TNetRequest::GetSession().empty()) return;
    TNetRequest request("Lur_close");
    request.AddField("symb", symbol_);
    if (erase) request.AddIntField("delete", 1);
    else if (restore) request.AddIntField("restore", 1);
    request.Execute();
}

void TNetLurMemStream::RestoreBackup(std::int32_t number) {
    if (!SignedIn()) throw ESafeException("Funkcja dostępna tylko dla zalogowanych użytkowników"_cp);
    OdmowInnemu(*this);
    TNetRequest request("Lur_restore");
    request.AddField("symb", symbol_);
    request.AddIntField("num", number);
    request.Execute();
}

void TNetLurMemStream::RemoveFile(std::int32_t backups) {
    if (!SignedIn()) return;
    OdmowInnemu(*this);
    TNetRequest request("Lur_del");
    request.AddField("symb", symbol_);
    request.AddIntField("backups", backups);
    request.Execute();
}

bool IstniejeKosztorys(const std::string& symbol) {
    TNetLurMemStream stream(symbol);
    // The check takes no lock, so destroying this temporary stream sends no release.
    stream.Check();
    return stream.Exists();
}

void PrzywrocKopie(const std::string& symbol, std::int32_t number) {
    TNetLurMemStream stream(symbol);
    stream.RestoreBackup(number);
}

void UsunKosztorys(const std::string& symbol, bool all) {
    TNetLurMemStream stream(symbol);
    stream.RemoveFile(all ? 0 : 2);
}

bool KosztorysZablokowany(const std::string& symbol) {
    // A lock held within this session is answered from the map, without a request.
    if (KosztorysTrzymany(symbol)) return true;
    TNetLurMemStream stream(symbol);
    stream.Check();
    return stream.IsLocked();
}

bool KosztorysTrzymany(const std::string& symbol) { return Trzymajacy(symbol) != nullptr; }

// The mutex is held throughout, so no other thread sees a lock missing halfway. Entries are
// collected first and added after the walk, so the loop never meets its own insertions. A lock the
// new session already has for the same symbol is replaced.
void PrzeniesBlokady(const std::string& staraSesja, const std::string& nowaSesja) {
    TBlokady& b = Blokady();
    std::lock_guard lock(b.mutex);
    std::vector<std::pair<std::string, const TNetLurMemStream*>> przeniesione;
    for (auto it = b.trzymane.begin(); it != b.trzymane.end();) {
        if (it->first.first != staraSesja) {
            ++it;
            continue;
        }
        przeniesione.emplace_back(it->first.second, it->second);
        it = b.trzymane.erase(it);
    }
    for (const auto& [symbol, stream] : przeniesione) b.trzymane[{nowaSesja, symbol}] = stream;
}

// ---- Lists

TNetLurFileObj TNetLurFileObj::FromCells(const std::vector<std::string>& c) {
    TNetLurFileObj o;
    // The first cell carries both symbol and backup number: "KOSZT001..03" gives the symbol
    // "KOSZT001" and the number 3. The length test keeps substr from raising on a shorter cell,
    // which gives -1.
    o.Numer = IntOr(c[0].size() > 10 ? c[0].substr(10, 2) : std::string(), -1);
    o.Symbol = c[0].substr(0, 8);
    o.Opisany = c[7] != "0";
    o.Nazwa = o.Opisany ? c[11] : c[8];
    o.Uwagi = c[12] + '\r' + c[13];
    o.Budowa = c[9];
    o.Obiekt = c[10];
    o.Para1 = c[23] + ' ' + c[24];
    o.Para2 = c[25] + ' ' + c[26];
    o.Data = c[3];
    o.Blok1 = Join3(c, 14);
    o.Blok2 = Join3(c, 17);
    o.Blok3 = Join3(c, 20);
    o.IloscPozycji = IntOr(c[29], -1);
    return o;
}

// The list is either read completely or the constructor raises: one short row rejects the whole
// answer.
TNetLurFileList::TNetLurFileList(const std::string& mode, const std::string& symbol) {
    TNetRequest request("Lur_list");
    request.AddField("mode", mode);
    if (!symbol.empty()) request.AddField("symb", symbol);
    request.Execute();
    TMemoryStream answer;
    request.ReadToStream(answer);
    TNetDBXML reader;
    try {
        reader.Wczytaj(answer);
    } catch (const Exception&) {
        throw Exception("Błędna odpowiedź serwera"_cp);
    }
    if (reader.HasError()) throw Exception("Błąd pobierania danych: "_cp + reader.ErrorText());
    std::vector<std::string> cells;
    for (bool row = reader.First(); row; row = reader.Next()) {
        reader.RowValues(cells);
        if (cells.size() < kListCells) throw Exception("Błędna odpowiedź serwera"_cp);
        auto entry = std::make_unique<TNetLurFileObj>(TNetLurFileObj::FromCells(cells));
        // The symbol is copied out first, because the entry pointer is empty once it has been
        // moved.
        std::string name = entry->Symbol;
        entries_.emplace_back(std::move(name), std::move(entry));
    }
    position_ = 0;
}

const TNetLurFileObj& TNetLurFileList::PodajPlik(int index) const {
    if (index < 0 || index >= Count())
        throw Exception("TNetLurFileList - Przekroczenie zakresu: "_cp + std::to_string(index) + "/" +
                        std::to_string(Count()));
    return *entries_[static_cast<std::size_t>(index)].second;
}

// A list can be walked this way only once, as nothing sets the position back. The pointer handed
// out belongs to the list and is valid only while the list lives; after the last entry the
// argument is left unchanged.
bool TNetLurFileList::Nastepny(const TNetLurFileObj*& entry) {
    if (position_ >= entries_.size()) return false;
    entry = entries_[position_++].second.get();
    return true;
}

std::unique_ptr<TNetLurFileList> ListaPlikowStd() { return std::make_unique<TNetLurFileList>("std", ""); }
std::unique_ptr<TNetLurFileList> ListaPlikowOst() { return std::make_unique<TNetLurFileList>("ost", ""); }
std::unique_ptr<TNetLurFileList> ListaPlikowPop(const std::string& symbol) {
    return std::make_unique<TNetLurFileList>("pop", symbol);
}

}  // namespace lurax
