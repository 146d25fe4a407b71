// The refresh of an estimate's prices after its price levels changed, without any widget:
// which kinds take the lists' prices (asking the user about new prices), and the refresh
// of every resource of one side from the levels' rates and price lists, asking at most
// once whether zero prices are to be filled. Main thread only.
#pragma once

#include "core/Types.h"
#include "engine/Wermat2_Srodki.h"

#include <functional>
#include <string>

namespace lurax {

class TPoziomyCen;
class TWermat2;

// What the price levels window changed on the window's side.
struct TZmianyPoziomow {
    bool R = false, M = false, S = false, CR = false, KZ = false;
    static TZmianyPoziomow Z(const TPoziomyCen& poziomy);
};

struct TOpcjeOdswiezania {
    bool WszystkieCeny = false;
    bool PoziomyZDrugiegoWariantu = false;
    bool PoKonwersjiDOS = false;
};

struct TDecyzjeOdswiezania {
    bool R = false, M = false, S = false, KZ = false, CenyRobot = false;
    // Whether the zero-price question may come at all.
    bool MoznaUzupelniac = false;
};

// The "%s" of the question about new prices; empty when nothing is to be asked.
std::string OpisZmianyPoziomu(bool roboty, bool materialy, bool sprzet);
// An item with a symbol and no second symbol, or a material or equipment with a real symbol.
bool SaCenyDoSprawdzenia(TWermat2& kosztorys);
// `pytaj` gets the question's whole text and answers it.
TDecyzjeOdswiezania DecyzjeOdswiezania(const TZmianyPoziomow& zmiany, const TOpcjeOdswiezania& opcje, bool saCeny,
                                       const std::function<bool(const std::string&)>& pytaj);

class TOdswiezanieCen {
public:
    // `jestWKatalogu` says whether the catalogue's name cache knows a material's or an
    // equipment's symbol; `pytajOZerowe` asks the zero-price question.
    TOdswiezanieCen(TWermat2& kosztorys, bool stronaT, const TDecyzjeOdswiezania& decyzje,
                    const TOpcjeOdswiezania& opcje, const TCennikiSrodkow& cenniki,
                    std::function<bool(const TSrodek&)> jestWKatalogu, std::function<bool()> pytajOZerowe);
    TOdswiezanieCen(const TOdswiezanieCen&) = delete;
    TOdswiezanieCen& operator=(const TOdswiezanieCen&) = delete;

    bool JestWKatalogu(const TSrodek& s) const;
    // One-off equipment costs from their list, else every variant of the side.
    void OdswiezSrodek(TSrodek& s);
    // Empty costs are filled from the list; held ones are replaced only by the list's own
    // record when equipment prices are taken, never zeroed.
    void OdswiezKjs(TSrodek& s);
    void OdswiezCeneT(TSrCenaT& c);
    void OdswiezCeneI(TSrCenaI& c);
    // Asked once per refresh; the answer holds for the rest of it.
    bool UzupelnicZerowa();

private:
    bool Bierz(const TSrodek& s) const;
    Extended CenaZListT(const TSrodek& s) const;
    Extended CenaZListI(const TSrodek& s, bool& zKZ) const;

    TWermat2& fKosztorys;  // within one call: one refresh (OdswiezWszystko) on the caller's stack
    bool fStronaT;
    TDecyzjeOdswiezania fDecyzje;
    TOpcjeOdswiezania fOpcje;
    TCennikiSrodkow fCenniki;
    std::function<bool(const TSrodek&)> fJestWKatalogu;
    std::function<bool()> fPytajOZerowe;
    int fOdpowiedzZerowe = -1;
};

// The hooks of a whole refresh: the progress panel (title and maximum, then steps), the
// queueing of a resource's keys in the shared value caches before the first look-up, and
// the error box of a resource whose unit does not convert.
struct TPrzebiegOdswiezania {
    std::function<void(const std::string& tytul, int maksimum)> Postep;
    std::function<void()> Krok;
    std::function<void(TSrodek&)> Kolejkuj;
    std::function<void(const std::string& tekst)> BladJednostki;
    // The works price lists of the side (for composite elements: symbols beginning "A").
    IZbiorWermata* CennikRobot = nullptr;
    IZbiorWermata* CennikRobotSc = nullptr;
};

// Every resource of the estimate and, when decided, the works prices of the items without
// a second symbol, inside one update bracket closed on every path; a unit conversion error
// of one resource is reported and the refresh goes on. Returns whether the bracket notified.
bool OdswiezWszystko(TWermat2& kosztorys, TOdswiezanieCen& odswiezanie, bool cenyRobot,
                     const TPrzebiegOdswiezania& przebieg);

}  // namespace lurax
