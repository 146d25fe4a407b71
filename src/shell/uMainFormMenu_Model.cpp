/*
 * Holds what the start panel shows and where, with no widget involved: a table of items in design
 * coordinates, the fonts for scale 1, the scaling, and the rules for texts and availability. The
 * panel keeps pointers into the table from ElementyPanelu(), asks UkladPanelu() for the scale and
 * the picture's place, and maps design rectangles with TUkladPanelu::Element(). TekstKontekstu()
 * and PrzyciskAktywny() work from their arguments alone, so the caller has to ask again when the
 * state changes.
 */
#include "shell/uMainFormMenu_Model.h"

#include "core/CpLiteral.h"
#include "core/StartUtils.h"
#include "ui/vcl/FontMap.h"

#include <algorithm>
#include <cmath>

namespace lurax {

namespace {

using R = TRodzajElementu;

// r and b are exclusive, while QRect's corner points are inclusive. P(34, 52, 146, 87) is 112 wide
// and 35 high, with right() 145.
QRect P(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

// After the menu path an entry may name the submenu it belongs to, its alignment and its word-wrap
// flag. A button with an empty path runs no menu item; the panel handles codes such as 220 itself.
std::vector<TElementProjektu> KosztorysyIRozliczenia() {
    const std::string ust = "Ustawienia/";
    std::vector<TElementProjektu> e = {
        {1, R::Tekst, "v." + WersjaProgramuNET(), 6, P(590, 535, 690, 555), ""},
        {5, R::Tekst, "", 8, P(350, 275, 810, 395), "", 0, 2, true},
        {3, R::Postep, "", 0, P(6, 672, 810, 714), ""},
        {28, R::Znacznik, "Wyświetlaj podpowiedzi"_cp, 6, P(30, 280, 200, 300), ""},
        {201, R::Przycisk, "&NOWY", 1, P(34, 52, 146, 87), "Kosztorysy/Nowy"},
        {202, R::Przycisk, "&OTWÓRZ"_cp, 1, P(34, 91, 146, 126), "Kosztorysy/Otwórz"_cp},
    };
    // Rows are 17 apart and 16 high: the first spans 129 to 145, the sixth 214 to 230, just above
    // the next button at 233. The panel fills in the captions and counts on codes 211 to 216
    // running from the top.
    for (int k = 0; k < 6; ++k)
        e.push_back({211 + k, R::Przycisk, "", 5, P(52, 129 + 17 * k, 148, 145 + 17 * k), "", 0, 0});
    // A submenu panel has to come before its buttons: they share one painting layer, and a panel
    // listed later would cover them and take their clicks.
    const std::vector<TElementProjektu> reszta = {
        {220, R::Przycisk, "&Ustawienia  ››"_cp, 3, P(34, 233, 146, 257), ""},
        {230, R::Podmenu, "", 0, P(34, 257, 202, 338), ""},
        {231, R::Przycisk, "Domyślne &Poziomy Cen"_cp, 5, P(38, 260, 198, 276), ust + "Domyślne Poziomy Cen"_cp, 230},
        {232, R::Przycisk, "Domyślne Opcje &Wydruków"_cp, 5, P(38, 278, 198, 294), ust + "Domyślne Opcje Wydruków"_cp,
         230},
        {234, R::Przycisk, "&Kolory ekranowe", 5, P(38, 296, 198, 312), ust + "Kolory ekranowe", 230},
        {233, R::Przycisk, "&Ustawienia kosztorysu", 5, P(38, 314, 198, 330), ust + "Ustawienia kosztorysu", 230},
        {83, R::Przycisk, "&Wykonawcze", 3, P(199, 52, 311, 76), "Rozliczenia/Wykonawcze"},
        {81, R::Przycisk, "&Faktury", 3, P(199, 79, 311, 103), ""},
        {82, R::Przycisk, "Kar&toteka", 3, P(199, 106, 311, 130), ""},
        {121, R::Przycisk, "WKI", 3, P(199, 179, 311, 203), "Inwestycje/WKI"},
        {122, R::Przycisk, "PKRB", 3, P(199, 206, 311, 230), "Inwestycje/PKRB"},
        {123, R::Przycisk, "PKPP", 3, P(199, 233, 311, 257), "Inwestycje/PKPP"},
    };
    e.insert(e.end(), reszta.begin(), reszta.end());
    return e;
}

std::vector<TElementProjektu> NormyICenniki() {
    // The path, not the caption, finds the menu item, so 43 can read "Elem scalone" while its path
    // says "Elementy scalone". A path the menu does not know leaves the button inactive.
    const std::string norm = "Normy/", cen = "Cenniki/";
    return {
        {41, R::Przycisk, "Na&zwy norm", 3, P(364, 52, 477, 76), norm + "Nazwy norm"},
        {42, R::Przycisk, "No&rmy proste", 3, P(364, 79, 477, 103), norm + "Normy proste"},
        {43, R::Przycisk, "Elem sca&lone", 3, P(364, 106, 477, 130), norm + "Elementy scalone"},
        {44, R::Przycisk, "&Wykopy", 3, P(364, 133, 477, 157), norm + "Wykopy"},
        {46, R::Przycisk, "&Inne  ››"_cp, 3, P(364, 160, 477, 184), ""},
        {50, R::Podmenu, "", 0, P(364, 184, 502, 229), ""},
        {51, R::Przycisk, "&Usuwanie blokowe", 5, P(368, 187, 494, 203), norm + "Usuwanie blokowe", 50},
        {52, R::Przycisk, "&Wykaz powiązań KNR"_cp, 5, P(368, 205, 494, 221), norm + "Wykaz powiązań KNR"_cp, 50},
        {61, R::Przycisk, "&Materiały"_cp, 3, P(529, 52, 642, 76), cen + "Materiały"_cp},
        {62, R::Przycisk, "&Sprzęt"_cp, 3, P(529, 79, 642, 103), cen + "Sprzęt"_cp},
        {63, R::Przycisk, "&Cennik robót"_cp, 3, P(529, 106, 642, 130), cen + "Cennik robót"_cp},
        {64, R::Przycisk, "&Elem scalone", 3, P(529, 133, 642, 157), cen + "Elementy scalone"},
        {65, R::Przycisk, "Ceny &kwartalne", 4, P(529, 161, 642, 189), ""},
        {66, R::Przycisk, "Inn&e  ››"_cp, 3, P(529, 191, 642, 215), ""},
        {70, R::Podmenu, "", 0, P(529, 215, 657, 278), ""},
        {71, R::Przycisk, "&Stawki robocizny", 5, P(533, 218, 649, 234), cen + "Stawki robocizny", 70},
        {72, R::Przycisk, "&Narzuty kosztów"_cp, 5, P(533, 236, 649, 252), cen + "Narzuty kosztów"_cp, 70},
        {73, R::Przycisk, "&Intercenbud", 5, P(533, 254, 649, 270), cen + "Intercenbud", 70},
    };
}

std::vector<TElementProjektu> AdministracjaIPomoc() {
    const std::string adm = "Administracja     /";
    return {
        {102, R::Przycisk, "&Katalogi", 3, P(694, 52, 807, 76), ""},
        {103, R::Przycisk, "&Aktualizacja", 4, P(694, 80, 807, 108), ""},
        {104, R::Przycisk, "&Archiwum", 3, P(694, 110, 807, 134), ""},
        {100, R::Przycisk, "Inne&  ››"_cp, 3, P(694, 137, 807, 161), ""},
        {101, R::Podmenu, "", 0, P(694, 161, 842, 260), ""},
        {105, R::Przycisk, "&Wykopiowanie listy KNR", 5, P(698, 164, 834, 180), "", 101},
        {106, R::Przycisk, "&Nowy użytkownik"_cp, 5, P(698, 182, 834, 198), "", 101},
        {107, R::Przycisk, "&Skojarzenia plików"_cp, 5, P(698, 200, 834, 216), adm + "Skojarzenia plików"_cp, 101},
        {108, R::Przycisk, "&Porządkowanie"_cp, 5, P(698, 218, 834, 234), "", 101},
        {109, R::Przycisk, "&Czyszczenie", 5, P(698, 236, 834, 252), "", 101},
        {20, R::Przycisk, "      Szkółka"_cp, 2, P(871, 39, 990, 74), "Pomoc/Szkółka"_cp},
        {21, R::Przycisk, "&POMOC", 3, P(873, 87, 986, 111), "Pomoc/Pomoc"},
        {22, R::Przycisk, "O programie", 3, P(873, 114, 986, 138), "Pomoc/O Programie"},
        {10, R::Tekst, "", 6, P(842, 211, 983, 227), "", 0, 1},
        {6, R::Przycisk, "", 6, P(300, 373, 309, 381), ""},
    };
}

// The panel's elements, gathered by the columns of its buttons.
std::vector<TElementProjektu> Zbuduj() {
    std::vector<TElementProjektu> e = KosztorysyIRozliczenia();
    for (auto&& czesc : {NormyICenniki(), AdministracjaIPomoc()}) e.insert(e.end(), czesc.begin(), czesc.end());
    return e;
}

}  // namespace

// Built on the first call and not changed afterwards, so the pointers the panel keeps in
// TElement::Projekt stay valid.
const std::vector<TElementProjektu>& ElementyPanelu() {
    static const std::vector<TElementProjektu> e = Zbuduj();
    return e;
}

const TElementProjektu* ElementProjektu(int kod) {
    for (const TElementProjektu& e : ElementyPanelu())
        if (e.Kod == kod) return &e;
    return nullptr;
}

// The default covers 0, 7 and anything out of range, so the panel's loop over ten indexes gets a
// face for each.
TCzcionkaPanelu CzcionkaPanelu(int indeks) {
    switch (indeks) {
        case 1: return {"Tahoma", 24, fsBold};
        case 2: return {"Tahoma", 20, fsBold};
        case 3: return {"Tahoma", 16, fsBold};
        case 4: return {"Arial", 16, fsBold};
        case 5: return {"Tahoma", 12, fsBold};
        case 6: return {"Verdana", 13, 0};
        case 8: return {"Georgia", 18, fsItalic};
        case 9: return {"Wingdings", 22, 0};
        default: return {"MS Sans Serif", 10, 0};
    }
}

// Rounds edges, not sizes, so items that touch in the design touch at every scale. At 0.75 the
// edge 257 between button 220 and submenu 230 becomes 193 for both; a gap there would close the
// submenu as the mouse crossed it. The + 1 turns QRect's inclusive right and bottom into edges.
QRect TUkladPanelu::Element(const QRect& p) const {
    const int l = static_cast<int>(std::lround(p.left() * Skala)), t = static_cast<int>(std::lround(p.top() * Skala));
    const int r = static_cast<int>(std::lround((p.right() + 1) * Skala));
    const int b = static_cast<int>(std::lround((p.bottom() + 1) * Skala));
    return QRect(l + Obraz.left(), t + Obraz.top(), r - l, b - t);
}

TUkladPanelu UkladPanelu(QSize rozmiar) {
    TUkladPanelu u;
    // The smaller ratio makes the whole picture fit. Below half the design size the scale stays at
    // 0.5 and the picture runs past the right or bottom edge.
    u.Skala = std::max(0.5, std::min(rozmiar.width() / double(kProjektSzer), rozmiar.height() / double(kProjektWys)));
    const int w = static_cast<int>(std::lround(kProjektSzer * u.Skala)),
              h = static_cast<int>(std::lround(kProjektWys * u.Skala));
    const int dx = std::max(0, (rozmiar.width() - w) / 2);
    // Spare height goes above the picture up to 60 pixels and the rest below: 40 spare gives 40,
    // 200 gives 60 and leaves 140 underneath. A negative difference gives 0.
    const int dy = std::min(60, std::max(0, rozmiar.height() - h));
    u.Obraz = QRect(dx, dy, w, h);
    return u;
}

int PrzesuniecieOkienPanelu(const TUkladPanelu& u, int szerokoscPanelu) {
    // With a centred picture, half the panel less the left margin is half the picture, so the
    // result depends on the scale alone, up to rounding. In a panel narrower than the picture the
    // margin is 0 and the result shrinks with the width.
    return szerokoscPanelu / 2 - static_cast<int>(std::lround(420 * u.Skala)) - u.Obraz.left();
}

std::string TekstKontekstu(int kod, const TStanPanelu& s, const std::string& podpowiedzPrzycisku) {
    switch (kod) {
        case 1: return "To jest dokładny numer wersji programu.\rSprawdź w Internecie, czy nie ma uaktualnień."_cp;
        case 28: return "Włącz lub wyłącz \"dymki\" z podpowiedziami\rdotyczące podstawowej obsługi programu"_cp;
        case 42: return "Normy - NORMY PROSTE:\r zawartość bazy Katalogów Nakładów Rzeczowych (KNR)"_cp;
        case 43: return "Normy - ELEM SCALONE:\r zawartość bazy katalogów Elementów Scalonych i Obiektów"_cp;
        case 44: return "Normy - WYKOPY:\r zawartość bazy Luraxa Wykopów Liniowych"_cp;
        case 61: return "Cenniki - MATERIAŁY:\r wyświetla INDEKS oraz Cenniki materiałów"_cp;
        case 63: return "Cenniki - CENNIK ROBÓT:\r ceny uproszczone robót wyliczone na podstawie KNR-ów"_cp;
        case 64:
            return "Cenniki - ELEM SCALONE:\r ceny uproszczone wyliczone na podstawie\r katalogów Elementów "
                   "Scalonych / Obiektów"_cp;
        case 65:
            return "Cenniki - CENY KWARTALNE:\r instalacja cenników RMS za nowy kwartał\r np. otrzymanych na płycie "
                   "CD lub mailem"_cp;
        case 83:
            return "Rozliczenia - WYKONAWCZE:\r tworzenie kosztorysów powykonawczych,\r dla kolejnych okresów "
                   "rozliczeniowych"_cp;
        case 103:
            return "Administracja - AKTUALIZACJA:\r aktualizacja bazy programu (norm, cenników)\r na podstawie "
                   "otrzymanej płyty CD"_cp;
        case 121: return "Inwestycje - WKI:\r Wartość Kosztorysowa Inwestycji"_cp;
        case 122: return "Inwestycje - PKRB:\r Planowane Koszty Robót Budowlanych"_cp;
        case 123: return "Inwestycje - PKPP:\r Planowane Koszty Prac Projektowych"_cp;
        case 201: return "Kosztorysy - NOWY:\r rozpoczyna tworzenie nowego kosztorysu"_cp;
        case 202: return "Kosztorysy - OTWÓRZ:\r wyświetla listę już stworzonych kosztorysów"_cp;
        default: break;
    }
    // Code 211 with the hint "Dom" gives "Otwarcie kosztorysu:" and "Dom" on two lines; with an
    // empty hint it falls through to the general messages, as does a code that has no text above.
    if (kod >= 211 && kod <= 216 && !podpowiedzPrzycisku.empty()) return "Otwarcie kosztorysu:\r" + podpowiedzPrzycisku;
    // The order is the priority: the connection problem hides the update notice, and that hides
    // the greeting. The greeting is for hints switched off, when the panel's start balloon with
    // the same advice is not shown.
    if (!s.KatalogiUzyteczne)
        return "Praca niemożliwa ze względu na problemy połączeniem.\rSprawdź czy masz połączenie z internetem"_cp;
    if (s.Aktualizacja)
        return "Wykonano pierwszy krok aktualizacji kwartalnej.\rAby wykonać krok drugi - zaktualizować bazę danych "
               "-\rkliknij opcję: \"Administracja - AKTUALIZACJA\"."_cp;
    if (!s.Podpowiedzi)
        return "Wita Państwa Lurax !\rAby rozpocząć, kliknij \"NOWY\" lub \"OTWÓRZ\"\r                           "
               "      albo jeden z \"Ostatnich\"."_cp;
    return {};
}

bool ZawszeNieaktywny(int kod) {
    // Each of these has an empty path in the table, so a click would run no menu item. Giving one
    // a path means taking it off this list as well, since this test comes before the other rules.
    for (int k : {65, 81, 82, 102, 103, 104, 105, 106, 108, 109})
        if (k == kod) return true;
    return false;
}

bool PrzyciskAktywny(int kod, const TStanPanelu& s) {
    if (ZawszeNieaktywny(kod)) return false;
    // These work without usable catalogues: 100 only opens a submenu, and for 21 and 22 the panel
    // still asks the menu item afterwards.
    if (kod == 21 || kod == 22 || kod == 100) return true;
    return s.KatalogiUzyteczne;
}

}  // namespace lurax
