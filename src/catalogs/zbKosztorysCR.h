// A works price list as the estimate sees it: the price of a norm symbol from the list the
// data module currently uses on one side. The module switches that list when the estimate's
// levels change, so the adapter reads it through a reference at each look-up; it refers to
// the list, it does not own it.
// Threads: main thread (as the data sets and the estimate).
#pragma once

#include "catalogs/zbCenCR.h"
#include "engine/Wermat2.h"

namespace lurax {

class TKosztorysCennikRobot : public IZbiorWermata {
public:
    // The list the data module points at (it may point elsewhere later, or nowhere).
    explicit TKosztorysCennikRobot(TZbCenCR* const& lista) : lista_(lista) {}
    // A list of its own, such as the one for composite elements.
    explicit TKosztorysCennikRobot(TZbCenCR& lista) : wlasna_(&lista), lista_(wlasna_) {}
    TKosztorysCennikRobot(const TKosztorysCennikRobot&) = delete;
    TKosztorysCennikRobot& operator=(const TKosztorysCennikRobot&) = delete;

    bool Aktywny() const override { return lista_ && lista_->Active(); }
    bool Cena(std::string_view symbol, Extended& cena) override;

private:
    TZbCenCR* wlasna_ = nullptr;
    TZbCenCR* const& lista_;
};

}  // namespace lurax
