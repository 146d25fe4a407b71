// The page editor's editors of the text, title, names, party, company header, date,
// estimator and CPV blocks (`TEdytoryTekstow`): each builds its fields on the open editor's
// panel (uEdytorStrony_Edytor.h), lays them out for the panel's width and stores them into
// the template, the block, the title data or the print parameters. Main (GUI) thread only.
#pragma once

#include "print/qt/editor/uEdytorStrony_Dane.h"

#include <functional>
#include <string>

class QWidget;

namespace lurax {

class TEdytorStronyEdytor;
class TLurForm;

class TEdytoryTekstow {
public:
    TEdytoryTekstow(TLurForm& forma, TEdytorStronyEdytor& e, const TDaneStrony& d) : forma_(forma), e_(e), d_(d) {}
    TEdytoryTekstow(const TEdytoryTekstow&) = delete;
    TEdytoryTekstow& operator=(const TEdytoryTekstow&) = delete;

    // The editor of the block being edited built; false when its kind is none of these.
    bool Wczytaj(int rodzaj);

    // The picture file chosen by the user; false when given up. Tests replace it.
    std::function<bool(std::string& plik)> WybierzObrazek;
    // The toolbar's picture button: a file chosen and put into the free text.
    void WybierzIWstawObrazek();
    // Puts the picture of the file at the caret of the free text; raises EGraphicError
    // ("Nieznany format pliku graficznego") for a file that cannot be read.
    void WstawObrazek(const std::string& plik);

private:
    void WczytajTekst();
    void ZapiszTekst();
    void WczytajTytul();
    void ZapiszTytul();
    void WczytajNazwy();
    void ZapiszNazwy();
    void WczytajStrone(int rodzaj);
    void ZapiszStrone();
    void WczytajFirme();
    void ZapiszFirme();
    void WczytajRozne();
    void WyborCPV(QWidget* kod, QWidget* nazwa);
    void ZapiszRozne();

    TLurForm& forma_;
    TEdytorStronyEdytor& e_;
    TDaneStrony d_;
};

}  // namespace lurax
