/*
 * Prepares the settings file and the main window's rectangle at start-up and writes both back at
 * the end. Its functions share the one object returned by UstawieniaIni(): UstawPlikUstawien sets
 * its file name and fills it, and the closing functions read and change the same sections. At the
 * end ZapamietajPozycjeOkna has to run first, because ZapiszPozycjeOkna copies the "MainForm"
 * section to the registry and ZapiszPlikUstawien writes it to disk.
 */
#include "shell/uMainInit_Ustawienia.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "platform/CodePage.h"
#include "shell/UserRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace lurax {

namespace {

constexpr const char* kWartosciPozycji[] = {"Left", "Top", "Right", "Bottom"};

std::string Rozdzielczosc(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// Takes right and bottom as exclusive edges: (100, 50, 700, 500) is 600 wide and 450 high. QRect's
// constructor from two corners would make it one pixel larger each way.
QRect ZLTRB(int l, int t, int r, int b) { return QRect(QPoint(l, t), QSize(r - l, b - t)); }

// Copies the file's text through a temporary name, readable by the user only.
void KopiujPrywatnie(const std::string& from, const std::string& to) {
    std::error_code ec;
    const std::string tmp = to + ".tmp";
    std::filesystem::copy_file(from, tmp, std::filesystem::copy_options::overwrite_existing, ec);
    // A failed copy ends silently and leaves an existing target as it was.
    if (ec) return;
    ::chmod(tmp.c_str(), 0600);
    // The target name is replaced only after the text is complete and the mode is set, so no
    // half-written file appears under it.
    std::filesystem::rename(tmp, to, ec);
}

// Lets the registry position override the one in the file; without the key the section stays as
// loaded.
void WczytajRejestr(TMyIniSection& mainForm) {
    TUserRegistry reg;
    if (!reg.OpenKey(kKluczPozycji, false)) return;
    try {
        IniWriteStr(mainForm, "ScreenRes", reg.ReadString("ScreenRes"));
        for (const char* name : kWartosciPozycji) IniWriteInt(mainForm, name, reg.ReadInteger(name));
        // The key is deleted when a maximized window is saved, so its presence means a normal
        // window.
        IniWriteInt(mainForm, "Maximized", 0);
    } catch (const Exception&) {
        // Drops a half-read position; the empty "ScreenRes" then leads to the default rectangle.
        mainForm.clear();
    }
}

}  // namespace

// The match is exact and case-sensitive: "konwDOS" gives 3, an unknown text 0.
int TrybInstalacji(const std::string& text) {
    static constexpr const char* kTryby[] = {"pelna", "skroc", "konwDOS", "konw2000", "konw2001"};
    for (int i = 0; i < 5; ++i)
        if (text == kTryby[i]) return i + 1;
    return 0;
}

// The order counts: a file in the second folder replaces one of the same name from the first.
std::vector<std::string> ZrodlaZasobow() { return {":/lur", KatalogExe + "../share/lurax/lur"}; }

void RozpakujZasoby(const std::vector<std::string>& zrodla) {
    try {
        if (!QDir().mkpath(QString::fromStdString(KatalogBibliotek)))
            throw Exception("Cannot create folder " + FromUtf8(KatalogBibliotek));
        for (const std::string& zrodlo : zrodla) {
            const QString folder = QString::fromStdString(zrodlo);
            if (!QDir(folder).exists()) continue;
            QDirIterator it(folder, QDir::Files);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = QString::fromStdString(KatalogBibliotek) + it.fileName();
                // QFile::copy refuses to overwrite, so the file of an earlier run must go first.
                QFile::remove(target);
                if (!QFile::copy(file, target)) throw Exception("Cannot create file " + FromUtf8(target.toStdString()));
                // Files copied out of Qt resources arrive read-only.
                QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            }
        }
    } catch (const Exception& e) {
        throw EBladUruchomienia("Nie można wypakować plików DLL !\r\""_cp + e.Message() + "\"");
    }
}

QRect DomyslnyProstokat(const QRect& area, bool trybInstalacji) {
    const int w = area.width(), h = area.height();
    int l = area.left(), t = area.top(), r = area.left() + w, b = area.top() + h;
    if (trybInstalacji) {
        // Both offsets are zero or negative on a large area. For 1920x1040 at the origin dx is
        // -570 and dy -220, giving 570..1350 by 220..820, a centred 780x600. An area lower than
        // 600 keeps its full height.
        const int dx = (780 - w) / 2, dy = std::min(0, 600 - h) / 2;
        return ZLTRB(l - dx, t - dy, r + dx, b + dy);
    }
    if (w <= 800) return ZLTRB(100, 50, 700, 500);
    if (w <= 1024) return ZLTRB(100, 50, 900, 600);
    // A width of 1920 gives dx -448, so a 1024-wide column from 448 to 1472.
    const int dx = (1024 - w) / 2;
    return ZLTRB(l - dx, t + 10, r + dx, b - 10);
}

TUstawieniaOkna UstawPlikUstawien(const QRect& workArea, const QSize& screen) {
    TUstawieniaOkna o;
    try {
        TMyIniFile& ini = UstawieniaIni();
        ini.FileName = KatalogTmp + kPlikUstawien;
        // The copy kept at the last end serves until the server's copy arrives.
        const std::string kopia = KatalogKonfiguracji() + kPlikUstawien;
        std::error_code ec;
        if (!std::filesystem::exists(ini.FileName, ec) && std::filesystem::exists(kopia, ec))
            KopiujPrywatnie(kopia, ini.FileName);
        ini.Load();
        WczytajRejestr(ini.Section("MainForm"));
        ini.Save();
        ini.Load();

        o.TrybInst = TrybInstalacji(IniReadStr(ini.Section("Instalacja"), "TrybInst", ""));
        o.Rect = DomyslnyProstokat(workArea, o.TrybInst != 0);
        o.Maximized = o.TrybInst == 0;
        const TMyIniSection& mf = ini.Section("MainForm");
        // A position saved on another screen size is ignored, as it could lie outside the present
        // one.
        if (o.TrybInst == 0 && IniReadStr(mf, "ScreenRes", "") == Rozdzielczosc(screen)) {
            const QRect d = o.Rect;
            o.Rect =
                ZLTRB(IniReadInt(mf, "Left", d.left()), IniReadInt(mf, "Top", d.top()),
                      IniReadInt(mf, "Right", d.left() + d.width()), IniReadInt(mf, "Bottom", d.top() + d.height()));
            o.Maximized = IniReadBool(mf, "Maximized", o.Maximized);
        }
        const TMyIniSection& ps = ini.Section("ParametrySystemu");
        o.Animacje = IniReadBool(ps, "Animacje", true);
        o.ObrazekMenu = IniReadBool(ps, "ObrazekMenu", true);
    } catch (const EAbort&) {
        // An abort passes on unchanged; other errors get the start-up message.
        throw;
    } catch (const Exception& e) {
        throw EBladUruchomienia("Podczas wczytywania ustawień z pliku INI wystąpił błąd:\r"_cp + e.Message());
    }
    return o;
}

void ZapamietajPozycjeOkna(const QRect& normal, bool maximized, const QSize& screen) {
    TMyIniSection& mf = UstawieniaIni().Section("MainForm");
    IniWriteStr(mf, "ScreenRes", Rozdzielczosc(screen));
    IniWriteInt(mf, "Left", normal.left());
    IniWriteInt(mf, "Top", normal.top());
    // Stored as an exclusive edge, the way ZLTRB reads it back: left 100 and width 600 give 700.
    IniWriteInt(mf, "Right", normal.left() + normal.width());
    IniWriteInt(mf, "Bottom", normal.top() + normal.height());
    IniWriteBool(mf, "Maximized", maximized);
}

void ZapiszPozycjeOkna(bool maximized) {
    TUserRegistry reg;
    if (maximized) {
        reg.DeleteKey(kKluczPozycji);
        return;
    }
    if (!reg.OpenKey(kKluczPozycji, true)) return;
    const TMyIniSection& mf = UstawieniaIni().Section("MainForm");
    reg.WriteString("ScreenRes", IniReadStr(mf, "ScreenRes", ""));
    for (const char* name : kWartosciPozycji) reg.WriteInteger(name, IniReadInt(mf, name, 0));
}

void ZapiszPlikUstawien() {
    TMyIniFile& ini = UstawieniaIni();
    ini.Save();
    ::chmod(ini.FileName.c_str(), 0600);
    // The copy is taken from the disk, so it must follow Save; if it fails, no error is raised.
    KopiujPrywatnie(ini.FileName, KatalogKonfiguracji() + kPlikUstawien);
}

}  // namespace lurax
