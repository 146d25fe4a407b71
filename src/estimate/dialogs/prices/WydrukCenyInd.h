// The printout of the resource prices window: the quantity and value limit of an estimate
// exactly as the window shows it when F2 is pressed (the kinds it shows, its sort order, the
// prices of its first comparison source), with the estimate's title data above the table.
// Plain C++: it reads the window through the getters below, which the window (or a test)
// sets. Main thread only.
#pragma once

#include "estimate/dialogs/prices/CenyKomorki.h"
#include "print/Wydruki.h"

#include <functional>
#include <vector>

namespace lurax {

class TWermat2;

class TWydrukCenyInd : public TWydruk {
public:
    // What the printout reads of its window, at the moment it is built.
    std::function<TWermat2&()> Wermat;
    std::function<const std::vector<TWierszCen>&()> Wiersze;
    std::function<TKontekstKomorek()> Kontekst;

    void UstawStyle() override;
    void Przygotuj() override;

private:
    void Tytul(TWermat2& k);
    void NaglowekTabeli();
    TMLine& BlokKodu(const TWierszCen& w, const TKontekstKomorek& k, TWermat2& kosztorys);
    void WierszCeny(TMLine& blok, const TWierszCen& w, const TKontekstKomorek& k);
};

// The text the materials and equipment bands print beside their amount: the other estimate's
// display symbol when comparison source 1 is one, else the table of its materials (or
// equipment) price list and a blank, else nothing.
std::string ZrodloPasa(const std::string& kod, TWermat2& kosztorys);

}  // namespace lurax
