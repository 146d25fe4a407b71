// A group of the estimate (`TGrupa`): a numbered heading with a name, its own items, its
// reference units, six overhead sets inherited from the parent group (or, for a top group,
// from the price levels) until the user changes them, and fixed amounts of indirect costs
// and profit. Groups nest by their parent links; all of them live in the estimate's flat
// group list. Symbols for new groups and the Roman and alphanumeric increments are here
// too (Wermat2_Grupa_Symbole.cpp).
//
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"

#include <array>
#include <memory>
#include <string>

namespace lurax {

class TGrupa : public TGrupaBaza, public IWermatZmiany, public IJednOdniesWlasciciel, public INarzutyWlasciciel {
public:
    static constexpr int kNarzutow = 6;

    explicit TGrupa(TWermat2& kosztorys);
    ~TGrupa() override;
    // A group read from its stored record.
    static std::unique_ptr<TGrupa> CreateFromStream(TWermat2& kosztorys, int wersja, TStream& stream);

    const char* ClassName() const override { return "TGrupa"; }
    TLicznikiModelu* Liczniki() const override { return LicznikiKosztorysu(fKosztorys); }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    // Copies a group (also of another estimate): overhead sets with `zNarzutami`, the items
    // (scaffolding items only with `wszystkiePozycje`), name, symbol and reference units.
    void Assign(const TGrupa& zrodlo, bool zNarzutami, bool wszystkiePozycje);

    // ---- TGrupaBaza.
    TWermat2& KosztorysBaza() const override { return fKosztorys; }
    TGrupaBaza* NadrzednaBaza() const override;
    TJednOdnies& JednOdniesGrupy() override { return *fJednOdnies; }
    TPozycjeX& ListaPozycji() override { return *fPozycje; }
    void KasujPoliczone(bool zeSkladnikami) override;
    void KasujPodGrupy() override;
    void UsunCeny(bool glowna) override;
    void Sprawdz(TBledy& bledy, bool przedmiar) override;

    // ---- Data.
    TWermat2& Kosztorys() const { return fKosztorys; }
    TPozycje& Pozycje() const { return *fPozycje; }
    TJednOdnies& JednOdnies() const { return *fJednOdnies; }
    TWartosciGrupa& Wartosci() const { return *fWartosci; }
    TWartosciGrupa& WartosciPoz() const { return *fWartosciPoz; }
    bool fPoliczona = false;
    std::string fSymbSort;
    std::string TekstGrupy;

    int getIndeks() const;
    const std::string& Symbol() const { return fSymbol; }
    void setSymbol(const std::string& s);
    // Sets the symbol without a notice (renumbering notifies once for a run).
    void UstawSymbol(const std::string& s) { fSymbol = s; }
    bool BrakNazwy() const { return fNazwa.empty(); }
    std::string getNazwa() const;
    void setNazwa(const std::string& s);
    std::string getSymbolPelny() const;
    int getPoziom() const;
    int GlebokoscPodgrup();
    bool OstatniaNaPoziomie(int poziom) const;

    TGrupa* Nadrzedna() const { return fNadrzedna; }
    // No notice; the caller notifies.
    void setNadrzedna(TGrupa* grupa);
    // Another parent for a group the estimate has calculated: its items and those of every
    // group below it are calculated again (their overhead rates may come from elsewhere now).
    void PrzeniesPod(TGrupa* grupa);
    // Kind 0 the direct subgroups, kind 1 all descendants (each parent before its subtree).
    TGrupyRO& getPodGrupy(int rodzaj);

    // The effective overhead set n (0..5), refreshed from its source unless it is the
    // group's own.
    TWermatNarzuty& getNarzuty(int n);
    void NarzutyZmienione(TWermatNarzuty& narzuty) override;

    // The group's own fixed amount, else the sum of its subgroups'.
    Extended getKwKoszt() const;
    Extended getKwZysku() const;
    // At most one group on a path keeps an amount: the others on the path are zeroed.
    void setKwKoszt(Extended x);
    void setKwZysku(Extended x);
    Extended KwKosztWlasna() const { return fKwKoszt; }
    Extended KwZyskuWlasna() const { return fKwZysku; }

    // ---- Calculation (Wermat2_Przelicz_Grupa.cpp).
    // Recalculates the group, its items (each redoing only what is stale) and all its
    // subgroups; afterwards `fPoliczona` is true.
    void Przelicz();
    // The sums with subgroups again, from the group's own sums and its subgroups' current
    // values (after a subgroup alone was recalculated).
    void LiczZPodgrupami();
    // Shows how the works-price total of the group's own items breaks into the six
    // components by the estimate's shares; the total itself never changes.
    void RozbijProcentowo(const TWartosci& udzialy);

    // A free symbol for a new group after this one, or for its first subgroup.
    std::string NowySymbol(bool jakoPodgrupa, bool zPrefiksem);

    // ---- Change entry.
    void Changed(TWermatObj* obiekt, int rodzaj, std::uint32_t maska) override;
    // The group's mark for undo copies: new at every change that passes through the group
    // and whenever its calculated state is dropped (the next calculation then rewrites its
    // items' prices without a notice). Never the same for two groups.
    std::uint64_t ZnacznikKopii() const { return fZnacznikKopii; }
    bool ZRusztowaniem() const { return fZRusztowaniem; }

    // ---- IJednOdniesWlasciciel.
    bool JestKosztorysem() const override { return false; }
    int NrWlasciciela() const override { return getIndeks(); }
    TJednOdnies* JednOdniesNadrzedne() override;
    std::vector<TJednOdnies*> JednOdniesPodrzedne() override;
    void Powiadom(TWermatObj& obj, int rodzaj, std::uint32_t maska) override;
    TJednOdnies* JednOdniesNr(int nr) override;

    // ---- Stored form.
    // `cechy`: room for the items' marks (TCechaPozycji), or nullptr.
    void Zapisz(TStream& stream, std::uint8_t* cechy = nullptr) const;
    // `cechy`: the items' marks from the record's write, or nullptr (every item is asked).
    void ZapiszBloki(TStream& stream, const std::uint8_t* cechy = nullptr) const;

private:
    TWermatNarzuty* ZrodloNarzutow(int n);
    void ZmianaNarzutow(int n, bool wlasne);
    void KasujDziedziczace(int n);
    void LiczNarzuty();
    void UstawKwote(bool koszty, Extended x);
    // Drops the calculated state and tells the estimate's next calculation.
    void KasujPoliczona();

    TWermat2& fKosztorys;
    std::string fSymbol;
    std::string fNazwa;
    std::unique_ptr<TJednOdnies> fJednOdnies;
    std::array<std::unique_ptr<TWermatNarzuty>, kNarzutow> fNarzuty;
    std::unique_ptr<TPozycje> fPozycje;
    std::unique_ptr<TWartosciGrupa> fWartosci, fWartosciPoz;
    TGrupa* fNadrzedna = nullptr;
    std::unique_ptr<TGrupyRO> fPodGrupy, fPodGrupyWsz;
    // The group list's structure count each subgroup list was filled at (stale when it moved).
    std::uint64_t fPokoleniePodGrup = 0, fPokoleniePodGrupWsz = 0;
    Extended fKwKoszt = 0;
    Extended fKwZysku = 0;
    bool fWNarzutach = false;
    bool fZRusztowaniem = false;  // an own item was a scaffolding item at the last calculation
    std::uint64_t fZnacznikKopii = NowyZnacznik();
    // Kept by the estimate's calculation (Wermat2_Przelicz_Grupy.h): the number of the
    // marks the group carries, its place in the list of marks, and its place among the top
    // groups (1-based; 0: none known).
    friend class TGrupyPrzeliczenia;
    std::uint64_t fZnakPrzeliczenia = 0;
    std::size_t fNrOznaczenia = 0;
    std::size_t fNrGlownej = 0;
};

// One step of a group symbol: an empty text becomes "1" (no Roman series after that);
// Roman numerals count on by the real rules while the series is allowed; anything else
// takes the alphanumeric increment. True when the text changed.
bool NastepnySymbolGrupy(std::string& tekst, bool& rzymskie);
// The alphanumeric increment with carries (9 -> 10, A9 -> B0, Z -> AA, z -> aa).
void NastepnyAlfanumeryczny(std::string& tekst);
// Whether the text is made of Roman letters only (either case), and its value by the real
// rules (0 for a text that is not a well-formed numeral).
bool ZnakiRzymskie(std::string_view tekst);
int RzymskaNaLiczbe(std::string_view tekst);
std::string LiczbaNaRzymska(int n, bool male);

}  // namespace lurax
