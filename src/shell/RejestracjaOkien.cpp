#include "shell/RejestracjaOkien.h"

#include "exchange/qt/uKnrWykAth.h"
#include "knr/qt/RejestracjaKnr.h"
#include "catalogs/zbOpis.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "prices/IcbUstawienia.h"
#include "prices/qt/uCenICB.h"
#include "shell/Ustawienia.h"
#include "shell/uAbout.h"
#include "shell/uInstRozsz.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uUstawKoszt.h"
#include "ui/WindowFactory.h"
#include "ui/rtf/uXRtfViewer.h"
#include "wki/qt/RejestracjaWki.h"
#include "wki/qt/uWki.h"

#include <QAction>

#include <cstring>

namespace lurax {

const std::vector<TOknoProgramu>& OknaProgramu() {
    // Grouped by the library that will own each class, one per line; the list grows as libraries land.
    static const std::vector<TOknoProgramu> okna = {
        {"TKosztorys", "estimate"},
        {"TWermatReader", "estimate"},
        {"TKosztPoziomy", "estimate"},
        {"TKoloryKoszt", "settings"},
        {"TUstawKoszt", "settings"},
        {"TAboutForm", "shell"},
        {"TInstRozsz", "shell"},
        {"TWydrukiOpcje", "print"},
        {"TWydrukiPodglad", "print"},
        {"TKnrNazwy", "knr-names"},
        {"TKnrNormy", "knr"},
        {"TKnrOpisy", "knr-descriptions"},
        {"TKnrOpisy2", "knr-descriptions"},
        {"TKnrOpisyTab", "knr-descriptions"},
        {"TKnrNScal", "knr-composite"},
        {"TKnrUsuwBlok", "knr-blockdelete"},
        {"TKnrWykAth", "exchange"},
        {"TCenMater", "prices-materials"},
        {"TCenSprzet", "prices-equipment"},
        {"TKnrCennik", "prices-works"},
        {"TCenStawkiRob", "prices-works"},
        {"TCenNarzuty", "prices-works"},
        {"TCenICB", "prices"},
        {"TWkiInw", "wki"},
        {"TWkiPkrb", "wki"},
        {"TWkiPkpp", "wki"},
        {"TXRtfViewer", "rtf"},
    };
    return okna;
}

void RejestrujOknaPowloki() {
    RejestrujOknoAbout();
    RejestrujOknoSkojarzen();
}

void RejestrujOknaInwestycji() {
    RejestrujOknaWki();
    TWki::TUslugi& u = TWki::Uslugi();
    u.JestRozmieszczenie = [] { return MainForm() && MainForm()->actRozmiesc->isChecked(); };
    u.Rozmiesc = [] {
        if (!MainForm()) return;
        // The window menu is brought up to date first, as when the user opens it.
        MainForm()->UpdateWindowMenu();
        MainForm()->actRozmiesc->trigger();
    };
    u.ProgramKonczy = [] { return MainForm() && MainForm()->Closing(); };
    // F4 in a table window opens a further window of the caller's own class.
    u.InnaInwestycja = [](TWki* okno) {
        for (const char* klasa : {"TWkiInw", "TWkiPkrb", "TWkiPkpp"}) {
            const TKlasaOkna* k = WindowFactory().Klasa(klasa);
            if (!k || !k->JestKlasy(okno)) continue;
            TMainMenu* menu = MainForm() ? MainMenuOf(*MainForm()) : nullptr;
            if (menu) menu->OtworzOkno(klasa, TZadanieOkna("Wybor"), true);
            else k->Utworz(TZadanieOkna("Wybor"));
        }
    };
}

void RejestrujOknaCen() {
    // The price search keeps its settings in the program's settings file and secret store.
    TUslugiIcb& u = UslugiIcb();
    u.Czytaj = [] {
        const TUstawieniaCenniki& uc = UstawieniaCenniki;
        return TUstawieniaIcb{uc.icbLocal, uc.icbFile, uc.icbAddr, uc.icbUser, uc.icbPass, PamietajHaslo()};
    };
    u.Zapisz = [](const TUstawieniaIcb& n) {
        TUstawieniaCenniki& uc = UstawieniaCenniki;
        uc.icbLocal = n.Lokalnie;
        uc.icbFile = n.Plik;
        uc.icbAddr = n.Adres;
        uc.icbUser = n.Uzytkownik;
        uc.icbPass = n.Haslo;
        UstawPamietajHaslo(n.PamietajHaslo);
        ZapiszUstawieniaTeraz();
    };
    RejestrujOknaCennikow();
}

void RejestrujOknaOpisowNorm() {
    RejestrujOknaOpisow();
    TKnrOpisy2::ProgramKonczy = [] { return MainForm() && MainForm()->Closing(); };
}

const std::vector<TBibliotekaOkien>& BibliotekiOkien() {
    // One row per window library linked into the program.
    static const std::vector<TBibliotekaOkien> biblioteki = {
        {"shell", RejestrujOknaPowloki},
        {"settings", RejestrujOknaUstawien},
        {"wki", RejestrujOknaInwestycji},
        {"exchange", RejestrujOknaWymiany},
        {"rtf", RejestrujOknaRtf},
        {"prices", RejestrujOknaCen},
        {"knr", RejestrujOknaKnr},
        {"knr-descriptions", RejestrujOknaOpisowNorm},
    };
    return biblioteki;
}

void RejestrujOkna() {
    for (const TBibliotekaOkien& b : BibliotekiOkien()) b.Rejestruj();
}

std::string BibliotekaKlasy(const std::string& klasa) {
    for (const TOknoProgramu& o : OknaProgramu())
        if (klasa == o.Klasa) return o.Biblioteka;
    return {};
}

}  // namespace lurax
