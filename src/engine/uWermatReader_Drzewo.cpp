#include "engine/uWermatReader_Drzewo.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ZapisPliku.h"
#include "engine/Wermat2.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <exception>
#include <functional>
#include <typeinfo>

namespace lurax {
namespace {

void DoObslugi() {
    if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
}

// The exception's class name without the namespace ("EWermatReadError").
std::string NazwaKlasy(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    std::string nazwa = status == 0 && d ? d.get() : typeid(e).name();
    const size_t dwukropek = nazwa.rfind("::");
    return dwukropek == std::string::npos ? nazwa : nazwa.substr(dwukropek + 2);
}

void DopiszTekst(const TWezelWermata& w, int glebokosc, std::string& wynik) {
    wynik.append(static_cast<size_t>(glebokosc), ' ');
    wynik += w.Tekst;
    wynik += '\n';
    for (const auto& d : w.Dzieci) DopiszTekst(*d, glebokosc + 1, wynik);
}

}  // namespace

TWezelWermata& TDrzewoWermata::Dodaj(TWezelWermata& rodzic, std::string tekst) {
    TWezelWermata& nowy = fWezly.emplace_back();
    nowy.Tekst = std::move(tekst);
    nowy.Rodzic = &rodzic;
    nowy.Numer = static_cast<int>(rodzic.Dzieci.size());
    rodzic.Dzieci.push_back(&nowy);
    return nowy;
}

void TDrzewoWermata::Pokaz(TWermatObj& kosztorys, const std::string& tytul) {
    fBledy = 0;
    fTytul = "WermatReader - " + tytul;
    fWezly.clear();
    fKorzen = &fWezly.emplace_back();
    fKorzen->Tekst = "WERMAT:";
    TOpisCallback dodaj;
    dodaj = [&](void* rodzic, const std::string& linia, TWermatObj* dziecko) {
        TWezelWermata& n = Dodaj(*static_cast<TWezelWermata*>(rodzic), ZKoduWewn(linia));
        if (!dziecko) return;
        try {
            dziecko->OpiszPola(&n, dodaj);
        } catch (const std::exception& e) {
            Dodaj(n, "###" + NazwaKlasy(e) + "### " + e.what());
            ++fBledy;
        }
    };
    try {
        kosztorys.OpiszPola(fKorzen, dodaj);
    } catch (...) {
        DoObslugi();
    }
}

void TDrzewoWermata::PokazPlik(const std::string& plik) {
    TWermat2 kosztorys;
    try {
        kosztorys.WczytajZPliku(plik, true);
    } catch (...) {
        DoObslugi();
    }
    try {
        kosztorys.Przelicz();
    } catch (...) {
        DoObslugi();
    }
    Pokaz(kosztorys, FromUtf8(plik));
}

std::string TDrzewoWermata::TekstBledow() const {
    if (fBledy <= 0) return {};
    return "BŁĘDY: "_cp + std::to_string(fBledy);
}

std::string TDrzewoWermata::Tekst() const {
    std::string wynik;
    DopiszTekst(*fKorzen, 0, wynik);
    return wynik;
}

void TDrzewoWermata::ZapiszDoPliku(const std::string& plik) const {
    ZapiszPrzezTymczasowy(plik, Tekst());
}

}  // namespace lurax
