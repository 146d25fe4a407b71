// The program itself, driven for the end-to-end run of a new own norm made from estimate
// items: it signs in (a new account in the first run, the same account in the second). In the
// first run it stores an estimate of two items with the catalogue's inputs, opens it from the
// tree, marks both items by right clicks, opens "Normy proste" from the menu while the estimate
// is the transfer source, types a new own norm's symbol, accepts the paste window with Enter
// and reports what was written; in the second it opens the norms window again, goes to the new
// norm and reports its name and inputs (E2eDriver.h runs it). $LURAX_E2E_SHOT, when set, gets a
// picture of the paste window.
#include "E2eDriver.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "knr/qt/uKnrNormy.h"
#include "knr/qt/uKnrWklej.h"
#include "shell/ProgramStart.h"
#include "shell/uMainMenu.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclText.h"

#include <typeinfo>

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::CzekajNa;
using e2e::Say;

constexpr const char* kKosztorys = "WKL01001";
constexpr const char* kNorma = "0202-01-03-09-00+";

template <class T>
T* Okno() {
    return MainForm() ? e2e::Okno<T>(MainForm()) : nullptr;
}

struct TNaklad {
    std::uint8_t Typ;
    const char* Symbol;
    const char* Jm;
    Extended Ilosc;
    std::string Nazwa;
};

// Two items of the sample's brick walls with their catalogue inputs: the bricks and the
// labour of both merge, the mixer and the second item's own material stay apart.
void ZapiszKosztorys() {
    TWermat2 k(kKosztorys);
    // A bill of quantities opens without asking for price levels.
    k.setTrybPrzedmiar(true);
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, NaKodWewn2("Roboty murowe"_cp));
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa(NaKodWewn2("Ściany"_cp));
    const std::vector<std::vector<TNaklad>> naklady = {
        {{kTypRobocizna, "", "149", 2.5, "Robotnik budowlany"_cp},
         {kTypMaterial, "1530101", "020", 104, "Cegła budowlana pełna kl. 15"_cp},
         {kTypSprzet, "21101", "148", 0.04, "Betoniarka wolnospadowa 150 dm3"_cp}},
        {{kTypRobocizna, "", "149", 3.6, "Robotnik budowlany"_cp},
         {kTypMaterial, "1530101", "020", 156, "Cegła budowlana pełna kl. 15"_cp},
         {kTypMaterial, "1560101", "060", 0.11, "Zaprawa cementowo-wapienna M7"_cp}},
    };
    const char* symbole[] = {"KNR 2-02 0103-01", "KNR 2-02 0103-02"};
    for (int i = 0; i < 2; ++i) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNumer(10 * (i + 1));
        p->setSymbol(symbole[i]);
        p->setNazwa(NaKodWewn2("Ściana "_cp + std::to_string(i + 1)));
        p->setSJMnor("050");
        p->setSJM("050");
        p->UstawIlosc("050", true, 10 * (i + 1));
        for (const TNaklad& n : naklady[i])
            p->Srodki().DodajSrodek(n.Typ, n.Symbol, 0, false, false, 0, 0, 0, false, 0, false, n.Ilosc, n.Jm,
                                    NaKodWewn2(n.Nazwa));
    }
    k.Przelicz();
    k.Zapisz(kKosztorys);
}

TKosztorys* OtworzKosztorys(TMainForm* main) {
    QAction* otworz = MainMenuOf(*main)->Pozycja("Kosztorysy/Otwórz");
    if (!otworz) return Say("no open item"), nullptr;
    otworz->trigger();
    auto wybor = [] {
        auto* k = Okno<TKosztorys>();
        return k && k->Tryb() == kTrybWybor && !k->Elementy().kostree->IsEmpty() ? k : nullptr;
    };
    if (!CzekajNa([&] { return wybor() != nullptr; })) return Say("no estimate tree"), nullptr;
    TKosztorys* k = wybor();
    k->Elementy().kostree->UstawSymbol(kKosztorys);
    k->Elementy().kostree->setFocus();
    QTest::keyClick(k->Elementy().kostree, Qt::Key_Return);
    if (!CzekajNa([k] { return k->Tryb() == kTrybAktualizacja; }, 20000)) return Say("estimate not opened"), nullptr;
    // The list of the estimate's errors, shown when it opened, goes.
    for (int i = main->GetChildCount() - 1; i >= 0; --i)
        if (main->GetChild(i) != k) main->GetChild(i)->close();
    main->ActivateChild(k);
    Chwila(300);
    return k;
}

// A right click on the item's row marks it, as in the estimate window's marking mode.
bool Zaznacz(TKosztorys* k, TPozycja* p) {
    k->OdswiezStan();
    const int wiersz = k->Wiersze().Mapa().ZnajdzWiersz(-1, false, p, Rodzaje({rwPozycja}));
    const TGridRect r = k->Elementy().grid->CellRect(0, wiersz);
    k->Elementy().grid->setFocus();
    QTest::mouseClick(k->Elementy().grid->viewport(), Qt::RightButton, {}, QPoint(r.Left + 200, r.Top + 5));
    Chwila(200);
    return p->getFlaga(3);
}

TKnrNormy* OtworzNormy(TMainForm* main) {
    QAction* item = MainMenuOf(*main)->Pozycja("Normy/Normy proste");
    Say(std::string("Normy/Normy proste") + (item && item->isEnabled() ? " enabled" : " disabled"));
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    // Its start is over once its data sets are open.
    if (!CzekajNa([] { return Okno<TKnrNormy>() && Okno<TKnrNormy>()->Elementy().zbiorNaz->Active(); }))
        return Say("norms window missing"), nullptr;
    // Its grids go on painting from the data sets for a while; the user's pace is kept.
    Chwila(1000);
    return Okno<TKnrNormy>();
}

void Wpisz(TKnrNormy* f, const std::string& symbol) {
    f->Elementy().edSymbol->setFocus();
    f->Elementy().edSymbol->SetText(symbol);
    QTest::keyClick(f->Elementy().edSymbol, Qt::Key_Return);
    Chwila(500);
}

// The norm's inputs as its grid shows them: kind, symbol and quantity.
std::string Naklady(TKnrNormy* f) {
    std::string t = std::to_string(f->Elementy().zbiorNor->RecordCount()) + ":";
    bool pogrubiony = false;
    TColor kolor = 0;
    for (f->Elementy().zbiorNor->First(); !f->Elementy().zbiorNor->Eof(); f->Elementy().zbiorNor->Next())
        t += " " + f->TekstKomorki(0, pogrubiony, kolor) + " " + Trim(f->TekstKomorki(1, pogrubiony, kolor)) + " " +
             f->TekstKomorki(4, pogrubiony, kolor) + ";";
    f->Elementy().zbiorNor->First();
    return t;
}

void Utworz(TMainForm* main) {
    static e2e::TPrompterTak prompter;
    SetPrompter(&prompter);
    ZapiszKosztorys();
    TKosztorys* k = OtworzKosztorys(main);
    if (!k) return;
    TPozycje& pozycje = k->Kosztorys()->Grupy().Grupa(1)->Pozycje();
    const bool oba = Zaznacz(k, pozycje.GetItem(1)) && Zaznacz(k, pozycje.GetItem(2));
    Say(std::string("items marked ") + (oba ? "2" : "not both") + ", estimate the source " +
        (main->ZrodloKopii() == k ? "yes" : "no"));

    TKnrNormy* f = OtworzNormy(main);
    if (!f) return;
    Say(std::string("paste hint ") + (f->Elementy().lblInfoWklej->isVisible() ? "shown" : "hidden"));
    Wpisz(f, kNorma);
    if (!CzekajNa([] { return Okno<TKnrWklej>() != nullptr; })) return Say("paste window missing");
    TKnrWklej* w = Okno<TKnrWklej>();
    Chwila(300);
    Say("paste window \"" + w->windowTitle().toStdString() + "\" with " + std::to_string(w->Dane().Wiersze().size()) +
        " rows, name \"" + ToQKodWewn(w->Nazwa()).toStdString() + "\" unit " + w->Jm());
    // A picture of the paste window as the user sees it, when asked for.
    if (const QString shot = QString::fromUtf8(qgetenv("LURAX_E2E_SHOT")); !shot.isEmpty())
        Say(std::string("screenshot ") + (main->grab().save(shot) ? "saved" : "failed"));
    // Enter walks from the name to the unit to the list and accepts there.
    w->edNazwa->setFocus();
    for (int i = 0; i < 3 && Okno<TKnrWklej>(); ++i) {
        QWidget* cel = QApplication::focusWidget();
        Say(std::string("Enter on the ") + (cel == w->edNazwa   ? "name"
                                            : cel == w->edSymJm ? "unit"
                                            : cel == w->grid    ? "list"
                                                                : "?"));
        QTest::keyClick(cel ? cel : w, Qt::Key_Return);
        Chwila(200);
    }
    if (!CzekajNa([] { return Okno<TKnrWklej>() == nullptr; })) return Say("paste window not accepted");
    Chwila(500);
    Say("written: norm " + TrimRight(f->Elementy().edSymbol->Text()) + " inputs " + Naklady(f));
    // The estimate leaves its marking when it is active again.
    f->close();
    Chwila(300);
    main->ActivateChild(k);
    CzekajNa([k] { return !k->Zaznaczanie().ZaznaczanieDoKopii; }, 3000);
    Say(std::string("estimate marking ") + (k->Zaznaczanie().ZaznaczanieDoKopii ? "on" : "off") + ", source " +
        (main->ZrodloKopii() ? "kept" : "none"));
    k->Menedzer()->ZamknijBezZapisu();
    Say("done");
}

void Znajdz(TMainForm* main) {
    TKnrNormy* f = OtworzNormy(main);
    if (!f) return;
    Wpisz(f, kNorma);
    Say("shown " + TrimRight(f->Elementy().edSymbol->Text()) + " \"" + f->Elementy().lblNorma->text().toStdString() +
        "\" inputs " + Naklady(f));
}

void InstallDriver() {
    e2e::Steruj([](TMainForm* main) { e2e::PierwszyPrzebieg() ? Utworz(main) : Znajdz(main); }, 60000);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
