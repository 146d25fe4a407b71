// The price search window of the outside price service ("Wyszukiwanie cen w bazie
// Intercenbud"): criteria, the results grid with header sorting, the source (a local database
// folder, an ".icb" price file read into memory, or the internet server), its settings panel,
// the wait for the query thread with its abort questions, and the transfer of a chosen price
// back to the estimate window that opened it. Texts are cp1250.
// Main (GUI) thread only.
#pragma once

#include "prices/IcbCena.h"
#include "prices/IcbQueryThread.h"
#include "prices/IcbRMS.h"
#include "prices/IcbUstawienia.h"
#include "prices/PlikICB.h"
#include "ui/uLurForm.h"

#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QEventLoop;
class QLabel;
class QRadioButton;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurEdit;
class TLurGrid;
class TPanelEx;

class TCenICB : public TLurForm {
public:
    ~TCenICB() override;

    // ---- Components.
    // (None exists before FormCreate: the base form sizes the window first.)
    TPanelEx *pTop = nullptr, *pKryteria = nullptr, *pWyniki = nullptr, *pInfo = nullptr, *pUstawienia = nullptr,
             *pDlugaNazwa = nullptr;
    QLabel* lblZrodlo = nullptr;
    TLurBtn* btnUstaw = nullptr;
    TLurBtn *btnM = nullptr, *btnS = nullptr;
    QLabel *lblSymbol = nullptr, *lblNazwa = nullptr, *lblProducent = nullptr;
    TLurEdit *edSymbol = nullptr, *edNazwa = nullptr, *edProducent = nullptr;
    TGridHeader* hdr = nullptr;
    TLurGrid* grid = nullptr;
    QLabel* lblPostep = nullptr;
    QLabel *lblInfo1 = nullptr, *lblInfo2 = nullptr, *lblInfo3 = nullptr, *lblUwaga = nullptr, *lnkOferta = nullptr,
           *lnkIcb = nullptr, *lblDlugaNazwa = nullptr, *lblPodpowiedzNazwy = nullptr;
    // The settings panel.
    QRadioButton *rbLokalnie = nullptr, *rbInternet = nullptr;
    TLurEdit *edPlik = nullptr, *edUzytkownik = nullptr, *edHaslo = nullptr;
    QCheckBox* cbPamietaj = nullptr;
    QLabel *lnkOferta2 = nullptr, *lblPobieranie = nullptr;
    THintBar* hbUstawienia = nullptr;

    // ---- State.
    bool Polaczono = false;
    bool Zajety = false;
    bool ZamknijPoKoncu = false;
    bool SaCenyDodatkowe = false;
    TWidokIcb Wyniki;
    std::unique_ptr<TPlikICB> PlikIcb;
    const TUstawieniaIcb& Ustawienia() const { return ust_; }
    bool TrybPrzerzutu() const { return przerzut_.has_value(); }

    // ---- Operations.
    void Polacz();
    void Rozlacz();
    // Accept without results: the settings panel when the source is not set up, else the
    // search with the widening questions.
    void Szukaj();
    void RozpocznijOperacje(const std::string& Tekst, bool MoznaPrzerwac);
    void ZakonczOperacje();
    void Odswiez();
    bool Materialy() const;
    void UstawRodzaj(bool materialy);
    // The estimate window's request: placement, callback, then the resource's name searched.
    void UstawPrzerzut(TPrzerzutIcb przerzut);
    void UstawSrodek(int rodzaj, const std::string& nazwa);
    const TMyIcbRMS* Biezacy() const;
    void Sortuj(int kolumna);
    void PokazUstawienia();
    void AkceptujUstawienia();
    void UkryjUstawienia();
    bool UstawieniaWidoczne() const;
    void OtworzStrone(const std::string& adres);
    void WybierzPlik();
    void ZmienAdres();
    // Where a queued notice of the query thread lands.
    void PokazPostep(int procent);

    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void FormResize() override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct TLacze;
    void ZbudujGore();
    void ZbudujKryteria();
    void ZbudujWyniki();
    void ZbudujInfo();
    void ZbudujUstawienia();
    void ZbudujUstawieniaLokalne();
    void ZbudujUstawieniaInternetu();
    void Rozmiesc();
    void RozmiescInfo();
    void UsunWyniki();
    void Wyszukaj(const std::string& nazwa, const std::string& symbol, const std::string& producent);
    void CzekajNaWatek(TIcbQueryThread& watek);
    void PokazWyniki();
    void Przerzuc();
    void ZmianaKryteriow();
    void PrzygotujDlugaNazwe();
    void PodpowiedzKryterium(QWidget* fokus);
    bool ZrodloGotowe() const;
    bool Postep(const std::string& tekst);
    void WyjdzZCzekania();

    TUstawieniaIcb ust_;
    TListaIcb wlasne_;
    std::optional<TPrzerzutIcb> przerzut_;
    std::shared_ptr<TLacze> lacze_;
    QEventLoop* petla_ = nullptr;
    int sortKolumna_ = 1;
    QMetaObject::Connection fokus_;
    // The criterion that had the keyboard when the settings were shown: it has it back after.
    TLurEdit* kryteriumPrzedUstawieniami_ = nullptr;
};

// The operation bracket: RozpocznijOperacje at the start, ZakonczOperacje however it ends.
class TOperacjaIcb {
public:
    TOperacjaIcb(TCenICB& okno, const std::string& tekst, bool moznaPrzerwac) : okno_(okno) {
        okno_.RozpocznijOperacje(tekst, moznaPrzerwac);
    }
    ~TOperacjaIcb() { okno_.ZakonczOperacje(); }
    TOperacjaIcb(const TOperacjaIcb&) = delete;
    TOperacjaIcb& operator=(const TOperacjaIcb&) = delete;

private:
    TCenICB& okno_;
};

// The transfer of the current result into a resource's price (the list box asks which price
// when there are several).
void PobierzCeneIcb(TCenICB& Okno, TSrCena& Cena);

// Registers "TCenICB" with the window factory; the price-list windows of other libraries
// register themselves.
void RejestrujOknaCennikow();

}  // namespace lurax
