/*
 * Opens the price lists that an estimate's price levels name and passes their table names, with
 * the rates, to the norm unit prices. `Otworz` takes the estimate's own side first and the other
 * side second, both through `OtworzStrone`, and calls `UstawCenyNormy` last because that method
 * gives a column a table name only from a list that is already open. A failure on the own side
 * therefore leaves before the prices are tied. `PrzypiszCenniki` hands out adapters made once in
 * the constructor, so it does not depend on which lists are open.
 */
#include "estimate/KosztDM.h"

#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "net/net_Errors.h"

namespace lurax {

namespace {

// Indexes of the level symbols (`TPoziomyCen::getSymbol`).
enum : int { kSymCR = 7, kSymMA1 = 10, kSymSP1 = 11, kSymKJS = 12, kSymMA2 = 13, kSymSP2 = 14, kSymCRs = 15 };

// Hides the label and drops the busy cursor however the opening ends.
class TEtykietaScope {
public:
    explicit TEtykietaScope(IEtykietaOtwierania* e) : e_(e) {
        if (e_) e_->Pokaz(true);
    }
    ~TEtykietaScope() {
        if (e_) e_->Pokaz(false);
    }
    TEtykietaScope(const TEtykietaScope&) = delete;
    TEtykietaScope& operator=(const TEtykietaScope&) = delete;

private:
    IEtykietaOtwierania* e_;
    // Members are destroyed after the destructor's body, so the label is hidden before the cursor
    // scope ends.
    TBusyCursorScope busy_;
};

}  // namespace

// The search starts at index 2, so "MA" and "MA   " are both refused as never chosen; only a
// symbol with something after the two letters is put to `PustyPoziomCen`.
bool PoziomDoOtwarcia(const std::string& symbol) {
    return symbol.size() > 2 && symbol.find_first_not_of(' ', 2) != std::string::npos && !PustyPoziomCen(symbol);
}

// The pointer form of the cast gives null for an exception of another type, so anything but a
// service error answers false instead of throwing.
bool BrakTabeli(const std::exception& e) {
    const auto* s = dynamic_cast<const ENetServError*>(&e);
    return s && s->ServiceCode() == kElDbNoSuchTable;
}

TKosztDM::TKosztDM()
    : norS_(std::make_unique<TZbNorS>()),
      norSM_(std::make_unique<TZbNorSM>()),
      norSN_(std::make_unique<TZbNorSN>()),
      norSB_(std::make_unique<TZbNorSB>()),
      norBSW_(std::make_unique<TZbNorBSW>()) {
    // These wrappers are made in the body, after the composite-norm sets that `scalone_`
    // dereferences exist.
    naklady_ = std::make_unique<TKosztorysNaklady>(Norma);
    nazwyNorm_ = std::make_unique<TKosztorysNazwyNorm>(NazNorm);
    katalogi_ = std::make_unique<TKosztorysKatalogiNorm>(Wyk);
    scalone_ = std::make_unique<TKosztorysNormyScalone>(*norS_, *norSM_, *norSB_);
    // Both sides start on the traditional list, so the pointers are never null; `OtworzStrone`
    // switches them by symbol.
    CennikRobT = &CennikRobTt;
    CennikRobI = &CennikRobIt;
    UtworzAdaptery();
    PodlaczZbiory(nullptr);
}

TKosztDM::~TKosztDM() = default;

void TKosztDM::PodlaczZbiory(TWermat2* kosztorys) {
    norS_->Mater = &Mater;
    norS_->Sprzet = &Sprzet;
    norS_->NorSNaz = norSN_.get();
    norS_->NazNorm = &NazNorm;
    norSM_->Mater = &Mater;
    norSM_->Sprzet = &Sprzet;
    UstawCenyNormy(kosztorys);
}

// Closing comes before the symbol is tested, so a list left open for an earlier level does not
// stay open when the new level names none.
void TKosztDM::OtworzZbior(IEtykietaOtwierania* etykieta, TZbior& zbior, const std::string& symbol) {
    zbior.Close();
    // A level not chosen or empty names no list: its set stays closed rather than asking for a
    // table that no price level has.
    if (!PoziomDoOtwarcia(symbol)) return;
    zbior.SetZbiorTabela(symbol);
    if (etykieta) etykieta->Tekst("Otwieranie zbioru: \""_cp + AnsiLowerCase(zbior.ZbiorTabela()) + "\"");
    zbior.Open();
}

void TKosztDM::OtworzStrone(IEtykietaOtwierania* etykieta, TPoziomyCen& p, bool glowna) {
    if (!p.getStan(TPoziomyCen::kUstalone)) return;
    const bool t = p.JestT();
    try {
        const std::string cr = p.getSymbol(kSymCR);
        TZbCenCR* rob = nullptr;
        if (CennikMinisterialny(cr)) rob = t ? static_cast<TZbCenCR*>(&CennikRobTi) : &CennikRobIi;
        else rob = t ? static_cast<TZbCenCR*>(&CennikRobTt) : &CennikRobIt;
        (t ? CennikRobT : CennikRobI) = rob;
        OtworzZbior(etykieta, *rob, cr);
        OtworzZbior(etykieta, t ? CennikRobScT : CennikRobScI, p.getSymbol(kSymCRs));
        OtworzZbior(etykieta, t ? CennikMT1 : CennikMI1, p.getSymbol(kSymMA1));
        OtworzZbior(etykieta, t ? CennikMT2 : CennikMI2, p.getSymbol(kSymMA2));
        OtworzZbior(etykieta, t ? CennikST1 : CennikSI1, p.getSymbol(kSymSP1));
        OtworzZbior(etykieta, t ? CennikST2 : CennikSI2, p.getSymbol(kSymSP2));
        // The own-price lists and the one-off costs belong to no second side, so they are opened
        // once, with the main side.
        if (!glowna) return;
        OtworzZbior(etykieta, CennikMW, TPoziomyCen::SymbolWlasnyMA());
        OtworzZbior(etykieta, CennikSW, TPoziomyCen::SymbolWlasnySP());
        try {
            OtworzZbior(etykieta, CennikKjs, p.getSymbol(kSymKJS));
        } catch (const std::exception&) {
            // Without one-off costs the estimate still prices everything else.
        }
    } catch (const std::exception& e) {
        // The caller gets the original exception; the scope object in `Otworz` still hides the
        // label on the way out.
        if (glowna) throw;
        // Only a list that is really gone unsets the other side's levels; a failed
        // connection must not change the estimate the user will save.
        if (BrakTabeli(e)) p.setStan(TPoziomyCen::kUstalone, false);
    }
}

void TKosztDM::Otworz(IEtykietaOtwierania* etykieta, TWermat2& k) {
    TEtykietaScope scope(etykieta);
    TPoziomyCen& glowna = k.JestT() ? k.PoziomyCenT() : k.PoziomyCenI();
    TPoziomyCen& druga = k.JestT() ? k.PoziomyCenI() : k.PoziomyCenT();
    OtworzStrone(etykieta, glowna, true);
    OtworzStrone(etykieta, druga, false);
    UstawCenyNormy(&k);
}

void TKosztDM::UstawCenyNormy(TWermat2* k) {
    // Without levels to read, old rates and columns must be wiped, or the norms would go on
    // pricing with the previous estimate's values.
    if (!k || k->getTrybPrzedmiar()) {
        for (int i = TZbNorCen::kStawkaR; i <= TZbNorCen::kStawkaZ; ++i) Norma.SetStawka(i, 0);
        for (int n = 1; n <= 4; ++n) {
            Norma.SetCennik(n, TZbNorCen::kMaterialy, {});
            Norma.SetCennik(n, TZbNorCen::kSprzet, {});
        }
        return;
    }
    Norma.ZbiorWyk = &Wyk;
    const TPoziomyCen& p = k->getPoziomyCen();
    Norma.SetStawka(TZbNorCen::kStawkaR, static_cast<Single>(p.getStawka(TPoziomyCen::kStawkaR)));
    Norma.SetStawka(TZbNorCen::kStawkaKz, static_cast<Single>(p.getStawka(TPoziomyCen::kStawkaKz)));
    Norma.SetStawka(TZbNorCen::kStawkaKo, static_cast<Single>(p.NarzutyKo().getStawka()));
    Norma.SetStawka(TZbNorCen::kStawkaZ, static_cast<Single>(p.NarzutyZysk().getStawka()));
    // The estimate's own side fills the first two columns.
    TZbCenMA* ma[4] = {&CennikMT1, &CennikMT2, &CennikMI1, &CennikMI2};
    TZbCenSP* sp[4] = {&CennikST1, &CennikST2, &CennikSI1, &CennikSI2};
    if (!k->JestT()) {
        // For an investor estimate the order T1, T2, I1, I2 becomes I1, I2, T1, T2.
        std::swap(ma[0], ma[2]), std::swap(ma[1], ma[3]);
        std::swap(sp[0], sp[2]), std::swap(sp[1], sp[3]);
    }
    for (int n = 0; n < 4; ++n) {
        // Columns count from 1 and the arrays from 0. A closed list gives an empty name, as in the
        // branch without levels.
        Norma.SetCennik(n + 1, TZbNorCen::kMaterialy, ma[n]->Active() ? ma[n]->ZbiorTabela() : std::string());
        Norma.SetCennik(n + 1, TZbNorCen::kSprzet, sp[n]->Active() ? sp[n]->ZbiorTabela() : std::string());
    }
}

// The estimate receives bare pointers while the module keeps ownership, so the module must outlive
// the estimate's use of them.
void TKosztDM::PrzypiszCenniki(TWermat2& k) {
    for (int z = 0; z < kZbiorowKosztorysu; ++z)
        k.setZbior(static_cast<TZbiorKosztorysu>(z), adaptery_[static_cast<std::size_t>(z)].get());
}

void TKosztDM::UtworzAdaptery() {
    // One adapter per slot of the estimate, made once: an estimate given the lists earlier
    // (a paste target) keeps valid pointers for the module's life.
    adaptery_.resize(kZbiorowKosztorysu);
    // Slots are addressed by the enum value, so the order of the calls below is free, but a slot
    // without a call would hold null.
    auto daj = [&](TZbiorKosztorysu z, std::unique_ptr<IZbiorWermata> a) { adaptery_[z] = std::move(a); };
    auto cennik = [](TZbCenMS& c) { return std::make_unique<TKosztorysCennik>(c); };
    daj(zbCennikMT1, cennik(CennikMT1));
    daj(zbCennikMT2, cennik(CennikMT2));
    daj(zbCennikMI1, cennik(CennikMI1));
    daj(zbCennikMI2, cennik(CennikMI2));
    daj(zbCennikST1, cennik(CennikST1));
    daj(zbCennikST2, cennik(CennikST2));
    daj(zbCennikSI1, cennik(CennikSI1));
    daj(zbCennikSI2, cennik(CennikSI2));
    daj(zbCennikMW, cennik(CennikMW));
    daj(zbCennikSW, cennik(CennikSW));
    daj(zbMater, std::make_unique<TKosztorysMater>(Mater));
    daj(zbSprzet, std::make_unique<TKosztorysSprzet>(Sprzet));
}

}  // namespace lurax
