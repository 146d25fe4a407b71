// What the start-up steps take from the menu and the settings.
#include "shell/SecretStore.h"
#include "shell/Ustawienia.h"
#include "shell/uMainInit.h"
#include "shell/uMainMenu.h"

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
        // The check of estimate names holds only for the session in which it is turned on.
        UstawieniaKosztorys.SprawdzNazwKos = false;
    };
    start.KomendaPodpowiedzi = [&menu] { menu.KomendaPodpowiedzi(nullptr); };
}

}  // namespace lurax
