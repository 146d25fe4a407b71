// The archive window through the X server with a window manager: reached from the estimate
// window's selection (F9, "Przejdź do Archiwum"), its tabs by Alt+A and Alt+K, the keys of the
// estimates' tree and the hint bar's accept, Esc back to the main window, and data-set archives
// made and restored, whole or table by table, from the keyboard.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <map>
#include <string>

namespace lurax::test {
namespace {
namespace archiwum {

// A saved and closed estimate, Kosztorysy > Otwórz, F9, "Przejdź do Archiwum", Ok.
void DoArchiwum(TXRoad& x) {
    NowyKosztorys(x, "XRA00001");
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("ctrl+s");
    x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorysy", "brak"));
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("o");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree")) << StanProgramu(x);
    x.Klawisz("F9");
    int px = 0, py = 0;
    ASSERT_TRUE(x.CzekajNa("fokus", "TKosztorys", 5000));
    for (int i = 0; i < 50 && !SrodekKontrolki(x, "bWybWyswietlArch", px, py); ++i) QThread::msleep(100);
    ASSERT_TRUE(SrodekKontrolki(x, "bWybWyswietlArch", px, py)) << StanProgramu(x);
    x.Klik(px, py);
    ASSERT_TRUE(x.FokusW("TMsgOkienko", "*", 5000)) << StanProgramu(x);
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TInstArch", "TKosTree")) << StanProgramu(x);
}

// A message (an error box) comes and Enter takes the keyboard back to the tree.
void Komunikat(TXRoad& x, const std::string& klawisz) {
    x.Klawisz(klawisz);
    std::string fokus;
    for (int i = 0; i < 50; ++i, QThread::msleep(100))
        if (fokus = x.Fokus(); fokus.rfind("TErrorDlg|", 0) == 0 || fokus.rfind("TMsgOkienko|", 0) == 0) break;
    EXPECT_TRUE(fokus.rfind("TInstArch|", 0) != 0) << klawisz << "\n" << StanProgramu(x);
    x.Klawisz("Return");
    EXPECT_TRUE(x.FokusW("TInstArch", "TKosTree", 5000)) << klawisz << "\n" << StanProgramu(x);
}

TEST_F(XRoadTest, ArchiveWindowKeysActUnderTheWindowManager) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "puszczyk");
    if (HasFatalFailure()) return;
    DoArchiwum(*x);
    if (HasFatalFailure()) return;
    // The tabs by their Alt letters, each with the keyboard in its list.
    x->Klawisz("alt+a");
    EXPECT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);
    x->Klawisz("alt+k");
    EXPECT_TRUE(x->FokusW("TInstArch", "TKosTree", 5000)) << StanProgramu(*x);
    // F5 searches the archive; Esc comes back to the tree.
    x->Klawisz("F5");
    EXPECT_TRUE(x->CzekajNa("fokus", "TKosztSzukaj", 5000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TInstArch", "TKosTree", 5000)) << StanProgramu(*x);
    // Nothing archived: deleting and restoring say that no estimate is marked.
    Komunikat(*x, "F8");
    Komunikat(*x, "Return");
    // Esc closes the window.
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("TInstArch"), std::string::npos) << x->Sonda("okna");
}

// From the estimates' selection (Kosztorysy > Otwórz): F9, "Przejdź do Archiwum", Ok.
void ZWyboruDoArchiwum(TXRoad& x) {
    x.Klawisz("F9");
    int px = 0, py = 0;
    for (int i = 0; i < 50 && !SrodekKontrolki(x, "bWybWyswietlArch", px, py); ++i) QThread::msleep(100);
    ASSERT_TRUE(SrodekKontrolki(x, "bWybWyswietlArch", px, py)) << StanProgramu(x);
    x.Klik(px, py);
    ASSERT_TRUE(x.FokusW("TMsgOkienko", "*", 5000)) << StanProgramu(x);
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TInstArch", "TKosTree")) << StanProgramu(x);
}

void Otworz(TXRoad& x) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("o");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree")) << StanProgramu(x);
}

// The estimate under the cursor archived as the user does: Kosztorysy > Otwórz, F9 (copy to
// the archive), Enter on the tree, "tak" typed into the confirmation; then the archive.
void Zarchiwizuj(TXRoad& x, const std::string& symbol) {
    NowyKosztorys(x, symbol);
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("ctrl+s");
    x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorysy", "brak"));
    Otworz(x);
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("F9");
    EXPECT_TRUE(x.CzekajNa("zaznaczony rbArchKopiuj", "tak", 5000)) << StanProgramu(x);
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("fokus", "TMsgOkienko|QPushButton|-|T\n", 5000)) << StanProgramu(x);
    x.Pisz("tak");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree")) << StanProgramu(x);
    ZWyboruDoArchiwum(x);
}

// A box with the caption has the keyboard; `klawisz` answers it.
void Odpowiedz(TXRoad& x, const std::string& tytul, const std::string& klawisz) {
    ASSERT_TRUE(x.CzekajNa("modal", "|" + tytul + "|", 10000)) << StanProgramu(x);
    if (klawisz == "tak") x.Pisz("tak");
    else x.Klawisz(klawisz);
}

// One archived estimate: the tab lists it expanded (fewer than 30 nodes) with its first row
// selected, the arrows select it, Enter restores it through its list and the overwrite question,
// and the window closes; F8 deletes it through its list and the typed confirmation, and the tree
// is empty.
TEST_F(XRoadTest, ArchivedEstimateRestoredAndDeletedByTheArchiveKeys) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "archiwista");
    if (HasFatalFailure()) return;
    Zarchiwizuj(*x, "XRA00002");
    if (HasFatalFailure()) return;
    // The tab opens on its first row: two Downs reach the estimate.
    EXPECT_EQ(x->Sonda("drzewo"), "wybrany=XRA\nXRA\nXRA-00\nXRA-00-002\n");
    x->Klawisze({"Down", "Down"});
    EXPECT_TRUE(x->CzekajNa("drzewo", "wybrany=XRA00002\n", 5000));

    x->Klawisz("Return");
    Odpowiedz(*x, "Przywracanie kosztorysów", "Return");
    Odpowiedz(*x, "Kosztorys już istnieje !", "Return");
    Odpowiedz(*x, "Informacja", "Return");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("TInstArch"), std::string::npos) << x->Sonda("okna");

    Otworz(*x);
    if (HasFatalFailure()) return;
    ZWyboruDoArchiwum(*x);
    if (HasFatalFailure()) return;
    x->Klawisze({"Down", "Down"});
    EXPECT_TRUE(x->CzekajNa("drzewo", "wybrany=XRA00002\n", 5000));
    x->Klawisz("F8");
    Odpowiedz(*x, "Usuwanie kosztorysów", "Return");
    Odpowiedz(*x, "Potwierdź usuwanie", "tak");
    Odpowiedz(*x, "Usuwanie zakończone", "Return");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->FokusW("TInstArch", "TKosTree", 5000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("drzewo", "wybrany=\n", 5000)) << x->Sonda("drzewo");
    EXPECT_EQ(x->Sonda("drzewo").find("XRA-00-002"), std::string::npos) << x->Sonda("drzewo");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
}

// The data-set tab: with no archive Enter says none is chosen; "Załóż NOWE archiwum" (Alt+N)
// asks for the description with its proposal and Enter builds the archive, which is then chosen:
// Enter lists the tables it would restore ("wszystkie" chosen), and Esc there restores nothing.
TEST_F(XRoadTest, DataSetArchiveMadeAndOfferedForRestoreByTheKeys) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zbiory");
    if (HasFatalFailure()) return;
    DoArchiwum(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("zaznaczony wszystkie"), "tak\n") << x->Sonda("przyciski");
    x->Klawisz("Return");
    Odpowiedz(*x, "BŁĄD !", "Return");
    EXPECT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);

    x->Klawisz("alt+n");
    ASSERT_TRUE(x->CzekajNa("fokus", "TXEdytuj|TLurEdit|edit|utworzone ręcznie ", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 30000)) << StanProgramu(*x);
    x->Klawisz("Return");
    Odpowiedz(*x, "Przywracanie zbiorów z archiwum", "Escape");
    EXPECT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("top:"), std::string::npos) << x->Sonda("okna");
}

// "Załóż NOWE archiwum" clicked with Shift held asks first for the archive's name, proposed
// from the date; Esc there makes nothing, and a name typed with Polish letters becomes the
// archive's file, chosen in the list.
TEST_F(XRoadTest, DataSetArchiveNamedByTheUserWhenShiftIsHeld) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "nazywacz");
    if (HasFatalFailure()) return;
    DoArchiwum(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);
    int px = 0, py = 0;
    ASSERT_TRUE(SrodekKontrolki(*x, "btnZbNowe", px, py)) << StanProgramu(*x);
    const std::string proponowana = "lurarch-" + QDate::currentDate().toString("yy.MM.dd").toStdString();
    for (const char* klawisz : {"Escape", "Return"}) {
        x->KlikZShiftem(px, py);
        ASSERT_TRUE(x->CzekajNa("modal", "|Tworzenie nowego archiwum|", 5000)) << StanProgramu(*x);
        ASSERT_TRUE(x->CzekajNa("fokus", "TXEdytuj|TLurEdit|edit|" + proponowana + "\n", 5000)) << StanProgramu(*x);
        if (std::string(klawisz) == "Return") {
            x->Klawisze({"End", "minus"});
            x->Pisz("żółć");
        }
        x->Klawisz(klawisz);
    }
    ASSERT_TRUE(x->CzekajNa("fokus", "TXEdytuj|TLurEdit|edit|utworzone ręcznie ", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 30000)) << StanProgramu(*x);
    const std::string lista = x->Sonda("lista");
    EXPECT_EQ(lista.rfind("wybrany=" + proponowana + "-żółć.zip|", 0), 0u) << lista;
    EXPECT_EQ(lista.find("LURARCH"), std::string::npos) << "Esc made an archive: " << lista;
}

// The account's tables as the program keeps them: path under the data folder and contents.
std::map<std::string, QByteArray> Tabele(TXRoad& x) {
    std::map<std::string, QByteArray> t;
    const QString dane = QString::fromStdString(x.home.Path() + "/data/lurax");
    for (QDirIterator it(dane, {"*.DBF", "*.DBT"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString plik = it.next();
        QFile f(plik);
        if (f.open(QIODevice::ReadOnly)) t[QDir(dane).relativeFilePath(plik).toStdString()] = f.readAll();
    }
    return t;
}

// A data-set archive made by Alt+N shows in the list, chosen, with its date; the account's
// tables are then lost (deleted outside the program) and restored from the keyboard: Enter
// lists them, OK and Tak restore them, and the tables come back byte for byte while the
// program reads its catalogues again and gives the keyboard back to the main window.
TEST_F(XRoadTest, DataSetArchiveRestoredFromTheKeyboardBringsTheTablesBack) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "odtwarzacz");
    if (HasFatalFailure()) return;
    DoArchiwum(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("lista"), "wybrany=\n");
    const std::map<std::string, QByteArray> przed = Tabele(*x);
    ASSERT_FALSE(przed.empty()) << "the account keeps no table to archive";

    x->Klawisz("alt+n");
    ASSERT_TRUE(x->CzekajNa("fokus", "TXEdytuj|TLurEdit|edit|utworzone ręcznie ", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 30000)) << StanProgramu(*x);
    const std::string lista = x->Sonda("lista");
    EXPECT_EQ(lista.rfind("wybrany=LURARCH1.ZIP|", 0), 0u) << lista;
    EXPECT_NE(lista.find("\nLURARCH1.ZIP|"), std::string::npos) << lista;

    for (const auto& [plik, tresc] : przed)
        ASSERT_TRUE(QFile::remove(QString::fromStdString(x->home.Path() + "/data/lurax/" + plik))) << plik;
    x->Klawisz("Return");
    Odpowiedz(*x, "Przywracanie zbiorów z archiwum", "Return");
    Odpowiedz(*x, "Potwierdź", "Return");
    Odpowiedz(*x, "Informacja", "Return");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 30000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("TInstArch"), std::string::npos) << x->Sonda("okna");
    const std::map<std::string, QByteArray> po = Tabele(*x);
    EXPECT_EQ(po.size(), przed.size());
    for (const auto& [plik, tresc] : przed) {
        const auto it = po.find(plik);
        ASSERT_NE(it, po.end()) << plik << " did not come back";
        EXPECT_EQ(it->second, tresc) << plik;
    }
    // The catalogues are read again: the estimates' selection opens on the saved estimate.
    ASSERT_TRUE(x->CzekajNa("modal", "-||", 30000)) << StanProgramu(*x);
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("drzewo", "XRA-00-001\n", 5000)) << x->Sonda("drzewo");
}

// The lines of the individual choice's three lists, as the probe gives them.
std::string Wybor(TXRoad& x) {
    return x.Sonda("lista lbZbWybor1") + x.Sonda("lista lbZbWybor2") + x.Sonda("lista lbZbWybor3");
}

// The individual choice from the keyboard alone: Down to "indywidualne zbiory" among the radio
// buttons, F4 ("wybierz...") opens the three lists with the keyboard in the first, Home and
// space tick a table, Esc leaves the choice unchanged and Enter takes it; the restore then
// brings back that table alone.
TEST_F(XRoadTest, DataSetArchiveRestoresTablesChosenOneByOneFromTheKeyboard) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wybiorczy");
    if (HasFatalFailure()) return;
    DoArchiwum(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);
    x->Klawisz("alt+n");
    ASSERT_TRUE(x->CzekajNa("fokus", "TXEdytuj|TLurEdit|edit|utworzone ręcznie ", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 30000)) << StanProgramu(*x);
    const std::map<std::string, QByteArray> przed = Tabele(*x);

    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("fokus", "TInstArch|QRadioButton|-|wszystkie\n", 5000)) << StanProgramu(*x);
    x->Klawisze({"Down", "Down"});
    ASSERT_TRUE(x->CzekajNa("zaznaczony indywidualne zbiory", "tak", 5000)) << x->Sonda("przyciski");
    x->Klawisz("F4");
    ASSERT_TRUE(x->CzekajNa("fokus", "TInstArch|QListWidget|", 5000)) << StanProgramu(*x);
    const std::string lista = Wybor(*x);
    EXPECT_EQ(lista.find("|tak"), std::string::npos) << lista;
    // The first table of the first list that holds any, reached by Tab and ticked by space.
    int tabow = 0;
    std::string tabela;
    for (const std::string l : {"lbZbWybor1", "lbZbWybor2", "lbZbWybor3"}) {
        const std::string linie = x->Sonda("lista " + l);
        const auto od = linie.find('\n') + 1;
        if (od < linie.size()) {
            tabela = linie.substr(od, linie.find('|', od) - od);
            break;
        }
        ++tabow;
    }
    ASSERT_FALSE(tabela.empty()) << lista;
    for (int i = 0; i < tabow; ++i) x->Klawisz("Tab");
    x->Klawisze({"Home", "space"});
    ASSERT_TRUE(x->CzekajNa("lista", tabela + "|tak\n", 5000)) << Wybor(*x);
    // Esc leaves the choice as it was: nothing ticked when it opens again.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);
    EXPECT_NE(x->Sonda("okna").find("TInstArch"), std::string::npos) << x->Sonda("okna");
    x->Klawisz("F4");
    ASSERT_TRUE(x->CzekajNa("fokus", "TInstArch|QListWidget|", 5000)) << StanProgramu(*x);
    EXPECT_EQ(Wybor(*x).find("|tak"), std::string::npos) << Wybor(*x);
    for (int i = 0; i < tabow; ++i) x->Klawisz("Tab");
    x->Klawisze({"Home", "space"});
    ASSERT_TRUE(x->CzekajNa("lista", tabela + "|tak\n", 5000)) << Wybor(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TInstArch", "TListaRysowana", 5000)) << StanProgramu(*x);

    // Every table lost, the one chosen comes back alone.
    for (const auto& [plik, tresc] : przed)
        ASSERT_TRUE(QFile::remove(QString::fromStdString(x->home.Path() + "/data/lurax/" + plik))) << plik;
    x->Klawisz("Return");
    Odpowiedz(*x, "Przywracanie zbiorów z archiwum", "Return");
    Odpowiedz(*x, "Potwierdź", "Return");
    Odpowiedz(*x, "Informacja", "Return");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 30000)) << StanProgramu(*x);
    const std::map<std::string, QByteArray> po = Tabele(*x);
    ASSERT_FALSE(po.empty()) << tabela;
    for (const auto& [plik, tresc] : po) {
        EXPECT_EQ(QFileInfo(QString::fromStdString(plik)).completeBaseName().toUpper().toStdString(), tabela);
        ASSERT_TRUE(przed.count(plik)) << plik;
        EXPECT_EQ(tresc, przed.at(plik)) << plik;
    }
}

}  // namespace archiwum
}  // namespace
}  // namespace lurax::test
