// What the price search keeps between runs and what it asks of the program: its settings
// ("icbLocal", "icbFile", "icbAddr", "icbUser", the password and whether to remember it),
// which the shell reads from and writes to the settings file and the secret store, and the
// web browser for its links. Without the shell the settings live in memory for the run.
// Texts are cp1250. Main (GUI) thread only.
#pragma once

#include <functional>
#include <string>

namespace lurax {

// The service's public address when the settings name none.
inline constexpr const char* kAdresIcbDomyslny = "https://icb.example";
// The pages behind the window's links.
inline constexpr const char* kStronaOfertyIcb = "https://quanbel.example/oferta/intercenbud";
inline constexpr const char* kStronaIcb = "https://icb.example";

struct TUstawieniaIcb {
    bool Lokalnie = false;                  // "icbLocal"
    std::string Plik;                       // "icbFile"
    std::string Adres = kAdresIcbDomyslny;  // "icbAddr"
    std::string Uzytkownik;                 // "icbUser"
    std::string Haslo;                      // kept in memory and, when remembered, in the secret store
    bool PamietajHaslo = false;             // `PamietajHaslo`
};

struct TUslugiIcb {
    std::function<TUstawieniaIcb()> Czytaj;
    // Stores the settings (and saves the settings file).
    std::function<void(const TUstawieniaIcb&)> Zapisz;
    // Opens a web address in the user's browser.
    std::function<void(const std::string& adres)> OtworzStrone;
};
TUslugiIcb& UslugiIcb();

// Through the services, else the run's own copy.
TUstawieniaIcb CzytajUstawieniaIcb();
void ZapiszUstawieniaIcb(const TUstawieniaIcb& u);

}  // namespace lurax
