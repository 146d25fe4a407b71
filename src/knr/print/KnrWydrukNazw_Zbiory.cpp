// The names printout's sources on the catalogue data sets: the names of a range and the
// prices of a works level.
#include "knr/print/KnrWydrukNazw.h"

#include "catalogs/zbCenCR.h"
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"

namespace lurax {
namespace {

// A printout reads whole ranges: large pages keep the number of queries small.
constexpr int kStrona = 1000;

}  // namespace

TRekordyNazwZbioru::TRekordyNazwZbioru() = default;
TRekordyNazwZbioru::~TRekordyNazwZbioru() = default;

void TRekordyNazwZbioru::Otworz(int glebokosc, const std::string& kluczOd, const std::string& kluczDo) {
    if (!zb_) {
        zb_ = std::make_unique<TZbNazNorm>(nullptr, kStrona);
        // The long names are not printed: leave them out of the queries.
        zb_->FieldByName("NAZWA2").Visible = false;
        zb_->FieldByName("NAZWADL").Visible = false;
    }
    // The level modes take the records of the levels above with their own.
    const int tryb = glebokosc <= 1   ? TZbNorm::kRozdzialy
                     : glebokosc == 2 ? TZbNorm::kWariantyTablic
                                      : TZbNorm::kKolumny;
    zb_->ZmienTryb(tryb, "");
    zb_->SetRange({kluczOd}, {kluczDo});
    if (!zb_->Active()) zb_->Open();
    zb_->First();
}

bool TRekordyNazwZbioru::Nastepny(TRekordNazwy& r) {
    if (!zb_ || !zb_->Active() || zb_->Eof()) return false;
    TZbNazNorm& z = *zb_;
    // Parts as `TZbNorm::CzescSymbolu` numbers them: catalogue, chapter, table, table
    // variant, column, column variant, plus.
    std::string* czesci[] = {&r.Kat, &r.Roz, &r.Tab, &r.War1, &r.Kol, &r.War2, &r.Plus};
    for (int n = 1; n <= 7; ++n) *czesci[n - 1] = z.CzescSymbolu(n);
    r.Sjm = z.FieldByName("SJM").AsString();
    r.Nazwa = z.FieldByName("NAZWA").AsString();
    z.Next();
    return true;
}

TCennikRobotZbioru::TCennikRobotZbioru(const std::string& symbol) : symbol_(symbol) {
    if (!PoprawnySymbolCennika(symbol_)) throw EZbiory("Nieprawidłowy symbol cennika robót: "_cp + symbol_);
}

void TCennikRobotZbioru::Zakres(const std::string& kluczOd, const std::string& kluczDo) {
    ceny_.clear();
    // Investor lists keep their prices in WARTI, the others in WART.
    std::unique_ptr<TZbCenCR> lista;
    if (CennikMinisterialny(symbol_)) lista = std::make_unique<TZbCenCRI>(kStrona);
    else lista = std::make_unique<TZbCenCRT>(kStrona);
    lista->SetZbiorTabela(symbol_);
    lista->SetRange({kluczOd}, {kluczDo});
    if (!lista->Active()) lista->Open();
    for (lista->First(); !lista->Eof(); lista->Next()) {
        const TField& cena = lista->Pole(2);
        if (!cena.IsNull()) ceny_[TrimRight(lista->PoleStr(1))] = cena.AsFloat();
    }
}

std::optional<Extended> TCennikRobotZbioru::Cena(const std::string& klucz) {
    const auto i = ceny_.find(TrimRight(klucz));
    if (i == ceny_.end()) return std::nullopt;
    return i->second;
}

}  // namespace lurax
