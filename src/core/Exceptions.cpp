/*
 * Throws the silent abort and the list error that names the bad index.
 */
#include "Exceptions.h"

namespace lurax {

void Abort() { throw EAbort(); }

void RaiseListIndexError(long long index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace lurax
