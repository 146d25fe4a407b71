// The program itself, driven by keys for the end-to-end run of a position's content edited in
// place: it signs in with a new account, opens Kosztorysy -> Otwórz, makes a new estimate
// with N, its symbol and Enter, takes the sample's price levels (preset 0); the first group
// gets a name, a catalogue position its quantity, Esc ends the next add; Right opens the
// position, Down goes to its labour, Enter edits that row, Enter moves to its price, a new
// price is typed and Enter writes it; the values panel follows. Ctrl+S saves; the stored
// estimate is read back through the engine. Every question is answered with its first
// button and reported. Each step is reported on stderr ("E2E: ..."); screenshots are kept
// ($LURAX_E2E_SHOT with a suffix per step).
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_SHOT.
#include "E2eKosztorys.h"

#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "shell/ProgramStart.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/okienko.h"
#include "ui/vcl/VclText.h"

#include <QListWidget>

#include <deque>

namespace {

using namespace lurax;
using namespace lurax::e2e;

constexpr const char* kSymbol = "E2E00011";

// The labour price of the stored estimate and its total, as the engine reads them back.
std::string Zapisany() {
    TWermat2 k;
    k.WczytajZSieci(kSymbol, true);
    k.Przelicz();
    std::string suma = KwotaStr(true, k.Wartosci().WartosciPozRazem().Ogolem);
    std::erase(suma, ' ');
    const std::string t = "total " + suma;
    TPozycja* p = k.Grupy().GetCount() && k.Grupy().Grupa(1)->Pozycje().GetCount()
                      ? k.Grupy().Grupa(1)->Pozycje().GetItem(1)
                      : nullptr;
    for (int i = 1; p && i <= p->Srodki().GetCount(); ++i)
        if (TPozSrodek* u = p->Srodki().GetItem(i); u->Srodek() && u->Srodek()->Typ() == kTypRobocizna && u->CenaT())
            return "labour price " + FixStr(2, u->CenaT()->Cena()) + ", " + t;
    return t;
}

std::deque<TKrok> Plan() {
    std::deque<TKrok> kroki;
    auto Krok = [&kroki](std::function<bool()> gotowe, std::function<void()> wykonaj) {
        kroki.push_back({std::move(gotowe), std::move(wykonaj)});
    };
    Krok([] { return true; }, [] { QTest::keyClick(MainForm(), Qt::Key_K, Qt::AltModifier); });
    Krok([] { return QApplication::activePopupWidget() != nullptr; },
         [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O); });
    Krok([] { return TrybKosztorysu() == kTrybWybor; }, [] { Klawisz(Qt::Key_N); });
    Krok([] { return TrybKosztorysu() == kTrybNowy; },
         [] {
             Pisz(QString::fromLatin1(kSymbol));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return PoziomyGotowe(); },
         [] {
             WybierzDomyslnePoziomy();
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return TrybKosztorysu() == kTrybAktualizacja && Edytuje(rwGrupa); },
         [] {
             Pisz(QStringLiteral("Roboty ziemne"));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Pole() == 1 && Edytuje(rwPozycja); },
         [] {
             Klawisz(Qt::Key_Return);  // the number
             Klawisz(Qt::Key_Return);  // a norm
             // Typed as the catalogue prints it; the mask puts the dashes.
             Pisz(QStringLiteral("0202010301"));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Pole() > 3; },
         [] {
             for (int i = 0; i < 4 && Pole() != 7 && Pole() > 0; ++i) Klawisz(Qt::Key_Return);
             Pisz(QStringLiteral("12,5"));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Edytuje(rwPozycja) && PierwszaPozycja() && PierwszaPozycja()->Ilosc() > 0; },
         [] { Klawisz(Qt::Key_Escape); });
    Krok([] { return OknoKosztorysu() && !OknoKosztorysu()->EdytorPracuje(); },
         [] {
             Say("position added, values panel " + PanelWartosci());
             TKosztorys* k = OknoKosztorysu();
             k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(-1, false, PierwszaPozycja(), Rodzaje({rwPozycja})));
             Klawisz(Qt::Key_Right);  // the position's content opens
             TRodzajWiersza r = rwNull;
             TWermatObj* o = nullptr;
             for (int i = 0; i < 6; ++i) {
                 Klawisz(Qt::Key_Down);
                 k->Wiersze().RodzajWiersza(k->Elementy().grid->Row(), r, o);
                 if (r == rwSrodek && static_cast<TPozSrodek*>(o)->Srodek()->Typ() == kTypRobocizna) break;
             }
             Say("standing on row kind " + std::to_string(r));
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return Edytuje(rwSrodek); },
         [] {
             Say("editing the labour in place, field " + std::to_string(Pole()));
             for (int i = 0; i < 6 && Pole() != 6 && Pole() > 0; ++i) Klawisz(Qt::Key_Return);
             Say("price field " + std::to_string(Pole()) + " holds " +
                 OknoKosztorysu()->OknoEdytora()->TekstKontrolki());
             OknoKosztorysu()->OknoEdytora()->Kontrolka()->SelectAll();
             Pisz(QStringLiteral("40"));
             Zdjecie("cena");
             Klawisz(Qt::Key_Return);
         });
    Krok([] { return OknoKosztorysu() && !OknoKosztorysu()->EdytorPracuje(); },
         [] {
             Say("price written, values panel " + PanelWartosci());
             Zdjecie("poprawiona");
             Klawisz(Qt::Key_S, Qt::ControlModifier);
             Say("stored: " + Zapisany());
             Klawisz(Qt::Key_Escape);
         });
    Krok([] { return TrybKosztorysu() == kTrybWybor; },
         [] {
             Say("closed");
             Zamknij(MainForm());
         });
    return kroki;
}

// Where the run stood when its time ran out.
std::string Stan() {
    Zdjecie("time-out");
    return "mode " + std::to_string(TrybKosztorysu()) + ", field " + std::to_string(Pole()) + ", " + StanPoziomow();
}

void InstallDriver() { SterujKrokami(Plan, Stan, 80000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
