// The local materials and equipment catalogues, the recent estimates, the documents with
// their items and the table of an older estimate. The dictionary and the contractor cards
// are in zbioryInne_Kart.cpp.
#include "catalogs/zbioryInne.h"

#include "catalogs/zbioryInne_Pomoc.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <exception>

namespace lurax {

namespace {

using namespace typy_pol;

// Declares the layouts of several local tables and the work that depends on them: searching,
// clearing out placeholder records, joining material names and recognising older files. The
// constructors list fields in the order of the header's enums, where there is one, because records
// are read by those numbers. When the base structure check reports a missing field, the materials
// and document tables compare the file with older layouts and throw EZbioryKonwersja with a kind
// number. For documents that number later selects the field mapping in KonwersjaStruktPrzenies.
const char* const kIndeInde = "INDE=INDE";
// The part after the bar is the condition of the tag. SprawdzIndeks compares the declared tag with
// this same text to learn whether the file has the field PROD.
const char* const kIndeBezProd = "INDE=INDE|PROD=\"     \"";

}  // namespace

// ---------------------------------------------------------------- materials and equipment

bool TZbiorMatSprDBF::ZnajdzKlucz(const std::string& tekst) {
    if (AnsiSameText(IndexName(), "NAZWA")) {
        SetKey();
        UstawPoleKlucza("NAZWA", tekst);
        GotoNearest();
        // The search stops at the nearest record, so only this comparison makes the result exact.
        // After false the table stays where the search left it.
        return !IsEmpty() && PoleStr(NrNazwy()) == TrimRight(tekst);
    }
    const std::string szukany = Trim(tekst);
    // Without a current index there is no order to search in: the file is scanned.
    if (IndexName().empty()) return Locate("INDE", {TFieldValue(szukany)});
    TZbiorDBF::ZnajdzKlucz(szukany);
    // Field 1 is INDE in both MATER and SPRZET, which lets the shared base class read it by
    // number.
    return !IsEmpty() && PoleStr(1) == szukany;
}

// Works in the order of the tag INDE, where blank keys come before digits and letters, so the
// records without an index stand together at the start and the first loop can stop at the first
// filled one. The predicate takes no arguments and reads the current record, so it is valid only
// while the table stands on the record in question.
template <typename F>
void TZbiorMatSprDBF::UsunZbedne(F usunac, const std::vector<std::string>& indeksy, const std::string& nazwa) {
    inne::TOtwarty otwarty(*this);
    inne::TIndeksPrzywroc indeks(*this);
    SetIndexName("INDE");
    First();
    while (!Eof() && Trim(PoleStr(1)).empty()) {
        // Delete leaves the table on the following record, so Next is called only when nothing was
        // deleted; calling both would skip a record.
        if (usunac()) Delete();
        else Next();
    }
    // The name is compared as well, so a real item that has taken over a placeholder's index is
    // kept.
    for (const std::string& inde : indeksy)
        if (SzukajDokladnie({{"INDE", inde}}) && PoleStr(NrNazwy()) == nazwa) Delete();
}

TMaterDBF::TMaterDBF() {
    DatabaseName = KatalogCen;
    TableName = "MATER";
    Pola.Dodaj(TPoleDBF("INDE", C, 8, 0));
    Pola.Dodaj(TPoleDBF("SJM", C, 3, 0));
    Pola.Dodaj(TPoleDBF("NAZWA", C, 40, 0));
    Pola.Dodaj(TPoleDBF("NAZWA2", C, 80, 0));
    Pola.Dodaj(TPoleDBF("SEKOC", C, 7, 0));
    Pola.Dodaj(TPoleDBF("INDEOLD", C, 7, 0));
    Pola.Dodaj(TPoleDBF("SYMMAT", C, 8, 0));
    Pola.Dodaj(TPoleDBF("WM", C, 1, 0));
    // The tag INDE must stay first in the list: UstawIndeksInde replaces element 0 and
    // SprawdzIndeks rebuilds tag number 0.
    Indeksy.push_back(kIndeInde);
    Indeksy.push_back("IND_GR=INDE|SJM=\"   \" or INDE=\"10\"");
    Indeksy.push_back("INDEOLD=INDEOLD");
    Indeksy.push_back("SEKOC=SEKOC");
    Indeksy.push_back("NAZWA=Upper(NAZWA)");
}

void TMaterDBF::UstawIndeksInde(bool zProd) { Indeksy.at(0) = zProd ? kIndeBezProd : kIndeInde; }

void TMaterDBF::SprawdzStrukture() {
    // Files that carry producers' materials keep them out of the tag INDE.
    bool prod = false;
    for (const auto& f : PolaPliku())
        if (AnsiSameText(f.name, "PROD")) prod = true;
    // The declaration has to fit the file before the base check runs, because the condition on
    // PROD makes sense only where that field exists.
    UstawIndeksInde(prod);
    try {
        TZbiorDBF::SprawdzStrukture();
    } catch (const EZbioryBrakPola&) {
        // Kept so that a file which is not of the old layout either still reports the original
        // missing-field error.
        const std::exception_ptr pierwszy = std::current_exception();
        // The present layout without NAZWA2, that is seven fields instead of eight.
        TPolaDBF stare;
        stare.Dodaj(TPoleDBF("INDE", C, 8, 0));
        stare.Dodaj(TPoleDBF("SJM", C, 3, 0));
        stare.Dodaj(TPoleDBF("NAZWA", C, 40, 0));
        stare.Dodaj(TPoleDBF("SEKOC", C, 7, 0));
        stare.Dodaj(TPoleDBF("INDEOLD", C, 7, 0));
        stare.Dodaj(TPoleDBF("SYMMAT", C, 8, 0));
        stare.Dodaj(TPoleDBF("WM", C, 1, 0));
        if (!inne::Pasuje(*this, stare)) std::rethrow_exception(pierwszy);
        // Kind 0 is left to the base class, as this class does not override
        // KonwersjaStruktPrzenies.
        throw EZbioryKonwersja(0, "Brak pola z nowymi nazwami");
    }
}

// Rebuilds the tag INDE when the file holds it without a condition although the field PROD calls
// for one. Other tags, and files without PROD, are left alone.
void TMaterDBF::SprawdzIndeks(const dbase::TagDefinition& opis) {
    if (opis.name != "INDE" || !opis.condition.empty()) return;
    if (Indeksy.at(0) == kIndeBezProd) UtworzIndeksNr(0);
}

void TMaterDBF::UtworzZbior() {
    UstawIndeksInde(false);  // a new file has no PROD
    TZbiorDBF::UtworzZbior();
}

void TMaterDBF::UzupelnijZbior() {
    std::vector<std::string> zastepcze;
    for (int i = 1; i <= 8; ++i) zastepcze.push_back("000000" + std::to_string(i));
    UsunZbedne([this] { return Trim(PoleStr(NAZWA)).empty(); }, zastepcze, "Materiał do modyfikacji"_cp);
}

bool TMaterDBF::JestMaterialem() {
    const std::string inde = PoleStr(INDE);
    // The length test also protects inde[0] when the field is empty. "1234567" is a material, "10"
    // is not.
    return inde.size() >= 7 && inde[0] != ' ';
}

namespace {

// The kind of a NAZWA2 text: 0 empty, 1 a base name, 2 "-" a variant, 3 " " a detail; kinds 2
// and 3 lose their two marking characters.
std::string KlasyfikujNazwe(const std::string& nazwa2, int& rodzaj) {
    if (nazwa2.empty()) {
        rodzaj = 0;
        return {};
    }
    rodzaj = nazwa2[0] == ' ' ? 3 : nazwa2[0] == '-' ? 2 : 1;
    // The min keeps substr in range for a text of one character: "-" gives an empty text, "-
    // sosnowe" gives "sosnowe".
    return rodzaj == 1 ? nazwa2 : nazwa2.substr(std::min<std::size_t>(2, nazwa2.size()));
}

}  // namespace

// Builds the name from right to left while walking up the lines. With "  gat. 1", "- sosnowe" and
// "Deski" the result starts as "gat. 1", grows to "sosnowe gat. 1" and ends as "Deski sosnowe gat.
// 1". An empty first line falls back to `nazwa`, while a base name in the first line is returned
// alone.
std::string NazwaLaczonaMaterialu(const std::string& nazwa, const std::vector<std::string>& linie) {
    if (linie.empty()) return nazwa;
    int rodzaj = 0;
    std::string wynik = KlasyfikujNazwe(linie[0], rodzaj);
    if (rodzaj == 0) return nazwa;
    if (rodzaj == 1) return wynik;
    // A variant or detail line completes the base name (and variant) written above it.
    for (std::size_t i = 1; i < linie.size(); ++i) {
        int r = 0;
        const std::string tekst = KlasyfikujNazwe(linie[i], r);
        if (r == 1) return tekst + " " + wynik;
        // Only the nearest variant above a detail belongs to it. Setting the kind to 2 makes the
        // loop pass over the variants further up, which are siblings, and other detail lines are
        // skipped too.
        if (r == 2 && rodzaj == 3) {
            wynik = tekst + " " + wynik;
            rodzaj = 2;
        }
    }
    // Reached when no base name was found above; the parts joined so far are the name.
    return wynik;
}

std::string TMaterDBF::NazwaMaterialu(bool dluga) {
    if (!dluga) return PoleStr(NAZWA);
    if (!JestMaterialem()) return PoleStr(NAZWA2);
    std::vector<std::string> linie{PoleStr(NAZWA2)};
    int rodzaj = 0;
    KlasyfikujNazwe(linie[0], rodzaj);
    // An empty text or a base name needs nothing from above, so the table is not moved.
    if (rodzaj <= 1) return NazwaLaczonaMaterialu(PoleStr(NAZWA), linie);
    // The records above, up to the base name, complete a variant or detail line.
    DisableControls();
    // The walk moves the table itself, so the place is remembered and the controls are switched
    // off until it is restored.
    const auto miejsce = GetBookmark();
    try {
        for (;;) {
            Prior();
            // Prior on the first record stays there and sets Bof; without this test that record
            // would be added again and the loop would not end.
            if (Bof()) break;
            linie.push_back(PoleStr(NAZWA2));
            int r = 0;
            KlasyfikujNazwe(linie.back(), r);
            if (r == 1) break;
        }
    } catch (...) {
        // The position and the controls are restored on this path too, since each DisableControls
        // needs its EnableControls.
        GotoBookmark(miejsce);
        EnableControls();
        throw;
    }
    GotoBookmark(miejsce);
    EnableControls();
    // NAZWA is read only after the return to the bookmark, so it belongs to the material asked for
    // and not to a record above it.
    return NazwaLaczonaMaterialu(PoleStr(NAZWA), linie);
}

TSprzetDBF::TSprzetDBF() {
    DatabaseName = KatalogCen;
    TableName = "SPRZET";
    Pola.Dodaj(TPoleDBF("INDE", C, 6, 0));
    Pola.Dodaj(TPoleDBF("NAZWA", C, 40, 0));
    Pola.Dodaj(TPoleDBF("INDEOLD", C, 5, 0));
    Pola.Dodaj(TPoleDBF("SEKOC", C, 5, 0));
    Indeksy.push_back("INDE=INDE");
    Indeksy.push_back("INDEOLD=INDEOLD");
    Indeksy.push_back("SEKOC=SEKOC");
    Indeksy.push_back("NAZWA=Upper(NAZWA)");
}

void TSprzetDBF::UzupelnijZbior() {
    // A leading record without INDE is kept when it still carries a SEKOC or INDEOLD index,
    // whatever its name.
    UsunZbedne([this] { return Trim(PoleStr(SEKOC)).empty() && Trim(PoleStr(INDEOLD)).empty(); }, {"00001"},
               "Sprzęt do modyfikacji"_cp);
}

// ---------------------------------------------------------------- recent estimates

TOstatnieDBF::TOstatnieDBF() {
    DatabaseName = KatalogDanych;
    TableName = "OSTATNIE";
    Pola.Dodaj(TPoleDBF("SYMBOL", C, 8, 0));
}

// ---------------------------------------------------------------- documents

namespace {

// The older layouts of DOK: 1 before the first quarter of 2002, 2 before its second quarter,
// 3 before May 2003.
TPolaDBF UkladDok(int nr) {
    TPolaDBF p;
    p.Dodaj(TPoleDBF("dok_id", I, 6, 0));
    p.Dodaj(TPoleDBF("dok_typ", C, 20, 0));
    p.Dodaj(TPoleDBF("dok_nr", C, 20, 0));
    p.Dodaj(TPoleDBF("spo_pla", C, 20, 0));
    p.Dodaj(TPoleDBF("dt_spr", D, 0, 0));
    p.Dodaj(TPoleDBF("dt_pl", D, 0, 0));
    // The oldest layout has one name field for each party and no city or postal code, so it shares
    // only the fields above and the four texts with the later ones.
    if (nr == 1) {
        p.Dodaj(TPoleDBF("spr_naz", C, 55, 0));
        p.Dodaj(TPoleDBF("spr_adr", C, 55, 0));
        p.Dodaj(TPoleDBF("spr_NIP", C, 20, 0));
        p.Dodaj(TPoleDBF("spr_bank", C, 110, 0));
        p.Dodaj(TPoleDBF("odb_naz", C, 55, 0));
        p.Dodaj(TPoleDBF("odb_adr", C, 55, 0));
        p.Dodaj(TPoleDBF("odb_NIP", C, 20, 0));
        for (const char* t : {"tekst1", "tekst2", "tekst3", "tekst4"}) p.Dodaj(TPoleDBF(t, C, 50, 0));
        return p;
    }
    for (const char* strona : {"spr", "odb"}) {
        const std::string s = strona;
        p.Dodaj(TPoleDBF(s + "_naz1", C, 100, 0));
        p.Dodaj(TPoleDBF(s + "_naz2", C, 100, 0));
        p.Dodaj(TPoleDBF(s + "_adr", C, 55, 0));
        p.Dodaj(TPoleDBF(s + "_kod", C, 6, 0));
        p.Dodaj(TPoleDBF(s + "_miasto", C, 55, 0));
        p.Dodaj(TPoleDBF(s + "_NIP", C, 13, 0));
        if (s == "spr") p.Dodaj(TPoleDBF("spr_bank", C, 110, 0));
    }
    for (const char* t : {"tekst1", "tekst2", "tekst3", "tekst4"}) p.Dodaj(TPoleDBF(t, C, 50, 0));
    p.Dodaj(TPoleDBF("miasto", C, 20, 0));
    p.Dodaj(TPoleDBF("dnia", D, 0, 0));
    // Layout 3 is layout 2 with these two fields added.
    if (nr == 3) {
        p.Dodaj(TPoleDBF("im_naz_od", C, 50, 0));
        p.Dodaj(TPoleDBF("im_naz_spr", C, 50, 0));
    }
    return p;
}

std::string OpisUkladuDok(int nr) {
    switch (nr) {
        case 3: return "Wersja zbioru sprzed maja 2003";
        case 2: return "Wersja zbioru sprzed 2. kwartału 2002"_cp;
        default: return "Wersja zbioru sprzed 1. kwartału 2002"_cp;
    }
}

}  // namespace

// This table has no enum of field numbers, so its fields are known by name; the conversion below
// also matches them by name.
TDokumentDBF::TDokumentDBF() {
    DatabaseName = KatalogWspolny;
    TableName = "DOK";
    Pola.Dodaj(TPoleDBF("dok_id", I, 6, 0));
    Pola.Dodaj(TPoleDBF("dok_typ", C, 15, 0));
    Pola.Dodaj(TPoleDBF("dok_nr", C, 20, 0));
    Pola.Dodaj(TPoleDBF("dok_kopia", C, 20, 0));
    Pola.Dodaj(TPoleDBF("spo_pla", C, 20, 0));
    Pola.Dodaj(TPoleDBF("dt_spr", D, 0, 0));
    Pola.Dodaj(TPoleDBF("dt_pl", D, 0, 0));
    Pola.Dodaj(TPoleDBF("dt_ildni", C, 2, 0));
    for (const char* strona : {"spr", "odb"}) {
        const std::string s = strona;
        Pola.Dodaj(TPoleDBF(s + "_naz1", M, 0, 0));
        Pola.Dodaj(TPoleDBF(s + "_naz2", M, 0, 0));
        Pola.Dodaj(TPoleDBF(s + "_adr", C, 75, 0));
        Pola.Dodaj(TPoleDBF(s + "_kod", C, 6, 0));
        Pola.Dodaj(TPoleDBF(s + "_miasto", C, 35, 0));
        Pola.Dodaj(TPoleDBF(s + "_NIP", C, 13, 0));
        if (s == "spr") Pola.Dodaj(TPoleDBF("spr_bank", C, 112, 0));
    }
    for (const char* t : {"tekst1", "tekst2", "tekst3", "tekst4"}) Pola.Dodaj(TPoleDBF(t, C, 50, 0));
    Pola.Dodaj(TPoleDBF("miasto", C, 20, 0));
    Pola.Dodaj(TPoleDBF("dnia", D, 0, 0));
    Pola.Dodaj(TPoleDBF("im_naz_od", C, 50, 0));
    Pola.Dodaj(TPoleDBF("im_naz_spr", C, 50, 0));
    Indeksy.push_back("DOK_ID=DOK_ID");
    Indeksy.push_back("DOK_NR=DOK_NR");
    Indeksy.push_back("ODB_NIP=ODB_NIP");
}

void TDokumentDBF::SprawdzStrukture() {
    try {
        TZbiorDBF::SprawdzStrukture();
    } catch (const EZbioryBrakPola&) {
        const std::exception_ptr pierwszy = std::current_exception();
        // The newest layout is tried first, because every field of layout 2 also occurs in layout
        // 3.
        for (int nr = 3; nr >= 1; --nr) {
            TPolaDBF uklad = UkladDok(nr);
            if (inne::Pasuje(*this, uklad)) throw EZbioryKonwersja(nr, OpisUkladuDok(nr));
        }
        std::rethrow_exception(pierwszy);
    }
}

// Handles the kinds that SprawdzStrukture throws and passes others to the base. The mapping holds
// plain names for fields present on both sides and "new=old" for renamed ones. Fields that no
// older layout has, such as dok_kopia and dt_ildni, get no entry.
void TDokumentDBF::KonwersjaStruktPrzenies(std::int32_t typKonw, TZbiorDBF& zrodlo) {
    if (typKonw < 1 || typKonw > 3) {
        TZbiorDBF::KonwersjaStruktPrzenies(typKonw, zrodlo);
        return;
    }
    // Same names where the layouts agree; the older single names become the first lines.
    const TPolaDBF uklad = UkladDok(typKonw);
    std::vector<std::string> mapowania;
    for (int i = 0; i < uklad.Count(); ++i)
        if (Pola.Znajdz(uklad[i].Nazwa)) mapowania.push_back(uklad[i].Nazwa);
    // For kind 1, 15 of the 17 old fields keep their names; spr_naz and odb_naz are missing from
    // the present table and need explicit pairs.
    if (typKonw == 1) {
        mapowania.push_back("spr_naz1=spr_naz");
        mapowania.push_back("odb_naz1=odb_naz");
    }
    KopiujRekordy(zrodlo, TBatchMode::batAppend, &mapowania);
}

TDokPozycjeDBF::TDokPozycjeDBF() {
    DatabaseName = KatalogWspolny;
    TableName = "DOK_POZ";
    // The order must follow the enum in the header, which numbers pr_id as 1 and podatek as 8.
    Pola.Dodaj(TPoleDBF("pr_id", I, 6, 0));
    Pola.Dodaj(TPoleDBF("dok_id", I, 6, 0));
    Pola.Dodaj(TPoleDBF("lp", C, 10, 0));
    Pola.Dodaj(TPoleDBF("nazwa", C, 150, 0));
    Pola.Dodaj(TPoleDBF("jm", C, 20, 0));
    Pola.Dodaj(TPoleDBF("ilosc", N, 10, 3));
    Pola.Dodaj(TPoleDBF("cena", N, 10, 2));
    Pola.Dodaj(TPoleDBF("podatek", C, 2, 2));  // declared so; a text keeps no decimals
    Indeksy.push_back("PR_ID=PR_ID");
    Indeksy.push_back("DOK_ID=DOK_ID");
}

// ---------------------------------------------------------------- older estimates

TStaryWermatDBF::TStaryWermatDBF() {
    // The file name is not set here, and no tags are declared, so records come in file order
    // unless the caller chooses otherwise.
    ReadOnly = true;
    Pola.Dodaj(TPoleDBF("GR", C, 3, 0));
    Pola.Dodaj(TPoleDBF("LPK", I, 4, 0));
    Pola.Dodaj(TPoleDBF("TYP", I, 2, 0));
    Pola.Dodaj(TPoleDBF("SYM", C, 14, 0));
    Pola.Dodaj(TPoleDBF("NAZ", C, 60, 0));
    Pola.Dodaj(TPoleDBF("SJM", C, 3, 0));
    Pola.Dodaj(TPoleDBF("NJM", C, 8, 0));
    // The first pass adds P1 to KTZ as fields 8 to 14, the second P1I to KTZI as fields 15 to 21,
    // which is the numbering of the enum.
    for (const char* s : {"", "I"}) {
        const std::string k = s;
        Pola.Dodaj(TPoleDBF("P1" + k, N, 12, 5));
        Pola.Dodaj(TPoleDBF("P2" + k, N, 11, 2));
        Pola.Dodaj(TPoleDBF("WART" + k, N, 11, 2));
        Pola.Dodaj(TPoleDBF("WYR" + k, C, 1, 0));
        Pola.Dodaj(TPoleDBF("CBW" + k, C, 1, 0));
        Pola.Dodaj(TPoleDBF("WM" + k, C, 1, 0));
        Pola.Dodaj(TPoleDBF("KTZ" + k, N, 11, 2));
    }
}

}  // namespace lurax
