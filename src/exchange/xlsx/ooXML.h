// The .xlsx writer. `TOOXML` keeps the parts of an Office Open XML package (each an XML
// document, with content types and relationships) and saves them as one zip; a worksheet's
// rows are kept apart (ooXML_rows.h) and their text goes into the zip piece by piece as it is
// compressed, so neither a sheet's text nor the archive is ever whole in memory;
// `TExcelXML` builds a workbook on it: sheets, and cells written through a cursor with the
// current style of its `TExcelXMLformat`; `TExcelXMLarea` collects the rows a sum formula
// adds. Texts come in cp1250 and are turned into UTF-8 at the edge.
// Threads: one workbook belongs to one thread.
#pragma once

#include "exchange/xlsx/ooXML_fmt.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class TOOXML {
public:
    TOOXML();
    virtual ~TOOXML();
    TOOXML(const TOOXML&) = delete;
    TOOXML& operator=(const TOOXML&) = delete;

    // A new part (package-relative path with "/") whose document has the root element
    // `root`, with the main and relationship namespaces when `ns` is given.
    pugi::xml_node AddPart(const std::string& path, const char* root, const char* ns = nullptr,
                           const char* nsR = nullptr);
    void AddDefault(const std::string& extension, const std::string& contentType);
    void AddOverride(const std::string& path, const std::string& contentType);
    // The relationships document of a part ("" for the package), created on first use.
    pugi::xml_node GetRels(const std::string& path);
    // Adds a relationship of `type` (the last word of its type name) from `source` to
    // `target` and returns its id.
    std::string AddRelationship(const std::string& target, const std::string& type, const std::string& source);

    // Zips the parts into `fileName` (UTF-8): written under a temporary name and renamed over
    // the file only when complete.
    void SaveToFile(const std::string& fileName);

    // The serialized document of a part (tests and tools); empty when there is none.
    std::string PartText(const std::string& path) const;

    // A part whose text is made piece by piece: `Begin` starts it, each `Next` appends the
    // next piece to `out` (false once there is none), `Size` is the whole text's length.
    class IStreamedPart {
    public:
        virtual ~IStreamedPart() = default;
        virtual void Begin() = 0;
        virtual bool Next(std::string& out) = 0;
        virtual std::uint64_t Size() = 0;
    };

protected:
    // The part at `path` is then made by `part` (which outlives this package).
    void SetStreamed(const std::string& path, IStreamedPart* part) { streamed_[path] = part; }
    // The document's own text, as `PartText` gives a part that is not streamed.
    static std::string DocumentText(const pugi::xml_node& root);

private:
    std::map<std::string, std::unique_ptr<pugi::xml_document>> parts_;
    std::map<std::string, IStreamedPart*> streamed_;
    pugi::xml_node types_;
};

// Row numbers for one sum formula, in the order added.
class TExcelXMLarea {
public:
    void Add(int row) { rows_.push_back(row); }
    bool IsEmpty() const { return rows_.empty(); }
    // Consecutive rows as ranges: rows 5, 6, 7, 9 in "C" give "C5:C7,C9".
    std::string RangeText(std::string_view letters) const;
    const std::vector<int>& Rows() const { return rows_; }

private:
    std::vector<int> rows_;
};

class TExcelXML : public TOOXML {
public:
    TExcelXML();
    ~TExcelXML() override;

    TExcelXMLformat& Format() { return *format_; }

    void AddSheet(const std::string& name);

    // Cursor: rows and columns from 1.
    void GotoCol(int n);
    void GotoColName(std::string_view letters) { GotoCol(ColumnNumberOf(letters)); }
    void GotoRow(int n);
    void NewLine();   // the row after the largest used, column 1
    void NextLine();  // down by the merge span, column 1
    void LastLine();  // the largest row used
    void NextCol();   // right by the merge span
    int Row() const { return row_; }
    int Col() const { return col_; }
    int MaxRow() const { return maxRow_; }

    // Merges the current cell with columns - 1 cells to the right and rows - 1 below.
    void Merge(int columns, int rows);
    // The current column's width: n > 0 the width, 0 hidden, n < 0 best fit.
    void ColWidth(int n);

    void WriteText(std::string_view cp1250);
    void WriteTextWrapped(std::string_view cp1250);
    void WriteTextCentered(std::string_view cp1250);
    void WriteNumber(double value);
    void WriteItemNumber(double value);
    // Formula text without "=", arguments separated by ",". The cell caches the value the
    // formula gives on the numbers written so far (see ooXML_wzor.h), so that a reader that
    // does not recalculate sees it; a formula the evaluator does not know caches nothing.
    void WriteFormula(std::string_view formula);
    // The number a cell holds (written or cached), 0 for an empty or text cell.
    double NumberAt(int col, int row) const;

    void BeginArea();
    void AddRowToArea();
    // Hands the top area to the caller.
    std::unique_ptr<TExcelXMLarea> EndArea();

private:
    struct TSheet;
    void KeepNumber(double value);

    static int ColumnNumberOf(std::string_view letters);
    void EnsureSheet();
    pugi::xml_node Cell();
    void Styled(pugi::xml_node cell, const char* type);

    pugi::xml_node workbook_;
    pugi::xml_node sheets_;
    std::unique_ptr<TExcelXMLformat> format_;
    std::vector<std::unique_ptr<TSheet>> sheetList_;
    TSheet* sheet_ = nullptr;
    int row_ = 1, col_ = 1, maxRow_ = 0;
    int mergeCols_ = 1, mergeRows_ = 1;
    std::vector<std::unique_ptr<TExcelXMLarea>> areas_;
};

}  // namespace lurax
