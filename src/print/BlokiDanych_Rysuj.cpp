// Rendering the data blocks: each kind draws its estimate data into a picture in the block's
// label and value fonts (points at 96 dpi, East European character set).
#include "print/BlokiDanych.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Wartosci.h"
#include "print/Kanwa.h"
#include "print/RysujRtf.h"
#include "print/WydrukiWermat.h"

#include <algorithm>
#include <cmath>

namespace lurax {

namespace {

constexpr unsigned kFormat = DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL;
constexpr TKolor kBialy = 0xFFFFFF;
constexpr const char* kKropki10 = "..........";
const std::string kKropki20(20, '.');
const std::string kKropki29(29, '.');

bool Pusty(const std::string& s) { return Trim(s).empty(); }

std::shared_ptr<const TMetrykiCzcionki> Metryki(const TCzcionkaBloku& c) {
    TOpisCzcionki o;
    o.Nazwa = c.Nazwa;
    o.Wysokosc = static_cast<int>(std::lround(c.Rozmiar * 96.0 / 72.0));
    o.Pogrubiona = c.Styl & 1;
    o.Kursywa = c.Styl & 2;
    o.Podkreslona = c.Styl & 4;
    o.Charset = 238;
    return MiernikTekstu().Metryki(o);
}

// One block being drawn: its picture, canvas and the two fonts.
class TRysunek {
public:
    TRysunek(recBlok& b, int szerokosc)
        : fBlok(b),
          fObraz(std::make_shared<TObraz>(szerokosc, 0)),
          fKanwa(*fObraz),
          fOpis(Metryki(b.CzcionkaOpisu)),
          fWartosc(Metryki(b.CzcionkaWartosci)) {}

    int W() const { return fObraz->Szerokosc(); }
    const TMetrykiCzcionki& M(bool opis) const { return opis ? *fOpis : *fWartosc; }
    int WysLinii(bool opis) const { return M(opis).Wysokosc; }
    TKanwa& Kanwa() { return fKanwa; }

    unsigned Format(bool jednaLinia, bool opis, int wyrownanie = -1) const {
        const TCzcionkaBloku& c = opis ? fBlok.CzcionkaOpisu : fBlok.CzcionkaWartosci;
        if (wyrownanie < 0) wyrownanie = c.Wyrownanie;
        unsigned f = kFormat | (jednaLinia ? DT_SINGLELINE : DT_WORDBREAK);
        if (wyrownanie == 1) f |= DT_RIGHT;
        if (wyrownanie == 2) f |= DT_CENTER;
        return f;
    }
    void Czcionka(bool opis) {
        const TCzcionkaBloku& c = opis ? fBlok.CzcionkaOpisu : fBlok.CzcionkaWartosci;
        fKanwa.UstawCzcionke(opis ? fOpis : fWartosc, static_cast<TKolor>(c.Kolor));
    }
    // The label and value fonts share their baselines: the one with the lower ascent sits
    // lower by the difference.
    int Przesuniecie(bool opis) const { return std::max(fOpis->Wznios, fWartosc->Wznios) - M(opis).Wznios; }

    // Draws the text at (x, y) in `szer`; returns its height.
    int Tekst(std::string_view t, int x, int y, int szer, bool jednaLinia, bool opis, int wyrownanie = -1) {
        Czcionka(opis);
        std::string s(t.empty() ? std::string_view(" ") : t);
        if ((fBlok.CzcionkaOpisu.Styl & 2 && opis) || (fBlok.CzcionkaWartosci.Styl & 2 && !opis))
            if (!s.empty() && std::string_view("jpyf").find(s[0]) != std::string_view::npos) s.insert(0, " ");
        const int dy = Przesuniecie(opis);
        return fKanwa.RysujTekst(s, {x, y + dy, x + std::max(szer, 1), y + dy + 100000},
                                 Format(jednaLinia, opis, wyrownanie));
    }
    int Wysokosc(std::string_view t, int szer, bool jednaLinia, bool opis) {
        Czcionka(opis);
        return fKanwa.RysujTekst(t.empty() ? std::string_view(" ") : t, {0, 0, std::max(szer, 1), 100000},
                                 Format(jednaLinia, opis) | DT_CALCRECT);
    }
    int SzerokoscTekstu(std::string_view t, bool opis) const { return M(opis).Szerokosc(t); }

    std::shared_ptr<const TObraz> Gotowy(int wysokosc) {
        fObraz->UstawRozmiar(fObraz->Szerokosc(), wysokosc);
        return fObraz;
    }

private:
    recBlok& fBlok;
    std::shared_ptr<TObraz> fObraz;
    TKanwa fKanwa;
    std::shared_ptr<const TMetrykiCzcionki> fOpis, fWartosc;
};

int DomyslnaSzerokosc(int rodzaj) {
    switch (rodzaj) {
        case kBlokTekst:
        case kBlokFirma:
        case kBlokKomentarz: return 150;
        case kBlokPodpis: return 120;
        case kBlokStempel: return 100;
        case kBlokMiejsce: return 800;
        default: return 600;
    }
}

std::string Podmiot(int rodzaj) {
    switch (rodzaj) {
        case kBlokNazwy: return "nazwy kosztorysu";
        case kBlokZamaw: return "danych zamawiającego"_cp;
        case kBlokWykon: return "danych wykonawcy";
        case kBlokSporz: return "danych sporządzającego"_cp;
        case kBlokKomentarz: return "komentarza kosztorysu";
        case kBlokCPV: return "kodu CPV kosztorysu";
        default: return {};
    }
}

// A row of a two-column block.
struct TWiersz {
    std::string Opis;
    std::string Wartosc;
};

}  // namespace

// ---- Missing data and masks

std::string KosztorysantWydruku(const TParamWydruku* param, const TNazwyKoszt* nazwy) {
    std::string k = param ? param->getTekst(TParamWydruku::kKosztorysant) : std::string();
    if (Pusty(k) && nazwy) k = nazwy->getPole(TNazwyKoszt::kSporzNazwa1);
    return k;
}

bool TBlokiDanych::BrakDanych(int rodzaj) const {
    auto pole = [&](int n) { return Nazwy ? Nazwy->getPole(n) : std::string(); };
    auto trzy = [&](int n) { return Pusty(pole(n) + pole(n + 1) + pole(n + 2)); };
    const bool przedmiar = Wermat && Wermat->getTrybPrzedmiar();
    switch (rodzaj) {
        case kBlokNazwy:
            if (Nazwy && Nazwy->PodzialBudObRR()) return trzy(TNazwyKoszt::kBudowa);
            return Pusty(pole(TNazwyKoszt::kProstaNazwa));
        case kBlokZamaw: return trzy(TNazwyKoszt::kZamawNazwa1);
        case kBlokWykon: return trzy(TNazwyKoszt::kWykonNazwa1);
        case kBlokSporz: return trzy(TNazwyKoszt::kSporzNazwa1);
        case kBlokPoziomy:
        case kBlokWartosci: return przedmiar;
        case kBlokData:
            return !Param || (!Param->getOpcja(TParamWydruku::kOpcjaDataJest) &&
                              !Param->getOpcja(TParamWydruku::kOpcjaDataZmiana));
        case kBlokTytulWydruku: return TypSzablonu == 0 || TypSzablonu == 2;
        case kBlokFirma:
            return !Param || (Pusty(Param->getTekst(TParamWydruku::kNagFirmy1)) &&
                              Pusty(Param->getTekst(TParamWydruku::kNagFirmy2)));
        case kBlokKomentarz: return !Nazwy || Nazwy->getKomentarz().empty();
        case kBlokCPV: return !Nazwy || Nazwy->getCPVsymbol().empty();
        default: return false;
    }
}

namespace {

const TPoziomyCen* PoziomyStrony(const TBlokiDanych& l) {
    return (l.Wermat && !l.Wermat->JestT()) ? l.PoziomyI : l.PoziomyT;
}

std::string Slepy(const TWermat2* w, const std::string& t, bool krotki) {
    if (!w) return t;
    std::string s;
    krotki ? TekstSlepyKrotki(t, *w, s) : TekstSlepy(t, *w, s);
    return s;
}

}  // namespace

std::uint16_t TBlokiDanych::MaskaPoziomow() const {
    const TPoziomyCen* p = PoziomyStrony(*this);
    if (!p || (Wermat && Wermat->getTrybPrzedmiar())) return 0;
    auto proc = [&](Extended x) { return Slepy(Wermat, FixStr1(x * 100), true); };
    auto narzut = [&](const TWermatNarzuty& n, Extended kwota) {
        return proc(n.getStawka()) != "0,0" || n.StawkiRozne() || kwota != 0;
    };
    std::uint16_t m = 0;
    if (!Pusty(p->getNazwa(7))) m |= 2;
    if (!Pusty(p->getNazwa(2))) m |= 4;
    if (Slepy(Wermat, FixStr2(p->getStawka(TPoziomyCen::kStawkaR)), false) != "0,00") m |= 1;
    if ((!Wermat || Wermat->JestT()) && PoziomyT && proc(PoziomyT->getStawka(TPoziomyCen::kStawkaDopR)) != "0,0")
        m |= 8;
    if (p->JestCennik(10) && !Pusty(p->getNazwa(10))) m |= 16;
    if (p->JestCennik(13) && !Pusty(p->getNazwa(13))) m |= 2048;
    if (Wermat && Wermat->JestT() && Wermat->JestTradycyjny() && proc(p->getStawka(TPoziomyCen::kStawkaKz)) != "0,0")
        m |= 32;
    if (p->JestCennik(11) && !Pusty(p->getNazwa(11))) m |= 64;
    if (p->JestCennik(14) && !Pusty(p->getNazwa(14))) m |= 4096;
    if (narzut(p->NarzutyKo(), p->KwotaKosztow)) m |= 128;
    if (narzut(p->NarzutyZysk(), p->KwotaZysku)) m |= 256;
    if (proc(p->getStawka(TPoziomyCen::kStawkaDopl)) != "0,0") m |= 512;
    if (proc(p->getStawka(TPoziomyCen::kStawkaVAT)) != "0,0" || p->VATzwolniony) m |= 1024;
    return m;
}

std::uint8_t TBlokiDanych::MaskaWartosci() const {
    if (!Wermat || Wermat->getTrybPrzedmiar()) return 0;
    std::uint8_t m = 3;
    if (MaskaPoziomow() & 1024) m |= 12;
    if (Wermat->Wartosci().WartoscMatInw != 0) m |= 48;
    return m;
}

std::string TBlokiDanych::TytulWydruku() const {
    const bool przedmiar = Wermat && Wermat->getTrybPrzedmiar();
    switch (TypSzablonu) {
        case 1: return przedmiar ? "SPIS DZIAŁÓW"_cp : "TABELA ELEMENTÓW SCALONYCH"_cp;
        case 3: return "PRZEDMIAR";
        case 4: return Param && Param->getOpcja(44) ? "LIMIT ILOŚCIOWO-WARTOŚCIOWY"_cp : "LIMIT ILOŚCIOWY"_cp;
        case 5: return Wermat && !Wermat->JestT() ? "URZĄDZENIA"_cp : "MATERIAŁY INWESTORA"_cp;
        case 6: return "OPIS TECHNICZNY";
        default: return {};
    }
}

// ---- Rendering

bool TBlokiDanych::Rysuj(recBlok* blok, bool doWydruku) {
    if (blok) RysujBlok(IndeksBloku(blok), doWydruku);
    else
        for (int i = 0; i < Ilosc(); ++i) RysujBlok(i, doWydruku);
    OdswiezPanele(nullptr);
    return true;
}

void TBlokiDanych::OdswiezPanele(recBlok* pomin) {
    for (auto& b : fBloki)
        if (b.get() != pomin && b->Panel) b->Panel->Odswiez();
}

namespace {

class TRenderer {
public:
    TRenderer(TBlokiDanych& l, recBlok& b) : L(l), B(b), R(b, b.Szerokosc) {}

    std::shared_ptr<const TObraz> Rysuj(int& wys);

private:
    bool Slepa() const { return L.Param && L.Param->getOpcja(TParamWydruku::kOpcjaSlepy); }
    bool Okresy() const { return L.Wermat && L.Wermat->OkresyRozl().Aktywne(); }
    std::string Pole(int n) const { return L.Nazwy ? L.Nazwy->getPole(n) : std::string(); }
    void Rtf(const std::string& t, int& wys);
    int Tytul();
    int Nazwy();
    int Strona(const std::string& opis, int pierwsze, bool zawszeDane);
    int Poziomy();
    std::vector<TWiersz> WierszePoziomow(const TPoziomyCen& p, std::uint16_t m);
    int RysujWierszePoziomow(const std::vector<TWiersz>& w);
    int TekstBloku();
    int Firma();
    int Kosztorysant();
    std::shared_ptr<const TObraz> Miejsce(int& wys);
    int Cpv();
    int Data();
    int Wartosci();
    int Podpis();
    int DwieLinie(const std::string& a, const std::string& b);

    TBlokiDanych& L;
    recBlok& B;
    TRysunek R;
};

void TRenderer::Rtf(const std::string& t, int& wys) {
    IRysownikRtf* r = RysownikRtf();
    const TProstokat p{2, 2, R.W() - 2, 100000};
    int poz = 0;
    wys = 0;
    if (r && !t.empty()) wys = r->RysujRtf(&R.Kanwa(), p, t, poz, 1.0, true);
}

int TRenderer::Tytul() {
    std::string slowo;
    const bool przedmiar = L.Wermat && L.Wermat->getTrybPrzedmiar();
    if (L.TypSzablonu == 2) slowo = "KOSZTORYS";
    else if (L.TypSzablonu == 3) slowo = Okresy() ? "OBMIAR" : B.Tekst;
    else slowo = (Okresy() && przedmiar) ? "OBMIAR" : przedmiar ? "PRZEDMIAR" : "KOSZTORYS";
    std::string t = slowo + "  " + (Okresy() ? L.Szablon().TytulOkresy : L.Szablon().Tytul);
    if (L.Wermat && L.Param && L.Param->getOpcja(TParamWydruku::kOpcjaSymbolKoszt))
        t += "    " + L.Wermat->getSymbolOkres();
    R.Tekst(ZKoduWewn(t), 0, 2, R.W(), true, false, 2);
    return R.WysLinii(false) + 4;
}

int TRenderer::Nazwy() {
    const recSzablon& s = L.Szablon();
    std::vector<TWiersz> w;
    bool bezOpisow;
    if (L.Nazwy && L.Nazwy->PodzialBudObRR()) {
        w = {{s.OpisBudowa, Pole(TNazwyKoszt::kBudowa)},
             {s.OpisObiekt, Pole(TNazwyKoszt::kObiekt)},
             {s.OpisRodzaj, Pole(TNazwyKoszt::kRodzajRobot)}};
        bezOpisow = Pusty(s.OpisBudowa + s.OpisObiekt + s.OpisRodzaj + s.OpisLokaliz);
    } else {
        w = {{s.OpisNazwa, Pole(TNazwyKoszt::kProstaNazwa)}};
        bezOpisow = Pusty(s.OpisNazwa);
    }
    std::string lok = Pole(TNazwyKoszt::kLokaliz1);
    if (!Pusty(Pole(TNazwyKoszt::kLokaliz2))) lok += "\r\n" + Pole(TNazwyKoszt::kLokaliz2);
    w.push_back({s.OpisLokaliz, lok});
    std::erase_if(w, [](const TWiersz& r) { return Pusty(r.Wartosc); });
    const int x = bezOpisow ? 2 : 132;
    const int szer = R.W() - 136 + (bezOpisow ? 130 : 0);
    int suma = 0;
    for (const TWiersz& r : w) {
        const int a = bezOpisow ? 0 : R.Tekst(r.Opis, 2, 2 + suma, 130, true, true);
        suma += std::max(a, R.Tekst(r.Wartosc, x, 2 + suma, szer, false, false));
    }
    return suma + 4;
}

int TRenderer::Strona(const std::string& opis, int pierwsze, bool zawszeDane) {
    std::vector<std::string> wartosci;
    if (Slepa() && !zawszeDane) wartosci.push_back(kKropki10);
    else
        for (int n = pierwsze; n < pierwsze + 3; ++n)
            if (!Pusty(Pole(n))) wartosci.push_back(Pole(n));
    const bool bezOpisu = Pusty(opis);
    const int lewa = bezOpisu ? 0 : R.Tekst(opis, 2, 2, 130, true, true);
    const int x = bezOpisu ? 2 : 134;
    const int szer = R.W() - 139 + (bezOpisu ? 130 : 0);
    int prawa = 0;
    for (const std::string& v : wartosci) prawa += R.Tekst(v, x, 2 + prawa, szer, false, false);
    return std::max(lewa, prawa) + 8;
}

int TRenderer::Poziomy() {
    const TPoziomyCen* p = PoziomyStrony(L);
    if (!p) return 8;
    const std::uint16_t m = static_cast<std::uint16_t>(L.WierszePoziomow & L.MaskaPoziomow());
    return RysujWierszePoziomow(WierszePoziomow(*p, m));
}

// The rows chosen for the block that have data, in their order: label and value.
std::vector<TWiersz> TRenderer::WierszePoziomow(const TPoziomyCen& poziomy, std::uint16_t m) {
    const recSzablon& s = L.Szablon();
    const TPoziomyCen* p = &poziomy;
    auto proc = [&](Extended x) { return Slepy(L.Wermat, FixStr1(x * 100), true) + " %"; };
    auto dlugi = [&](const std::string& t) { return Slepy(L.Wermat, t, false); };
    auto nazwa = [&](int n) { return dlugi(ZKoduWewn(p->getNazwa(n))); };
    auto narzut = [&](const TWermatNarzuty& n, Extended kwota, const std::string& etykieta) -> TWiersz {
        TWiersz w{etykieta, {}};
        if (kwota == 0) w.Opis += " " + OpisOdCzego(n.getOdCzego(), false);
        w.Wartosc = dlugi(kwota != 0 ? FixStr2(kwota) : " " + n.Opis());
        return w;
    };
    std::vector<TWiersz> w;
    if (m & 2) w.push_back({s.OpisPoziomCR, nazwa(7)});
    if (m & 4) w.push_back({s.OpisPoziomRO, nazwa(2)});
    if (m & 1) w.push_back({s.OpisStawkaR, dlugi(FixStr2(p->getStawka(TPoziomyCen::kStawkaR)))});
    if ((m & 8) && L.PoziomyT) w.push_back({s.OpisDoplR, proc(L.PoziomyT->getStawka(TPoziomyCen::kStawkaDopR))});
    auto listy = [&](std::uint16_t b1, std::uint16_t b2, const std::string& o1, const std::string& o2, int n1, int n2) {
        if ((m & b1) && (m & b2)) {
            w.push_back({o1, nazwa(n1)});
            w.push_back({o2, nazwa(n2)});
        } else if (m & (b1 | b2)) {
            w.push_back({o1, nazwa(m & b1 ? n1 : n2)});
        }
    };
    listy(16, 2048, s.OpisPoziomMA, s.OpisPoziomMA2, 10, 13);
    if (m & 32) w.push_back({s.OpisKz, proc(p->getStawka(TPoziomyCen::kStawkaKz))});
    listy(64, 4096, s.OpisPoziomSP, s.OpisPoziomSP2, 11, 14);
    if (m & 128) w.push_back(narzut(p->NarzutyKo(), p->KwotaKosztow, s.OpisKo));
    if (m & 256) w.push_back(narzut(p->NarzutyZysk(), p->KwotaZysku, s.OpisZysk));
    if (m & 512) {
        const Extended d = p->getStawka(TPoziomyCen::kStawkaDopl);
        std::string o = !p->OpisDoplaty.empty() ? ZKoduWewn(p->OpisDoplaty)
                                                : (d > 0   ? "dopłata "_cp
                                                   : d < 0 ? "opust "
                                                           : "dopłata / opust "_cp) +
                                                      OpisOdCzego(p->getOdCzegoDopl(3), false);
        w.push_back({o, proc(d)});
    }
    if (m & 1024)
        w.push_back(
            {s.OpisVAT, p->VATzwolniony ? std::string("zwolniony") : proc(p->getStawka(TPoziomyCen::kStawkaVAT))});
    return w;
}

// Labels with dotted leaders on the left, values from x 255 (from the left edge when no row
// has a label); returns the block's height.
int TRenderer::RysujWierszePoziomow(const std::vector<TWiersz>& w) {
    const bool bezOpisow = std::all_of(w.begin(), w.end(), [](const TWiersz& r) { return r.Opis.empty(); });
    const int minimum = R.Wysokosc("Ij", 1000, true, false);
    const int x = bezOpisow ? 2 : 255;
    int lewa = 0, prawa = 0;
    for (const TWiersz& r : w) {
        const int top = 2 + std::max(lewa, prawa);
        int a = 0;
        if (!bezOpisow && !r.Opis.empty()) {
            // The leader runs to x 250 under the label, which covers its start.
            const int komorka = std::max(1, R.SzerokoscTekstu(" .", true));
            const std::string kropki = [&] {
                std::string k;
                for (int i = 0; i < 240 / komorka; ++i) k += " .";
                return k;
            }();
            R.Tekst(kropki, 2, top + 2, 248, true, true, 1);
            const int szer = std::min(248, R.SzerokoscTekstu(r.Opis, true) + 2);
            R.Kanwa().UstawPioro({kBialy, 0});
            R.Kanwa().UstawPedzel({true, kBialy});
            R.Kanwa().Prostokat({2, top, 2 + szer, top + R.WysLinii(true)});
            a = R.Tekst(r.Opis, 2, top, 250, true, true, 0);
        }
        const int b = R.Tekst(r.Wartosc, x, top, R.W() - x, false, false);
        lewa = prawa = top - 2 + std::max({a, b, minimum});
    }
    return std::max(lewa, prawa) + 8;
}

int TRenderer::Data() {
    if (Pusty(B.Tekst))
        B.Tekst = L.Szablon().Przedmiar ? "Data opracowania przedmiaru: " : "Data opracowania kosztorysu: ";
    std::string v;
    if (L.Param) {
        if (L.Param->getOpcja(TParamWydruku::kOpcjaDataZmiana)) v = DataStr(L.Param->DataWydruku);
        else if (L.Param->getOpcja(TParamWydruku::kOpcjaDataJest)) v = DataStr(L.Param->getDataWydruku());
    }
    if (Slepa()) v = kKropki20;
    R.Tekst(B.Tekst, 2, 2, 200, true, true);
    R.Tekst(v, 204, 2, R.W() - 204, true, false);
    return std::max(R.WysLinii(true), R.WysLinii(false)) + 4;
}

int TRenderer::Wartosci() {
    const recSzablon& s = L.Szablon();
    const std::uint8_t m = static_cast<std::uint8_t>(L.WierszeWartosci & L.MaskaWartosci());
    const TWartosciKosztorys& w = L.Wermat->Wartosci();
    const Extended kwoty[3] = {w.WartoscKosztNetto, w.WartoscKosztBrutto, w.WartoscMatInw};
    const std::string* opisy[6] = {&s.OpisNetto,         &s.OpisSlownieNetto, &s.OpisBrutto,
                                   &s.OpisSlownieBrutto, &s.OpisMatInw,       &s.OpisSlownieMatInw};
    std::string liczby[3], slowa[3];
    int najszersza = 0;
    for (int i = 0; i < 3; ++i) {
        liczby[i] = Slepy(L.Wermat, NumStr2(kwoty[i]), false);
        slowa[i] = Slepy(L.Wermat, KwotaSlownie(kwoty[i]), false);
        najszersza = std::max(najszersza, R.SzerokoscTekstu(liczby[i], false));
    }
    int y = 0;
    for (int r = 0; r < 6; ++r) {
        if (!(m & (1 << r))) continue;
        const bool liczba = r % 2 == 0;
        const int kol = liczba ? 220 : 120;
        const int a = R.Tekst(*opisy[r], 2, y, kol, true, true);
        const int x = kol + 2;
        const int b = liczba ? R.Tekst(liczby[r / 2], x, y, std::min(najszersza, R.W() - x - 6), true, false, 1)
                             : R.Tekst(slowa[r / 2], x, y, R.W() - x - 6, false, false);
        y += std::max(a, b);
    }
    return y + 4;
}

int TRenderer::Podpis() {
    static constexpr std::string_view kWarianty[] = {"sporządził:"_cpv, "sprawdził:"_cpv, "zatwierdził:"_cpv,
                                                     "dyrektor:"};
    if (Pusty(B.Tekst)) {
        const int n = B.RodzajNowy - 100;
        const std::string etykieta = (n >= 0 && n < 4) ? std::string(kWarianty[n]) : std::string();
        for (const std::string& l : {etykieta, std::string(" "), kKropki29, std::string("(imię i nazwisko)"_cp),
                                     std::string(" "), kKropki29, std::string("(data)")})
            B.Tekst += l + "\r\n";
        B.RodzajNowy = 9;
    }
    return R.Tekst(B.Tekst, 0, 0, R.W(), false, false, 2) + 10;
}

int TRenderer::DwieLinie(const std::string& a, const std::string& b) {
    R.Tekst(a, 0, 0, 100, true, true, 2);
    R.Tekst(b, 0, R.WysLinii(true), 100, true, true, 2);
    return 2 * R.WysLinii(true) + 5;
}

std::shared_ptr<const TObraz> TRenderer::Rysuj(int& wys) {
    const recSzablon& s = L.Szablon();
    switch (B.Rodzaj) {
        case kBlokTekst:
        case kBlokKomentarz: wys = TekstBloku(); break;
        case kBlokTytul: wys = Tytul(); break;
        case kBlokNazwy: wys = Nazwy(); break;
        case kBlokZamaw: wys = Strona(s.OpisZamaw, TNazwyKoszt::kZamawNazwa1, s.DaneZamawSlepy); break;
        case kBlokWykon: wys = Strona(s.OpisWykon, TNazwyKoszt::kWykonNazwa1, false); break;
        case kBlokSporz: wys = Strona(s.OpisSporz, TNazwyKoszt::kSporzNazwa1, false); break;
        case kBlokPoziomy: wys = Poziomy(); break;
        case kBlokData: wys = Data(); break;
        case kBlokWartosci: wys = L.Wermat ? Wartosci() : 4; break;
        case kBlokPodpis: wys = Podpis(); break;
        case kBlokStempel: wys = DwieLinie("Lurax", AdresWWWProduktu); break;
        case kBlokTytulWydruku:
            wys = R.Tekst(Pusty(B.Tekst) ? L.TytulWydruku() : B.Tekst, 0, 0, R.W(), false, false, 2) + 5;
            break;
        case kBlokFirma: wys = Firma(); break;
        case kBlokKosztorysant: wys = Kosztorysant(); break;
        case kBlokMiejsce: return Miejsce(wys);
        case kBlokCPV: wys = Cpv(); break;
        default: wys = 0; break;
    }
    return R.Gotowy(wys);
}

int TRenderer::TekstBloku() {
    const std::string t = B.Rodzaj == kBlokKomentarz ? (L.Nazwy ? L.Nazwy->getKomentarz() : std::string())
                          : !B.TekstRtf.empty()      ? B.TekstRtf
                                                     : B.Tekst;
    int h = 0;
    // Texts typed before rich text was offered are plain.
    if (RysownikRtf() && t.starts_with("{\\rtf")) Rtf(t, h);
    else h = R.Tekst(t.empty() ? " " : t, 2, 2, R.W() - 4, false, false);
    return std::max(25, h + 4);
}

int TRenderer::Firma() {
    int n = 0;
    for (int t : {TParamWydruku::kNagFirmy1, TParamWydruku::kNagFirmy2}) {
        const std::string tekst = L.Param ? L.Param->getTekst(t) : std::string();
        if (Pusty(tekst)) continue;
        R.Tekst(ZKoduWewn(tekst), 0, n * R.WysLinii(false), R.W(), true, false, 2);
        ++n;
    }
    return R.WysLinii(false) * n + 2;
}

int TRenderer::Kosztorysant() {
    if (Pusty(B.Tekst)) B.Tekst = L.Szablon().Przedmiar ? "Przedmiar sporządził: "_cp : "Kosztorys sporządził: "_cp;
    const int a = R.Tekst(B.Tekst, 2, 0, 200, false, true);
    const std::string v = Slepa() ? kKropki20 : ZKoduWewn(KosztorysantWydruku(L.Param, L.Nazwy));
    return std::max(a, R.Tekst(v, 202, 0, R.W() - 202, false, false)) + 1;
}

// In a template, the place where the printout itself will go; drawn on a picture of its own.
std::shared_ptr<const TObraz> TRenderer::Miejsce(int& wys) {
    static constexpr std::string_view kNazwy[] = {
        "", "Tabeli elementów scalonych"_cpv, "Kalkulacji", "Przedmiaru", "Limitu", "Tabeli materiałów inwestora"_cpv};
    const std::string nazwa =
        L.TypSzablonu >= 0 && L.TypSzablonu <= 5 ? std::string(kNazwy[L.TypSzablonu]) : std::string();
    B.CzcionkaOpisu.Rozmiar = 20;
    B.CzcionkaOpisu.Styl = 1;
    B.CzcionkaOpisu.Kolor = 0xFF0000;
    B.CzcionkaOpisu.Wyrownanie = 2;
    TRysunek r(B, 800);
    r.Tekst(">>> Tu będzie wydruk "_cp + nazwa + " <<<", 0, 0, 800, true, true);
    wys = r.WysLinii(true) + 2;
    return r.Gotowy(wys);
}

int TRenderer::Cpv() {
    const std::string kod = L.Nazwy ? L.Nazwy->getCPVsymbol() : std::string();
    const std::string nazwa = L.Nazwy ? L.Nazwy->getCPVnazwa() : std::string();
    const int a = R.Tekst(B.Tekst, 2, 0, 45, false, true);
    const int b = R.Tekst(kod, 47, 0, 85, false, false);
    return std::max({a, b, R.Tekst(nazwa, 132, 0, R.W() - 132, false, false)}) + 1;
}

}  // namespace

void TBlokiDanych::RysujBlok(int i, bool doWydruku) {
    recBlok& b = Blok(i);
    if (b.Szerokosc == 0) b.Szerokosc = DomyslnaSzerokosc(b.Rodzaj);
    if (BrakDanych(b.Rodzaj)) {
        b.BrakDanychBloku = true;
        TRysunek r(b, b.Szerokosc);
        const std::string podmiot = Podmiot(b.Rodzaj);
        int h = 2;
        if (!doWydruku && !podmiot.empty()) {
            h = r.Tekst("Nie wprowadzono "_cp + podmiot + ".", 0, 0, b.Szerokosc, true, true, 2);
            h += r.Tekst("Blok zostanie pominięty przy drukowaniu."_cp, 0, h, b.Szerokosc, true, true, 2);
            // The editor draws the block a unit down and frames its last row: the second line's
            // letters keep clear of both.
            h += 3;
        } else {
            if (!doWydruku) h = 20;
            r.Kanwa().UstawPioro({kBialy, 0});
            r.Kanwa().UstawPedzel({true, kBialy});
            r.Kanwa().Prostokat({0, 0, b.Szerokosc, h});
        }
        b.Wysokosc = h;
        b.Obraz = r.Gotowy(h);
        return;
    }
    b.BrakDanychBloku = false;
    TRenderer rys(*this, b);
    int wys = 0;
    b.Obraz = rys.Rysuj(wys);
    b.Wysokosc = wys;
}

}  // namespace lurax
