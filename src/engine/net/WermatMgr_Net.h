// The estimate's services that need the online client and the zip reader: the store
// adapters over `TNetLurMemStream` (the manager's locked store and the document's store by
// symbol) and the unpacking of zipped estimates (".luz"). `ZainstalujWermatMgrNet` installs
// them for the program (the shell calls it at start).
// Main thread only.
#pragma once

#include "engine/Wermat2_Pliki.h"
#include "engine/WermatLimity.h"
#include "engine/WermatMgr_Uslugi.h"

#include <cstdint>
#include <string>

namespace lurax {

class TWermatStoreNet final : public IWermatStore {
public:
    std::unique_ptr<IStrumienMagazynu> OtworzDoEdycji(const std::string& symbol, bool utworz, bool calosc) override;
    std::unique_ptr<IStrumienMagazynu> Zastap(const std::string& symbol, bool istnieje,
                                              std::unique_ptr<TMemoryStream> bajty) override;
    std::vector<TKopiaWMagazynie> ListaKopii(const std::string& symbol) override;
    void PrzywrocKopie(const std::string& symbol, std::int32_t numer) override;
};

// The document's store by symbol (reading, saving, existence, deletion, lock state) over
// the online store; a read never locks.
class TMagazynKosztorysowNet final : public IMagazynKosztorysow {
public:
    void Otworz(const std::string& symbol, bool calosc, TPamiecKontenera& cel) override;
    void Zapisz(const std::string& symbol, TPamiecKontenera& tresc, bool kopia) override;
    bool Istnieje(const std::string& symbol) override;
    void Usun(const std::string& symbol, int kopie) override;
    bool Zablokowany(const std::string& symbol) override;
};

// Reads the one estimate of a ".luz" archive. Entry names are reduced to their base names;
// the archive must hold exactly one entry, a ".lur" file named by a valid 8-character
// symbol, unpacking to at most `maxRozmiar` bytes. Anything else raises EWermatMgr
// "Nieprawidłowa zawartość pliku .luz\r" with the entry's name (or the file's for an
// archive that cannot be read).
std::string RozpakujPlikLuz(const std::string& plik, std::string& nazwa,
                            std::int64_t maxRozmiar = kMaxRozmiarKosztorysu);

void ZainstalujWermatMgrNet();

}  // namespace lurax
