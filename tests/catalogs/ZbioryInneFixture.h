// Folders of the other local tables in a private temporary folder, a scripted box for the
// tables' questions and error boxes, and a writer of older files through the dBASE engine.
#pragma once

#include "catalogs/dbase/DbfHeader.h"
#include "catalogs/dbase/DbfTable.h"
#include "catalogs/zbiory.h"
#include "core/ProgramState.h"

#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lurax::test {

class ZbioryInneTest : public ::testing::Test {
protected:
    void SetUp() override {
        KatalogSys = Folder("sys");
        KatalogDanych = Folder("dane");
        KatalogWspolny = Folder("wsp");
        KatalogCen = Folder("cen");
        KatalogTmp = Folder("tmp");
    }
    void TearDown() override { ResetProgramState(); }

    std::string Folder(const std::string& name) {
        std::filesystem::create_directories(dir / name);
        return dir / (name + "/");
    }

    // A new empty file of the table, opened.
    static void Nowa(TZbiorDBF& t) {
        t.UtworzZbior();
        t.Aktywuj();
    }

    // An older file made by the engine: its fields and one record per entry of `rekordy`,
    // each filled by the callback.
    static void StaryPlik(const std::string& path, std::vector<dbase::FieldDescriptor> pola, int rekordy,
                          const std::function<void(dbase::Record&, int)>& wypelnij) {
        auto t = dbase::Table::Create(path, std::move(pola));
        for (int i = 0; i < rekordy; ++i) {
            dbase::Record r = t->NewRecord();
            wypelnij(r, i);
            t->Append(r);
        }
        t->Close();
    }

    // The fields of a table's record as they stand, by name.
    static std::string Pole(TZbiorDBF& t, const char* name) { return t.FieldByName(name).AsString(); }

    TempDir dir;
    ScriptedPrompter prompter;
};

}  // namespace lurax::test
