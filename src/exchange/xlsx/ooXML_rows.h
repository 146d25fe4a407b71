// The rows of one worksheet as the workbook writes them. The newest rows are XML nodes where
// cells can still be written; once more than a window of rows is held, the oldest are
// printed, as the finished text of the part, into a private temporary file and dropped from
// memory. A cell written again into such a row reads the row back (its old text is then
// left unused), and a formula's number from one is read from the file. The memory held is
// then one sheet's window and small buffers, whatever the size of the sheet, plus 16 bytes
// per row number for where a row's text lies. The part's text is made by walking the rows in order,
// each printed or copied from the file, so it is never whole in memory.
// Threads: one sheet belongs to one thread.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lurax {

class TSheetRows {
public:
    // `window`: how many rows stay in memory before the oldest are moved to the file.
    explicit TSheetRows(std::size_t window = 1024);
    ~TSheetRows();
    TSheetRows(const TSheetRows&) = delete;
    TSheetRows& operator=(const TSheetRows&) = delete;

    // The cell element at (row, col), made with its row when missing, or emptied of its
    // content when it was there (its attributes kept). Rows and columns from 1.
    pugi::xml_node Cell(int row, int col);
    void SetNumber(int row, int col, double value);
    void EraseNumber(int row, int col);
    // The number a cell holds (0 when none).
    double Number(int row, int col);
    // Adds a merged range: the part lists them after its rows.
    void AddMerge(const std::string& ref);
    bool HasMerges() const { return merges_ > 0; }
    bool HasRows() const { return !rows_.empty() || spilled_ > 0; }
    // Every row's text in order (each row printed as the part's rows are, indented two
    // levels), piece by piece: each call appends some tens of KB to `out` and moves `row` on
    // (start at 1); false once there is nothing more.
    bool NextRows(int& row, std::string& out);
    // The merged ranges' text the same way (`piece` from 0).
    bool NextMerges(std::size_t& piece, std::string& out);
    // The sheet is complete: every row moves to the file (where there is one).
    void SpillAll();
    // How many bytes the rows and the merged ranges give, without giving them.
    std::uint64_t RowsSize();
    std::uint64_t MergesSize() const;
    // Rows held in memory now (tests).
    std::size_t RowsInMemory() const { return rows_.size(); }

private:
    struct TRow {
        pugi::xml_node node;
        std::map<int, pugi::xml_node> cells;
        std::vector<std::pair<int, double>> numbers;  // by column
    };
    // Where a row moved to the file lies: its text, then its numbers.
    struct TPlace {
        std::int64_t offset = -1;
        std::uint32_t textSize = 0;
        std::uint32_t numbers = 0;
    };
    class TFile;

    TRow& RowAt(int row);
    void Reload(int row, TRow& into);
    void SpillOldest();
    void Spill(std::size_t keep);
    std::string PrintRow(const TRow& row) const;
    std::vector<std::pair<int, double>> SpilledNumbers(int row);

    std::size_t window_;
    pugi::xml_document doc_;  // the rows in memory, children of one holder element
    pugi::xml_node holder_;
    std::map<int, TRow> rows_;
    std::vector<TPlace> places_;  // by row number
    std::size_t spilled_ = 0;
    std::unique_ptr<TFile> file_;
    // Merged ranges printed, in pieces moved to the file as they fill.
    std::string mergeText_;
    std::vector<std::pair<std::int64_t, std::uint32_t>> mergePieces_;
    std::size_t merges_ = 0;
    // The numbers of the rows last read from the file, by row number modulo its size.
    struct TCached {
        int row = 0;
        std::vector<std::pair<int, double>> numbers;
    };
    std::vector<TCached> cache_;
};

}  // namespace lurax
