/*
 * Plays one mouse action: the pointer goes to the target, a button is clicked if the flags name
 * one, and a final wait follows. Between steps and during pauses the real pointer is compared with
 * where playback left it, and a larger difference than tolerated calls Myszka(). An interrupted
 * sleep leaves by throwing Przerwany. The time and place of the last click are kept behind
 * OstatnieKlikniecie(), which Klik() reads before and updates after each click.
 */
#include "assistant/uAssistCursorThread.h"

#include "core/CpLiteral.h"

namespace lurax {

TAssistCursorThread::TAssistCursorThread(IAssistWejscie& we, IAssistZegar& zegar, TParametryKursora p)
    : TAssistWatek(we, zegar), p_(p) {
    if (p_.Wait == 0) p_.Wait = p_.ForceWait;
    if (p_.Cel.x < 0 || p_.Cel.y < 0 || p_.Cel.x > p_.EkranW || p_.Cel.y > p_.EkranH) Terminate();
}

TAssistCursorThread::~TAssistCursorThread() {
    // Stopping belongs here and not only in the base class: Execute() is an override and uses p_,
    // and both are gone once this destructor ends.
    Terminate();
    Czekaj();
}

std::string TAssistCursorThread::BladOgolny() const { return "Nieokreślny błąd (TAssistCursorThread)."_cp; }

// Slices of a second with the 3-pixel test; at the end a short pause tolerates no move at all.
void TAssistCursorThread::Pauza(long ms) {
    if (ms <= 0) return;
    const TPunktAsysty start = we_.Kursor();
    long reszta = ms;
    // 2500 ms gives two slices of 1000 and a remainder of 500; exactly 1000 skips the loop and is
    // slept in one piece below.
    for (; reszta > 1000; reszta -= 1000) {
        if (SpijMs(1000)) throw Przerwany{};
        if (Odsunieta(we_.Kursor(), start, 3)) Myszka();
    }
    if (SpijMs(reszta)) throw Przerwany{};
    if (Odsunieta(we_.Kursor(), start, ms < 500 ? 0 : 3)) Myszka();
}

void TAssistCursorThread::Ruch() {
    const std::vector<TPunktSciezki> sciezka = SciezkaKursora(we_.Kursor(), p_.Cel);
    for (std::size_t i = 0; i < sciezka.size(); ++i) {
        Sprawdz();
        const TPunktAsysty punkt{sciezka[i].x, sciezka[i].y};
        // The pointer should still be where the previous step put it; the first step has nothing
        // to compare with.
        if (i > 0 && Odsunieta(we_.Kursor(), {sciezka[i - 1].x, sciezka[i - 1].y}, 3)) Myszka();
        we_.UstawKursor(punkt);
        const long d = OpoznienieMikro(sciezka[i].f, sciezka.size(), p_.Poziom);
        if (Spij(zegar_.Teraz() + std::chrono::microseconds(d))) throw Przerwany{};
    }
}

void TAssistCursorThread::Klik() {
    // The right button wins over the middle one, and left is the fallback.
    const unsigned przycisk = p_.Flagi & kfPrawy ? kfPrawy : p_.Flagi & kfSrodkowy ? kfSrodkowy : kfLewy;
    TOstatnieKlikniecie& ostatnie = OstatnieKlikniecie();
    // A click too soon and too near the previous one would make a double click of the two.
    if (ostatnie.jest) {
        const auto odstep = std::chrono::milliseconds(we_.CzasPodwojnego());
        const TPunktAsysty tu = we_.Kursor();
        const int blisko = we_.OdlegloscPodwojnego();
        // Only the rest of the interval is waited: with 500 ms and a click 200 ms ago, the sleep
        // ends 300 ms from now.
        if (zegar_.Teraz() - ostatnie.kiedy < odstep && !Odsunieta(tu, ostatnie.gdzie, blisko))
            if (Spij(ostatnie.kiedy + odstep)) throw Przerwany{};
    }
    Sprawdz();
    if (p_.Flagi & kfPodwojny) {
        for (int i = 0; i < 2; ++i) {
            we_.Przycisk(przycisk, true);
            if (p_.Poziom < 3) Pauza(30);
            we_.Przycisk(przycisk, false);
            if (i == 0 && p_.Poziom < 3) Pauza(30);
        }
    } else {
        we_.Przycisk(przycisk, true);
        // Hold time in ms by speed level; the clamp keeps the index within the table, and 0 makes
        // Pauza() return at once.
        static const int kPrzytrzymanie[] = {300, 100, 30, 0};
        Pauza(kPrzytrzymanie[std::clamp(p_.Poziom, 0, 3)]);
        we_.Przycisk(przycisk, false);
    }
    ostatnie = {true, zegar_.Teraz(), we_.Kursor()};
}

void TAssistCursorThread::Execute() {
    const bool klik = (p_.Flagi & (kfLewy | kfPrawy | kfSrodkowy)) != 0;
    if (p_.Poziom < 3) {
        Ruch();
        Pauza(p_.Poziom == 0 ? 300 : p_.Poziom == 1 ? 100 : 0);
    } else {
        // At level 3 a step without a click does nothing at all: the pointer stays and the final
        // wait is skipped.
        if (!klik) return;
        we_.UstawKursor(p_.Cel);
    }
    if (klik) Klik();
    Pauza(CzekanieKursora(p_.Poziom, p_.Wait, p_.ForceWait));
}

}  // namespace lurax
