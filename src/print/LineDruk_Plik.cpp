// The record stream of a printout document: each class writes and reads its own record.
// Positions are stored in device units at the writer's printout scale and scaled to ours on
// reading; millimetres are stored as they are.
#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "print/CzytnikWydruku.h"
#include "print/Emf.h"
#include "print/Jednostki.h"
#include "print/LineDruk.h"
#include "print/PamiecPol.h"

#include <cmath>
#include <limits>

namespace lurax {
namespace {

// Smallest records, so that counts are checked against the bytes left before anything is
// allocated: marker, numbers and empty strings.
constexpr std::int64_t kMinStyl = 1 + 4 + 4 + 4 + 4 + 1 + 4 + 2 + 2;
// Marker, two flags and the count: 7 bytes.
constexpr std::int64_t kMinLinie = 1 + 1 + 1 + 4;
// Four runs of 7 bytes, two markers and the count make 34. The closing marker, name and page flag
// are not counted, because version 1 blocks end without them.
constexpr std::int64_t kMinBlok = 1 + 4 * kMinLinie + 1 + 4;
constexpr std::int64_t kMinLinia = 1 + 1 + 1;
// This is the oldest form of the record, 17 bytes. The two flags that came with version 6 are left
// out, or short fields of older files would be refused.
constexpr std::int64_t kMinPole = 1 + 4 + 4 + 1 + 1 + 1 + 1 + 2 + 2;

std::string Prefiksowany(std::string_view przedrostek, std::string_view nazwa) {
    std::string s(przedrostek);
    s += nazwa;
    return s;
}

// Positions are rounded and widths cut off: 7 units at a scale of 0.5 are 3.5, which gives
// position 4 but width 3. The range test is written as a negation so that a NaN fails it too; the
// cast is defined only for values inside the range.
std::int32_t Skaluj(std::int32_t v, float k, bool zaokraglij) {
    const double w = static_cast<double>(static_cast<float>(v) * k);
    const double r = zaokraglij ? std::nearbyint(w) : std::trunc(w);
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        TCzytnikWydruku::Blad(znacznik::kPole);
    return static_cast<std::int32_t>(r);
}

}  // namespace

// ---- TStyl

void TStyl::Zapisz(TStream& s, std::string_view przedrostek) const {
    // The order of these writes is the file format: `Wczytaj` must read the same fields in the
    // same order.
    BlkWriteByte(s, znacznik::kStyl);
    BlkWriteInt(s, Kolor);
    BlkWriteSingle(s, WysokoscZnaku);
    BlkWriteInt(s, Kolumny);
    BlkWriteSingle(s, SzerokoscZnaku);
    BlkWriteByte(s, Atrybuty);
    BlkWriteInt(s, Grupa);
    BlkWriteInt(s, Charset);
    WydrukPiszStr(s, Czcionka);
    // Only the name gets the prefix, not the description. `TPole::Zapisz` builds the same prefixed
    // name, which is how fields find their style in a joined file.
    WydrukPiszStr(s, przedrostek.empty() ? Nazwa : Prefiksowany(przedrostek, Nazwa));
    WydrukPiszStr(s, Opis);
}

void TStyl::Wczytaj(TCzytnikWydruku& c) {
    c.Znacznik(znacznik::kStyl);
    Kolor = c.Int();
    WysokoscZnaku = c.Single();
    Kolumny = c.Int();
    SzerokoscZnaku = c.Single();
    Atrybuty = c.Bajt();
    // A cell that is no size at all cannot be laid out: the record is damaged.
    if (!std::isfinite(WysokoscZnaku) || !std::isfinite(SzerokoscZnaku) || WysokoscZnaku < 0 || SzerokoscZnaku < 0)
        c.Blad();
    Grupa = c.Int();
    // Records before version 3 hold no charset, so nothing may be read for them and 186 is taken.
    Charset = c.Wersja >= 3 ? c.Int() : 186;
    Czcionka = c.Str();
    Nazwa = c.Str();
    Opis = c.Str();
    // The fields were assigned past the setters, so the change mark and the dropped metrics have
    // to be set here, or an old font would stay in use.
    OznaczZmiane();
    UpuscMetryki();
}

// ---- TStyle

void TStyle::Zapisz(TStream& s, std::string_view przedrostek) const {
    // The default style at 0 is not written: each sheet makes its own. The subtraction cannot go
    // below zero, because the constructor and `UsunStyle` both leave that one style in place.
    BlkWriteInt(s, static_cast<std::int32_t>(fStyle.size() - 1));
    for (std::size_t i = 1; i < fStyle.size(); ++i) fStyle[i]->Zapisz(s, przedrostek);
}

void TStyle::Wczytaj(TCzytnikWydruku& c) {
    c.Rekord(znacznik::kStyl);
    const std::int32_t n = c.Int();
    // A damaged count is caught here, before the loop starts to allocate styles.
    c.SprawdzIlosc(n, kMinStyl);
    for (std::int32_t i = 0; i < n; ++i) {
        fStyle.push_back(std::make_unique<TStyl>(*this));
        fStyle.back()->Wczytaj(c);
    }
    // Names that fell back to the default style may now find one of the styles read.
    ++fWersja;
}

// ---- TPole

void TPole::Zapisz(TStream& s, std::string_view przedrostek) const {
    BlkWriteByte(s, znacznik::kPole);
    BlkWriteInt(s, X);
    BlkWriteInt(s, Szerokosc);
    BlkWriteByte(s, Rodzaj);
    BlkWriteByte(s, Wyrownanie);
    BlkWriteBool(s, DoDolu);
    BlkWriteBool(s, Wielokropek);
    BlkWriteBool(s, BezZawijania);
    BlkWriteByte(s, RodzajKreski);
    if (przedrostek.empty()) {
        // The name is written as it was asked for, even when the sheet has no such style and the
        // field is drawn in the default one.
        WydrukPiszStr(s, Styl());
    } else {
        // Joined elements: the style this field resolves to in its own document, renamed as
        // that element's styles are in the joined file; the default style is shared.
        TStyle& arkusz = fLinia->Dokument().Style;
        // The cast is needed only because `StylObj` is not const.
        TStyl& st = const_cast<TPole*>(this)->StylObj(arkusz);
        // With the prefix "A_" a field in style "Tytul" is written as "A_Tytul". A name missing
        // from the sheet resolves to the default style and is written without a prefix, since no
        // prefixed copy of it exists.
        WydrukPiszStr(s, &st == &arkusz.Items(0) ? std::string("Domyslny") : Prefiksowany(przedrostek, st.Nazwa));
    }
    WydrukPiszStr(s, Tekst());
    if (Rodzaj == rObraz) {
        // Bytes read from a file go out again unchanged. A field without a picture still writes an
        // EMF of size 0 by 0, because the reader expects one for each picture field.
        if (const auto& bajty = Emf()) {
            BlkWrite(s, bajty->data(), static_cast<std::int64_t>(bajty->size()));
        } else {
            const std::string emf = Obraz() ? ZapiszEmf(*Obraz()) : ZapiszEmf(TObraz(0, 0));
            BlkWrite(s, emf.data(), static_cast<std::int64_t>(emf.size()));
        }
    }
}

void TPole::Wczytaj(TCzytnikWydruku& c) {
    c.Znacznik(znacznik::kPole);
    X = Skaluj(c.Int(), c.Skala, true);
    Szerokosc = Skaluj(c.Int(), c.Skala, false);
    Rodzaj = c.Bajt();
    Wyrownanie = c.Bajt();
    // The version decides whether a byte is there at all. Reading a flag that an older file lacks
    // would shift everything after it.
    DoDolu = c.Wersja >= 6 ? c.Bool() : false;
    Wielokropek = c.Wersja >= 6 ? c.Bool() : false;
    BezZawijania = c.Bool();
    RodzajKreski = c.Bajt();
    SetStyl(c.Str());
    c.Rekord(znacznik::kPole);
    SetTekst(c.Str());
    c.Rekord(znacznik::kPole);
    // A picture field from a file before version 4 carries no EMF; it stays without a picture and
    // measures 0 high.
    if (Rodzaj == rObraz && c.Wersja >= 4) {
        auto bajty = std::make_shared<std::string>(CzytajBajtyEmf(c));
        auto obraz = CzytajEmf(*bajty);
        // The bytes are parsed first and moved afterwards; both are kept so that saving again
        // gives the same EMF.
        SetObraz(std::move(obraz), std::move(bajty));
    }
}

// ---- TLinia

void TLinia::Zapisz(TStream& s, std::string_view przedrostek) const {
    // The count is stored in one byte, so 256 fields would be written as 0. The test comes before
    // the first byte of this record.
    if (fPola.size() > 255) throw EWriteError("Wiersz wydruku ma więcej niż 255 pól i nie może być zapisany"_cp);
    BlkWriteByte(s, znacznik::kLinia);
    BlkWriteBool(s, Pomijaj);
    BlkWriteByte(s, static_cast<std::uint8_t>(fPola.size()));
    for (const TPole* p : fPola) p->Zapisz(s, przedrostek);
}

void TLinia::Wczytaj(TCzytnikWydruku& c) {
    c.Znacznik(znacznik::kLinia);
    Pomijaj = c.Bool();
    const int n = c.Bajt();
    c.SprawdzIlosc(n, kMinPole);
    fPola.reserve(static_cast<std::size_t>(n));
    TPamiecPol& pamiec = *Dokument().fPamiec;
    const std::uint32_t domyslny = pamiec.NumerStylu("Domyslny");
    for (int i = 0; i < n; ++i) {
        // Each field needs some style number from the start; the default one is replaced when the
        // field reads its own record.
        fPola.push_back(&pamiec.Nowe(*this, domyslny));
        fPola.back()->Wczytaj(c);
    }
}

// ---- TLinie

void TLinie::Zapisz(TStream& s, std::string_view przedrostek, bool pusty) const {
    BlkWriteByte(s, znacznik::kLinie);
    BlkWriteBool(s, MoznaDzielic);
    BlkWriteBool(s, NowaStrona);
    // `pusty` keeps the run's place in the format but writes it as having no lines.
    // `TMLine::Zapisz` uses it for `Zarezerwowane`, whatever that run holds.
    BlkWriteInt(s, pusty ? 0 : static_cast<std::int32_t>(fLinie.size()));
    if (pusty) return;
    for (const auto& l : fLinie) l->Zapisz(s, przedrostek);
}

void TLinie::Wczytaj(TCzytnikWydruku& c) {
    c.Znacznik(znacznik::kLinie);
    MoznaDzielic = c.Bool();
    NowaStrona = c.Bool();
    const std::int32_t n = c.Int();
    c.SprawdzIlosc(n, kMinLinia);
    // A line's style name is not in the file; lines read take the style of their block, while
    // fields carry their own.
    for (std::int32_t i = 0; i < n; ++i) Dodaj(fBlok.Styl).Wczytaj(c);
}

// ---- TMLine

void TMLine::Zapisz(TStream& s, std::string_view przedrostek) const {
    BlkWriteByte(s, znacznik::kBlok);
    Wstepne.Zapisz(s, przedrostek);
    Naglowek.Zapisz(s, przedrostek);
    BlkWriteByte(s, znacznik::kPodbloki);
    BlkWriteInt(s, static_cast<std::int32_t>(fBloki.size()));
    // Attached printouts are written in place like any sub-block, so after reading they are blocks
    // owned by this document.
    for (const TPodblok& b : fBloki) b.blok->Zapisz(s, przedrostek);
    Zarezerwowane.Zapisz(s, przedrostek, true);
    Stopka.Zapisz(s, przedrostek);
    BlkWriteByte(s, znacznik::kKoniecBloku);
    WydrukPiszStr(s, Nazwa);
    BlkWriteBool(s, NowaStrona);
}

void TMLine::Wczytaj(TCzytnikWydruku& c) {
    c.Znacznik(znacznik::kBlok);
    // Blocks nest by recursion, so a damaged file could otherwise exhaust the stack. The count
    // goes down again at the end, which makes it measure depth and not the number of blocks.
    if (++c.Zaglebienie > kMaksZaglebienie) c.Blad();
    Wstepne.Wczytaj(c);
    Naglowek.Wczytaj(c);
    c.Znacznik(znacznik::kPodbloki);
    const std::int32_t n = c.Int();
    c.SprawdzIlosc(n, kMinBlok);
    for (std::int32_t i = 0; i < n; ++i) NowyBlok().Wczytaj(c);
    Zarezerwowane.Wczytaj(c);
    Stopka.Wczytaj(c);
    if (c.Wersja >= 2) {
        c.Znacznik(znacznik::kKoniecBloku);
        Nazwa = c.Str();
        c.Rekord(znacznik::kKoniecBloku);
        NowaStrona = c.Bool();
    }
    --c.Zaglebienie;
}

// ---- TMLineWydruk

void TMLineWydruk::Zapisz(TStream& s) const {
    BlkWriteByte(s, kWersjaWydruku);
    BlkWriteInt(s, Wydruki_WspMM());
    BlkWriteSingle(s, OdstepLinii);
    BlkWriteSingle(s, PrzesuniecieX);
    BlkWriteByte(s, 0);
    BlkWriteInt(s, fLiniiNaStrone);
    Style.Zapisz(s);
    fKorzen->Zapisz(s);
}

void TMLineWydruk::Wczytaj(TStream& s) {
    // The old content is gone before the first byte is read; a read that fails leaves the document
    // with only what was read so far.
    Wyczysc();
    TCzytnikWydruku c(s);
    c.Rekord(0);
    fWersjaPliku = c.Bajt();
    if (fWersjaPliku > kWersjaWydruku)
        throw EReadFileError("Błąd odczytu - nieznana wersja pliku ["_cp + std::to_string(fWersjaPliku) + "]");
    c.Wersja = fWersjaPliku;
    // Files before version 5 do not name their resolution and are taken as 1200. If our scale is
    // 600, `Skala` is 0.5 and a stored position of 2400 becomes 1200.
    const std::int32_t rozdzielczosc = c.Wersja >= 5 ? c.Int() : 1200;
    // A resolution of zero or less cannot scale anything: the file is damaged.
    if (rozdzielczosc <= 0) c.Blad();
    c.Skala = static_cast<float>(Wydruki_WspMM()) / static_cast<float>(rozdzielczosc);
    OdstepLinii = c.Single();
    PrzesuniecieX = c.Single();
    if (!std::isfinite(OdstepLinii) || !std::isfinite(PrzesuniecieX)) c.Blad();
    c.Bajt();
    // This has to come before the styles are read: `SetLiniiNaStrone` rescales the styles already
    // in the sheet, and the stored heights must stay as they are.
    if (c.Wersja >= 2) SetLiniiNaStrone(c.Int());
    Style.Wczytaj(c);
    fKorzen->Wczytaj(c);
}

}  // namespace lurax
