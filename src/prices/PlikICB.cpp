/*
 * Loads a whole price file through the client in the constructor, then answers searches from
 * memory. Loading detects the format, opens the file, reads past the suppliers, which are only
 * counted, and keeps the elements. A failed read throws `EIcbError` and a progress callback that
 * returns false leads to `Abort`; either way the constructor's guards release the client. Filter
 * results point into the list this object owns, so they must not outlive it.
 */
#include "prices/PlikICB.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"

namespace lurax {

namespace {

// Reports at most once per interval; false when the callback asks to stop.
class TTaktPostepu {
public:
    // The clock starts here, so the first report waits a full interval and a quick read shows no
    // count. The callback is held by reference and must outlive this object.
    TTaktPostepu(const TPostepPliku& postep, std::chrono::milliseconds odstep)
        : postep_(postep), odstep_(odstep), ostatni_(std::chrono::steady_clock::now()) {}
    void Pokaz(const std::string& tekst) {
        const auto teraz = std::chrono::steady_clock::now();
        if (teraz - ostatni_ < odstep_) return;
        ostatni_ = teraz;
        if (postep_ && !postep_(tekst)) Abort();
    }

private:
    const TPostepPliku& postep_;
    std::chrono::milliseconds odstep_;
    std::chrono::steady_clock::time_point ostatni_;
};

}  // namespace

TPlikICB::TPlikICB(IIcbComm& klient, const std::string& plik, const TPostepPliku& postep) {
    // Stands before the opening so that the cleanup also runs when the opening throws. `zamknij`
    // is declared later and destroyed first, so the file is closed before the cleanup, and only if
    // it was opened.
    struct TPosprzataj {
        IIcbComm& k;
        ~TPosprzataj() { k.Posprzataj(); }
    } posprzataj{klient};
    wersja_ = klient.FormatPlikuBazaCenIcb(plik, komorka_);
    if (wersja_ < 0 || !klient.IcbOpen(plik, wersja_))
        throw EIcbError("Błąd otwarcia pliku ICB (wersja "_cp + FixStr1(wersja_) + ")");
    struct TZamknij {
        IIcbComm& k;
        ~TZamknij() { k.IcbClose(); }
    } zamknij{klient};
    CzytajDostawcow(klient, postep);
    // Clears the label between the two counts; the answer is ignored here, so a stop takes effect
    // only at a later report.
    if (postep) postep(std::string());
    CzytajElementy(klient, postep);
}

void TPlikICB::CzytajDostawcow(IIcbComm& klient, const TPostepPliku& postep) {
    TTaktPostepu takt(postep, OdstepPostepu);
    TIcbRekordDostawcy dostawca;
    bool koniec = false;
    for (int n = 0;;) {
        if (klient.IcbDostawcaReadNext(dostawca, koniec) == 0)
            throw EIcbError("Błąd odczytu pliku ICB (dostawca nr "_cp + std::to_string(n + 1) + ")");
        if (koniec) return;
        ++n;
        takt.Pokaz(std::to_string(n) + " dostawców"_cp);
    }
}

void TPlikICB::CzytajElementy(IIcbComm& klient, const TPostepPliku& postep) {
    TTaktPostepu takt(postep, OdstepPostepu);
    TIcbRekordElementu element;
    bool koniec = false;
    for (;;) {
        // One record serves all reads, so it is emptied first to keep the previous item's contents
        // out of the next.
        element.Wyczysc();
        if (klient.IcbElRmsReadNext(element, koniec) == 0)
            throw EIcbError("Błąd odczytu pliku ICB (element nr "_cp + std::to_string(elementy_.size() + 1) + ")");
        if (koniec) return;
        elementy_.push_back(std::make_unique<TMyIcbRMS>(TMyIcbRMS::ZRekordu(element)));
        takt.Pokaz(std::to_string(elementy_.size()) + " elementów"_cp);
    }
}

bool TPlikICB::Filtruj(const std::string& nazwa, const std::string& symbol, const TPostepPliku& postep,
                       TWidokIcb& lista, const std::string& producent) const {
    const std::string nazwaW = AnsiUpperCase(nazwa);
    const std::string producentW = AnsiUpperCase(producent);
    const std::size_t razem = elementy_.size();
    bool cos = false;
    for (std::size_t i = 0; i < razem; ++i) {
        // With 250 items this reports "40 %" at 100 and "80 %" at 200; up to 100 items report
        // nothing. Items taken before an abort stay in `lista`.
        if (i % 100 == 0 && i > 0 && postep && !postep(std::to_string(i * 100 / razem) + " %")) Abort();
        const TMyIcbRMS& e = *elementy_[i];
        // An item symbol shorter than the criterion compares unequal, so it is skipped.
        if (!symbol.empty() && e.Symbol.compare(0, symbol.size(), symbol) != 0) continue;
        if (!nazwaW.empty() && AnsiUpperCase(e.Nazwa).find(nazwaW) == std::string::npos) continue;
        if (!producentW.empty() && AnsiUpperCase(e.Producent).compare(0, producentW.size(), producentW) != 0) continue;
        lista.push_back(&e);
        cos = true;
    }
    return cos;
}

}  // namespace lurax
