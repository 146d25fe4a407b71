// What the page editor's parts read and write of the window's data: the working template and
// its blocks, the working copies of the template set, print parameters, title data and price
// levels (refilled by the window each time a template is loaded, so the parts hold the
// holders, not the objects), the estimate and the template's row masks. The window owns all
// of it and hands each part this view. Main (GUI) thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"

#include <cstdint>
#include <memory>

namespace lurax {

class TBlokiDanych;
class TNazwyKoszt;
class TParamWydruku;
class TPoziomyCen;
class TWermatSzablony;
struct TWermatSzablon;
using recSzablon = TWermatSzablon;

struct TDaneStrony {
    recSzablon* Szablon;
    TBlokiDanych* Bloki;
    std::unique_ptr<TWermatSzablony>& Szablony;
    std::unique_ptr<TParamWydruku>& ParamWydruku;
    std::unique_ptr<TNazwyKoszt>& Nazwy;
    std::unique_ptr<TPoziomyCen>& PoziomyCenT;
    std::unique_ptr<TPoziomyCen>& PoziomyCenI;
    const TUchwytKosztorysu& Wermat;
    // The rows the price-levels and values blocks show.
    std::uint16_t& MaskaPoziomow;
    std::uint8_t& MaskaWartosci;
};

}  // namespace lurax
