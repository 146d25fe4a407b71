// The data module of one estimate window: every catalogue data set that the window, its row
// editor, pickers and dialogs read (materials, equipment, norms and their names, scaffolding
// tables, executed-work lists, the dictionary, recent estimates, cards), the price lists of
// both price-level sides, and the five composite-norm sets it owns. It opens the price lists
// an estimate's levels name, ties rates and price columns to the norm unit prices and hands
// its price lists to the estimate.
//
// A price list of the estimate's own side that cannot be opened stops the opening. On the
// other side only a list the service reports as missing clears that side's "set" bit (a
// bit the estimate stores); a connection or read failure leaves the estimate as it is and
// the side's lists stay closed in this window, so a passing network fault never changes a
// saved estimate.
// Threads: main thread (as the data sets and the estimate).
#pragma once

#include "catalogs/zbCen.h"
#include "catalogs/zbCenCR.h"
#include "catalogs/zbInne.h"
#include "catalogs/zbKosztorys.h"
#include "catalogs/zbKosztorysNormy.h"
#include "catalogs/zbMater.h"
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNazwy.h"
#include "catalogs/zbNorBSW.h"
#include "catalogs/zbNorCen.h"
#include "catalogs/zbNorS.h"
#include "catalogs/zbNorSB.h"
#include "catalogs/zbNorSM.h"
#include "catalogs/zbNorSN.h"
#include "catalogs/zbOpis.h"
#include "catalogs/zbRuszt.h"
#include "catalogs/zbSprzet.h"
#include "catalogs/zbWyk.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TWermat2;
class TPoziomyCen;

// The label that shows which table is being opened ("Otwieranie zbioru: ..."): shown while
// the opening runs, given each text and repainted at once, hidden at the end.
class IEtykietaOtwierania {
public:
    virtual ~IEtykietaOtwierania() = default;
    virtual void Pokaz(bool widoczna) = 0;
    virtual void Tekst(const std::string& tekst) = 0;
};

class TKosztDM {
public:
    TKosztDM();
    ~TKosztDM();
    TKosztDM(const TKosztDM&) = delete;
    TKosztDM& operator=(const TKosztDM&) = delete;

    // ---- catalogues
    TZbMater Mater, Mater2;
    TZbSprzet Sprzet, Sprzet2;
    TZbRuszt Ruszt;
    TZbRusztS RusztS;
    TZbRusztW RusztW;
    TZbWyk Wyk;
    TZbWykAth WykAth;
    TZbNazwyPC NazwyPC;
    TZbBlok Blokowe;
    // ---- price lists (T contractor, I investor; 1 and 2 the first and second list of a
    // kind; W own prices; Sc the scaffolding works list)
    TZbCenMA zbiorMA, CennikMW, CennikMT1, CennikMT2, CennikMI1, CennikMI2;
    TZbCenSP zbiorSP, CennikSW, CennikST1, CennikST2, CennikSI1, CennikSI2;
    TZbCenKJS CennikKjs;
    TZbCenCRT CennikRobTt, CennikRobIt, CennikRobScT, CennikRobScI;
    TZbCenCRI CennikRobTi, CennikRobIi;
    TZbCenRO zbiorRO;
    TZbCenNA zbiorNA;
    // ---- other sets
    TZbSlownik Slownik;
    TZbOstatnie Ostatnie;
    TZbNorCen Norma;
    TZbKart Kart;
    TZbOpisy Opisy;
    TZbNazwy Nazwy;
    TZbNazNorm NazNorm;

    // The works price list in use on each side (ministerial "...i" or traditional "...t").
    TZbCenCR* CennikRobT = nullptr;
    TZbCenCR* CennikRobI = nullptr;

    // The composite-norm sets the module owns.
    TZbNorS& NorS() { return *norS_; }
    TZbNorSM& NorSM() { return *norSM_; }
    TZbNorSN& NorSN() { return *norSN_; }
    TZbNorSB& NorSB() { return *norSB_; }
    TZbNorBSW& NorBSW() { return *norBSW_; }

    // The engine's norm interfaces over these sets.
    INakladyNorm& NakladyNorm() { return *naklady_; }
    INazwyNorm& NazwyNorm() { return *nazwyNorm_; }
    IKatalogiNorm& KatalogiNorm() { return *katalogi_; }
    INormyScalone& NormyScalone() { return *scalone_; }

    // Opens the price lists of the estimate's levels, its own side first; the label (none:
    // no label) names each table while it opens.
    void Otworz(IEtykietaOtwierania* etykieta, TWermat2& kosztorys);
    // Links the composite-norm sets to the catalogues, then `UstawCenyNormy`.
    void PodlaczZbiory(TWermat2* kosztorys);
    // Rates and price columns of the norm unit prices from the estimate's levels (none, or a
    // bill of quantities: no rates and no price columns).
    void UstawCenyNormy(TWermat2* kosztorys);
    // Gives the estimate its price lists and the materials and equipment catalogues.
    void PrzypiszCenniki(TWermat2& kosztorys);

private:
    void OtworzStrone(IEtykietaOtwierania* etykieta, TPoziomyCen& poziomy, bool glowna);
    void OtworzZbior(IEtykietaOtwierania* etykieta, TZbior& zbior, const std::string& symbol);
    void UtworzAdaptery();

    std::unique_ptr<TZbNorS> norS_;
    std::unique_ptr<TZbNorSM> norSM_;
    std::unique_ptr<TZbNorSN> norSN_;
    std::unique_ptr<TZbNorSB> norSB_;
    std::unique_ptr<TZbNorBSW> norBSW_;
    std::unique_ptr<INakladyNorm> naklady_;
    std::unique_ptr<INazwyNorm> nazwyNorm_;
    std::unique_ptr<IKatalogiNorm> katalogi_;
    std::unique_ptr<INormyScalone> scalone_;
    std::vector<std::unique_ptr<IZbiorWermata>> adaptery_;
};

// The service's answer said that the table does not exist (as opposed to a failed connection
// or a refused or broken answer).
bool BrakTabeli(const std::exception& e);

// Whether a level symbol names a list to open: a level never chosen holds only its kind's two
// letters (blanks after them), an empty level "0000" after them; neither has a table.
bool PoziomDoOtwarcia(const std::string& symbol);

}  // namespace lurax
