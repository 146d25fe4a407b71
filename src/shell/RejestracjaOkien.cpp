#include "shell/RejestracjaOkien.h"

#include "exchange/qt/uKnrWykAth.h"
#include "knr/qt/RejestracjaKnr.h"
#include "prices/CenMater.h"
#include "prices/IcbUstawienia.h"
#include "prices/qt/uCenMater.h"
#include "prices/qt/uCenICB.h"
#include "shell/Ustawienia.h"
#include "shell/uAbout.h"
#include "shell/uInstRozsz.h"
#include "shell/uUstawKoszt.h"
#include "ui/rtf/uXRtfViewer.h"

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

void RejestrujOknaMaterialowCen() {
    // The materials window reads and writes its settings in the program's settings file.
    TUstawieniaCenniki& uc = UstawieniaCenniki;
    UstawieniaMater() = {{&uc.PozCenMA1, &uc.PozCenMA2, &uc.PozCenMA3}, &uc.MaterNoweNazwy, &uc.UkryjZeroweCeny,
                         &uc.DodKolumnyMA, &PokazInfoUstawienia.KosF4MatPopr};
    RejestrujOknaMaterialow();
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

const std::vector<TBibliotekaOkien>& BibliotekiOkien() {
    // One row per window library linked into the program.
    static const std::vector<TBibliotekaOkien> biblioteki = {
        {"shell", RejestrujOknaPowloki},
        {"settings", RejestrujOknaUstawien},
        {"exchange", RejestrujOknaWymiany},
        {"rtf", RejestrujOknaRtf},
        {"prices", RejestrujOknaCen},
        {"prices-materials", RejestrujOknaMaterialowCen},
        {"knr", RejestrujOknaKnr},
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
