// The block editors' rules without a window.
#include "print/EdytorBloku.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"

namespace lurax {

// Template type 3 returns the block's own text whatever the flag says; type 2 gets KOSZTORYS even
// when przedmiar is set.
std::string SlowoKosztorysu(int typSzablonu, bool przedmiar, const std::string& tekstBloku) {
    if (typSzablonu == 3) return tekstBloku;
    return przedmiar && typSzablonu != 2 ? "PRZEDMIAR" : "KOSZTORYS";
}

std::vector<std::string> SlowaKosztorysu() { return {"PRZEDMIAR", "OBMIAR"}; }

// przedmiar is tested first, so okresy matters only when it is false, and typSzablonu only when it
// is true.
std::vector<std::string> SlowaTytulu(int typSzablonu, bool przedmiar, bool okresy) {
    if (przedmiar) {
        if (typSzablonu == 2) return {"", "ŚLEPY"_cp};
        return {"ROBÓT"_cp};
    }
    if (okresy) return {"WYKONAWCZY", "POWYKONAWCZY"};
    return {"INWESTORSKI", "OFERTOWY", "WYKONAWCZY", "POWYKONAWCZY", "ZAMIENNY", "DODATKOWY", "ŚLEPY"_cp};
}

// The tables are built once and live until the program ends, so the caller may keep the pointer
// and must not free it. Opis is a pointer to member: it has to be applied to a recSzablon to reach
// the text.
const TStronaBloku* StronaBloku(int rodzaj) {
    static const TStronaBloku kZamaw{&recSzablon::OpisZamaw,
                                     {"Zamawiający:"_cp, "Inwestor:", "Generalny Realizator:"},
                                     TNazwyKoszt::kZamawNazwa1,
                                     true};
    static const TStronaBloku kWykon{
        &recSzablon::OpisWykon, {"Wykonawca:", "Oferent:"}, TNazwyKoszt::kWykonNazwa1, false};
    static const TStronaBloku kSporz{&recSzablon::OpisSporz,
                                     {"Opracował:"_cp, "Sporządzający:"_cp, "Biuro Projektów:"_cp},
                                     TNazwyKoszt::kSporzNazwa1,
                                     false};
    switch (rodzaj) {
        case kBlokZamaw: return &kZamaw;
        case kBlokWykon: return &kWykon;
        case kBlokSporz: return &kSporz;
        default: return nullptr;
    }
}

// Input bits and result bits are numbered differently: input bit 2 sets row wpRobot, which is
// result bit 0. With 2048 alone in both masks only wpMaterialy shows, giving 16; with 16 and 2048
// together wpMaterialy2 joins it, giving 48.
std::uint16_t WidocznoscPoziomow(std::uint16_t maska, std::uint16_t maskaDanych) {
    const std::uint16_t m = maska & maskaDanych;
    std::uint16_t w = 0;
    auto pokaz = [&](int wiersz, bool tak) {
        if (tak) w |= static_cast<std::uint16_t>(1u << wiersz);
    };
    pokaz(wpRobot, m & 2);
    pokaz(wpRobocizna, m & 4);
    pokaz(wpStawka, m & 1);
    pokaz(wpDoplR, m & 8);
    pokaz(wpMaterialy, m & (16 | 2048));
    pokaz(wpMaterialy2, (m & 16) && (m & 2048));
    pokaz(wpKz, m & 32);
    pokaz(wpSprzet, m & (64 | 4096));
    pokaz(wpSprzet2, (m & 64) && (m & 4096));
    pokaz(wpKoszty, m & 128);
    pokaz(wpZysk, m & 256);
    pokaz(wpDoplaty, m & 512);
    pokaz(wpVAT, m & 1024);
    return w;
}

std::uint8_t WidocznoscWartosci(std::uint8_t maska, std::uint8_t maskaDanych) {
    return static_cast<std::uint8_t>(maska & maskaDanych & 0x3F);
}

bool ZmienWszedzieDlaRodzaju(int rodzaj) { return (rodzaj >= 1 && rodzaj <= 6) || rodzaj == kBlokWartosci; }

std::string PodpowiedzPola(TRodzajPola rodzaj) {
    switch (rodzaj) {
        case TRodzajPola::KodCPV: return "F4 - wybór kodu ze Wspólnego Słownika Zamówień (CPV)"_cp;
        case TRodzajPola::TylkoOdczytPoziomow:
            return "Pole tylko do odczytu. Wartość można zmienić w oknie \"Poziomy Cen\""_cp;
        case TRodzajPola::DataBloku: return "Pole tylko do odczytu. Datę można zmienić w oknie \"Opcje Wydruku\""_cp;
        case TRodzajPola::TylkoOdczyt: return "Pole tylko do odczytu - można zmieniać tylko czcionkę i kolor"_cp;
        default: return {};
    }
}

// Weighs the channels into a brightness of 0 to 255, dividing each term separately. Full green
// alone gives 150 and takes a black caption; full red alone gives 74 and takes a white one.
bool NapisCzarny(std::int32_t kolor) {
    const int r = kolor & 0xFF, g = (kolor >> 8) & 0xFF, b = (kolor >> 16) & 0xFF;
    return r * 74 / 255 + g * 150 / 255 + b * 31 / 255 >= 128;
}

void CzcionkaZPaska(const TPasekCzcionki& p, TCzcionkaBloku& c) {
    c.Nazwa = p.Nazwa;
    c.Rozmiar = p.Rozmiar;
    c.Kolor = p.Kolor;
    c.Styl = static_cast<std::uint8_t>((p.Pogrubiona ? 1 : 0) | (p.Kursywa ? 2 : 0) | (p.Podkreslona ? 4 : 0));
    // Left wins when both buttons are down. With neither down the block keeps the alignment it
    // had, so this is no full overwrite of the font.
    if (p.DoLewej) c.Wyrownanie = 0;
    else if (p.Centrowanie) c.Wyrownanie = 2;
}

TPasekCzcionki PasekZCzcionki(const TCzcionkaBloku& c) {
    TPasekCzcionki p;
    p.Nazwa = c.Nazwa;
    p.Rozmiar = c.Rozmiar;
    p.Kolor = c.Kolor;
    p.Pogrubiona = c.Styl & 1;
    p.Kursywa = c.Styl & 2;
    p.Podkreslona = c.Styl & 4;
    // Only 2 counts as centred and any other alignment shows as left, so exactly one of the two
    // buttons is down.
    p.Centrowanie = c.Wyrownanie == 2;
    p.DoLewej = !p.Centrowanie;
    return p;
}

}  // namespace lurax
