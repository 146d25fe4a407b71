/*
 * Keeps the program-wide defaults in function-local statics, which spares them any dependence on
 * the initialisation order of other files, and passes all three through one settings file on load
 * and save.
 */
#include "engine/Wermat2_Domyslne.h"

namespace lurax {

TPoziomyCenT& DomyslnePoziomyCenT() {
    static TPoziomyCenT poziomy;
    return poziomy;
}

TPoziomyCenI& DomyslnePoziomyCenI() {
    static TPoziomyCenI poziomy;
    return poziomy;
}

TParamWydruku& DomyslneParamWydruku() {
    static TParamWydruku parametry;
    return parametry;
}

void WczytajDomyslneUstawienia(TMyIniFile& ustawienia, const std::string& katalogZalacznikow) {
    DomyslnePoziomyCenT().WczytajDomyslne(ustawienia);
    DomyslnePoziomyCenI().WczytajDomyslne(ustawienia);
    TParamWydruku& p = DomyslneParamWydruku();
    // The header lines may have been set by start-up after the object was made.
    p.DomyslneOpcje();
    // Runs after the reset, so that stored settings override the built-in options.
    p.WczytajDomyslne(ustawienia);
    p.WczytajZalaczniki(katalogZalacznikow);
}

void ZapiszDomyslneUstawienia(TMyIniFile& ustawienia) {
    DomyslnePoziomyCenT().ZapiszDomyslne(ustawienia);
    DomyslnePoziomyCenI().ZapiszDomyslne(ustawienia);
    DomyslneParamWydruku().ZapiszDomyslne(ustawienia);
}

}  // namespace lurax
