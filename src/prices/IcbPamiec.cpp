/*
 * Plays the price client from memory: Baza answers queries and Pliki stands for price files.
 * ICBRMSOpenQuery collects pointers to the items that Pasuje accepts, and each ICBRMSReadQuery
 * copies out the next one until the query is closed. IcbOpen selects a file and resets separate
 * counters for its suppliers and elements. The results and the open file are pointers into Baza
 * and Pliki, so what they point to must stay in place until closing. Opening, closing and login
 * calls are logged in Wywolania; reads are not.
 */
#include "prices/IcbPamiec.h"

#include "core/ext_Kody.h"

namespace lurax {

namespace Z = PolaZapytania;

int TIcbCommPamiec::InitDbDLL(int tryb, const std::string& zrodlo, int, int) {
    Wywolania.push_back("InitDbDLL(" + std::to_string(tryb) + "," + zrodlo + ")");
    return 0;
}

void TIcbCommPamiec::ExitDbDLL() { Wywolania.push_back("ExitDbDLL"); }

void TIcbCommPamiec::GetDbDllError(std::string& tekst, int& poziom) {
    tekst = TekstBledu;
    poziom = PoziomBledu;
}

int TIcbCommPamiec::ICBSetIcbPath(const std::string& zrodlo) {
    Wywolania.push_back("ICBSetIcbPath(" + zrodlo + ")");
    return 0;
}

void TIcbCommPamiec::ICBSetLogin(const TIcbRekordLogowania& rekord) {
    // The record holds the password: it is kept for the tests, never written anywhere.
    Wywolania.push_back("ICBSetLogin");
    OstatnieLogowanie = rekord;
}

bool TIcbCommPamiec::Pasuje(const TElement& e, const TIcbRekordZapytania& q) {
    // The kind must agree both ways: 'M' matches materials alone, and another byte matches the
    // rest.
    if ((q.Bajty[Z::Rodzaj] == 'M') != e.Material) return false;
    std::string nazwa = q.Tekst(Z::Nazwa.Od, Z::Nazwa.Rozmiar);
    // One leading '*' is dropped, since the name is searched for anywhere in the item's name:
    // "*rura" and "rura" find the same items.
    if (!nazwa.empty() && nazwa[0] == '*') nazwa.erase(0, 1);
    if (!nazwa.empty() && AnsiUpperCase(e.Rms.Nazwa).find(AnsiUpperCase(nazwa)) == std::string::npos) return false;
    const std::string symbol = q.Tekst(Z::Symbol.Od, Z::Symbol.Rozmiar);
    // The symbol must match from its start with case kept, while name and producer ignore case. An
    // empty criterion lets every item through.
    if (e.Rms.Symbol.compare(0, symbol.size(), symbol) != 0) return false;
    const std::string producent = AnsiUpperCase(q.Tekst(Z::Producent.Od, Z::Producent.Rozmiar));
    return AnsiUpperCase(e.Rms.Producent).compare(0, producent.size(), producent) == 0;
}

int TIcbCommPamiec::ICBRMSOpenQuery(int, const TIcbRekordZapytania& zapytanie, int& znalezione, std::stop_token) {
    Wywolania.push_back("ICBRMSOpenQuery");
    OstatnieZapytanie = zapytanie;
    wynik_.clear();
    czytany_ = 0;
    for (const TElement& e : Baza)
        if (Pasuje(e, zapytanie)) wynik_.push_back(&e);
    znalezione = static_cast<int>(wynik_.size());
    return wynik_.empty() ? 4 : 0;
}

int TIcbCommPamiec::ICBRMSReadQuery(TIcbRekordElementu& element, TIcbRekordDostawcy&) {
    // Reading past the last match gives 3, which KodIcb treats as a failure and not as nothing
    // found.
    if (czytany_ >= wynik_.size()) return 3;
    element = wynik_[czytany_++]->Rms.NaRekord();
    return 0;
}

void TIcbCommPamiec::ICBRMSCloseQuery() {
    Wywolania.push_back("ICBRMSCloseQuery");
    wynik_.clear();
}

float TIcbCommPamiec::FormatPlikuBazaCenIcb(const std::string& plik, std::int32_t& komorka) {
    komorka = 0;
    const auto it = Pliki.find(plik);
    return it == Pliki.end() ? -1.0f : it->second.Wersja;
}

bool TIcbCommPamiec::IcbOpen(const std::string& plik, float) {
    Wywolania.push_back("IcbOpen");
    const auto it = Pliki.find(plik);
    plik_ = it == Pliki.end() ? nullptr : &it->second;
    dostawca_ = 0;
    element_ = 0;
    return plik_ != nullptr;
}

std::int16_t TIcbCommPamiec::IcbDostawcaReadNext(TIcbRekordDostawcy&, bool& koniec) {
    // With no file open the result is 0 and koniec keeps the caller's value; after the last
    // supplier it is 1 with koniec set.
    if (!plik_) return 0;
    koniec = dostawca_ >= plik_->Dostawcy;
    if (!koniec) ++dostawca_;
    return 1;
}

std::int16_t TIcbCommPamiec::IcbElRmsReadNext(TIcbRekordElementu& element, bool& koniec) {
    if (!plik_) return 0;
    koniec = element_ >= plik_->Elementy.size();
    if (!koniec) element = plik_->Elementy[element_++].NaRekord();
    return 1;
}

void TIcbCommPamiec::IcbClose() {
    Wywolania.push_back("IcbClose");
    plik_ = nullptr;
}

void TIcbCommPamiec::Posprzataj() { Wywolania.push_back("Posprzataj"); }

}  // namespace lurax
