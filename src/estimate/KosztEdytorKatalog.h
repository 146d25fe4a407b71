// The row editor's catalogue look-ups answered by the window's data module: norms and
// their names, composite elements, equipment, materials, exchange-format symbols, works
// prices, and the loading of a position's content. Main (GUI) thread only.
#pragma once

#include "estimate/KosztEdytor.h"

#include <memory>

namespace lurax {

class IZbiorWermata;
class TKosztDM;

// The estimate's catalogue of materials and its price lists of materials and equipment of
// both sides, without the one-off equipment costs.
TCennikiSrodkow CennikiKosztorysu(TWermat2& k);

class TKatalogEdytoraDM : public IKatalogEdytora {
public:
    explicit TKatalogEdytoraDM(TKosztDM& dm);
    ~TKatalogEdytoraDM() override;
    int Warianty(char litera, const std::string& fragment) override;
    bool Norma(const std::string& symbol, std::string& nazwa, std::string& jm) override;
    bool NazwaNormy(const std::string& symbol, std::string& nazwa, std::string& jm) override;
    bool ElementScalony(const std::string& symbol) override;
    bool Sprzet(const std::string& symbol, std::string& nazwa) override;
    bool Material(const std::string& symbol, std::string& nazwa, std::string& jm) override;
    std::string SymbolZAth(const std::string& symbol) override;
    Extended CenaNormy(TWermat2& kosztorys, const std::string& symbol) override;
    void ZaladujTresc(TPozycja& pozycja) override;
    TCennikiSrodkow Cenniki(TWermat2& kosztorys) override;
    bool Rusztowanie(const std::string& symbol) override;
    bool SymbolKompletny(char litera, const std::string& symbol) override;
    std::string TypKatalogu(const std::string& symbol) override;
    void PrzypiszCenniki(TWermat2& kosztorys) override;
    void CenaWlasna(TSrCena& wariant) override;

private:
    TKosztDM& fDM;
    std::unique_ptr<IZbiorWermata> fKjs;
    std::unique_ptr<IZbiorWermata> fRobT, fRobI, fRobScT, fRobScI;
};

}  // namespace lurax
