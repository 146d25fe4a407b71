/*
 * Connects each window library to the program and has it register its window classes.
 * RejestrujOkna walks the rows of BibliotekiOkien and calls each row's function; those defined
 * here hand the library callbacks or pointers into the program's settings and call the library's
 * own registration. Callbacks that need the main window or the signed-in user mostly look them up
 * when called, since either may be absent. The main window must exist before RejestrujOkna runs,
 * or its estimate operations are not connected.
 */
#include "shell/RejestracjaOkien.h"

#include "archive/qt/uInstArch.h"
#include "core/Katalogi.h"
#include "estimate/dialogs/title/RejestracjaTytulu.h"
#include "estimate/dialogs/small/PrzedmiarWykop.h"
#include "estimate/dialogs/small/RejestracjaMalych.h"
#include "estimate/dialogs/limit/RejestracjaLimitu.h"
#include "estimate/dialogs/prices/RejestracjaCen.h"
#include "estimate/dialogs/type/RejestracjaTypu.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/item/RejestracjaPozycji.h"
#include "estimate/dialogs/item/uKosztRusztowanie.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/qt/KosztorysPowloki.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "estimate/qt/uKosztorys_Duplikat.h"
#include "estimate/KosztWykaz.h"
#include "estimate/KosztWykop.h"
#include "ui/ProgramKonczy.h"
#include "ui/dialogs/uXEdytuj.h"
#include "engine/WermatMgr.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "estimate/dialogs/viewer/uWermatReader.h"
#include "exchange/qt/uKnrWykAth.h"
#include "knr/qt/RejestracjaKnr.h"
#include "knr/qt/RejestracjaNScal.h"
#include "knr/print/qt/RejestracjaKnrDruk.h"
#include "knr/qt/uKnrNazwy.h"
#include "knr/qt/uKnrUsuwBlok.h"
#include "knr/qt/uKnrWklej.h"
#include "catalogs/zbOpis.h"
#include "core/Katalogi.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "prices/CenMater.h"
#include "prices/CenSprzet.h"
#include "prices/qt/uCenSprzet.h"
#include "prices/IcbUstawienia.h"
#include "prices/qt/uCenMater.h"
#include "prices/qt/uCenICB.h"
#include "prices/qt/RejestracjaRobot.h"
#include "prices/print/qt/RejestracjaCenDruk.h"
#include "prices/CenCennikRob.h"
#include "print/qt/editor/uEdytorStrony.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/uWydrukiDrukuj.h"
#include "platform/XdgDirs.h"
#include "shell/KopiujPlik.h"
#include "shell/Ustawienia.h"
#include "shell/uAbout.h"
#include "shell/uMainMenu.h"
#include "shell/uInstRozsz.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uUstawKoszt.h"
#include "ui/WindowFactory.h"
#include "ui/rtf/uXRtfViewer.h"
#include "wki/qt/RejestracjaWki.h"
#include "wki/qt/uWki.h"

#include <QAction>
#include <QPointer>

#include <cstring>

namespace lurax {

// Pairs each window class with the library that registers it, under the same library names as the
// rows of BibliotekiOkien. The names are plain text, so a class that is renamed or moved to
// another library must be changed here by hand. The table is built once, on the first call, and
// the returned reference stays valid afterwards.
const std::vector<TOknoProgramu>& OknaProgramu() {
    // Grouped by the library that will own each class, one per line; the list grows as libraries land.
    static const std::vector<TOknoProgramu> okna = {
        {"TKosztorys", "estimate"},
        {"TKosztSzukaj", "estimate"},
        {"TKosztWykopUsun", "estimate"},
        {"TKosztWykaz", "estimate"},
        {"TWermatReader", "estimate-viewer"},
        {"TKosztPoziomy", "estimate-levels"},
        {"TKosztRoznic", "estimate-levels"},
        {"TKosztCPV", "estimate-title"},
        {"TKosztNazwyEdycja", "estimate-title"},
        {"TKosztInfo", "estimate-title"},
        {"TKosztPokaz", "estimate-small"},
        {"TKosztOpcje", "estimate-small"},
        {"TKosztTES", "estimate-small"},
        {"TKosztPop", "estimate-small"},
        {"TKosztWzorzec", "estimate-small"},
        {"TKosztPrzenum", "estimate-small"},
        {"TKosztLimit", "estimate-limit"},
        {"TKosztCeny", "estimate-prices"},
        {"TKosztTyp", "estimate-type"},
        {"TKosztZbiorczy", "estimate-limit"},
        {"TKosztWspRMS", "estimate-item"},
        {"TKosztRusztowanie", "estimate-item"},
        {"TKosztJednOdn", "estimate-item"},
        {"TKosztNorB", "estimate-item"},
        {"TKoloryKoszt", "settings"},
        {"TUstawKoszt", "settings"},
        {"TAboutForm", "shell"},
        {"TInstRozsz", "shell"},
        {"TInstArch", "archive"},
        {"TWydrukiOpcje", "print-options"},
        {"TWydrukiStyle", "print-options"},
        {"TWydrukiPodglad", "print-estimate"},
        {"TKosztDrukMenu", "print-estimate"},
        {"TKosztWydruk", "print-estimate"},
        {"TWydrukiWyslij", "print-estimate"},
        {"TWydrukiDrukuj", "print-dialog"},
        {"TEdytorStrony", "page-editor"},
        {"TKnrNazwy", "knr"},
        {"TKnrNormy", "knr"},
        {"TKnrOpisy", "knr-descriptions"},
        {"TKnrOpisy2", "knr-descriptions"},
        {"TKnrOpisyTab", "knr-descriptions"},
        {"TKnrNScal", "knr-composite"},
        {"TKnrUsuwBlok", "knr-blockdelete"},
        {"TKnrWklej", "knr-paste"},
        {"TKnrNorDruk", "knr-print"},
        {"TKnrNScDruk", "knr-print"},
        {"TKnrNazDruk", "knr-print"},
        {"TKnrWykAth", "exchange"},
        {"TCenMater", "prices-materials"},
        {"TCenMatDruk", "prices-print"},
        {"TCenSprzet", "prices-equipment"},
        {"TCenPoziomy", "prices-equipment"},
        {"TCenSzukaj", "prices-equipment"},
        {"TCenKJSprz", "prices-equipment"},
        {"TCenPrzenies", "prices-equipment"},
        {"TCenDokop", "prices-equipment"},
        {"TKnrCennik", "prices-works"},
        {"TCenStawkiRob", "prices-works"},
        {"TCenNarzuty", "prices-works"},
        {"TCenPozBlok", "prices-works"},
        {"TCenICB", "prices"},
        {"TWkiInw", "wki"},
        {"TWkiPkrb", "wki"},
        {"TWkiPkpp", "wki"},
        {"TXRtfViewer", "rtf"},
    };
    return okna;
}

// Gives the library addresses inside the program's own settings objects, so what the windows write
// through them lands in the settings directly, with nothing to copy back.
void RejestrujOknaSprzetuCen() {
    // The equipment windows read and write their settings in the program's settings file.
    TUstawieniaCenniki& uc = UstawieniaCenniki;
    // The addresses are matched by position with the fields of the library's structure. Swapping
    // two of the same type would still compile and quietly exchange two settings.
    UstawieniaSprzet() = {{&uc.PozCenSP1, &uc.PozCenSP2, &uc.PozCenSP3},
                          &uc.PozCenSJ,
                          &PokazInfoUstawienia.KosF4SprPopr,
                          &UstawieniaOgolne.KatDokopPozCen,
                          &PokazInfoUstawienia.cenSzukajPodpowiedz};
    RejestrujOknaSprzetu();
}

// Works as RejestrujOknaSprzetuCen does: the addresses are set first and the classes registered
// after, so a window created later finds them in place.
void RejestrujOknaRobotCen() {
    // The works windows remember their levels in the program's settings file.
    TUstawieniaCenniki& uc = UstawieniaCenniki;
    // Four addresses matched by position. uc is a reference, so they point into the program-wide
    // object and stay valid after this function returns.
    UstawieniaRobot() = {&uc.PozCenCR2, &uc.PozCenCR2s, &uc.PozCenRO, &uc.PozCenNA};
    RejestrujOknaRobot();
}

// Registers the two classes that OknaProgramu lists under "shell", TAboutForm and TInstRozsz; no
// service table is filled in for them here.
void RejestrujOknaPowloki() {
    RejestrujOknoAbout();
    RejestrujOknoSkojarzen();
}

void RejestrujOknaMaterialowCen() {
    // The materials window reads and writes its settings in the program's settings file.
    TUstawieniaCenniki& uc = UstawieniaCenniki;
    // Also matched by position. The last address belongs to PokazInfoUstawienia and the others to
    // the price-list settings, so one window's state is spread over two settings objects.
    UstawieniaMater() = {{&uc.PozCenMA1, &uc.PozCenMA2, &uc.PozCenMA3},
                         &uc.MaterNoweNazwy,
                         &uc.UkryjZeroweCeny,
                         &uc.DodKolumnyMA,
                         &PokazInfoUstawienia.KosF4MatPopr};
    RejestrujOknaMaterialow();
}

namespace {

// Joins the service's host and the user's name, as in "srv : jan". An empty host name falls back
// on the request's own URL, and without a user object the result is empty, with no separator.
std::string DomenaILogin() {
    TNetUser* u = NetUser();
    if (!u) return {};
    std::string domena = u->HostName();
    if (domena.empty()) domena = TNetRequest::GetURL();
    return domena + " : " + u->UserName();
}

}  // namespace

void UstawOperacjeKosztorysu(TMainForm& main) {
    // Yields null for a null window and for one that is not an estimate, so the callbacks below
    // test it before use. They capture a copy of this lambda because they outlive the function.
    auto kosztorys = [](TLurForm* f) { return dynamic_cast<IKosztorysPowloki*>(f); };
    main.Kosztorys.JestKosztorysem = [kosztorys](TLurForm* f) { return kosztorys(f) != nullptr; };
    main.Kosztorys.MoznaRozmiescic = [kosztorys](TLurForm* f) {
        return kosztorys(f) && kosztorys(f)->MoznaRozmiescic();
    };
    main.Kosztorys.AktywnyPartner = [kosztorys](TLurForm* f) { return kosztorys(f) && kosztorys(f)->AktywnyPartner(); };
    main.Kosztorys.JestDuplikatem = [kosztorys](TLurForm* f) {
        // The manager is tested before it is asked, since an estimate window may return none. A
        // manager whose Glowny() is set marks the window as a duplicate.
        return kosztorys(f) && kosztorys(f)->Menedzer() && kosztorys(f)->Menedzer()->Glowny();
    };
    main.Kosztorys.OtworzDuplikat = [kosztorys](TLurForm* f) {
        // This cast asks for another interface than the helper above, so a window without
        // IOknoDuplikatu is left alone even if it is an estimate.
        if (auto* d = dynamic_cast<IOknoDuplikatu*>(f)) NowyDuplikatKosztorysu(*d);
    };
    main.Kosztorys.AnulujPrzerzut = [kosztorys](TLurForm* f) {
        if (kosztorys(f)) kosztorys(f)->KoniecZaznaczania();
    };
    // The window tells of its own going: whether or not it ever changed its view.
    UslugiKosztorysu().OknoZamkniete = [okno = QPointer<TMainForm>(&main)] {
        // The callback may be called after the main window is gone; the guarded pointer is null by
        // then and the call is dropped.
        if (okno) okno->KosztorysZamkniety();
    };
}

namespace {

// What the estimate windows read of the program's settings and the main window.
void UslugiOknaKosztorysu() {
    // The same table is also filled by OknaNadKosztorysem and UstawOperacjeKosztorysu. Each of
    // them sets different members, so their order does not matter.
    TUslugiKosztorysu& u = UslugiKosztorysu();
    u.NowyKosPokazNAZiPC = [] { return UstawieniaKosztorys.NowyKosPokazNAZiPC; };
    u.SprawdzNazwKos = [] { return UstawieniaKosztorys.SprawdzNazwKos; };
    u.KostreeDaty = [] { return UstawieniaKosztorys.KostreeDaty; };
    u.UstawKostreeDaty = [](bool v) { UstawieniaKosztorys.KostreeDaty = v; };
    // Passed as a function, so the text is put together at each call and follows a change of user.
    u.DomenaILogin = DomenaILogin;
    u.Zalogowany = [] { return NetUser() && NetUser()->SignedIn(); };
    // Without a main window the program does not count as closing, nor, in the next callback, as
    // tiled.
    u.MainClosing = [] { return MainForm() && MainForm()->Closing(); };
    u.OknaRozmieszczone = [] { return MainForm() && MainForm()->IsTiled(); };
    u.Rozmiesc = [] {
        if (TMainForm* m = MainForm()) {
            m->UpdateWindowMenu();  // a lone estimate window gets its second view
            m->TileFromMenu(false);
        }
    };
    u.PodsumowaniaPozI = [] { return UstawieniaKosztorys.PodsumowaniaPozI; };
    u.ZostawNazwyATH = [] { return UstawieniaKosztorys.ImportATH_zostawNazwyPoz; };
    // The stored folder goes through platform::FolderOrDocuments at each reading, while the setter
    // below stores the path just as given.
    u.KatImportATH = [] { return platform::FolderOrDocuments(UstawieniaOgolne.KatImportATH); };
    u.UstawKatImportATH = [](const std::string& k) { UstawieniaOgolne.KatImportATH = k; };
    // Returns a copy of the current values, so a window sees a later change only when it asks
    // again. The named fields must keep the order in which the structure declares them, or this
    // does not compile.
    u.UstawieniaEdytora = [] {
        const TUstawieniaKosztorys& s = UstawieniaKosztorys;
        return TUstawieniaEdytora{.CoIleNumPozycji = s.CoIleNumPozycji,
                                  .SzybkieDopisPoz = s.SzybkieDopisPoz,
                                  .KopiujCalySymbol = s.KopiujCalySymbol,
                                  .ZerowaIloscPoz = s.ZerowaIloscPoz,
                                  .ModZawartPozycji = s.ModZawartPozycji,
                                  .CoIleNumSklad = s.CoIleNumSklad};
    };
    // Copies colour by colour between two separate types, TKoloryKosztorys of the settings and
    // TKoloryKosztorysu of the windows. A new colour must be added to this list as well, or its
    // setting never reaches the windows.
    u.Kolory = [] {
        const TKoloryKosztorys& p = KoloryKosztorys;
        TKoloryKosztorysu k;
        k.bcWybrany = p.bcWybrany, k.fcWybrany = p.fcWybrany, k.bcZazn = p.bcZazn, k.fcZazn = p.fcZazn;
        k.bcWklejony = p.bcWklejony, k.bcNagKoszt = p.bcNagKoszt, k.bcGrupy = p.bcGrupy;
        k.bcPozycje = p.bcPozycje, k.bcPozScal = p.bcPozScal, k.bcSkladniki = p.bcSkladniki;
        k.bcSrodki = p.bcSrodki, k.fcR = p.fcR, k.fcM = p.fcM, k.fcS = p.fcS, k.fcT = p.fcT;
        return k;
    };
}

// The block operations' and the estimate list's folders and settings.
void UslugiBlokoweIWykazu() {
    // Each reading callback with a writing partner works on the same field, so a folder chosen in
    // one window is what the next reading starts from.
    TUslugiBlokowe& b = UslugiBlokowe();
    b.KatWykopKoszt = [] { return platform::FolderOrDocuments(UstawieniaOgolne.KatWykopKoszt); };
    b.UstawKatWykopKoszt = [](const std::string& k) { UstawieniaOgolne.KatWykopKoszt = k; };
    // The two export folders are handed out as stored, an empty one included, without passing
    // through FolderOrDocuments.
    b.KatExportATH = [] { return UstawieniaOgolne.KatExportATH; };
    b.UstawKatExportATH = [](const std::string& k) { UstawieniaOgolne.KatExportATH = k; };
    b.KatExportXLS = [] { return UstawieniaOgolne.KatExportXLS; };
    b.UstawKatExportXLS = [](const std::string& k) { UstawieniaOgolne.KatExportXLS = k; };
    b.KosztSzukPelne = [] { return UstawieniaKosztorys.KosztSzukPelne; };
    b.UstawKosztSzukPelne = [](bool v) { UstawieniaKosztorys.KosztSzukPelne = v; };
    // The name is changed in place through the reference, and the result of XZmienNazwePliku goes
    // back to the caller.
    b.ZmienNazwePliku = [](std::string& nazwa) { return XZmienNazwePliku(nazwa); };
    TUslugiWykazu& w = UslugiWykazu();
    w.KatDokopKoszt = [] { return platform::FolderOrDocuments(UstawieniaOgolne.KatDokopKoszt); };
    w.UstawKatDokopKoszt = [](const std::string& k) { UstawieniaOgolne.KatDokopKoszt = k; };
    w.KatalogKALold = [] { return platform::FolderOrDocuments(UstawieniaOgolne.KatalogKALold); };
    w.UstawKatalogKALold = [](const std::string& k) { UstawieniaOgolne.KatalogKALold = k; };
    w.KatalogLurDOS = [] { return platform::FolderOrDocuments(UstawieniaOgolne.KatalogLurDOS); };
    w.UstawKatalogLurDOS = [](const std::string& k) { UstawieniaOgolne.KatalogLurDOS = k; };
    // Has no writing partner here, unlike the folders above.
    w.KonwerterDOS = [] { return UstawieniaOgolne.KonwerterDOS; };
    // A user object that exists but is not signed in gives an empty text, the same as no user
    // object.
    w.Uzytkownik = [] { return NetUser() && NetUser()->SignedIn() ? NetUser()->UserName() : std::string(); };
}

// The windows opened over an estimate window, and the main window's operations on it.
void OknaNadKosztorysem() {
    TUslugiKosztorysu& u = UslugiKosztorysu();
    // The structure viewer shows the estimate of the estimate window it is opened over.
    UslugiWermatReader().Menedzer = [](TLurForm* f) -> TWermatMgr* {
        // The cast fails for a window of another kind and the viewer gets null, so it must be
        // ready for having no estimate to show.
        auto* k = dynamic_cast<IKosztorysPowloki*>(f);
        return k ? k->Menedzer() : nullptr;
    };
    u.OtworzOkno = [](const std::string& klasa, TLurForm* wlasciciel) -> TLurForm* {
        // The class is looked up by name when the window is asked for, not now, so it may come
        // from a library registered later in the table. An unknown name gives null.
        const TKlasaOkna* k = WindowFactory().Klasa(klasa);
        if (!k) return nullptr;
        TZadanieOkna z;
        // The calling window travels in the request as its source; the class itself decides what
        // to do with it.
        z.Zrodlo = wlasciciel;
        return k->Utworz(z);
    };
    // Tried once only: if there is no main window at this moment, its estimate operations stay
    // unset. This is why the start-up code creates the window before it calls RejestrujOkna.
    if (TMainForm* main = MainForm()) UstawOperacjeKosztorysu(*main);
}

// Changed settings reach every open estimate window.
void SygnalyKosztorysow() {
    // A new rounding level reaches every open estimate window.
    SygnalyUstawien().ZmianaZaokraglenia = [](int) {
        TMainForm* main = MainForm();
        // main is part of the loop's condition, so without a main window nothing is touched. Child
        // windows that are not estimates fail the cast and are passed over.
        for (int i = 0; main && i < main->GetChildCount(); ++i)
            if (auto* k = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i))) k->OdswiezPoZaokragleniu();
    };
    // A new autosave interval reaches every open estimate window.
    SygnalyUstawien().ZmianaUstawien = [] {
        TMainForm* main = MainForm();
        for (int i = 0; main && i < main->GetChildCount(); ++i)
            if (auto* k = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i))) k->UstawAutozapis();
    };
}

// The estimate windows with what they read of the program's settings and the online client.
void RejestrujOknaKosztorysow() {
    // The three service steps come before the registration in the last line, so an estimate window
    // created from then on finds its callbacks set.
    UslugiOknaKosztorysu();
    UslugiBlokoweIWykazu();
    OknaNadKosztorysem();
    SygnalyKosztorysow();
    RejestrujOknaKosztorysu();
}

}  // namespace

void RejestrujOknaInwestycji() {
    RejestrujOknaWki();
    TWki::TUslugi& u = TWki::Uslugi();
    // The tiled state is read off the check mark of the main window's own action; without a main
    // window it is false.
    u.JestRozmieszczenie = [] { return MainForm() && MainForm()->actRozmiesc->isChecked(); };
    u.Rozmiesc = [] {
        if (!MainForm()) return;
        // The window menu is brought up to date first, as when the user opens it.
        MainForm()->UpdateWindowMenu();
        // Triggering the action, rather than calling the tiling itself, runs whatever is connected
        // to it, as a click in the menu would.
        MainForm()->actRozmiesc->trigger();
    };
    // F4 in a table window opens a further window of the caller's own class.
    u.InnaInwestycja = [](TWki* okno) {
        // Finds which of the three classes the calling window belongs to and opens another window
        // of it. A class that is not registered or does not match is skipped, so a window of some
        // fourth class opens nothing.
        for (const char* klasa : {"TWkiInw", "TWkiPkrb", "TWkiPkpp"}) {
            const TKlasaOkna* k = WindowFactory().Klasa(klasa);
            if (!k || !k->JestKlasy(okno)) continue;
            // With a main menu the window is opened through it; without one the class creates it
            // directly. Both ways pass the same "Wybor" request.
            TMainMenu* menu = MainForm() ? MainMenuOf(*MainForm()) : nullptr;
            if (menu) menu->OtworzOkno(klasa, TZadanieOkna("Wybor"), true);
            else k->Utworz(TZadanieOkna("Wybor"));
        }
    };
}

void RejestrujOknaCen() {
    // The price search keeps its settings in the program's settings file and secret store.
    TUslugiIcb& u = UslugiIcb();
    // The values go in by position, so their order must match the fields of TUstawieniaIcb. The
    // flag for remembering the password is not a field of UstawieniaCenniki and is read through
    // its own function.
    u.Czytaj = [] {
        const TUstawieniaCenniki& uc = UstawieniaCenniki;
        return TUstawieniaIcb{uc.icbLocal, uc.icbFile, uc.icbAddr, uc.icbUser, uc.icbPass, PamietajHaslo()};
    };
    // The counterpart of Czytaj: a field added to one must be added to the other, or the windows
    // would show a value that is not kept.
    u.Zapisz = [](const TUstawieniaIcb& n) {
        TUstawieniaCenniki& uc = UstawieniaCenniki;
        uc.icbLocal = n.Lokalnie;
        uc.icbFile = n.Plik;
        uc.icbAddr = n.Adres;
        uc.icbUser = n.Uzytkownik;
        uc.icbPass = n.Haslo;
        UstawPamietajHaslo(n.PamietajHaslo);
        // Comes last, when the fields and the password flag are all in place; an earlier save
        // would write some of the old values.
        ZapiszUstawieniaTeraz();
    };
    RejestrujOknaCennikow();
}

// The callback asks for the program's settings object each time it is used, so nothing fetched at
// start-up is held on to.
void RejestrujOknaPoziomowCen() {
    // The defaults of new estimates are written into the program's settings file.
    UslugiPoziomow().Ustawienia = [] { return Ustawienia(); };
    RejestrujOknaPoziomow();
}

// Here the callbacks are static members of TWydrukiOpcje instead of a service table, and they are
// set after the registration. They need to be in place only before the first such window opens.
void RejestrujOknaOpcjiWydrukuProgramu() {
    RejestrujOknaOpcjiWydruku();
    TWydrukiOpcje::Ustawienia = [] { return Ustawienia(); };
    TWydrukiOpcje::ZapiszUstawienia = [] { ZapiszUstawieniaTeraz(); };
    TWydrukiOpcje::KatalogZalacznikow = [] { return KatalogZalacznikowDomyslnych(); };
    // New print options reach the open estimates one by one; other child windows fail the cast and
    // are passed over.
    TWydrukiOpcje::PrzebudujWydruki = [] {
        TMainForm* main = MainForm();
        for (int i = 0; main && i < main->GetChildCount(); ++i)
            if (auto* k = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i))) k->OdswiezPoOpcjachWydruku();
    };
}

void RejestrujOknaMaleKosztorysu() {
    // The options list reads and sets the program's display flags; every estimate window
    // rebuilds its rows after them.
    TUstawieniaOpcji& u = UstawieniaOpcji();
    // These flags live in UstawieniaKosztorys, the same object that UslugiOknaKosztorysu reads for
    // the estimate windows, so a change made in the options list is what those windows get at
    // their next reading.
    u.ModZawartPozycji = [] { return UstawieniaKosztorys.ModZawartPozycji; };
    u.UstawModZawartPozycji = [](bool v) { UstawieniaKosztorys.ModZawartPozycji = v; };
    u.PodsumowaniaPozI = [] { return UstawieniaKosztorys.PodsumowaniaPozI; };
    u.UstawPodsumowaniaPozI = [](bool v) { UstawieniaKosztorys.PodsumowaniaPozI = v; };
    u.PrzebudujKosztorysy = [] {
        TMainForm* main = MainForm();
        for (int i = 0; main && i < main->GetChildCount(); ++i)
            if (auto* k = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i))) k->UstawAutozapis();
    };
    // The copy-out's result reaches the chosen folder with the program's retry question.
    KopiarkaDoKatalogu() = [](const std::string& plik, const std::string& katalog) {
        // The first flag adds skipping to the retry question, and a skipped file returns false.
        // The target is a folder, so the file's own name is added: "/tmp/a.kst" copied to "/home/"
        // becomes "/home/a.kst".
        return KopiujPlikOpcje(plik, katalog, true, false);
    };
    RejestrujOknaMale();
}

// Joins each library name to the function that registers its windows. A library that has classes
// in OknaProgramu but no row here would never be registered, and asking the factory for those
// classes would find nothing.
const std::vector<TBibliotekaOkien>& BibliotekiOkien() {
    // One row per window library linked into the program.
    static const std::vector<TBibliotekaOkien> biblioteki = {
        {"shell", RejestrujOknaPowloki},
        {"settings", RejestrujOknaUstawien},
        {"estimate", RejestrujOknaKosztorysow},
        {"estimate-title", RejestrujOknaTytulu},
        {"wki", RejestrujOknaInwestycji},
        {"exchange", RejestrujOknaWymiany},
        {"rtf", RejestrujOknaRtf},
        {"prices", RejestrujOknaCen},
        {"prices-materials", RejestrujOknaMaterialowCen},
        {"prices-equipment", RejestrujOknaSprzetuCen},
        {"prices-works", RejestrujOknaRobotCen},
        {"prices-print", RejestrujOknaDrukuCen},
        {"estimate-viewer", RejestrujOknaPodgladuKosztorysu},
        {"estimate-levels", RejestrujOknaPoziomowCen},
        {"print-dialog", RejestrujOknaDruku},
        {"page-editor", RejestrujOknaEdytoraStrony},
        {"print-options", RejestrujOknaOpcjiWydrukuProgramu},
        {"print-estimate", RejestrujOknaWydrukowKosztorysu},
        {"knr", RejestrujOknaKnr},
        {"knr-descriptions", RejestrujOknaOpisow},
        {"knr-composite", RejestrujOknaElementowScalonych},
        {"knr-print", RejestrujOknaDrukuKnr},
        {"knr-blockdelete", RejestrujOknaUsuwaniaBlokowego},
        {"knr-paste", RejestrujOknoWklejania},
        {"estimate-item", RejestrujOknaPozycji},
        {"archive", RejestrujOknaArchiwum},
        {"estimate-small", RejestrujOknaMaleKosztorysu},
        {"estimate-limit", RejestrujOknaLimitu},
        {"estimate-prices", RejestrujOknaCenKosztorysu},
        {"estimate-type", RejestrujOknoTypu},
    };
    return biblioteki;
}

void RejestrujOkna() {
    // Set before the first library is registered, so code that asks whether the program is closing
    // has its answer from the start. No main window counts as not closing.
    UstawProgramKonczy([] { return MainForm() && MainForm()->Closing(); });
    // The rows run in table order, each exactly once per call.
    for (const TBibliotekaOkien& b : BibliotekiOkien()) b.Rejestruj();
}

// Compares whole names, minding the case: "TKosztCPV" gives "estimate-title", and an unknown class
// gives an empty text. The answer comes from the table alone and does not show whether the class
// has been registered.
std::string BibliotekaKlasy(const std::string& klasa) {
    for (const TOknoProgramu& o : OknaProgramu())
        if (klasa == o.Klasa) return o.Biblioteka;
    return {};
}

}  // namespace lurax
