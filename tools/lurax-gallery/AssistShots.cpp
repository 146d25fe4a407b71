// Shots of the assistant: a help page with its topic list, a tutorial page with the playback
// controls, a balloon at the play button, and a lesson beside its estimate window. The pages
// and the lesson's estimate come from the carried help archive.
#include "Shots.h"

#include "assistant/qt/uAssist.h"
#include "assistant/uAssistArchiwum.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "OknoKosztorysuGalerii.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclTypes.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

namespace lurax {
namespace {

TAssist* Asystent() {
    static QTemporaryDir dir;
    KatalogTmp = dir.path().toStdString() + "/";
    const QString ash = dir.path() + "/lur2006.ash";
    QFile::remove(ash);
    QFile::copy(QStringLiteral(":/lur/lur2006.ash"), ash);
    AssistUslugi().Archiwum = ash.toStdString();
    return TAssist::GetAssist();
}

QWidget* PomocShot() {
    TAssist* a = Asystent();
    a->PokazTemat("", "", true);
    return a;
}

QWidget* SzkolkaShot() {
    TAssist* a = Asystent();
    a->PokazTemat("Szkolka", "01.nowy", false);
    return a;
}

// The balloon is a window of its own: the shot puts it over the assistant where it stands.
QWidget* BalonShot() {
    TAssist* a = Asystent();
    a->PokazTemat("Szkolka", "01.nowy", false);
    a->move(40, 40);
    QApplication::processEvents();
    a->PokazInfo(a->BRunPlay, 0x008000, "zielony -> aktywny\rnajlepiej nie przeszkadzać"_cp, 4000, clWhite);
    QApplication::processEvents();
    QPixmap obraz(a->width(), a->height() + 60);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    p.drawPixmap(0, 0, a->grab());
    QWidget* balon = a->Balon();
    const QPoint gdzie = balon->pos() - a->pos();
    const QPixmap b = balon->grab();
    p.setClipRegion(balon->mask().translated(gdzie));
    p.drawPixmap(gdzie, b);
    p.end();
    delete a;
    auto* l = new QLabel;
    l->setPixmap(obraz);
    l->resize(obraz.size());
    return l;
}

// The third lesson after the user expanded the last position: the tutorial's estimate window
// (read from the lesson's file, offline) and the assistant at its bottom right.
QWidget* KosztorysShot() {
    TAssist* a = Asystent();
    a->PokazTemat("Szkolka", "04.naklady", false);
    const std::optional<std::string> plik = TAssistArchiwum(AssistUslugi().Archiwum).Czytaj("Szkolka\\03.pozycje.lur");
    auto* host = new TTestHost(QSize(1000, 680));
    auto* k = NoweOknoKosztorysu(host);
    k->SetMaximized(true);
    k->UstawSzkolke(true);
    k->Menedzer()->zbiorWyk = nullptr;
    k->Menedzer()->zbiorNorma = nullptr;
    host->show();
    if (plik) {
        TPamiecKontenera c;
        c.WriteBuffer(plik->data(), static_cast<int64_t>(plik->size()));
        c.SetPosition(0);
        k->Menedzer()->OtworzZeStrumienia(c);
        k->Elementy().edSym->SetText("123-45-678");
        k->UstawTryb(kTrybAktualizacja);
        k->show();
        QApplication::processEvents();
        // Opened, positions show collapsed; the user expanded the last one.
        TPozycjeRO& pozycje = k->Menedzer()->getWermat().getPozycje();
        for (int i = 1; i <= pozycje.GetCount(); ++i)
            k->Menedzer()->ZwinRozwin(*pozycje.GetItem(i), 0, i == pozycje.GetCount() ? 1 : -1);
        k->OdswiezStan();
        k->WybierzWiersz(
            k->Wiersze().ZnajdzWiersz(k->Elementy().grid->RowCount(), true, nullptr, Rodzaje({rwPozycja})));
        k->Elementy().grid->SetTopRow(0);
    }
    QApplication::processEvents();
    QPixmap obraz = host->grab();
    QPainter p(&obraz);
    // Over the grid's free rows, clear of the values panel and the hint bar.
    p.drawPixmap(obraz.width() - a->width() - 12, obraz.height() - a->height() - 64, a->grab());
    p.end();
    delete a;
    delete host;
    auto* l = new QLabel;
    l->setPixmap(obraz);
    l->resize(obraz.size());
    return l;
}

}  // namespace

std::vector<GalleryShot> AssistShots() {
    return {{"assist-pomoc", "assistant: a help page with its topic list", PomocShot},
            {"assist-szkolka", "assistant: a tutorial page with the playback controls", SzkolkaShot},
            {"assist-balon", "assistant: the balloon at the play button", BalonShot},
            {"assist-kosztorys", "assistant: a lesson beside the tutorial's estimate window", KosztorysShot}};
}

}  // namespace lurax
