#include "print/Emf.h"

#include "print/CzytnikWydruku.h"
#include "print/Jednostki.h"
#include "print/LineDruk.h"

#include <cstdio>
#include <cstring>

namespace lurax {
namespace {

constexpr std::uint32_t kEmrHeader = 1, kEmrEof = 14;
constexpr std::uint32_t kSygnatura = 0x464D4520;  // " EMF"
constexpr std::size_t kNaglowek = 108;
constexpr std::size_t kMinNaglowek = 88;

std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class TPisarz {
public:
    std::string b;
    int rekordy = 0;
    void U(std::uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
    void I(std::int32_t v) { U(static_cast<std::uint32_t>(v)); }
    void Rekord(std::uint32_t typ, std::uint32_t rozmiar) {
        U(typ);
        U(rozmiar);
        ++rekordy;
    }
};

}  // namespace

std::string NazwaRekorduEmf(std::uint32_t typ) {
    static const char* const kNazwy[] = {
        "?", "EMR_HEADER", "EMR_POLYBEZIER", "EMR_POLYGON", "EMR_POLYLINE", "EMR_POLYBEZIERTO", "EMR_POLYLINETO",
        "EMR_POLYPOLYLINE", "EMR_POLYPOLYGON", "EMR_SETWINDOWEXTEX", "EMR_SETWINDOWORGEX", "EMR_SETVIEWPORTEXTEX",
        "EMR_SETVIEWPORTORGEX", "EMR_SETBRUSHORGEX", "EMR_EOF", "EMR_SETPIXELV", "EMR_SETMAPPERFLAGS",
        "EMR_SETMAPMODE", "EMR_SETBKMODE", "EMR_SETPOLYFILLMODE", "EMR_SETROP2", "EMR_SETSTRETCHBLTMODE",
        "EMR_SETTEXTALIGN", "EMR_SETCOLORADJUSTMENT", "EMR_SETTEXTCOLOR", "EMR_SETBKCOLOR", "EMR_OFFSETCLIPRGN",
        "EMR_MOVETOEX", "EMR_SETMETARGN", "EMR_EXCLUDECLIPRECT", "EMR_INTERSECTCLIPRECT", "EMR_SCALEVIEWPORTEXTEX",
        "EMR_SCALEWINDOWEXTEX", "EMR_SAVEDC", "EMR_RESTOREDC", "EMR_SETWORLDTRANSFORM", "EMR_MODIFYWORLDTRANSFORM",
        "EMR_SELECTOBJECT", "EMR_CREATEPEN", "EMR_CREATEBRUSHINDIRECT", "EMR_DELETEOBJECT", "EMR_ANGLEARC",
        "EMR_ELLIPSE", "EMR_RECTANGLE", "EMR_ROUNDRECT", "EMR_ARC", "EMR_CHORD", "EMR_PIE", "EMR_SELECTPALETTE",
        "EMR_CREATEPALETTE", "EMR_SETPALETTEENTRIES", "EMR_RESIZEPALETTE", "EMR_REALIZEPALETTE", "EMR_EXTFLOODFILL",
        "EMR_LINETO", "EMR_ARCTO", "EMR_POLYDRAW", "EMR_SETARCDIRECTION", "EMR_SETMITERLIMIT", "EMR_BEGINPATH",
        "EMR_ENDPATH", "EMR_CLOSEFIGURE", "EMR_FILLPATH", "EMR_STROKEANDFILLPATH", "EMR_STROKEPATH",
        "EMR_FLATTENPATH", "EMR_WIDENPATH", "EMR_SELECTCLIPPATH", "EMR_ABORTPATH", "?", "EMR_GDICOMMENT",
        "EMR_FILLRGN", "EMR_FRAMERGN", "EMR_INVERTRGN", "EMR_PAINTRGN", "EMR_EXTSELECTCLIPRGN", "EMR_BITBLT",
        "EMR_STRETCHBLT", "EMR_MASKBLT", "EMR_PLGBLT", "EMR_SETDIBITSTODEVICE", "EMR_STRETCHDIBITS",
        "EMR_EXTCREATEFONTINDIRECTW", "EMR_EXTTEXTOUTA", "EMR_EXTTEXTOUTW", "EMR_POLYBEZIER16", "EMR_POLYGON16",
        "EMR_POLYLINE16", "EMR_POLYBEZIERTO16", "EMR_POLYLINETO16", "EMR_POLYPOLYLINE16", "EMR_POLYPOLYGON16",
        "EMR_POLYDRAW16", "EMR_CREATEMONOBRUSH", "EMR_CREATEDIBPATTERNBRUSHPT", "EMR_EXTCREATEPEN",
        "EMR_POLYTEXTOUTA", "EMR_POLYTEXTOUTW"};
    return typ < std::size(kNazwy) ? kNazwy[typ] : "?";
}

bool SprawdzEmf(std::string_view b) {
    if (b.size() < kMinNaglowek || b.size() % 4 != 0) return false;
    const std::uint32_t rozmiar = U32(b, 4);
    if (U32(b, 0) != kEmrHeader || U32(b, 40) != kSygnatura || U32(b, 48) != b.size()) return false;
    if (rozmiar < kMinNaglowek || rozmiar > b.size() || rozmiar % 4 != 0) return false;
    std::size_t at = rozmiar;
    std::uint32_t typ = kEmrHeader;
    while (at < b.size()) {
        if (b.size() - at < 8) return false;
        typ = U32(b, at);
        const std::uint32_t n = U32(b, at + 4);
        if (n < 8 || n % 4 != 0 || n > b.size() - at) return false;
        at += n;
    }
    return typ == kEmrEof;
}

std::string CzytajBajtyEmf(TCzytnikWydruku& c) {
    c.Rekord(znacznik::kPole);
    std::string b = c.Bajty(kMinNaglowek);
    const std::uint32_t n = U32(b, 48);
    if (U32(b, 0) != kEmrHeader || U32(b, 40) != kSygnatura || n < kMinNaglowek) c.Blad();
    b += c.Bajty(static_cast<std::int64_t>(n) - static_cast<std::int64_t>(kMinNaglowek));
    if (!SprawdzEmf(b)) c.Blad();
    return b;
}

std::string ZapiszEmf(const TObraz& obraz) {
    TPisarz p;
    const int w = obraz.Szerokosc(), h = obraz.Wysokosc();
    p.Rekord(kEmrHeader, kNaglowek);
    p.I(0), p.I(0), p.I(w > 0 ? w - 1 : 0), p.I(h > 0 ? h - 1 : 0);  // bounds, device units
    const int fw = static_cast<int>(JednostkiNaMm(w) * 100), fh = static_cast<int>(JednostkiNaMm(h) * 100);
    p.I(0), p.I(0), p.I(fw), p.I(fh);                                   // frame, 0.01 mm
    p.U(kSygnatura);
    p.U(0x10000);
    p.U(0), p.U(0);                                                    // bytes and records, patched
    p.U(1);                                                            // handles: only the reserved one
    p.U(0), p.U(0), p.U(0);                                            // description, palette
    p.I(w > 0 ? w : 1), p.I(h > 0 ? h : 1);                            // device, pixels
    p.I(fw / 100 > 0 ? fw / 100 : 1), p.I(fh / 100 > 0 ? fh / 100 : 1);  // device, mm
    p.U(0), p.U(0), p.U(0);                                            // pixel format, OpenGL
    p.I(fw * 10), p.I(fh * 10);                                        // device, micrometres
    p.Rekord(kEmrEof, 20);
    p.U(0), p.U(16), p.U(20);
    const std::uint32_t bajty = static_cast<std::uint32_t>(p.b.size());
    const std::uint32_t rekordy = static_cast<std::uint32_t>(p.rekordy);
    std::memcpy(p.b.data() + 48, &bajty, 4);
    std::memcpy(p.b.data() + 52, &rekordy, 4);
    return p.b;
}

std::shared_ptr<TObraz> CzytajEmf(std::string_view b) {
    auto obraz = std::make_shared<TObraz>(static_cast<int>(U32(b, 16)) + 1, static_cast<int>(U32(b, 20)) + 1);
    std::size_t at = U32(b, 4);
    while (at + 8 <= b.size()) {
        const std::uint32_t typ = U32(b, at), n = U32(b, at + 4);
        if (typ != kEmrEof) {
            char msg[120];
            std::snprintf(msg, sizeof msg, "PlayEnhMetaFileRecord failed, EMFRType = %u (%s)", typ,
                          NazwaRekorduEmf(typ).c_str());
            DziennikDruku(msg);
        }
        at += n;
    }
    return obraz;
}

}  // namespace lurax
