// Reference units of an estimate or of a group (`TJednOdnies`): a main unit of measure with
// a quantity (square metres of floor, say), the cost per unit derived from the owner's total,
// and, for the estimate, further units. A group's units are inherited from its parent until
// the user gives it its own. Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

class TJednOdnies;

// What reference units need of their owner; the estimate and the groups implement it.
class IJednOdniesWlasciciel {
public:
    virtual ~IJednOdniesWlasciciel() = default;
    virtual bool JestKosztorysem() const = 0;
    // 0 for the estimate, else the group's 1-based index in the estimate's group list.
    virtual int NrWlasciciela() const = 0;
    // The units of the parent group, or of the estimate for a top group; nullptr for the
    // estimate itself.
    virtual TJednOdnies* JednOdniesNadrzedne() = 0;
    // The units of the groups on the owner's level list: the estimate's top groups, or the
    // group's direct subgroups.
    virtual std::vector<TJednOdnies*> JednOdniesPodrzedne() = 0;
    // Tells the estimate that an object changed, inside its own BeginUpdate/EndUpdate.
    virtual void Powiadom(TWermatObj& obj, int rodzaj, std::uint32_t maska) = 0;
    // Asked of the estimate only, when a stored block names its target: the estimate's own
    // units for 0 and below, else those of group `nr`; nullptr when there is no such group.
    virtual TJednOdnies* JednOdniesNr(int nr) = 0;
};

class TJednOdnies : public TWermatObj {
public:
    struct TJednostkaDodatkowa {
        std::string SJM;
        Extended Ilosc = 0;
        Extended Wskaznik = 0;
    };

    // A group's units start inherited, the estimate's not.
    explicit TJednOdnies(IJednOdniesWlasciciel& wlasciciel);

    const char* ClassName() const override { return "TJednOdnies"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    IJednOdniesWlasciciel& Wlasciciel() const { return fWlasciciel; }
    bool Domyslne() const { return fDomyslne; }
    const std::string& SJM() const { return fSJM; }
    Extended Ilosc() const { return fIlosc; }
    Extended Wartosc() const { return fWartosc; }
    Extended Wskaznik() const { return fWskaznik; }

    // True for a group: copies the parent's units and keeps following them.
    void setDomyslne(bool wartosc);
    void Kopiuj(const TJednOdnies& zrodlo, bool domyslne);
    // The setters of the main unit notify the estimate, hand the change down to the groups
    // that inherit, and make the units the owner's own. An empty code drops the additional
    // units.
    void setSJM(const std::string& kod);
    void setIlosc(Extended x);
    // Set by the calculation: recomputes the indicators, nothing else.
    void setWartosc(Extended x);

    std::string getNazwaJM() const;
    int GetCount() const { return static_cast<int>(fDodatkowe.size()); }
    // Unit n: 0 the main unit, 1..count the additional units; any other n raises
    // EWermatError "TJednOdnies - indeks spoza zakresu (%d/%d)".
    std::string getSJMx(int n) const;
    std::string getNazwaJMx(int n) const;
    Extended getIloscx(int n) const;
    Extended getWskaznikx(int n) const;
    void setSJMx(int n, const std::string& kod);
    void setIloscx(int n, Extended x);

    // Inserts an empty additional unit at position n (1..count+1).
    void DodajJednostke(int n);
    // n > 0 removes additional unit n; 0 removes the main unit, the first additional unit
    // taking its place (or the main unit emptied when there is none).
    void UsunJednostke(int n);
    // Swaps additional unit n in as the main unit; the old main unit becomes unit 1.
    void UstawGlowna(int n);

    // Block 122, unless the units are inherited.
    void Zapisz(TStream& stream) const;
    // Reads the content of block 122 into the units it names.
    static void Wczytaj(TStream& stream, IJednOdniesWlasciciel& kosztorys);

private:
    void Propaguj();
    void PrzeliczWskazniki();
    const TJednostkaDodatkowa& Dodatkowa(int n) const;
    void Promuj(int n);

    IJednOdniesWlasciciel& fWlasciciel;
    bool fDomyslne = false;
    std::string fSJM;
    Extended fIlosc = 0;
    Extended fWartosc = 0;
    Extended fWskaznik = 0;
    std::vector<TJednostkaDodatkowa> fDodatkowe;
};

}  // namespace lurax
