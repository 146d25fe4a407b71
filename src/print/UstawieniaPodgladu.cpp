#include "print/UstawieniaPodgladu.h"

#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

namespace lurax {

namespace {
constexpr const char* kSekcja = "WydrPodglad";
}  // namespace

TUstawieniaPodgladu& UstawieniaPodgladu() {
    static TUstawieniaPodgladu ustawienia;
    return ustawienia;
}

void WczytajUstawieniaPodgladu(TMyIniFile& ini) {
    const TParamWydruku& d = DomyslneParamWydruku();
    TUstawieniaPodgladu& u = UstawieniaPodgladu();
    static const TMyIniSection brak;
    const TMyIniSection* s = ini.FindSection(kSekcja);
    const TMyIniSection& sekcja = s ? *s : brak;
    u.MargT = IniReadInt(sekcja, "MargT", d.getParametr(TParamWydruku::kMargGorny));
    u.MargB = IniReadInt(sekcja, "MargB", d.getParametr(TParamWydruku::kMargDolny));
    u.MargL = IniReadInt(sekcja, "MargL", d.getParametr(TParamWydruku::kMargLewy));
    u.MargR = IniReadInt(sekcja, "MargR", d.getParametr(TParamWydruku::kMargPrawy));
    u.LiniiNaStr = IniReadInt(sekcja, "LiniiNaStr", d.getParametr(TParamWydruku::kLiniiNaStr));
    u.PierwszaStrona = 1;
}

void ZapiszUstawieniaPodgladu(TMyIniFile& ini) {
    const TUstawieniaPodgladu& u = UstawieniaPodgladu();
    TMyIniSection& s = ini.Section(kSekcja);
    IniWriteInt(s, "MargT", u.MargT);
    IniWriteInt(s, "MargB", u.MargB);
    IniWriteInt(s, "MargL", u.MargL);
    IniWriteInt(s, "MargR", u.MargR);
    IniWriteInt(s, "LiniiNaStr", u.LiniiNaStr);
}

}  // namespace lurax
