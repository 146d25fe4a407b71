// The page editor's designer tools (Ctrl+F12): default labels, removing every block, one font
// for every block and loading another template's body.
#include "print/qt/editor/uEdytorStrony.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "print/Szablony_Types.h"
#include "print/Wermat2_Szablony.h"
#include "ui/bajery.h"
#include "ui/vcl/VclText.h"

#include <QComboBox>
#include <QListWidget>

#include <array>

namespace lurax {

void TEdytorStrony::TrybProjektanta() {
    if (fProjektant) return;
    fProjektant = true;
    pButtons->show();
    UlozPrzyciskiWstawiania(!cblZakres->isHidden() ? RodzajWcisniety() : -1);
    WlaczPrzyciski();
    UstawBelke();
}

void TEdytorStrony::Domyslne() {
    SzablonDomyslny(*fSzablon);
    fMaskaPoziomow = MaskaPoziomowSzablonu(*fSzablon);
    fMaskaWartosci = MaskaWartosciSzablonu(*fSzablon);
    fBloki->WierszePoziomow = fMaskaPoziomow;
    fBloki->WierszeWartosci = fMaskaWartosci;
    ZapiszBloki();
    PokazStrone();
}

void TEdytorStrony::WyczyscBloki() {
    PanelButtons->hide();
    fOstatniPanel = nullptr;
    fBloki->Wyczysc();
    WlaczPrzyciski();
    pTlo->update();
}

void TEdytorStrony::WspolnaCzcionka(const std::string& nazwa) {
    cbFontNames->setCurrentText(ToQ(nazwa));
    for (int i = 0; i < fBloki->Ilosc(); ++i) {
        recBlok& b = fBloki->Blok(i);
        b.CzcionkaOpisu.Nazwa = nazwa;
        b.CzcionkaWartosci.Nazwa = nazwa;
    }
    ZapiszBloki();
    PokazStrone();
}

void TEdytorStrony::WczytajWzorzec() {
    // Every item a _cp literal: Debian's clang 14 crashes on a braced list of strings that
    // starts with a plain literal and goes on with _cp ones.
    const std::vector<std::string> zestawy = {
        "Wzorce systemowe (WYDRSYS.DBF)"_cp, "Wzorce użytkownika (WYDRUKI.DBF)"_cp, "Wzorce z bieżącego kosztorysu"_cp};
    static constexpr std::array<std::string_view, 3> kTytuly = {"Wzorce systemowe", "Wzorce użytkownika"_cpv,
                                                                "Wzorce z kosztorysu"};
    for (;;) {
        int z = 0;
        if (!WybierzZListy("Zestawy wzorców"_cp, "Wybierz zestaw:", zestawy, z) || z < 0 || z > 2) return;
        TWermatSzablony& zbior = z == 0 ? SzablonySystemowe() : z == 1 ? SzablonyUzytkownika() : *Szablony;
        const std::string tytul(kTytuly[static_cast<std::size_t>(z)]);
        if (zbior.GetCount() == 0) {
            OkienkoInfo(tytul, "Brak wzorców w zestawie"_cp);
            continue;
        }
        std::vector<std::string> linie;
        for (int i = 1; i <= zbior.GetCount(); ++i) linie.push_back(OpisSzablonu(zbior.GetItem(i)));
        int t = 0;
        if (!WybierzZListy(tytul, "Wybierz wzorzec:", linie, t) || t < 0 || t >= zbior.GetCount()) continue;
        // Only the body is taken: the template keeps its keys.
        const recSzablon& wzor = zbior.GetItem(t + 1);
        const std::uint8_t typ = fSzablon->Typ;
        const bool przedmiar = fSzablon->Przedmiar, tradycyjny = fSzablon->Tradycyjny, wlasny = fSzablon->Wlasny;
        KopiujSzablon(wzor, *fSzablon);
        fSzablon->Typ = typ, fSzablon->Przedmiar = przedmiar, fSzablon->Tradycyjny = tradycyjny,
        fSzablon->Wlasny = wlasny;
        PokazStrone();
        MaskiDoBlokow();
        WlaczPrzyciski();
        Zmiana();
        return;
    }
}

}  // namespace lurax
