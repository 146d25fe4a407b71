// Moving an estimate's container between the estimate and the online store or a local file.
#include "engine/Wermat2_Pliki.h"

#include "core/BufStream.h"
#include "core/CpLiteral.h"
#include "core/ZapisPliku.h"
#include "engine/Wermat2.h"

#include <memory>

namespace lurax {
namespace {

IMagazynKosztorysow* gMagazyn = nullptr;

IMagazynKosztorysow& Magazyn() {
    if (!gMagazyn) throw EWermatError("Brak połączenia z magazynem kosztorysów"_cp);
    return *gMagazyn;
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
    strumien.Rezerwuj(fRozmiarKontenera);
    ZapiszStrumien(strumien);
    magazyn.Zapisz(symbol, strumien, kopia);
}

void TWermat2::WczytajZPliku(const std::string& plik, bool calosc) {
    if (calosc) {
        // A whole read walks every byte: one read of the file, then the reader works in memory.
        TPlikWPamieci strumien(plik);
        WczytajStrumien(strumien);
        return;
    }
    // The head is a few blocks at the start and at the tagged section.
    TBufFileStream strumien(plik);
    WczytajNaglowekKosztorysu(strumien);
}

void TWermat2::ZapiszDoPliku(const std::string& plik) {
    // The container is put together in memory (the writer patches offsets as it goes) and
    // reaches the disk in one write, never over the old file until it is complete.
    TPamiecKontenera tresc;
    tresc.Rezerwuj(fRozmiarKontenera);
    ZapiszStrumien(tresc);
    ZapiszPrzezTymczasowy(plik, [&tresc](TStream& s) { tresc.SaveToStream(s); });
}

bool TWermat2::IstniejeWSieci(const std::string& symbol) { return Magazyn().Istnieje(symbol); }

void TWermat2::UsunZSieci(const std::string& symbol, bool wszystkie) { Magazyn().Usun(symbol, wszystkie ? 0 : 2); }

bool TWermat2::ZablokowanyWSieci(const std::string& symbol) { return Magazyn().Zablokowany(symbol); }

void TWermat2::KopiujPlikDoSieci(const std::string& plik, const std::string& symbol) {
    auto k = std::make_unique<TWermat2>(symbol);
    k->WczytajZPliku(plik, true);
    k->ZapiszDoSieci(symbol, true);
}

bool TWermat2::ZapiszKontenerBezZmian(TPamiecKontenera& tresc, const std::string& symbol) {
    IMagazynKosztorysow& magazyn = Magazyn();
    tresc.SetPosition(0);
    // Reading and writing a current container again would cost many times the copy and add
    // nothing but an empty editing period of the copying.
    const bool aktualny = KontenerAktualny(tresc);
    tresc.SetPosition(0);
    if (aktualny) magazyn.Zapisz(symbol, tresc, true);
    return aktualny;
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
