// The names editor and the estimate's print templates: the party captions of the title page
// and the technical-economic page edited in the page editor.
#include "estimate/dialogs/title/uKosztNazwyEdycja.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_Szablony.h"
#include "engine/WermatMgr.h"
#include "print/BlokiDanych.h"
#include "print/EdytorStrony.h"
#include "print/Wermat2_Szablony.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"

#include <QPointer>

namespace lurax {

namespace {
constexpr int kSzablonStronyTytulowej = 0, kSzablonDanychTechn = 6;
constexpr std::uint16_t kElementDanychTechn = 0x100;
constexpr const char* kEdytorStrony = "TEdytorStrony";
}  // namespace

bool TKosztNazwyEdycja::MoznaEdytowacStrone() const {
    return Menedzer && Menedzer->JestWermat() && WindowFactory().Jest(kEdytorStrony);
}

// The captions are read from a copy of the set: looking a template up appends what the
// estimate's own set lacks, and showing names must not change the estimate.
void TKosztNazwyEdycja::WczytajOpisyStron() {
    if (!Menedzer || !Menedzer->JestWermat()) return;
    TWermat2& k = Menedzer->getWermat();
    InstalujSzablony();
    const std::unique_ptr<TWermatSzablony> kopia = TWermatSzablony::CreateKopia(&k, k.Szablony());
    recSzablon& s = kopia->PobierzSzablon(k.getTrybPrzedmiar(), k.JestT(), kSzablonStronyTytulowej);
    TBlokiDanych bloki(s);
    bloki.Wczytaj(false);
    edZamawOpis->SetText(s.OpisZamaw);
    edWykonOpis->SetText(s.OpisWykon);
    edSporzOpis->SetText(s.OpisSporz);
}

void TKosztNazwyEdycja::btnOpisTechnClick() {
    if (!MoznaEdytowacStrone()) return;
    Zapisz();
    TWermat2& k = Menedzer->getWermat();
    InstalujSzablony();
    TZadanieEdytoraStrony d;
    d.Szablony = &k.Szablony();
    d.Szablon = &k.Szablony().PobierzSzablon(k.getTrybPrzedmiar(), k.JestT(), kSzablonDanychTechn);
    d.Kosztorys = TUchwytKosztorysu(*Menedzer);
    d.OnZapisz = [self = QPointer<TKosztNazwyEdycja>(this)](const TKopieEdytoraStrony& c) {
        if (self) self->StronaTechnZapisana(c);
    };
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = d;
    WindowFactory().Klasa(kEdytorStrony)->Utworz(z);
}

// The saved page is printed from now on: its element joins those enabled for the side.
void TKosztNazwyEdycja::StronaTechnZapisana(const TKopieEdytoraStrony& c) {
    if (!c.Szablony || !Menedzer || !Menedzer->JestWermat()) return;
    TWermat2& k = Menedzer->getWermat();
    Menedzer->DodajKopie("Edycja wzorca wydruku");
    k.setSzablony(*c.Szablony);
    TParamWydruku& p = k.ParamWydruku();
    p.setZakres(static_cast<std::uint16_t>(p.getZakres() | kElementDanychTechn));
    if (OnZapisano) OnZapisano();
}

}  // namespace lurax
