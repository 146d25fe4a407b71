/*
 * Plays keystrokes through the input interface, either one per character of a text or one key
 * repeated, with a pause after each press and a final wait. Nacisnij() sends a complete press with
 * its modifiers, and the mouse is watched only in Pauza().
 */
#include "assistant/uAssistKeyThread.h"

#include "core/CpLiteral.h"

namespace lurax {

TAssistKeyThread::TAssistKeyThread(IAssistWejscie& we, IAssistZegar& zegar, TParametryKlawiatury p)
    : TAssistWatek(we, zegar), p_(std::move(p)) {
    if (p_.Wait == 0) p_.Wait = p_.ForceWait;
}

TAssistKeyThread::~TAssistKeyThread() {
    Terminate();
    Czekaj();
}

std::string TAssistKeyThread::BladOgolny() const { return "Nieokreślny błąd (TAssistKeyThread)."_cp; }

void TAssistKeyThread::Nacisnij(int kod, const std::string& tekst, bool shift, bool ctrl, bool alt) {
    // Checked before the first key goes down, so leaving here holds no modifier; the releases
    // below mirror the presses in reverse order.
    Sprawdz();
    if (shift) we_.Klawisz(akShift, {}, true);
    if (ctrl) we_.Klawisz(akControl, {}, true);
    if (alt) we_.Klawisz(akAlt, {}, true);
    we_.Klawisz(kod, tekst, true);
    we_.Klawisz(kod, tekst, false);
    if (alt) we_.Klawisz(akAlt, {}, false);
    if (ctrl) we_.Klawisz(akControl, {}, false);
    if (shift) we_.Klawisz(akShift, {}, false);
}

// Waits in slices of a second; the user's hand on the mouse (more than 3 pixels) stops it.
void TAssistKeyThread::Pauza(long ms) {
    if (ms <= 0) return;
    const TPunktAsysty start = we_.Kursor();
    // 2500 ms is slept as 1000, 1000 and 500, with the pointer tested after each slice.
    for (long reszta = ms; reszta > 0; reszta -= 1000) {
        if (SpijMs(std::min(reszta, 1000L))) Sprawdz();
        if (Odsunieta(we_.Kursor(), start, 3)) Myszka();
    }
}

void TAssistKeyThread::Execute() {
    const long przerwa = PrzerwaZnaku(p_.Poziom, p_.Speed);
    if (p_.Tryb == 0) {
        for (char c : p_.Tekst) {
            int stan = 0;
            const int kod = KlawiszZnaku((unsigned char)c, stan);
            // Bit 0x400 sets both Ctrl and Alt, as AltGr characters need, while 0x200 sets Ctrl
            // alone.
            Nacisnij(kod, std::string(1, c), stan & 0x100, stan & 0x600, stan & 0x400);
            Pauza(przerwa);
        }
    } else {
        const int kod = KodKlawisza(p_.Tekst);
        // Only a single character is passed on as text; a longer value is a key name and serves
        // just to find the code.
        const std::string tekst = p_.Tekst.size() == 1 ? p_.Tekst : std::string();
        for (int i = 0; i < p_.Ile; ++i) {
            Nacisnij(kod, tekst, p_.Shift, p_.Ctrl, p_.Alt);
            Pauza(przerwa);
        }
    }
    Pauza(CzekanieKlawiatury(p_.Poziom, p_.Wait, p_.ForceWait));
}

}  // namespace lurax
