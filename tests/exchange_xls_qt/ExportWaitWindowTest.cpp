// The wait window of the spreadsheet exports: opened with its caption, a label and a bar per
// step, closed at the end (offscreen).
#include "exchange/export/qt/EksportPostepOkno.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace lurax;

TEST(ExportWaitWindow, ShowsTheStepAndMovesTheBar) {
    TEksportPostepOkno okno;
    okno.Etap("Tabela", 4);  // before the start: nothing to show
    EXPECT_FALSE(okno.Okno().IsOpen());
    okno.Start("Eksport do Excela: ABC-12-345");
    ASSERT_TRUE(okno.Okno().IsOpen());
    okno.Etap("Kosztorys", 4);
    EXPECT_EQ(okno.Okno().Okno()->lblPostep->text(), " Kosztorys  ");
    okno.Krok();
    okno.Krok();
    EXPECT_EQ(okno.Okno().Position(), 50);
    okno.Etap("Zapisywanie pliku", 0);
    EXPECT_EQ(okno.Okno().Position(), 0);
    okno.Zamknij();
    EXPECT_FALSE(okno.Okno().IsOpen());
}
