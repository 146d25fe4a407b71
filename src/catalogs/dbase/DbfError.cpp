/*
 * Builds the engine's error messages and throws them: RaiseSystem adds the system's text for an
 * errno value and passes on to RaiseDbf, which appends the file name.
 */
#include "catalogs/dbase/DbfError.h"

#include "platform/CodePage.h"

#include <cstring>

namespace lurax::dbase {

void RaiseDbf(DbfErrorKind kind, const std::string& detail, const std::string& fileName) {
    std::string message = detail;
    if (!fileName.empty()) message += ": " + FromUtf8(fileName);
    throw EDbfError(kind, std::move(message));
}

void RaiseSystem(const std::string& what, const std::string& fileName, int err) {
    RaiseDbf(DbfErrorKind::Other, what + " (" + FromUtf8(std::strerror(err)) + ")", fileName);
}

}  // namespace lurax::dbase
