// The archive window on its two tabs, over folders of the gallery's own: three data-set
// archives with their descriptions, and zipped estimates of two buildings in the tree.
#include "Shots.h"

#include "archive/qt/uInstArch.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/WermatMgr_Uslugi.h"
#include "engine/net/PlikLuz.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/ListaRysowana.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace lurax {

namespace {

// The gallery's own folder, removed with everything in it when the gallery ends.
struct TFolderGalerii {
    std::string f;
    TFolderGalerii() {
        std::string wzor = (fs::temp_directory_path() / "lurax-gallery-arch-XXXXXX").string();
        if (!mkdtemp(wzor.data())) throw std::runtime_error("no temporary folder");
        f = wzor + "/";
    }
    ~TFolderGalerii() {
        std::error_code ec;
        fs::remove_all(f, ec);
    }
};

std::string Folder() {
    static const TFolderGalerii folder;
    return folder.f;
}

TMiejscaArchiwum Miejsca() {
    const std::string f = Folder();
    TMiejscaArchiwum m;
    m.KatalogZbiorow = f + "ARCHIWUM/";
    m.KatalogKosztorysow = f + "ARCHIWUM/KAL1/";
    m.KatalogTmp = f;
    m.KatalogDanych = f;
    m.Foldery = [f] {
        archiwum::TFoldery t;
        t.archiwum = f + "ARCHIWUM/";
        t.rodzaje = {f + "CEN/", f + "KNR/", f + "KART/", f + "KART/"};
        return t;
    };
    return m;
}

void Tabela(const std::string& plik) {
    fs::create_directories(fs::path(plik).parent_path());
    std::ofstream(plik) << "tabela";
}

TInstArch* Okno(TTestHost* host, bool kosztorysy) {
    auto* w = TLurForm::Create<TInstArch>(host, Miejsca());
    if (kosztorysy) w->PokazKosztorysy();
    else w->show();
    host->show();
    QApplication::processEvents();
    return w;
}

void Archiwa() {
    static bool zrobione = false;
    if (zrobione) return;
    zrobione = true;
    const std::string f = Folder();
    for (const char* t :
         {"CEN/MATER.DBF", "CEN/MA0001.DBF", "CEN/RO0002.DBF", "KNR/NORMA.DBF", "KNR/NORMA.DBT", "KART/KART1.DBF"})
        Tabela(f + t);
    const TMiejscaArchiwum m = Miejsca();
    fs::create_directories(m.KatalogZbiorow);
    const std::string opisy[] = {"utworzone ręcznie 02-03-2024 08:15"_cp, "przed aktualizacją cen materiałów"_cp,
                                 "po wprowadzeniu nowych norm i stawek robocizny na drugi kwartał"_cp};
    int n = 0;
    for (const std::string& o : opisy) {
        const std::string plik = archiwum::NastepnaNazwa(m.KatalogZbiorow);
        archiwum::UtworzArchiwum(plik, archiwum::KomentarzArchiwum(o), m.Foldery());
        fs::last_write_time(plik, fs::file_time_type::clock::now() - std::chrono::hours(24 * (3 - n++)));
    }
}

QWidget* ZbioryShot() {
    Archiwa();
    auto* host = new TTestHost(QSize(700, 420));
    TInstArch* w = Okno(host, false);
    w->rbZbiory2->click();
    return host;
}

QWidget* WyborShot() {
    Archiwa();
    auto* host = new TTestHost(QSize(700, 420));
    TInstArch* w = Okno(host, false);
    w->rbZbiory3->click();
    w->btnZbWybierzClick();
    w->lbZbWybor1->item(1)->setCheckState(Qt::Checked);
    return host;
}

void Kosztorys(const std::string& katalog, const std::string& symbol, const char* budowa, const char* obiekt,
               const char* roboty) {
    TWermat2 k(symbol);
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, budowa);
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, obiekt);
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, roboty);
    const std::string lur = katalog + symbol + ".LUR";
    k.ZapiszDoPliku(lur);
    SpakujPlikLuz(lur, katalog + symbol + ".LUZ");
    fs::remove(lur);
}

QWidget* KosztorysyShot() {
    const TMiejscaArchiwum m = Miejsca();
    fs::create_directories(m.KatalogKosztorysow);
    Kosztorys(m.KatalogKosztorysow, "SZK01001", "Szkola podstawowa nr 3", "Budynek glowny", "Roboty ziemne");
    Kosztorys(m.KatalogKosztorysow, "SZK01002", "Szkola podstawowa nr 3", "Budynek glowny", "Roboty betonowe");
    Kosztorys(m.KatalogKosztorysow, "SZK02001", "Szkola podstawowa nr 3", "Sala gimnastyczna", "Pokrycie dachu");
    Kosztorys(m.KatalogKosztorysow, "URZ01001", "Urzad gminy", "Budynek administracyjny", "Instalacje elektryczne");
    // The tree's reader unpacks the estimates as the program does.
    RozpakujLuz = [](const std::string& plik, std::string& nazwa) { return RozpakujPlikLuz(plik, nazwa); };
    auto* host = new TTestHost(QSize(700, 420));
    TInstArch* w = Okno(host, true);
    // The names arrive from the tree's reader thread.
    QElapsedTimer t;
    t.start();
    auto wczytane = [w] {
        bool wszystkie = true;
        w->kosTree->Dane().Dla([&](TKTElement* e) { wszystkie = wszystkie && e->Wezel->Zaladowany(); });
        return wszystkie;
    };
    while (!wczytane() && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    TKosTreeDane& d = w->kosTree->Dane();
    d.UstawZaznaczenie(d.ZnajdzSymbol("SZK01002"), true);
    d.Wybierz(d.ZnajdzSymbol("SZK02001"));
    w->kosTree->viewport()->update();
    return host;
}

}  // namespace

std::vector<GalleryShot> InstArchShots() {
    return {
        {"instarch-zbiory", "archive window, data sets: three archives, the newest selected with its description",
         ZbioryShot},
        {"instarch-wybor",
         "archive window, data sets: the individual choice of the newest archive's tables, one checked", WyborShot},
        {"instarch-kosztorysy", "archive window, estimates: the archived estimates of two buildings, one marked",
         KosztorysyShot},
    };
}

}  // namespace lurax
