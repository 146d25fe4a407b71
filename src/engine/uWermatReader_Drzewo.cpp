/*
 * Turns an estimate's own descriptions into lines of depth and text, and those lines into a tree.
 * `Opisz` does the walking and keeps nothing; `Pokaz` feeds on its lines to link the nodes, and
 * `Tekst` walks them back into text. Reading, calculating and describing are guarded separately,
 * so a failure in one still leaves something to show.
 */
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

// Call only inside a catch block, where there is a current exception to pass on. With no handler
// set it is dropped.
void DoObslugi() {
    if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
}

// The exception's class name without the namespace ("EWermatReadError").
std::string NazwaKlasy(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                             std::free);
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

// Growing the deque at its end moves no node, so the pointers kept here stay valid. `Numer` is
// read before the push: the first child gets 0.
TWezelWermata& TDrzewoWermata::Dodaj(TWezelWermata& rodzic, std::string tekst) {
    TWezelWermata& nowy = fWezly.emplace_back();
    nowy.Tekst = std::move(tekst);
    nowy.Rodzic = &rodzic;
    nowy.Numer = static_cast<int>(rodzic.Dzieci.size());
    rodzic.Dzieci.push_back(&nowy);
    return nowy;
}

int TDrzewoWermata::Opisz(TWermatObj& kosztorys, const TLiniaOpisu& linia) {
    int bledy = 0;
    // The opaque node of a description is the depth of its line.
    int korzen = 0;
    linia(0, "WERMAT:");
    TOpisCallback dodaj;
    dodaj = [&](void* rodzic, const std::string& tekst, TWermatObj* dziecko) {
        int glebokosc = *static_cast<int*>(rodzic) + 1;
        linia(glebokosc, ZKoduWewn(tekst));
        if (!dziecko) return;
        try {
            dziecko->OpiszPola(&glebokosc, dodaj);
        } catch (const std::exception& e) {
            linia(glebokosc + 1, "###" + NazwaKlasy(e) + "### " + e.what());
            ++bledy;
        }
    };
    // What lands here ends the whole walk and is not counted in `bledy`; lines already given stay.
    try {
        kosztorys.OpiszPola(&korzen, dodaj);
    } catch (...) {
        DoObslugi();
    }
    return bledy;
}

void TDrzewoWermata::Pokaz(TWermatObj& kosztorys, const std::string& tytul) {
    fTytul = "WermatReader - " + tytul;
    // Clearing the nodes leaves `fKorzen` dangling until the depth 0 line, which `Opisz` gives
    // first.
    fWezly.clear();
    // The last node of each depth down to the line being added: its parent is one up.
    std::vector<TWezelWermata*> sciezka;
    fBledy = Opisz(kosztorys, [&](int glebokosc, std::string tekst) {
        TWezelWermata* w;
        if (glebokosc == 0) {
            w = &fWezly.emplace_back();
            w->Tekst = std::move(tekst);
            fKorzen = w;
        } else {
            w = &Dodaj(*sciezka[static_cast<size_t>(glebokosc - 1)], std::move(tekst));
        }
        // Drops the finished branch: after depths 0, 1, 2 a line of depth 1 hangs under entry 0,
        // the path shrinks to one entry and grows to two.
        sciezka.resize(static_cast<size_t>(glebokosc));
        sciezka.push_back(w);
    });
}

void TDrzewoWermata::WczytajPlik(TWermat2& kosztorys, const std::string& plik) {
    try {
        kosztorys.WczytajZPliku(plik, true);
    } catch (...) {
        DoObslugi();
    }
    // Runs even after a failed read, on whatever was loaded.
    try {
        kosztorys.Przelicz();
    } catch (...) {
        DoObslugi();
    }
}

void TDrzewoWermata::PokazPlik(const std::string& plik) {
    TWermat2 kosztorys;
    WczytajPlik(kosztorys, plik);
    Pokaz(kosztorys, FromUtf8(plik));
}

std::string TDrzewoWermata::TekstBledow(int bledy) {
    if (bledy <= 0) return {};
    return "BŁĘDY: "_cp + std::to_string(bledy);
}

std::string TDrzewoWermata::Tekst() const {
    std::string wynik;
    // Before any `Pokaz` the root is one empty node, giving a single line break.
    DopiszTekst(*fKorzen, 0, wynik);
    return wynik;
}

// The nodes hold the program's code page; a text file on this system is read as UTF-8.
void TDrzewoWermata::ZapiszDoPliku(const std::string& plik) const { ZapiszPrzezTymczasowy(plik, ToUtf8(Tekst())); }

}  // namespace lurax
