// A price service client over items held in memory: it answers queries and reads price
// files as the outside client does (codes 0, 4 and failures with their text and level), for
// the gallery and as the base of the tests' clients. Texts are cp1250.
// Threads: one query at a time, from any one thread; filled before use.
#pragma once

#include "prices/IcbComm.h"
#include "prices/IcbRMS.h"

#include "core/CpLiteral.h"

#include <map>
#include <string>
#include <vector>

namespace lurax {

class TIcbCommPamiec : public IIcbComm {
public:
    struct TElement {
        TMyIcbRMS Rms;
        bool Material = true;
    };
    struct TPlik {
        float Wersja = 3.0f;
        int Dostawcy = 0;
        std::vector<TMyIcbRMS> Elementy;
    };

    // The database (folder or server) and the price files by path.
    std::vector<TElement> Baza;
    std::map<std::string, TPlik> Pliki;
    // The text and level of the last failure.
    std::string TekstBledu = "Błąd klienta"_cp;
    int PoziomBledu = 2;

    // What the program asked (for the tests): the calls in order, the last query and login.
    std::vector<std::string> Wywolania;
    TIcbRekordZapytania OstatnieZapytanie;
    TIcbRekordLogowania OstatnieLogowanie;

    int InitDbDLL(int tryb, const std::string& zrodlo, int polaczenie, int limit) override;
    void ExitDbDLL() override;
    void GetDbDllError(std::string& tekst, int& poziom) override;
    int ICBSetIcbPath(const std::string& zrodlo) override;
    void ICBSetLogin(const TIcbRekordLogowania& rekord) override;
    int ICBRMSOpenQuery(int polaczenie, const TIcbRekordZapytania& zapytanie, int& znalezione,
                        std::stop_token stop) override;
    int ICBRMSReadQuery(TIcbRekordElementu& element, TIcbRekordDostawcy& dostawca) override;
    void ICBRMSCloseQuery() override;
    float FormatPlikuBazaCenIcb(const std::string& plik, std::int32_t& komorka) override;
    bool IcbOpen(const std::string& plik, float wersja) override;
    std::int16_t IcbDostawcaReadNext(TIcbRekordDostawcy& dostawca, bool& koniec) override;
    std::int16_t IcbElRmsReadNext(TIcbRekordElementu& element, bool& koniec) override;
    void IcbClose() override;
    void Posprzataj() override;

    // Whether an item answers a query record.
    static bool Pasuje(const TElement& e, const TIcbRekordZapytania& zapytanie);

protected:
    std::vector<const TElement*> wynik_;
    std::size_t czytany_ = 0;
    const TPlik* plik_ = nullptr;
    int dostawca_ = 0;
    std::size_t element_ = 0;
};

}  // namespace lurax
