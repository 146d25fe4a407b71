// The equipment catalogue: modes and levels, price columns and one-off cost columns.
#include "catalogs/zbSprzet.h"

#include "core/CpLiteral.h"

namespace lurax {

namespace {

// The order is shared with the digit counts in DefiniujPola and the labels in SetCennikKJS, which
// are matched to these names by position.
constexpr const char* kPolaKJS[4] = {"MONT", "ZALA", "TRA1", "TRA2"};

}  // namespace

TZbSprzet::TZbSprzet(int pageSize) : TZbKatalogCen(pageSize) {
    UstawSciezke("CEN\\SPRZET");
    // Named with its class because a virtual call in a constructor does not reach a derived class.
    TZbSprzet::DefiniujPola();
    UstawIndeks(kIndeks);
}

TZbSprzet::~TZbSprzet() = default;

void TZbSprzet::DefiniujPola() {
    DodajPoleStr("INDE", 6);
    DodajPoleStr("NAZWA", 40);
    DodajPoleStr("INDEOLD", 5).Visible = false;
    DodajPoleStr("SEKOC", 5).Visible = false;
    for (const char* c : {"CENA1", "CENA2", "CENA3"}) {
        DodajPoleFloat(c, 5, 2);
        // The three price columns look up the same CENA by INDE; what tells them apart is the list
        // attached to each.
        DodajLookup("INDE", "INDE", "CENA");
    }
    const int cyfry[4] = {8, 7, 8, 7};
    for (int i = 0; i < 4; ++i) {
        DodajPoleFloat(kPolaKJS[i], cyfry[i], 2);
        DodajLookup("INDE", "INDE", kPolaKJS[i]);
    }
}

std::unique_ptr<TZbCenMS> TZbSprzet::NowyCennik() const { return std::make_unique<TZbCenSP>(); }

// ---------------------------------------------------------------- price lists

std::string TZbSprzet::GetCennik(int n) const {
    if (n < kCennikKJS) return TZbKatalogCen::GetCennik(n);
    // MONT answers for all four cost columns, since SetCennikKJS attaches them to one list
    // together. Without a list the cast gives null and the name is empty.
    auto* l = dynamic_cast<TZbior*>(FieldByName("MONT").LookupDataSet);
    return l ? l->ZbiorTabela() : std::string();
}

bool TZbSprzet::JestCennik(int n) const { return n >= kCennikKJS ? kjs_ != nullptr : TZbKatalogCen::JestCennik(n); }

void TZbSprzet::SetCennikKJS(const std::string& table) {
    // Nothing to detach, or the same table again: leaving here also spares the listeners a change
    // event.
    if ((!kjs_ && table.empty()) || (kjs_ && kjs_->ZbiorTabela() == table)) return;
    TZbiorUpdate update(*this, true);
    if (!kjs_ && !table.empty()) {
        kjs_ = std::make_unique<TZbCenKJS>();
        kjs_->SetZrodlo(Zrodlo());
        kjs_->SetZbiorKatalog("CEN");
        // The four columns share one list object. When a list is already attached, a new table
        // name skips both branches and only changes the table below.
        for (const char* p : kPolaKJS) PodlaczLookup(FieldByName(p), kjs_.get());
        for (const char* c : {"CENA1", "CENA2", "CENA3"}) FieldByName(c).Visible = false;
    } else if (kjs_ && table.empty()) {
        // The columns let go of the list before it is destroyed; otherwise their lookups would
        // point at a deleted data set.
        for (const char* p : kPolaKJS) PodlaczLookup(FieldByName(p), nullptr);
        kjs_.reset();
    }
    if (kjs_) {
        kjs_->SetZbiorTabela(table);
        const std::string etykiety[4] = {"Montaż"_cp, "Załadunek"_cp, "Transport 1", "Transport 2"};
        for (int i = 0; i < 4; ++i) FieldByName(kPolaKJS[i]).DisplayLabel = etykiety[i];
    }
    update.Koniec();
    if (OnZmianaCennika) OnZmianaCennika(*this, kCennikKJS);
}

// ---------------------------------------------------------------- modes and levels

TZbKatalogCen::TIndeksTrybu TZbSprzet::IndeksTrybu(int mode) const {
    switch (mode) {
        case kNazwa: return {"NAZWA", "upper(NAZWA)"};
        case kStaryIndeks: return {"INDEOLD", "INDEOLD"};
        case kSekocenbud: return {"SEKOC", "SEKOC"};
        default: return {"INDE", "INDE"};
    }
}

// The server-side form of the test in RekordNaPoziomie; the two must admit the same lengths of
// INDE. The subgroup mode keeps the groups in view too.
std::string TZbSprzet::WarunekPoziomu() {
    switch (Tryb()) {
        case kGrupy: return "LENGTH(INDE) IN (1)";
        case kPodgrupy: return "LENGTH(INDE) IN (1,2)";
        default: return {};
    }
}

bool TZbSprzet::RekordNaPoziomie() {
    const std::size_t n = Indeks().size();
    switch (Tryb()) {
        case kGrupy: return n == 1;
        case kPodgrupy: return n == 1 || n == 2;
        default: return true;
    }
}

std::string TZbSprzet::NormalizujKlucz(int i, const std::string& value) {
    std::string v = TZbior::NormalizujKlucz(i, value);
    // The mode number is also the level, so a key is cut to mode + 1 characters: "1234" becomes
    // "1" among groups and "12" among subgroups. In the other modes it keeps its length.
    if (Tryb() <= kPodgrupy && v.size() > std::size_t(Tryb()) + 1) v.resize(std::size_t(Tryb()) + 1);
    return v;
}

// The length of INDE alone gives the level. Lengths that belong to none, including an empty index,
// give 3, so JestSprzetem is false for them.
int TZbSprzet::Poziom() const {
    switch (Indeks().size()) {
        case 1: return 0;
        case 2: return 1;
        case 5:
        case 6: return 2;
        default: return 3;
    }
}

int TZbSprzet::PoziomTrybu() const { return Tryb() <= kPodgrupy ? Tryb() : 2; }

bool TZbSprzet::SprzetUzytkownika() const { return Indeks().find('+') != std::string::npos; }

void TZbSprzet::Przejdz(bool forward) {
    DisableControls();
    try {
        // Moves at least one row, then on past groups and subgroups. At either end of the data it
        // stops even if no machine was found.
        do forward ? Next() : Prior();
        while (!(forward ? Eof() : Bof()) && !JestSprzetem());
    } catch (...) {
        // A failed move must not leave the controls disabled, so both paths enable them and report
        // the scroll, which comes after the enabling.
        EnableControls();
        DoAfterScroll();
        throw;
    }
    EnableControls();
    DoAfterScroll();
}

}  // namespace lurax
