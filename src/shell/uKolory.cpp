/*
 * Turns the text of the settings file into screen colours and back, for two separate sets.
 * Catalogue schemes live in one shared list, filled by LoadColourSchemes, looked up by name and
 * applied to headers and grids; their fields stay text until a colour or font is needed. The
 * estimate palette is reached through a table that ties each key to a member of TKoloryKosztorys,
 * and file reading, file writing and lookup go through that table. TKoloryCzcionek is an editable
 * copy of the palette: Wczytaj fills it, the setters change it and Zastosuj writes it back.
 */
#include "shell/uKolory.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/MyIniFiles.h"
#include "core/OstatnieKatalogi.h"
#include "core/Prompter.h"
#include "core/StartUtils.h"
#include "core/SysUtils.h"
#include "core/ext_Tekst.h"
#include "platform/XdgDirs.h"
#include "ui/grid/GridCore.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"

#include <cmath>

namespace lurax {

namespace {

// Names the section of catalogue schemes in the settings file and also the palette's section in a
// ".kol" file.
constexpr const char* kSekcjaSchematow = "KOLORY";
constexpr const char* kSekcjaPalety = "KoloryKosztorys";

// The one list behind all scheme functions. It is a vector, so adding an entry or loading again
// can invalidate references taken earlier.
std::vector<std::pair<std::string, TKolRek>>& Lista() {
    static std::vector<std::pair<std::string, TKolRek>> lista;
    return lista;
}

}  // namespace

TColor KolorPola(const std::string& field) {
    std::int32_t v = 0;
    return TryStrToInt(Trim(field), v) ? v : clWhite;
}

// Splits "face,size,style": "MS Sans Serif,10,1" gives that face, 10 points and bold. An
// unreadable or absent size becomes 8 and an absent style 0, but a wholly empty field returns
// early and keeps the structure's size of 9.
TCzcionkaSchematu CzcionkaPola(const std::string& field) {
    TCzcionkaSchematu c;
    if (field.empty()) {
        c.Nazwa = "Courier Quanbel";
        return c;
    }
    const auto p1 = field.find(',');
    c.Nazwa = field.substr(0, p1);
    std::string rozmiar, styl;
    if (p1 != std::string::npos) {
        const auto p2 = field.find(',', p1 + 1);
        rozmiar = field.substr(p1 + 1, p2 == std::string::npos ? std::string::npos : p2 - p1 - 1);
        if (p2 != std::string::npos) styl = field.substr(p2 + 1);
    }
    std::int32_t v = 0;
    c.Rozmiar = TryStrToInt(Trim(rozmiar), v) ? v : 8;
    c.Styl = TryStrToInt(Trim(styl), v) ? static_cast<unsigned>(v) : 0;
    return c;
}

// Cuts at the first five "~" and leaves whatever follows, further "~" included, in Reszta. Short
// values are accepted: "a~b" gives Kolor "a" and Czcionka "b", and the other fields stay empty.
TKolRek RozbierzSchemat(const std::string& value) {
    TKolRek r;
    std::string* pola[] = {&r.Kolor, &r.Czcionka, &r.Tekst, &r.Tlo, &r.Zaznaczenie};
    std::size_t od = 0;
    for (std::string* pole : pola) {
        const auto p = value.find('~', od);
        if (p == std::string::npos) {
            *pole = value.substr(std::min(od, value.size()));
            // One past the end marks the text as used up. The remaining fields then come out
            // empty, and the test after the loop skips Reszta. A position equal to the size is
            // different: the text ended with "~" and an empty rest follows.
            od = value.size() + 1;
            continue;
        }
        *pole = value.substr(od, p - od);
        od = p + 1;
    }
    if (od <= value.size()) r.Reszta = value.substr(od);
    return r;
}

// Writes all five separators even around empty fields, so RozbierzSchemat gets every field back in
// its place.
std::string ZlozSchemat(const TKolRek& r) {
    return r.Kolor + "~" + r.Czcionka + "~" + r.Tekst + "~" + r.Tlo + "~" + r.Zaznaczenie + "~" + r.Reszta;
}

// The order here becomes the order of the list after loading. Each value has the form that
// ZlozSchemat writes, with an empty last field.
const std::vector<std::pair<std::string, std::string>>& DomyslneSchematy() {
    static const std::string cenniki = "$006C00~MS Sans Serif,10,1~$FFFFFF~$F4FFF4~$FF4040~";
    static const std::string normy = "$8E0000~MS Sans Serif,10,1~$FFFFFF~$FFECEC~$FF4040~";
    static const std::vector<std::pair<std::string, std::string>> d = {
        {"Mater", cenniki},
        {"Sprzet", cenniki},
        {"CenRob", cenniki},
        {"Cenniki", cenniki},
        {"NazwyNorm", normy},
        {"Normy", normy},
        {"NormyScal", normy},
        {"Koszt1", "$1FAAED~MS Sans Serif,10,1~$162145~$D7F0FD~$FF4040~"},
        {"Inne", "$8DC2CF~Times New Roman,11,3~$000000~$DCEDF1~$FF4040~"},
    };
    return d;
}

// Starts from an empty list, so a second load replaces the schemes and ends the life of references
// from SchematKolorow.
void LoadColourSchemes(TMyIniFile& ini) {
    auto& lista = Lista();
    lista.clear();
    const TMyIniSection& s = ini.Section(kSekcjaSchematow);
    for (const auto& [nazwa, domyslna] : DomyslneSchematy())
        lista.emplace_back(nazwa, RozbierzSchemat(IniReadStr(s, nazwa, domyslna)));
}

void SaveColourSchemes(TMyIniFile& ini) {
    TMyIniSection& s = ini.Section(kSekcjaSchematow);
    for (const auto& [nazwa, rek] : Lista()) IniWriteStr(s, nazwa, ZlozSchemat(rek));
}

void LoadColourSchemes() { LoadColourSchemes(UstawieniaIni()); }
void SaveColourSchemes() { SaveColourSchemes(UstawieniaIni()); }

// The match is exact, including case. The returned reference may be used to edit the scheme, but
// only until another unknown name is added or the schemes are loaded again, since either can move
// the list's entries. Empty fields of a newly added scheme read as white.
TKolRek& SchematKolorow(const std::string& name) {
    auto& lista = Lista();
    for (auto& [nazwa, rek] : lista)
        if (nazwa == name) return rek;
    lista.emplace_back(name, TKolRek{});
    return lista.back().second;
}

void UstawKoloryGrida(TGridHeader* header, QWidget* grid, const std::string& name) {
    const TKolRek& r = SchematKolorow(name);
    if (header) {
        header->SetColor(KolorPola(r.Kolor));
        header->SetTextColor(KolorPola(r.Tekst));
        // Selected header cells keep the normal text colour.
        header->SetTextColorSel(KolorPola(r.Tekst));
        // For example, 10 points become 10 * 96 / 72 = 13.33, rounded to 13 pixels.
        const TCzcionkaSchematu c = CzcionkaPola(r.Czcionka);
        // Sizes are points of a 96 dpi screen; the kit's fonts are sized in pixels.
        header->setFont(VclFont(c.Nazwa, static_cast<int>(std::lround(c.Rozmiar * 96.0 / 72.0)), c.Styl));
    }
    if (!grid) return;
    // A widget that is none of the grid classes below takes no colours and is only repainted.
    const TColor tlo = KolorPola(r.Tlo), zazn = KolorPola(r.Zaznaczenie);
    if (auto* g = dynamic_cast<TLurGrid*>(grid)) {
        g->SetColor(tlo);
        g->SetSelColor(zazn);
    } else if (auto* d = dynamic_cast<TLurDBGrid*>(grid)) {
        d->SetColor(tlo);
        d->SetSelColor(zazn);
    } else if (auto* c = dynamic_cast<TGridCore*>(grid)) {
        c->SetColor(tlo);
    }
    if (auto* c = dynamic_cast<TGridCore*>(grid)) c->InvalidateGrid();
    else grid->update();
}

TColor KolorZaznaczenia(const std::string& name) { return KolorPola(SchematKolorow(name).Zaznaczenie); }

// ---- Palette

const std::array<TKolorPalety, 17>& PaletaKosztorysu() {
    using K = TKoloryKosztorys;
    // The key is the name in the ".kol" file and also the text by which the entries of
    // TKoloryCzcionek find their colour. Both places must spell it alike: an unknown key reads as
    // white and is not written back.
    static const std::array<TKolorPalety, 17> p = {{
        {"bcGridHdr", &K::bcGridHdr},
        {"fcGridHdr", &K::fcGridHdr},
        {"bcWybrany", &K::bcWybrany},
        {"fcWybrany", &K::fcWybrany},
        {"bcZazn", &K::bcZazn},
        {"fcZazn", &K::fcZazn},
        {"bcWklejony", &K::bcWklejony},
        {"bcNagKoszt", &K::bcNagKoszt},
        {"bcGrupy", &K::bcGrupy},
        {"bcPozycje", &K::bcPozycje},
        {"bcPozScal", &K::bcPozScal},
        {"bcSkladniki", &K::bcSkladniki},
        {"bcSrodki", &K::bcSrodki},
        {"fcR", &K::fcR},
        {"fcM", &K::fcM},
        {"fcT", &K::fcT},
        {"fcS", &K::fcS},
    }};
    return p;
}

// A linear search by text; an unknown key gives white instead of an error.
TColor KolorPalety(const TKoloryKosztorys& k, const std::string& key) {
    for (const TKolorPalety& p : PaletaKosztorysu())
        if (key == p.Klucz) return k.*p.Pole;
    return clWhite;
}

void ZapiszPlikKolorow(const std::string& file, const TKoloryKosztorys& k) {
    TMyIniFile ini;
    ini.FileName = file;
    TMyIniSection& s = ini.Section(kSekcjaSchematow);
    for (const TKolorPalety& p : PaletaKosztorysu()) IniWriteInt(s, p.Klucz, k.*p.Pole);
    // Written through a temporary name and renamed: a failed write keeps the old file.
    ini.Save();
}

void CzytajPlikKolorow(const std::string& file, TKoloryKosztorys& k) {
    TMyIniFile ini;
    ini.FileName = file;
    ini.Load();
    const TMyIniSection& s = ini.Section(kSekcjaSchematow);
    // The present colour serves as the default, which is how a missing key leaves it unchanged.
    for (const TKolorPalety& p : PaletaKosztorysu()) k.*p.Pole = IniReadInt(s, p.Klucz, k.*p.Pole);
}

std::string KatalogPlikowKolorow() { return platform::ProposedFolder({OstatnieKatalogi().Kolory}); }

// The hooks start empty, so callers test each one before use.
TKoloryUslugi& KoloryUslugi() {
    static TKoloryUslugi u;
    return u;
}

// Goes on only when both recorded versions are below `version`; a missing one reads as empty and
// so counts as older.
void CheckColourDefaults(const std::string& version) {
    TMyIniSection& s = UstawieniaIni().Section(kSekcjaPalety);
    if (!(IniReadStr(s, "wersja", "") < version && IniReadStr(s, "aktDomyslne", "") < version)) return;
    const std::string wersja =
        UstawieniaUslugi().WersjaProgramu ? UstawieniaUslugi().WersjaProgramu() : WersjaProgramuNET();
    // Recorded before the question, so answering no also counts as having been asked, provided the
    // running version is not below `version`.
    IniWriteStr(s, "wersja", wersja);
    if (PokazOkienko(
            "Domyślne kolory wierszy kosztorysu"_cp,
            "Aktualizacja zawiera zmieniony\rdomyślny zestaw kolorów kosztorysu.\rCzy wczytać od razu te nowe kolory?"_cp,
            mbQuestion, mbTak | mbNie) != mrTak)
        return;
    // The built-in palette passes through a working copy. Its entries name all seventeen keys
    // between them, so every colour of the live palette is replaced.
    TKoloryCzcionek lista;
    lista.Wczytaj(KoloryKosztorys);
    lista.Wczytaj(TKoloryKosztorys{});
    lista.Zastosuj(KoloryKosztorys);
    if (KoloryUslugi().ZastosujKolory) KoloryUslugi().ZastosujKolory();
}

// ---- The working copy

TKoloryCzcionek::TKoloryCzcionek() {
    // Each entry has a description, a kind and its palette keys; a null key means that the entry
    // has no such colour. The last four are of kind 1: they edit a text colour and carry
    // "bcSrodki" only to show it on the right background. The dialog's list rows use the same
    // indexes.
    Pozycje = {
        {"Nagłówek całej tabelki"_cp, 0, "bcGridHdr", "fcGridHdr"},
        {"Wiersz aktywny (belka)", 0, "bcWybrany", "fcWybrany"},
        {"Wiersze zaznaczone", 0, "bcZazn", "fcZazn"},
        {"Wiersze wklejone", 2, "bcWklejony", nullptr},
        {"Tło - Nagłówek kosztorysu"_cp, 2, "bcNagKoszt", nullptr},
        {"Tło - Grupy"_cp, 2, "bcGrupy", nullptr},
        {"Tło - Pozycje"_cp, 2, "bcPozycje", nullptr},
        {"Tło - Pozycje scalone"_cp, 2, "bcPozScal", nullptr},
        {"Tło - Składniki"_cp, 2, "bcSkladniki", nullptr},
        {"Tło - Środki"_cp, 2, "bcSrodki", nullptr},
        {"Robocizna", 1, "bcSrodki", "fcR"},
        {"Materiały"_cp, 1, "bcSrodki", "fcM"},
        {"Transport", 1, "bcSrodki", "fcT"},
        {"Sprzęt"_cp, 1, "bcSrodki", "fcS"},
    };
}

// Goes through the setters, so Zmienione becomes true if any colour differs from the copy. It is
// not reset here; a caller that wants a clean start clears it afterwards.
void TKoloryCzcionek::Wczytaj(const TKoloryKosztorys& k) {
    for (std::size_t i = 0; i < Pozycje.size(); ++i) {
        TKolorCzcionki& p = Pozycje[i];
        if (p.KluczTla) UstawTlo(static_cast<int>(i), KolorPalety(k, p.KluczTla));
        if (p.KluczTekstu) UstawTekst(static_cast<int>(i), KolorPalety(k, p.KluczTekstu));
    }
}

// Writes only colours named by an entry. Keys are compared as text through string_view, because
// comparing the pointers would test addresses.
void TKoloryCzcionek::Zastosuj(TKoloryKosztorys& k) const {
    for (const TKolorCzcionki& p : Pozycje) {
        for (const TKolorPalety& e : PaletaKosztorysu()) {
            // The resource rows only show the resources' background; its own entry sets it.
            if (p.Rodzaj != 1 && p.KluczTla && std::string_view(e.Klucz) == p.KluczTla) k.*e.Pole = p.Tlo;
            if (p.KluczTekstu && std::string_view(e.Klucz) == p.KluczTekstu) k.*e.Pole = p.Tekst;
        }
    }
}

// `i` must be a valid index, as it is not checked. Setting the same colour again does not count as
// a change.
void TKoloryCzcionek::UstawTlo(int i, TColor c) {
    TKolorCzcionki& p = Pozycje[static_cast<std::size_t>(i)];
    if (p.Tlo == c) return;
    p.Tlo = c;
    Zmienione = true;
    // The resource entries show the background of the resource rows.
    if (p.KluczTla && std::string_view(p.KluczTla) == "bcSrodki" && p.Rodzaj != 1)
        for (TKolorCzcionki& q : Pozycje)
            if (q.Rodzaj == 1) q.Tlo = c;
}

// Follows the same rules as UstawTlo, but no other entry depends on a text colour.
void TKoloryCzcionek::UstawTekst(int i, TColor c) {
    TKolorCzcionki& p = Pozycje[static_cast<std::size_t>(i)];
    if (p.Tekst == c) return;
    p.Tekst = c;
    Zmienione = true;
}

}  // namespace lurax
