/*
 * Checks the program-wide settings and the folder names, key states and user name derived from
 * them. All of it is global, so each test calls ResetProgramState before relying on start values.
 */
#include "core/ProgramState.h"

#include <gtest/gtest.h>

using namespace lurax;

TEST(ProgramState, StartValuesAndSetters) {
    ResetProgramState();
    EXPECT_EQ(PoziomZaokraglania, 5);
    // Values outside 0 to 5 are pulled to the nearer limit.
    SetPoziomZaokraglania(9);
    EXPECT_EQ(PoziomZaokraglania, 5);
    SetPoziomZaokraglania(-1);
    EXPECT_EQ(PoziomZaokraglania, 0);
    EXPECT_EQ(SymbKos1, 3);
    EXPECT_EQ(SymbKos2, 2);
    EXPECT_EQ(MaxKopieWermata, 10);

    KatalogDanych = "/tmp/x/DANE/";
    EXPECT_EQ(KatalogRob(), "/tmp/x/DANE/ROB/");
    // Setting the shared folder is not enough; KatalogSlownika uses it only once WspolnySlownik is
    // true.
    KatalogWspolny = "/srv/wsp/";
    EXPECT_EQ(KatalogSlownika(), "/tmp/x/DANE/");
    WspolnySlownik = true;
    EXPECT_EQ(KatalogSlownika(), "/srv/wsp/");
    ResetProgramState();
    EXPECT_EQ(KatalogRob(), "ROB/");
}

TEST(ProgramState, KeysAndUserName) {
    ResetProgramState();
    EXPECT_FALSE(IsShiftDown());
    SetKeyStateProvider([](ModifierKey k) { return k == ModifierKey::Shift; });
    EXPECT_TRUE(IsShiftDown());
    EXPECT_FALSE(IsCtrlShiftDown());
    SetKeyStateProvider([](ModifierKey) { return true; });
    EXPECT_TRUE(IsCtrlShiftDown());

    // Longer names are cut to 128 bytes.
    SetNazwaUzytkownika(std::string(200, 'u'));
    EXPECT_EQ(NazwaUzytkownika().size(), 128u);
    ResetProgramState();
    EXPECT_FALSE(NazwaUzytkownika().empty());  // the system user running the tests
}
