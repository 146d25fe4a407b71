// Rebuilding the indexes of tables just restored from an archive, so that the catalogues open
// them as they were. Main thread (the catalogue tables are the main thread's).
#pragma once

#include <string>
#include <vector>

namespace lurax::archiwum {

// For each restored ".DBF" (full path) whose table the program knows: drops any index left
// and builds the table's declared tags anew. Unknown tables are left alone. Errors of the
// table layer propagate (the user sees which file failed).
void OdbudujIndeksy(const std::vector<std::string>& plikiDbf);

}  // namespace lurax::archiwum
