// The summary table over many estimates: one call per estimate between `Rozpocznij` and
// `Zakoncz`, optionally in sections with headings that carry their estimates' total.
#include "engine/Wermat2_Tabela.h"

#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Wartosci.h"

namespace lurax {

// The sums of the summary follow the program's rounding level: whole units below level 5.
void TWermatTabela::Zaokraglij(Extended& x) const { ZaokraglijKwote(x, PoziomZaokraglania < 5); }

// Must run before the first estimate of each summary, because DodajKosztorys only ever adds to the
// sums cleared here. The three flags are read again by DodajKosztorys and Zakoncz, so they must
// stay unchanged until the table is closed.
void TWermatTabela::Rozpocznij(bool szczegolowo, bool wskazniki, bool zVAT) {
    Clear();
    Szczegolowo = szczegolowo;
    Wskazniki = wskazniki;
    ZVAT = zVAT;
    Wartosci.Zeruj();
    SumaCenRobot = SumaKosztow = SumaZysku = SumaDoplat = 0;
    SumaNetto = SumaVAT = SumaBrutto = SumaMatInw = 0;
    // Sekcja points at a row of this table, so a pointer from an earlier summary must not outlive
    // Clear().
    Sekcja = nullptr;
}

// An empty symbol closes the current section without opening another: the small gap is still
// added, and the estimates that follow stand at the top level.
void TWermatTabela::DodajSekcje(std::string_view symbol, std::string_view nazwa) {
    DodajWiersz(TWierszTabeli::kMalyOdstep);
    Sekcja = nullptr;
    if (symbol.empty()) return;
    // The heading starts at 0 and DodajKosztorysOgolem raises it with each estimate. The pointer
    // is kept while further rows are added, so the table must not move its existing rows in
    // memory.
    Sekcja = DodajKwote(symbol, nazwa, 0);
    DodajWiersz(TWierszTabeli::kLinia);
}

void TWermatTabela::DodajKosztorys(TWermat2& kosztorys) {
    namespace E = EtykietyTabeli;
    const TWartosciKosztorys& w = kosztorys.Wartosci();
    const TPoziomyCen& v = kosztorys.getPoziomyCen();
    const std::string nazwa = NaKodWewn(kosztorys.Nazwy().getNazwa());
    if (Szczegolowo) DodajKosztorysSzczegolowo(kosztorys, nazwa);
    else DodajKosztorysOgolem(kosztorys, nazwa);
    // Investor materials get a row and a sum of their own; SumaMatInw never enters SumaNetto or
    // SumaBrutto.
    if (Rozne(w.WartoscMatInw, 0)) {
        TWierszTabeli* m = DodajKwote(" ", E::MatInw(), w.WartoscMatInw);
        m->Styl = TWierszTabeli::kStylMatInw;
        if (Sekcja) m->Poziom = 1;
        SumaMatInw += w.WartoscMatInw;
    }
    const Single vat = static_cast<Single>(v.getStawka(TPoziomyCen::kStawkaVAT));
    // Without ZVAT, or with a zero rate, SumaVAT gains nothing. If it is still 0 at the end,
    // Zakoncz leaves out both the VAT and the gross rows.
    if (Rozne(vat, 0) && ZVAT) {
        TWierszTabeli* r = DodajKwote(" ", E::PodatekVAT() + "  ", w.WartoscVAT);
        r->Stawka = vat;
        r->Styl = TWierszTabeli::kStylVAT;
        if (Sekcja) r->Poziom = 1;
        SumaVAT += w.WartoscVAT;
    }
    DodajWiersz(TWierszTabeli::kOdstep);
}

// The estimate's component values, then its extra amounts, each on a row of its own.
void TWermatTabela::DodajKosztorysSzczegolowo(TWermat2& kosztorys, const std::string& nazwa) {
    namespace E = EtykietyTabeli;
    const TWartosciKosztorys& w = kosztorys.Wartosci();
    const TPoziomyCen& v = kosztorys.getPoziomyCen();
    const bool a = Rozne(w.WartosciPozCRupr().Ogolem, 0);
    const bool b = Rozne(w.WartoscKwotaKosztow, 0);
    const bool c = Rozne(w.WartoscKwotaZysku, 0);
    const bool d = Rozne(w.WartoscDoplaty, 0);
    // Any one extra amount changes the layout: the breakdown row is then followed by the extras, a
    // line and the estimate's own net value.
    const bool dodatki = a || b || c || d;
    TWartosci x;
    x.Dodaj(w.WartosciPozZwykle());
    x.Dodaj(w.WartosciDoplataR());
    // Components are rounded before they are summed, so the row's total agrees with the figures
    // beside it. The threshold here is 4, not 5: at level 4 the components are passed false, while
    // a total without extras is still rounded to whole units below.
    x.Zaokraglij(PoziomZaokraglania < 4);
    x.Sumuj();
    if (!dodatki) Zaokraglij(x.Ogolem);
    DodajWartosci(kosztorys.getSymbol(), nazwa, x);
    Wartosci.Dodaj(x);
    if (a) {
        // Just the total of this record is tested and summed here, so the row is limited to its
        // total column.
        DodajWartosci("  ", E::CenyRobot(), w.WartosciPozCRupr())->Zakres = TWierszTabeli::kZakresOgolem;
        SumaCenRobot += w.WartosciPozCRupr().Ogolem;
    }
    if (b) {
        DodajKwote("  ", E::KosztyPosrednie(), w.WartoscKwotaKosztow);
        SumaKosztow += w.WartoscKwotaKosztow;
    }
    if (c) {
        DodajKwote("  ", E::Zysk(), w.WartoscKwotaZysku);
        SumaZysku += w.WartoscKwotaZysku;
    }
    if (d) {
        DodajKwote("  ", E::EtykietaDoplaty(v) + "  ", w.WartoscDoplaty)->Stawka =
            static_cast<Single>(v.getStawka(TPoziomyCen::kStawkaDopl));
        SumaDoplat += w.WartoscDoplaty;
    }
    if (dodatki) {
        DodajWiersz(TWierszTabeli::kLinia);
        // This net value is taken from the estimate's calculation and is not added up from the
        // rows above. It feeds no sum, since Zakoncz builds SumaNetto from the separate sums in
        // this mode.
        DodajKwote(" ", E::RazemKosztorys(), w.WartoscKosztNetto);
    }
}

// One total for the estimate, with its indicator and within its section.
void TWermatTabela::DodajKosztorysOgolem(TWermat2& kosztorys, const std::string& nazwa) {
    const TWartosciKosztorys& w = kosztorys.Wartosci();
    TWierszTabeli* r = DodajKwote(kosztorys.getSymbol(), nazwa, w.WartoscKosztNetto);
    r->Kod = kosztorys.Nazwy().getCPVsymbol();
    const TJednOdnies& j = kosztorys.JednOdnies();
    if (Wskazniki && !j.SJM().empty()) {
        r->JM = j.getNazwaJM();
        r->Ilosc = j.Ilosc();
        // Total divided by quantity: 120000 for 400 units gives 300 per unit. With a zero quantity
        // the row keeps its unit and quantity but gets no indicator, which avoids the division.
        if (Rozne(r->Ilosc, 0)) r->Wskaznik = r->Wartosci.Ogolem / r->Ilosc;
    }
    if (Sekcja) {
        r->Poziom = 1;
        Sekcja->Wartosci.Ogolem += r->Wartosci.Ogolem;
    }
    // SumaNetto grows here only in the summary mode; the detailed mode leaves it at 0 until
    // Zakoncz.
    SumaNetto += w.WartoscKosztNetto;
}

// Call it once after the last estimate: it rounds the running sums in place and, in detailed mode,
// adds to SumaNetto, so a second call would count the parts twice.
void TWermatTabela::Zakoncz() {
    namespace E = EtykietyTabeli;
    Wartosci.Zaokraglij(PoziomZaokraglania < 5);
    Wartosci.Sumuj();
    Wartosci.SprawdzZakres(8, 9, 9);
    for (Extended* s : {&SumaCenRobot, &SumaKosztow, &SumaZysku, &SumaDoplat}) Zaokraglij(*s);
    // The parts are already rounded at this point, so the net sum matches the rows printed below.
    // For example, a breakdown of 1000 with overheads of 150 and profit of 50 gives 1200.
    if (Szczegolowo) SumaNetto += Wartosci.Ogolem + SumaCenRobot + SumaKosztow + SumaZysku + SumaDoplat;
    Zaokraglij(SumaNetto);
    Zaokraglij(SumaVAT);
    // Gross is built from the rounded net and VAT so that the printed column adds up. At level 4,
    // 100.4 and 23.4 become 100 and 23, giving 123, where rounding their raw sum of 123.8 would
    // give 124.
    SumaBrutto = SumaNetto + SumaVAT;
    Zaokraglij(SumaBrutto);

    DodajWiersz(TWierszTabeli::kLiniaGruba);
    const std::string& t = ZVAT ? E::Ogolem() : E::Netto();
    if (!Szczegolowo) {
        // Wartosci is not filled in this mode, so only a single amount can be shown.
        DodajKwote("", t, SumaNetto)->Styl = TWierszTabeli::kStylOgolem;
    } else if (Rowne(SumaNetto, Wartosci.Ogolem)) {
        // With no extras the net sum equals the breakdown's total, and one row can carry both.
        DodajWartosci("", t, Wartosci)->Styl = TWierszTabeli::kStylOgolem;
    } else {
        DodajWartosci("", E::Ogolem(), Wartosci)->Styl = TWierszTabeli::kStylOgolem;
        const std::pair<Extended, const std::string*> dodatki[] = {{SumaCenRobot, &E::CenyRobot()},
                                                                   {SumaKosztow, &E::KosztyPosrednie()},
                                                                   {SumaZysku, &E::Zysk()},
                                                                   {SumaDoplat, &E::DoplatyOpusty()}};
        // Extras that sum to 0 get no row, although the net total after them still covers all four
        // sums.
        for (const auto& [suma, etykieta] : dodatki)
            if (Rozne(suma, 0)) DodajKwote("", *etykieta, suma)->Styl = TWierszTabeli::kStylOgolem;
        DodajWiersz(TWierszTabeli::kLiniaGruba);
        DodajKwote("", t, SumaNetto)->Styl = TWierszTabeli::kStylOgolem;
    }
    if (Rozne(SumaVAT, 0)) {
        DodajKwote("", E::PodatekVAT(), SumaVAT)->Styl = TWierszTabeli::kStylVAT;
        DodajKwote("", E::Brutto(), SumaBrutto)->Styl = TWierszTabeli::kStylOgolem;
    }
    DodajWiersz(TWierszTabeli::kLiniaGruba);
    if (Rozne(SumaMatInw, 0)) DodajKwote("", E::MatInw(), SumaMatInw)->Styl = TWierszTabeli::kStylMatInw;
}

}  // namespace lurax
