// The excavation data of composite elements: a "NORSB" row seen as the excavation record of
// the estimate model's excavation data, and the values of item formulas over an
// excavation's variables.
// Main (GUI) thread only.
#pragma once

#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "knr/KnrNScalMagazyn.h"

#include <string>

namespace lurax {

// A "NORSB" row under its 17-character symbol.
class TRekordNorBNS : public IRekordNorB {
public:
    TRekordNorBNS(TWierszNS& w, std::string symbol) : w_(w), symbol_(std::move(symbol)) {}
    std::string Symbol() override { return symbol_; }
    std::string Tekst(std::string_view pole) override;
    Extended Liczba(std::string_view pole) override;
    void UstawTekst(std::string_view pole, const std::string& wartosc) override;
    void UstawLiczbe(std::string_view pole, Extended wartosc) override;

private:
    TWierszNS& w_;
    std::string symbol_;
};

// The formula with the excavation's variables put in (two decimals each).
std::string PodstawZmienneWykopu(const std::string& wzor, const TDaneNorB& dane);
// The value of a formula over the excavation's variables; with `cicho` an evaluation error
// gives 0, otherwise it is raised.
Extended PoliczWzorWykopu(const std::string& wzor, const TDaneNorB& dane, bool cicho);

}  // namespace lurax
