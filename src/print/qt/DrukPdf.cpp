/*
 * Writes printout pages to a PDF, one sheet per page, all placed by one area worked out from the
 * margins. The pages come from a finished list, from a printout that lays them out while the file
 * is being written, or from a whole run of printouts. Each way opens a TPisarzPdf, sends its pages
 * through Strona and calls Zakoncz last; an exception on the way leaves before that call.
 */
#include "print/qt/DrukPdf.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/Jednostki.h"
#include "print/PamiecWydruku.h"
#include "print/UstawieniaPodgladu.h"
#include "print/qt/PisarzPdf.h"

#include <algorithm>

namespace lurax {

namespace {

constexpr double kWysokoscA4MM = 297;

// The rectangle (mm) a page is drawn into on an A4 sheet: inside the margins, one scale for
// both directions, so the letters keep their shape.
struct TObszar {
    double X, Y, Szerokosc, Wysokosc;
};

TObszar Obszar(const TMarginesy& m) {
    const double w = std::max(1.0, kSzerokoscStronyMM - double(m.Lewy) - m.Prawy);
    const double h = std::max(1.0, kWysokoscA4MM - double(m.Gorny) - m.Dolny);
    // The tighter direction sets the scale, and the slack of the other stays at the right or
    // bottom, since X and Y are the margins as given. The 1 mm minimum above keeps the scale
    // positive when the margins use up the sheet.
    const double skala = std::min(w / kSzerokoscStronyMM, h / kWysokoscStronyMM);
    return {m.Lewy, m.Gorny, kSzerokoscStronyMM * skala, kWysokoscStronyMM * skala};
}

void Strona(TPisarzPdf& pdf, const TStronaWydruku& strona, const TObszar& o) {
    pdf.NowaStrona(kSzerokoscStronyMM, kWysokoscA4MM);
    pdf.Rysuj(strona, o.X, o.Y, o.Szerokosc, o.Wysokosc);
}

}  // namespace

TMarginesy MarginesyPodgladu() {
    const TUstawieniaPodgladu& u = UstawieniaPodgladu();
    TMarginesy m;
    m.Lewy = static_cast<float>(u.MargL);
    m.Prawy = static_cast<float>(u.MargR);
    m.Gorny = static_cast<float>(u.MargT);
    m.Dolny = static_cast<float>(u.MargB);
    return m;
}

void ZapiszPdf(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
               const std::string& tytul) {
    ZapiszPdfA4(sciezka, strony, MarginesyPodgladu(), tytul);
}

void ZapiszPdfA4(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
                 const TMarginesy& m, const std::string& tytul) {
    // Checked before the writer is created, so an empty list never starts a file.
    if (strony.empty()) throw ESafeException("Wydruk nie ma żadnej strony"_cp);
    const TObszar o = Obszar(m);
    TPisarzPdf pdf(sciezka, tytul);
    for (const auto& s : strony) Strona(pdf, *s, o);
    pdf.Zakoncz();
    OddajPamiecWydruku();
}

namespace {

// Writes `sciezka` from the pages the printout lays out while `uklad` runs, each let go once
// written; a printout cut short leaves the older file of that name.
template <class F>
void PoStronie(const std::string& sciezka, TWydruk& wydruk, const TMarginesy& m, const std::string& tytul, F uklad) {
    const TObszar o = Obszar(m);
    TPisarzPdf pdf(sciezka, tytul);
    auto poprzedni = wydruk.OnNextPage;
    // Puts the printout's own handler back on every way out, also when layout throws; otherwise
    // the printout would keep a lambda with references into a finished call. It is declared after
    // `pdf` and `poprzedni`, so it runs while both still exist. TrzymajStrony returns to true
    // whatever it was before.
    struct TOddaj {
        TWydruk& w;
        TWydruk::TWydrukNextPage& p;
        ~TOddaj() {
            w.OnNextPage = std::move(p);
            w.Tekst().TrzymajStrony = true;
        }
    } oddaj{wydruk, poprzedni};
    wydruk.Tekst().TrzymajStrony = false;
    wydruk.OnNextPage = [&](TWydruk& w, const std::shared_ptr<const TStronaWydruku>& s) {
        Strona(pdf, *s, o);
        if (poprzedni) poprzedni(w, s);
    };
    uklad();
    // A layout cut short can return normally, so the flag is checked before the file is completed.
    if (wydruk.Przerwano()) Abort();
    pdf.Zakoncz();
}

}  // namespace

void ZapiszPdfA4(const std::string& sciezka, TWydruk& wydruk, const TMarginesy& m, const std::string& tytul) {
    PoStronie(sciezka, wydruk, m, tytul, [&] { wydruk.Paginuj(); });
    OddajPamiecWydruku();
}

void ZbudujPdfA4(const std::string& sciezka, TWydruk& wydruk, const TMarginesy& m, const std::string& tytul) {
    TMLineWydruk& d = wydruk.Tekst();
    struct TKoniec {
        TMLineWydruk& d;
        ~TKoniec() {
            d.NaBiezaco = false;
            d.Wyczysc();
            OddajPamiecWydruku();  // what the cleared printout held goes back too
        }
    } koniec{d};
    d.NaBiezaco = true;
    PoStronie(sciezka, wydruk, m, tytul, [&] {
        // Building runs inside this step because it may already hand on finished parts, and by
        // then PoStronie must have hooked OnNextPage.
        wydruk.Przygotuj();
        if (!wydruk.Przerwano()) wydruk.Paginuj();
    });
}

std::vector<TElementNaBiezaco> ZbudujPdfA4(const std::string& sciezka, TWermatMgr& mgr, const TMarginesy& m,
                                           const std::string& tytul) {
    const TObszar o = Obszar(m);
    TPisarzPdf pdf(sciezka, tytul);
    const auto elementy =
        DrukujNaBiezaco(mgr, [&](const std::shared_ptr<const TStronaWydruku>& s) { Strona(pdf, *s, o); });
    // Known only after the run: a last element starting at page 1 with 0 pages sums to 1, while
    // one starting at 4 with 3 pages sums to 7.
    if (elementy.empty() || elementy.back().Pierwsza + elementy.back().Stron == 1)
        throw ESafeException("Wydruk nie ma żadnej strony"_cp);
    pdf.Zakoncz();
    return elementy;
}

}  // namespace lurax
