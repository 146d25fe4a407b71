// The price search window: the source, the search and the wait for the query thread, the
// results, the transfer of a price, and the window's registration.
#include "prices/qt/uCenICB.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/StartUtils.h"
#include "core/ext_Kody.h"
#include "platform/CodePage.h"
#include "prices/IcbSzukanie.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/dialogs/uXListBoxWybor.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/okienko.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include <any>
#include <filesystem>
#include <mutex>

namespace lurax {

// How the query thread reaches the window: its notices are posted while the window lives,
// and dropped once the window is gone or has let the thread go.
struct TCenICB::TLacze {
    std::mutex m;
    TCenICB* okno = nullptr;

    template <class F>
    void Wyslij(F f) {
        std::lock_guard<std::mutex> l(m);
        if (okno) QMetaObject::invokeMethod(okno, std::move(f), Qt::QueuedConnection);
    }
    void Odlacz() {
        std::lock_guard<std::mutex> l(m);
        okno = nullptr;
    }
};

namespace {

// How long a stopped query may take to end before its thread is let go.
constexpr auto kCzasNaZatrzymanie = std::chrono::seconds(3);

std::string Rozszerzenie(const std::string& plik) {
    return AnsiUpperCase(std::filesystem::path(ToUtf8(plik)).extension().string());
}

std::string KatalogPliku(const std::string& plik) {
    const std::size_t p = plik.find_last_of("/\\");
    return p == std::string::npos ? std::string() : plik.substr(0, p + 1);
}

bool PlikIstnieje(const std::string& plik) {
    std::error_code ec;
    return !plik.empty() && std::filesystem::exists(ToUtf8(plik), ec);
}

}  // namespace

// The focus moves while the base form takes its controls down, after this part is gone: the
// hint follower must not hear of it.
TCenICB::~TCenICB() {
    QObject::disconnect(fokus_);
    if (lacze_) lacze_->Odlacz();
    WyjdzZCzekania();
    UsunWyniki();
    try {
        if (Polaczono) Rozlacz();
    } catch (...) {
        // The client's own trouble on the way out changes nothing for the user.
    }
    ZwolnijIcb();
}

void TCenICB::FormInit() {
    Rozmiesc();
    Odswiez();
    update();
    // Without a client the window still keeps its settings: it says why and stays.
    try {
        ZaladujIcb();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

bool TCenICB::ZrodloGotowe() const {
    if (ust_.Lokalnie) return PlikIstnieje(ust_.Plik);
    return !ust_.Uzytkownik.empty() && !ust_.Haslo.empty();
}

// ---------------------------------------------------------------------------- source

void TCenICB::Polacz() {
    if (Polaczono) Rozlacz();
    if (IcbWylaczona()) throw ESafeException(KomunikatIcbWylaczona());
    ZaladujIcb();
    std::shared_ptr<IIcbComm> klient = KlientIcb();
    if (ust_.Lokalnie && Rozszerzenie(ust_.Plik) == ".ICB") {
        TOperacjaIcb op(*this, "Wczytywanie pliku...", true);
        lblPostep->show();
        PlikIcb = std::make_unique<TPlikICB>(*klient, ust_.Plik, [this](const std::string& t) { return Postep(t); });
    } else if (ust_.Lokalnie) {
        TOperacjaIcb op(*this, "Otwieranie pliku...", false);
        const std::string katalog = KatalogPliku(ust_.Plik);
        SprawdzIcb(klient->InitDbDLL(0, katalog, 0, 1000));
        SprawdzIcb(klient->ICBSetIcbPath(katalog));
    } else {
        TOperacjaIcb op(*this, "Łączenie z serwerem..."_cp, false);
        SprawdzIcb(klient->InitDbDLL(1, ust_.Adres, 0, 1000));
        SprawdzIcb(klient->ICBSetIcbPath(ust_.Adres));
        klient->ICBSetLogin(RekordLogowania(ust_.Uzytkownik, ust_.Haslo, WersjaProgramuNET()));
    }
    Polaczono = true;
    UpdateActiveLook();
}

void TCenICB::Rozlacz() {
    UsunWyniki();
    Polaczono = false;
    if (PlikIcb) {
        PlikIcb.reset();
    } else if (IcbZaladowana()) {
        KlientIcb()->ExitDbDLL();
    }
    UpdateActiveLook();
}

// The progress of a file being read or filtered: shown, messages processed, and whether the
// user still wants it.
bool TCenICB::Postep(const std::string& tekst) {
    lblPostep->setText(ToQ(tekst));
    QCoreApplication::processEvents();
    return Zajety && !QCoreApplication::closingDown();
}

// ---------------------------------------------------------------------------- search

void TCenICB::hbAccept(QObject*) {
    if (Zajety) return;
    if (!Wyniki.empty()) {
        if (TrybPrzerzutu()) Przerzuc();
        return;
    }
    Szukaj();
}

void TCenICB::Szukaj() {
    if (!ZrodloGotowe()) {
        PokazUstawienia();
        return;
    }
    const std::string nazwa = Trim(edNazwa->Text());
    std::string symbol = Trim(edSymbol->Text());
    const std::string producent = Trim(edProducent->Text());
    for (;;) {
        try {
            Wyszukaj(nazwa, symbol, producent);
            return;
        } catch (const EIcbNoRec&) {
            std::string krotszy, pytanie;
            if (!ZmniejszKryteria(symbol, Materialy(), krotszy, pytanie) ||
                !OkienkoTakNie("Zmniejszenie kryteriów"_cp, pytanie))
                throw;
            symbol = krotszy;
            edSymbol->SetText(symbol);
        }
    }
}

void TCenICB::Wyszukaj(const std::string& nazwa, const std::string& symbol, const std::string& producent) {
    if (!Polaczono) Polacz();
    const std::string ostrzezenie = OstrzezenieIcb(nazwa, symbol, producent, ust_.Lokalnie);
    if (!ostrzezenie.empty() && !OkienkoOkAnuluj("Wyszukiwanie", ostrzezenie + "Czy na pewno kontynuować ?"_cp))
        Abort();
    lblPodpowiedzNazwy->hide();
    {
        TOperacjaIcb op(*this, "Trwa wyszukiwanie...", true);
        UsunWyniki();
        if (PlikIcb) {
            lblPostep->show();
            PlikIcb->Filtruj(
                nazwa, symbol, [this](const std::string& t) { return Postep(t); }, Wyniki, producent);
        } else {
            if (!lacze_) lacze_ = std::make_shared<TLacze>();
            lacze_->okno = this;
            std::weak_ptr<TLacze> lacze = lacze_;
            // Delivered on the main thread, where the link is cut: it is looked at again there.
            auto postep = [lacze](int procent) {
                if (auto l = lacze.lock())
                    l->Wyslij([l, procent] {
                        if (l->okno) l->okno->PokazPostep(procent);
                    });
            };
            auto koniec = [lacze] {
                if (auto l = lacze.lock())
                    l->Wyslij([l] {
                        if (l->okno) l->okno->WyjdzZCzekania();
                    });
            };
            TIcbQueryThread watek(KlientIcb(), 0, TKryteriaIcb{nazwa, symbol, producent, Materialy()}, postep, koniec);
            CzekajNaWatek(watek);
            if (!watek.Blad().empty()) throw EIcbError(watek.Blad());
            watek.PrzekazWyniki(wlasne_);
            for (const auto& e : wlasne_) Wyniki.push_back(e.get());
        }
        if (Wyniki.empty()) throw EIcbNoRec("Nie znaleziono pasujących rekordów"_cp);
        SaCenyDodatkowe = SaCenyDodatkoweIcb(Wyniki);
        sortKolumna_ = 1;
        SortujWynikiIcb(Wyniki, sortKolumna_);
        PokazWyniki();
        grid->SetRow(0);
        Rozmiesc();
    }
    grid->setFocus();
}

// Waits for the thread in steps of 200 ms with messages processed, so that Esc and closing
// reach the window; they clear `Zajety`, and then the user is asked what to do.
void TCenICB::CzekajNaWatek(TIcbQueryThread& watek) {
    while (!watek.Zakonczony()) {
        {
            QEventLoop petla;
            QTimer takt;
            takt.setSingleShot(true);
            QObject::connect(&takt, &QTimer::timeout, &petla, &QEventLoop::quit);
            takt.start(200);
            petla_ = &petla;
            struct TKoniecPetli {
                QEventLoop*& p;
                ~TKoniecPetli() { p = nullptr; }
            } koniecPetli{petla_};
            if (!watek.Zakonczony()) petla.exec();
        }
        if (Zajety || watek.Zakonczony()) continue;
        if (lblPostep->isVisible()) {
            Zajety = true;
            if (OkienkoTakNie("Potwierdź"_cp, "Trwa pobieranie wyników...\rCzy na pewno przerwać ?"_cp))
                watek.Terminate();
        } else {
            Zajety = true;
            if (OkienkoTAKXY("Potwierdź"_cp,
                             "Trwa wyszukiwanie w bazie InterCenBud,\rprzerwanie grozi utratą stabilności programu !\r"
                             "(zalecamy po tym ponowne uruchomienie całości)\rCzy na pewno zatrzymać wyszukiwanie ?"_cp,
                             this, -1, -1))
                Zajety = false;
            else ZamknijPoKoncu = false;
        }
        if (Zajety && !QCoreApplication::closingDown()) continue;
        // The query is stopped, not killed: a client that does not let go keeps its thread,
        // and the search stays off for the rest of the run.
        watek.Terminate();
        if (!watek.CzekajNaKoniec(kCzasNaZatrzymanie)) {
            lacze_->Odlacz();
            lacze_.reset();
            watek.Porzuc();
            UstawNieZwalniaj(true);
            WylaczIcb();
            Polaczono = false;
        }
        Abort();
    }
}

void TCenICB::WyjdzZCzekania() {
    if (petla_) petla_->quit();
}

void TCenICB::PokazPostep(int procent) {
    if (!Zajety) return;
    lblPostep->setText(ToQ("pobieranie: " + std::to_string(procent) + "%"));
    lblPostep->show();
}

void TCenICB::UsunWyniki() {
    Wyniki.clear();
    wlasne_.clear();
    SaCenyDodatkowe = false;
    if (grid) {
        grid->SetRowCount(1);
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, 0, {});
    }
    if (pDlugaNazwa) pDlugaNazwa->hide();
}

// ---------------------------------------------------------------------------- transfer

void TCenICB::UstawPrzerzut(TPrzerzutIcb przerzut) {
    przerzut_ = std::move(przerzut);
    if (przerzut_->Umiesc) przerzut_->Umiesc(*this);
}

void TCenICB::UstawSrodek(int rodzaj, const std::string& nazwa) {
    if (rodzaj != 2 && rodzaj != 4) return;
    lblPodpowiedzNazwy->show();
    edNazwa->SetText(ZKoduWewnEksport(nazwa));
    (rodzaj == 2 ? btnM : btnS)->PerformClick();
}

void TCenICB::Przerzuc() {
    const TMyIcbRMS* e = Biezacy();
    if (!e || !przerzut_ || !przerzut_->PoPrzerzucie) return;
    przerzut_->PoPrzerzucie(*e);
    close();
}

void PobierzCeneIcb(TCenICB& Okno, TSrCena& Cena) {
    const TMyIcbRMS* e = Okno.Biezacy();
    if (!e) Abort();
    PobierzCeneIcb(*e, Cena, [&Okno](const std::vector<std::string>& linie, int& i) {
        TXListBoxWybor lista(&Okno);
        lista.Setup(&linie, 0, "Dostępne ceny:"_cp, "Którą cenę przerzucić ?"_cp, 0);
        return lista.Execute(i);
    });
}

void TCenICB::OtworzStrone(const std::string& adres) {
    if (auto& f = UslugiIcb().OtworzStrone) f(adres);
    else QDesktopServices::openUrl(QUrl(ToQ(adres)));
}

// ---------------------------------------------------------------------------- registration

void RejestrujOknaCennikow() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : nullptr;
        if (!owner) owner = dynamic_cast<QObject*>(ChildHost());
        TCenICB* f = TLurForm::Create<TCenICB>(owner);
        const auto* przerzut = std::any_cast<TPrzerzutIcb>(&z.Dane);
        if (przerzut) f->UstawPrzerzut(*przerzut);
        f->show();
        if (przerzut) f->UstawSrodek(przerzut->Rodzaj, przerzut->Nazwa);
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TCenICB*>(f) != nullptr; };
    // Browsing has one window; a transfer gets its own.
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna& z) {
        return !z.Dane.has_value() && !static_cast<TCenICB*>(f)->TrybPrzerzutu();
    };
    WindowFactory().Zarejestruj("TCenICB", k);
}

}  // namespace lurax
