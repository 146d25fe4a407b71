// Writes the pictures the printout-picture reader is tested against, recorded through an
// outside metafile library so that the records are laid out by someone else's writer.
// Usage: emf_fixture_writer OUTPUT_FOLDER
#include <libEMF/emf.h>

#include <cstdio>
#include <string>

namespace {

HDC Nowy(const std::string& plik, FILE*& fp) {
    fp = std::fopen(plik.c_str(), "wb");
    if (!fp) return 0;
    // Frame in 0.01 mm: 50 x 30 mm.
    RECT rama{0, 0, 5000, 3000};
    return CreateEnhMetaFileWithFILEA(0, fp, &rama, "lurax\0fixture\0");
}

void Zamknij(HDC dc, FILE* fp) {
    DeleteEnhMetaFile(CloseEnhMetaFileWithFILE(dc));
    std::fclose(fp);
}

// Text in an 8-bit and a wide run, a pen line, a filled rectangle and a polygon.
bool TekstIKsztalty(const std::string& folder) {
    FILE* fp;
    HDC dc = Nowy(folder + "/text-shapes.emf", fp);
    if (!dc) return false;
    HFONT f = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ stary = SelectObject(dc, f);
    SetTextColor(dc, RGB(0xFF, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    const char a[] = "Kosztorys \xB3\xF3\xBF";  // "łóż" in cp1250
    ExtTextOutA(dc, 10, 40, 0, nullptr, a, sizeof a - 1, nullptr);
    const WCHAR w[] = {'R', 'a', 'z', 'e', 'm', 0x0105};
    ExtTextOutW(dc, 10, 80, 0, nullptr, w, 6, nullptr);
    SelectObject(dc, stary);
    DeleteObject(f);
    HPEN p = CreatePen(PS_SOLID, 3, RGB(0, 0, 0xFF));
    SelectObject(dc, p);
    MoveToEx(dc, 5, 100, nullptr);
    LineTo(dc, 150, 100);
    HBRUSH b = CreateSolidBrush(RGB(0, 0x80, 0));
    SelectObject(dc, b);
    Rectangle(dc, 20, 110, 60, 140);
    POINT t[] = {{100, 110}, {140, 110}, {120, 140}};
    Polygon(dc, t, 3);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(p);
    DeleteObject(b);
    Zamknij(dc, fp);
    return true;
}

// Logical units twice the device's (anisotropic window and viewport), then a world
// transform shifting by (100, 0) inside a saved state.
bool Przeksztalcenia(const std::string& folder) {
    FILE* fp;
    HDC dc = Nowy(folder + "/transforms.emf", fp);
    if (!dc) return false;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 200, 200, nullptr);
    SetViewportExtEx(dc, 100, 100, nullptr);
    Rectangle(dc, 0, 0, 40, 20);
    SaveDC(dc);
    XFORM x{1, 0, 0, 1, 100, 0};
    SetWorldTransform(dc, &x);
    Rectangle(dc, 0, 0, 40, 20);
    RestoreDC(dc, -1);
    Rectangle(dc, 0, 40, 40, 60);
    Zamknij(dc, fp);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    return TekstIKsztalty(folder) && Przeksztalcenia(folder) ? 0 : 1;
}
