// Shots of the assistant: a help page with its topic list, a tutorial page with the playback
// controls, and a balloon at the play button. The pages come from the carried help archive.
#include "Shots.h"

#include "assistant/qt/uAssist.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "ui/LurBtn.h"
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

}  // namespace

std::vector<GalleryShot> AssistShots() {
    return {{"assist-pomoc", "assistant: a help page with its topic list", PomocShot},
            {"assist-szkolka", "assistant: a tutorial page with the playback controls", SzkolkaShot},
            {"assist-balon", "assistant: the balloon at the play button", BalonShot}};
}

}  // namespace lurax
