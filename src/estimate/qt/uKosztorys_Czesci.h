// The estimate window's parts (`TCzesciKosztorysu`): the model they share and every part,
// built in the order of their floors (a part names only the parts built before it). The
// window owns one set through a pointer, so its own header names the parts without their
// headers; the window's units and the tests that read a part include this one. Main (GUI)
// thread only.
#pragma once

#include "estimate/qt/uKosztorys_Asystent.h"
#include "estimate/qt/uKosztorys_Druk.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/uKosztorys_Klawisze.h"
#include "estimate/qt/uKosztorys_Komunikaty.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Mysz.h"
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Odpowiedniki.h"
#include "estimate/qt/uKosztorys_OknoEdytora.h"
#include "estimate/qt/uKosztorys_Opis.h"
#include "estimate/qt/uKosztorys_Otwieranie.h"
#include "estimate/qt/uKosztorys_Panel.h"
#include "estimate/qt/uKosztorys_Podokna.h"
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Sklad.h"
#include "estimate/qt/uKosztorys_Szkolka.h"
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Typ.h"
#include "estimate/qt/uKosztorys_Uklad.h"
#include "estimate/qt/uKosztorys_Wklej.h"
#include "estimate/qt/uKosztorys_Wskazowki.h"
#include "estimate/qt/uKosztorys_Wybor.h"
#include "estimate/qt/uKosztorys_Zaznaczanie.h"
#include "estimate/qt/uKosztorys_Zdarzenia.h"

namespace lurax {

class IKosztorysOkno;
class IOknoDrzewaKosztorysow;
class IOknoZaznaczania;
class TLurForm;
struct TKontrolkiKosztorysu;

struct TCzesciKosztorysu {
    // The window's faces the parts ask it through (all of them the one window).
    TCzesciKosztorysu(TLurForm& forma, TKontrolkiKosztorysu& k, IKosztorysOkno& okno, IOknoZaznaczania& zaznaczanie,
                      IOknoDrzewaKosztorysow& drzewo);
    TCzesciKosztorysu(const TCzesciKosztorysu&) = delete;
    TCzesciKosztorysu& operator=(const TCzesciKosztorysu&) = delete;

    // The model comes first: every part is built on a reference to it. The members keep
    // their order: a part is built after the parts it names and goes before them.
    TModelKosztorysu Model;
    TKosztorysZaznaczanie Zaznaczanie;
    TKosztorysDruk Druk;
    TKosztorysPodokna Podokna;
    TKosztorysPanel Panel;
    TKosztorysPrzyciski Przyciski;
    TKosztorysNaglowek Naglowek;
    TKosztorysOpis Opis;
    TKosztorysOdpowiedniki Odpowiedniki;
    TKosztorysEdycja Edycja;
    TKosztorysWybor Wybor;
    TKosztorysTyp Typ;
    TKosztorysSklad Sklad;
    TKosztorysOknoEdytora OknoEdytora;
    TKosztorysWklejanie Wklejanie;
    TKosztorysTryby Tryby;
    TKosztorysOtwieranie Otwieranie;
    TKosztorysUklad Uklad;
    TKosztorysSzkolka Szkolka;
    TKosztorysKlawisze Klawisze;
    TKosztorysMysz Mysz;
    TKosztorysWskazowki Wskazowki;
    TKosztorysKomunikaty Komunikaty;
    TKosztorysZdarzenia Zdarzenia;
};

}  // namespace lurax
