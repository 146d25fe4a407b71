// Moving an estimate's container between the estimate and the online store or a local file.
#include "engine/Wermat2_Pliki.h"

#include "core/BufStream.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace lurax {
namespace {

IMagazynKosztorysow* gMagazyn = nullptr;

IMagazynKosztorysow& Magazyn() {
    if (!gMagazyn) throw EWermatError("Brak połączenia z magazynem kosztorysów"_cp);
    return *gMagazyn;
}

std::string NazwaTymczasowa(const std::string& plik) {
    return plik + ".~" + std::to_string(static_cast<long>(::getpid())) + ".tmp";
}

// Makes the rename itself durable; a folder that cannot be synchronised is no error of the
// save (the data are on disk already).
void SynchronizujFolder(const std::string& plik) {
    std::filesystem::path folder = std::filesystem::path(plik).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

IMagazynKosztorysow* MagazynKosztorysow() { return gMagazyn; }

IMagazynKosztorysow* UstawMagazynKosztorysow(IMagazynKosztorysow* magazyn) {
    IMagazynKosztorysow* poprzedni = gMagazyn;
    gMagazyn = magazyn;
    return poprzedni;
}

// ---- The estimate's operations

void TWermat2::Wczytaj(const std::string& symbol) { WczytajZSieci(symbol, true); }

void TWermat2::Zapisz(const std::string& symbol) { ZapiszDoSieci(symbol, true); }

void TWermat2::WczytajZSieci(const std::string& symbol, bool calosc) {
    TPamiecKontenera strumien;
    Magazyn().Otworz(symbol, calosc, strumien);
    strumien.SetPosition(0);
    if (calosc) WczytajStrumien(strumien);
    else WczytajNaglowekKosztorysu(strumien);
}

void TWermat2::ZapiszDoSieci(const std::string& symbol, bool kopia) {
    IMagazynKosztorysow& magazyn = Magazyn();
    TPamiecKontenera strumien;
    ZapiszStrumien(strumien);
    magazyn.Zapisz(symbol, strumien, kopia);
}

void TWermat2::WczytajZPliku(const std::string& plik, bool calosc) {
    TBufFileStream strumien(plik);
    if (calosc) WczytajStrumien(strumien);
    else WczytajNaglowekKosztorysu(strumien);
}

void TWermat2::ZapiszDoPliku(const std::string& plik) {
    // The container is put together in memory (the writer patches offsets as it goes) and
    // reaches the disk in one write through a temporary file in the same folder, renamed
    // over the old file only once it is complete and flushed.
    TPamiecKontenera tresc;
    ZapiszStrumien(tresc);
    const std::string tymczasowy = NazwaTymczasowa(plik);
    try {
        {
            TFileStream plikTymczasowy(tymczasowy, fmCreate);
            tresc.SaveToStream(plikTymczasowy);
            plikTymczasowy.FlushBuffers();
        }
        if (std::rename(tymczasowy.c_str(), plik.c_str()) != 0)
            throw EFCreateError(FileErrorMessage("Cannot create file %s", plik));
    } catch (...) {
        std::remove(tymczasowy.c_str());
        throw;
    }
    SynchronizujFolder(plik);
}

bool TWermat2::IstniejeWSieci(const std::string& symbol) { return Magazyn().Istnieje(symbol); }

void TWermat2::UsunZSieci(const std::string& symbol, bool wszystkie) { Magazyn().Usun(symbol, wszystkie ? 0 : 2); }

bool TWermat2::ZablokowanyWSieci(const std::string& symbol) { return Magazyn().Zablokowany(symbol); }

void TWermat2::KopiujPlikDoSieci(const std::string& plik, const std::string& symbol) {
    auto k = std::make_unique<TWermat2>(symbol);
    k->WczytajZPliku(plik, true);
    k->ZapiszDoSieci(symbol, true);
}

void TWermat2::KopiujZSieciDoPliku(const std::string& symbol, const std::string& plik) {
    auto k = std::make_unique<TWermat2>(symbol);
    k->WczytajZSieci(symbol, true);
    k->ZapiszDoPliku(plik);
}

// ---- TMagazynWPamieci

void TMagazynWPamieci::Otworz(const std::string& symbol, bool, TPamiecKontenera& cel) {
    auto it = fKosztorysy.find(symbol);
    if (it == fKosztorysy.end()) throw EWermatError("Kosztorys " + symbol + " nie istnieje");
    cel.Clear();
    cel.WriteBuffer(it->second.data(), static_cast<std::int64_t>(it->second.size()));
    cel.SetPosition(0);
}

void TMagazynWPamieci::Zapisz(const std::string& symbol, TPamiecKontenera& tresc, bool kopia) {
    auto it = fKosztorysy.find(symbol);
    if (kopia && it != fKosztorysy.end()) fKopie.emplace(symbol, it->second);
    fKosztorysy[symbol].assign(tresc.Memory(), tresc.Memory() + tresc.Size());
}

void TMagazynWPamieci::Usun(const std::string& symbol, int kopie) {
    fKosztorysy.erase(symbol);
    if (kopie == 0) fKopie.erase(symbol);
}

void TMagazynWPamieci::Zablokuj(const std::string& symbol, bool blokada) {
    if (blokada) fBlokady.insert(symbol);
    else fBlokady.erase(symbol);
}

std::string TMagazynWPamieci::Tresc(const std::string& symbol) const {
    auto it = fKosztorysy.find(symbol);
    return it == fKosztorysy.end() ? std::string() : it->second;
}

int TMagazynWPamieci::LiczbaKopii(const std::string& symbol) const { return static_cast<int>(fKopie.count(symbol)); }

}  // namespace lurax
