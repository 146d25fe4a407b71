// Folders whose names have Polish letters, typed and picked for the copy-out (F6) and the
// copy-in (F7) through the X server: the folder is found, created, named in the questions
// and remembered under its real name, never under the bytes of another code page.
#include "XRoadKroki.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <string>

namespace lurax::test {
namespace {
namespace polskie {

namespace fs = std::filesystem;

::testing::AssertionResult Pyta(TXRoad& x, const std::string& tytul, int limitMs = 10000) {
    return x.CzekajNa("modal", "|" + tytul + "|", limitMs);
}

// F6 on the last estimate, Enter: the copy-out's folder edit has the keyboard.
void Wykopiowanie(TXRoad& x) {
    x.Klawisz("End");
    x.Klawisz("F6");
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Zaznacz kosztorysy do wykopiowania", 5000)) << StanProgramu(x);
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKosztWykopUsun", "TLurEdit")) << StanProgramu(x);
}

bool PlikW(const std::string& folder, const std::string& plik) {
    std::error_code ec;
    return fs::is_regular_file(fs::u8path(folder + plik), ec);
}

TEST_F(XRoadTest, FoldersWithPolishLettersTypedAndPickedForCopyOutAndIn) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "polskiekatalogi");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRP00001");
    if (HasFatalFailure()) return;
    ZapiszIZamknij(*x);
    if (HasFatalFailure()) return;
    const std::string dom = x->home / "home";
    const std::string zolte = dom + "/Kopie żółte/";

    // Out to a folder that is not there: "Nie" leaves the disk alone, "Tak" makes the folder
    // under the name typed, and the summary names it.
    WyborKosztorysow(*x);
    if (HasFatalFailure()) return;
    for (const char* odpowiedz : {"n", "t"}) {
        Wykopiowanie(*x);
        if (HasFatalFailure()) return;
        x->Klawisz("ctrl+a");
        x->Pisz(zolte);
        x->Klawisz("Return");
        ASSERT_TRUE(Pyta(*x, "Nieprawidłowy katalog !")) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("tekst lbl", "Katalog \"" + zolte + "\" nie istnieje.", 1000)) << x->Sonda("tekst lbl");
        x->Klawisz(odpowiedz);
        if (std::string(odpowiedz) == "n") {
            for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "TKosTree", 1500); ++i) x->Klawisz("Escape");
            ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 3000)) << StanProgramu(*x);
            EXPECT_FALSE(fs::exists(fs::u8path(zolte)));
        }
    }
    ASSERT_TRUE(Pyta(*x, "Operacja zakończona !", 15000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("tekst lbl", zolte, 1000)) << x->Sonda("tekst lbl");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 8000)) << StanProgramu(*x);
    EXPECT_TRUE(PlikW(zolte, "XRP00001.LUZ"));
    EXPECT_EQ(QDir(QString::fromStdString(dom)).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QString::fromUtf8("Kopie żółte")});

    // The next copy-out proposes the folder as it was typed.
    Wykopiowanie(*x);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->CzekajNa("fokus", "|" + zolte + "\n", 3000)) << x->Fokus();
    // Esc closes the copy-out, and Esc again ends the marking in the tree.
    for (int i = 0; i < 5 && (!x->FokusW("TKosztorys", "TKosTree", 1500) ||
                              x->Sonda("podpowiedz").find("do wykopiowania") != std::string::npos);
         ++i)
        x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 3000)) << StanProgramu(*x);

    // In from "Łódź kopie": typed, then picked with F4 from where the edit stands.
    const std::string lodz = dom + "/Łódź kopie/";
    fs::create_directories(fs::u8path(lodz));
    fs::copy_file(fs::u8path(zolte + "XRP00001.LUZ"), fs::u8path(lodz + "XRP00001.LUZ"));
    x->Klawisz("F7");
    ASSERT_TRUE(x->CzekajNa("fokus", "TKosztWykaz|TLurEdit|", 8000)) << StanProgramu(*x);
    x->Klawisz("ctrl+a");
    x->Pisz(lodz);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztWykaz", "tree", 10000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("drzewo", "XRP-00-001\n", 10000)) << x->Sonda("drzewo");
    for (int i = 0; i < 2; ++i) {
        x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("fokus", "TKosztWykaz|TLurEdit|-|" + lodz + "\n", 5000)) << StanProgramu(*x);
        x->Klawisz("F4");
        ASSERT_TRUE(x->CzekajNa("wybor", "katalog=" + lodz + "\n", 8000)) << x->Sonda("wybor");
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKosztWykaz", "tree", 10000)) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("drzewo", "XRP-00-001\n", 10000)) << x->Sonda("drzewo");
    }
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "TKosTree", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 3000)) << StanProgramu(*x);

    // The picked folder is remembered as it is named on the disk: the list opens from it.
    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TKosztWykaz", "tree", 10000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("drzewo", "XRP-00-001\n", 10000)) << x->Sonda("drzewo");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("fokus", "TKosztWykaz|TLurEdit|-|" + lodz + "\n", 5000)) << StanProgramu(*x);
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "TKosTree", 1500); ++i) x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "TKosTree", 3000)) << StanProgramu(*x);
}

}  // namespace polskie
}  // namespace
}  // namespace lurax::test
