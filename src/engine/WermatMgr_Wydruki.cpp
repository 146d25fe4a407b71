// The estimate manager: printing. Elements out of date are prepared, then every enabled
// element is played in the order of the print parameters with continuous page numbers.
#include "engine/WermatMgr.h"

#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "engine/ElementyWydruku.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"

#include <cstdio>

namespace lurax {

namespace {

// Investor materials without a single material are left out of the print run.
bool WermatMgrWydrukiPomija(int element, const IElementWydruku& el) {
    // Playing and saving to a file both ask this one test, so the two leave out the same element
    // and their page numbers agree.
    return element == kElementMaterialyInw && el.BrakDanych();
}

}  // namespace

void TWermatMgr::UtworzElementy() {
    // Without a factory the slots are left as they are. A slot can also hold null for a kind that
    // the factory does not offer, so users of Element() check its result.
    IFabrykaWydrukow* f = FabrykaWydrukow();
    if (!f) return;
    for (int e = 1; e <= kElementow; ++e) fElementy[static_cast<std::size_t>(e - 1)] = f->UtworzElement(e);
}

IElementWydruku* TWermatMgr::Element(int element) const {
    // Kinds count from 1 and slots from 0, so element 1 sits in slot 0. Numbers outside
    // 1..kElementow give nullptr, which lets the print loops pass on whatever the print order
    // holds.
    if (element < 1 || element > kElementow) return nullptr;
    return Ja().fElementy[static_cast<std::size_t>(element - 1)].get();
}

void TWermatMgr::Drukuj() {
    // A manager with fGlowny set delegates the run, and silently does nothing when that one is
    // already printing. A repeated call on the printing manager itself throws instead.
    if (fGlowny) {
        if (!fGlowny->fDrukowanie) fGlowny->Drukuj();
        return;
    }
    // Event handlers run in the middle of printing and could call this again. A nested run would
    // reset the page table that the outer run is still filling.
    if (fDrukowanie) throw EWermatMgr("WermatMgr.Drukuj - nie zakończono poprzedniego wydruku"_cp);
    TWermat2& k = getWermat();
    fDrukowanie = true;
    TBusyCursorScope kursor(true);
    fIloscWydrukow = 0;
    fPrzerwano = false;
    try {
        UstawElementy(k);
        DoWydrukStart();
        TParamWydruku& p = k.ParamWydruku();
        // Read after the start event, so changes made by its handlers still count, and then held
        // fixed so that preparing and playing work with the same range and length.
        const std::uint16_t z = p.getZakres();
        const int n = p.IloscKolejnosci();
        PrzygotujElementy(p, z, n);
        OdtworzElementy(p, z, n);
        // WydrukiGotowe compares against this range later. An exception skips these three lines,
        // so pending order and style changes stay flagged for the next run.
        fOstatniZakres = z;
        p.ZmianaKolejn = false;
        p.ZmianaStylow = false;
    } catch (...) {
        // The stop event follows success and failure alike, but not an interrupted run.
        // fDrukowanie drops only after it, so the handlers still see printing in progress.
        if (!fPrzerwano) DoWydrukStop();
        fDrukowanie = false;
        throw;
    }
    if (!fPrzerwano) DoWydrukStop();
    fDrukowanie = false;
}

void TWermatMgr::UstawElementy(TWermat2& k) {
    for (int e = 1; e <= kElementow; ++e) {
        IElementWydruku* el = Element(e);
        if (!el) continue;
        const bool zWyk = ElementZeZbioremWyk(e);
        // Both callbacks capture this manager, so it has to outlive any preparing or playing by
        // the element.
        el->Ustaw(
            k, [this](IElementWydruku& x, bool drukowanie, int postep) { WydrukPostep(x, drukowanie, postep); },
            [this](TStronaWydruku* strona) { WydrukNowaStrona(strona); }, zWyk ? zbiorWyk : nullptr,
            ElementZeZbioremNorm(e) ? zbiorNorma : nullptr);
    }
}

// Only the elements of the range changed since they were last prepared are prepared again.
void TWermatMgr::PrzygotujElementy(TParamWydruku& p, std::uint16_t zakres, int kolejnosci) {
    for (int poz = 1; poz <= kolejnosci && !fPrzerwano; ++poz) {
        const int e = p.getKolejnosc(poz);
        IElementWydruku* el = Element(e);
        if (!el || !ElementWZbiorze(zakres, e) || !ElementWZbiorze(p.ZmienioneWyd, e)) continue;
        DoWydrukProgress(e, 0, false);
        el->Przygotuj();
        // An interrupted element may be only partly built, so its bit in ZmienioneWyd stays set
        // and the next run prepares it again.
        if (fPrzerwano) break;
        p.ZmienioneWyd &= static_cast<std::uint16_t>(~ElementWyd(e));
    }
}

// Each element's pages follow the previous element's, numbered on.
void TWermatMgr::OdtworzElementy(const TParamWydruku& p, std::uint16_t zakres, int kolejnosci) {
    for (int poz = 1; poz <= kolejnosci && !fPrzerwano; ++poz) {
        const int e = p.getKolejnosc(poz);
        IElementWydruku* el = Element(e);
        // The count limit keeps the table index below kElementow even if the print order were to
        // name an element twice.
        if (!el || !ElementWZbiorze(zakres, e) || fIloscWydrukow >= kElementow) continue;
        if (WermatMgrWydrukiPomija(e, *el)) continue;
        TWydrukInfo& w = fWydruki[static_cast<std::size_t>(fIloscWydrukow)];
        w.element = e;
        w.liczbaStron = 0;
        // If the first element starts at 1 and plays 3 pages, the next starts at 1 + 3 = 4. An
        // element without pages passes its own start number on to the next.
        w.pierwszaStrona = fIloscWydrukow == 0 ? 1
                                               : fWydruki[static_cast<std::size_t>(fIloscWydrukow - 1)].pierwszaStrona +
                                                     fWydruki[static_cast<std::size_t>(fIloscWydrukow - 1)].liczbaStron;
        // Raised before playing, because WydrukNowaStrona counts each page into row fIloscWydrukow
        // - 1, which must already be this element's row.
        ++fIloscWydrukow;
        // A null page tells the handlers that a new element begins, ahead of its real pages.
        TStronaWydruku* brak = nullptr;
        DoWydrukNextPage(e, brak);
        DoWydrukProgress(e, 0, true);
        if (p.ZmianaStylow) el->UstawStyle();
        el->UstawPierwszaStrone(w.pierwszaStrona);
        el->Odtworz();
    }
}

void TWermatMgr::WydrukNowaStrona(TStronaWydruku* strona) {
    // No element has been started yet, so there is no row to count the page into.
    if (fIloscWydrukow == 0) return;
    TWydrukInfo& w = fWydruki[static_cast<std::size_t>(fIloscWydrukow - 1)];
    ++w.liczbaStron;
    DoWydrukNextPage(w.element, strona);
}

void TWermatMgr::WydrukPostep(IElementWydruku& element, bool drukowanie, int postep) {
    SprawdzDuplikat(true, false);
    // A stop requested since the last progress call reaches the element here, without another
    // event. The second check below catches a handler that asks to stop during the event itself.
    if (fPrzerwano) {
        element.Przerwij();
        return;
    }
    int nr = 0;
    // The callback brings only a reference, so the number is found by comparing addresses; it
    // stays 0 when no slot matches.
    for (int e = 1; e <= kElementow; ++e)
        if (fElementy[static_cast<std::size_t>(e - 1)].get() == &element) nr = e;
    DoWydrukProgress(nr, postep, drukowanie);
    if (fPrzerwano) element.Przerwij();
}

void TWermatMgr::PrzerwijDrukowanie() {
    TWermatMgr& m = Ja();
    // Ignored when nothing is printing, since a stray flag would make WydrukiGotowe reject a
    // finished run. The print loops test the flag between elements, and WydrukPostep carries it
    // into the running one.
    if (m.fDrukowanie) m.fPrzerwano = true;
}

bool TWermatMgr::WydrukiGotowe() const {
    const TWermatMgr& m = Ja();
    const TParamWydruku& p = m.getWermat().ParamWydruku();
    if (m.fPrzerwano || p.ZmianaKolejn || p.ZmianaStylow) return false;
    // The last printed range counts too. With a current range of binary 001, a last range of 011
    // and a changed element 010, the result is 010, so the printouts are not ready although that
    // element has left the range.
    return ((p.getZakres() | m.fOstatniZakres) & p.ZmienioneWyd) == 0;
}

int TWermatMgr::WydrukiIlosc() const { return Ja().fIloscWydrukow; }

void TWermatMgr::SprawdzIndeksWydruku(const char* nazwa, int i) const {
    const int n = Ja().fIloscWydrukow;
    // Rows count from 0, so after a run without elements every index is refused.
    if (i >= 0 && i < n) return;
    char bufor[128];
    std::snprintf(bufor, sizeof bufor, "TWermatMgr.%s - Przekroczenie zakresu (%d/%d)", nazwa, i, n);
    throw EWermatError(bufor);
}

int TWermatMgr::WydrukiRodzaj(int i) const {
    SprawdzIndeksWydruku("WydrukiRodzaj", i);
    return Ja().fWydruki[static_cast<std::size_t>(i)].element;
}

int TWermatMgr::WydrukiStrona(int i) const {
    SprawdzIndeksWydruku("WydrukiStrona", i);
    const TWydrukInfo& w = Ja().fWydruki[static_cast<std::size_t>(i)];
    // Without pages the stored start number really belongs to the next element, so -1 is returned
    // instead.
    return w.liczbaStron > 0 ? w.pierwszaStrona : -1;
}

int TWermatMgr::WydrukiLiczbaStron(int i) const {
    SprawdzIndeksWydruku("WydrukiLiczbaStron", i);
    return Ja().fWydruki[static_cast<std::size_t>(i)].liczbaStron;
}

void TWermatMgr::WydrukiOpis(int i, std::string& tekst) const {
    SprawdzIndeksWydruku("WydrukiOpis", i);
    const TWydrukInfo& w = Ja().fWydruki[static_cast<std::size_t>(i)];
    tekst = OpisElementuWydruku(w.element, w.pierwszaStrona, w.liczbaStron, getWermat().getTrybPrzedmiar());
}

std::string OpisElementuWydruku(int element, int pierwszaStrona, int stron, bool przedmiar) {
    char bufor[32];
    // The number is padded to three places: start 4 with 3 pages gives "  4 - ", the element's
    // name and " (3)".
    std::snprintf(bufor, sizeof bufor, "%3d - ", pierwszaStrona);
    return bufor + NazwaElementuWydruku(element, przedmiar) + " (" + std::to_string(stron) + ")";
}

int TWermatMgr::WydrukNaStronie(int strona) const {
    const TWermatMgr& m = Ja();
    for (int i = 0; i < m.fIloscWydrukow; ++i) {
        const TWydrukInfo& w = m.fWydruki[static_cast<std::size_t>(i)];
        // The end is exclusive: start 4 with 3 pages covers 4 to 6. An element without pages
        // matches nothing. The result is a row index, not an element number.
        if (w.pierwszaStrona <= strona && strona < w.pierwszaStrona + w.liczbaStron) return i;
    }
    return -1;
}

void TWermatMgr::WydrukiZapisz(const std::string& plik, std::uint16_t elementy) {
    TWermatMgr& m = Ja();
    if (!WydrukiGotowe()) throw EWermatMgr("TWermatMgr.WydrukiZapisz - wydruk nie jest do końca przygotowany"_cp);
    IFabrykaWydrukow* f = FabrykaWydrukow();
    if (!f) throw EWermatMgr("TWermatMgr.WydrukiZapisz - brak wydruków"_cp);
    std::unique_ptr<IWydrukZbiorczy> wydruk = f->UtworzWydruk();
    TWermat2& k = m.getWermat();
    const TParamWydruku& p = k.ParamWydruku();
    TBusyCursorScope kursor;
    try {
        // Elements requested outside the current print range are dropped.
        elementy &= p.getZakres();
        // The styles of all chosen elements are gathered before any text is appended; only the
        // text follows the print order.
        for (int e = 1; e <= kElementow; ++e)
            if (ElementWZbiorze(elementy, e) && m.Element(e)) wydruk->DodajStyle(*m.Element(e));
        for (int poz = 1; poz <= p.IloscKolejnosci(); ++poz) {
            const int e = p.getKolejnosc(poz);
            // The file holds the elements the print run laid out: empty investor materials
            // have no page there, and a page here would shift the numbers of the pages after.
            if (ElementWZbiorze(elementy, e) && m.Element(e) && !WermatMgrWydrukiPomija(e, *m.Element(e)))
                wydruk->DolaczTekst(*m.Element(e), NazwaElementuWydruku(e, k.getTrybPrzedmiar()));
        }
        wydruk->ZapiszDoPliku(plik);
    } catch (...) {
        // The appended lines still belong to the elements, so the document is emptied before it is
        // destroyed, on failure as well as on success.
        wydruk->Oproznij();
        throw;
    }
    wydruk->Oproznij();
}

}  // namespace lurax
