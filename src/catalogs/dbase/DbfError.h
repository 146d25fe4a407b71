// Exceptions of the dBASE engine. The kind tells the table layer above how to sort a
// failure: damaged header, unknown format, a lock held by another user, or anything else.
// Any thread may raise and catch these.
#pragma once

#include "core/Exceptions.h"

#include <string>

namespace lurax::dbase {

enum class DbfErrorKind {
    Damaged,        // header, descriptors, record count or memo pointers do not fit the file
    UnknownFormat,  // not a table of a level or field kind this engine reads
    Locked,         // another user holds the file (opening refused or a write lock timed out)
    NotFound,       // the table or its memo file is missing
    AlreadyExists,  // creation refused: the file is there
    Other,          // system errors, values that do not fit a field, misuse
};

class EDbfError : public Exception {
public:
    EDbfError(DbfErrorKind kind, std::string message) : Exception(std::move(message)), kind_(kind) {}
    DbfErrorKind Kind() const noexcept { return kind_; }

private:
    DbfErrorKind kind_;
};

// Raises EDbfError with `detail` followed by the file name (UTF-8 on disk, shown as cp1250).
[[noreturn]] void RaiseDbf(DbfErrorKind kind, const std::string& detail, const std::string& fileName);

// Raises EDbfError(Other) with the system's text for errno.
[[noreturn]] void RaiseSystem(const std::string& what, const std::string& fileName, int err);

}  // namespace lurax::dbase
