// Helpers of the investment cost table tests: a scripted row editor and small tables.
#pragma once

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "wki/WkiEdytor.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiTabele.h"
#include "wki/WkiZrodlo.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace lurax::test {

// The grid's row editor as a test drives it: fields typed in full, one at a time.
class EdytorTestowy : public IWkiEdytor {
public:
    std::vector<std::string> Wartosci, Opisy;
    std::string Pole, Maska, Blad;
    int KursorPola = 0, Przesuniecie = 0;
    bool Fokus = true, F4 = false;

    void UstawPole(int i, const std::string& w, const std::string& o) override {
        if (static_cast<int>(Wartosci.size()) <= i) {
            Wartosci.resize(static_cast<std::size_t>(i) + 1);
            Opisy.resize(static_cast<std::size_t>(i) + 1);
        }
        Wartosci[static_cast<std::size_t>(i)] = w;
        Opisy[static_cast<std::size_t>(i)] = o;
    }
    std::string TekstPola() const override { return Pole; }
    void UstawTekstPola(const std::string& t) override { Pole = t; }
    int Kursor() const override { return KursorPola; }
    void UstawKursor(int p) override { KursorPola = p; }
    void UstawMaske(const std::string& m) override { Maska = m; }
    bool PoleMaFokus() const override { return Fokus; }
    void BladPola(const std::string& k) override { Blad = k; }
    void PrzesunPole(int p) override { Przesuniecie = p; }
    void WyslijF4() override { F4 = true; }

    // Types `tekst` into field i of the row and leaves it with Enter; false when refused.
    bool Wpisz(TWkiWiersz& w, int i, const std::string& tekst) {
        Blad.clear();
        Pole = tekst;
        return w.WyjscieZPola(i, true, tekst);
    }
};

// A construction-cost table in memory: LP, CPV, name, unit, quantity, price, value.
enum KolKrb { kLp = 0, kCpv, kNazwa, kJm, kIlosc, kCena, kWart };

inline void NowyUklad(TWkiTabela& t) { t.Wyczysc(true); }

// Enters a row's cells as the row editor does; returns false when a field is refused.
inline bool Wpisz(TWkiWiersz& w, const std::vector<std::pair<int, std::string>>& pola) {
    EdytorTestowy ed;
    w.RozpocznijEdycje(ed);
    for (const auto& [i, tekst] : pola)
        if (!ed.Wpisz(w, i, tekst)) {
            w.AnulujEdycje();
            return false;
        }
    w.ZakonczEdycje();
    return true;
}

// A prompter that answers from a script (then "Anuluj") and lets the test look at the
// window while a question is up.
class Pytania final : public IPrompter {
public:
    Pytania() { SetPrompter(this); }
    ~Pytania() override { SetPrompter(nullptr); }
    int PokazOkienko(const std::string& caption, const std::string& text, int, int buttons) override {
        pytania.push_back(caption + "|" + text);
        przyciski.push_back(buttons);
        if (wTrakcie) wTrakcie();
        if (odpowiedzi.empty()) return mrAnuluj;
        const int a = odpowiedzi.front();
        odpowiedzi.pop_front();
        return a;
    }
    std::deque<int> odpowiedzi;
    std::vector<std::string> pytania;
    std::vector<int> przyciski;
    std::function<void()> wTrakcie;
};

}  // namespace lurax::test
