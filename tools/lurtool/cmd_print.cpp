// lurtool print FILE [--element N]... [--type 0|1|2] [--blind] [--built-in-headers] --pdf OUT [--dump OUT] [--wyd OUT]
// lurtool print FILE.wyd --pdf OUT
// (--built-in-headers: the built-in heading blocks instead of the print templates)
//                    [--mode normal|reduced|booklet [--duplex] [--pages SET] [--bw] [--bitmap]]
//                    [--service URL --user NAME [--ca FILE]]
// Opens an estimate file read-only through the estimate manager, runs its print run over
// the enabled printout elements 1 to 11 (or only those named; the type and blind switches
// change the print parameters in memory only) and writes the pages as A4 sheets, each page inside
// the margins of the print parameters, into a PDF file. --dump also writes the layout dump
// of every element printed. With --service the basis words of items come from the
// catalogue list of the service (the password from LURAX_PASSWORD); without it every norm
// basis is the engine's default word. With --mode the pages go through the print dialog's
// loop into a PDF target instead: sheets of the mode (reduced and booklet landscape with two
// pages a side), duplex in two files (the second beside OUT with " (2)"), the page set,
// black and white and the bitmap bands; the loop's questions are answered yes. --wyd saves
// the run as one printout file the way the program's "save printout" does; a ".wyd" FILE is
// opened as a saved printout, laid out and written to the PDF.
// Without --dump and --wyd (which need the whole documents) each element is written while it
// is built and freed part by part, so an estimate of any size prints in bounded memory; so is
// --mode normal without --duplex and --pages.
#include "Command.h"
#include "print/WydrukiWermat.h"
#include "Session.h"

#include "catalogs/zbWyk.h"
#include "engine/ElementyWydruku.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/WermatMgr.h"
#include "platform/CodePage.h"
#include "engine/Wermat2_Ext.h"
#include "print/WydrukNaBiezaco.h"
#include "print/Wydruki.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "print/Zrzut.h"
#include "print/qt/DrukPdf.h"
#include "print/qt/DrukQt.h"
#include "print/WydrukiDrukuj.h"
#include "print/qt/CelDrukuQt.h"
#include "core/Prompter.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

struct TPrintArgs {
    std::string plik, pdf, zrzut, url, user, ca, wyd;
    std::vector<int> elementy;
    int typ = -1;
    bool slepy = false;
    // The print loop instead of plain A4 pages: mode 1 normal, 2 reduced, 3 booklet.
    int tryb = 0;
    bool duplex = false, bw = false, bitmapa = false;
    std::string strony;
};

// The tool answers the loop's questions itself: go on, turn the sheets, print the copy.
class TPotakiwacz final : public lurax::IPrompter {
public:
    int PokazOkienko(const std::string& caption, const std::string& text, int, int) override {
        std::string t = lurax::ToUtf8(text);
        std::erase(t, '\v');
        std::replace(t.begin(), t.end(), '\r', '\n');
        std::cerr << lurax::ToUtf8(caption) << ": " << t << '\n';
        return lurax::mrOk;
    }
};

// Installed for a run of the loop, removed after it.
struct TPotakiwaczWlaczony {
    TPotakiwacz potakiwacz;
    TPotakiwaczWlaczony() { lurax::SetPrompter(&potakiwacz); }
    ~TPotakiwaczWlaczony() { lurax::SetPrompter(nullptr); }
    TPotakiwaczWlaczony(const TPotakiwaczWlaczony&) = delete;
    TPotakiwaczWlaczony& operator=(const TPotakiwaczWlaczony&) = delete;
};

bool Parse(const lurtool::Args& args, TPrintArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool more = i + 1 < args.size();
        try {
            if (a == "--element" && more) out.elementy.push_back(std::stoi(args[++i]));
            else if (a == "--type" && more) out.typ = std::stoi(args[++i]);
            else if (a == "--blind") out.slepy = true;
            else if (a == "--built-in-headers") lurax::WydrukiBezEdycji = true;
            else if (a == "--mode" && more) {
                const std::string m = args[++i];
                out.tryb = m == "normal" ? 1 : m == "reduced" ? 2 : m == "booklet" ? 3 : -1;
                if (out.tryb < 0) return false;
            } else if (a == "--duplex") out.duplex = true;
            else if (a == "--bw") out.bw = true;
            else if (a == "--bitmap") out.bitmapa = true;
            else if (a == "--pages" && more) out.strony = args[++i];
            else if (a == "--pdf" && more) out.pdf = args[++i];
            else if (a == "--dump" && more) out.zrzut = args[++i];
            else if (a == "--wyd" && more) out.wyd = args[++i];
            else if (a == "--service" && more) out.url = args[++i];
            else if (a == "--user" && more) out.user = args[++i];
            else if (a == "--ca" && more) out.ca = args[++i];
            else if (out.plik.empty() && a.rfind("--", 0) != 0) out.plik = a;
            else return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    for (int e : out.elementy)
        if (e < 1 || e > lurax::TWermatMgr::kElementow) return false;
    if (out.typ > 2 || (!out.url.empty() && out.user.empty())) return false;
    if (out.tryb == 0 && (out.duplex || out.bw || out.bitmapa || !out.strony.empty())) return false;
    return !out.plik.empty() && (!out.pdf.empty() || !out.wyd.empty());
}

bool PlikWydruku(const std::string& plik) {
    return plik.size() > 4 && lurax::FromUtf8(plik.substr(plik.size() - 4)) == ".wyd";
}

lurax::TMarginesy Marginesy(const lurax::TParamWydruku& p) {
    lurax::TMarginesy m;
    m.Lewy = static_cast<float>(p.getParametr(lurax::TParamWydruku::kMargLewy));
    m.Prawy = static_cast<float>(p.getParametr(lurax::TParamWydruku::kMargPrawy));
    m.Gorny = static_cast<float>(p.getParametr(lurax::TParamWydruku::kMargGorny));
    m.Dolny = static_cast<float>(p.getParametr(lurax::TParamWydruku::kMargDolny));
    return m;
}

// A saved printout: laid out again and written with the default print margins.
int DrukujWyd(const TPrintArgs& a) {
    using namespace lurax;
    if (a.pdf.empty() || !a.wyd.empty()) throw std::runtime_error("a saved printout goes only to --pdf");
    TWydruk w;
    w.Wczytaj(a.plik);
    w.Paginuj();
    ZapiszPdfA4(a.pdf, w.Tekst().Strony(), Marginesy(DomyslneParamWydruku()), w.WczytanyPlikNazwa());
    return 0;
}

void UstawPetle(const TPrintArgs& a, lurax::TPetlaDruku& petla, const lurax::TMarginesy& m, const std::string& tytul) {
    petla.Opcje.Tryb = a.tryb;
    petla.Opcje.DwieStrony = a.duplex;
    petla.Opcje.Odwr = false;
    petla.Opcje.Kolor = !a.bw;
    petla.Opcje.NoEMF = a.bitmapa;
    petla.Marginesy = {static_cast<int>(m.Lewy), static_cast<int>(m.Gorny), static_cast<int>(m.Prawy),
                       static_cast<int>(m.Dolny)};
    petla.Tytul = tytul;
}

// The sheets as the print dialog makes them, into the PDF target.
void DrukujPetla(const TPrintArgs& a, const std::vector<std::shared_ptr<const lurax::TStronaWydruku>>& strony,
                 const lurax::TMarginesy& m, const std::string& tytul) {
    using namespace lurax;
    TCelPdf cel(a.pdf);
    TPetlaDruku petla(cel, strony);
    UstawPetle(a, petla, m, tytul);
    TPotakiwaczWlaczony potakiwacz;
    petla.Drukuj(false, a.strony.empty() ? "1-" + std::to_string(strony.size()) : a.strony);
    std::cout << ToUtf8(cel.Plik(1)) << '\n';
}

bool NaBiezaco(const TPrintArgs& a) {
    return a.zrzut.empty() && a.wyd.empty() && (a.tryb == 0 || (a.tryb == 1 && !a.duplex && a.strony.empty()));
}

void Opisz(const lurax::TWermatMgr& mgr, const std::vector<lurax::TElementNaBiezaco>& elementy) {
    const bool przedmiar = mgr.getWermat().getTrybPrzedmiar();
    for (const auto& e : elementy)
        std::cout << lurax::ToUtf8(lurax::OpisElementuWydruku(e.Element, e.Pierwsza, e.Stron, przedmiar)) << '\n';
}

// Each element built, laid out and written part by part.
void DrukujNaBiezaco(const TPrintArgs& a, lurax::TWermatMgr& mgr, const lurax::TMarginesy& m) {
    using namespace lurax;
    const std::string tytul = mgr.getWermat().getSymbol();
    if (a.tryb == 0) return Opisz(mgr, ZbudujPdfA4(a.pdf, mgr, m, tytul));
    std::vector<TElementNaBiezaco> elementy;
    TCelPdf cel(a.pdf);
    TPetlaDruku petla(cel, {});
    UstawPetle(a, petla, m, tytul);
    TPotakiwaczWlaczony potakiwacz;
    petla.DrukujNaBiezaco([&](const auto& strona) { elementy = lurax::DrukujNaBiezaco(mgr, strona); });
    Opisz(mgr, elementy);
    std::cout << ToUtf8(cel.Plik(1)) << '\n';
}

int Drukuj(const TPrintArgs& a, lurax::TZbWyk* wyk) {
    using namespace lurax;
    if (PlikWydruku(a.plik)) return DrukujWyd(a);
    TWermatMgr mgr;
    mgr.zbiorWyk = wyk;
    mgr.OtworzZPliku(a.plik);
    TWermat2& k = mgr.getWermat();
    TParamWydruku& p = k.ParamWydruku();
    if (!a.elementy.empty()) {
        std::uint16_t zakres = 0;
        for (int e : a.elementy) zakres |= ElementWyd(e);
        p.setZakres(zakres);
    }
    if (a.typ >= 0) p.KalkTypWydr = static_cast<std::uint8_t>(a.typ);
    if (a.slepy) p.setOpcja(TParamWydruku::kOpcjaSlepy, true);
    p.ZmienioneWyd = 4094;
    if (NaBiezaco(a)) {
        DrukujNaBiezaco(a, mgr, Marginesy(p));
        return 0;
    }
    mgr.Drukuj();

    std::vector<std::shared_ptr<const TStronaWydruku>> strony;
    std::string zrzut;
    for (int i = 0; i < mgr.WydrukiIlosc(); ++i) {
        IElementWydruku* el = mgr.Element(mgr.WydrukiRodzaj(i));
        TWydruk* w = el ? WydrukElementu(*el) : nullptr;
        if (!w) continue;
        const auto& s = w->Tekst().Strony();
        strony.insert(strony.end(), s.begin(), s.end());
        std::string opis;
        mgr.WydrukiOpis(i, opis);
        std::cout << ToUtf8(opis) << '\n';
        if (!a.zrzut.empty()) zrzut += "==== " + ToUtf8(opis) + "\n" + ZrzutUkladu(w->Tekst());
    }
    if (!a.wyd.empty()) mgr.WydrukiZapisz(a.wyd, 0xFFFF);
    const TMarginesy m = Marginesy(p);
    if (a.tryb > 0 && !a.pdf.empty()) {
        DrukujPetla(a, strony, m, k.getSymbol());
    } else if (!a.pdf.empty()) {
        ZapiszPdfA4(a.pdf, strony, m, k.getSymbol());
    }
    if (!a.zrzut.empty()) {
        std::ofstream out(a.zrzut, std::ios::binary | std::ios::trunc);
        out << zrzut;
        if (!out) throw std::runtime_error("cannot write " + a.zrzut);
    }
    return 0;
}

int Run(const lurtool::Args& args) {
    TPrintArgs a;
    if (!Parse(args, a)) {
        std::cerr
            << "usage: lurtool print FILE [--element N]... [--type 0|1|2] [--blind] [--built-in-headers] --pdf OUT "
               "[--dump OUT] [--wyd OUT]\n"
               "       lurtool print FILE.wyd --pdf OUT\n"
               "                        [--mode normal|reduced|booklet [--duplex] [--pages SET] [--bw] [--bitmap]]\n"
               "                        [--service URL --user NAME [--ca FILE]]\n";
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char nazwa[] = "lurtool";
    char* argv[] = {nazwa, nullptr};
    QGuiApplication app(argc, argv);
    lurax::InstalujDrukQt();
    lurax::InstalujFabrykeWydrukow();
    struct Sprzatanie {
        ~Sprzatanie() { lurax::OdinstalujDrukQt(); }
    } sprzatanie;
    auto praca = [&a](lurax::TZbWyk* wyk) {
        try {
            return Drukuj(a, wyk);
        } catch (const std::exception& e) {
            std::cerr << "lurtool print: " << lurax::ToUtf8(e.what()) << '\n';
            return 1;
        }
    };
    if (a.url.empty()) return praca(nullptr);
    return lurtool::WithSession({a.url, a.user, a.ca, false}, [&praca] {
        lurax::TZbWyk wyk;
        wyk.Open();
        return praca(&wyk);
    });
}

const lurtool::Registration reg{"print",
                                "FILE [--element N]... [--type 0|1|2] [--blind] [--built-in-headers] --pdf OUT [--dump "
                                "OUT] [--wyd OUT] [--mode normal|reduced|booklet "
                                "[--duplex] [--pages SET] [--bw] [--bitmap]] [--service URL --user NAME]",
                                &Run};

}  // namespace
