// The reader of a query's answer document: head ("h": error indicator, error and
// information texts, column list "co"), then the rows of "d" with Base64 cells, a cell with
// any attribute being NULL. Texts of the head are turned into cp1250; cell bytes are given
// as they are.
// Threads: a reader belongs to one thread (each thread that queries has readers of its own).
#pragma once

#include "core/Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace lurax {

class TNETDB {
public:
    virtual ~TNETDB() = default;

    virtual bool First() = 0;
    virtual bool Next() = 0;
    virtual bool Prior() = 0;
    virtual bool Last() = 0;
    // The value of the second attribute of cell n (from 0) of the current row; empty when
    // there is no such cell or attribute.
    virtual std::string CellAttrText(int n) = 0;
    // The type part (before ";") of column n's entry.
    virtual std::string ColumnType(int n) = 0;
    // The fourth attribute of cell n as an integer (0 when absent or not a number).
    virtual std::int32_t CellAttrInt(int n) = 0;
    // Cell n has at least one attribute.
    virtual bool CellIsNull(int n) = 0;
    virtual void Noop() = 0;
    // The current row's cells, Base64-decoded, in order; nothing when there is no row.
    virtual void RowValues(std::vector<std::string>& values) = 0;

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    // Entries "name;position=type;size", positions counted from 1.
    const std::vector<std::string>& Columns() const { return columns_; }
    // The name part of column n's entry.
    std::string ColumnName(int n) const;
    bool HasError() const { return error_ > 0; }
    const std::string& ErrorText() const { return errorText_; }
    std::int32_t RowCount() const { return rowCount_; }
    std::int32_t TotalCount() const { return totalCount_; }
    std::int32_t RowNo() const { return rowNo_; }
    std::int32_t AbsRowNo() const { return rowNo_ + rowOffset_; }
    const std::string& InfoText() const { return infoText_; }

protected:
    std::int32_t rowNo_ = 0;
    std::int32_t rowOffset_ = 0;
    std::int32_t error_ = 0;
    std::string errorText_;
    std::string infoText_;
    std::vector<std::string> columns_;
    std::int32_t rowCount_ = 0;
    std::int32_t totalCount_ = 0;
};

class TNetDBXML : public TNETDB {
public:
    TNetDBXML();
    ~TNetDBXML() override;

    // Reads a document from the start of the stream; raises ENetError when it is not a
    // well-formed answer (no "h", "e", "co" or "d", a column without two attributes, a
    // non-integer count). Each reading replaces the previous one.
    void Wczytaj(TStream& stream);

    bool First() override;
    bool Next() override;
    bool Prior() override;
    bool Last() override;
    std::string CellAttrText(int n) override;
    std::string ColumnType(int n) override;
    std::int32_t CellAttrInt(int n) override;
    bool CellIsNull(int n) override;
    void Noop() override {}
    void RowValues(std::vector<std::string>& values) override;

private:
    struct TNodes;
    std::unique_ptr<pugi::xml_document> document_;
    std::unique_ptr<TNodes> nodes_;
};

}  // namespace lurax
