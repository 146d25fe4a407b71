// What the estimate manager needs from outside the engine, each behind a small interface
// that the program installs at start and tests replace:
//   - the online estimate store (`IWermatStore`): an estimate opened for editing stays
//     locked until its stream is freed; the adapter to the online client lives in the
//     separate library of src/engine/net, so the engine does not depend on the network;
//   - the writer and reader of whole estimates (`ISerializacjaWermata`);
//   - the assistant (`IAsystent`): whether it runs a script, so closing asks no questions;
//   - the printout elements (`IElementWydruku`, made by `IFabrykaWydrukow`): the printouts
//     come from another subsystem; the manager only drives them;
//   - the unpacking of a zipped estimate (`RozpakujLuz`).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TMemoryStream;
class TStream;
class TWermat2;

// ---- The online store.

// An estimate of the store opened for editing: its bytes and the store's lock. Freeing it
// releases the lock (deleting the estimate when asked, which wins, else restoring the
// version from before the editing when asked); a failing release never throws.
class IStrumienMagazynu {
public:
    virtual ~IStrumienMagazynu() = default;
    // The estimate's bytes as fetched (empty for a new one), at position 0.
    virtual TStream& Dane() = 0;
    // Sends the bytes under the stream's symbol; `utworz` creates the estimate when absent,
    // `kopia` keeps the replaced version as a backup (and makes the new bytes the version
    // that a restoring release goes back to). The lock stays.
    virtual void Zapisz(TStream& tresc, bool utworz, bool kopia) = 0;
    virtual void UsunPrzyZamknieciu() = 0;
    virtual void PrzywrocPrzyZamknieciu() = 0;
};

// One backup copy of an estimate in the store.
struct TKopiaWMagazynie {
    std::int32_t Numer = -1;
    std::string Opis;  // cp1250, as the store's list gives it
    std::int32_t IloscPozycji = -1;
};

class IWermatStore {
public:
    virtual ~IWermatStore() = default;
    // Opens with the lock: `utworz` makes a new empty estimate (an existing one is an error),
    // else fetches it whole (`calosc`) or only its head. The store's errors (locked by
    // someone else, no such estimate, connection) pass to the caller.
    virtual std::unique_ptr<IStrumienMagazynu> OtworzDoEdycji(const std::string& symbol, bool utworz, bool calosc) = 0;
    // Opens for editing an estimate that bytes held by the caller replace (a handed file):
    // the lock is taken with nothing fetched (the estimate made first when `istnieje` is
    // false), the stream takes the bytes over and sends them as the new version, the
    // replaced one kept as a backup. `Dane()` are then those bytes. When the sending fails,
    // an estimate made here is deleted again and the error passes on.
    virtual std::unique_ptr<IStrumienMagazynu> Zastap(const std::string& symbol, bool istnieje,
                                                      std::unique_ptr<TMemoryStream> bajty) = 0;
    virtual std::vector<TKopiaWMagazynie> ListaKopii(const std::string& symbol) = 0;
    virtual void PrzywrocKopie(const std::string& symbol, std::int32_t numer) = 0;
};

// Without an installed store every store operation raises EWermatMgr.
IWermatStore* WermatStore();
IWermatStore* UstawWermatStore(IWermatStore* store);  // returns the previous one

// ---- Whole estimates to and from streams. Until another is installed, the estimate's own
// container writer and reader.
class ISerializacjaWermata {
public:
    virtual ~ISerializacjaWermata() = default;
    virtual void Zapisz(TWermat2& kosztorys, TStream& stream) = 0;
    virtual void Wczytaj(TWermat2& kosztorys, TStream& stream) = 0;
};
ISerializacjaWermata& SerializacjaWermata();
ISerializacjaWermata* UstawSerializacjeWermata(ISerializacjaWermata* s);  // nullptr: the default
bool SerializacjaDomyslna();                                              // no other installed

// ---- The assistant.
class IAsystent {
public:
    virtual ~IAsystent() = default;
    // True while a script runs; with an id, only when the running script has that id.
    virtual bool SkryptAktywny(const std::string& id) = 0;
    // Shows a page of the running script (the estimate window moves its tutorial on).
    virtual void PokazKrok(const std::string& strona) = 0;
};
// The assistant when it exists (nullptr otherwise); the shell installs it when it makes it.
IAsystent* GetAssist();
void UstawAsystenta(IAsystent* asystent);
inline bool AssistExists() { return GetAssist() != nullptr; }

// ---- Printout elements.

class TStronaWydruku;  // one recorded page (the printouts' own type)
// The catalogue data sets some elements read. The engine only hands them on; the printouts,
// which sit above the catalogues, use them.
class TZbWyk;
class TZbNorma;

class IElementWydruku {
public:
    using TPostep = std::function<void(IElementWydruku& element, bool drukowanie, int postep)>;
    using TNowaStrona = std::function<void(TStronaWydruku* strona)>;
    virtual ~IElementWydruku() = default;
    // Given before each printing: the estimate, the two callbacks, and the catalogue list
    // and norm data set for the elements that read them (nullptr for the others).
    virtual void Ustaw(TWermat2& kosztorys, TPostep postep, TNowaStrona nowaStrona, TZbWyk* zbiorWyk,
                       TZbNorma* zbiorNorma) = 0;
    virtual void Przygotuj() = 0;   // builds the document from the data
    virtual void UstawStyle() = 0;  // defines the styles from the print parameters
    virtual void Odtworz() = 0;     // plays the pages through the new-page callback
    // The number the element's first page carries: the elements of one run are numbered on,
    // as the printout file that joins them numbers them.
    virtual void UstawPierwszaStrone(int) {}
    virtual void Przerwij() = 0;  // asks preparing or playing to stop at its next check
    // The investor-materials element found nothing to list.
    virtual bool BrakDanych() const { return false; }
};

// A printout made of several elements, saved as one printout file.
class IWydrukZbiorczy {
public:
    virtual ~IWydrukZbiorczy() = default;
    virtual void DodajStyle(IElementWydruku& element) = 0;
    virtual void DolaczTekst(IElementWydruku& element, const std::string& tytul) = 0;
    virtual void ZapiszDoPliku(const std::string& plik) = 0;
    // Empties the document without freeing the lines appended from the elements.
    virtual void Oproznij() = 0;
};

class IFabrykaWydrukow {
public:
    virtual ~IFabrykaWydrukow() = default;
    // Element 1..11; nullptr when the kind is not available.
    virtual std::unique_ptr<IElementWydruku> UtworzElement(int element) = 0;
    virtual std::unique_ptr<IWydrukZbiorczy> UtworzWydruk() = 0;
};
// Without a factory a manager has no elements: printing plays nothing.
IFabrykaWydrukow* FabrykaWydrukow();
void UstawFabrykeWydrukow(IFabrykaWydrukow* fabryka);

// ---- Zipped estimates (".luz"). Reads the archive's one estimate file; `nazwa` receives
// the entry's base name. Installed by the library that carries the zip reader.
inline std::function<std::string(const std::string& plik, std::string& nazwa)> RozpakujLuz;

}  // namespace lurax
