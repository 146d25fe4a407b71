/*
 * Turns a typed page set into print jobs, one sheet side at a time. Drukuj drives the run:
 * ZestawStron parses the set into page numbers, ArkuszeDruku arranges positions in that list on
 * sheets, Przygotuj gets the printer's geometry and stores the layout, and Zadanie wraps a pass in
 * a job whose sides go through Strona and Rysuj. Chosen pages, layout and step counters are
 * members filled before the first job starts, and the drawing helpers rely on that order.
 * DrukujNaBiezaco takes its pages from a source instead and needs neither set nor sheets.
 */
#include "print/WydrukiDrukuj.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Tekst.h"
#include "print/Kanwa.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace lurax {

namespace {

// The arguments must match the pattern's conversions in type and order, so strings go in as
// c_str(). A result longer than 511 bytes is cut.
template <class... A>
std::string Format(const std::string& wzor, A... a) {
    char b[512];
    std::snprintf(b, sizeof b, wzor.c_str(), a...);
    return b;
}

// One comma-separated piece of the set while it is being read. -1 means that no digit has come
// yet, which keeps a missing number apart from a typed 0; Myslnik sends further digits to Do.
struct TZakres {
    long long Od = -1, Do = -1;
    bool Myslnik = false;
};

// Appends one finished piece. Without a start number it adds nothing, so the gap in "3,,5" is
// harmless; without an end, as in "7" or "7-", the start serves as both.
void DodajZakres(const TZakres& z, int ilosc, std::vector<int>& strony) {
    if (z.Od < 0) return;
    const long long od = z.Od, doS = z.Do < 0 ? z.Od : z.Do;
    if (doS < od)
        throw EPrintDlgError(Format("Podany zakres stron (%s-%s) jest nieprawidłowy !"_cp, std::to_string(od).c_str(),
                                    std::to_string(doS).c_str()));
    // Checking the two ends is enough, since od <= doS is already known. It also comes before the
    // loop, so a huge end number is refused instead of filling the vector.
    for (long long n : {od, doS})
        if (n < 1 || n > ilosc)
            throw EPrintDlgError(Format("Nieprawidłowy numer strony: %d !"_cp, static_cast<int>(n)));
    for (long long n = od; n <= doS; ++n) strony.push_back(static_cast<int>(n));
}

}  // namespace

std::vector<int> ZestawStron(const std::string& zestaw, int iloscStron) {
    if (Trim(zestaw).empty()) throw EPrintDlgError("Nie podano zestawu stron !"_cp);
    std::vector<int> strony;
    TZakres z;
    for (char c : zestaw) {
        if (c >= '0' && c <= '9') {
            long long& n = z.Myslnik ? z.Do : z.Od;
            // The max turns the initial -1 into 0 at the first digit: "12" goes -1, 1, 12. Capping
            // at INT_MAX keeps the next multiplication within long long and the later casts to int
            // exact, however many digits are typed.
            n = std::min<long long>(INT_MAX, std::max(0LL, n) * 10 + (c - '0'));
        } else if (c == '-') {
            z.Myslnik = true;
        } else if (c == ',') {
            DodajZakres(z, iloscStron, strony);
            z = {};
        }
    }
    // The last piece has no comma after it, so it is closed here.
    DodajZakres(z, iloscStron, strony);
    // Reached by a set that is not blank but has no start number in it, such as "," or "-".
    if (strony.empty()) throw EPrintDlgError(Format("Podane numery stron (%s)\rsą nieprawidłowe !"_cp, zestaw.c_str()));
    return strony;
}

// Lays positions 1..n out on sheets, each sheet taking `grupa` of them; n = 0 gives no sheets. A
// booklet sheet takes four whatever `dwustronnie` says.
std::vector<TArkusz> ArkuszeDruku(int n, int tryb, bool dwustronnie) {
    const int grupa = tryb == kTrybKsiazeczka ? 4 : (tryb == kTrybZmniejszony ? 2 : 1) * (dwustronnie ? 2 : 1);
    // Rounds n up to whole sheets: 6 pages in groups of 4 give m = 8. `poz` then turns the padding
    // positions 7 and 8 into blanks.
    const int m = (n + grupa - 1) / grupa * grupa;
    auto poz = [n](int p) { return p <= n ? p : 0; };
    std::vector<TArkusz> arkusze;
    for (int k = 1; k <= m / grupa; ++k) {
        // Booklet sheets pair pages from both ends of the padded count, so that they nest when
        // folded. For n = 6, m = 8 the first sheet is {0, 1, 2, 0} and the second {6, 3, 4, 5}.
        if (tryb == kTrybKsiazeczka)
            arkusze.push_back({poz(m - 2 * k + 2), poz(2 * k - 1), poz(2 * k), poz(m - 2 * k + 1)});
        else if (tryb == kTrybZmniejszony && dwustronnie)
            arkusze.push_back({poz(4 * k - 3), poz(4 * k - 2), poz(4 * k - 1), poz(4 * k)});
        else if (tryb == kTrybZmniejszony) arkusze.push_back({poz(2 * k - 1), poz(2 * k), 0, 0});
        else if (dwustronnie) arkusze.push_back({poz(2 * k - 1), 0, poz(2 * k), 0});
        else arkusze.push_back({poz(k), 0, 0, 0});
    }
    return arkusze;
}

TUkladArkusza UkladStrony(const TGeometriaDrukarki& g, const TMarginesyDruku& mm, int tryb, bool dwustronnie) {
    // 25.4 mm make an inch: a 20 mm margin at 300 dpi becomes 236 units.
    auto jedn = [&g](int v) { return static_cast<int>(std::lround(v * g.Dpi / 25.4)); };
    const int L = jedn(mm.Lewy), T = jedn(mm.Gorny), R = jedn(mm.Prawy), B = jedn(mm.Dolny);
    // Margins are measured from the paper's edge, while drawing starts at the printable area's
    // corner, hence the offsets are subtracted. A negative Left or Top thus means a margin
    // narrower than the strip the printer cannot reach.
    const TProstokat r{L - g.OffsetX, T - g.OffsetY, g.SzerokoscFiz - g.OffsetX - R, g.WysokoscFiz - g.OffsetY - B};
    TUkladArkusza u;
    if (r.Top < 0) DolaczPoPrzecinku(u.ZaMale, "górny"_cp);
    if (r.Left < 0) DolaczPoPrzecinku(u.ZaMale, "lewy"_cp);
    if (r.Right > g.SzerokoscDruku) DolaczPoPrzecinku(u.ZaMale, "prawy"_cp);
    if (r.Bottom > g.WysokoscDruku) DolaczPoPrzecinku(u.ZaMale, "dolny"_cp);
    // Moving a back by R - L swaps its side margins. With 50 mm left and 20 mm right it moves 30
    // mm to the left, leaving 20 and 50, so the wide margin falls on the same paper edge as on the
    // front.
    const int przesun = R - L;
    auto przesuniety = [](TProstokat p, int dx) { return TProstokat{p.Left + dx, p.Top, p.Right + dx, p.Bottom}; };
    if (tryb == kTrybNormalny) {
        u.Przod[0] = r;
        u.Tyl[0] = dwustronnie ? przesuniety(r, przesun) : r;
        return u;
    }
    u.DwieNaArkusz = true;
    const int srodek = g.SzerokoscFiz / 2 - g.OffsetX;
    // Each half gets its own full pair of side margins around the middle of the paper. On 297 mm
    // with margins 50 and 20 the halves span 50 to 128.5 and 198.5 to 277.
    u.Przod[0] = {r.Left, r.Top, srodek - R, r.Bottom};
    u.Przod[1] = {srodek + L, r.Top, r.Right, r.Bottom};
    if (tryb == kTrybKsiazeczka) {
        // Shifting just the left half puts the left margin at the fold on both halves: in the same
        // example it moves to 20 to 98.5, leaving 50 mm on either side of the middle. The sheet is
        // then symmetric, so the backs can reuse the fronts' layout.
        u.Przod[0] = przesuniety(u.Przod[0], przesun);
        u.Tyl = u.Przod;
    } else {
        for (int i = 0; i < 2; ++i) u.Tyl[i] = dwustronnie ? przesuniety(u.Przod[i], przesun) : u.Przod[i];
    }
    return u;
}

std::string PytanieOMarginesach(const std::string& boki) {
    std::string t = "Ustawione marginesy "_cp;
    // Two sides fit the limit and are named, as in "górny, lewy"; three, as in "górny, lewy,
    // prawy", do not, and the question goes out without the list.
    if (!boki.empty() && boki.size() < 15) t += "(" + boki + ") ";
    return t + "są za małe\r"_cp + "w stosunku do możliwości tej drukarki\r"_cp + "(wydruk może być obcięty) !\r"_cp +
           "Czy na pewno kontynuować ?"_cp;
}

// Takes page numbers, not positions. Pages 2 and 7 give "stron 2 i 7"; page 2 beside a blank gives
// "strony 2".
std::string TPetlaDruku::StronyTylu(int lewa, int prawa) {
    if (lewa == 0 && prawa != 0) lewa = prawa - 1, prawa = 0;
    if (lewa != 0 && prawa != 0) return Format("stron %d i %d"_cp, lewa, prawa);
    return Format("strony %d"_cp, lewa);
}

bool TPetlaDruku::Potwierdz(const std::string& zestaw, std::size_t arkuszy) const {
    const std::string_view tryby[] = {"Rozmiar normalny"_cpv, "Tryb pomniejszony"_cpv, "Tryb książeczki"_cpv};
    // The names stand in the order of the mode constants 1 to 3; the clamp keeps an out-of-range
    // mode from indexing past the array.
    std::string t = "Wydruk stron: "_cp + zestaw + "\r" + std::string(tryby[std::clamp(Opcje.Tryb, 1, 3) - 1]);
    // A booklet is two-sided by definition, so this is said of the other modes alone.
    if (Duplex() && Opcje.Tryb != kTrybKsiazeczka) t += ", dwustronnie";
    if (Opcje.Kolor) t += ", w kolorze !";
    if (Opcje.Kopie > 1) t += "\r" + Format("Wszystko w %d egzemplarzach"_cp, Opcje.Kopie);
    if (Opcje.Tryb == kTrybKsiazeczka && arkuszy > 9)
        t += "\r" + Format("Uwaga: powstanie plik %d kartek,\rktóry może być ciężko zgiąć na pół !"_cp,
                           static_cast<int>(arkuszy));
    return PokazOkienko("Przygotuj drukarkę i naciśnij OK"_cp, t, mbQuestion, mbOk | mbAnuluj) == mrOk;
}

// Resolves two 1-based indexes: a position picks a page number from the chosen list, and that
// number picks the page. With the set "5-10, 12, 2, 2" position 7 is page 12. ZestawStron has
// checked the numbers against fStrony, so the list must not be changed between parsing and
// drawing.
void TPetlaDruku::Rysuj(const TProstokat& r, int pozycja) {
    if (pozycja == 0) return;
    const int nr = fWybrane[static_cast<std::size_t>(pozycja - 1)];
    fCel.RysujStrone(r, fStrony[static_cast<std::size_t>(nr - 1)], nr, !Opcje.Kolor, Opcje.NoEMF);
}

// A new page is requested between sides, not before the first one of a job: three sides make two
// requests. Zadanie resets the flag for each job.
void TPetlaDruku::NowyArkusz() {
    if (!fPierwszaStrona) fCel.NowaStrona();
    fPierwszaStrona = false;
}

void TPetlaDruku::ArkuszGotowy() {
    ++fKrok;
    if (OnPostep) OnPostep(fKrok, fRazem);
    // Thrown inside the job's callback, so Zadanie drops the job on the way out. The progress has
    // been reported by then.
    if (Zatrzymaj && Zatrzymaj()) throw EAbort();
}

// A side with nothing on it still goes through NowyArkusz and ArkuszGotowy; otherwise the
// following backs would land on the wrong sheets and the step count would fall short of fRazem.
void TPetlaDruku::Strona(const TArkusz& a, bool tyl) {
    NowyArkusz();
    const auto& r = tyl ? fUklad.Tyl : fUklad.Przod;
    const int lewa = a[tyl ? 2 : 0], prawa = a[tyl ? 3 : 1];
    Rysuj(r[0], lewa);
    if (fUklad.DwieNaArkusz) Rysuj(r[1], prawa);
    ArkuszGotowy();
}

// Runs `arkusze` as one job. Part 0 is an undivided job; parts 1 and 2 are the fronts and backs of
// a two-sided run and show in the title. ZacznijZadanie stands outside the try, so a job that
// fails to start is not dropped through Przerwij.
void TPetlaDruku::Zadanie(int czesc, const std::function<void()>& arkusze) {
    std::string tytul = Tytul.empty() ? "Wydruk z Luraxa"_cp : Tytul;
    if (czesc > 0) tytul += " (" + std::to_string(czesc) + ")";
    fCel.ZacznijZadanie(tytul, czesc, Opcje.Tryb != kTrybNormalny);
    fPierwszaStrona = true;
    try {
        arkusze();
    } catch (...) {
        fCel.Przerwij();
        throw;
    }
    fCel.ZakonczZadanie();
}

void TPetlaDruku::Zadanie(int czesc, const std::vector<const TArkusz*>& kolejnosc, bool tyl) {
    Zadanie(czesc, [&] {
        for (const TArkusz* a : kolejnosc) Strona(*a, tyl);
    });
}

// `kolejnosc` must be the order the second pass will use, since the first sheet with a printed
// back decides the text. For pages 1-3 in normal duplex, read backwards, the sheet with page 3 has
// a blank back and is skipped, so page 2 is named.
std::string TPetlaDruku::PytanieOTyl(const std::vector<const TArkusz*>& kolejnosc) const {
    // A sheet whose back is blank feeds through empty; the user is told the first page that
    // really lands on a back.
    auto nr = [this](int poz) { return poz == 0 ? 0 : fWybrane[static_cast<std::size_t>(poz - 1)]; };
    std::string strony;
    for (const TArkusz* a : kolejnosc) {
        if ((*a)[2] == 0 && (*a)[3] == 0) continue;
        strony = StronyTylu(nr((*a)[2]), nr((*a)[3]));
        break;
    }
    return "\v1. Zaczekaj aż drukarka skończy pierwszą część wydruku.\r"_cp +
           "2. Przełóż cały powstały plik kartek z powrotem\r"_cp +
           "    w taki sposób, aby drukować po ich drugiej stronie.\r"_cp + "3. Dopiero wtedy kliknij \"OK\"\r"_cp +
           "    (drukowanie będzie kontynuowane od "_cp + strony + ")";
}

bool TPetlaDruku::Przygotuj(bool duplex) {
    TGeometriaDrukarki g;
    try {
        g = fCel.Geometria(Opcje.Tryb != kTrybNormalny);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        throw ESafeException("Wybrano nieprawidłową drukarkę!"_cp);
    }
    fCel.UstawKolor(Opcje.Kolor);
    fUklad = UkladStrony(g, Marginesy, Opcje.Tryb, duplex);
    return fUklad.ZaMale.empty() || OkienkoTakNie("UWAGA !"_cp, PytanieOMarginesach(fUklad.ZaMale));
}

// The set and the sheets are worked out before the target is touched, so a wrong set raises with
// no job begun. The margin question comes before the confirmation.
bool TPetlaDruku::Drukuj(bool interaktywny, const std::string& zestaw) {
    fWybrane = ZestawStron(zestaw, static_cast<int>(fStrony.size()));
    const bool duplex = Duplex();
    const std::vector<TArkusz> arkusze = ArkuszeDruku(static_cast<int>(fWybrane.size()), Opcje.Tryb, duplex);
    if (arkusze.empty()) throw ESafeException("Brak stron do wydrukowania !?"_cp);
    if (!Przygotuj(duplex)) return false;
    // A file needs no printer made ready: its name was just chosen.
    if (interaktywny && !fCel.DoPliku() && !Potwierdz(zestaw, arkusze.size())) return false;

    std::vector<const TArkusz*> naprzod, wstecz;
    // The two lists point into `arkusze`, which must stay unchanged until the last job ends.
    for (const TArkusz& a : arkusze) naprzod.push_back(&a);
    wstecz.assign(naprzod.rbegin(), naprzod.rend());
    const int kopie = std::max(1, Opcje.Kopie);
    const bool odwrotnie = Opcje.Odwr && !fCel.DoPliku();
    fKrok = 0;
    // Counts sheet sides over all passes and copies, blank backs included: 10 pages in normal
    // duplex with 2 copies make 5 * 2 * 2 = 20 steps.
    fRazem = static_cast<int>(arkusze.size()) * (duplex ? 2 : 1) * kopie;
    for (int kopia = 1; kopia <= kopie; ++kopia) {
        // Refusing another copy ends the loop with success, because the copies before it are
        // complete. Cancelling at the turning question below returns false.
        if (kopia > 1 && duplex &&
            !OkienkoTakNie("Drukowanie kopii"_cp,
                           "Czy chcesz wydrukować kolejną kopię ?\rJeśli tak, przygotuj teraz nowy papier."_cp))
            break;
        if (!duplex) {
            Zadanie(0, odwrotnie ? wstecz : naprzod, false);
            continue;
        }
        Zadanie(1, odwrotnie && Opcje.Odwr2 ? wstecz : naprzod, false);
        // Four cases follow from this and the line above. To a file, both passes run forward. On a
        // printer without Odwr, fronts run forward and backs in reverse; with Odwr alone, both run
        // forward; with Odwr and Odwr2, fronts run in reverse and backs forward.
        const auto& tyly = odwrotnie || fCel.DoPliku() ? naprzod : wstecz;
        if (PokazOkienko("Czekam na odwrócenie kartek ..."_cp, PytanieOTyl(tyly), mbQuestion, mbOk | mbAnuluj) != mrOk)
            return false;
        Zadanie(2, tyly, true);
    }
    return true;
}

bool TPetlaDruku::NaBiezacoMozliwe() const {
    // Each condition excludes a run that needs pages out of turn or twice: a booklet of 8 starts
    // with page 8, a reversed run with the last page, and a second copy needs page 1 again.
    return Opcje.Tryb == kTrybNormalny && !Duplex() && Opcje.Kopie <= 1 && (!Opcje.Odwr || fCel.DoPliku());
}

bool TPetlaDruku::DrukujNaBiezaco(const TZrodloStron& zrodlo) {
    if (!NaBiezacoMozliwe()) throw Exception("TPetlaDruku.DrukujNaBiezaco - tryb wymaga wszystkich stron");
    if (!Przygotuj(false)) return false;
    fKrok = 0;
    fRazem = 1;
    Zadanie(0, [&] {
        int nr = 0;
        zrodlo([&](const std::shared_ptr<const TStronaWydruku>& s) {
            NowyArkusz();
            fCel.RysujStrone(fUklad.Przod[0], s, ++nr, !Opcje.Kolor, Opcje.NoEMF);
            // The total is unknown while pages are still coming, so it grows with them: the
            // progress reads 1 of 1, then 2 of 2.
            fRazem = std::max(fRazem, nr);
            ArkuszGotowy();
        });
        // Whether there are pages is known once the source returns, with the job already open;
        // throwing from inside the callback makes Zadanie drop it.
        if (nr == 0) throw ESafeException("Brak stron do wydrukowania !?"_cp);
    });
    return true;
}

// With pages 1-3 and 4 chosen, 5-6 not and 7 chosen, the result is "1-4, 7", in the form
// ZestawStron reads. Merging takes the first page of a run and the last page of its end, so the
// elements must be in page order. Nothing chosen gives an empty text, which ZestawStron refuses.
std::string ZestawElementow(const std::vector<TRecElemWydr>& elementy) {
    std::string zestaw;
    auto dopisz = [&zestaw](int od, int doS) {
        if (!zestaw.empty()) zestaw += ", ";
        zestaw += std::to_string(od);
        if (doS != od) zestaw += "-" + std::to_string(doS);
    };
    for (std::size_t i = 0; i < elementy.size();) {
        if (!elementy[i].Wybrany) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < elementy.size() && elementy[j + 1].Wybrany) ++j;
        dopisz(elementy[i].Pierwsza, elementy[j].Ostatnia);
        i = j + 1;
    }
    return zestaw;
}

bool TPetlaDruku::WydrukProbny(const std::function<int(int)>& losuj) {
    if (PokazOkienko("Wydruk próbny"_cp,
                     "Przygotuj 2 puste kartki, na których wydrukowane zostaną\rnumery odpowiadające kolejnym "
                     "stronom właściwego wydruku.\rJeśli układ stron po zakończeniu będzie prawidłowy,\rmożesz "
                     "śmiało na tych ustawieniach drukować cały kosztorys.\rJeśli nie - sprawdź m.in. parametr "
                     "\"Odwrotna kolejność\"."_cp,
                     mbQuestion, mbOk | mbAnuluj) != mrOk)
        return false;
    // Enough for two sheets when printing on both sides: two pages a sheet in normal size, four in
    // the other modes.
    const int ilosc = Opcje.Tryb == kTrybNormalny ? 4 : 8;
    const auto zachowane = std::move(fStrony);
    const std::string tytul = Tytul;
    // Puts the real pages and title back however the function is left, including by an exception
    // from Drukuj. It holds references to the two saved values, which are declared before it and
    // therefore outlive it.
    struct TPrzywroc {
        TPetlaDruku& p;
        const std::vector<std::shared_ptr<const TStronaWydruku>>& strony;
        const std::string& tytul;
        ~TPrzywroc() { p.fStrony = strony, p.Tytul = tytul; }
    } przywroc{*this, zachowane, tytul};
    fStrony = StronyProbne(ilosc, losuj);
    Tytul = "Wydruk próbny"_cp;
    // Passing false skips the final confirmation; the questions about margins and turning the
    // sheets can still appear.
    return Drukuj(false, "1-" + std::to_string(ilosc));
}

namespace {

// Pens have no dash styles: the frame is drawn dot by dot.
void RamkaKropkowana(TObraz& o, int w, int h) {
    // Draws 2 units in every 4 along a horizontal or vertical line. Across a width of 420 the last
    // dash runs from 416 to 418, inside the frame.
    auto kropki = [&o](int x1, int y1, int x2, int y2) {
        const int dx = x2 > x1 ? 1 : 0, dy = y2 > y1 ? 1 : 0;
        for (int x = x1, y = y1; x <= x2 && y <= y2; x += 4 * dx, y += 4 * dy) {
            o.Dodaj(TOdcinek{TPioro{0, 1}, x, y, x + 2 * dx, y + 2 * dy});
            // A line of zero length has no step, so without this exit the loop would not end.
            if (dx == 0 && dy == 0) break;
        }
    };
    kropki(0, 0, w - 1, 0);
    kropki(0, h - 1, w - 1, h - 1);
    kropki(0, 0, 0, h - 1);
    kropki(w - 1, 0, w - 1, h - 1);
}

}  // namespace

std::vector<std::shared_ptr<const TStronaWydruku>> StronyProbne(int ilosc, const std::function<int(int)>& losuj) {
    constexpr int kW = 420, kH = 588;
    // Drawn once before the loop, which puts the numbers at the same spot on all pages; x falls in
    // 10..379 and y in 10..549.
    const int x = 10 + losuj(370), y = 10 + losuj(540);
    TOpisCzcionki opis;
    opis.Nazwa = "Courier New";
    opis.Wysokosc = 40;
    opis.Pogrubiona = true;
    const auto metryki = MiernikTekstu().Metryki(opis);
    std::vector<std::shared_ptr<const TStronaWydruku>> strony;
    for (int i = 1; i <= ilosc; ++i) {
        auto s = std::make_shared<TStronaWydruku>(kW, kH);
        RamkaKropkowana(*s, kW, kH);
        TKanwa k(*s);
        k.UstawCzcionke(metryki, 0);
        k.Tekst(x, y, std::to_string(i));
        strony.push_back(std::move(s));
    }
    return strony;
}

}  // namespace lurax
