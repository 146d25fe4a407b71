#include "print/Wydruki.h"

#include "engine/Wermat2_Domyslne.h"
#include "print/PamiecWydruku.h"

namespace lurax {

TWydruk::TWydruk() {
    fTekst.OnLinia = [this](TLinie&, TMLineWydruk&) { LiniaGotowa(); };
    fTekst.OnNowaStrona = [this](TMLineWydruk&, const std::shared_ptr<const TStronaWydruku>& s) { StronaGotowa(s); };
}

// A printout's document and pages are most of what a run took: given back with it.
TWydruk::~TWydruk() {
    fTekst.Wyczysc();
    OddajPamiecWydruku();
}

void TWydruk::Przygotuj() {
    ZarezerwujPamiecWydruku();
    fEtap = 1;
    fGotowy = false;
    fPrzerwano = false;
    fTekst.Wyczysc();
    UstawStyle();
}

void TWydruk::UstawStyle() { fTekst.SetLiniiNaStrone(DomyslneParamWydruku().getParametr(TParamWydruku::kLiniiNaStr)); }

void TWydruk::DoProgress(int zrobione, int razem) {
    if (!OnProgress) return;
    const int postep = razem > 0 ? static_cast<int>(static_cast<long long>(zrobione) * 100 / razem) : 0;
    OnProgress(*this, fEtap == 2, postep);
}

void TWydruk::Paginuj() {
    fEtap = 2;
    if (fGotowy && !fTekst.Style.Zmienione() && !fTekst.ZmianaUkladu()) {
        // Nothing changed: the same page objects again, laid out once.
        const auto strony = fTekst.Strony();
        for (const auto& s : strony) StronaGotowa(s);
    } else {
        fPrzerwano = false;
        fTekst.Przerwij = false;
        // A layout that ends in an exception (a full disk under a page written at once) leaves
        // nothing to replay.
        fGotowy = false;
        fTekst.Paginuj();
        // Pages not kept cannot be replayed: the next layout lays out again.
        fGotowy = !fPrzerwano && fTekst.TrzymajStrony;
    }
    fEtap = 0;
}

void TWydruk::Przerwij() {
    fPrzerwano = true;
    fTekst.Przerwij = true;
}

// Lines laid out while the document is still built report no layout progress.
void TWydruk::LiniaGotowa() {
    if (fEtap == 2) DoProgress(fTekst.LiczbaLinii(), fTekst.IloscLinii());
}

void TWydruk::StronaGotowa(const std::shared_ptr<const TStronaWydruku>& strona) {
    if (Viewer) Viewer->DodajStrone(strona);
    if (OnNextPage) OnNextPage(*this, strona);
}

}  // namespace lurax
