// The start-up steps run by the main window's start message: the system check, the
// connection to the online service (with the proxy dialog after a socket failure and the
// offer of a newer version), the login, the user's settings file from the server, the
// reading of the settings, the data-set and estimate checks, the progress shown meanwhile,
// and at the end the notices and the file to open.
//
// What the steps use is reached through small interfaces so that tests can run the whole
// sequence with fakes: the online client with its dialogs (`IKlientStartu`), the settings
// file on the server (`IPlikUstawienSerwera`), the catalogue data sets (`IZbioryStartu`)
// and the start panel's progress (`IPostepStartu`). `PodlaczStart` wires the real ones.
// Main (GUI) thread only.
#pragma once

#include "net/net.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace lurax {

class ENetNewVersion;
class TMyIniFile;
class TMainForm;

// The online client as the start-up sees it.
class IKlientStartu {
public:
    virtual ~IKlientStartu() = default;
    virtual std::string DomyslnyAdres() = 0;
    // Sets the service's address (and the TLS libraries for an https address).
    virtual void UstawAdres(const std::string& url) = 0;
    virtual void UstawProxy(const TNetProxy& proxy) = 0;
    // The description of the connection for error reports.
    virtual std::string OpisPolaczenia() = 0;
    // The session start (or reconnect); false when the service refused this version.
    // Raises ENetSockError, ENetNewVersion and the client's other failures.
    virtual bool Polacz(bool reconnect) = 0;
    virtual std::string OstatniBlad() = 0;
    virtual bool SprawdzBazeDanych(const std::string& sql) = 0;
    virtual void StartPrefetch() = 0;
    // The login dialog, modal; true when the user is signed in.
    virtual bool Logowanie(QWidget* owner) = 0;
    // The proxy dialog with the error; true for "Połącz".
    virtual bool DialogProxy(QWidget* owner, const std::string& blad) = 0;
    virtual std::string Uzytkownik() = 0;
    virtual std::string AdresKomputera() = 0;
};

// The user's settings file kept by the service.
class IPlikUstawienSerwera {
public:
    virtual ~IPlikUstawienSerwera() = default;
    // The file's bytes; nullopt when the service keeps none.
    virtual std::optional<std::string> Pobierz() = 0;
    // Sends the saved file; raises on failure.
    virtual void Wyslij(const std::string& path) = 0;
};

// The catalogue data sets served by the online service, checked at start.
class IZbioryStartu {
public:
    virtual ~IZbioryStartu() = default;
    virtual std::vector<std::string> Otwierane() = 0;  // opened once (their first query)
    virtual std::vector<std::string> Czytane() = 0;    // read through to the end
    virtual void Otworz(const std::string& zbior) = 0;
    virtual void Przeczytaj(const std::string& zbior) = 0;
};

// The catalogue data sets of the service, checked at start.
IZbioryStartu& ZbioryStartu();

// The progress shown by the start panel.
class IPostepStartu {
public:
    virtual ~IPostepStartu() = default;
    virtual void Dlugosc(int kroki) = 0;
    virtual void Krok(const std::string& napis) = 0;  // cp1250
    virtual void Postep(int kroki) = 0;
    virtual void Koniec() = 0;
};

// The progress length beyond the common 14 steps, by installation mode (0 normal work).
int DlugoscStartu(int trybInst);

// The fonts the windows are drawn with, and the faces that stand in for them here.
struct TCzcionkaWymagana {
    const char* nazwa;
    std::vector<const char*> zamienniki;
};
const std::vector<TCzcionkaWymagana>& CzcionkiWymagane();
// The names of the required fonts that neither the system nor a stand-in provides.
std::vector<std::string> BrakujaceCzcionki(const QStringList& zainstalowane);

// The newer version offered by the service: the page to read about it comes as the last
// piece of the report's text that is an http or https address.
struct TOfertaWersji {
    bool wymagana = false;
    std::string wersja, tekst, strona;
};
TOfertaWersji OfertaZRaportu(const ENetNewVersion& e);

// The service's address from the command line: "url=", else the default with the parts
// "prot=", "host=", "port=", "path="; "NoSSL" forces http.
std::string AdresUslugi(const std::string& domyslny);

class TStart {
public:
    explicit TStart(TMainForm& main);

    // ---- What the steps use (not owned). Without a client the connection steps are
    // skipped and the catalogues stay unusable.
    IKlientStartu* Klient = nullptr;
    IPlikUstawienSerwera* PlikSerwera = nullptr;
    IZbioryStartu* Zbiory = nullptr;
    IPostepStartu* Postep = nullptr;
    // The readers of the settings, each followed by one progress step: the program's
    // settings, the default price levels, the print options and styles, the print preview
    // margins, the colour schemes of the catalogue windows.
    std::array<std::function<void()>, 5> CzytanieUstawien;
    // The start panel: its recent estimates, its update item, the hints switch.
    std::function<void()> OdswiezOstatnie, OznaczAktualizacje, KomendaPodpowiedzi, PodpowiedziBalonow;
    // Offers back the emergency copies of estimates a previous run could not save.
    std::function<void()> OdzyskajKopie;
    // The system: free megabytes of a folder, the installed font families.
    std::function<double(const std::string&)> WolneMB;
    std::function<QStringList()> Czcionki;
    // Opens the page of a newer version (the browser).
    std::function<bool(const std::string&)> OtworzStrone;
    // A fatal start failure (default: the start-error box and the end of the process).
    std::function<void(const std::string&)> BladUruchomienia;

    // The start message.
    void WMStart(int code);

    // ---- The steps (public for tests).
    void PoczatekStartu(bool afterRestore);
    void KrokStartu(const std::string& napis);
    void PostepStartu(int kroki = 1);
    void SprawdzenieSystemu();
    void Dialogi();
    void SprawdzeniePolaczenia();
    // The offer of a newer version; true when the user chose Ok. A required update ends
    // the start (EAbort) whatever the answer.
    bool OfertaAktualizacji(const ENetNewVersion& e);
    void Logowanie();
    void UstawieniaZSerwera();
    static void UstawieniaTegoKomputera(TMyIniFile& ini);
    void CzytanieUstawienStartu();
    void Identyfikacja();
    void SprawdzenieZbiorow();
    void SprawdzenieKosztorysow();
    void Zakonczenie();

    int Pozycja() const { return pozycja_; }
    int Dlugosc() const { return dlugosc_; }

private:
    TMainForm& main_;
    int pozycja_ = 0, dlugosc_ = 0;
    bool zakonczone_ = false;  // the closing part ran (once per run)
};

// Wires the real services into the main window: the online client and its windows, the
// settings file on the server, the progress panel, the menus, the upload of the settings
// and the end of the session at exit. Returns the start-up object owned by the window.
TStart& PodlaczStart(TMainForm& main);

// The database check's statement.
inline constexpr const char* kZapytanieTestowe = "SELECT * FROM MATER ORDER BY MATER.INDE LIMIT 0,1";

}  // namespace lurax
