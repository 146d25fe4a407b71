#include "archive/IndeksyZbiorow.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbiory.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace lurax::archiwum {

void OdbudujIndeksy(const std::vector<std::string>& plikiDbf) {
    for (const auto& p : plikiDbf) {
        const std::string folder = fs::path(p).parent_path().string() + "/";
        std::string tabela = fs::path(p).stem().string();
        for (char& c : tabela)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The store only names the table class and its folder; the folder is the restored one.
        const TMagazynWlasny magazyn(folder, folder, folder);
        std::unique_ptr<TZbiorDBF> t = magazyn.NowaTabela(tabela);
        if (!t) continue;
        t->DatabaseName = folder;
        t->Reindeksuj();
        t->Zamknij();
    }
}

}  // namespace lurax::archiwum
