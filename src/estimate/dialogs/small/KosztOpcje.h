// The estimate window's options list as yes/no rows: filled from the program's two display
// flags and the window's error-list switch, changed by clicks, applied only on OK. Plain C++,
// no widgets. Main (GUI) thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace lurax {

struct TWierszOpcji {
    std::string Tekst;    // cp1250
    std::string Opis;     // the info marker's explanation, cp1250
    std::string Wartosc;  // "B1" yes, "B0" no, empty for a heading
    bool Opcja() const { return !Wartosc.empty(); }
    bool Tak() const { return Wartosc == "B1"; }
};

// What the rows show and set: the two program-wide display flags and the owning window's
// switch that suppresses the automatic error list.
struct TStanOpcji {
    bool ModZawartPozycji = false;
    bool PodsumowaniaPozI = true;
    bool IgnorujBledy = false;
};

class TOpcjeKosztorysu {
public:
    static constexpr int kWierszy = 5;
    enum : int { kNaglowek = 0, kRozwijanie = 1, kPodsumowania = 2, kListyBledow = 3, kCenyWlasne = 4 };

    explicit TOpcjeKosztorysu(const TStanOpcji& stan);

    const TWierszOpcji& Wiersz(int i) const { return wiersze_.at(static_cast<std::size_t>(i)); }
    // A press in the "TAK" (true) or "NIE" column; headings do not change.
    void Ustaw(int wiersz, bool tak);
    // Only option rows can be selected.
    bool MoznaWybrac(int wiersz) const { return wiersz >= 0 && wiersz < kWierszy && Wiersz(wiersz).Opcja(); }
    // The state the rows now describe; also puts the own price-list question on "never".
    TStanOpcji Zastosuj() const;

private:
    std::array<TWierszOpcji, kWierszy> wiersze_;
};

// What the options list reads and sets of the program's settings; the shell installs them.
struct TUstawieniaOpcji {
    std::function<bool()> ModZawartPozycji;
    std::function<void(bool)> UstawModZawartPozycji;
    std::function<bool()> PodsumowaniaPozI;
    std::function<void(bool)> UstawPodsumowaniaPozI;
    // Every open estimate window rebuilds its rows after the program-wide flags changed.
    std::function<void()> PrzebudujKosztorysy;
};
TUstawieniaOpcji& UstawieniaOpcji();

}  // namespace lurax
