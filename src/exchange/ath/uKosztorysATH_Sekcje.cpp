// The sections of an ATH file as the reader takes them: header, title page, overheads with
// the NORMA and STRIX base rules, resources, groups, the three kinds of items, multipliers,
// measurement lines and inputs; and the unit code of what a file names.
#include "exchange/ath/uKosztorysATH.h"
#include "exchange/ath/uKosztorysATH_Czytnik.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/SysUtils.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "core/ext_Wzor.h"
#include "engine/Wermat2_Ext.h"

#include <algorithm>
#include <cmath>

namespace lurax {
namespace {

// The resource's own index where it fits the estimate's symbol of its kind (seven places for
// materials, five for equipment, and the user-record mark "+" after them); otherwise the
// kind's symbol without an index.
std::string SymbolZasobu(std::uint8_t typ, const std::string& indeks) {
    // The result is a fixed width: "999" for labour, eight characters for materials, six for the
    // other kinds. Labour ignores its index altogether.
    if (typ == kAthR) return "999";
    // The last character of the blank symbol is the place of the user-record mark, so the index
    // itself has one place fewer: 7 for materials, 5 otherwise.
    const std::string brak = typ == kAthM ? "0000000 " : "00000 ";
    const std::size_t miejsca = brak.size() - 1;
    const std::size_t od = indeks.find_first_not_of(' ');
    if (od == std::string::npos) return brak;
    std::string s = indeks.substr(od, indeks.find_last_not_of(' ') + 1 - od);
    const bool wlasny = s.size() == miejsca + 1 && s.back() == '+';
    // An index that is too long is replaced by the blank symbol rather than cut. With 7 places
    // "1234567+" passes, while "12345678" gives "0000000 ".
    if (s.size() > miejsca && !wlasny) return brak;
    // The cast keeps letters above 127 from turning negative where char is signed, which would
    // reject them as control characters.
    for (const char c : s)
        if (static_cast<unsigned char>(c) < ' ') return brak;
    // Short indexes are padded up to and including the mark's place: "1234" of a material becomes
    // "1234" and four spaces.
    if (!wlasny) s.resize(miejsca + 1, ' ');
    return s;
}

std::string Utnij(std::string t, std::size_t n) {
    if (t.size() > n) t.resize(n);
    return t;
}

bool Zawiera(const std::string& t, std::string_view co) { return t.find(co) != std::string::npos; }

// The overhead kind of a name: the index of its rate, -1 when the name is not recognised.
int RodzajNarzutu(const std::string& nazwa) {
    // Lower-casing makes the match independent of case. The tests run in order and the first
    // fragment found decides, so a name holding both "zysk" and "vat" counts as profit.
    const std::string n = AnsiLowerCase(nazwa);
    if (Zawiera(n, "koszty zakupu")) return TPlikATH::kStawkaKz;
    if (Zawiera(n, "koszty ogólne"_cpv) || Zawiera(n, "koszty pośr"_cpv)) return TPlikATH::kStawkaKo;
    if (Zawiera(n, "zysk")) return TPlikATH::kStawkaZ;
    if (Zawiera(n, "dopłata do rob"_cpv)) return TPlikATH::kStawkaDopR;
    if (Zawiera(n, "dopłata końcowa"_cpv)) return TPlikATH::kStawkaDopl;
    if (Zawiera(n, "vat")) return TPlikATH::kStawkaVAT;
    return -1;
}

// These letters are what BazaStrix stores and later looks up. Only T, K and Z turn into base bits
// there; the others just hold their place in the order of overheads.
char LiteraStrix(int rodzaj) {
    switch (rodzaj) {
        case TPlikATH::kStawkaKz: return 'T';
        case TPlikATH::kStawkaKo: return 'K';
        case TPlikATH::kStawkaZ: return 'Z';
        case TPlikATH::kStawkaDopR: return 'R';
        case TPlikATH::kStawkaDopl: return 'D';
        default: return 'V';
    }
}

}  // namespace

std::string KodJednostkiATH(bool sprzet, std::string_view kod, std::string_view nazwa) {
    // Codes that lost their leading zeros are restored before the lookup: "20" becomes "020", an
    // empty code "000".
    std::string k = Trim(kod);
    while (k.size() < 3) k.insert(k.begin(), '0');
    if (!JednostkaNieznana(k)) return k;
    if (sprzet) return "148";
    // The name is consulted only when the code is unknown, and for equipment not at all. "020" is
    // the last resort, so the result is never empty.
    k = JednostkaZNazwy(nazwa);
    return k.empty() ? "020" : k;
}

void TPlikATH::TCzytnik::Naglowek() {
    f.ZnacznikFormatu = Tekst("wf");
    f.Program[0] = Tekst("pr", 1);
    f.Program[1] = Tekst("pr", 2);
    f.NazwaKosztorysu = Tekst("nan");
    // ZasobRMS and Narzuty branch on this flag to choose the price field and the permitted bases,
    // so the header has to be read before them.
    f.Inwestorski = Calkowita("opn", 1) == 2;
    f.BezMatInw = Calkowita("opn", 3) != 0;
    f.Wartosc = Liczba("wk");
    // This is only the first verdict, from the estimate's total. Nonzero amounts below, and later
    // nonzero rates, resource prices or unit prices, clear the flag; while it stays set, Porownaj
    // compares nothing.
    f.BezWartosci = std::fabs(f.Wartosc) < 1e-6L;
    f.KwotaKosztow = Liczba("kwk");
    f.KwotaZysku = Liczba("kwz");
    if (s.Jest("vzw")) {
        f.VATzwolniony = true;
        f.StawkaVATzwolniona = static_cast<Single>(Liczba("vzw") * 0.01L);
    }
    if (f.KwotaKosztow != 0 || f.KwotaZysku != 0) f.BezWartosci = false;
    if (s.Jest("rk")) f.RodzajKosztorysu = Calkowita("rk");
    static constexpr const char* kBazy[3] = {"bko", "bz", "bdk"};
    // A key that is missing leaves its base as it was, and the mask drops bits outside kOdCalosci.
    for (int i = 0; i < 3; ++i)
        if (s.Jest(kBazy[i])) f.BazyDokladne[i] = Calkowita(kBazy[i]) & kOdCalosci;
    // The sense is inverted: "0" in the file sets 1 here, any other text 0. Without the key the
    // field keeps its initial value.
    if (s.Jest("zao")) f.BezZaokraglen = Tekst("zao") == "0" ? 1 : 0;
    if (s.Jest("tj")) f.TypJednostek = Calkowita("tj") == 0 ? 0 : 1;
    if (s.Jest("dok")) {
        f.DokladnoscIlosci = std::clamp(Calkowita("dok", 1), 0, 9);
        f.DokladnoscCen = std::clamp(Calkowita("dok", 2), 0, 9);
    }
    if (s.Jest("wsp"))
        for (int i = 0; i < 3; ++i) f.WspPoziomow[i] = static_cast<Single>(Liczba("wsp", i + 1));
    if (s.Jest("kzp")) {
        f.MaStawkeKzPoziomow = true;
        f.StawkaKzPoziomow = static_cast<Single>(Liczba("kzp") * 0.01L);
    }
}

void TPlikATH::TCzytnik::StronaTytulowa() {
    static constexpr const char* kKlucze[kTekstowTytulu] = {"ni",  "ai", "nw", "aw", "nfn",
                                                            "afn", "nb", "ab", "br", "nk"};
    // The position of a key in the table is the index in TekstyTytulu, so reordering the keys
    // would move texts to other title page fields.
    for (int i = 0; i < kTekstowTytulu; ++i) f.TekstyTytulu[i] = Tekst(kKlucze[i]);
    f.CPVSymbol = Tekst("cpv");
    f.CPVNazwa = Tekst("cpn");
    f.Obiekt = Tekst("nob");
    f.PodzialOpisu = Flaga("pbo");
}

void TPlikATH::TCzytnik::Narzuty(bool strix) {
    const std::string nazwa = Tekst("na");
    const Single stawka = static_cast<Single>(Liczba("wa") * 0.01L);
    // The newest group tells the owner: while it has no items the overhead is reported as the
    // group's, afterwards as that of the last item read.
    if (!f.Grupy.empty()) {
        // Overheads after the first group belong to a group or an item: not carried.
        const std::string gdzie = f.Grupy.back()->Pusta
                                      ? FormatujATH("dla %d. grupy", {std::to_string(f.Grupy.size())})
                                      : FormatujATH("dla %d. pozycji (gr.%d.)",
                                                    {std::to_string(f.Pozycje.size()), std::to_string(f.Grupy.size())});
        Komunikat(FormatujATH("Pominięto indywidualne narzuty %s: %s"_cpv, {gdzie, nazwa}));
        return;
    }
    const int rodzaj = RodzajNarzutu(nazwa);
    if (rodzaj < 0) {
        if (stawka != 0) Komunikat("Pominięte (nierozpoznane) narzuty: "_cp + nazwa);
        return;
    }
    if (stawka != 0) f.BezWartosci = false;
    f.Stawki[rodzaj] = stawka;
    // BazaStrix also records the overhead's letter, so it must run for every recognised STRIX
    // overhead, even one whose base is then dropped, or later nn positions would shift.
    const std::uint8_t baza = strix ? BazaStrix(rodzaj, LiteraStrix(rodzaj)) : BazaNorma(rodzaj);
    const std::uint8_t rms = kOdR | kOdM | kOdS;
    // The mask keeps an overhead from being charged on itself, and in an investor's estimate
    // removes purchase costs from the base. Kinds other than these three store no base.
    if (rodzaj == kStawkaKo) f.OdCzego[kBazaKo] = baza & (f.Inwestorski ? rms : rms | kOdKz);
    else if (rodzaj == kStawkaZ) f.OdCzego[kBazaZ] = baza & (f.Inwestorski ? rms | kOdKo : rms | kOdKz | kOdKo);
    else if (rodzaj == kStawkaDopl) f.OdCzego[kBazaDopl] = baza;
}

// NORMA codes: 10 the component alone, 1 the component with the overheads charged on it.
std::uint8_t TPlikATH::TCzytnik::BazaNorma(int rodzaj) const {
    const std::int32_t nr = Calkowita("nr"), nm = Calkowita("nm"), ns = Calkowita("ns");
    std::uint8_t b = 0;
    if (nr != 0) b |= kOdR;
    if (nm != 0) b |= kOdM;
    if (ns != 0) b |= kOdS;
    // Example for profit with nr=10, nm=1, ns=10: the base is R, M and S, plus purchase costs
    // because nm is 1, plus Ko by the next line. The final surcharge would also take profit.
    if (nm == 1 && (rodzaj == kStawkaKo || rodzaj == kStawkaZ || rodzaj == kStawkaDopl)) b |= kOdKz;
    if ((nr == 1 || nm == 1 || ns == 1) && (rodzaj == kStawkaZ || rodzaj == kStawkaDopl)) b |= kOdKo;
    if (rodzaj == kStawkaDopl && (b & kOdKo)) b |= kOdZ;
    return b;
}

// STRIX: nn lists earlier overheads of the file by their order of appearance.
std::uint8_t TPlikATH::TCzytnik::BazaStrix(int rodzaj, char litera) {
    (void)rodzaj;
    // The own letter is added before nn is read, so positions count this overhead too. With "TKZ"
    // stored, nn of 1 and 2 gives purchase costs and Ko.
    f.fLiteryStrix += litera;
    std::uint8_t b = 0;
    if (!Tekst("gr").empty()) b |= kOdR;
    if (!Tekst("gm").empty()) b |= kOdM;
    if (!Tekst("gs").empty()) b |= kOdS;
    for (int i = 1;; ++i) {
        const std::int32_t k = Calkowita("nn", i);
        // The first field reading as 0 ends the list, whereas a position outside the recorded
        // letters is merely skipped.
        if (k == 0) break;
        if (k < 0 || k > static_cast<std::int32_t>(f.fLiteryStrix.size())) continue;
        switch (f.fLiteryStrix[k - 1]) {
            case 'K': b |= kOdKo; break;
            case 'T': b |= kOdKz; break;
            case 'Z': b |= kOdZ; break;
            default: break;
        }
    }
    return b;
}

void TPlikATH::TCzytnik::ZasobRMS() {
    auto r = std::make_unique<TAthRMS>();
    r->Numer = s.Numer;
    // An empty type yields the terminating zero character and falls to the unknown kind. Such a
    // record is still stored with its number and name, but its other fields are not read.
    switch (Tekst("ty").c_str()[0]) {
        case 'R': r->Typ = kAthR; break;
        case 'M':
        case 'U': r->Typ = kAthM; break;
        case 'S': r->Typ = kAthS; break;
        default: r->Typ = kAthNieznany; break;
    }
    r->Nazwa = Tekst("na");
    if (r->Typ != kAthNieznany) {
        r->Pomocniczy = Flaga("ty", 2);
        r->Indeks = Tekst("id");
        r->NazwaJM = Tekst("jm", 1);
        r->KodJMOdczytany = Tekst("jm", 2);
        r->Cena = LiczbaDokladna("ce");
        // ce 1 with il 0 is how other programs mark a price they do not give.
        const bool zaslepka = Tekst("ce") == "1" && Tekst("il") == "0";
        if (r->Cena != 0 && !zaslepka) f.BezWartosci = false;
        const int iin = s.Znajdz("iin");
        // The key with nothing after it, "iin=" being four characters, counts as yes, and so does
        // a nonzero value; "iin=0" counts as no.
        r->MatInw = iin >= 0 && (s.Linie[iin].size() == 4 || Liczba("iin") != 0);
        r->KosztMontazu = LiczbaDokladna("km", 1);
        r->KosztZaladunku = LiczbaDokladna("km", 2);
        r->KosztTransportu = LiczbaDokladna("kt", 1);
        r->Odleglosc = static_cast<Single>(Liczba("kt", 2));
        r->KosztKm = LiczbaDokladna("kt", 3);
        if (s.Jest("rc")) {
            r->MaWariant = true;
            r->WM = static_cast<std::uint8_t>(std::clamp(Calkowita("rc", 1), 0, 4));
            r->StawkaWariantu = Liczba("rc", 2);
            r->Zamrozona = Flaga("rc", 3);
            r->CenaWariantu = Liczba("rc", 4);
            r->WliczoneKZ = Flaga("rc", 5);
        }
        // Only equipment can carry a one-off cost, and the presence of either key is enough, even
        // with zero amounts.
        r->KosztJednorazowy = r->Typ == kAthS && (s.Jest("km") || s.Jest("kt"));
        r->SymbolDomyslny = SymbolZasobu(r->Typ, r->Indeks);
        r->KodJM = KodJednostkiATH(r->Typ == kAthS, r->KodJMOdczytany, r->NazwaJM);
        if (f.Inwestorski) {
            r->CenaI = r->Cena;
        } else {
            r->CenaT = r->Cena;
            r->RodzajCenyT = r->MatInw ? 4 : 0;
        }
    }
    // The first labour resource with a nonzero price supplies the labour rate if none is set yet;
    // later ones do not replace it.
    if (f.Stawki[kStawkaR] == 0 && r->Typ == kAthR) f.Stawki[kStawkaR] = static_cast<Single>(r->Cena);
    // The size before the push is the index the record is about to get. Both this and the rate
    // above must come before the move, which leaves r empty.
    f.ZapamietajNumerZasobu(r->Numer, static_cast<std::int32_t>(f.Zasoby.size()));
    f.Zasoby.push_back(std::move(r));
}

void TPlikATH::TCzytnik::Element() {
    std::int32_t poziom = s.Numer;
    // The limit also bounds the loop below, which creates a group for each level skipped.
    if (poziom > kMaxPoziomATH) {
        Komunikat(FormatujATH("Poziom grupy %d zmniejszono do 64."_cpv, {std::to_string(poziom)}));
        poziom = kMaxPoziomATH;
    }
    // Levels deeper than any met so far get nameless groups in between: after a deepest level of
    // 1, a group of level 4 first adds levels 2 and 3.
    for (int p = f.fMaxPoziom + 1; p < poziom; ++p) {
        auto g = std::make_unique<TAthGrupa>();
        g->Poziom = p;
        f.Grupy.push_back(std::move(g));
    }
    f.fMaxPoziom = std::max(f.fMaxPoziom, static_cast<int>(poziom));
    auto g = std::make_unique<TAthGrupa>();
    g->Poziom = poziom;
    g->Nazwa = Tekst("na");
    g->KwotaKosztow = Liczba("kwk");
    g->KwotaZysku = Liczba("kwz");
    // Presence is kept apart from the amount so that Porownaj can check a stated 0 yet pass over a
    // group with no stated value.
    g->MaWartosc = s.Jest("wk");
    g->Wartosc = Liczba("wk");
    f.Grupy.push_back(std::move(g));
}

TAthPoz* TPlikATH::TCzytnik::NowaPozycja(std::uint8_t rodzaj) {
    // An item before any group gets a nameless group of level 1, so each item has a group to refer
    // to.
    if (f.Grupy.empty()) {
        auto g = std::make_unique<TAthGrupa>();
        g->Poziom = 1;
        f.Grupy.push_back(std::move(g));
    }
    TAthGrupa& g = *f.Grupy.back();
    const auto nr = static_cast<std::int32_t>(f.Pozycje.size());
    g.Pusta = false;
    // Items always join the newest group, so a group's items are contiguous and the first and last
    // index describe them fully. A negative first index means none yet.
    if (g.PierwszaPoz < 0) g.PierwszaPoz = nr;
    g.OstatniaPoz = nr;
    auto p = std::make_unique<TAthPoz>();
    p->Grupa = static_cast<std::int32_t>(f.Grupy.size()) - 1;
    p->Nazwa = Tekst("na");
    p->Rodzaj = rodzaj;
    f.Pozycje.push_back(std::move(p));
    // The pointer outlives growth of the list, because the vector holds owning pointers and not
    // the records themselves.
    return f.Pozycje.back().get();
}

void TPlikATH::TCzytnik::Pozycja(std::uint8_t rodzaj) {
    TAthPoz& p = *NowaPozycja(rodzaj);
    p.MaWartosc = s.Jest("wpo");
    p.WartoscPoz = Liczba("wpo");
    if (rodzaj == TAthPoz::kRusztowanie) {
        p.NrRusztowania = s.Numer;
        p.ww = static_cast<Single>(Liczba("ww"));
        p.sz = static_cast<Single>(Liczba("sz"));
        return;
    }
    // For transport "ob" is the distance, not the quantity it is for ordinary items, and a missing
    // number of trips means one.
    if (rodzaj == TAthPoz::kTransport) {
        p.Odleglosc = Liczba("ob");
        p.Kursy = s.Jest("lp") ? Calkowita("lp") : 1;
        p.Wartosc = Liczba("wa");
        return;
    }
    p.Katalog = Utnij(Tekst("pd", 2), 10);
    p.Pozycja = Utnij(Tekst("pd", 3), 40);
    // A catalogue ending in a hyphen is joined directly, others with a space: "AB-" and "12" give
    // "AB-12", "AB" and "12" give "AB 12".
    const bool bezOdstepu = p.Katalog.empty() || p.Katalog.back() == '-';
    p.Podstawa = Utnij(p.Katalog + (bezOdstepu ? "" : " ") + p.Pozycja, 40);
    p.Ilosc = LiczbaDokladna("ob");
    p.KorektaNormy = s.Jest("krn") ? Liczba("krn") : 1;
    p.NazwaJM = Utnij(Tekst("jm", 1), 20);
    p.KodJMOdczytany = Utnij(Tekst("jm", 2), 3);
    p.KodJM = KodJednostkiATH(false, p.KodJMOdczytany, p.NazwaJM);
    p.CenaStala = Flaga("op");
    if (s.Jest("jmp")) {
        const std::string kod = Utnij(Tekst("jmp", 1), 3);
        // The own unit and its quantity are taken together or not at all, so a quantity is never
        // left without a known unit.
        if (!JednostkaNieznana(kod)) {
            p.KodJMWlasny = kod;
            p.IloscWlasna = Liczba("jmp", 2);
        }
    }
    if (s.Jest("jmn")) {
        const std::string kod = Utnij(Tekst("jmn", 1), 3);
        if (!JednostkaNieznana(kod)) p.KodJMNormy = kod;
    }
    for (int i = 0; i < 3; ++i) p.KosztyJedn[i] = LiczbaDokladna("kj", i + 1);
    p.MaCeneJedn = s.Jest("cj");
    p.CenaJedn = LiczbaDokladna("cj");
    if (p.CenaJedn != 0) f.BezWartosci = false;
    p.Rusztowanie = Calkowita("ru");
    if (s.Jest("cr")) {
        const std::int32_t stan = Calkowita("cr", 1);
        // A state outside the range leaves both the state and the item price untouched.
        if (stan >= TAthPoz::kCenaNieaktywna && stan <= TAthPoz::kCenaWlasna) {
            p.StanCeny = static_cast<std::int8_t>(stan);
            p.CenaPozycji = Liczba("cr", 2);
        }
    }
}

void TPlikATH::TCzytnik::Mnozniki() {
    static constexpr const char* kKlucze[3] = {"wr", "wm", "ws"};
    Single w[3];
    for (int i = 0; i < 3; ++i) w[i] = s.Jest(kKlucze[i]) ? static_cast<Single>(Liczba(kKlucze[i])) : 1.0f;
    // A group that is not empty guarantees an item to attach to. Otherwise the multipliers are
    // dropped, with a message only if one differs from 1.
    if (!f.Grupy.empty() && !f.Grupy.back()->Pusta) {
        TAthPoz& p = *f.Pozycje.back();
        for (int i = 0; i < 3; ++i) {
            p.Wsp[i] = w[i];
            p.WspTekst[i] = Tekst(kKlucze[i], 3);
        }
    } else if (w[0] != 1 || w[1] != 1 || w[2] != 1) {
        Komunikat("Pominięto współczynniki RMS globalne dla kosztorysu/grupy"_cp);
    }
}

void TPlikATH::TCzytnik::DodajSkladnik(std::uint8_t rodzaj, std::string tekst, std::string komentarz) {
    auto l = std::make_unique<TAthSkl>();
    // The component goes to the last item read, so callers must make sure there is one; Przedmiar
    // returns early when there is none.
    l->Pozycja = static_cast<std::int32_t>(f.Pozycje.size()) - 1;
    l->Rodzaj = rodzaj;
    if (rodzaj == TAthSkl::kWzor) tekst = ZamienZnak(tekst, '.', ',');
    l->Tekst = std::move(tekst);
    l->Komentarz = std::move(komentarz);
    TAthPoz& p = *f.Pozycje.back();
    const auto nr = static_cast<std::int32_t>(f.Skladniki.size());
    if (p.PierwszySkl < 0) p.PierwszySkl = nr;
    p.OstatniSkl = nr;
    f.Skladniki.push_back(std::move(l));
}

namespace {

// Whether the text evaluates as a quantity formula (decimal points read as commas, so a
// formula written by another program counts).
bool JestWzorem(const std::string& tekst) {
    try {
        // Only whether the evaluation throws matters; the value is discarded.
        ObliczWzor(ZamienZnak(tekst, '.', ','));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool JestZerem(const std::string& tekst) {
    std::string t = tekst;
    if (const std::size_t k = t.find('.'); k != std::string::npos) t[k] = ',';
    Extended v = 0;
    // Text that is not a number is not zero, so Przedmiar keeps it as a formula.
    return TextToFloat(t, v, ',') && v == 0;
}

}  // namespace

void TPlikATH::TCzytnik::Przedmiar() {
    if (f.Pozycje.empty()) return;
    // The lines are walked directly because "ko" and "wo" can repeat, and their order in the file
    // becomes the order of the components.
    for (const std::string_view linia : s.Linie) {
        const std::size_t r = linia.find('=');
        if (r == std::string_view::npos) continue;
        const std::string_view klucz = linia.substr(0, r), wartosc = linia.substr(r + 1);
        if (klucz == "ko") {
            DodajSkladnik(TAthSkl::kTekst, PoleATH(wartosc, 2), {});
        } else if (klucz == "wo" && PoleATH(wartosc, 2) == "1") {
            const std::string wyrazenie = PoleATH(wartosc, 3);
            // Brackets and percent signs are rewritten before the test: "[2+1]*15%" becomes
            // "(2+1)*15/100".
            std::string roboczy = ZamienZnaki(wyrazenie, "{}[]", "()()");
            ZamienTekst(roboczy, "%", "/100", true);
            if (JestWzorem(roboczy)) {
                DodajSkladnik(TAthSkl::kWzor, roboczy, {});
                continue;
            }
            // When the expression cannot be evaluated, the first field stands in as the formula
            // and the expression becomes its comment. If that field is empty or zero, the
            // expression stays as plain text.
            const std::string w1 = PoleATH(wartosc, 1);
            if (w1.empty() || JestZerem(w1)) DodajSkladnik(TAthSkl::kTekst, wyrazenie, {});
            else DodajSkladnik(TAthSkl::kWzor, w1, wyrazenie);
        }
    }
}

void TPlikATH::TCzytnik::Naklad() {
    if (f.Pozycje.empty()) return;
    TAthNaklad n;
    n.NumerZasobu = s.Numer;
    n.Zasob = f.ZasobONumerze(s.Numer);
    n.Pozycja = static_cast<std::int32_t>(f.Pozycje.size()) - 1;
    TAthPoz& p = *f.Pozycje.back();
    n.Ilosc = LiczbaDokladna("nz", 1);
    if (s.Jest("mn")) n.Ilosc *= Liczba("mn", 1);
    // A second field of "1" marks a quantity for the whole item, converted here to one per unit:
    // 50 for an item of 20 gives 2.5. An item quantity of 0 leaves it undivided.
    if (Tekst("nz", 2) == "1" && p.Ilosc != 0) n.Ilosc /= p.Ilosc;
    n.LiczPomocnicze = s.Jest("np") ? Flaga("np") : true;
    const std::string op = Tekst("op");
    if (!op.empty()) {
        // The last character of "op" decides: R gives kProcentR, all else kProcentM. If it is
        // neither R nor M, the link to the resource is cut as well.
        n.Pomocniczy = op.back() == 'R' ? TAthNaklad::kProcentR : TAthNaklad::kProcentM;
        if (op.back() != 'R' && op.back() != 'M') n.Zasob = -1;
    }
    const auto nr = static_cast<std::int32_t>(f.Naklady.size());
    if (p.PierwszyNaklad < 0) p.PierwszyNaklad = nr;
    p.OstatniNaklad = nr;
    f.Naklady.push_back(n);
}

// What the exporting program could not carry: one "tx" line per message.
void TPlikATH::TCzytnik::Uwagi() {
    for (const std::string_view linia : s.Linie) {
        const std::size_t r = linia.find('=');
        if (r == std::string_view::npos || linia.substr(0, r) != "tx") continue;
        // Each text is both kept in its own list and reported as a message.
        f.Nieprzeniesione.push_back(PoleATH(linia.substr(r + 1), 1));
        Komunikat(f.Nieprzeniesione.back());
    }
}

}  // namespace lurax
