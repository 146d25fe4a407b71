/*
 * Builds the estimate window's parts and ties them together through constructor arguments: the
 * shared model, the window's interfaces and references to the parts each one calls.
 */
#include "estimate/qt/uKosztorys_Czesci.h"

namespace lurax {

// C++ initialises members in the order of their declaration, whatever the order written here, so
// moving a line in this list changes nothing: Edycja can take Opis because the struct declares
// Opis earlier. Destruction runs the other way round, Zdarzenia first and Model last.
TCzesciKosztorysu::TCzesciKosztorysu(TLurForm& forma, TKontrolkiKosztorysu& k, IKosztorysOkno& okno,
                                     IOknoZaznaczania& zaznaczanie, IOknoDrzewaKosztorysow& drzewo)
    : Model(forma, k),
      Zaznaczanie(forma, okno, zaznaczanie),
      Druk(Model, okno),
      Podokna(forma, okno),
      Panel(forma, okno, Podokna),
      Przyciski(Model),
      Naglowek(Model, Przyciski),
      Opis(Model),
      Odpowiedniki(Model, Przyciski),
      Edycja(Model, okno, {Podokna, Przyciski, Naglowek, Opis, Odpowiedniki}),
      Wybor(Model, drzewo, Edycja),
      Typ(forma, okno, Podokna, k),
      Sklad(Model, Edycja, Podokna),
      OknoEdytora(Model, okno, Edycja, Sklad),
      Wklejanie(Model, okno, Sklad),
      Tryby(okno, drzewo, {Model, Druk, Przyciski, Sklad, Naglowek, Wybor}),
      Otwieranie(Model, okno, Tryby),
      Uklad(Model, okno, {Tryby, Typ, Naglowek}),
      Szkolka(Model, okno, Podokna, Uklad),
      Klawisze(Model, {Tryby, Edycja, Naglowek, Wklejanie, Przyciski}),
      Mysz(Model, okno, {Edycja, Wklejanie, Klawisze, Przyciski}),
      Wskazowki(Model, Tryby, Panel),
      Komunikaty(Model, okno,
                 {Model.Wiersze, Tryby, Druk, Edycja, Sklad, Naglowek, Klawisze, Wybor, Otwieranie, Wskazowki}),
      Zdarzenia(Model, {Druk, Podokna, Naglowek, Przyciski}) {}

}  // namespace lurax
