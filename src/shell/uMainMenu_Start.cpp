// What the start-up steps take from the menu and the settings.
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Domyslne.h"
#include "print/OpcjeWydruku.h"
#include "shell/SecretStore.h"
#include "shell/Ustawienia.h"
#include "shell/uMainInit.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "ui/bajery.h"

#include "catalogs/zbInne.h"
#include "net/net_Session.h"

#include <memory>

namespace lurax {

void PodlaczMenuDoStartu(TStart& start, TMainMenu& menu) {
    TUstawieniaUslugi& u = UstawieniaUslugi();
    u.CzytajSekret = [](const std::string& klucz) -> std::optional<std::string> {
        ISecretStore& s = SecretStore();
        return s.Dostepny() ? s.Czytaj(klucz) : std::nullopt;
    };
    u.ZapiszSekret = [](const std::string& klucz, const std::string& sekret) {
        ISecretStore& s = SecretStore();
        return s.Dostepny() && s.Zapisz(klucz, sekret);
    };
    u.UsunSekret = [](const std::string& klucz) {
        ISecretStore& s = SecretStore();
        return s.Dostepny() && s.Usun(klucz);
    };
    start.CzytanieUstawien[0] = [] {
        WczytajUstawienia();
        // From now on "Nie pokazuj więcej" choices travel in the settings file.
        if (TMyIniFile* ini = Ustawienia()) {
            static std::unique_ptr<TIniPokazInfo> pokazInfo;
            pokazInfo = std::make_unique<TIniPokazInfo>(*ini);
            SetPokazInfoStore(pokazInfo.get());
        }
        // The check of estimate names holds only for the session in which it is turned on.
        UstawieniaKosztorys.SprawdzNazwKos = false;
    };
    // The defaults of new estimates go back only when this run read them.
    static bool domyslneWczytane = false;
    start.CzytanieUstawien[1] = [] {
        if (TMyIniFile* ini = Ustawienia()) {
            WczytajDomyslneUstawienia(*ini, KatalogZalacznikowDomyslnych());
            domyslneWczytane = true;
        }
    };
    TMainForm& main = menu.Main();
    main.ZapiszUstawienia = [poprzedni = main.ZapiszUstawienia] {
        if (poprzedni) poprzedni();
        if (TMyIniFile* ini = Ustawienia(); ini && domyslneWczytane) ZapiszDomyslneUstawienia(*ini);
    };
    start.KomendaPodpowiedzi = [&menu] { menu.KomendaPodpowiedzi(nullptr); };
    // The recent estimates and the login come from the online service.
    menu.Uslugi.PobierzOstatnie = [] {
        std::vector<std::string> lista;
        TZbOstatnie ostatnie;
        ostatnie.PobierzListe(lista, false);
        return lista;
    };
    menu.Uslugi.Login = [] {
        const TNetUser* u = NetUser();
        return u && u->SignedIn() ? u->UserName() : std::string();
    };
}

}  // namespace lurax
