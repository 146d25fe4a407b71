// The norm catalogue data sets as loading an item reads them: adapters that answer the
// engine's norm interfaces (norm inputs, norm names, the catalogue list, the composite-norm
// tables) from the data sets the estimate window holds open. An adapter refers to its data
// sets, it does not own them.
// Threads: main thread (as the data sets and the estimate).
#pragma once

#include "engine/Wermat2_Normy.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"

#include <memory>

namespace lurax {

class TZbNazNorm;
class TZbNorma;
class TZbNorS;
class TZbNorSB;
class TZbNorSM;
class TZbWyk;

class TKosztorysNaklady : public INakladyNorm {
public:
    explicit TKosztorysNaklady(TZbNorma& naklady) : naklady_(naklady) {}
    void CzytajNorme(const std::string& symbol, bool tylkoLitery, std::vector<TNakladNormy>& naklady,
                     std::string& jmNormy) override;
    void WyczyscWarunki() override;

private:
    TZbNorma& naklady_;
};

class TKosztorysNazwyNorm : public INazwyNorm {
public:
    explicit TKosztorysNazwyNorm(TZbNazNorm& nazwy) : nazwy_(nazwy) {}
    bool ZnajdzNorme(const std::string& symbol, std::string& jm) override;

private:
    TZbNazNorm& nazwy_;
};

class TKosztorysKatalogiNorm : public IKatalogiNorm {
public:
    explicit TKosztorysKatalogiNorm(TZbWyk& wyk) : wyk_(wyk) {}
    Extended WspolczynnikKatalogu(const std::string& symbol) override;

private:
    TZbWyk& wyk_;
};

// The elements (NORS), their own inputs (NORSM) and excavation data (NORSB).
class TKosztorysNormyScalone : public INormyScalone {
public:
    TKosztorysNormyScalone(TZbNorS& elementy, TZbNorSM& naklady, TZbNorSB& wykopy);
    ~TKosztorysNormyScalone() override;
    bool SzukajNormyScalonej(const std::string& symbol, std::string& znaleziony) override;
    std::vector<TElementNorS> Poziom(const std::string& symbol, const std::string& lp1, const std::string& lp2,
                                     const std::string& lp3) override;
    std::vector<TNakladNormy> NakladyElementu(const TKluczeNorS& klucze) override;
    IRekordNorB* DaneWykopu(const TKluczeNorS& klucze) override;
    void WyczyscWarunki() override;

private:
    TZbNorS& elementy_;
    TZbNorSM& naklady_;
    TZbNorSB& wykopy_;
    std::unique_ptr<IRekordNorB> rekord_;
};

}  // namespace lurax
