// The tables of a local norm catalogue: their declarations, the name lookup of the names
// tables and of the inputs table, the resource kind of an input and the scaffolding search.
// Conversions and the removal of obsolete records are in zbioryNor_Konwersja.cpp.
#include "catalogs/zbioryNor.h"
#include "catalogs/zb_x.h"

#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

namespace lurax {

namespace {

using namespace typy_pol;

// The source's field of that name when the destination is `cel`, null otherwise.
TField* Przemianowane(TDataSet& zrodlo, const TField& pole, std::string_view cel, std::string_view zrodlowe) {
    // Null has two meanings, another destination field or a source without the older column;
    // callers treat both alike and go on to their next rule.
    if (!AnsiSameText(pole.FieldName(), cel)) return nullptr;
    return zrodlo.FindField(zrodlowe);
}

}  // namespace

// ---------------------------------------------------------------- names

TNazwyDBF::TNazwyDBF() {
    TableName = "NAZWY.DBF";
    Pola.Dodaj(TPoleDBF("NAZWA", M, 0, 0));
}

// Prefers the source's NAZWADL for NAZWA, even when the source has a NAZWA of its own; without
// NAZWADL the base class's rule decides.
TField* TNazwyDBF::PoleZrodlowe(TDataSet& zrodlo, const TField& pole) {
    if (TField* f = Przemianowane(zrodlo, pole, "NAZWA", "NAZWADL")) return f;
    return TZbiorNormowyDBF::PoleZrodlowe(zrodlo, pole);
}

TNazNormDBF::TNazNormDBF() {
    TableName = "NAZNORM.DBF";
    Pola.Dodaj(TPoleDBF("SJM", C, 3, 0));
    Pola.Dodaj(TPoleDBF("NAZWANORMY", C, 59, 0));
    Pola.Dodaj(TPoleDBF("W1", C, 1, 0, false));
    Pola.Dodaj(TPoleDBF("W2", C, 1, 0, false));
    Pola.Dodaj(TPoleDBF("NAZWA2", M, 0, 0, false));
}

// The name stands in this table's own records, so its own columns are handed over; TNormaDBF has
// to look in another table instead.
void TNazNormDBF::PodajNazweNormy(const std::string& klucz) { NazwaZBiezacego(klucz, NAZWANORMY, SJM); }

// The short name is called NAZWA in some sources; that column wins over one already called
// NAZWANORMY, which is left to the base rule.
TField* TNazNormDBF::PoleZrodlowe(TDataSet& zrodlo, const TField& pole) {
    if (TField* f = Przemianowane(zrodlo, pole, "NAZWANORMY", "NAZWA")) return f;
    return TZbiorNormowyDBF::PoleZrodlowe(zrodlo, pole);
}

TNazNorm2DBF::TNazNorm2DBF() {
    TableName = "NAZNORM2.DBF";
    Pola.Dodaj(TPoleDBF("SJM", C, 3, 0));
    Pola.Dodaj(TPoleDBF("NAZWA", C, 59, 0));
    Pola.Dodaj(TPoleDBF("NAZWA2", M, 0, 0));
    Pola.Dodaj(TPoleDBF("NAZWADL", M, 0, 0));
    // Subsets of the heading records: catalogues, chapters and tables (with their variant).
    Indeksy.push_back("XKAT=Upper(KAT)|ROZ=\"  \"");
    // The part after the bar limits the index to matching records: XKAT takes those with a blank
    // ROZ, XROZ those with a blank TAB and XTAB those with a blank KOL.
    Indeksy.push_back("XROZ=KAT+ROZ|TAB=\"  \"");
    Indeksy.push_back("XTAB=KAT+ROZ+TAB+WAR1|KOL=\"  \"");
}

void TNazNorm2DBF::PodajNazweNormy(const std::string& klucz) { NazwaZBiezacego(klucz, NAZWA, SJM); }

// One source column can fill two destinations: a memo NAZWADL goes into both NAZWA and NAZWADL.
// Failing that, NAZWA is taken from NAZWANORMY if the source has it, and everything else follows
// the base rule.
TField* TNazNorm2DBF::PoleZrodlowe(TDataSet& zrodlo, const TField& pole) {
    const bool nazwa = AnsiSameText(pole.FieldName(), "NAZWA");
    if (nazwa || AnsiSameText(pole.FieldName(), "NAZWADL")) {
        TField* dl = zrodlo.FindField("NAZWADL");
        // A NAZWADL that is not a memo is passed over here, so NAZWA can still come from
        // NAZWANORMY.
        if (dl && dl->DataType() == TFieldType::ftMemo) return dl;
    }
    if (nazwa)
        if (TField* f = zrodlo.FindField("NAZWANORMY")) return f;
    return TZbiorNormowyDBF::PoleZrodlowe(zrodlo, pole);
}

// ---------------------------------------------------------------- inputs

TNormaDBF::TNormaDBF() {
    TableName = "NORMA.DBF";
    Pola.Dodaj(TPoleDBF("WS", C, 1, 0));
    Pola.Dodaj(TPoleDBF("IND_SR", C, 14, 0));
    Pola.Dodaj(TPoleDBF("KOD_SWW", C, 3, 0));
    // The width counts the decimal point, so the largest amount that fits is 9999.999.
    Pola.Dodaj(TPoleDBF("IL_SR", N, 8, 3));
    Pola.Dodaj(TPoleDBF("WYR", C, 1, 0));
    // Lengthens the first index, which the base constructor must already have put in the list,
    // since front() of an empty list is undefined. Records with an equal base key are then ordered
    // by WS and, within it, by IND_SR.
    Indeksy.front() += "+WS+IND_SR";
}

char TNormaDBF::RodzajSrodka() { return RodzajSrodkaWS(PoleStr(WS)); }

bool TNormaDBF::SrodekTypuD() { return PoleStr(WS) == "D"; }

// Inputs carry no norm name, so it is sought in the linked names table under the dashed form of
// the key. A missing table and a missing record both end in BrakNazwy. The search uses that
// table's own cursor, so its position changes for other users of it.
void TNormaDBF::PodajNazweNormy(const std::string& klucz) {
    if (!NazNor2 || !NazNor2->SzukajNormy(0, SymbNormyZKreskami(klucz), true)) {
        BrakNazwy();
        return;
    }
    NazwaZRekordu(*NazNor2, TNazNorm2DBF::NAZWA, TNazNorm2DBF::SJM, false);
}

// ---------------------------------------------------------------- descriptions

TNopisDBF::TNopisDBF() {
    DatabaseName = KatalogNorm;
    TableName = "NOPIS.DBF";
    Pola.Dodaj(TPoleDBF("SYMNS", C, 9, 0));
    Pola.Dodaj(TPoleDBF("NazOpis", M, 0, 0));
    Indeksy.push_back("SYMNS=SYMNS");
    // The tag chosen here must be one declared in Indeksy, so a renamed index has to be changed in
    // both places.
    SetIndexName("SYMNS");
}

TOpisyDBF::TOpisyDBF() {
    DatabaseName = KatalogNorm;
    TableName = "OPISY.DBF";
    Pola.Dodaj(TPoleDBF("SYM", C, 9, 0));
    Pola.Dodaj(TPoleDBF("OPIS", B, 0, 0));
    Indeksy.push_back("XSYM=SYM");
    SetIndexName("XSYM");
}

// ---------------------------------------------------------------- scaffolding and ATH keys

TRusztDBF::TRusztDBF() {
    DatabaseName = KatalogSys;
    TableName = "RUSZT.DBF";
    Pola.Dodaj(TPoleDBF("SYM", C, 7, 0));
}

// Walks the table from the first record, as no index is declared for it, and compares six
// characters: 1234567 finds a record 1234569. A shorter symbol must equal the record's text and
// does not act as a prefix. On success the table stays on the match, otherwise at the end.
bool TRusztDBF::ZnajdzKlucz(const std::string& symbol) {
    const std::string szukany = symbol.substr(0, 6);
    for (First(); !Eof(); Next())
        if (PoleStr(1).substr(0, 6) == szukany) return true;
    return false;
}

TRusztSDBF::TRusztSDBF() {
    DatabaseName = KatalogSys;
    TableName = "RUSZTS.DBF";
    Pola.Dodaj(TPoleDBF("SYMOD", C, 10, 0));
    Pola.Dodaj(TPoleDBF("SYMDO", C, 10, 0));
    Pola.Dodaj(TPoleDBF("SKLAD", I, 2, 0));
}

TRusztWDBF::TRusztWDBF() {
    DatabaseName = KatalogSys;
    TableName = "RUSZTW.DBF";
    Pola.Dodaj(TPoleDBF("IND", C, 6, 0));
    Pola.Dodaj(TPoleDBF("WSP", N, 4, 2));
}

TWykAthDBF::TWykAthDBF() {
    DatabaseName = KatalogSys;
    TableName = "WYKATH.DBF";
    Pola.Dodaj(TPoleDBF("AKAT", C, 15, 0));
    Pola.Dodaj(TPoleDBF("ANR1", C, 9, 0));
    Pola.Dodaj(TPoleDBF("ANR2", C, 7, 0));
    Pola.Dodaj(TPoleDBF("SKAT", C, 4, 0));
    Pola.Dodaj(TPoleDBF("SROZ", C, 5, 0));
    Pola.Dodaj(TPoleDBF("STAB", C, 5, 0));
    Pola.Dodaj(TPoleDBF("SKOL", C, 5, 0));
    Pola.Dodaj(TPoleDBF("SWAR", C, 3, 0));
    // Two ways into the same rows, by the A columns (15+9+7 = 31 characters) or by the S columns
    // (4+5+5+5+3 = 22). No tag is selected here.
    Indeksy.push_back("XATH=AKAT+ANR1+ANR2");
    Indeksy.push_back("XLUR=SKAT+SROZ+STAB+SKOL+SWAR");
}

}  // namespace lurax
