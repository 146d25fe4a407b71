// The package, the workbook and its cursor.
#include "exchange/xlsx/ooXML.h"
#include "exchange/xlsx/ooXML_wzor.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "exchange/xls/SafeFile.h"
#include "exchange/xlsx/ooXML_rows.h"
#include "exchange/xlsx/ooXML_util.h"
#include "platform/PrivateTemp.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace lurax {
namespace {

constexpr const char* kNsTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kNsRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace bound to the r: prefix, and as the stem AddRelationship puts
// before "/" and a short type such as "worksheet".
constexpr const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kCtSheetMain = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kCtStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* kCtWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// Puts the relationships file in a _rels folder beside its part: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels". The package itself, "", has no slash and gives "_rels/.rels".
std::string RelsPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "_rels/" + path + ".rels";
    return path.substr(0, slash + 1) + "_rels/" + path.substr(slash + 1) + ".rels";
}

// `target` as seen from the folder of `source`.
std::string RelativeTarget(const std::string& target, const std::string& source) {
    // Index just past the last folder both paths share. It advances a whole folder at a time, so
    // names that merely begin alike do not count as common.
    size_t common = 0;
    for (;;) {
        const size_t a = target.find('/', common), b = source.find('/', common);
        if (a == std::string::npos || b == std::string::npos || a != b ||
            target.compare(common, a - common, source, common, b - common) != 0)
            break;
        common = a + 1;
    }
    // One "../" for each folder of the source below the common part. From "xl/workbook.xml",
    // "xl/styles.xml" becomes "styles.xml"; from "" the target stays whole.
    std::string rel;
    for (size_t i = common; i < source.size(); ++i)
        if (source[i] == '/') rel += "../";
    return rel + target.substr(common);
}

// Collects pugixml's printed chunks into one string; print may call write many times, so it has to
// append.
struct TStringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void ZipFailed(int code) {
    throw Exception("Błąd przy zapisie pliku XLSX!\r(kod błędu: "_cp + std::to_string(code) + ")");
}

// What libzip reads a part from: its whole text, or a streamed part's pieces as they are
// made. An exception while a piece is made is kept for after the zip is closed (it must not
// cross libzip).
struct TPartSource {
    // Set only for a part that is not streamed; otherwise `piece` holds the text in hand. `pos` is
    // the read position in whichever of the two is in use.
    std::string text;
    TOOXML::IStreamedPart* streamed = nullptr;
    std::string piece;
    std::size_t pos = 0;
    bool more = false;
    zip_error_t error{};
    std::exception_ptr failure;

    zip_int64_t Read(char* out, zip_uint64_t len) {
        if (!streamed) {
            // Once the text is used up this copies nothing and returns 0, which libzip takes as
            // the end of the data.
            const std::size_t n = std::min<std::size_t>(len, text.size() - pos);
            std::memcpy(out, text.data() + pos, n);
            pos += n;
            return static_cast<zip_int64_t>(n);
        }
        zip_uint64_t n = 0;
        while (n < len) {
            // A new piece is fetched only when the current one is fully handed out. The loop then
            // checks again, because a piece may come back empty, and because text appended by a
            // final Next that returns false must still be delivered.
            if (pos == piece.size()) {
                if (!more) break;
                piece.clear();
                pos = 0;
                more = streamed->Next(piece);
                continue;
            }
            const std::size_t k = std::min<std::size_t>(len - n, piece.size() - pos);
            std::memcpy(out + n, piece.data() + pos, k);
            n += k;
            pos += k;
        }
        return static_cast<zip_int64_t>(n);
    }

    zip_int64_t Command(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
            case ZIP_SOURCE_OPEN:
                // Opening rewinds to the start, so the source can be read again from the beginning
                // if libzip opens it more than once.
                pos = 0;
                if (streamed) {
                    streamed->Begin();
                    piece.clear();
                    more = true;
                }
                return 0;
            case ZIP_SOURCE_READ: return Read(static_cast<char*>(data), len);
            // Assigning a fresh string gives the memory back, where clear() would keep the
            // capacity until the whole archive is done.
            case ZIP_SOURCE_CLOSE: piece = std::string(); return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                // The size is announced apart from the reading, so a streamed part's Size must
                // equal the total length of the pieces its Next makes.
                st->size = streamed ? streamed->Size() : text.size();
                st->mtime = time(nullptr);
                st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                return sizeof(*st);
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&error, data, len);
            // Nothing to release: the object belongs to the `sources` list in SaveToFile, not to
            // libzip.
            case ZIP_SOURCE_FREE: return 0;
            case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_READABLE;
            default: zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }

    // The C entry point libzip calls. An exception is stored in `failure` and reported as a read
    // error, which makes zip_close fail; TArchive::Close then throws the stored exception again in
    // place of the bare libzip code.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        auto* s = static_cast<TPartSource*>(state);
        try {
            return s->Command(data, len, cmd);
        } catch (...) {
            s->failure = std::current_exception();
            zip_error_set(&s->error, ZIP_ER_READ, 0);
            return -1;
        }
    }
};

// The archive is written into a private temporary file (then copied into the user's file),
// or, without the private folder, into memory.
class TArchive {
public:
    static constexpr zip_uint32_t kLevel = 6;

    TArchive() {
        const std::string base = platform::PrivateTempBase();
        if (!base.empty()) {
            std::string pattern = base + "xlsx.XXXXXX";
            // mkstemp creates the file and writes its unique name into the pattern. Only the name
            // is needed, so the descriptor is closed at once. If it fails, path_ stays empty and
            // the archive goes to memory.
            const int fd = ::mkstemp(pattern.data());
            if (fd >= 0) {
                ::close(fd);
                path_ = std::move(pattern);
            }
        }
        zip_error_t error;
        zip_error_init(&error);
        if (!path_.empty()) {
            int code = 0;
            zip_ = zip_open(path_.c_str(), ZIP_TRUNCATE, &code);
            if (zip_ == nullptr) ZipFailed(code);
            return;
        }
        memory_ = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (memory_ == nullptr) ZipFailed(zip_error_code_zip(&error));
        // zip_open_from_source takes over one reference and drops it when the archive is closed.
        // This extra one keeps the buffer alive so that CopyTo can read it afterwards.
        zip_source_keep(memory_);
        zip_ = zip_open_from_source(memory_, ZIP_TRUNCATE, &error);
        if (zip_ == nullptr) ZipFailed(zip_error_code_zip(&error));
    }
    // zip_ is still set only when Close did not succeed, and then the unfinished archive is
    // discarded. Discarding frees the part sources through their callback, so they must still
    // exist here.
    ~TArchive() {
        if (zip_) zip_discard(zip_);
        if (memory_) zip_source_free(memory_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;

    // Only registers the part: its text is read later, inside zip_close, so `part` must stay at
    // the same address until then. On success the archive owns the libzip source; when adding
    // fails, ownership stays here and it is freed by hand.
    void Add(const std::string& name, TPartSource& part) {
        zip_source_t* s = zip_source_function(zip_, &TPartSource::Callback, &part);
        const zip_int64_t index = s == nullptr ? -1 : zip_file_add(zip_, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            if (s) zip_source_free(s);
            ZipFailed(zip_error_code_zip(zip_get_error(zip_)));
        }
        // libzip's default is the slowest level; the usual one packs this XML within a few
        // per cent of it in a fraction of the time.
        if (zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kLevel) < 0)
            ZipFailed(zip_error_code_zip(zip_get_error(zip_)));
    }

    // Closes the archive; `parts` tell what failed while their text was made.
    void Close(const std::vector<std::unique_ptr<TPartSource>>& parts) {
        // The compression happens in this call. libzip frees the handle only on success, so zip_
        // is cleared here and left set on failure for the destructor to discard.
        if (zip_close(zip_) == 0) {
            zip_ = nullptr;
            return;
        }
        // A stored exception says more than libzip's read error, so the first one found in part
        // order wins; without one, the libzip code is reported.
        for (const auto& p : parts)
            if (p->failure) std::rethrow_exception(p->failure);
        ZipFailed(zip_error_code_zip(zip_get_error(zip_)));
    }

    // The archive's bytes, piece by piece.
    void CopyTo(const std::function<void(const char*, std::size_t)>& out) {
        if (!path_.empty()) return CopyFile(out);
        zip_stat_t st;
        std::string bytes;
        if (zip_source_stat(memory_, &st) == 0 && zip_source_open(memory_) == 0) {
            bytes.resize(st.size);
            const zip_int64_t n = zip_source_read(memory_, bytes.data(), st.size);
            zip_source_close(memory_);
            // A short or failed read counts as no data at all, so a truncated archive is never
            // passed on.
            if (n != static_cast<zip_int64_t>(st.size)) bytes.clear();
        }
        if (bytes.empty()) ZipFailed(ZIP_ER_READ);
        out(bytes.data(), bytes.size());
    }

private:
    void CopyFile(const std::function<void(const char*, std::size_t)>& out) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) ZipFailed(ZIP_ER_OPEN);
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            // A read interrupted by a signal has transferred nothing and is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ::close(fd);
                ZipFailed(ZIP_ER_READ);
            }
            if (n == 0) break;
            // The descriptor is a plain int with no owner, so it must be closed by hand before an
            // exception from `out` leaves.
            try {
                out(buffer.data(), static_cast<std::size_t>(n));
            } catch (...) {
                ::close(fd);
                throw;
            }
        }
        ::close(fd);
    }

    std::string path_;
    zip_t* zip_ = nullptr;
    zip_source_t* memory_ = nullptr;
};

}  // namespace

// ---- the package

TOOXML::TOOXML() {
    // types_ has to exist before AddDefault or AddOverride runs, since both append to it. It is a
    // handle into the document that parts_ owns.
    types_ = AddPart("[Content_Types].xml", "Types", kNsTypes);
    AddDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
}

TOOXML::~TOOXML() = default;

// The returned node is a handle into a document held by parts_; it stays valid as more parts are
// added, but adding the same path again destroys the earlier document and its handles. The content
// type is not registered here: callers use AddOverride for that.
pugi::xml_node TOOXML::AddPart(const std::string& path, const char* root, const char* ns, const char* nsR) {
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node decl = doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node r = doc->append_child(root);
    if (ns) r.append_attribute("xmlns") = ns;
    if (nsR) r.append_attribute("xmlns:r") = nsR;
    parts_[path] = std::move(doc);
    return r;
}

void TOOXML::AddDefault(const std::string& extension, const std::string& contentType) {
    pugi::xml_node d = types_.append_child("Default");
    d.append_attribute("Extension") = extension.c_str();
    d.append_attribute("ContentType") = contentType.c_str();
}

void TOOXML::AddOverride(const std::string& path, const std::string& contentType) {
    pugi::xml_node o = types_.append_child("Override");
    // Part names in the content types list are absolute, so "xl/styles.xml" is entered as
    // "/xl/styles.xml". pugixml copies the value, so the temporary string may go.
    o.append_attribute("PartName") = ("/" + path).c_str();
    o.append_attribute("ContentType") = contentType.c_str();
}

pugi::xml_node TOOXML::GetRels(const std::string& path) {
    const std::string rels = RelsPath(path);
    auto it = parts_.find(rels);
    if (it != parts_.end()) return it->second->document_element();
    return AddPart(rels, "Relationships", kNsRels);
}

std::string TOOXML::AddRelationship(const std::string& target, const std::string& type, const std::string& source) {
    pugi::xml_node rels = GetRels(source);
    // Ids are numbered from the count of entries, which keeps them unique only while none is
    // removed. In a workbook the styles take rId1, so the first sheet gets rId2 although its
    // sheetId is 1.
    int count = 0;
    for (pugi::xml_node n = rels.child("Relationship"); n; n = n.next_sibling("Relationship")) ++count;
    const std::string id = "rId" + std::to_string(count + 1);
    pugi::xml_node r = rels.append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = (std::string(kNsR) + "/" + type).c_str();
    r.append_attribute("Target") = RelativeTarget(target, source).c_str();
    return id;
}

std::string TOOXML::DocumentText(const pugi::xml_node& root) {
    TStringWriter w;
    // Printing starts from the document node, not from `root`, so that the XML declaration is
    // included. The indented format puts nested elements on lines of their own, and TSheet::Split
    // relies on that to cut out its marks.
    root.root().print(w, "  ", pugi::format_indent, pugi::encoding_utf8, 0);
    return w.out;
}

std::string TOOXML::PartText(const std::string& path) const {
    if (auto s = streamed_.find(path); s != streamed_.end()) {
        std::string out;
        // Begin restarts the part's single reading position, so this must not run while the same
        // part is being saved. Each Next appends to `out`, which therefore gathers the whole text.
        s->second->Begin();
        while (s->second->Next(out)) {}
        return out;
    }
    auto it = parts_.find(path);
    if (it == parts_.end()) return {};
    return DocumentText(it->second->document_element());
}

void TOOXML::SaveToFile(const std::string& fileName) {
    // The sources outlive the archive, which hands them back to their callback when freed.
    std::vector<std::unique_ptr<TPartSource>> sources;
    sources.reserve(parts_.size());
    TArchive archive;
    // The map goes in path order, and "[" sorts before "_" and "x", so the content types part
    // becomes the first entry of the zip.
    for (const auto& [path, doc] : parts_) {
        auto source = std::make_unique<TPartSource>();
        zip_error_init(&source->error);
        // A streamed part is only pointed to and makes its text during Close; any other part is
        // printed now and held until the archive is closed.
        if (auto s = streamed_.find(path); s != streamed_.end()) source->streamed = s->second;
        else source->text = PartText(path);
        archive.Add(path, *source);
        sources.push_back(std::move(source));
    }
    // The archive is finished before the user's file is touched, so a failure while making or
    // packing the parts leaves that file as it was.
    archive.Close(sources);
    try {
        TSafeFile file(fileName);
        archive.CopyTo([&](const char* data, std::size_t n) { file.Write(data, n); });
        file.Commit();
    } catch (const EFileStreamError&) {
        throw Exception("Nie można nadpisać pliku "_cp + BaseName(fileName) + "\r" +
                        "Sprawdź, czy nie jest on otwarty w innym programie!"_cp);
    }
}

// ---- areas

std::string TExcelXMLarea::RangeText(std::string_view letters) const {
    std::string out;
    const std::string l(letters);
    for (size_t i = 0; i < rows_.size();) {
        // Finds the end j of a run in which each row is one more than the last. Only neighbours in
        // the order added are joined: 7, 6, 5 give three single cells, and 5, 5, 6 in "C" give
        // "C5,C5:C6".
        size_t j = i;
        while (j + 1 < rows_.size() && rows_[j + 1] == rows_[j] + 1) ++j;
        if (!out.empty()) out += ',';
        out += l + std::to_string(rows_[i]);
        if (j > i) out += ":" + l + std::to_string(rows_[j]);
        i = j + 1;
    }
    return out;
}

// ---- the workbook

// A worksheet: its document holds everything but the rows and the merged ranges, which its
// row store keeps; its text is the document's with theirs put in place.
struct TExcelXML::TSheet : TOOXML::IStreamedPart {
    // Handles into the part's document. `cols` and `mergeCells` stay null until the first ColWidth
    // or Merge creates them.
    pugi::xml_node root, sheetData, cols, mergeCells, pageMargins;
    // Keyed by column number, so ColWidth can keep the col elements in ascending order whatever
    // order the widths are set in.
    std::map<int, pugi::xml_node> colNodes;
    TSheetRows rows;
    // While the text is made: the document's text around the rows and the merged ranges.
    std::string head, middle, tail;
    // Stage 0 gives the head, 1 the rows and then the middle, 2 the merged ranges and then the
    // tail; 3 means done. `row` and `mergePiece` are the row store's places between calls.
    int stage = 0, row = 1;
    std::size_t mergePiece = 0;

    void Begin() override {
        Split();
        stage = 0;
        row = 1;
        mergePiece = 0;
    }

    bool Next(std::string& out) override {
        switch (stage) {
            case 0: out += head; break;
            case 1:
                // While the row store still has text the stage stays the same; the first refusal
                // adds the text that follows the rows and moves on.
                if (rows.NextRows(row, out)) return true;
                out += middle;
                break;
            case 2:
                if (rows.NextMerges(mergePiece, out)) return true;
                out += tail;
                break;
            default: return false;
        }
        ++stage;
        return true;
    }

    std::uint64_t Size() override {
        // Splits again because the size may be asked for before Begin. The sum has to count
        // exactly what Next gives out.
        Split();
        return head.size() + middle.size() + tail.size() + rows.RowsSize() + rows.MergesSize();
    }

    // The document printed with a mark where the rows go and one where the merged ranges go,
    // cut at the marks' lines.
    void Split() {
        // Without rows or merged ranges there is no mark and no cut, and the text falls to the
        // earlier piece: a sheet with rows but no merges uses head and middle, an empty one only
        // head.
        const bool withRows = rows.HasRows(), withMerges = rows.HasMerges() && mergeCells;
        pugi::xml_node rowMark = withRows ? sheetData.append_child(kRowMark) : pugi::xml_node();
        pugi::xml_node mergeMark = withMerges ? mergeCells.append_child(kMergeMark) : pugi::xml_node();
        std::string text = DocumentText(root);
        // The marks are taken out as soon as the text is printed, so the document is unchanged and
        // can be split again.
        if (rowMark) sheetData.remove_child(rowMark);
        if (mergeMark) mergeCells.remove_child(mergeMark);
        // Drops the mark's whole line: `before` gets everything up to the start of that line and
        // `text` keeps what follows it. A "<" in ordinary text is printed escaped, so content
        // cannot be mistaken for a mark.
        auto cut = [&text](const char* mark, std::string& before) {
            const std::size_t at = text.find(std::string("<") + mark);
            const std::size_t from = text.rfind('\n', at) + 1, to = text.find('\n', at) + 1;
            before = text.substr(0, from);
            text.erase(0, to);
        };
        head.clear();
        middle.clear();
        tail.clear();
        // Rows are cut first because sheetData stands before mergeCells; the second cut then works
        // on what is left after the rows.
        if (withRows) cut(kRowMark, head);
        if (withMerges) cut(kMergeMark, withRows ? middle : head);
        (withMerges ? tail : withRows ? middle : head) = std::move(text);
    }

    static constexpr const char* kRowMark = "lurax-rows";
    static constexpr const char* kMergeMark = "lurax-merges";
};

TExcelXML::TExcelXML() {
    workbook_ = AddPart("xl/workbook.xml", "workbook", kNsMain, kNsR);
    sheets_ = workbook_.append_child("sheets");
    AddOverride("xl/workbook.xml", kCtSheetMain);
    // The empty source makes this a relationship of the package itself, through which a reader
    // finds the workbook; styles and sheets hang from the workbook instead.
    AddRelationship("xl/workbook.xml", "officeDocument", "");
    pugi::xml_node styles = AddPart("xl/styles.xml", "styleSheet", kNsMain, kNsR);
    AddOverride("xl/styles.xml", kCtStyles);
    AddRelationship("xl/styles.xml", "styles", "xl/workbook.xml");
    format_ = std::make_unique<TExcelXMLformat>(styles);
}

TExcelXML::~TExcelXML() = default;

void TExcelXML::AddSheet(const std::string& name) {
    // Nothing writes into a sheet once the next one is begun.
    if (sheet_) sheet_->rows.SpillAll();
    // Sheets are numbered from 1 and none is removed, so the number serves for both the part name
    // and the sheetId.
    const int n = static_cast<int>(sheetList_.size()) + 1;
    const std::string path = "xl/worksheet" + std::to_string(n) + ".xml";
    auto sheet = std::make_unique<TSheet>();
    sheet->root = AddPart(path, "worksheet", kNsMain, kNsR);
    AddOverride(path, kCtWorksheet);
    const std::string id = AddRelationship(path, "worksheet", "xl/workbook.xml");
    pugi::xml_node s = sheets_.append_child("sheet");
    s.append_attribute("name") = XmlText(name).c_str();
    s.append_attribute("sheetId") = n;
    // Ties the entry to the worksheet part: it must be the id just returned by AddRelationship for
    // this path.
    s.append_attribute("r:id") = id.c_str();
    // The format fixes the order of a worksheet's children: cols, sheetData, mergeCells,
    // pageMargins, pageSetup. The optional ones are inserted later before sheetData or
    // pageMargins.
    sheet->sheetData = sheet->root.append_child("sheetData");
    // Merged ranges get their list before the margins when the first one comes: an empty
    // list is refused by strict readers.
    sheet->pageMargins = sheet->root.append_child("pageMargins");
    for (auto [attr, value] : {std::pair{"top", "0.50"},
                               {"bottom", "0.75"},
                               {"left", "0.25"},
                               {"right", "0.25"},
                               {"header", "0"},
                               {"footer", "0"}})
        sheet->pageMargins.append_attribute(attr) = value;
    sheet->root.append_child("pageSetup").append_attribute("scale") = "100";
    // The package keeps a raw pointer. The sheet lives behind a unique_ptr, so its address holds
    // when it moves into sheetList_ and when that list grows.
    SetStreamed(path, sheet.get());
    sheetList_.push_back(std::move(sheet));
    sheet_ = sheetList_.back().get();
    row_ = col_ = 1;
    maxRow_ = 0;
    mergeCols_ = mergeRows_ = 1;
}

void TExcelXML::EnsureSheet() {
    if (sheet_ == nullptr) AddSheet("Arkusz1"_cp);
}

int TExcelXML::ColumnNumberOf(std::string_view letters) { return ColumnNumber(letters); }

void TExcelXML::GotoCol(int n) {
    // A merge span belongs to the cell it was set on, so moving to another column forgets it,
    // while going to the current column keeps it. Numbers below 1 are raised to 1.
    if (n != col_) mergeCols_ = mergeRows_ = 1;
    col_ = n < 1 ? 1 : n;
}
void TExcelXML::GotoRow(int n) {
    if (n != row_) mergeCols_ = mergeRows_ = 1;
    row_ = n < 1 ? 1 : n;
}
void TExcelXML::NewLine() {
    // maxRow_ counts rows in which a cell was asked for, not rows covered by a merge: after
    // writing in row 5 with a merge down to row 7, this goes to row 6.
    GotoRow(maxRow_ + 1);
    GotoCol(1);
}
void TExcelXML::NextLine() {
    // Straight after Merge(1, 3) in row 5 this goes to row 8. A write in between moves the cursor
    // right, which sets the span back to 1.
    const int down = mergeRows_;
    GotoRow(row_ + down);
    GotoCol(1);
}
// On a sheet with nothing written this is row 1. The column is left alone.
void TExcelXML::LastLine() { GotoRow(maxRow_ < 1 ? 1 : maxRow_); }
void TExcelXML::NextCol() {
    // After Merge(3, 1) in column 2 the next cell is column 5, past the merged range.
    const int right = mergeCols_;
    GotoCol(col_ + right);
}

pugi::xml_node TExcelXML::Cell() {
    // Must come first: creating the sheet resets row_, col_ and maxRow_, which the next lines use.
    EnsureSheet();
    if (row_ > maxRow_) maxRow_ = row_;
    return sheet_->rows.Cell(row_, col_);
}

void TExcelXML::Styled(pugi::xml_node cell, const char* type) {
    const int s = format_->StyleIndex();
    // A positive index sets the style, zero removes it, and a negative one leaves what the cell
    // has. The new attribute goes right after "r", so the cell must already carry its reference.
    if (s >= 1) {
        pugi::xml_attribute a = cell.attribute("s");
        (a ? a : cell.insert_attribute_after("s", cell.attribute("r"))) = s;
    } else if (s == 0) {
        cell.remove_attribute("s");
    }
    pugi::xml_attribute t = cell.attribute("t");
    (t ? t : cell.append_attribute("t")) = type;
}

void TExcelXML::Merge(int columns, int rows) {
    EnsureSheet();
    if (!sheet_->mergeCells) sheet_->mergeCells = sheet_->root.insert_child_before("mergeCells", sheet_->pageMargins);
    // The corner cells are inclusive, hence the - 1: at B3, Merge(3, 2) gives "B3:D4". The cursor
    // does not move, so call this before writing the cell, and NextCol will then step over the
    // range.
    const std::string ref = ColumnLetters(col_) + std::to_string(row_) + ":" + ColumnLetters(col_ + columns - 1) +
                            std::to_string(row_ + rows - 1);
    sheet_->rows.AddMerge(ref);
    mergeCols_ = columns < 1 ? 1 : columns;
    mergeRows_ = rows < 1 ? 1 : rows;
}

void TExcelXML::ColWidth(int n) {
    EnsureSheet();
    if (!sheet_->cols) sheet_->cols = sheet_->root.insert_child_before("cols", sheet_->sheetData);
    auto [it, added] = sheet_->colNodes.try_emplace(col_);
    if (added) {
        auto next = std::next(it);
        // A new element goes before that of the next higher known column: setting column 5 and
        // then 2 places 2 before 5.
        it->second = next == sheet_->colNodes.end() ? sheet_->cols.append_child("col")
                                                    : sheet_->cols.insert_child_before("col", next->second);
        it->second.append_attribute("min") = col_;
        it->second.append_attribute("max") = col_;
    }
    pugi::xml_node c = it->second;
    auto set = [&](const char* name, const char* value) {
        pugi::xml_attribute a = c.attribute(name);
        (a ? a : c.append_attribute(name)) = value;
    };
    if (n > 0) set("width", std::to_string(n).c_str());
    else if (n == 0) set("hidden", "1");
    else set("bestFit", "1");
}

void TExcelXML::WriteText(std::string_view cp1250) {
    pugi::xml_node cell = Cell();
    Styled(cell, "inlineStr");
    // A number kept from an earlier write would otherwise still be found by NumberAt and enter
    // later formulas. It follows Cell(), which may have reset the cursor.
    sheet_->rows.EraseNumber(row_, col_);
    const std::string utf8 = XmlText(cp1250);
    pugi::xml_node t = cell.append_child("is").append_child("t");
    // XML readers may drop outer spaces or line breaks unless the element asks for them to be
    // preserved.
    if (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ' || utf8.find('\n') != std::string::npos))
        t.append_attribute("xml:space") = "preserve";
    t.append_child(pugi::node_pcdata).set_value(utf8.c_str());
    NextCol();
}

void TExcelXML::WriteTextWrapped(std::string_view cp1250) {
    // The format is shared by all later writes, so the earlier setting is put back once the cell
    // is written.
    const int was = format_->Wrap();
    format_->SetWrap(true);
    WriteText(cp1250);
    format_->SetWrap(was != 0);
}

void TExcelXML::WriteTextCentered(std::string_view cp1250) {
    const int was = format_->Horizontal();
    format_->SetHorizontal(2);
    WriteText(cp1250);
    format_->SetHorizontal(was);
}

void TExcelXML::WriteNumber(double value) {
    pugi::xml_node cell = Cell();
    Styled(cell, "n");
    char buf[64];
    // The file has no number form for NaN or infinity, so both are written as 0.
    if (!std::isfinite(value)) value = 0;
    if (value == 0) value = 0;  // no "-0"
    // Gives the shortest digits that read back as the same double, with a point whatever the
    // locale: 0.1 becomes "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    cell.append_child("v").append_child(pugi::node_pcdata).set_value(std::string(buf, r.ptr).c_str());
    // Has to come before NextCol, since the number is stored under the cursor's position.
    KeepNumber(value);
    NextCol();
}

void TExcelXML::KeepNumber(double value) {
    EnsureSheet();
    sheet_->rows.SetNumber(row_, col_, value);
}

double TExcelXML::NumberAt(int col, int row) const {
    if (!sheet_) return 0;
    // The order of the arguments is turned round: column first here, row first in the row store.
    return sheet_->rows.Number(row, col);
}

void TExcelXML::WriteItemNumber(double value) {
    format_->SetNumFmt(2);
    WriteNumber(value);
    // Ends with number format 0, not with the one in force before the call.
    format_->SetNumFmt(0);
}

void TExcelXML::WriteFormula(std::string_view formula) {
    // Worked out before the cell is touched, from the numbers known at this moment, so cells a
    // formula refers to must be written first or they count as 0.
    const std::optional<double> value = WartoscWzoruXlsx(formula, [this](int c, int r) { return NumberAt(c, r); });
    pugi::xml_node cell = Cell();
    // A formula without a known value is typed "str" and gets no cached value element.
    Styled(cell, value ? "n" : "str");
    cell.append_child("f").append_child(pugi::node_pcdata).set_value(XmlText(formula).c_str());
    if (value && std::isfinite(*value)) {
        char buf[64];
        const double v = *value == 0 ? 0 : *value;
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        cell.append_child("v").append_child(pugi::node_pcdata).set_value(std::string(buf, r.ptr).c_str());
        // Stores the result like a written number, so a later formula can build on this one, such
        // as a total of subtotals.
        KeepNumber(v);
    }
    NextCol();
}

// Areas form a stack and may be nested; rows go only to the innermost one.
void TExcelXML::BeginArea() { areas_.push_back(std::make_unique<TExcelXMLarea>()); }

void TExcelXML::AddRowToArea() {
    // Takes the cursor's current row, so call it before moving to the next line. With no area open
    // it does nothing.
    if (!areas_.empty()) areas_.back()->Add(row_);
}

std::unique_ptr<TExcelXMLarea> TExcelXML::EndArea() {
    // Without an open area the caller gets an empty one, not null, and its RangeText is "".
    if (areas_.empty()) return std::make_unique<TExcelXMLarea>();
    auto a = std::move(areas_.back());
    areas_.pop_back();
    return a;
}

}  // namespace lurax
