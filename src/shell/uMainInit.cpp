/*
 * Carries out the program's start as one ordered run driven by WMStart's code. Each step reports
 * to the progress panel, which also lets window events through, so a close during the start
 * surfaces as EAbort. Failures leave the steps as exceptions and are turned into a message and a
 * closed window in one place. The steps depend on their order: the connection decides
 * CatalogsUsable, the login sets the account's folders, and the settings file arrives before the
 * readers run. The closing part follows outside the busy state and takes effect once per TStart.
 */
#include "shell/uMainInit.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbiory.h"

#include "core/CommandLine.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Katalogi.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/StartUtils.h"
#include "core/ext_Czekanie.h"
#include "engine/KopiaAwaryjna.h"
#include "net/net_Errors.h"
#include "shell/ProgramStart.h"
#include "shell/UserRegistry.h"
#include "shell/uMain.h"
#include "shell/uMainInit_Ustawienia.h"
#include "shell/uNetProxy.h"
#include "ui/dbProgress.h"
#include "ui/okienko.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "wki/WkiTabele.h"

#include <QApplication>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace lurax {

namespace {

constexpr int kMinMiejsceMB = 5;
// 20 << 20 is 20,971,520 bytes, that is 20 MB.
constexpr std::size_t kBlokPamieci = 20u << 20;
const char* const kSekcjaAktualizacji = "Aktualizacja";

// Writes the file through a temporary name readable by the user only.
void ZapiszPlik(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush forces buffered data out,
        // so a failed write raises here, while the file at path still has its previous content.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out.flush()) throw Exception("Cannot write " + tmp);
    }
    ::chmod(tmp.c_str(), 0600);
    // The rename replaces an existing file in one step, so a reader of path finds either the old
    // content or the new, not a half-written file.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw Exception("Cannot write " + path);
}

// An empty folder name becomes the root, so the free space query and its message have a path to
// work with.
std::string Dysk(const std::string& folder) { return folder.empty() ? std::string("/") : folder; }

}  // namespace

int DlugoscStartu(int trybInst) {
    static constexpr int kDlugosci[] = {40, 11, 4, 13, 10, 9};
    // Mode 0 gives 14 + 40 = 54 and mode 2 gives 14 + 4 = 18. A mode outside 0-5 counts as normal
    // work. The 14 must match the PostepStartu calls made up to the end of CzytanieUstawienStartu:
    // system check 4, dialogs 2, connection 2, server settings 1, settings readers 5.
    return 14 + (trybInst >= 0 && trybInst <= 5 ? kDlugosci[trybInst] : kDlugosci[0]);
}

const std::vector<TCzcionkaWymagana>& CzcionkiWymagane() {
    static const std::vector<TCzcionkaWymagana> lista = {
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
        {"Tahoma", {"DejaVu Sans", "Liberation Sans"}},
        {"Verdana", {"DejaVu Sans", "Liberation Sans"}},
        {"Lucida Console", {"Liberation Mono", "DejaVu Sans Mono"}},
    };
    return lista;
}

std::vector<std::string> BrakujaceCzcionki(const QStringList& zainstalowane) {
    auto jest = [&](const char* nazwa) {
        return zainstalowane.contains(QString::fromLatin1(nazwa), Qt::CaseInsensitive);
    };
    std::vector<std::string> brak;
    for (const TCzcionkaWymagana& c : CzcionkiWymagane()) {
        bool ok = jest(c.nazwa);
        for (const char* z : c.zamienniki) ok = ok || jest(z);
        if (!ok) brak.emplace_back(c.nazwa);
    }
    return brak;
}

TOfertaWersji OfertaZRaportu(const ENetNewVersion& e) {
    TOfertaWersji o;
    o.wymagana = e.Forced();
    o.wersja = e.Version();
    // The text may be followed by the page's address (and a digest): the address is the
    // last piece that is one; what comes before it is the text.
    std::vector<std::string> kawalki;
    std::string reszta = e.Text();
    // Splits at every comma and keeps empty pieces, so joining them again with commas restores the
    // text exactly. A text without a comma gives one piece.
    for (;;) {
        const auto pos = reszta.find(',');
        kawalki.push_back(reszta.substr(0, pos));
        if (pos == std::string::npos) break;
        reszta.erase(0, pos + 1);
    }
    std::size_t tekstDo = kawalki.size();
    // The index is tested before it is decremented, so the unsigned counter visits the last piece
    // first and stops after 0 without wrapping inside the body.
    for (std::size_t i = kawalki.size(); i-- > 0;) {
        const std::string& k = kawalki[i];
        if (k.rfind("https://", 0) == 0 || k.rfind("http://", 0) == 0) {
            o.strona = k;
            tekstDo = i;
            break;
        }
    }
    // For the pieces "A", "B", an address and a digest, tekstDo is 2 and the text becomes "A,B";
    // the digest is dropped with the address. Without an address tekstDo stays at the number of
    // pieces and the whole text is kept.
    for (std::size_t i = 0; i < tekstDo; ++i) o.tekst += (i ? "," : "") + kawalki[i];
    return o;
}

std::string AdresUslugi(const std::string& domyslny) {
    const TParametryUslugi& u = ParametryStartu().Usluga;
    std::string adres = !u.Url.empty() ? u.Url : TNetRequest::BuildURL(domyslny, u.Prot, u.Host, u.Port, u.Path);
    // Applied last, so it also overrides the protocol of a full address given in Url, not just
    // that of the default one.
    if (u.NoSSL) adres = TNetRequest::BuildURL(adres, "http", "", "", "");
    return adres;
}

TStart::TStart(TMainForm& main) : main_(main) {}

// ---- Progress

void TStart::PoczatekStartu(bool afterRestore) {
    // The length depends on the installation mode, so that must be set before the start message
    // arrives. After a restore the 14 common steps are not run, and the bar is moved past them at
    // once.
    dlugosc_ = DlugoscStartu(main_.TrybInst());
    pozycja_ = 0;
    if (Postep) Postep->Dlugosc(dlugosc_);
    if (afterRestore) PostepStartu(14);
}

void TStart::KrokStartu(const std::string& napis) {
    if (Postep) Postep->Krok(napis);
    // Lets the panel repaint and a close request be handled between steps. If the window is
    // closing afterwards, EAbort unwinds the rest of the start. Code calling this must therefore
    // be ready for other events to run here.
    QCoreApplication::processEvents();
    if (QCoreApplication::closingDown() || main_.Closing()) throw EAbort();
}

void TStart::PostepStartu(int kroki) {
    // The position is counted even without a panel, so Pozycja and Dlugosc can be compared in a
    // run that shows nothing.
    pozycja_ += kroki;
    if (Postep) Postep->Postep(kroki);
    QCoreApplication::processEvents();
    if (QCoreApplication::closingDown() || main_.Closing()) throw EAbort();
}

// ---- The start message

void TStart::WMStart(int code) {
    if (code != 3) {
        if (main_.UstawMenu) main_.UstawMenu(main_, true);
        BusyCursor(true, true);
        // After a restore of archives (code 1) the indexes are already rebuilt: the
        // catalogues stay as usable as they were.
        if (code != 1) main_.CatalogsUsable = false;
        // Restores the cursor and the menu on each way out of this block, early returns included.
        // The block ends before Zakonczenie, so its message boxes appear with the normal cursor
        // and menu.
        struct Finally {
            TMainForm& m;
            ~Finally() {
                BusyCursor(false);
                if (m.UstawMenu) m.UstawMenu(m, false);
            }
        } finally{main_};
        if (code == 0 || code == 2) {
            try {
                PoczatekStartu(code == 2);
                if (code == 0) {
                    SprawdzenieSystemu();
                    Dialogi();
                    SprawdzeniePolaczenia();
                    // Started before the login dialog, so the prefetch can use the time the user
                    // spends there.
                    if (Klient && main_.CatalogsUsable) Klient->StartPrefetch();
                    Logowanie();
                    UstawieniaZSerwera();
                    CzytanieUstawienStartu();
                    main_.StartupComplete = true;
                }
                if (main_.TrybInst()) return;
                Identyfikacja();
                if (main_.CatalogsUsable) {
                    SprawdzenieZbiorow();
                    SprawdzenieKosztorysow();
                }
            } catch (const EBladUruchomienia& e) {
                if (BladUruchomienia) BladUruchomienia(e.Message());
                else lurax::BladUruchomienia(e.Message());
                main_.SetClosing(true);
                main_.close();
                return;
            } catch (...) {
                // Takes what is not a fatal start failure, including the EAbort raised by a
                // refused login or a closing window. The window closes here too, because a
                // half-finished start must not go on as normal work.
                LurApplication::HandleException(&main_, std::current_exception());
                main_.SetClosing(true);
                main_.close();
                return;
            }
        }
        if (main_.CatalogsUsable && !main_.TrybInst() && OdswiezOstatnie) OdswiezOstatnie();
        if (Postep) Postep->Koniec();
        if (KomendaPodpowiedzi) KomendaPodpowiedzi();
    }
    Zakonczenie();
}

// ---- The system

void TStart::SprawdzenieSystemu() {
    KrokStartu("Sprawdzanie systemu");
    // Without a WolneMB function the value equals the minimum and passes. A negative result also
    // passes, as no usable figure. 4.9 MB fails and is shown as 4, since the cast drops the
    // fraction.
    const double wolne = WolneMB ? WolneMB(Dysk(KatalogTmp)) : kMinMiejsceMB;
    if (wolne >= 0 && wolne < kMinMiejsceMB) {
        char tekst[512];
        std::snprintf(tekst, sizeof tekst, "Za mało miejsca na dysku %s (%dMB) !"_cp.c_str(), Dysk(KatalogTmp).c_str(),
                      static_cast<int>(wolne));
        char drugi[256];
        std::snprintf(drugi, sizeof drugi, "Program wymaga co najmniej %dMB miejsca na pliki tymczasowe."_cp.c_str(),
                      kMinMiejsceMB);
        throw EBladUruchomienia(std::string(tekst) + "\r" + drugi);
    }
    void* blok = std::malloc(kBlokPamieci);
    if (!blok)
        throw EBladUruchomienia(
            "Za mało wolnej pamięci operacyjnej !!!\rZamknij niepotrzebne aplikacje i uruchom Luraxa jeszcze raz."_cp);
    std::free(blok);
    // The library versions checked on the original system mean nothing here: nothing is
    // reported, no installer runs, so nothing asks for a restart either.
    PostepStartu();
    PostepStartu(2);
    if (!main_.TrybInst()) {
        // Without a Czcionki function the list is empty, so all the required fonts are reported as
        // missing. This is only a warning, and the start continues after it.
        const std::vector<std::string> brak = BrakujaceCzcionki(Czcionki ? Czcionki() : QStringList());
        if (!brak.empty()) {
            std::string linie;
            for (const std::string& n : brak) linie += " - \"" + n + "\"\r";
            PokazOkienko("",
                         "Wykryto brak podstawowych czcionek:\r"_cp + linie +
                             "Elementy programu mogą być błędnie wyświetlane!\r\r"_cp +
                             "Czcionki te można doinstalować np. z płyty CD-ROM\r"_cp +
                             "Luraxa (znajdują się tam w katalogu LUR\\FONTY)."_cp,
                         mbPlain, mbOk);
        }
    }
    PostepStartu();
}

void TStart::Dialogi() {
    QApplication::setApplicationDisplayName(QStringLiteral("e-LURAX"));
    TErrorDlg::Create();
    // A catalogue's data-set failure is a message for the user, not a fault to report.
    static const bool zbioryOczekiwane = [] {
        AddExpectedFailure([](const std::exception& e) { return dynamic_cast<const EZbiory*>(&e) != nullptr; });
        return true;
    }();
    (void)zbioryOczekiwane;
    PostepStartu();
    if (!DBProgress()) SetDBProgress(new TDBProgressDlg(&main_));
    PostepStartu();
}

// ---- The connection

void TStart::SprawdzeniePolaczenia() {
    if (!Klient) {
        // Takes the same two steps as a real connection, so the later steps still start at the
        // right place on the bar.
        PostepStartu(2);
        return;
    }
    Klient->UstawAdres(AdresUslugi(Klient->DomyslnyAdres()));
    TNetProxy proxy;
    const TParametryUslugi& u = ParametryStartu().Usluga;
    if (u.JestProxy) {
        proxy.host = u.ProxyHost;
        proxy.port = u.ProxyPort;
        proxy.user = u.ProxyUzytkownik;
        // The proxy password comes from the environment, and only when a proxy user was named.
        // Proxy data on the command line replaces the saved settings as a whole; the two are not
        // mixed.
        if (const char* p = std::getenv(kProxyPasswordVariable); p && !proxy.user.empty()) proxy.password = p;
    } else {
        TNetProxyDlg::CzytajProxy(proxy.host, proxy.port, proxy.user, proxy.password);
    }
    Klient->UstawProxy(proxy);

    KrokStartu("Sprawdzanie połączenia"_cp);
    TErrorDlg* dlg = ErrorDlg();
    if (dlg) dlg->Log.Insert(1, Klient->OpisPolaczenia());
    bool reconnect = false;
    // Repeats until Polacz returns true. A declined or accepted optional update leads to a
    // reconnect, and a socket failure to another try with the proxy data from the dialog. The ways
    // out without a connection are exceptions: a false result, a cancelled proxy dialog or a
    // required update.
    for (;;) {
        try {
            if (!Klient->Polacz(reconnect))
                throw ESafeException("Brak połączenia z serwerem: "_cp + Klient->OstatniBlad());
            break;
        } catch (const ENetNewVersion& e) {
            OfertaAktualizacji(e);
            reconnect = true;
        } catch (const ENetSockError& e) {
            if (!Klient->DialogProxy(&main_, e.Message())) throw EAbort();
            if (dlg) dlg->SetLine(1, Klient->OpisPolaczenia());
        }
    }
    PostepStartu();
    KrokStartu("Sprawdzanie połączenia z bazą danych"_cp);
    main_.CatalogsUsable = Klient->SprawdzBazeDanych(kZapytanieTestowe);
    PostepStartu();
}

bool TStart::OfertaAktualizacji(const ENetNewVersion& e) {
    const TOfertaWersji o = OfertaZRaportu(e);
    std::string napis = o.wymagana ? "WYMAGANA AKTUALIZACJA programu" : "Dostępna jest aktualizacja programu"_cp;
    napis += " - do wersji: " + o.wersja;
    std::string tekst =
        "\vDostępna jest nowsza wersja programu e-LURAX!\rKliknij \"OK\", aby wykonać automatyczną aktualizację."_cp;
    if (!o.tekst.empty()) tekst += "\f" + o.tekst;
    const bool ok = PokazOkienko(napis, tekst, mbInfo, mbOk | mbAnuluj) == mrOk;
    // Nothing is downloaded or run: the version's page opens in the browser.
    if (ok && !o.strona.empty() && OtworzStrone) OtworzStrone(o.strona);
    // Thrown after the page was opened, so a user who chose Ok can still read about the required
    // version once the program closes. For an optional update the caller ignores the result and
    // reconnects either way.
    if (o.wymagana) throw EAbort();
    return ok;
}

void TStart::Logowanie() {
    if (!Klient) return;
    KrokStartu("Logowanie do programu");
    if (!Klient->Logowanie(&main_)) throw EAbort();
    // What the user writes into catalogues lives in the account's folder, set before any
    // catalogue is read; without it nothing could be kept past the exit.
    const std::string konto = Klient->Uzytkownik();
    if (konto.empty()) return;
    // Turns a folder failure into EBladUruchomienia, so WMStart shows it as a fatal start error
    // with this explanation instead of passing it to the general handler.
    const auto blad = [](const Exception& e) {
        return EBladUruchomienia("Nie można przygotować folderu danych użytkownika:\r"_cp + e.Message());
    };
    try {
        UstawKatalogiKonta(konto);
        // The investment cost tables live in the account's folder too.
        KatalogWKI = KatalogWKIKonta(NazwaFolderuKonta(konto));
        // Emergency copies of estimates are kept per account as well.
        UstawKontoKopiiAwaryjnych(NazwaFolderuKonta(konto));
    } catch (const EZbiory& e) {
        throw blad(e);
    } catch (const EWkiError& e) {
        throw blad(e);
    }
}

void TStart::UstawieniaZSerwera() {
    KrokStartu("Pobieranie ustawień użytkownika"_cp);
    // The step is counted before the early returns, so the progress is the same whether or not the
    // service keeps a file.
    PostepStartu();
    if (!PlikSerwera) return;
    const std::optional<std::string> plik = PlikSerwera->Pobierz();
    if (!plik) return;
    TMyIniFile* ini = Ustawienia();
    const std::string nazwa = KatalogTmp + kPlikUstawien;
    ZapiszPlik(nazwa, *plik);
    if (ini) {
        // Load reads from FileName, so the name is set first. This computer's own values go in
        // after Load, which would otherwise bring back the service's, and before the settings
        // readers use them.
        ini->FileName = nazwa;
        ini->Load();
        UstawieniaTegoKomputera(*ini);
    }
}

// A program's path names a file on this computer, not on the next one the user signs in
// from: the copy kept here at the last end (which the user may edit while the program is
// closed) keeps it against the service's copy.
void TStart::UstawieniaTegoKomputera(TMyIniFile& ini) {
    TMyIniFile lokalny;
    lokalny.FileName = KatalogKonfiguracji() + kPlikUstawien;
    // With the error code, exists does not throw; a path that cannot be examined counts as no
    // local file.
    std::error_code ec;
    if (!std::filesystem::exists(lokalny.FileName, ec)) return;
    lokalny.Load();
    for (const char* klucz : {"KonwerterDOS"}) {
        const std::string v = IniReadStr(lokalny.Section("UstawieniaOgolne"), klucz, "");
        // Only a value that is set locally wins. With "A" here and "B" from the service the result
        // is "A"; with nothing here "B" stays.
        if (!v.empty()) IniWriteStr(ini.Section("UstawieniaOgolne"), klucz, v);
    }
}

void TStart::CzytanieUstawienStartu() {
    KrokStartu("Wczytywanie ustawień"_cp);
    try {
        for (const auto& czytaj : CzytanieUstawien) {
            // A reader that is not set still takes its step, which keeps the count of five.
            if (czytaj) czytaj();
            PostepStartu();
        }
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        throw EBladUruchomienia("Podczas wczytywania ustawień z pliku INI wystąpił błąd:\r"_cp + e.Message());
    }
}

void TStart::Identyfikacja() {
    if (TErrorDlg* dlg = ErrorDlg(); dlg && Klient) dlg->AddLogin(Klient->Uzytkownik(), Klient->AdresKomputera());
    PostepStartu();
}

void TStart::SprawdzenieZbiorow() {
    KrokStartu("Sprawdzanie zbiorów"_cp);
    PostepStartu();
    if (!Zbiory) return;
    for (const std::string& z : Zbiory->Otwierane()) {
        // Holding Ctrl+Shift skips the remaining sets, those to be read through included. The
        // start then goes on with the estimates, and the bar stays short by the skipped steps.
        if (IsCtrlShiftDown()) return;
        Zbiory->Otworz(z);
        PostepStartu();
    }
    for (const std::string& z : Zbiory->Czytane()) {
        if (IsCtrlShiftDown()) return;
        Zbiory->Przeczytaj(z);
        PostepStartu();
    }
}

void TStart::SprawdzenieKosztorysow() {
    KrokStartu("Sprawdzanie kosztorysów"_cp);
    if (OdzyskajKopie) OdzyskajKopie();
    PostepStartu(2);
}

// ---- The closing part (once per run)

void TStart::Zakonczenie() {
    // A call made while the catalogues are unusable does not mark the part as done, so a later
    // start message can still run it.
    if (zakonczone_ || !main_.CatalogsUsable || main_.TrybInst()) return;
    // Set before the message boxes: they let other events run, and a second start message arriving
    // then must not repeat the notices.
    zakonczone_ = true;
    if (TMyIniFile* ini = Ustawienia()) {
        TMyIniSection& akt = ini->Section(kSekcjaAktualizacji);
        if (IniReadBool(akt, "BYLA_AKTUALIZACJA", false)) {
            if (OznaczAktualizacje) OznaczAktualizacje();
            ExtraCaption[3] = "Nie przypominaj więcej"_cp;
            ExtraWidth[3] = 180;
            const int wynik = PokazOkienko(
                "AKTUALIZACJA",
                "Program został zaktualizowany do nowej wersji.\rNależy wywołać jeszcze aktualizację baz danych\r(opcja z menu: Administracja - Aktualizacja)."_cp,
                mbInfo, mbOk | mbExtra);
            // Plain Ok leaves the flag set, so the reminder returns at the next start; the extra
            // button clears it. The form message is posted, not sent, so it is handled after this
            // method has finished.
            if (wynik == mrExtra) {
                IniWriteBool(akt, "BYLA_AKTUALIZACJA", false);
                PostFormMessage(&main_, FormMsg::NowaWersja, -2);
            }
        } else if (IniReadStr(ini->Section("ParametrySystemu"), "PoprzedniaWersja", "z") < WersjaProgramuNET()) {
            PostFormMessage(&main_, FormMsg::NowaWersja, -1);
        }
        PrzypomnienieWykopKNR();
    }
    // The file from the command line is opened after the notices have been answered. A handler in
    // OnOtworzPlik replaces the window's own opening.
    if (const std::string& plik = ParametryStartu().Otworz; !plik.empty()) {
        if (main_.OnOtworzPlik) main_.OnOtworzPlik(main_, QString::fromStdString(plik));
        else main_.OtworzPlik(QString::fromStdString(plik));
    }
    if (PodpowiedziBalonow) PodpowiedziBalonow();
}

}  // namespace lurax
