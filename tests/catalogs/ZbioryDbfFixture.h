// A small declared table for the tests of the local table base, and a scripted yes/no box.
#pragma once

#include "DbfTestUtil.h"

#include "catalogs/dbase/DbfHeader.h"
#include "catalogs/zbiory.h"
#include "core/Prompter.h"

#include <string>
#include <vector>

namespace lurax::test {

// Fields 1..8: INDE C8, NR N6, CENA N12.2, DATA D, DANE B, OPIS M, WM C1 (a Boolean),
// UWAGI C20 (optional). Tags: a field tag, an expression tag, a conditional tag and a
// numeric one.
class TTestowa : public TZbiorDBF {
public:
    explicit TTestowa(const std::filesystem::path& dir, std::string name = "TEST.DBF") {
        DatabaseName = dir.string();
        TableName = std::move(name);
        Pola.Dodaj(TPoleDBF("INDE", TFieldType::ftString, 8, 0));
        Pola.Dodaj(TPoleDBF("NR", TFieldType::ftInteger, 6, 0));
        Pola.Dodaj(TPoleDBF("CENA", TFieldType::ftFloat, 12, 2));
        Pola.Dodaj(TPoleDBF("DATA", TFieldType::ftDate, 0, 0));
        Pola.Dodaj(TPoleDBF("DANE", TFieldType::ftBlob, 0, 0));
        Pola.Dodaj(TPoleDBF("OPIS", TFieldType::ftMemo, 0, 0));
        Pola.Dodaj(TPoleDBF("WM", TFieldType::ftString, 1, 0));
        Pola.Dodaj(TPoleDBF("UWAGI", TFieldType::ftString, 20, 0, false));
        Indeksy = {"INDE=INDE", "XUP=Upper(INDE)", "XWM=INDE|WM=\"T\"", "NR=NR"};
        SetIndexName("INDE");
    }
    std::string NazwaKlasy() const override { return "TTestowa"; }
};

// The physical fields TTestowa declares, for files made by hand with changes.
inline std::vector<dbase::FieldDescriptor> PolaTestowe() {
    return {dbase::CharField("INDE", 8), dbase::NumField("NR", 6, 0),  dbase::NumField("CENA", 12, 2),
            dbase::DateField("DATA"),    dbase::BinaryField("DANE"),   dbase::MemoField("OPIS"),
            dbase::CharField("WM", 1),   dbase::CharField("UWAGI", 20)};
}

// Appends a record (INDE, NR, WM) through the numbered field operations.
inline void Dodaj(TZbiorDBF& t, const std::string& inde, int nr, bool wm = false) {
    t.Append();
    t.UstawPoleStr(1, inde);
    t.UstawPoleInt(2, nr);
    t.UstawPoleBool(7, wm);
    t.Post();
}

class TSkryptowanePytania : public IPrompter {
public:
    explicit TSkryptowanePytania(bool tak) : tak_(tak) { SetPrompter(this); }
    ~TSkryptowanePytania() override { SetPrompter(nullptr); }
    int PokazOkienko(const std::string& caption, const std::string& text, int, int) override {
        Pytania.push_back(caption + "|" + text);
        return tak_ ? mrTak : mrNie;
    }
    std::vector<std::string> Pytania;

private:
    bool tak_;
};

}  // namespace lurax::test
