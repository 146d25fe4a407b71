/*
 * Builds, empties and frees an estimate's root object, copies settings between estimates and
 * answers for the lists derived from its groups. The setters store a value or an owned copy and
 * report it through `Changed` with a kind of change and a mask; many return early when nothing
 * differs, so repeated assignments stay silent. The flat item list and the top-group list are
 * caches built on first request, and `Clear` and the destructor drop them before the objects they
 * point to. Copying between estimates goes through the same setters inside one update scope, in an
 * order that matters, because some setters reset fields that others fill.
 */
#include "engine/Wermat2.h"

#include "core/CpLiteral.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <cstdio>

namespace lurax {

// Needs all three at once: the pool in use, the estimate being emptied (`Clear` and the destructor
// raise `fCzyszczenie`) and no deferred uses.
bool TWermat2::BlokiBezWizyt() const { return pula::Czynna() && fCzyszczenie && !fOdroczoneUzycia; }

TLicznikiModelu* LicznikiKosztorysu(TWermat2& kosztorys) { return kosztorys.Liczniki(); }

// The parts receive `this` while the estimate is still being built, so their constructors may keep
// the pointer but must not rely on members declared later. A malformed symbol makes `setSymbol`
// throw out of here; the parts already made are then freed, but the destructor does not run.
TWermat2::TWermat2(const std::string& symbol)
    : fNazwy(std::make_unique<TNazwyKoszt>(this)),
      fJednOdnies(std::make_unique<TJednOdnies>(*this)),
      fHistZmian(std::make_unique<THistZmian>()),
      fPoziomyCenT(std::make_unique<TPoziomyCenT>(this)),
      fPoziomyCenI(std::make_unique<TPoziomyCenI>(this)),
      fParamWydruku(std::make_unique<TParamWydruku>(this)),
      fSzablony(std::make_unique<TWermatSzablony>(this)),
      fOkresyRozl(std::make_unique<TOkresyRozl>(*this)),
      fGrupy(std::make_unique<TGrupy>(*this)),
      fSrodki(std::make_unique<TSrodki>(*this)),
      fWartosci(std::make_unique<TWartosciKosztorys>()) {
    // The symbol survives the `Clear` that follows, which resets kind, modes and precision but
    // leaves `fSymbol` alone.
    if (!symbol.empty()) setSymbol(symbol);
    Clear();
}

TWermat2::~TWermat2() {
    // Only frees, unlike a clear, which sets up what an empty estimate holds (a session with
    // the user's name and the clock, the program's default printout texts): a replaced
    // estimate may go on a thread of its own (WermatMgr_Zwalnianie.h), where those must not
    // be read. Deleting the groups releases their items' resource uses unlinked (the whole
    // estimate goes); resources left without uses go with their list.
    BeginUpdate();
    // Raised before anything is removed, so that code running during the removal can tell it from
    // an ordinary edit through `BlokiBezWizyt`.
    fCzyszczenie = true;
    // The problem list and both caches hold bare pointers to groups, items and other objects, so
    // they go before those objects do.
    fBledy.reset();
    fPozycje.reset();
    fGrupyGlowne.reset();
    fGrupyPrzeliczenia.Wez();
    try {
        fGrupy->Clear();
        fSrodki->Clear();
    } catch (...) {
        // Nothing leaves a destructor; the lists below free what is left.
    }
    fSkladowe.reset();
    fNazwy.reset();
    fHistZmian.reset();
    fPoziomyCenT.reset();
    fPoziomyCenI.reset();
    fParamWydruku.reset();
    fSzablony.reset();
    fOkresyRozl.reset();
    // Dropped a second time because `getPozycje` and `getGrupyGlowne` rebuild on demand: a request
    // made during the clearing above would have left a new list of dying objects. Resetting an
    // empty pointer costs nothing.
    fPozycje.reset();
    fGrupyGlowne.reset();
    // Every group goes: none needs to leave the marks one by one.
    fGrupyPrzeliczenia.Wez();
    // Groups go ahead of resources, since their items hold uses of the resources.
    fGrupy.reset();
    fSrodki.reset();
    fJednOdnies.reset();
    // The freed objects wait for the next estimate: in address order if they were scrambled.
    pula::Uporzadkuj();
}

// Leaves an empty offer-type estimate with default settings, reusable under its old symbol. An
// exception during the emptying is passed on, and the plain fields after the block then keep their
// old values.
void TWermat2::Clear() {
    Uszkodzony = false;
    ++fZmianyPozaGrupamiKopii;
    {
        // The inner block closes this update scope before the pool is put in order and the plain
        // fields are reset.
        TWermatUpdate update(*this);
        fCzyszczenie = true;
        try {
            KasujBledy();
            // Deleting the groups releases their items' resource uses; resources without uses
            // leave their list, which is emptied as well in case any is left.
            fOkresyRozl->Clear();
            fPozycje.reset();
            fGrupyGlowne.reset();
            fGrupyPrzeliczenia.Wez();
            fGrupy->Clear();
            fGrupy->KasujPozycje();
            fSrodki->Clear();
            fNazwy->Wyczysc();
            fPoziomyCenT->Wyczysc();
            fPoziomyCenI->Wyczysc();
            fParamWydruku->Domyslne();
            fSzablony->Wyczysc();
            fHistZmian->Wyczysc();
            // An emptied history gets a new session at once, so a cleared estimate does not start
            // without one.
            fHistZmian->Nowa();
        } catch (...) {
            // Lowered on failure too; otherwise `BlokiBezWizyt` could go on taking the estimate
            // for one being emptied.
            fCzyszczenie = false;
            throw;
        }
        fCzyszczenie = false;
    }
    // The freed objects wait for the next estimate: in address order if they were scrambled.
    pula::Uporzadkuj();
    // From here the fields are written directly instead of through their setters, so these resets
    // report no change of their own.
    fPoliczony = false;
    IloscGrupNaglowek = IloscPozycjiNaglowek = 0;
    fTrybPrzegladania = false;
    fFlagi = 0;
    fTrybPrzedmiar = false;
    fTypKosztorysu = kOfertowy;
    BajtZapisany = 0;
    fBezZaokraglen = false;
    // The same 3 and 2 that `setTypJednostek` restores: decimals of the item quantity and of the
    // item unit price, after the unit type in entry 0.
    fDokladnosc[0] = 1;
    fDokladnosc[1] = 3;
    fDokladnosc[2] = 2;
}

// ---- Copies between estimates

void TWermat2::KopiujUstawienia(const TWermat2& z, bool zPoziomami) {
    // One scope spans all the setters, so the copy counts as a single update.
    TWermatUpdate update(*this);
    setFlagi(kFlagaATH, z.getFlagi(kFlagaATH));
    setTrybPrzedmiar(z.fTrybPrzedmiar);
    setTypKosztorysu(z.fTypKosztorysu);
    setBezZaokraglen(z.fBezZaokraglen);
    // Must come before the two precisions, because a change of unit type puts them back to 3 and
    // 2. With a source of type 0 and precision 4 copied onto type 1, the reverse order would end
    // with 3 instead of 4.
    setTypJednostek(z.getTypJednostek());
    setDokladnosc(1, z.getDokladnosc(1));
    setDokladnosc(2, z.getDokladnosc(2));
    fJednOdnies->Kopiuj(*z.fJednOdnies, false);
    setNazwy(*z.fNazwy);
    if (zPoziomami) {
        setPoziomyCenT(*z.fPoziomyCenT);
        setPoziomyCenI(*z.fPoziomyCenI);
    }
    // Follows the mode and the kind for two reasons: their setters zero `KalkTypWydr`, and
    // `setParamWydruku` fits that type to this estimate as it stands at the call.
    setParamWydruku(*z.fParamWydruku);
    setSzablony(*z.fSzablony);
}

// Takes only what decides kind, rounding and price levels; names, flags, reference units, print
// parameters and templates stay. The target's `KalkTypWydr` still drops to 0 if its mode or kind
// changes.
void TWermat2::KopiujTypICeny(const TWermat2& z) {
    TWermatUpdate update(*this);
    setTrybPrzedmiar(z.fTrybPrzedmiar);
    setTypKosztorysu(z.fTypKosztorysu);
    setBezZaokraglen(z.fBezZaokraglen);
    setTypJednostek(z.getTypJednostek());
    setDokladnosc(1, z.getDokladnosc(1));
    setDokladnosc(2, z.getDokladnosc(2));
    setPoziomyCenT(*z.fPoziomyCenT);
    setPoziomyCenI(*z.fPoziomyCenI);
}

void TWermat2::UsunCeny() {
    TWermatUpdate update(*this);
    for (TPoziomyCen* p : {fPoziomyCenT.get(), fPoziomyCenI.get()}) {
        // A level set without this state is left as it is and reports no change.
        if (!p->getStan(TPoziomyCen::kBylyUstalone)) continue;
        p->UstawPuste();
        Changed(p, kZmianaTypu, kMaskaEl1do8);
    }
    // Every resource loses its prices before the merge below, which therefore compares variants in
    // their final state.
    for (int i = 1; i <= fSrodki->GetCount(); ++i) fSrodki->SrodekBaza(i)->UsunCeny();
    // Variants that became equal merge.
    fSrodki->ScalWszystkie();
    for (int i = 1; i <= fGrupy->GetCount(); ++i) {
        TGrupaBaza* g = fGrupy->GrupaBaza(i);
        // `fGrupy` holds subgroups as well as top groups, so the loop reaches each directly; the
        // argument is true only for a group without a parent.
        g->UsunCeny(g->NadrzednaBaza() == nullptr);
    }
}

// ---- Setters

void TWermat2::setSymbol(const std::string& symbol) {
    // Compared in the stored form without dashes; `getSymbol` puts the dashes back and
    // `setSymbolZKreskami` strips them.
    if (symbol == fSymbol) return;
    // The check precedes the assignment, so a rejected symbol leaves the old one in place.
    if (!SymbKosPoprawny(symbol)) {
        const std::string komunikat = "Nieprawidłowy symbol kosztorysu: \""_cp + SymbKosZKreskami(symbol) + "\"";
        throw EWermatError(komunikat);
    }
    fSymbol = symbol;
    Changed(this, kZmianaTekstow, kMaskaEl1do8);
}

void TWermat2::setSymbolZKreskami(const std::string& tekst) { setSymbol(SymbKosBezKresek(tekst)); }

bool TWermat2::getFlagi(int n) const { return n >= 1 && n <= 8 && (fFlagi >> (n - 1)) & 1; }

void TWermat2::setFlagi(int n, bool wartosc) {
    if (n < 1 || n > 8 || getFlagi(n) == wartosc) return;
    const auto bit = static_cast<std::uint8_t>(1u << (n - 1));
    fFlagi = wartosc ? (fFlagi | bit) : (fFlagi & ~bit);
    Changed(this, kZmianaTekstow, kMaskaBrak);
}

void TWermat2::setNazwy(const TNazwyKoszt& nazwy) {
    if (fNazwy->Rowne(nazwy)) return;
    // The previous object is destroyed here, so a reference to the names taken earlier must not be
    // used afterwards.
    fNazwy = TNazwyKoszt::CreateKopia(this, nazwy);
    Changed(fNazwy.get(), kZmianaTekstow, kMaskaEl1do8);
}

void TWermat2::ZastapPoziomy(std::unique_ptr<TPoziomyCen>& moje, const TPoziomyCen& nowe) {
    std::unique_ptr<TPoziomyCen> kopia;
    if (moje->JestT()) kopia = std::make_unique<TPoziomyCenT>(this);
    else kopia = std::make_unique<TPoziomyCenI>(this);
    kopia->Assign(nowe);
    // Marks the differences against the old set, hence before the move that destroys it.
    kopia->OznaczRoznice(*moje);
    moje = std::move(kopia);
    // The copy has already taken the slot; only the report depends on the marks.
    if (moje->getZmienione(8)) Changed(moje.get(), kZmianaTypu, kMaskaEl1do8);
}

void TWermat2::setPoziomyCenT(const TPoziomyCen& poziomy) { ZastapPoziomy(fPoziomyCenT, poziomy); }
void TWermat2::setPoziomyCenI(const TPoziomyCen& poziomy) { ZastapPoziomy(fPoziomyCenI, poziomy); }

TPoziomyCen& TWermat2::getPoziomyCen() const { return JestT() ? *fPoziomyCenT : *fPoziomyCenI; }

void TWermat2::setParamWydruku(const TParamWydruku& parametry) {
    auto kopia = TParamWydruku::CreateKopia(this, parametry);
    // The source's calculation printout type may not suit this estimate, so it is fitted to this
    // one's state and to the source's raw `kOpcjaSlepy` option.
    kopia->KalkTypWydr = TParamWydruku::DopasujKalkTyp(parametry.KalkTypWydr, this,
                                                       parametry.getOpcjaSurowa(TParamWydruku::kOpcjaSlepy));
    // Without differences the copy is discarded and the present object, with references to it,
    // stays valid.
    if (!kopia->OznaczZmiany(*fParamWydruku)) return;
    fParamWydruku = std::move(kopia);
    Changed(fParamWydruku.get(), fParamWydruku->ZmianaWart ? kZmianaWartosci : kZmianaTekstow, kMaskaBrak);
}

// Makes no comparison, unlike `setNazwy`: even equal templates replace the object and report a
// change.
void TWermat2::setSzablony(const TWermatSzablony& szablony) {
    fSzablony = TWermatSzablony::CreateKopia(this, szablony);
    Changed(fSzablony.get(), kZmianaTekstow, kMaskaBez7);
}

void TWermat2::setTrybPrzedmiar(bool wartosc) {
    if (wartosc == fTrybPrzedmiar) return;
    fTrybPrzedmiar = wartosc;
    // The printout type chosen under the old mode is dropped, so set the mode before assigning
    // print parameters.
    fParamWydruku->KalkTypWydr = 0;
    Changed(this, kZmianaTypu, kMaskaWszystkie);
}

void TWermat2::setTypKosztorysu(std::uint8_t typ) {
    if (typ == fTypKosztorysu) return;
    fTypKosztorysu = typ;
    fParamWydruku->KalkTypWydr = 0;
    Changed(this, kZmianaTypu, kMaskaWszystkie);
}

void TWermat2::setOfertowy(bool wartosc) { setTypKosztorysu(wartosc ? kOfertowy : kInwestorski); }

void TWermat2::setBezZaokraglen(bool wartosc) {
    if (wartosc == fBezZaokraglen) return;
    fBezZaokraglen = wartosc;
    Changed(this, kZmianaZaokraglen, kMaskaEl1do8);
}

void TWermat2::setTypJednostek(std::uint8_t wartosc) {
    // Returning here also protects custom precisions, which any real change of type overwrites.
    if (wartosc == fDokladnosc[0]) return;
    fDokladnosc[0] = wartosc;
    fDokladnosc[1] = 3;
    fDokladnosc[2] = 2;
    Changed(this, kZmianaZaokraglen, kMaskaEl1do8);
}

std::uint8_t TWermat2::getDokladnosc(int n) const { return n >= 0 && n <= 4 ? fDokladnosc[n] : 0; }

void TWermat2::setDokladnosc(int n, std::uint8_t wartosc) {
    // Entry 0 is the unit type; writing it here, unlike through `setTypJednostek`, leaves the
    // decimals as they are.
    if (n < 0 || n > 4 || fDokladnosc[n] == wartosc) return;
    fDokladnosc[n] = wartosc;
    Changed(this, kZmianaZaokraglen, kMaskaEl1do8);
}

// ---- Accessors

std::string TWermat2::getSymbol() const { return SymbKosZKreskami(fSymbol); }

std::string TWermat2::getSymbolOkres() const {
    if (!fOkresyRozl->Aktywne()) return getSymbol();
    return getSymbol() + "  -  " + fOkresyRozl->getNazwaAktualnego();
}

// Items are numbered through all groups in order: groups of 2, 0 and 3 items give places 1 to 5.
// The list is filled locally and stored only when complete, so an exception midway leaves no
// partial cache.
TPozycjeRO& TWermat2::getPozycje() {
    if (!fPozycje) {
        auto lista = std::make_unique<TPozycjeRO>();
        for (int g = 1; g <= fGrupy->GetCount(); ++g) {
            TPozycjeX& pozycje = fGrupy->GrupaBaza(g)->ListaPozycji();
            for (int i = 1; i <= pozycje.GetCount(); ++i) lista->Add(pozycje.GetItem(i));
        }
        fPozycje = std::move(lista);
    }
    return *fPozycje;
}

TGrupyRO& TWermat2::getGrupyGlowne() {
    if (!fGrupyGlowne) {
        auto lista = std::make_unique<TGrupyRO>();
        for (int g = 1; g <= fGrupy->GetCount(); ++g)
            if (fGrupy->GrupaBaza(g)->NadrzednaBaza() == nullptr) lista->Add(fGrupy->GetItem(g));
        fGrupyGlowne = std::move(lista);
        // Rises with each rebuild and not on a cached answer, so a remembered number shows whether
        // the list has been remade since.
        ++fPokolenieGlownych;
    }
    return *fGrupyGlowne;
}

bool TWermat2::BrakPozycji() { return getPozycje().GetCount() == 0; }

std::vector<TWermat2::TKosztorysSkladowy>& TWermat2::getKosztorysySkladowe() {
    if (!fSkladowe) fSkladowe = std::make_unique<std::vector<TKosztorysSkladowy>>();
    return *fSkladowe;
}

// ---- Reference units

std::vector<TJednOdnies*> TWermat2::JednOdniesPodrzedne() {
    // The pointers belong to the top groups and last only as long as those do.
    std::vector<TJednOdnies*> wynik;
    TGrupyRO& glowne = getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i) wynik.push_back(&glowne.GrupaBaza(i)->JednOdniesGrupy());
    return wynik;
}

void TWermat2::Powiadom(TWermatObj& obj, int rodzaj, std::uint32_t maska) {
    TWermatUpdate update(*this);
    Changed(&obj, rodzaj, maska);
}

TJednOdnies* TWermat2::JednOdniesNr(int nr) {
    // Zero or less means the estimate's own units; 1 up to the group count indexes all groups,
    // subgroups included, and anything above gives null.
    if (nr <= 0) return fJednOdnies.get();
    return nr <= fGrupy->GetCount() ? &fGrupy->GrupaBaza(nr)->JednOdniesGrupy() : nullptr;
}

// ---- Dump

void TWermat2::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    auto linia = [&](const std::string& t) { callback(node, t, nullptr); };
    linia(OpisPolaBool("fZmieniony", fZmieniony));
    linia(OpisPolaBool("fPoliczony", fPoliczony));
    linia(OpisPolaHex("fFlagi", &fFlagi, 1));
    linia(OpisPolaBool("Nowy", getFlagi(kFlagaNowy)));
    linia(OpisPolaBool("PokazPC", getFlagi(kFlagaPokazPC)));
    linia(OpisPolaBool("KonwZDOSa", getFlagi(kFlagaKonwZDOSa)));
    linia(OpisPolaNapis("Symbol", getSymbol()));
    linia(OpisPolaBool("TrybPrzedmiar", fTrybPrzedmiar));
    std::string typ;
    // An unknown kind leaves `typ` untouched, so the dump shows an empty text for it.
    NazwaTypuKosztorysu(fTypKosztorysu, typ);
    linia(OpisPolaStr("TypKosztorysu", typ));
    linia(OpisPolaBool("BezZaokraglen", fBezZaokraglen));
    linia(OpisPolaHex("TypJednostek", &fDokladnosc[0], 1));
    linia(OpisPolaInt("DoklIloscPoz", fDokladnosc[1]));
    linia(OpisPolaInt("DoklCenaJPoz", fDokladnosc[2]));
    callback(node, "HistZmian", fHistZmian.get());
    callback(node, "JednOdnies", fJednOdnies.get());
    callback(node, "Nazwy", fNazwy.get());
    callback(node, "PoziomyCenT", fPoziomyCenT.get());
    callback(node, "PoziomyCenI", fPoziomyCenI.get());
    callback(node, "ParamWydruku", fParamWydruku.get());
    callback(node, OpisListy("Grupy", fGrupy.get()), fGrupy.get());
    callback(node, OpisListy("Srodki", fSrodki.get()), fSrodki.get());
}

}  // namespace lurax
