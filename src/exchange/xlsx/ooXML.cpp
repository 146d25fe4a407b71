// The package, the workbook and its cursor.
#include "exchange/xlsx/ooXML.h"
#include "exchange/xlsx/ooXML_wzor.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "exchange/xls/SafeFile.h"
#include "exchange/xlsx/ooXML_util.h"

#include <zip.h>

#include <charconv>
#include <cmath>

namespace lurax {
namespace {

constexpr const char* kNsTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kNsRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kCtSheetMain = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kCtStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char* kCtWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

std::string RelsPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "_rels/" + path + ".rels";
    return path.substr(0, slash + 1) + "_rels/" + path.substr(slash + 1) + ".rels";
}

// `target` as seen from the folder of `source`.
std::string RelativeTarget(const std::string& target, const std::string& source) {
    size_t common = 0;
    for (;;) {
        const size_t a = target.find('/', common), b = source.find('/', common);
        if (a == std::string::npos || b == std::string::npos || a != b ||
            target.compare(common, a - common, source, common, b - common) != 0)
            break;
        common = a + 1;
    }
    std::string rel;
    for (size_t i = common; i < source.size(); ++i)
        if (source[i] == '/') rel += "../";
    return rel + target.substr(common);
}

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

// The zip of the parts, built in memory.
std::string ZipParts(const std::vector<std::pair<std::string, std::string>>& files) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (memory == nullptr) ZipFailed(zip_error_code_zip(&error));
    zip_source_keep(memory);
    zip_t* zip = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (zip == nullptr) {
        zip_source_free(memory);
        ZipFailed(zip_error_code_zip(&error));
    }
    for (const auto& [name, text] : files) {
        zip_source_t* s = zip_source_buffer(zip, text.data(), text.size(), 0);
        if (s == nullptr || zip_file_add(zip, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            const int code = zip_error_code_zip(zip_get_error(zip));
            zip_discard(zip);
            zip_source_free(memory);
            ZipFailed(code);
        }
    }
    if (zip_close(zip) < 0) {
        const int code = zip_error_code_zip(zip_get_error(zip));
        zip_discard(zip);
        zip_source_free(memory);
        ZipFailed(code);
    }
    std::string bytes;
    zip_stat_t st;
    if (zip_source_stat(memory, &st) == 0 && zip_source_open(memory) == 0) {
        bytes.resize(st.size);
        const zip_int64_t n = zip_source_read(memory, bytes.data(), st.size);
        zip_source_close(memory);
        if (n != static_cast<zip_int64_t>(st.size)) bytes.clear();
    }
    zip_source_free(memory);
    if (bytes.empty()) ZipFailed(ZIP_ER_READ);
    return bytes;
}

}  // namespace

// ---- the package

TOOXML::TOOXML() {
    types_ = AddPart("[Content_Types].xml", "Types", kNsTypes);
    AddDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
}

TOOXML::~TOOXML() = default;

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
    int count = 0;
    for (pugi::xml_node n = rels.child("Relationship"); n; n = n.next_sibling("Relationship")) ++count;
    const std::string id = "rId" + std::to_string(count + 1);
    pugi::xml_node r = rels.append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = (std::string(kNsR) + "/" + type).c_str();
    r.append_attribute("Target") = RelativeTarget(target, source).c_str();
    return id;
}

std::string TOOXML::PartText(const std::string& path) const {
    auto it = parts_.find(path);
    if (it == parts_.end()) return {};
    TStringWriter w;
    it->second->save(w, "  ", pugi::format_indent, pugi::encoding_utf8);
    return w.out;
}

void TOOXML::SaveToFile(const std::string& fileName) {
    std::vector<std::pair<std::string, std::string>> files;
    files.reserve(parts_.size());
    for (const auto& [path, doc] : parts_) files.emplace_back(path, PartText(path));
    const std::string zip = ZipParts(files);
    try {
        TSafeFile file(fileName);
        file.Write(zip.data(), zip.size());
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

TExcelXML::TExcelXML() {
    workbook_ = AddPart("xl/workbook.xml", "workbook", kNsMain, kNsR);
    sheets_ = workbook_.append_child("sheets");
    AddOverride("xl/workbook.xml", kCtSheetMain);
    AddRelationship("xl/workbook.xml", "officeDocument", "");
    pugi::xml_node styles = AddPart("xl/styles.xml", "styleSheet", kNsMain, kNsR);
    AddOverride("xl/styles.xml", kCtStyles);
    AddRelationship("xl/styles.xml", "styles", "xl/workbook.xml");
    format_ = std::make_unique<TExcelXMLformat>(styles);
}

TExcelXML::~TExcelXML() = default;

void TExcelXML::AddSheet(const std::string& name) {
    const int n = static_cast<int>(sheetList_.size()) + 1;
    const std::string path = "xl/worksheet" + std::to_string(n) + ".xml";
    auto sheet = std::make_unique<TSheet>();
    sheet->root = AddPart(path, "worksheet", kNsMain, kNsR);
    AddOverride(path, kCtWorksheet);
    const std::string id = AddRelationship(path, "worksheet", "xl/workbook.xml");
    pugi::xml_node s = sheets_.append_child("sheet");
    s.append_attribute("name") = XmlText(name).c_str();
    s.append_attribute("sheetId") = n;
    s.append_attribute("r:id") = id.c_str();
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
    if (n != col_) mergeCols_ = mergeRows_ = 1;
    col_ = n < 1 ? 1 : n;
}
void TExcelXML::GotoRow(int n) {
    if (n != row_) mergeCols_ = mergeRows_ = 1;
    row_ = n < 1 ? 1 : n;
}
void TExcelXML::NewLine() {
    GotoRow(maxRow_ + 1);
    GotoCol(1);
}
void TExcelXML::NextLine() {
    const int down = mergeRows_;
    GotoRow(row_ + down);
    GotoCol(1);
}
void TExcelXML::LastLine() { GotoRow(maxRow_ < 1 ? 1 : maxRow_); }
void TExcelXML::NextCol() {
    const int right = mergeCols_;
    GotoCol(col_ + right);
}

// The row and cell elements are kept in maps so a cell is found without walking the sheet,
// and a cell written out of order still lands at its sorted place.
pugi::xml_node TExcelXML::Cell() {
    EnsureSheet();
    auto [rit, newRow] = sheet_->rows.try_emplace(row_);
    TRow& row = rit->second;
    if (newRow) {
        auto next = std::next(rit);
        row.node = next == sheet_->rows.end() ? sheet_->sheetData.append_child("row")
                                              : sheet_->sheetData.insert_child_before("row", next->second.node);
        row.node.append_attribute("r") = row_;
        if (row_ > maxRow_) maxRow_ = row_;
    }
    auto [cit, newCell] = row.cells.try_emplace(col_);
    if (newCell) {
        auto next = std::next(cit);
        cit->second =
            next == row.cells.end() ? row.node.append_child("c") : row.node.insert_child_before("c", next->second);
        cit->second.append_attribute("r") = (ColumnLetters(col_) + std::to_string(row_)).c_str();
    } else {
        while (pugi::xml_node child = cit->second.first_child()) cit->second.remove_child(child);
    }
    return cit->second;
}

void TExcelXML::Styled(pugi::xml_node cell, const char* type) {
    const int s = format_->StyleIndex();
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
    const std::string ref = ColumnLetters(col_) + std::to_string(row_) + ":" + ColumnLetters(col_ + columns - 1) +
                            std::to_string(row_ + rows - 1);
    sheet_->mergeCells.append_child("mergeCell").append_attribute("ref") = ref.c_str();
    mergeCols_ = columns < 1 ? 1 : columns;
    mergeRows_ = rows < 1 ? 1 : rows;
}

void TExcelXML::ColWidth(int n) {
    EnsureSheet();
    if (!sheet_->cols) sheet_->cols = sheet_->root.insert_child_before("cols", sheet_->sheetData);
    auto [it, added] = sheet_->colNodes.try_emplace(col_);
    if (added) {
        auto next = std::next(it);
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
    sheet_->numbers.erase(NumberKey(col_, row_));
    const std::string utf8 = XmlText(cp1250);
    pugi::xml_node t = cell.append_child("is").append_child("t");
    if (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ' || utf8.find('\n') != std::string::npos))
        t.append_attribute("xml:space") = "preserve";
    t.append_child(pugi::node_pcdata).set_value(utf8.c_str());
    NextCol();
}

void TExcelXML::WriteTextWrapped(std::string_view cp1250) {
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
    if (!std::isfinite(value)) value = 0;
    if (value == 0) value = 0;  // no "-0"
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    cell.append_child("v").append_child(pugi::node_pcdata).set_value(std::string(buf, r.ptr).c_str());
    KeepNumber(value);
    NextCol();
}

void TExcelXML::KeepNumber(double value) {
    EnsureSheet();
    sheet_->numbers[NumberKey(col_, row_)] = value;
}

double TExcelXML::NumberAt(int col, int row) const {
    if (!sheet_) return 0;
    const auto it = sheet_->numbers.find(NumberKey(col, row));
    return it == sheet_->numbers.end() ? 0 : it->second;
}

void TExcelXML::WriteItemNumber(double value) {
    format_->SetNumFmt(2);
    WriteNumber(value);
    format_->SetNumFmt(0);
}

void TExcelXML::WriteFormula(std::string_view formula) {
    const std::optional<double> value = WartoscWzoruXlsx(formula, [this](int c, int r) { return NumberAt(c, r); });
    pugi::xml_node cell = Cell();
    Styled(cell, value ? "n" : "str");
    cell.append_child("f").append_child(pugi::node_pcdata).set_value(XmlText(formula).c_str());
    if (value && std::isfinite(*value)) {
        char buf[64];
        const double v = *value == 0 ? 0 : *value;
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        cell.append_child("v").append_child(pugi::node_pcdata).set_value(std::string(buf, r.ptr).c_str());
        KeepNumber(v);
    }
    NextCol();
}

void TExcelXML::BeginArea() { areas_.push_back(std::make_unique<TExcelXMLarea>()); }

void TExcelXML::AddRowToArea() {
    if (!areas_.empty()) areas_.back()->Add(row_);
}

std::unique_ptr<TExcelXMLarea> TExcelXML::EndArea() {
    if (areas_.empty()) return std::make_unique<TExcelXMLarea>();
    auto a = std::move(areas_.back());
    areas_.pop_back();
    return a;
}

}  // namespace lurax
