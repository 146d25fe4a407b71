// The commands behind the main menu's items that do more than open a window.
#include "shell/uMainMenu.h"

#include "ui/KitControls.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "core/StartUtils.h"
#include "core/ext_EMail.h"
#include "platform/CodePage.h"
#include "shell/Ustawienia.h"
#include "shell/uMain.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/uLurForm.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QAction>
#include <QCursor>
#include <QInputDialog>
#include <QMenu>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lurax {

namespace {

constexpr const char* kKosztorys = "TKosztorys";
// The classes the commands below open besides those of the menu items.
constexpr const char* kKlasyPolecen[] = {kKosztorys, "TWydrukiPodglad", "TWermatReader"};

// The symbol of a recent-estimates entry: the text before the two blanks that separate it
// from the description (the whole first word when they are missing).
std::string SymbolWpisu(const std::string& wpis) {
    const std::size_t start = wpis.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    std::size_t end = wpis.find("  ", start);
    if (end == std::string::npos) end = wpis.find(' ', start);
    return wpis.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string MaleRozszerzenie(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::string BezKoncowegoUkosnika(const std::filesystem::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The file lies directly in the data folder (compared as file names, links resolved).
bool WKataloguDanych(const std::string& file) {
    if (KatalogDanych.empty()) return false;
    std::error_code ec1, ec2;
    const auto folder = std::filesystem::weakly_canonical(std::filesystem::absolute(file).parent_path(), ec1);
    const auto dane = std::filesystem::weakly_canonical(std::filesystem::path(KatalogDanych), ec2);
    return !ec1 && !ec2 && BezKoncowegoUkosnika(folder) == BezKoncowegoUkosnika(dane);
}

void BladOtwarcia(const std::string& tekst, const std::string& file) {
    OkienkoBlad("Błąd otwierania pliku..."_cp, tekst + "\r\"" + FromUtf8(file) + "\" !");
}

std::string Kreski() { return std::string(61, '-'); }

}  // namespace

// ---- The start panel toggle

void TMainMenu::PrzelaczMenu(bool byUser) {
    const bool on = !actMenu->isChecked();
    actMenu->setChecked(on);
    {
        TLockUpdateScope<TMainForm> lock(main_);
        przelaczanie_ = true;
        struct Koniec {
            bool& flaga;
            ~Koniec() { flaga = false; }
        } koniec{przelaczanie_};
        for (int i = main_.GetChildCount() - 1; i >= 0; --i) main_.GetChild(i)->SetMinimized(on);
    }
    // A hidden window hands its keyboard to the next field of its own: keys typed over the
    // start panel would land in a window the user does not see.
    if (on && main_.StartPanel) main_.StartPanel->setFocus();
    if (!on && byUser && main_.LastActive()) main_.ActivateChild(main_.LastActive());
}

void TMainMenu::ZakonczWidokMenu() {
    if (actMenu->isChecked() && !przelaczanie_) PrzelaczMenu(false);
}

// ---- Recent estimates

void TMainMenu::OdswiezOstatnie() {
    for (QAction* a : mnuOstatnie->actions())
        if (a != szablonOstatnich_) {
            mnuOstatnie->removeAction(a);
            a->deleteLater();
        }
    const std::vector<std::string> lista =
        Uslugi.PobierzOstatnie ? Uslugi.PobierzOstatnie() : std::vector<std::string>{};
    for (std::size_t i = 0; i < lista.size(); ++i) {
        // A "&" of the text is shown as itself, not taken as a hot key.
        QString tekst = ToQ(lista[i]);
        tekst.replace('&', "&&");
        QAction* a = mnuOstatnie->addAction('&' + QString::number(i + 1) + ". " + tekst);
        a->setStatusTip(ToQ(lista[i]));
        a->setToolTip(ToQ(lista[i]));
        // The symbol travels with the item, whatever the caption's numbering makes of it.
        const std::string symbol = SymbolWpisu(lista[i]);
        a->setData(ToQ(symbol));
        connect(a, &QAction::triggered, this, [this, symbol] {
            try {
                OtworzOstatni(symbol);
            } catch (...) {
                LurApplication::HandleException(&main_, std::current_exception());
            }
        });
    }
    if (Uslugi.OdswiezOstatniePanelu) Uslugi.OdswiezOstatniePanelu();
}

std::vector<std::string> TMainMenu::KlasyOkien() const {
    std::vector<std::string> klasy(std::begin(kKlasyPolecen), std::end(kKlasyPolecen));
    for (const Element& e : elementy_)
        if (!e.klasa.empty() && e.klasa.front() == 'T') klasy.push_back(e.klasa);
    return klasy;
}

void TMainMenu::OtworzOstatni(const std::string& symbol) {
    OtworzOkno(kKosztorys, TZadanieOkna("Otworz", symbol), true);
}

// ---- Files handed to the program

void TMainMenu::OtworzPlik(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        BladOtwarcia("Nie znaleziono pliku:", file);
        return;
    }
    const std::string ext = MaleRozszerzenie(file);
    const char* klasa = ext == ".wyd" ? "TWydrukiPodglad" : kKosztorys;
    const bool znane = ext == ".lur" || ext == ".luz" || ext == ".ath" || ext == ".wyd";
    if (!znane || !WindowFactory().Jest(klasa)) {
        BladOtwarcia("Nie można otworzyć pliku:"_cp, file);
        return;
    }
    if (ext != ".wyd" && !main_.StartupComplete) {
        // The estimate window needs the signed-in online client: the file opens after the start.
        plikPoStarcie_ = file;
        return;
    }
    if (ext == ".lur") OtworzKosztorys(file, false);
    else if (ext == ".luz") OtworzKosztorys(file, true);
    else if (ext == ".ath") OtworzATH(file);
    else OtworzWydruk(file);
}

void TMainMenu::OtworzKosztorys(const std::string& file, bool zipped) {
    const TKlasaOkna* k = WindowFactory().Klasa(kKosztorys);
    if (!k) return;
    TZadanieOkna z("OtworzPlik", FromUtf8(std::filesystem::path(file).stem().string()), file);
    z.Spakowany = zipped;
    // Files from elsewhere (and zipped ones) are copied into the estimates folder first.
    if (zipped || !WKataloguDanych(file)) z.Tryb = "ImportujPlik";
    const TZadanieOkna wybor("Wybor");
    TLurForm* f = Znajdz(*k, wybor);
    if (f) {
        main_.ActivateChild(f);
        if (k->Wykonaj) k->Wykonaj(f, z);
        return;
    }
    f = k->Utworz(wybor);
    if (!f) return;
    try {
        if (f->Host()) main_.ActivateChild(f);
        if (k->Wykonaj) k->Wykonaj(f, z);
    } catch (...) {
        delete f;  // a half-built estimate window is not left behind
        throw;
    }
}

void TMainMenu::OtworzATH(const std::string& file) {
    OtworzOkno(kKosztorys, TZadanieOkna("ImportujATH", {}, file), true);
}

void TMainMenu::OtworzWydruk(const std::string& file) {
    OtworzOkno("TWydrukiPodglad", TZadanieOkna({}, {}, file), true);
}

// ---- Hints

void TMainMenu::KomendaPodpowiedzi(QObject* sender) {
    if (auto* balon = dynamic_cast<THintPanel*>(sender)) {
        // The balloon's switch acts like the menu item while hints are on.
        if (ParametrySystemu.Podpowiedzi)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    try {
                        KomendaPodpowiedzi(actPodpowiedzi);
                    } catch (...) {
                        LurApplication::HandleException(&main_, std::current_exception());
                    }
                },
                Qt::QueuedConnection);
        else balon->HideNow();
        return;
    }
    const bool uzytkownik = sender != nullptr;
    if (uzytkownik) ParametrySystemu.Podpowiedzi = !ParametrySystemu.Podpowiedzi;
    actPodpowiedzi->setChecked(ParametrySystemu.Podpowiedzi);
    if (Uslugi.OdswiezPodpowiedziPanelu) Uslugi.OdswiezPodpowiedziPanelu();
    if (!uzytkownik) return;
    if (ParametrySystemu.Podpowiedzi) {
        ShowTip(true);
    } else {
        CloseHintPanels();
        PokazInfoPodpowiedzi();
    }
}

void TMainMenu::PokazInfoPodpowiedzi() {
    auto* info = new TInfoPanel(&main_);
    if (!info->UseKey("PodpowiedziPrzywroc")) return;
    info->SetTitle(
        "Podpowiedzi możesz w każdej chwili przywrócić\rprzełącznikiem na głównej planszy lub w menu \"Pomoc\""_cp);
    // Near the mouse, kept well inside the main window.
    const QRect okno(main_.mapToGlobal(QPoint(0, 0)), main_.size());
    QPoint p = QCursor::pos();
    p.setX(std::clamp(p.x(), okno.left() + 200, std::max(okno.left() + 200, okno.right() - 200)));
    p.setY(std::clamp(p.y(), okno.top() + 50, std::max(okno.top() + 50, okno.bottom() - 50)));
    info->MoveTo(p);
    info->ShowAfter(200);
    info->HideAfter(3000);
}

void TMainMenu::ShowTip(bool immediate) {
    if (!ParametrySystemu.Podpowiedzi || (Uslugi.AsystentIstnieje && Uslugi.AsystentIstnieje())) return;
    if (main_.GetChildCount() == 0) {
        if (Uslugi.PokazStartowa) Uslugi.PokazStartowa(immediate);
        return;
    }
    main_.GetChild(0)->ShowFirstTip(immediate);
}

void TMainMenu::ResetujPodpowiedzi() {
    if (!OkienkoOkAnuluj("Przywracanie ukrytych podpowiedzi"_cp,
                         "Operacja przywróci wszystkie podpowiedzi,\rdla których wybrano \"Nie pokazuj więcej\""_cp))
        return;
    ResetPokazInfo();
    // The notes kept as settings are hidden-hint marks too.
    PokazujInfoEMail = true;
    PokazInfoUstawienia = {};
}

// ---- The maker

std::string TMainMenu::AdresStrony(const std::string& path) const {
    return Uslugi.Adresy.Strona + path + "NET," + WersjaProgramuNET().substr(0, 7);
}

void TMainMenu::EMailDoFirmy() {
    if (!OkienkoOkAnuluj("E-mail do producenta programu",
                         "Za chwilę zostanie uruchomiony program pocztowy\rz wstępnie przygotowaną nową wiadomością "
                         "E-Mail.\rUzupełnij jej treść i wybierz opcję \"Wyślij\"."_cp))
        return;
    const std::string login = Uslugi.Login ? Uslugi.Login() : std::string();
    const std::string tresc = Kreski() + "\n Użytkownik: NET "_cp + login +
                              "\n Wersja programu: " + WersjaProgramuNET() + "\n" + Kreski() + "\n\n" +
                              "Treść listu ..."_cp;
    PrzygotujEMail(Uslugi.Adresy.EMail, "Uwagi, propozycje do programu Lurax", "", {}, tresc);
}

void TMainMenu::ZdalnaPomoc() {
    // Nothing is downloaded or started: the page tells how to get support.
    if (!Uslugi.OtworzStrone || !Uslugi.OtworzStrone(Uslugi.Adresy.ZdalnaPomoc))
        throw ESafeException("Nie można otworzyć strony pomocy technicznej:\r"_cp + Uslugi.Adresy.ZdalnaPomoc);
}

// ---- The estimate diagnostic viewer

void TMainMenu::WermatReader() {
    const TKlasaOkna* czytnik = WindowFactory().Klasa("TWermatReader");
    if (!czytnik) return;
    const TKlasaOkna* koszt = WindowFactory().Klasa(kKosztorys);
    TLurForm* okno = nullptr;
    for (int i = 0; koszt && koszt->JestKlasy && i < main_.GetChildCount() && !okno; ++i)
        if (koszt->JestKlasy(main_.GetChild(i))) okno = main_.GetChild(i);
    // The viewer answers none when the window holds no estimate.
    TZadanieOkna zOkna;
    zOkna.Zrodlo = okno;
    if (okno && czytnik->Utworz(zOkna)) return;
    // The question edits cp1250 text; file names are UTF-8.
    std::string plik = FromUtf8(KatalogDanych);
    for (;;) {
        if (!Uslugi.Zapytaj) throw EAbort();
        if (!Uslugi.Zapytaj("Podgląd zbioru kosztorysu (LUR)"_cp, "Nazwa pliku:", plik)) throw EAbort();
        std::error_code ec;
        if (std::filesystem::is_regular_file(ToUtf8(plik), ec)) break;
        OkienkoBlad("Błąd !"_cp, "Podany plik nie istnieje");
    }
    czytnik->Utworz(TZadanieOkna({}, {}, ToUtf8(plik)));
}

// ---- Broadcasts

void TMainMenu::ZmianaCen(int kind, const std::string& symbol) {
    const std::map<std::string, TKlasaOkna>& klasy = WindowFactory().Klasy();
    std::vector<TLurForm*> okna;
    for (int i = 0; i < main_.GetChildCount(); ++i) okna.push_back(main_.GetChild(i));
    for (TLurForm* f : okna)
        for (const auto& [nazwa, k] : klasy)
            if (k.ZmianaCen && k.JestKlasy && k.JestKlasy(f)) k.ZmianaCen(f, kind, symbol);
}

void TMainMenu::OdswiezOkna() {
    for (int i = 0; i < main_.GetChildCount(); ++i) main_.GetChild(i)->ApplyColors();
}

namespace {

void DoKosztorysow(TMainForm& main, const char* tryb) {
    const TKlasaOkna* k = WindowFactory().Klasa(kKosztorys);
    if (!k || !k->JestKlasy || !k->Wykonaj) return;
    std::vector<TLurForm*> okna;
    for (int i = 0; i < main.GetChildCount(); ++i)
        if (k->JestKlasy(main.GetChild(i))) okna.push_back(main.GetChild(i));
    for (TLurForm* f : okna) k->Wykonaj(f, TZadanieOkna(tryb));
}

}  // namespace

void TMainMenu::ZmianaZaokraglenia() { DoKosztorysow(main_, "ZmianaZaokraglenia"); }
void TMainMenu::ZmianaOpcjiWydruku() { DoKosztorysow(main_, "ZmianaOpcjiWydruku"); }

}  // namespace lurax
