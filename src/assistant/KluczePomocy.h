// The help keys the program's windows give (a chapter, a comma and a topic): the carried help
// archive has a page for each, which its test checks. A window that gets a new key adds it here.
#pragma once

namespace lurax {

inline constexpr const char* kKluczePomocy[] = {
    "Koszt,UstawKoszt", "Koszt,UstawKolory", "Koszt,UstawZaokr",   "Koszt,KosztWyb",
    "Koszt,WybWykop",   "Koszt,WybUsun",     "Koszt,WybATH",       "Koszt,WybLimit",
    "Koszt,WybTabela",  "Koszt,KosztNowy",   "Koszt,NowyATH",      "Koszt,NowyWzorz",
    "Koszt,KosztAkt",   "Koszt,KosztWyd",    "Koszt,AktIkony",     "Koszt,WybIkony",
    "Koszt,NowyIkony",  "Koszt,WydIkony",    "Koszt,pKosWartosci", "Nor,Normy",
    "Nor,NormyAkt",     "Nor,NormyPrz",      "Nor,WykazAth",       "Wki,WKI",
    "Wki,PKPP",         "Wki,PKRB",          "Wki,Nazwy",          "Wki,Kolumny",
    "CenICB,Main",      "CenICB,Rezultaty",  "CenICB,Ustawienia",  "CenICB,btnUstaw",
    "CenICB,btnTyp",    "CenICB,edNazwa",    "CenICB,edSymbol",    "CenICB,edProducent",
};

}  // namespace lurax
