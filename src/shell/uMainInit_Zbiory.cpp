// The start's check of the catalogue data sets: each served data set is opened once (its
// first query must answer), the small lists are read through to their end.
#include "shell/uMainInit.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbCpv.h"
#include "catalogs/zbInne.h"
#include "catalogs/zbMater.h"
#include "catalogs/zbNazwy.h"
#include "catalogs/zbOpis.h"
#include "catalogs/zbRuszt.h"
#include "catalogs/zbSprzet.h"
#include "catalogs/zbWyk.h"

#include <functional>
#include <map>
#include <memory>

namespace lurax {

namespace {

using TFabryka = std::function<std::unique_ptr<TDataSet>()>;

// Turns a class into a function that makes a new object of it, so data sets can be chosen by name
// at run time.
template <class T>
TFabryka F() {
    return [] { return std::unique_ptr<TDataSet>(new T()); };
}

// The keys must match the names given by Otwierane and Czytane letter for letter; a name added
// there needs an entry here.
const std::map<std::string, TFabryka>& Fabryki() {
    static const std::map<std::string, TFabryka> f = {
        {"TZbKart", F<TZbKart>()},         {"TZbDokument", F<TZbDokument>()}, {"TZbDokPozycje", F<TZbDokPozycje>()},
        {"TZbMater", F<TZbMater>()},       {"TZbSprzet", F<TZbSprzet>()},     {"TZbWykAth", F<TZbWykAth>()},
        {"TZbBlok", F<TZbBlok>()},         {"TZbNazwyPC", F<TZbNazwyPC>()},   {"TZbOpisy", F<TZbOpisy>()},
        {"TZbNazwy", F<TZbNazwy>()},       {"TZbRuszt", F<TZbRuszt>()},       {"TZbRusztS", F<TZbRusztS>()},
        {"TZbRusztW", F<TZbRusztW>()},     {"TZbWyk", F<TZbWyk>()},           {"TZbSlownik", F<TZbSlownik>()},
        {"TZbOstatnie", F<TZbOstatnie>()}, {"TZbCpv", F<TZbCpv>()},
    };
    return f;
}

// Gives the caller a fresh data set of its own. An unknown name makes at() throw
// std::out_of_range.
std::unique_ptr<TDataSet> Utworz(const std::string& zbior) { return Fabryki().at(zbior)(); }

class TZbioryStartu final : public IZbioryStartu {
public:
    std::vector<std::string> Otwierane() override {
        return {"TZbKart",    "TZbDokument", "TZbDokPozycje", "TZbMater", "TZbSprzet", "TZbWykAth", "TZbBlok",
                "TZbNazwyPC", "TZbOpisy",    "TZbNazwy",      "TZbRuszt", "TZbRusztS", "TZbRusztW"};
    }
    std::vector<std::string> Czytane() override { return {"TZbWyk", "TZbSlownik", "TZbOstatnie", "TZbCpv"}; }
    void Otworz(const std::string& zbior) override {
        // If Open throws, the exception reaches the caller and the pointer still destroys the data
        // set.
        std::unique_ptr<TDataSet> d = Utworz(zbior);
        d->Open();
        d->Close();
    }
    void Przeczytaj(const std::string& zbior) override {
        std::unique_ptr<TDataSet> d = Utworz(zbior);
        d->Open();
        // The body is empty because moving through the records is itself the check: a fault in a
        // later part of the list shows up here, not only one in the first answer.
        for (d->First(); !d->Eof(); d->Next()) {}
        d->Close();
    }
};

}  // namespace

// The object lives until the program ends, so TStart can keep its plain address.
IZbioryStartu& ZbioryStartu() {
    static TZbioryStartu zbiory;
    return zbiory;
}

}  // namespace lurax
