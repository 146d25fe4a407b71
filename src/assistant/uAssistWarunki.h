// Conditions of the help archive's index: the groups under `Avoid`, `Attach`, `Run` and `Next`
// and the condition elements in them, evaluated against what the window side reports of the
// program's controls and windows. Main (GUI) thread only (the context reads widgets).
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace lurax {

class IKosztorysAsystenta;

// What a condition learns of one control.
struct TStanKontrolki {
    bool Widoczna = false;
    bool Dostepna = false;
    bool Okienkowa = false;  // a windowed control (one that can hold the focus)
    bool MaFokus = false;
    bool Przelacznik = false;          // a check box, radio button, key button or speed button
    bool Zaznaczona = false;           // checked, or pressed
    std::optional<std::string> Tekst;  // what "CtrlText" compares; none: the test fails
};

class IAssistKontekst {
public:
    virtual ~IAssistKontekst() = default;
    // A control named by a script; none when the name does not resolve.
    virtual std::optional<TStanKontrolki> Kontrolka(const std::string& nazwa) = 0;
    // The current window: class name, caption (cp1250), view key (none: not a base form).
    virtual std::string KlasaOkna() = 0;
    virtual std::string TytulOkna() = 0;
    virtual std::optional<std::string> WidokOkna() = 0;
    // The current window as an estimate window, or none.
    virtual IKosztorysAsystenta* Kosztorys() = 0;
    virtual bool WatekDziala() = 0;  // a playback thread runs
};

// The comparison of "mode" (0 equal, 1 begins with, 2 contains) and "casesen".
bool PorownajTekst(const std::string& tekst, const std::string& wartosc, int tryb, bool wielkosc);
bool SprawdzWarunek(pugi::xml_node warunek, IAssistKontekst& k);
bool WarunkiSpelnione(pugi::xml_node element, IAssistKontekst& k);
// The id of the page's first `Next` with a non-empty id whose conditions hold; empty when none.
std::string NastepnaStrona(pugi::xml_node krok, IAssistKontekst& k);

}  // namespace lurax
