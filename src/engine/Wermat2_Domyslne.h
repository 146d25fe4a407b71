// The program's default price levels and print parameters for new estimates: one
// `TPoziomyCenT`, one `TPoziomyCenI` and one `TParamWydruku`, without owner, living for the
// whole run. Start-up loads them from the settings file (and the default attachment texts
// from the settings file's folder); the main window's closing writes them back.
// Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include <string>

namespace lurax {

class TMyIniFile;

// Created on first use.
TPoziomyCenT& DomyslnePoziomyCenT();
TPoziomyCenI& DomyslnePoziomyCenI();
TParamWydruku& DomyslneParamWydruku();

// Loads all three from the settings file; `katalogZalacznikow` is the settings file's folder.
void WczytajDomyslneUstawienia(TMyIniFile& ustawienia, const std::string& katalogZalacznikow);
// Writes the levels and the print parameters' defaults back into the settings file.
void ZapiszDomyslneUstawienia(TMyIniFile& ustawienia);

}  // namespace lurax
