/*
 * Carries the preview's page settings between one program-wide object and a section of the
 * settings file. The default print parameters supply the object's first values and, on a read, the
 * value of each key the file lacks. Saving needs no read before it, since the object fills itself
 * with the defaults on first use.
 */
#include "print/UstawieniaPodgladu.h"

#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

namespace lurax {

namespace {
constexpr const char* kSekcja = "WydrPodglad";
}  // namespace

TUstawieniaPodgladu DomyslneUstawieniaPodgladu() {
    const TParamWydruku& d = DomyslneParamWydruku();
    TUstawieniaPodgladu u;
    u.MargT = d.getParametr(TParamWydruku::kMargGorny);
    u.MargB = d.getParametr(TParamWydruku::kMargDolny);
    u.MargL = d.getParametr(TParamWydruku::kMargLewy);
    u.MargR = d.getParametr(TParamWydruku::kMargPrawy);
    u.LiniiNaStr = d.getParametr(TParamWydruku::kLiniiNaStr);
    return u;
}

TUstawieniaPodgladu& UstawieniaPodgladu() {
    // Before the settings are read (or when they cannot be) pages keep the default margins.
    static TUstawieniaPodgladu ustawienia = DomyslneUstawieniaPodgladu();
    return ustawienia;
}

void WczytajUstawieniaPodgladu(TMyIniFile& ini) {
    const TUstawieniaPodgladu d = DomyslneUstawieniaPodgladu();
    TUstawieniaPodgladu& u = UstawieniaPodgladu();
    // An empty section stands in for a missing one, so the reads below need no null case and each
    // takes its default.
    static const TMyIniSection brak;
    const TMyIniSection* s = ini.FindSection(kSekcja);
    const TMyIniSection& sekcja = s ? *s : brak;
    u.MargT = IniReadInt(sekcja, "MargT", d.MargT);
    u.MargB = IniReadInt(sekcja, "MargB", d.MargB);
    u.MargL = IniReadInt(sekcja, "MargL", d.MargL);
    u.MargR = IniReadInt(sekcja, "MargR", d.MargR);
    u.LiniiNaStr = IniReadInt(sekcja, "LiniiNaStr", d.LiniiNaStr);
    // The number is not in the file, so a read also undoes a first page set earlier in the
    // session.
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
