#include "engine/net/OdzyskanieKopii.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "engine/KopiaAwaryjna.h"
#include "net/net_Session.h"
#include "net/net_Store.h"

#include <ctime>
#include <exception>
#include <string>

namespace lurax {
namespace {

std::string CzasTekst(std::time_t czas) {
    std::tm lokalny{};
    localtime_r(&czas, &lokalny);
    char tekst[32];
    std::strftime(tekst, sizeof tekst, "%Y-%m-%d %H:%M:%S", &lokalny);
    return tekst;
}

// When the store last saved the estimate ("" when it has none).
std::string ZapisanyWMagazynie(const std::string& symbol) {
    TNetLurMemStream s(symbol);
    s.Check();
    std::string czas;
    if (!s.Exists() || !s.ReplyValue("saved", czas)) return {};
    return czas;
}

// A symbol beside the original that the store does not hold yet: its first six characters
// and "R1".."R9".
std::string WolnySymbol(const std::string& symbol) {
    for (char n = '1'; n <= '9'; ++n) {
        const std::string kandydat = symbol.substr(0, 6) + "R" + n;
        TNetLurMemStream s(kandydat);
        s.Check();
        if (!s.Exists()) return kandydat;
    }
    return {};
}

void Odzyskaj(const TKopiaAwaryjna& kopia) {
    const std::string zapisany = ZapisanyWMagazynie(kopia.symbol);
    const std::string czasKopii = CzasTekst(kopia.czas);
    // The stored estimate is as new or newer: the copy has nothing the store lacks.
    if (!zapisany.empty() && zapisany >= czasKopii) {
        UsunKopieAwaryjna(kopia.symbol);
        return;
    }
    const std::string symbol = WolnySymbol(kopia.symbol);
    if (symbol.empty()) return;
    const std::string pytanie = "Program nie zdołał zapisać na serwerze zmian kosztorysu "_cp + kopia.symbol +
                                " - ich kopia awaryjna z "_cp + czasKopii + " jest na tym komputerze"_cp +
                                (zapisany.empty() ? std::string() : " (na serwerze: "_cp + zapisany + ")") +
                                ".\rZapisać ją na serwerze jako odzyskany kosztorys "_cp + symbol +
                                "?\rKosztorys zapisany na serwerze pozostanie bez zmian."_cp;
    if (PokazOkienko("Kopia awaryjna kosztorysu"_cp, pytanie, mbQuestion, mbTak | mbNie) != mrTak) return;
    std::string bytes;
    if (!CzytajKopieAwaryjna(kopia, bytes)) {
        OkienkoBlad("Kopia awaryjna kosztorysu"_cp, "Nie udało się odczytać kopii awaryjnej:\r"_cp + kopia.sciezka);
        return;
    }
    TNetLurMemStream s(symbol);
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SaveFile(true, false);
    UsunKopieAwaryjna(kopia.symbol);
    PokazOkienko("Kopia awaryjna kosztorysu"_cp, "Odzyskany kosztorys zapisano na serwerze jako "_cp + symbol + ".",
                 mbInfo, mbOk);
}

}  // namespace

void OdzyskajKopieAwaryjne() {
    if (!NetUser() || !NetUser()->SignedIn()) return;
    for (const TKopiaAwaryjna& kopia : KopieAwaryjne()) {
        try {
            Odzyskaj(kopia);
        } catch (const std::exception& e) {
            // The copy stays for the next start; the user hears why it was not taken now.
            OkienkoBlad("Kopia awaryjna kosztorysu"_cp,
                        "Nie udało się odzyskać kopii awaryjnej kosztorysu "_cp + kopia.symbol + ":\r" + e.what());
        }
    }
}

}  // namespace lurax
