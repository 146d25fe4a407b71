/*
 * Holds the one shared folder record, created on the first call.
 */
#include "core/OstatnieKatalogi.h"

namespace lurax {

TOstatnieKatalogi& OstatnieKatalogi() {
    static TOstatnieKatalogi k;
    return k;
}

}  // namespace lurax
