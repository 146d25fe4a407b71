// The base of the estimate printouts: styles, heading and title blocks, running page
// header, price-level descriptions and the masking of amounts.
#include "print/WydrukiWermat.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "print/BlokiDanych.h"
#include "print/Wermat2_Szablony.h"

namespace lurax {

namespace {

// #RRGGBB as the Windows colour value ($BBGGRR).
constexpr std::int32_t Rgb(std::uint32_t rgb) {
    // Swaps the outer bytes and keeps the middle one: 0x008040 becomes 0x408000. Bits above the
    // low 24 are dropped.
    return static_cast<std::int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// One built-in style as handed to the style sheet. Whether Opis is empty decides which of the two
// registering calls UstawStyle makes.
struct TDefStylu {
    const char* Nazwa;
    std::uint32_t Kolor;
    std::string_view Opis;  // empty: internal
    std::uint8_t Atrybuty;
    std::int32_t Kolumny;
};

// Rows are registered from top to bottom, and UstawStyle relies on prNaglSklad standing before
// prWspRMS. The names are repeated as plain strings where lines are built, for instance "OPISCEN"
// in LiniaPoziomu, so a rename has to be made there too.
const TDefStylu kStyle[] = {
    {"LOGO", 0x000000, {}, 0, 183},
    {"LOGO2", 0x000000, {}, 0, 146},
    {"Start", 0x000000, {}, 0, 122},
    {"Courier", 0x008040, "Symbol Normy"_cpv, 0, 122},
    {"OPIS80", 0xFF0000, "Nagłowek"_cpv, 1, 80},
    {"ODSTEP80", 0x000000, {}, 1, 80},
    {"OPISStart", 0x000000, {}, 0, 95},
    {"OPIS", 0x0000A0, "Nazwy kosztorysowe"_cpv, 0, 95},
    {"stRazemOpis", 0x808000, "Opis podsumowania"_cpv, 0, 122},
    {"stRazem", 0x804000, "Podsumowanie"_cpv, 3, 100},
    {"OdsMLiniami", 0x000000, {}, 0, 244},
    {"OdsMLiniami2", 0x000000, {}, 0, 488},
    {"OPISCEN", 0x0000FF, "Opis poziomów cen"_cpv, 0, 122},
    {"NaglTabelki", 0x000000, {}, 0, 137},
    {"teOgolem", 0x800000, "Pozycje tabeli - Ogółem"_cpv, 0, 122},
    {"teVAT", 0x004000, "Pozycje tabeli - VAT"_cpv, 0, 122},
    {"teMatInw", 0x000000, "Pozycje tabeli - Mat.Inw."_cpv, 0, 122},
    {"tePodsumo", 0x800000, "Pozycje tabeli"_cpv, 0, 122},
    {"tePoziom0", 0x800000, "Pozycje tabeli - Grupa-poziom 0"_cpv, 0, 122},
    {"tePoziom1", 0x5050E0, "Pozycje tabeli - Podgrupa-poziom 1"_cpv, 0, 122},
    {"tePoziom2", 0x800080, "Pozycje tabeli - Podgrupa-poziom 2"_cpv, 0, 122},
    {"tePoziom3", 0x708000, "Pozycje tabeli - Podgrupa-poziom 3"_cpv, 0, 122},
    {"tePoziom4", 0xE00000, "Pozycje tabeli - Podgrupa-poziom 4"_cpv, 0, 122},
    {"tePoziom5", 0x00A000, "Pozycje tabeli - Podgrupa-poziom 5"_cpv, 0, 122},
    {"kaGrupa", 0x800000, "Grupa"_cpv, 0, 122},
    {"kaPozycja", 0x008040, "Pozycja kosztorysowa"_cpv, 0, 122},
    {"kaPozScal", 0x808040, "Pozycja koszt. scalona"_cpv, 3, 122},
    {"kaNaglowekSrodkow", 0x804000, "Nagłowek Środków"_cpv, 3, 112},
    {"kaSrodki", 0x0080FF, "Środki"_cpv, 0, 122},
    {"OdsMLiniami", 0x000000, {}, 0, 220},
    {"kaSumy", 0x0000A0, "Suma Pozycji"_cpv, 0, 122},
    {"kaSumyRMTS", 0x0000A0, "RMTS"_cpv, 1, 122},
    {"kaOpisSumy", 0x0000A0, "Podsumowanie"_cpv, 0, 122},
    {"kaKoniec", 0x800000, "Zakończenie"_cpv, 0, 122},
    {"prGrupa", 0x800000, "Grupa"_cpv, 0, 122},
    {"prPozycja", 0x008000, "Pozycja przedmiarowa"_cpv, 0, 122},
    {"prPozScal", 0x808000, "Pozycja przedm. scalona"_cpv, 3, 122},
    {"prNaglSklad", 0x804000, "Nagłowek Składników"_cpv, 3, 140},
    {"prSrodki", 0x0080FF, "Środki"_cpv, 0, 122},
    {"prSkladniki", 0x0000A0, "Składniki"_cpv, 0, 122},
    {"prWspRMS", 0x0080FF, "Współczynniki"_cpv, 0, 122},
    {"Tabela", 0x0000FF, "Pozycje tabieli"_cpv, 0, 122},
    {"OPIS90", 0x0000FF, {}, 0, 90},
};

// The starting font of all the rows; a font stored in the print parameters replaces it.
constexpr const char* kCzcionka = "Times New Roman";

}  // namespace

std::string K(std::string_view tekst) { return NaKodWewn2(tekst); }

TParamWydruku& TWydrukWermata::Param() const { return Wermat->ParamWydruku(); }

bool TWydrukWermata::Opcja(int n) const { return Param().getOpcja(n); }

int TWydrukWermata::LiniiNaStrone() const { return Param().getParametr(TParamWydruku::kLiniiNaStr); }

// Works in layers: the base class's styles, then the built-in table, then the changes stored in
// the estimate's parameters. The stored changes must come last, or the table would overwrite them.
void TWydrukWermata::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    Tekst().SetLiniiNaStrone(LiniiNaStrone());
    for (const TDefStylu& d : kStyle) {
        if (!d.Opis.empty()) s.UstawStylOpis(d.Nazwa, Rgb(d.Kolor), 0, d.Opis, kCzcionka, d.Atrybuty, d.Kolumny);
        else s.UstawStyl(d.Nazwa, Rgb(d.Kolor), kCzcionka, d.Atrybuty, d.Kolumny);
        const std::string_view n = d.Nazwa;
        // The charset is set on two styles. For prNaglSklad this waits until the row prWspRMS, by
        // which time the style has been registered.
        if (n == "kaNaglowekSrodkow" || n == "prWspRMS") s.Styl(n == "prWspRMS" ? "prNaglSklad" : n).SetCharset(238);
    }
    const TParamWydruku& p = Param();
    // Goes over the whole sheet, not just the table above, so stored changes reach the base
    // class's styles as well. Column counts stay as registered.
    for (int i = 0; i < s.Count(); ++i) {
        TStyl& st = s.Items(i);
        TStylWydruku zmiana;
        // A style with no stored entry, or one whose font name is empty, keeps its built-in look
        // entirely; its stored colour and attributes are not applied either.
        if (!p.getStyl(st.Nazwa, zmiana) || zmiana.Czcionka.empty()) continue;
        st.SetCzcionka(zmiana.Czcionka);
        st.SetKolor(static_cast<std::int32_t>(zmiana.Kolor));
        st.SetAtrybuty(zmiana.Styl);
    }
}

// Calculates the estimate, then measures the symbol column: the longest full group symbol, at
// least 2, plus one for spacing. A longest symbol of 8 characters gives 9; an estimate without
// groups gives 3.
void TWydrukWermata::Przygotuj() {
    TWydruk::Przygotuj();
    Wermat->Przelicz();
    SzerSymbolu = 2;
    TGrupy& g = Wermat->Grupy();
    // Groups are numbered from 1.
    for (int i = 1; i <= g.GetCount(); ++i)
        SzerSymbolu =
            std::max<std::int32_t>(SzerSymbolu, static_cast<std::int32_t>(g.Grupa(i)->getSymbolPelny().size()));
    ++SzerSymbolu;
}

// ---- Heading and title blocks

void TWydrukWermata::Naglowek(std::string_view tytul, TMLine& blok) {
    blok.Styl = "Domyslny";
    const TParamWydruku& p = Param();
    TLinia& l1 = blok.NowaLinia();
    l1.DodajNaSrodku(p.getTekst(TParamWydruku::kNagFirmy1), 20, "LOGO2");
    l1.DodajNaSrodku(" ", 92, "START");
    l1.DodajNaSrodku("Lurax", 20, "LOGO2");
    TLinia& l2 = blok.NowaLinia();
    l2.DodajNaSrodku(p.getTekst(TParamWydruku::kNagFirmy2), 20, "LOGO2");
    l2.DodajNaSrodku(" ", 92, "START");
    l2.DodajNaSrodku(AdresWWWProduktu, 20, "LOGO2");
    // A title of spaces counts as empty. It then leaves one blank line in the default style,
    // without the spacer that follows a real title.
    const bool pusty = Trim(tytul).empty();
    TLinia& l3 = blok.NowaLinia();
    if (pusty) l3.DodajDoLewej(" ", 132, "Domyslny");
    else l3.DodajNaSrodku(K(tytul), 132, "OPISStart");
    if (!pusty) blok.NowaLinia().DodajNaSrodku(" ", 132, "Start");
}

// Indent, label and value take 20 + 25 + 87 = 132, matching the full-width lines around them.
void TWydrukWermata::LiniaOpisu(TMLine& blok, std::string_view etykieta, const std::string& wartosc) {
    TLinia& l = blok.NowaLinia();
    l.DodajDoLewej(" ", 20, "OPIS");
    l.DodajDoLewej(K(etykieta), 25, "OPIS");
    l.DodajDoLewej(K(wartosc), 87, "OPIS");
}

// Builds the title block, leaving out what is not filled in: the CPV line, the location and the
// investor appear if they have content. The name of the works is either three lines or a single
// one, depending on how the estimate divides it.
void TWydrukWermata::OpisKosztorysu(std::string_view tytul, TMLine& blok) {
    const TNazwyKoszt& n = Wermat->Nazwy();
    const bool pusty = Trim(tytul).empty();
    // An empty title still takes a line, but in the spacing style.
    blok.NowaLinia().DodajNaSrodku(K(tytul), 132, pusty ? "ODSTEP80" : "OPIS80");
    auto odstep = [&] { blok.NowaLinia().DodajNaSrodku(" ", 132, "OdsMLiniami"); };
    odstep();
    odstep();
    if (!n.getCPVsymbol().empty()) {
        LiniaOpisu(blok, "CPV:  " + n.getCPVsymbol(), n.getCPVnazwa());
        odstep();
    }
    if (n.PodzialBudObRR()) {
        LiniaOpisu(blok, "Budowa:", n.getPole(TNazwyKoszt::kBudowa));
        LiniaOpisu(blok, "Obiekt:", n.getPole(TNazwyKoszt::kObiekt));
        LiniaOpisu(blok, "Rodzaj robót:"_cp, n.getPole(TNazwyKoszt::kRodzajRobot));
    } else {
        LiniaOpisu(blok, "Nazwa robót:"_cp, n.getPole(TNazwyKoszt::kProstaNazwa));
    }
    const std::string lok = n.getLokalizacja();
    if (!Trim(lok).empty()) LiniaOpisu(blok, "Lokalizacja:", lok);
    odstep();
    // The investor's fields become one text with "\r" between them. Empty later fields add no
    // separator, so a name and an address without a second name make two lines, not three.
    std::string firma = n.getPole(TNazwyKoszt::kZamawNazwa1);
    for (int pole : {TNazwyKoszt::kZamawNazwa2, TNazwyKoszt::kZamawAdres}) {
        const std::string t = n.getPole(pole);
        if (!t.empty()) firma += "\r" + t;
    }
    if (!firma.empty()) {
        LiniaOpisu(blok, "Inwestor:", firma);
        odstep();
    }
    odstep();
}

void TWydrukWermata::KosztorysySkladowe(TMLine& blok) {
    for (const TWermat2::TKosztorysSkladowy& s : Wermat->getKosztorysySkladowe()) {
        // A line holds a symbol and a name split at the first '|'; further bars stay in the name.
        // Without a bar the whole line is the symbol, since substr up to npos takes everything,
        // and the name is empty.
        const auto kreska = s.Linia.find('|');
        const std::string symbol = s.Linia.substr(0, kreska);
        const std::string nazwa = kreska == std::string::npos ? std::string() : s.Linia.substr(kreska + 1);
        TLinia& l = blok.NowaLinia();
        l.Styl = "OPIS";
        l.DodajDoLewej(" ", 20);
        // Kinds other than 1 and 2 get a blank in this field, so the symbols stay aligned.
        l.DodajDoPrawej(s.Rodzaj == 1 ? "budowa:" : s.Rodzaj == 2 ? "obiekt:" : " ", 10);
        l.DodajDoLewej(" ", 2);
        l.DodajDoLewej(SymbKosZKreskami(symbol), 14);
        l.DodajDoLewej(NaKodWewn(nazwa), 66);
    }
}

std::string TWydrukWermata::SymbolWydruku() const {
    return Opcja(TParamWydruku::kOpcjaSymbolKoszt) ? Wermat->getSymbolOkres() : std::string();
}

// Periods are tested first, so an estimate that also is in przedmiar mode is still titled OBMIAR.
// The short form makes no difference for KOSZTORYS.
std::string TWydrukWermata::TytulKosztorysu(bool krotki) const {
    if (Wermat->OkresyWPrzedmiarze()) return krotki ? "OBMIAR  " : "OBMIAR ROBÓT  "_cp;
    if (Wermat->getTrybPrzedmiar()) return krotki ? "PRZEDMIAR  " : "PRZEDMIAR ROBÓT  "_cp;
    return "KOSZTORYS  ";
}

// Picks the template by the estimate's mode and kind and adds its strips to the root's opening or
// closing lines, one line a strip. The templates are installed before the lookup. The returned
// list belongs to the document's root, so changes made through it affect the printout.
TLinie& TWydrukWermata::DodajSzablon(int rodzaj, bool naglowek) {
    InstalujSzablony();
    recSzablon& s = Wermat->Szablony().PobierzSzablon(Wermat->getTrybPrzedmiar(), Wermat->JestT(), rodzaj);
    TMLine& r = Tekst().Korzen();
    TLinie& linie = naglowek ? r.Wstepne : r.Stopka;
    // The strip is moved into its line, which takes over the picture.
    for (auto& pasek : PaskiSzablonu(s, Wermat, naglowek, !naglowek)) linie.Dodaj(r.Styl).DodajObraz(std::move(pasek));
    linie.MoznaDzielic = true;
    return linie;
}

TLinia& TWydrukWermata::NaglowekTabeli(TMLine& blok) {
    TLinia& h = blok.NowaLiniaNaglowka();
    h.Styl = "NaglTabelki";
    h.Siatka = 122;
    return h;
}

// Both lines are 122 wide: 50 + 22 + 50 for text, page number and date, then 114 + 5 + 3 for the
// rule broken by the name.
void TWydrukWermata::NaglowekStrony(std::string_view tekst) {
    TMLine& r = Tekst().Korzen();
    TLinia& l1 = r.NowaLiniaNaglowka();
    l1.Styl = "Start";
    l1.DodajDoLewej(K(tekst), 50);
    // The page number is not known while the header is being built, so the field carries a
    // placeholder and is marked as a page number.
    l1.DodajNaSrodku("Strona %n", 22).Rodzaj = TPole::rNumerStrony;
    // With the date switched off the field is still added, empty, to keep the page number in the
    // middle.
    l1.DodajDoPrawej(Opcja(TParamWydruku::kOpcjaDataJest) ? DataStr(Param().getDataWydruku()) : std::string(), 50);
    TLinia& l2 = r.NowaLiniaNaglowka();
    l2.DodajKreske(114, 2);
    l2.DodajNaSrodku("LURAX", 5, "LOGO");
    l2.DodajKreske(3, 2);
}

// ---- Price levels

void TWydrukWermata::OpisPoziomowT(TMLine& blok) { OpisPoziomow(blok, true); }
void TWydrukWermata::OpisPoziomowI(TMLine& blok) { OpisPoziomow(blok, false); }

// The single place through which price-level lines pass, so the blank-form option is enforced
// here: whatever value the caller prepared becomes 39 dots while the label stays.
void TWydrukWermata::LiniaPoziomu(TMLine& blok, bool t, std::string_view etykieta, std::string wartosc) {
    if (Opcja(TParamWydruku::kOpcjaSlepy)) wartosc = std::string(39, '.');
    TLinia& l = blok.NowaLinia();
    l.Styl = "OPISCEN";
    l.DodajDoLewej(" ", t ? 17 : 20);
    l.DodajDoLewej(K(etykieta), 45).Rodzaj = TPole::rKropki;
    l.DodajDoLewej(wartosc, t ? 60 : 50);
}

// Describes one set of price levels, T or I, line by line. Rows without content are mostly left
// out, so the number of lines depends on the estimate.
void TWydrukWermata::OpisPoziomow(TMLine& blok, bool t) {
    const TPoziomyCen& p = t ? Wermat->PoziomyCenT() : Wermat->PoziomyCenI();
    const bool slepy = Opcja(TParamWydruku::kOpcjaSlepy);
    // Rates are stored as fractions: 0.22 is shown as 22 percent. The number is masked before the
    // percent sign is added.
    auto procent = [&](Extended x) { return TekstSlepyKrotki(FixStr1(x * 100)) + " %"; };
    auto para = [&](int n) { return Trim(p.getSymbol(n)) + " - " + Trim(p.getNazwa(n)); };
    blok.NowaLinia().DodajNaSrodku(" ", 122, "OdsMLiniami");
    LiniaPoziomu(blok, t, "poziom cennika robót"_cp, p.getSymbol(7) + " - " + p.getNazwa(7));
    LiniaPoziomu(blok, t, "poziom cen robocizny ", para(2));
    LiniaPoziomu(blok, t, "stawka robocizny kalkulacyjnej", TekstSlepy(FixStr2(p.getStawka(TPoziomyCen::kStawkaR))));
    if (t && p.getStawka(TPoziomyCen::kStawkaDopR) != 0)
        LiniaPoziomu(blok, t, "dopłata do robocizny "_cp, procent(p.getStawka(TPoziomyCen::kStawkaDopR)));
    // Prints up to two price lists under one label. The label goes to the first one that exists
    // and the second gets a blank label; if neither exists, no line is made.
    auto cenniki = [&](int n1, int n2, std::string_view etykieta) {
        const bool a = p.JestCennik(n1), b = p.JestCennik(n2);
        if (a) {
            LiniaPoziomu(blok, t, etykieta, para(n1));
            if (b) LiniaPoziomu(blok, t, " ", para(n2));
        } else if (b) {
            LiniaPoziomu(blok, t, etykieta, para(n2));
        }
    };
    cenniki(10, 13, "poziom cen matariałów"_cp);
    LiniaPoziomu(blok, t, "koszty zakupu materiałów "_cp, procent(p.getStawka(TPoziomyCen::kStawkaKz)));
    cenniki(11, 14, "poziom cen sprzętu"_cp);
    // The fixed amounts are read from the estimate's current price levels, not from `p`, which
    // supplies the percentages.
    const TPoziomyCen& ps = Wermat->getPoziomyCen();
    auto narzut = [&](const TWermatNarzuty& n, std::string etykieta, bool kwota) {
        if (t && kwota) return;
        etykieta += OpisOdCzego(n.getOdCzego(), false);
        LiniaPoziomu(blok, t, etykieta, slepy ? std::string("..... %") : n.Opis());
    };
    narzut(p.NarzutyKo(), t ? "narzuty kosztów pośrednich: "_cp : "narzuty kosztów pośrednich "_cp,
           ps.KwotaKosztow != 0);
    narzut(p.NarzutyZysk(), "zysk ", ps.KwotaZysku != 0);
    // Every surcharge that applies is shown, whatever it is charged on.
    if (p.getStawka(TPoziomyCen::kStawkaDopl) != 0)
        LiniaPoziomu(blok, t, "dopłaty "_cp + OpisOdCzego(p.getOdCzegoDopl(3), false),
                     procent(p.getStawka(TPoziomyCen::kStawkaDopl)));
    // Exemption is tested before the rate, because it has to be stated; a zero rate without
    // exemption prints nothing.
    if (p.VATzwolniony) LiniaPoziomu(blok, t, "podatek VAT ", "zwolniony");
    else if (p.getStawka(TPoziomyCen::kStawkaVAT) != 0)
        LiniaPoziomu(blok, t, "podatek VAT ", procent(p.getStawka(TPoziomyCen::kStawkaVAT)));
}

// ---- Masking

std::string TWydrukWermata::TekstSlepy(const std::string& tekst) const {
    std::string w;
    // The namespace must be written out: the method of the same name hides the free function,
    // which returns its result through the last argument.
    lurax::TekstSlepy(tekst, *Wermat, w);
    return w;
}

std::string TWydrukWermata::TekstSlepyKrotki(const std::string& tekst) const {
    std::string w;
    lurax::TekstSlepyKrotki(tekst, *Wermat, w);
    return w;
}

// Replaces an amount with `szerokosc` dots in przedmiar mode or on a blank form: width 12 gives
// twelve dots. Otherwise the text comes back as it is, with no padding or cutting to the width.
std::string TWydrukWermata::TekstKwoty(int szerokosc, const std::string& tekst) const {
    if (Wermat->getTrybPrzedmiar() || Opcja(TParamWydruku::kOpcjaSlepy))
        return std::string(static_cast<std::size_t>(std::max(szerokosc, 0)), '.');
    return tekst;
}

}  // namespace lurax
