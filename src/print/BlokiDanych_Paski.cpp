// Laying out the rendered blocks: bounds, vertical packing, strips for the printouts and the
// page editor's collision handling.
#include "print/BlokiDanych.h"

#include "engine/Wermat2.h"
#include "print/Kanwa.h"
#include "print/Szablony_Types.h"

#include <algorithm>
#include <limits>

namespace lurax {

namespace {

constexpr int kSzerokoscStrony = 756;
constexpr int kPasekPusty = 50;

// Strips cut from the stacked blocks: blocks whose rows meet make one strip; the gaps
// between them become empty strips of at most `kPasekPusty` rows. S..E are the open strip's
// first and last rows.
struct TPaskiBlokow {
    std::vector<std::shared_ptr<const TObraz>> paski;
    std::vector<const recBlok*> grupa;
    bool otwarta = false;
    int S = -1, E = -1;

    void Emituj() {
        if (E - S > 0) {
            auto o = std::make_shared<TObraz>(kSzerokoscStrony, E - S);
            TKanwa k(*o);
            for (const recBlok* b : grupa)
                if (b->Obraz)
                    k.RysujObraz(b->Obraz,
                                 {b->Prostokat.Left, b->Prostokat.Top - S, b->Prostokat.Left + b->Obraz->Szerokosc(),
                                  b->Prostokat.Top - S + b->Obraz->Wysokosc()});
            paski.push_back(std::move(o));
        }
        grupa.clear();
        otwarta = false;
        S = -1;
    }
    // Empty strips up to the row before `gora`.
    void Wypelnij(int gora) {
        while (E + kPasekPusty < gora - 1) {
            S = E + 1;
            E += kPasekPusty;
            Emituj();
        }
        if (E < gora - 1) {
            S = E + 1;
            E = gora - 1;
            Emituj();
        }
    }
    void ZamknijDo(int gora) {
        if (otwarta) Emituj();
        Wypelnij(gora);
    }
    // The line under the page header.
    void Kreska() {
        auto o = std::make_shared<TObraz>(kSzerokoscStrony, 5);
        TKanwa k(*o);
        k.UstawPioro({0, 5});
        k.Linia(0, 2, kSzerokoscStrony, 2);
        paski.push_back(std::move(o));
    }
    void Dodaj(const recBlok& b) {
        if (!otwarta || E < b.Prostokat.Top) {
            ZamknijDo(b.Prostokat.Top);
            otwarta = true;
            S = E + 1;
            E = b.Prostokat.Bottom;
        } else {
            E = std::max(E, b.Prostokat.Bottom);
        }
        grupa.push_back(&b);
    }
};

bool Swobodny(int rodzaj) { return rodzaj == kBlokPodpis || rodzaj == kBlokStempel || rodzaj == kBlokFirma; }

// Data blocks stack: two of them collide as soon as their rows meet, wherever they stand
// across the page. Free texts, signatures, stamps and company headers may sit side by side.
bool Koliduja(const recBlok& a, const TProstokat& ra, const recBlok& b) {
    const TProstokat& rb = b.Prostokat;
    const bool pionowo = ra.Top <= rb.Bottom && rb.Top <= ra.Bottom;
    const bool danych =
        (a.Rodzaj != kBlokTekst || b.Rodzaj != kBlokTekst) && !Swobodny(a.Rodzaj) && !Swobodny(b.Rodzaj);
    if (danych) return pionowo;
    return pionowo && ra.Left <= rb.Right && rb.Left <= ra.Right;
}

}  // namespace

void TBlokiDanych::UstalProstokaty() {
    for (auto& b : fBloki) {
        if (b->Panel) b->Prostokat = b->Panel->Granice();
        else b->Prostokat.Bottom = b->Prostokat.Top + b->Wysokosc;
    }
}

void TBlokiDanych::Sortuj() {
    UstalProstokaty();
    std::stable_sort(fBloki.begin(), fBloki.end(),
                     [](const auto& a, const auto& b) { return a->Prostokat.Top < b->Prostokat.Top; });
}

// Each block keeps the distance to the nearest block above it that it had as stored, so
// blocks that grew push the following ones down and blocks that collapsed pull them up.
void TBlokiDanych::UlozPionowo() {
    for (std::size_t i = 1; i < fBloki.size(); ++i) {
        recBlok& b = *fBloki[i];
        const int gora = b.ProstokatPierwotny.Top;
        int odstep = std::numeric_limits<int>::max();
        int najnizszy = std::numeric_limits<int>::min();
        for (std::size_t j = 0; j < i; ++j) {
            const recBlok& p = *fBloki[j];
            const int d = gora - p.ProstokatPierwotny.Bottom;
            if (d < 0) continue;
            odstep = std::min(odstep, d);
            najnizszy = std::max(najnizszy, p.Prostokat.Bottom);
        }
        const int nowa = najnizszy == std::numeric_limits<int>::min() ? gora : najnizszy + odstep;
        const int wys = b.Prostokat.Wysokosc();
        b.Prostokat.Top = nowa;
        b.Prostokat.Bottom = nowa + wys;
    }
    for (auto& b : fBloki) b->ProstokatPierwotny = b->Prostokat;
}

std::vector<std::shared_ptr<const TObraz>> TBlokiDanych::Paski(bool naglowek, bool stopka) {
    Sortuj();
    UstalProstokaty();
    UlozPionowo();
    TPaskiBlokow p;
    bool zbieraj = naglowek;
    for (const auto& wsk : fBloki) {
        const recBlok& b = *wsk;
        if (b.Rodzaj == kBlokMiejsce) {
            if (zbieraj) p.ZamknijDo(b.Prostokat.Top);
            if (!stopka) return std::move(p.paski);
            zbieraj = true;
            if (naglowek) p.Kreska();
            p.E = b.Prostokat.Bottom + 1;
            continue;
        }
        if (zbieraj) p.Dodaj(b);
    }
    if (p.otwarta) p.Emituj();
    return std::move(p.paski);
}

// ---- Collisions

bool TBlokiDanych::Koliduje(const TProstokat& granice, recBlok* blok) {
    UstalProstokaty();
    if (!blok) blok = Zaznaczony();
    if (!blok) return false;
    bool jest = false;
    for (auto& b : fBloki) {
        if (b.get() == blok) continue;
        b->Kolizja = Koliduja(*blok, granice, *b);
        jest = jest || b->Kolizja;
    }
    if (blok->MaKolizje != jest && blok->Zaznaczony && blok->Panel) blok->Panel->Odswiez();
    blok->MaKolizje = jest;
    return jest;
}

void TBlokiDanych::Rozsun(recBlok* blok) {
    if (!blok) blok = Zaznaczony();
    if (!blok) return;
    for (auto& b : fBloki) {
        if (!b->Kolizja || b.get() == blok) continue;
        const int wys = b->Prostokat.Wysokosc();
        b->Prostokat.Top = blok->Prostokat.Bottom + 2;
        b->Prostokat.Bottom = b->Prostokat.Top + wys;
        if (b->Panel) b->Panel->UstawGranice(b->Prostokat);
        b->Kolizja = false;
        b->DoSprawdzenia = true;
    }
    if (fRozsuwanie) return;
    struct TRozsuwanie {
        bool& f;
        explicit TRozsuwanie(bool& flaga) : f(flaga) { f = true; }
        ~TRozsuwanie() { f = false; }
    } trwa(fRozsuwanie);
    for (;;) {
        recBlok* nastepny = nullptr;
        for (auto& b : fBloki)
            if (b->DoSprawdzenia && (!nastepny || b->Prostokat.Top < nastepny->Prostokat.Top)) nastepny = b.get();
        if (!nastepny) break;
        nastepny->DoSprawdzenia = false;
        if (Koliduje(nastepny->Prostokat, nastepny)) Rozsun(nastepny);
    }
    for (auto& b : fBloki) b->Kolizja = b->Znacznik = b->MaKolizje = false;
    OdswiezPanele(nullptr);
}

void TBlokiDanych::UsunKolizje() {
    Sortuj();
    std::vector<recBlok*> kolejnosc;
    for (auto& b : fBloki) kolejnosc.push_back(b.get());
    for (recBlok* b : kolejnosc)
        if (Koliduje(b->Prostokat, b)) Rozsun(b);
}

// ---- Strips of a template for a printout

std::vector<std::shared_ptr<const TObraz>> PaskiSzablonu(recSzablon& szablon, TWermat2* wermat, bool naglowek,
                                                         bool stopka) {
    TBlokiDanych l(szablon);
    l.Wermat = wermat;
    l.TypSzablonu = szablon.Typ;
    if (wermat) {
        l.Param = &wermat->ParamWydruku();
        l.Nazwy = &wermat->Nazwy();
        l.PoziomyT = &wermat->PoziomyCenT();
        l.PoziomyI = &wermat->PoziomyCenI();
    }
    l.Wczytaj();
    l.WierszePoziomow = MaskaPoziomowSzablonu(szablon);
    l.WierszeWartosci = MaskaWartosciSzablonu(szablon);
    l.Rysuj(nullptr, true);
    return l.Paski(naglowek, stopka);
}

}  // namespace lurax
