// The page editor's designer tools (`TEdytorStronyProjekt`, Ctrl+F12): the designer bar with
// default labels, removing every block, one font for every block and loading another
// template's body. The page editor owns one; what the tools ask of the editor goes through
// `IOknoProjektu`. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

class TBlokiDanych;
class TWermatSzablony;
struct TWermatSzablon;
using recSzablon = TWermatSzablon;

// What the designer tools ask of the page editor.
class IOknoProjektu {
public:
    virtual ~IOknoProjektu() = default;
    // The working template and its blocks.
    virtual recSzablon& SzablonProjektu() = 0;
    virtual TBlokiDanych& BlokiProjektu() = 0;
    // The editor's copy of the template set.
    virtual TWermatSzablony& ZbiorProjektu() = 0;
    // The designer bar and the designer's insert buttons shown.
    virtual void PokazNarzedzia() = 0;
    // The template's row masks, given to the blocks.
    virtual void UstawMaski(std::uint16_t poziomy, std::uint8_t wartosci) = 0;
    // The blocks written into the template and the page built from it again.
    virtual void PrzebudujStrone() = 0;
    // The page without any block.
    virtual void UsunBlokiStrony() = 0;
    // The font list of the toolbar shows the font.
    virtual void CzcionkaPaska(const std::string& nazwa) = 0;
    // Another template's body taken: the page rebuilt with its masks, the template changed.
    virtual void PoWczytaniuWzorca() = 0;
    // A choice window of "Wczytaj wzorzec..."; false when the user gave up.
    virtual bool WybierzWzorzec(const std::string& tytul, const std::string& naglowek,
                                const std::vector<std::string>& linie, int& wybrana) = 0;
};

class TEdytorStronyProjekt {
public:
    explicit TEdytorStronyProjekt(IOknoProjektu& okno) : okno_(okno) {}
    TEdytorStronyProjekt(const TEdytorStronyProjekt&) = delete;
    TEdytorStronyProjekt& operator=(const TEdytorStronyProjekt&) = delete;

    // The designer mode on until the window closes.
    void Wlacz();
    bool Wlaczony() const { return wlaczony_; }

    void Domyslne();
    void WyczyscBloki();
    void WspolnaCzcionka(const std::string& nazwa);
    void WczytajWzorzec();

private:
    IOknoProjektu& okno_;
    bool wlaczony_ = false;
};

}  // namespace lurax
