// Long names of the materials and norm catalogues: a name is spread over the second-name
// lines of a record and the group lines above it.
#include "catalogs/zb.h"

#include <algorithm>

namespace lurax {

std::string TZbior::LiniaNazwy(const std::string& line, int& kind) {
    if (line.empty()) {
        kind = 0;
        return line;
    }
    kind = line[0] == ' ' ? 3 : line[0] == '-' ? 2 : 1;
    return kind == 1 ? line : line.substr(std::min<std::size_t>(2, line.size()));
}

std::string TZbior::DopelnijNazwe(std::string name, int kind, const std::function<std::string(int&)>& linia,
                                  const std::function<bool()>& wGrupie) {
    if (kind != 2 && kind != 3) return name;
    TBezKontrolek bez(*this);
    int back = 0;
    for (;;) {
        Prior();
        if (Bof()) break;
        ++back;
        if (!wGrupie()) break;
        int k = 0;
        const std::string line = linia(k);
        if (k == 1) {
            name = line + " " + name;
            break;
        }
        if (k == 2 && kind == 3) {
            name = line + " " + name;
            kind = 2;
        }
    }
    MoveBy(back);
    bez.Zwolnij();
    return name;
}

}  // namespace lurax
