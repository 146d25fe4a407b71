// The norm catalogue windows' shots, against a reference service of the gallery's own (its
// sample catalogue) started from the build tree and stopped when the gallery ends.
#include "Shots.h"

#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2_Domyslne.h"
#include "knr/qt/opisy/uKnrOpisy.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "knr/qt/opisy/uKnrOpisyTab.h"
#include "catalogs/zbOpis.h"
#include "knr/qt/uKnrNormy.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "platform/Process.h"
#include "ui/edit/LurEdit.h"
#include "testhost/TestHost.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/rtf/RWRichEdit.h"

#include <QTextCursor>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace lurax {

namespace {

// The service of the gallery: started on first use, stopped at exit.
class TSerwisGalerii {
public:
    // The client and its threads end first, while the service can still answer them, and then the
    // process is stopped. The folder goes last, since the service keeps its data there. After a
    // failed start only the folder is left to remove, and the error code keeps remove_all from
    // throwing out of the destructor.
    ~TSerwisGalerii() {
        if (pid_ > 0) {
            ZamknijKlienta();
            ShutdownHttpThreads();
            platform::EndProcess(pid_);
        }
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    // Starts the service on a port it picks itself, learns that port from a file, points the
    // client at it and signs in. Each step needs the one before it, so the first failure ends the
    // run with false.
    bool Uruchom() {
        if (pid_ > 0) return true;
        // The path is relative to the gallery's own binary, so the service must be built in the
        // neighbouring directory of the same build tree.
        const std::string exe =
            QDir(QCoreApplication::applicationDirPath()).filePath("../service/lurax-service").toStdString();
        std::string wzor = (std::filesystem::temp_directory_path() / "lurax-gallery-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, which is why it gets a mutable
        // buffer. folder_ is assigned only after success, so the destructor cannot remove a
        // directory that was not created here.
        if (!mkdtemp(wzor.data())) return false;
        folder_ = wzor;
        const std::string portFile = folder_ + "/port";
        if (platform::StartProcess({exe, "--port", "0", "--port-file", portFile, "--test", "--data", folder_ + "/data"},
                                   pid_) != 0)
            return false;
        int port = 0;
        // At most 500 tries with 10 ms pauses, about 5 seconds. A file that is missing or still
        // empty fails the read, which puts port back to 0 and leads to another try.
        for (int i = 0; i < 500 && port == 0; ++i) {
            std::ifstream in(portFile);
            if (!(in >> port)) port = 0;
            if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (port == 0) return false;
        // Keeps the account's data inside the temporary folder instead of the user's own data
        // directory. It is set before the client starts, because changing the environment is not
        // safe once other threads may read it.
        setenv("XDG_DATA_HOME", (folder_ + "/konto").c_str(), 1);
        // The address has to be known before the client starts and connects.
        TNetRequest::SetURL("http://127.0.0.1:" + std::to_string(port) + "/svc");
        UruchomKlienta();
        if (!Polacz(false)) return false;
        Zaloguj(*NetUser(), "Zbyszek", "hasło"_cp, false, true);
        UstawKatalogiKonta("Zbyszek");
        return true;
    }

private:
    // A value above 0 means a process was started; both Uruchom and the destructor test for that.
    pid_t pid_ = -1;
    std::string folder_;
};

// Stopped with the application object, while the client's threads still exist.
TSerwisGalerii& Serwis() {
    // A pointer rather than a static object, so that destruction follows the application's
    // destroyed signal and not the end of static lifetime. The first call therefore needs qApp to
    // exist. Resetting the pointer keeps a later call from using a deleted object.
    static TSerwisGalerii* s = nullptr;
    if (!s) {
        s = new TSerwisGalerii;
        QObject::connect(qApp, &QObject::destroyed, [] {
            delete s;
            s = nullptr;
        });
    }
    return *s;
}

// A host with a norms window showing a symbol; the list filled and the window active.
QWidget* OknoNorm(const std::string& symbol, bool ceny) {
    auto* host = new TTestHost(QSize(860, 600));
    if (!Serwis().Uruchom()) return host;
    // ceny does two things: it sets the default price levels and rates before the window is
    // created, and it is passed on to PokazSymbol with the symbol.
    if (ceny) {
        DomyslnePoziomyCenT().setSymbol(10, "MA241R");
        DomyslnePoziomyCenT().setSymbol(11, "SP241R");
        DomyslnePoziomyCenT().setSymbol(13, "MA241M");
        DomyslnePoziomyCenT().setStawka(TPoziomyCen::kStawkaR, 30);
        DomyslnePoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    }
    // With the list timers held, the rest of the list is read by the explicit DoczytajWszystko
    // below, so the picture does not depend on timing.
    TLadowaczListy::WstrzymajCzasomierze(true);
    auto* f = TLurForm::Create<TKnrNormy>(host);
    f->show();
    host->show();
    host->ActivateChild(f);
    // Waits until the window has left mode 0, but no longer than 5 seconds; after that the shot
    // goes on with whatever is there.
    QElapsedTimer t;
    t.start();
    while (f->Tryb() == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!symbol.empty()) f->PokazSymbol(symbol, ceny);
    f->DoczytajWszystko();
    // The grid to focus depends on the level reached: the norms grid at the level of norms, the
    // selection grid at any other.
    if (f->Tryb() == TZbNorm::kNormy) f->Elementy().gridNorma->setFocus();
    else f->Elementy().gridWybor->setFocus();
    f->UaktualnijWidok();
    QCoreApplication::processEvents();
    return host;
}

QWidget* KnrNormyShot() { return OknoNorm("0202-01-03-02-00", false); }
QWidget* KnrNormyCenyShot() { return OknoNorm("0202-01-03-01-00", true); }
QWidget* KnrNormyPoziomyShot() {
    QWidget* host = OknoNorm("0202-01-03-01-00", true);
    // OknoNorm returns only the host, so the window is looked up among its children. If the
    // service did not start there is none, and the loop does nothing.
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* f = dynamic_cast<TKnrNormy*>(w)) {
            // The price lists are set before the click that opens the panel. MA999X is the unknown
            // one, put there to show how such a list is marked.
            f->UstawCenniki("MA241R", "MA999X", "SP241R", "");
            f->btnCenyClick();
        }
    QCoreApplication::processEvents();
    return host;
}

// utworz must create, fill and show the form and return it non-null, because it is activated right
// away. It runs only when the service is up and the host is already visible.
template <class F>
QWidget* Okno(F utworz) {
    auto* host = new TTestHost(QSize(860, 600));
    if (!Serwis().Uruchom()) return host;
    host->show();
    TLurForm* f = utworz(host);
    host->ActivateChild(f);
    QCoreApplication::processEvents();
    return host;
}

QWidget* KnrOpisy2Shot() {
    return Okno([](TTestHost* host) {
        auto* f = TLurForm::Create<TKnrOpisy2>(host);
        // Nothing after show tells the form which table to load, so the catalogue, chapter and
        // table are set first.
        f->Kat = "0202", f->Roz = "01", f->Tab = "030";
        f->show();
        return f;
    });
}

QWidget* KnrOpisy2EdycjaShot() {
    QWidget* host = KnrOpisy2Shot();
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* f = dynamic_cast<TKnrOpisy2*>(w)) {
            // The text view is opened for editing before the cursor is moved. textCursor returns a
            // copy, so the moved cursor has to be set back to take effect.
            f->PokazTekst(true);
            QTextCursor c = f->edytor->textCursor();
            c.movePosition(QTextCursor::End);
            f->edytor->setTextCursor(c);
        }
    QCoreApplication::processEvents();
    return host;
}

QWidget* KnrOpisyTabShot() {
    return Okno([](TTestHost* host) {
        TTabelka t;
        t.UstawSymbol("0103");
        t.UstawTytul("Mury z cegły pełnej"_cp);
        // The texts below use rows and columns 0 to 2, so the added ones must exist before any
        // cell is filled.
        t.DodajKolumne(1), t.DodajKolumne(2), t.DodajWiersz(1), t.DodajWiersz(2);
        t.UstawTekst(0, 0, "Wyszczególnienie"_cp), t.UstawTekst(0, 1, "Grubość muru"_cp);
        // The header cell in column 1 spans two columns and so covers column 2, which is why row 0
        // gets no third text.
        t.UstawKolSpan(0, 1, 2);
        t.UstawTekst(1, 0, "a"), t.UstawTekst(1, 1, "01"), t.UstawTekst(1, 2, "02");
        t.UstawTekst(2, 0, "cegła"_cp), t.UstawTekst(2, 1, "12"), t.UstawTekst(2, 2, "25");
        t.UstawSzerokosc(0, 160);
        t.UstawWyrownanie(1, 2), t.UstawWyrownanie(2, 2);
        auto* f = TLurForm::Create<TKnrOpisyTab>(host);
        f->UstawTabele(t, 0, false);
        f->show();
        return f;
    });
}

QWidget* KnrOpisyShot() {
    return Okno([](TTestHost* host) {
        auto* f = TLurForm::Create<TKnrOpisy>(host);
        f->Kat = "0202", f->Roz = "01", f->Tab = "020";
        f->show();
        return f;
    });
}

}  // namespace

// Gives the other shot sources the same single instance, so they share one process and one data
// folder.
bool UruchomSerwisGalerii() { return Serwis().Uruchom(); }

std::vector<GalleryShot> KnrShots() {
    return {
        {"knrnormy", "norms window: the norms of a table under the catalogue, chapter and table names", KnrNormyShot},
        {"knrnormy-ceny", "norms window: the inputs of a norm priced, kinds coloured, totals per unit below",
         KnrNormyCenyShot},
        {"knrnormy-poziomy", "norms window: the price panel with the rates and price lists, an unknown list in red",
         KnrNormyPoziomyShot},
        {"knropisy2", "description editor: a table's works with its table drawn as a picture", KnrOpisy2Shot},
        {"knropisy2-edycja", "description editor while editing: styles, attributes, the ruler and a table line",
         KnrOpisy2EdycjaShot},
        {"knropisytab", "description table editor: a header with merged cells, a numbering row and values",
         KnrOpisyTabShot},
        {"knropisy", "list of works: the old plain text of a table", KnrOpisyShot},
    };
}

}  // namespace lurax
