/*
 * Manages the list of settlement periods, while the quantities per period are held by the items
 * themselves. Periods are numbered from 1, and 0 means that none is current. Adding a period first
 * gives every listed item room for it and then makes it current, which has the items run
 * LiczPoprzednie and reports a change. Quantities are stored without item identifiers, so writer
 * and reader must visit items and periods in the same order. Period names and item quantities are
 * read by Wczytaj, sub-item quantities by WczytajIlosci, which relies on the period count already
 * being known.
 */
#include "engine/Wermat2_Obiekty_OkresyRozl.h"
#include "core/CpLiteral.h"

#include "core/BlkStream.h"
#include "core/Granice.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_ZapisKopii.h"

#include <cstdio>
#include <functional>

namespace lurax {
namespace {

void KazdaPozycjaOkresow(TWermat2& k, const std::function<void(TPozycja&)>& f) {
    TPozycjeRO& lista = k.getPozycje();
    for (int i = 1; i <= lista.GetCount(); ++i) f(*static_cast<TPozycja*>(lista.GetItem(i)));
}

// Sub-items depth first, the item itself skipped.
void KazdaPodpozycja(TPozycja& p, const std::function<void(TPozycja&)>& f) {
    // Each sub-item comes before its own sub-items. ZapiszIlosci and WczytajIlosci both depend on
    // this order.
    TPozycje& scal = p.PozycjeScal();
    for (int i = 1; i <= scal.GetCount(); ++i) {
        TPozycja& s = *scal.GetItem(i);
        f(s);
        KazdaPodpozycja(s, f);
    }
}

}  // namespace

// Valid numbers run from 1 to the count, so 0 throws as well; callers that allow "no period" test
// for it first.
void TOkresyRozl::SprawdzNumer(int n) const {
    if (n >= 1 && n <= GetCount()) return;
    char buf[80];
    std::snprintf(buf, sizeof buf, "TOkresyRozl - Przekroczenie zakresu: %d/%d", n, GetCount());
    throw EWermatError(buf);
}

void TOkresyRozl::Clear() {
    fAktywne = false;
    fAktualny = 0;
    if (fOkresy.empty()) return;  // no item holds period quantities
    fOkresy.clear();
    KazdaPozycjaOkresow(fKosztorys, [](TPozycja& p) { p.UstawLiczbeOkresow(0, 0); });
}

void TOkresyRozl::Dodaj(const std::string& nazwa) {
    // The new period follows the one current at this moment, which need not be the last in the
    // list, or 0 when none is current.
    fOkresy.push_back({fAktualny, nazwa});
    const int n = GetCount();
    // Must precede setAktualny, which calls LiczPoprzednie(n) on the same items.
    KazdaPozycjaOkresow(fKosztorys, [n](TPozycja& p) { p.UstawLiczbeOkresow(n, 1); });
    setAktualny(n);
}

void TOkresyRozl::setAktywne(bool b) {
    if (b == Aktywne()) return;
    fAktywne = b;
    // Switching off keeps the periods and the current number. Switching on needs a current period:
    // the last one is taken, or a first one is created when the list is empty.
    if (!b || fAktualny > 0) return;
    if (fOkresy.empty()) Dodaj(NowaNazwa());
    else setAktualny(GetCount());
}

int TOkresyRozl::getPoprzedni(int n) const {
    SprawdzNumer(n);
    return fOkresy[n - 1].Poprzedni;
}

std::string TOkresyRozl::getNazwa(int n) const {
    SprawdzNumer(n);
    return fOkresy[n - 1].Nazwa;
}

void TOkresyRozl::setNazwa(int n, const std::string& nazwa) {
    SprawdzNumer(n);
    fOkresy[n - 1].Nazwa = nazwa;
}

void TOkresyRozl::setAktualny(int n) {
    if (n == fAktualny) return;
    // The check comes before the assignment, so a bad number throws with the current period
    // unchanged.
    if (n != 0) SprawdzNumer(n);
    fAktualny = n;
    KazdaPozycjaOkresow(fKosztorys, [n](TPozycja& p) { p.LiczPoprzednie(n); });
    fKosztorys.Changed(&fKosztorys, kZmianaWartosci, kMaskaEl1do8);
}

std::string TOkresyRozl::getNazwaAktualnego() const { return fAktualny > 0 ? getNazwa(fAktualny) : std::string(); }

void TOkresyRozl::setNazwaAktualnego(const std::string& nazwa) {
    if (fAktualny > 0) setNazwa(fAktualny, nazwa);
}

std::string TOkresyRozl::getNazwaPoprzedniego() const {
    if (fAktualny <= 0) return {};
    const int p = getPoprzedni(fAktualny);
    // A first period has predecessor 0, which gives an empty name here instead of an exception
    // from getNazwa.
    return p >= 1 && p <= GetCount() ? getNazwa(p) : std::string();
}

std::string TOkresyRozl::NowaNazwa() const {
    char buf[32];
    // With no current period the name is today's month and year.
    if (fAktualny <= 0) {
        int r = 0, m = 0, d = 0;
        DecodeDate(Now(), r, m, d);
        std::snprintf(buf, sizeof buf, "%02d/%04d", m, r);
        return buf;
    }
    const std::string n = getNazwaAktualnego();
    const auto kreska = n.find('/');
    // A name that does not read as month/year is returned unchanged, so the new period then
    // repeats the current name.
    if (kreska == std::string::npos) return n;
    try {
        int m = StrToIntOrZero(n.substr(0, kreska));
        int r = StrToIntOrZero(n.substr(kreska + 1));
        if (m < 1 || m > 12 || r <= 1900) return n;
        // "11/2023" becomes "12/2023", and "12/2023" rolls over to "01/2024".
        if (++m > 12) {
            m = 1;
            ++r;
        }
        std::snprintf(buf, sizeof buf, "%02d/%04d", m, r);
        return buf;
    } catch (const EConvertError&) {
        return n;
    }
}

// ---- Stored form

void TOkresyRozl::Zapisz(TStream& stream) const {
    BlkWriteInt(stream, GetCount());
    for (const TOkres& o : fOkresy) {
        BlkWriteInt(stream, o.Poprzedni);
        BlkWriteStr(stream, o.Nazwa);
    }
    const int n = GetCount();
    // All periods of one item are written together before the next item; Wczytaj reads them in the
    // same order.
    KazdaPozycjaOkresow(fKosztorys, [&](TPozycja& p) {
        for (int i = 1; i <= n; ++i) BlkWriteExtended(stream, p.getIloscOkresuNr(i));
    });
}

void TOkresyRozl::Wczytaj(TStream& stream) {
    Clear();
    const std::int32_t n = BlkGetInt(stream);
    // Each record takes at least five bytes and brings a 10-byte quantity for every item:
    // a count beyond what is left is damage (each item would otherwise get room for it).
    const std::int64_t pozycji = fKosztorys.getPozycje().GetCount();
    // With 200 items each period needs at least 2005 bytes, so a count of 3 is accepted only if
    // 6015 bytes are left. The check comes before anything is allocated for the periods.
    if (!MiesciSie(n, 5 + 10 * pozycji, Zostalo(stream))) throw EWermatReadError("Nieprawidłowe dane"_cp);
    for (int i = 1; i <= n; ++i) {
        TOkres o;
        BlkReadInt(stream, o.Poprzedni);
        BlkReadStr(stream, o.Nazwa);
        // A period can only follow one that existed before it.
        if (o.Poprzedni < 0 || o.Poprzedni >= i) o.Poprzedni = 0;
        fOkresy.push_back(std::move(o));
    }
    // Without periods no item holds quantities per period (Clear saw to that), and a walk
    // over every item of a large estimate is a miss per item for nothing.
    if (n == 0) return;
    KazdaPozycjaOkresow(fKosztorys, [&](TPozycja& p) {
        // Room for all n periods must exist before the quantities are put in.
        p.UstawLiczbeOkresow(n, n);
        for (int i = 1; i <= n; ++i) p.UstawIloscOkresu(i, BlkGetExtended(stream));
    });
}

void TOkresyRozl::ZapiszIlosci(TStream& stream) const {
    const int n = GetCount();
    // Without periods every item's share is empty: no walk over them.
    TGrupy& grupy = fKosztorys.Grupy();
    KluczCzesci(fKosztorys, kCzescIlosciOkresow, static_cast<std::uint64_t>(n));
    for (int g = 1; n > 0 && g <= grupy.GetCount(); ++g) {
        CzescGrupy(fKosztorys, stream, kCzescIlosciOkresow, g, [&] {
            const TPozycje& pozycje = grupy.Grupa(g)->Pozycje();
            for (int j = 1; j <= pozycje.GetCount(); ++j)
                KazdaPodpozycja(*pozycje.GetItem(j), [&](TPozycja& s) {
                    for (int i = 1; i <= n; ++i) BlkWriteExtended(stream, s.getIloscOkresuNr(i));
                });
        });
    }
    // The reader makes the same test, so both sides must agree on whether the stream has flags, or
    // the reading position would shift.
    if (StrumienZFlagami(stream)) {
        BlkWriteBool(stream, fAktywne);
        BlkWriteInt(stream, fAktualny);
    }
}

void TOkresyRozl::WczytajIlosci(TStream& stream) {
    const int n = GetCount();
    // Without periods the items have no quantities stored: no walk over them.
    if (n > 0)
        KazdaPozycjaOkresow(fKosztorys, [&](TPozycja& p) {
            KazdaPodpozycja(p, [&](TPozycja& s) {
                for (int i = 1; i <= n; ++i) s.UstawIloscOkresu(i, BlkGetExtended(stream));
            });
        });
    if (StrumienZFlagami(stream)) {
        // Assigned directly, because setAktywne could open a new period before the stored current
        // number has been read.
        fAktywne = BlkGetBool(stream);
        const std::int32_t aktualny = BlkGetInt(stream);
        // A number outside 0..n falls back to no current period instead of throwing. This comes
        // after the quantities, so LiczPoprzednie runs on items that have already been filled.
        setAktualny(aktualny >= 0 && aktualny <= n ? aktualny : 0);
    }
}

}  // namespace lurax
