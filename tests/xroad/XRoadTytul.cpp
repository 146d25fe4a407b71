#include "XRoadTytul.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace lurax::test {
namespace {

// Openbox leaves this much of its label free beside the title: a title needing more room is
// shortened. Measured on the harness's openbox, theme and font: a title 289.6 pixels wide
// shows whole in a label of 298 pixels and is shortened in one of 296.
constexpr int kMarginesEtykiety = 8;

std::string BezKonca(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The label of the frame around `okno`: the widest grandchild of the frame outside the
// window itself that is as tall as text (the frame's edges are a few pixels thin).
int SzerokoscEtykiety(TXRoad& x, const std::string& okno) {
    const std::string info = x.NarzedzieX("xwininfo", {"-tree", "-id", okno});
    const size_t p = info.find("Parent window id: ");
    if (p == std::string::npos) return -1;
    const std::string ramka = info.substr(p + 18, info.find(' ', p + 18) - p - 18);
    std::istringstream drzewo(x.NarzedzieX("xwininfo", {"-tree", "-id", ramka}));
    unsigned long klient = std::stoul(okno), rodzic = 0, id = 0;
    int najszersza = -1;
    for (std::string linia; std::getline(drzewo, linia);) {
        const size_t wciecie = linia.find_first_not_of(' ');
        if (wciecie == std::string::npos || linia.compare(wciecie, 2, "0x") != 0) continue;
        id = std::stoul(linia.substr(wciecie), nullptr, 16);
        int w = 0, h = 0;
        const size_t g = linia.find(")  ");
        if (g == std::string::npos || std::sscanf(linia.c_str() + g + 3, "%dx%d", &w, &h) != 2) continue;
        if (wciecie == 5) rodzic = id;
        else if (wciecie == 8 && rodzic != klient && h >= 8) najszersza = std::max(najszersza, w);
    }
    return najszersza;
}

double RozdzielczoscX(TXRoad& x) {
    const std::string d = x.NarzedzieX("xdpyinfo", {});
    const size_t p = d.find("resolution:");
    double dpi = 0;
    return p != std::string::npos && std::sscanf(d.c_str() + p + 11, " %lfx", &dpi) == 1 ? dpi : 96.0;
}

// The title's width as openbox draws it: unhinted, at the X server's resolution.
double SzerokoscTytulu(const QString& tytul, double dpi) {
    QFont f(QStringLiteral("Sans"));
    f.setBold(true);
    QRawFont r = QRawFont::fromFont(f);
    r.setPixelSize(8.0 * dpi / 72.0);
    double w = 0;
    for (const QPointF& a : r.advancesForGlyphIndexes(r.glyphIndexesForString(tytul))) w += a.x();
    return w;
}

}  // namespace

::testing::AssertionResult TytulAktywnegoCaly(TXRoad& x) {
    const std::string okno = BezKonca(x.NarzedzieX("xdotool", {"getactivewindow"}));
    if (okno.empty()) return ::testing::AssertionFailure() << "no active window (xdotool)";
    const std::string tytul = BezKonca(x.NarzedzieX("xdotool", {"getwindowname", okno}));
    const int etykieta = SzerokoscEtykiety(x, okno);
    if (etykieta < 0) return ::testing::AssertionFailure() << "no window manager's frame around \"" << tytul << "\"";
    const int potrzeba =
        int(std::ceil(SzerokoscTytulu(QString::fromStdString(tytul), RozdzielczoscX(x)))) + kMarginesEtykiety;
    if (etykieta >= potrzeba) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << tytul << "\" needs " << potrzeba << " pixels of its label, has "
                                         << etykieta;
}

}  // namespace lurax::test
