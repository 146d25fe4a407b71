#include "shell/RejestracjaOkien.h"

#include "exchange/qt/uKnrWykAth.h"
#include "shell/uAbout.h"
#include "shell/uInstRozsz.h"
#include "shell/uUstawKoszt.h"

#include <cstring>

namespace lurax {

const std::vector<TOknoProgramu>& OknaProgramu() {
    // Grouped by the library that will own each class; the list grows as libraries land.
    static const std::vector<TOknoProgramu> okna = {
        {"TKosztorys", "estimate"},     {"TWermatReader", "estimate"}, {"TKosztPoziomy", "estimate"},
        {"TKoloryKoszt", "settings"},   {"TUstawKoszt", "settings"},      {"TAboutForm", "shell"},
        {"TInstRozsz", "shell"},        {"TWydrukiOpcje", "print"},    {"TWydrukiPodglad", "print"},
        {"TKnrNazwy", "knr"},           {"TKnrNormy", "knr"},          {"TKnrNScal", "knr"},
        {"TKnrUsuwBlok", "knr"},        {"TKnrWykAth", "exchange"},    {"TCenMater", "prices"},
        {"TCenSprzet", "prices"},       {"TKnrCennik", "prices"},      {"TCenStawkiRob", "prices"},
        {"TCenNarzuty", "prices"},      {"TCenICB", "prices"},         {"TWkiInw", "wki"},
        {"TWkiPkrb", "wki"},            {"TWkiPkpp", "wki"},
    };
    return okna;
}

void RejestrujOknaPowloki() {
    RejestrujOknoAbout();
    RejestrujOknoSkojarzen();
}

const std::vector<TBibliotekaOkien>& BibliotekiOkien() {
    // One row per window library linked into the program.
    static const std::vector<TBibliotekaOkien> biblioteki = {
        {"shell", RejestrujOknaPowloki},
        {"settings", RejestrujOknaUstawien},
        {"exchange", RejestrujOknaWymiany},
    };
    return biblioteki;
}

void RejestrujOkna() {
    for (const TBibliotekaOkien& b : BibliotekiOkien()) b.Rejestruj();
}

std::string BibliotekaKlasy(const std::string& klasa) {
    for (const TOknoProgramu& o : OknaProgramu())
        if (klasa == o.Klasa) return o.Biblioteka;
    return {};
}

}  // namespace lurax
