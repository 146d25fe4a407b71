/*
 * Keeps the history of work as a list of entries with date, user and seconds: the first entry is
 * the creation, the later ones are work periods. Stempluj brings the last entry up to date from
 * the session clock, which an entry added with 0 seconds restarts. In a stream, block 110 holds
 * the creation and the last entry, and block 111 the periods between them. Wczytaj110 must
 * therefore run before Wczytaj111, which restores the order and then opens a new session. Time
 * comes through a replaceable clock shared by all histories.
 */
#include "engine/Wermat2_Obiekty_HistZmian.h"

#include "core/BlkStream.h"
#include "core/Granice.h"
#include "core/BufStream.h"
#include "core/Classes.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Ext.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>

namespace lurax {
namespace {

constexpr std::uint16_t kBlok110 = 110;
constexpr std::uint16_t kBlok111 = 111;
constexpr std::int64_t kNajmniejszyWpis = 8 + 1 + 4;  // date, empty user, seconds

class ZegarSystemowy : public IZegarHistorii {
public:
    TDateTime Teraz() override { return Now(); }
    // The steady clock does not jump when the system time is changed. Its start is arbitrary, so
    // just differences between two readings mean anything.
    std::int64_t Sekundy() override {
        using namespace std::chrono;
        return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
    }
};

ZegarSystemowy gZegarSystemowy;
IZegarHistorii* gZegar = &gZegarSystemowy;

TDateTime CzasLokalny(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // tm counts years from 1900 and months from 0. A leap second can show as 60, so seconds are
    // capped at 59.
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, 0);
}

void ZapiszDate(TStream& stream, TDateTime data) { BlkWrite(stream, &data, sizeof data); }

TDateTime CzytajDate(TStream& stream) {
    TDateTime data = 0;
    BlkRead(stream, &data, sizeof data);
    return data;
}

// The order of fields must match ZapiszWpis.
THistZmian::TWpis CzytajWpis(TStream& stream) {
    THistZmian::TWpis w;
    w.Data = CzytajDate(stream);
    BlkReadStr(stream, w.Uzytkownik);
    BlkReadInt(stream, w.Sekundy);
    return w;
}

void ZapiszWpis(TStream& stream, const THistZmian::TWpis& w) {
    ZapiszDate(stream, w.Data);
    BlkWriteStr(stream, w.Uzytkownik);
    BlkWriteInt(stream, w.Sekundy);
}

// "date user", empty when the date has no text.
std::string TekstWpisu(const THistZmian::TWpis& w) {
    try {
        return DataStr(w.Data) + " " + w.Uzytkownik;
    } catch (const Exception&) {
        return {};
    }
}

}  // namespace

IZegarHistorii* UstawZegarHistorii(IZegarHistorii* zegar) {
    IZegarHistorii* poprzedni = gZegar;
    // Null brings back the system clock, so gZegar is not null after this call. The pointer is not
    // owned: the caller keeps the clock alive while it is set, and can restore the returned one
    // later.
    gZegar = zegar ? zegar : &gZegarSystemowy;
    return poprzedni;
}

void THistZmian::Wyczysc() { fWpisy.clear(); }

void THistZmian::Dodaj(const std::string& uzytkownik, std::int32_t sekundy, TDateTime data) {
    fWpisy.push_back(TWpis{data, uzytkownik, sekundy});
    // Zero seconds mark the start of a session, and CzasSesji counts from here.
    if (sekundy == 0) fPoczatekSesji = gZegar->Sekundy();
}

void THistZmian::Nowa() {
    Wyczysc();
    DodajSesje();
}

void THistZmian::DodajSesje() { Dodaj(NazwaUzytkownika(), 0, gZegar->Teraz()); }

void THistZmian::Stempluj() {
    // A history with no period after the creation gets one first, which also restarts the session
    // clock and ensures that back() has an entry.
    if (GetCount() < 1) DodajSesje();
    TWpis& ostatni = fWpisy.back();
    ostatni.Data = gZegar->Teraz();
    const std::int64_t s = CzasSesji();
    // The stored field has 32 bits, so a longer time is cut to its maximum. A negative difference,
    // possible after the clock is replaced, becomes 0.
    ostatni.Sekundy = static_cast<std::int32_t>(s > INT32_MAX ? INT32_MAX : s < 0 ? 0 : s);
}

void THistZmian::UsunOstatnia() {
    // The creation entry stays, since just the periods after it can be removed.
    if (GetCount() >= 1) fWpisy.pop_back();
}

void THistZmian::OdDatyPliku(TStream& stream) {
    std::optional<std::chrono::system_clock::time_point> czas;
    // Kind() decides which cast is valid. Other kinds of stream return before the list is cleared,
    // so their history stays as it was.
    if (stream.Kind() == TStreamKind::BufferedFile)
        czas = static_cast<TBufFileStream&>(stream).FileStream().ModificationTime();
    else if (stream.Kind() == TStreamKind::File) czas = static_cast<THandleStream&>(stream).ModificationTime();
    else if (stream.Kind() == TStreamKind::FileInMemory) czas = static_cast<TPlikWPamieci&>(stream).ModificationTime();
    else return;
    Wyczysc();
    // The file's time becomes the creation entry, with no user, and the date is 0 when the time is
    // not available.
    Dodaj("", 0, czas ? CzasLokalny(*czas) : 0);
}

void THistZmian::Zapisz110(TStream& stream) const {
    static const TWpis pusty;
    BlkBeginBlock(stream, kBlok110);
    // An empty history still writes a complete block from the blank entry. A single entry is
    // written as both creation and last, so it reads back as two.
    const TWpis& utworzenie = fWpisy.empty() ? pusty : fWpisy.front();
    const TWpis& ostatni = fWpisy.empty() ? pusty : fWpisy.back();
    ZapiszDate(stream, utworzenie.Data);
    BlkWriteStr(stream, utworzenie.Uzytkownik);
    ZapiszWpis(stream, ostatni);
    BlkEndBlock(stream);
}

void THistZmian::Zapisz111(TStream& stream) const {
    BlkBeginBlock(stream, kBlok111);
    const int ile = GetCount() - 1;  // the last period travels in block 110
    BlkWriteInt(stream, ile);
    for (int i = 1; i <= ile; ++i) ZapiszWpis(stream, fWpisy[i]);
    BlkEndBlock(stream);
}

void THistZmian::Wczytaj110(TStream& stream) {
    Wyczysc();
    const TDateTime data = CzytajDate(stream);
    const std::string autor = BlkGetStr(stream);
    // Block 110 stores no seconds for the creation, hence the 0.
    Dodaj(autor, 0, data);
    const TWpis ostatni = CzytajWpis(stream);
    Dodaj(ostatni.Uzytkownik, ostatni.Sekundy, ostatni.Data);
}

void THistZmian::Wczytaj111(TStream& stream) {
    const std::int32_t ile = BlkGetInt(stream);
    // The count comes from the stream, so it is checked against the smallest entry size before any
    // entry is read.
    if (ile > 0) WymagajMiejsca(stream, ile, kNajmniejszyWpis);  // -1: only the creation entry
    for (int i = 0; i < ile; ++i) fWpisy.push_back(CzytajWpis(stream));
    if (fWpisy.size() >= 2) {
        // Block 110 left creation and last, and the periods were appended behind them: C, L, P1,
        // P2 becomes C, P1, P2, L. The entry is copied, because erase would invalidate a reference
        // to it.
        const TWpis ostatni = fWpisy[1];
        fWpisy.erase(fWpisy.begin() + 1);
        fWpisy.push_back(ostatni);
    }
    DodajSesje();
}

const THistZmian::TWpis& THistZmian::Wpis(int i) const {
    // Index 0 is the creation entry and GetCount() itself is still a valid index.
    if (i < 0 || i > GetCount()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "THistZmian - Przekroczenie zakresu: %d/%d", i, GetCount());
        throw EWermatError(buf);
    }
    return fWpisy[i];
}

std::string THistZmian::TekstUtworzenia() const { return fWpisy.empty() ? std::string() : TekstWpisu(fWpisy.front()); }

std::string THistZmian::TekstZmiany() const { return GetCount() < 1 ? std::string() : TekstWpisu(fWpisy.back()); }

std::int64_t THistZmian::CzasRazem() const {
    std::int64_t suma = 0;
    // The sum starts at 1 to leave out the creation entry, and is 64-bit because many 32-bit
    // periods may exceed one.
    for (size_t i = 1; i < fWpisy.size(); ++i) suma += fWpisy[i].Sekundy;
    return suma;
}

std::int64_t THistZmian::CzasSesji() const { return gZegar->Sekundy() - fPoczatekSesji; }

// Moves the start back so that CzasSesji gives the wanted time: at clock 1000, setting 60 puts the
// start at 940.
void THistZmian::UstawCzasSesji(std::int64_t sekundy) { fPoczatekSesji = gZegar->Sekundy() - sekundy; }

void THistZmian::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    for (size_t i = 0; i < fWpisy.size(); ++i) {
        const TWpis& w = fWpisy[i];
        // Stays empty when the date cannot be decoded, and the entry is still listed with its user
        // and time.
        char data[32] = "";
        try {
            int r, m, d, g, n, s, ms;
            DecodeDate(w.Data, r, m, d);
            DecodeTime(w.Data, g, n, s, ms);
            std::snprintf(data, sizeof data, "%04d-%02d-%02d %02d:%02d", r, m, d, g, n);
        } catch (const Exception&) {}
        char nazwa[16];
        std::snprintf(nazwa, sizeof nazwa, "Zmiany[%02d]", static_cast<int>(i));
        char linia[512];
        // snprintf cuts a line that is too long for the buffer, so a long user name may push out
        // the duration.
        std::snprintf(linia, sizeof linia, "%s  %-10s %11s", data, w.Uzytkownik.c_str(),
                      CzasTrwaniaStr(w.Sekundy).c_str());
        callback(node, OpisPolaStr(nazwa, linia), nullptr);
    }
}

}  // namespace lurax
