/*
 * Ties the program to its file kinds by writing plain files under the user's data and
 * configuration folders. MiejscaSkojarzen gathers the folders, the program's path and its options;
 * that record is then handed to the functions that write, ask or refresh. UstawSkojarzenia builds
 * the entry, icon and MIME package as text, then edits mimeapps.list in memory through
 * TListaAplikacji and writes it back whole. The desktop's cache tools run last, because they read
 * the files just written. WpiszDoMenuPulpitu takes the same path without touching the defaults.
 */
#include "shell/Skojarzenia.h"

#include "core/CommandLine.h"
#include "core/CpLiteral.h"
#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/XdgDirs.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace lurax {

namespace fs = std::filesystem;

namespace {

const std::string kSekcjaDomyslnych = "[Default Applications]";

// A file that does not exist reads as an empty text, so a user without mimeapps.list needs no case
// of their own.
std::string CzytajTresc(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written to a temporary name beside the file, flushed and renamed: the user's mimeapps.list
// holds other programs' defaults and must never be left half written.
bool ZapiszTresc(const fs::path& p, const std::string& tresc) {
    std::error_code ec;
    // The error is not looked at here: a folder that could not be made shows as a failed open
    // below.
    fs::create_directories(p.parent_path(), ec);
    const fs::path tmp = p.string() + ".tmp-lurax";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << tresc;
        out.flush();
        if (!out) return false;
    }
    // Both names lie in one folder, hence on one file system, so the rename replaces the old file
    // in a single step. The stream is closed by then, as its block has ended.
    fs::rename(tmp, p, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

// A case-insensitive glob: "*.[lL][uU][rR]".
std::string GlobBezWielkosci(const std::string& rozszerzenie) {
    std::string g = "*.";
    // Skips the leading dot, which the "*." already supplies; an empty extension would make substr
    // throw. The casts matter because tolower and toupper are undefined for a negative char.
    for (char c : rozszerzenie.substr(1)) {
        g += '[';
        g += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        g += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        g += ']';
    }
    return g;
}

// Quotation marks pass unchanged, so the result fits between tags but not inside an attribute.
std::string XmlTekst(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string PakietMime() {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const TTypSkojarzenia& t : TypySkojarzen()) {
        x += "  <mime-type type=\"" + std::string(t.Mime) + "\">\n";
        // The description is cp1250 while the package declares UTF-8, so it is converted before it
        // is escaped.
        x += "    <comment>" + XmlTekst(ToUtf8(t.Opis)) + "</comment>\n";
        x += "    <glob pattern=\"" + GlobBezWielkosci(t.Rozszerzenie) + "\"/>\n";
        x += "  </mime-type>\n";
    }
    return x + "</mime-info>\n";
}

// One quoted argument of the Exec key: inside the quotes four characters take a backslash,
// and the value's own string escapes come first, so a backslash is written four times; a
// "%" would be a field code.
std::string CytujExec(const std::string& arg) {
    std::string out = "\"";
    for (char c : arg) {
        if (c == '\\') out += "\\\\\\\\";
        else if (c == '"' || c == '`' || c == '$') out += std::string("\\") + c;
        else if (c == '%') out += "%%";
        else out += c;
    }
    return out + "\"";
}

std::string WpisPulpitu(const std::string& program, const std::vector<std::string>& opcje) {
    std::string typy;
    for (const TTypSkojarzenia& t : TypySkojarzen()) typy += std::string(t.Mime) + ";";
    // The field code %f stays outside the quotes, or the desktop would not put the file there.
    // With the program /opt/lurax and the option a=b the line is: "/opt/lurax" %f "a=b".
    std::string exec = CytujExec(program) + " %f";
    for (const std::string& o : opcje) exec += " " + CytujExec(o);
    // MimeType lists all the kinds, whichever are checked: it says what the program can open,
    // while the default is chosen in mimeapps.list alone.
    return "[Desktop Entry]\nType=Application\nName=e-LURAX - kosztorysowanie\n"
           "Comment=Kosztorysy budowlane\nExec=" +
           exec +
           "\nIcon=lurax\nTerminal=false\n"
           "MimeType=" +
           typy + "\nCategories=Office;\n";
}

// The program's icon: a sheet of an estimate under a roof, drawn for any size.
constexpr const char* kIkona =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
    "  <rect x=\"4\" y=\"4\" width=\"56\" height=\"56\" rx=\"8\" fill=\"#1f4e79\"/>\n"
    "  <path d=\"M10 30 L32 12 L54 30 Z\" fill=\"#f2b632\"/>\n"
    "  <rect x=\"16\" y=\"30\" width=\"32\" height=\"24\" fill=\"#ffffff\"/>\n"
    "  <path d=\"M20 36 H44 M20 42 H44 M20 48 H36\" stroke=\"#1f4e79\" stroke-width=\"2.5\"/>\n"
    "</svg>\n";

// The file's base name must stay equal to the entry's Icon value, "lurax", by which the desktop
// looks it up in the hicolor theme.
fs::path PlikIkony(const TMiejscaSkojarzen& m) { return fs::path(m.Dane) / "icons/hicolor/scalable/apps/lurax.svg"; }

// The lines of mimeapps.list, with the defaults' section found (added when missing).
struct TListaAplikacji {
    std::vector<std::string> linie;
    std::size_t sekcja = 0, koniec = 0;  // header line and one past the section's last line

    explicit TListaAplikacji(const std::string& tresc) {
        std::istringstream in(tresc);
        for (std::string l; std::getline(in, l);) linie.push_back(l);
        // One past the last line stands for "not found"; if the header is then appended, this same
        // number is its index.
        sekcja = linie.size();
        for (std::size_t i = 0; i < linie.size(); ++i)
            if (linie[i] == kSekcjaDomyslnych) sekcja = i;
        if (sekcja == linie.size()) linie.push_back(kSekcjaDomyslnych);
        koniec = sekcja + 1;
        while (koniec < linie.size() && (linie[koniec].empty() || linie[koniec][0] != '[')) ++koniec;
    }
    // The "=" belongs to the test, so a type that merely begins another type's name does not match
    // it.
    std::size_t Klucz(const std::string& mime) const {
        for (std::size_t i = sekcja + 1; i < koniec; ++i)
            if (linie[i].rfind(mime + "=", 0) == 0) return i;
        return std::string::npos;
    }
    // The first name in the list is the default. Without a ";" find gives npos and the whole value
    // is returned.
    std::string Pierwszy(const std::string& mime) const {
        const std::size_t i = Klucz(mime);
        if (i == std::string::npos) return {};
        const std::string v = linie[i].substr(mime.size() + 1);
        return v.substr(0, v.find(';'));
    }
    // The kind's list without our entry.
    std::string Inne(std::size_t i, const std::string& mime) const {
        // Empty pieces are dropped and the order is kept: "a.desktop;lurax.desktop;;b.desktop"
        // gives "a.desktop;b.desktop;".
        std::string reszta;
        std::istringstream in(linie[i].substr(mime.size() + 1));
        for (std::string w; std::getline(in, w, ';');)
            if (!w.empty() && w != kWpisPulpitu) reszta += w + ";";
        return reszta;
    }
    void Ustaw(const std::string& mime) {
        if (const std::size_t i = Klucz(mime); i != std::string::npos) {
            // Our entry goes to the front and the earlier choices stay behind it, so "a.desktop;"
            // becomes "lurax.desktop;a.desktop;". A second call changes nothing.
            linie[i] = mime + "=" + kWpisPulpitu + ";" + Inne(i, mime);
        } else {
            linie.insert(linie.begin() + static_cast<std::ptrdiff_t>(koniec), mime + "=" + kWpisPulpitu + ";");
            // The bound moves with the inserted line, or the next Klucz would miss it; Usun lowers
            // it for the same reason.
            ++koniec;
        }
    }
    // Our entry leaves the kind's list; another program's default stays as it is.
    void Usun(const std::string& mime) {
        const std::size_t i = Klucz(mime);
        // Only the first place counts: our name further down another program's list is left there.
        if (i == std::string::npos || Pierwszy(mime) != kWpisPulpitu) return;
        const std::string reszta = Inne(i, mime);
        // With no other program left the whole line goes, rather than a key with an empty value.
        if (reszta.empty()) {
            linie.erase(linie.begin() + static_cast<std::ptrdiff_t>(i));
            --koniec;
        } else {
            linie[i] = mime + "=" + reszta;
        }
    }
    std::string Tekst() const {
        std::string t;
        for (const std::string& l : linie) t += l + "\n";
        return t;
    }
};

// The cache tools are quick; one that hangs is ended rather than holding the window.
void Uruchom(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    if (platform::StartProcess(argv, pid) != 0) return;
    int kod = 0;
    // At most 500 waits of 10 ms, about 5 seconds for one tool; the caller is held meanwhile. The
    // exit code is not used.
    for (int i = 0; i < 500; ++i) {
        if (platform::ProcessEnded(pid, kod)) return;
        ::usleep(10000);
    }
    platform::EndProcess(pid);
}

fs::path PlikListy(const TMiejscaSkojarzen& m) { return fs::path(m.Konfiguracja) / "mimeapps.list"; }

}  // namespace

// The position in this table is also the index into the caller's check marks, so reordering the
// rows shifts their meaning, and another row needs a longer array in UstawSkojarzenia too.
const std::array<TTypSkojarzenia, 4>& TypySkojarzen() {
    static const std::array<TTypSkojarzenia, 4> typy = {{
        {".lur", "application/x-zenoliks-kosztorys", "Kosztorys Luraxa"},
        {".luz", "application/x-zenoliks-kosztzip", "Kosztorys Luraxa - upakowany"},
        {".ath", "application/x-zenoliks-kosztath", "Kosztorys w formacie ATH"},
        {".wyd", "application/x-zenoliks-wydruk", "Wydruk kosztorysu z Luraxa"},
    }};
    return typy;
}

namespace {

// The switch that names the file of this start, in any letter case.
bool PlikDoOtwarcia(const std::string& arg) {
    // Must be written in small letters, since only the argument is lowered before the comparison.
    constexpr std::string_view kPrzelacznik = "otworz=";
    if (arg.size() < kPrzelacznik.size()) return false;
    for (std::size_t i = 0; i < kPrzelacznik.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(arg[i])) != kPrzelacznik[i]) return false;
    return true;
}

}  // namespace

TMiejscaSkojarzen MiejscaSkojarzen() {
    TMiejscaSkojarzen m;
    m.Dane = platform::XdgBase(platform::XdgKind::Data);
    m.Konfiguracja = platform::XdgBase(platform::XdgKind::Config);
    std::error_code ec;
    // On Linux this link leads to the running program's file. If it cannot be read the path stays
    // empty, and WpiszDoMenuPulpitu then refuses to write.
    m.Program = fs::read_symlink("/proc/self/exe", ec).string();
    for (const std::string& a : Parametry()) {
        // An argument with "=" is a switch even if its value ends in one of the extensions; of
        // those only "otworz=" is left out.
        const bool plik = a.find('=') == std::string::npos && MaRozszerzenieProgramu(a);
        if (!plik && !PlikDoOtwarcia(a)) m.Opcje.push_back(a);
    }
    return m;
}

bool UstawSkojarzenia(const TMiejscaSkojarzen& m, const std::array<bool, 4>& zaznaczone, std::string* blad) {
    auto nieudane = [blad](const fs::path& folder) {
        if (blad) *blad = FromUtf8(folder.string());
        return false;
    };
    // There is no folder to name yet, so the message carries the variable that would have given
    // it.
    if (m.Dane.empty() || m.Konfiguracja.empty()) return nieudane(m.Dane.empty() ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
    const fs::path aplikacje = fs::path(m.Dane) / "applications", pakiety = fs::path(m.Dane) / "mime" / "packages";
    // The steps stop at the first reported failure, and what was written before it stays. The list
    // comes last, so it does not name an entry that has not been written.
    if (!ZapiszTresc(aplikacje / kWpisPulpitu, WpisPulpitu(m.Program, m.Opcje))) return nieudane(aplikacje);
    if (!ZapiszTresc(PlikIkony(m), kIkona)) return nieudane(PlikIkony(m).parent_path());
    if (!ZapiszTresc(pakiety / "lurax.xml", PakietMime())) return nieudane(pakiety);
    TListaAplikacji lista(CzytajTresc(PlikListy(m)));
    for (std::size_t i = 0; i < TypySkojarzen().size(); ++i) {
        if (zaznaczone[i]) lista.Ustaw(TypySkojarzen()[i].Mime);
        else lista.Usun(TypySkojarzen()[i].Mime);
    }
    if (!ZapiszTresc(PlikListy(m), lista.Tekst())) return nieudane(m.Konfiguracja);
    OdswiezBazyPulpitu(m);
    return true;
}

bool WpiszDoMenuPulpitu(const TMiejscaSkojarzen& m) {
    if (m.Dane.empty() || m.Program.empty()) return false;
    const fs::path wpis = fs::path(m.Dane) / "applications" / kWpisPulpitu;
    std::error_code ec;
    // The user's own entry (with the associations the user chose) is left as it is.
    if (fs::exists(wpis, ec)) return true;
    // The icon goes first because the entry's presence marks the work as done: after a reported
    // icon failure no entry exists, and the next call tries again.
    if (!ZapiszTresc(PlikIkony(m), kIkona) || !ZapiszTresc(wpis, WpisPulpitu(m.Program, m.Opcje))) return false;
    OdswiezBazyPulpitu(m);
    return true;
}

bool CzySkojarzony(const TMiejscaSkojarzen& m, const std::string& mime) {
    if (m.Konfiguracja.empty()) return false;
    // Reads only: a header added for a missing section lives in the temporary object and is not
    // saved.
    return TListaAplikacji(CzytajTresc(PlikListy(m))).Pierwszy(mime) == kWpisPulpitu;
}

void OdswiezBazyPulpitu(const TMiejscaSkojarzen& m) {
    // The MIME tool takes the "mime" folder itself, not the "packages" folder inside it where the
    // package was written.
    const struct {
        const char* program;
        fs::path folder;
    } narzedzia[] = {{"/usr/bin/update-mime-database", fs::path(m.Dane) / "mime"},
                     {"/usr/bin/update-desktop-database", fs::path(m.Dane) / "applications"}};
    for (const auto& n : narzedzia)
        if (::access(n.program, X_OK) == 0) Uruchom({n.program, n.folder.string()});
}

}  // namespace lurax
