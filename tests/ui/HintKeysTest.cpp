/*
 * Checks which keys are found in a hint's text and how they are named. Each case pairs a text with
 * the expected list, in order of appearance, with modifiers in lower case and joined by a plus.
 */
#include "ui/HintKeys.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

struct HintKeysCase {
    std::string tekst;
    std::vector<std::string> klawisze;
};

class HintKeys : public ::testing::TestWithParam<HintKeysCase> {};

TEST_P(HintKeys, NamesTheKeysAsTheyArePressed) {
    EXPECT_EQ(KlawiszeWTekscie(GetParam().tekst), GetParam().klawisze) << GetParam().tekst;
}

// "(Shift) F7" yields both the plain and the shifted key, while a repeated F2 is listed once. A
// name counts only as a whole word: a letter touching it, including Ł or ó, rules it out, and a
// modifier without a key gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintKeys,
    ::testing::Values(
        HintKeysCase{"", {}}, HintKeysCase{"F7 - Dopisanie nowej pozycji", {"F7"}},
        HintKeysCase{"ENTER - Popraw   (Shift) F7 - Dodaj   F8 - Usuń"_cp, {"Return", "F7", "shift+F7", "F8"}},
        HintKeysCase{"Escape - Koniec wyszukiwania,   F11 - Przerzut", {"Escape", "F11"}},
        HintKeysCase{"Podaj symbol materiału  (F4-Wybór),  %M/%R - mat.pomocniczy"_cp, {"F4"}},
        HintKeysCase{"Podaj ilość pozycji,  Zero(F11) - Składniki,  +/* - kalkulatorek"_cp, {"F11"}},
        HintKeysCase{"Ctrl+B - pogrubienie, Ctrl+Enter - Maksymalizuj", {"ctrl+b", "ctrl+Return"}},
        HintKeysCase{"Alt+D - Dalej, CTRL+SHIFT+F8, INSERT - Zmiana, DEL - Usunięcie kodu"_cp,
                     {"alt+d", "ctrl+shift+F8", "Insert", "Delete"}},
        HintKeysCase{"Spacja - przełączanie opcji, Esc - zamknięcie, Tab - Tabela"_cp, {"space", "Escape", "Tab"}},
        // words that only begin like keys, keys of no keyboard, a key named twice
        HintKeysCase{"Tabela tab. 0202, Delta, Endy, F13, F0, Fx, Alt+, Shift+Tabela, F2 i F2", {"F2"}},
        HintKeysCase{"ŁEnter, aF4, F4ó"_cp, {}}));

}  // namespace
}  // namespace lurax
