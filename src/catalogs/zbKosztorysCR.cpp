// Works prices by norm symbol.
#include "catalogs/zbKosztorysCR.h"

#include "core/ext_Zaokr.h"

namespace lurax {

bool TKosztorysCennikRobot::Cena(std::string_view symbol, Extended& cena) {
    if (!Aktywny() || !lista_->ZnajdzNorme(std::string(symbol), false)) return false;
    // The price column is the second field of both kinds of list (WART or WARTI).
    cena = StrToFloatOrZero(lista_->PoleStr(2));
    return true;
}

}  // namespace lurax
