// The excavation dialog's catalogue sets.
#include "estimate/dialogs/item/WykopZbiory.h"

#include "estimate/KosztDM.h"

namespace lurax {

namespace {

// The current excavation norm record by field name.
class TRekordNormyB : public IRekordNorB {
public:
    // Holds no values of its own: each read or write goes to the record the table stands on at
    // that moment.
    explicit TRekordNormyB(TZbNorSB& zb) : zb_(zb) {}
    std::string Symbol() override { return zb_.SymbolPelny(); }
    std::string Tekst(std::string_view pole) override { return zb_.FieldByName(std::string(pole)).AsString(); }
    Extended Liczba(std::string_view pole) override { return zb_.FieldByName(std::string(pole)).AsFloat(); }
    void UstawTekst(std::string_view pole, const std::string& w) override {
        zb_.FieldByName(std::string(pole)).SetAsString(w);
    }
    void UstawLiczbe(std::string_view pole, Extended w) override { zb_.FieldByName(std::string(pole)).SetAsFloat(w); }

private:
    TZbNorSB& zb_;
};

class TNormyB : public IZbiorNormB {
public:
    explicit TNormyB(TZbNorSB& zb) : zb_(zb), rekord_(zb) {}
    // The same record object is returned for each symbol found. A second search therefore changes
    // what an earlier pointer shows, so values needed from two norms have to be copied out between
    // the searches.
    IRekordNorB* Znajdz(const std::string& symbol) override {
        return zb_.ZnajdzElement(symbol, "", "", "") ? &rekord_ : nullptr;
    }

private:
    TZbNorSB& zb_;
    TRekordNormyB rekord_;
};

class TSzerokosci : public ITabelaBSW {
public:
    explicit TSzerokosci(TZbNorBSW& zb) : zb_(zb) {}
    // The search leaves the table on the matching row and the fields are then read from there.
    // When nothing matches, `w` is left untouched.
    bool ZnajdzWierszBSW(char litera, Single d, TWierszBSW& w) override {
        if (!TZbNorBSW::ZnajdzWierszBSW(zb_, std::string(1, litera), d)) return false;
        w.SP = zb_.FieldByName("SP").AsFloat();
        w.SS = zb_.FieldByName("SS").AsFloat();
        w.H = zb_.FieldByName("H").AsFloat();
        return true;
    }

private:
    TZbNorBSW& zb_;
};

class TNazwy : public IZbiorNorm {
public:
    explicit TNazwy(TZbNazNorm& zb) : zb_(zb) {}
    // Like the width table, a failed search leaves the output as the caller passed it.
    bool SzukajNormy(const std::string& symbol, std::string& pole3) override {
        if (!zb_.ZnajdzNorme(symbol, false)) return false;
        pole3 = zb_.PoleStr(3);
        return true;
    }

private:
    TZbNazNorm& zb_;
};

}  // namespace

// The adapters keep references to the data module's sets, so the module must outlive this object.
TZbioryWykopu::TZbioryWykopu(TKosztDM& dm)
    : normy_(std::make_unique<TNormyB>(dm.NorSB())),
      szerokosci_(std::make_unique<TSzerokosci>(dm.NorBSW())),
      nazwy_(std::make_unique<TNazwy>(dm.NazNorm)) {}

// Frees the adapters alone; the sets remain with the data module.
TZbioryWykopu::~TZbioryWykopu() = default;

}  // namespace lurax
