// The estimate window's update panel for the current grid row, decided without widgets:
// which update buttons act, their colour sets, captions and hints, and the key text of the
// hint bar for the row. The window gathers the state (row, estimate, editor, layout) and
// applies the answer (estimate/qt/uKosztorys_Przyciski.cpp).
// Any thread (pure functions).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace lurax {

// Everything the decision reads, gathered at each call.
struct TStanAktualizacji {
    // ---- window
    bool Aktywne = false, Zablokowane = false;
    int Tryb = 0;
    bool ZaznaczanieDoKopii = false, WyborRusztowania = false;
    bool Rozliczanie = false;     // a settlement window
    bool KopiaKonwersji = false;  // the window holds a converted copy
    // ---- the row editor
    bool EdytorPracuje = false;
    int TrybEdytora = 0;
    bool MoznaWybrac = false, PoleOpisu = false, PoleRMS = false, EdytorRusztowanie = false;
    char EdytorLitera = ' ';
    std::string OpisWyboru;
    // ---- the estimate and its manager
    bool TrybPrzegladania = false, Przedmiar = false;
    bool MaGrupy = false, MaPozycje = false;
    bool OkresyWKosztorysie = false;
    bool MaBledy = false;
    int LiczbaKopii = 0;
    bool Duplikat = false;  // the manager is a duplicate or has one
    // ---- layout
    bool Waski = false;
    // ---- the row
    int Rodzaj = 0;
    bool JestPozycja = false, Wypelniona = false;
    char LiteraPozycji = ' ';
    bool PozycjaBrakWZbiorze = false, PozycjaRusztowanie = false;
    bool UzycieIcb = false;  // a use of a material or of equipment, whose price the outside search finds
};

struct TPrzyciskiAktualizacji {
    std::map<std::string, bool> Wlaczone;  // every control of the table by name
    int KolorWybor = -1;                   // -1: left as it is
    std::string PodpWybor;
    int KolorLimit = -1, KolorBledy = -1;  // mode 32 only
    std::string OpisSklad, PodpSklad;
    // While the editor is idle: the hints that follow the row (nullopt: left as they were).
    bool EdytorBezczynny = false;
    std::optional<std::string> PodpPopraw, PodpDodaj;
    std::string PodpUsun;
    bool Wskazowki = false;  // the base form's tip step is due
};

// The row kinds that belong to a position (4-7, 9-11, 16).
bool RodzajPozycji(int rodzaj);
TPrzyciskiAktualizacji PrzyciskiWiersza(const TStanAktualizacji& s);

// The hint bar's key text for a row.
struct TStanPodpowiedzi {
    bool Rozliczanie = false, UkladOkresow = false;
    int Rodzaj = 0;
    bool Waski = false;
    bool Flaga5 = false;  // the estimate's flag 5 (foreign symbols to convert)
    bool Przedmiar = false;
    bool KopiaKonwersji = false;
    // The row's position.
    int PoliczonaJako = 0;
    bool Normowa = false;  // blank type letter
    std::string Symbol;
    bool SymbolWymiany = false;  // the position carries an exchange symbol (it came from outside)
    bool BrakWZbiorze = false;
    bool MaOpis = false, OpisPokazany = false;
    int SzerokoscKlienta = 0;
};
std::string PodpowiedzWiersza(const TStanPodpowiedzi& s);

}  // namespace lurax
