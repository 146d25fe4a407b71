// The windows the main menu, the start panel, the file hand-off and other windows open, keyed
// by their class name ("TKosztorys", "TKnrNormy", "TCenMater", ...). Each window library
// offers one registration function (`RejestrujOkna...`) that the shell calls at start: a
// static library drops an object that registers itself when nothing references it, and the
// menu item would silently stay disabled. A window opens another library's window only by
// class name through this factory, never through its header. Main (GUI) thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QObject;

namespace lurax {

class TLurForm;

// What a window is asked to do: the mode it opens in and what it works on. Modes are the
// class's own words (for the estimate window "Nowy", "Wybor", "Rozliczenia", "Otworz",
// "OtworzPlik", "ImportujPlik", "ImportujATH"); texts are cp1250, `Plik` is UTF-8.
struct TZadanieOkna {
    TZadanieOkna(std::string tryb = {}, std::string symbol = {}, std::string plik = {})
        : Tryb(std::move(tryb)), Symbol(std::move(symbol)), Plik(std::move(plik)) {}
    std::string Tryb;
    std::string Symbol;
    std::string Plik;
    std::string Tytul;  // the caption a window is opened with, where the class takes one
    bool Spakowany = false;
    TLurForm* Zrodlo = nullptr;  // the window the request comes from, if any
    // What else a class takes from its openers: a request type of its own that the class's
    // library declares in a header without windows (the price search's `TPrzerzutIcb`, a
    // prepared printout for the preview held as a std::shared_ptr of its class).
    std::any Dane;
    // A picker's answer: called once when the user chooses, with the chosen record's fields
    // (a CPV code: code, name; a works price-list position: symbol, name, unit, price).
    std::function<void(const std::vector<std::string>& pola)> PoWyborze;
};

// One window class.
struct TKlasaOkna {
    // Creates and shows a new window for the request; raises on failure (the window is then
    // already freed or never existed). A class may answer with the window that already holds
    // what is asked for, brought to the front (an estimate is edited in one window only).
    std::function<TLurForm*(const TZadanieOkna&)> Utworz;
    // The window belongs to the class (exact class).
    std::function<bool(TLurForm*)> JestKlasy;
    // An open window of the class can take the request instead of a new one (for example an
    // estimate window in its selection mode). Without it every window of the class can.
    std::function<bool(TLurForm*, const TZadanieOkna&)> Przyjmuje;
    // Runs the request on an existing window (opening a file in it and the like).
    std::function<void(TLurForm*, const TZadanieOkna&)> Wykonaj;
    // The price-level file of a kind (0..5) and symbol changed: the window lets go of it.
    std::function<void(TLurForm*, int kind, const std::string& symbol)> ZmianaCen;
};

class TWindowFactory {
public:
    // Registers (or replaces) a class; an empty `Utworz` removes it.
    void Zarejestruj(const std::string& nazwa, TKlasaOkna klasa);
    void Wyrejestruj(const std::string& nazwa);
    bool Jest(const std::string& nazwa) const;
    // nullptr when the class is not registered.
    const TKlasaOkna* Klasa(const std::string& nazwa) const;
    // The class names registered.
    const std::map<std::string, TKlasaOkna>& Klasy() const { return klasy_; }

private:
    std::map<std::string, TKlasaOkna> klasy_;
};

// The program's one factory.
TWindowFactory& WindowFactory();

// Opens a window of `klasa` for `zrodlo` with the caption `tytul`, `dane` and the mode
// `tryb`; false when the program has no such window.
bool OtworzOknoKlasy(const std::string& klasa, TLurForm* zrodlo, const std::string& tytul, std::any dane,
                     const std::string& tryb = {});

// `TZadanieOkna::Tryb` of the printout preview ("TWydrukiPodglad") for a printout another
// window hands over to be shown zoomed to the page's width.
inline constexpr const char* kPodgladSzerokoscStrony = "SzerokoscStrony";

}  // namespace lurax
