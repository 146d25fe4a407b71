// The excavation parameters dialog over small catalogue tables of its own: an undetermined
// group marked and refused, the slope following the trench kind and soil, the symbol
// following the diameter, what the caller gets back, the locks, and an excavation item
// whose quantity and value follow the parameters taken in "Dalej".
#include "OknoPozycjiFixture.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/Katalogi.h"
#include "estimate/KosztDM.h"
#include "estimate/dialogs/item/uKosztNorB.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "support/CalculationFixture.h"
#include "support/TempDir.h"
#include "ui/bajery.h"
#include "ui/rtf/uXRtfViewer.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <map>

namespace lurax {
namespace {

// Widths by type letter (bedding and cover under "X"), whatever the diameter.
class Szerokosci : public ITabelaBSW {
public:
    bool ZnajdzWierszBSW(char litera, Single, TWierszBSW& w) override {
        if (litera == 'X') w = {0.1L, 0.2L, 0};
        else if (litera == 'B') w = {0.8L, 1.0L, 1.2L};
        else return false;
        return true;
    }
};

// Base excavation norm names; every symbol asked is noted.
class Nazwy : public IZbiorNorm {
public:
    std::map<std::string, std::string> nazwy;
    std::vector<std::string> pytania;
    bool SzukajNormy(const std::string& symbol, std::string& pole3) override {
        pytania.push_back(symbol);
        const auto it = nazwy.find(symbol);
        if (it == nazwy.end()) return false;
        pole3 = it->second;
        return true;
    }
};

class Normy : public IZbiorNormB {
public:
    IRekordNorB* Znajdz(const std::string&) override { return nullptr; }
};

const TDaneNorB& Dane(TDaneNorB& b, const std::string& typ, Single d = 0, Single h = 1.5f, Single s = 0.8f) {
    b.setTyp(typ);
    b.setZmienna(TDaneNorB::kD, d);
    b.setZmienna(TDaneNorB::kH, h);
    b.setZmienna(TDaneNorB::kS, s);
    b.setZmienna(TDaneNorB::kM, static_cast<Single>(TDaneNorB::DomyslneM(typ)));
    return b;
}

class KosztNorBTest : public test::OknoPozycjiFixture {
protected:
    void SetUp() override {
        OknoPozycjiFixture::SetUp();
        nazwy.nazwy["A300-00-01-00-00 "] = "Wykop pod rurociąg"_cp;
        nazwy.nazwy["A300-00-02-00-00 "] = "Wykop pionowy pod rurociąg"_cp;
        nazwy.nazwy["A300-00-03-00-00 "] = "Wykop ręczny pod rurociąg"_cp;
    }
    TKosztNorB* Okno(const std::string& symbol, const TDaneNorB* dane, int blokady = 0, bool dalej = true) {
        auto* f = TLurForm::Create<TKosztNorB>(host.get());
        f->ZbiorNormB = &normy;
        f->ZbiorSzerokosci = &szerokosci;
        f->ZbiorNazw = &nazwy;
        f->Blokady = blokady;
        if (dalej) f->OnDalej = [this](TKosztNorB&) { ++dalszych; };
        f->UstawDane(symbol, NaKodWewn("Wykop z pozycji"_cp), false, dane);
        okno = f;
        return Pokaz(f);
    }
    void Wybierz(int grupa, char kod) {
        QRadioButton* rb = okno->Przycisk(grupa, kod);
        ASSERT_TRUE(rb);
        rb->click();
        Czekaj();
    }
    Extended M() const { return okno->Dane().getZmienna(TDaneNorB::kM); }

    Szerokosci szerokosci;
    Nazwy nazwy;
    Normy normy;
    QPointer<TKosztNorB> okno;
    int dalszych = 0;
};

TEST_F(KosztNorBTest, AnUndeterminedGroupIsMarkedAndDalejRefusedUntilChosen) {
    TDaneNorB d;
    Dane(d, "B0_000");
    TKosztNorB* f = Okno("A300-00-01-00-00", &d);
    EXPECT_TRUE(f->GrupaOznaczona(3));
    EXPECT_FALSE(f->GrupaOznaczona(2));
    EXPECT_EQ(f->pGrupa[2]->Color(), TKosztNorB::kCzerwony);
    EXPECT_EQ(f->Symbol().substr(8, 2), "__");
    EXPECT_EQ(f->Dane().Typ(), "B0_000");
    try {
        f->Dalej();
        ADD_FAILURE();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nie określono typu wykopu!"_cp);
    }
    ASSERT_TRUE(okno);
    Wybierz(3, '1');  // "ręczne"
    EXPECT_FALSE(f->GrupaOznaczona(3));
    EXPECT_EQ(f->Dane().Typ(), "B01000");
    EXPECT_EQ(f->Symbol(), "A300-00-03-00-00 ");
    EXPECT_EQ(f->Nazwa(), NaKodWewn("Wykop ręczny pod rurociąg"_cp));
    f->Dalej();
    Czekaj();
    EXPECT_FALSE(okno);
    EXPECT_EQ(dalszych, 1);
}

TEST_F(KosztNorBTest, TheSlopeFollowsTheTrenchKindAndTheSoil) {
    TDaneNorB d;
    Dane(d, "B00000");
    TKosztNorB* f = Okno("A300-00-01-00-00", &d);
    EXPECT_EQ(M(), 1.25L);
    EXPECT_TRUE(f->ed[3]->isVisible());
    Wybierz(2, '1');  // "pionowy"
    EXPECT_EQ(M(), 0);
    EXPECT_FALSE(f->ed[3]->isVisible());
    EXPECT_EQ(f->Symbol(), "A300-00-05-00-00 ");
    Wybierz(5, '1');  // "kat 3-4"
    Wybierz(2, '0');
    EXPECT_EQ(M(), 0.75L);
    EXPECT_TRUE(f->ed[3]->isVisible());
    EXPECT_EQ(f->Symbol(), "A300-00-01-00-10 ");
}

TEST_F(KosztNorBTest, ADiameterMovesThePipelineSymbolAndTakesTheWidths) {
    TDaneNorB d;
    Dane(d, "B00000", 0, 0.5f, 0.8f);
    TKosztNorB* f = Okno("A300-00-01-00-00", &d);
    ASSERT_EQ(Fokus(), f->ed[0]);
    EXPECT_EQ(f->pCapNazwa->Caption(), "Wykop z pozycji"_cp);
    const std::string nazwa = f->Nazwa();
    nazwy.pytania.clear();
    Pisz("0,3");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(f->Symbol(), "A300-10-01-04-00 ");
    EXPECT_EQ(f->Caption(), "Parametry wykopu: A300-10-01-04-00 ");
    EXPECT_EQ(nazwy.pytania, std::vector<std::string>{"A300-00-01-00-00 "});
    EXPECT_EQ(f->Nazwa(), NaKodWewn("Wykop pod rurociąg"_cp));
    EXPECT_NE(f->Nazwa(), nazwa);  // the item's own name gave way to the norm's
    EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(TDaneNorB::kS)), 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(TDaneNorB::kH)), 1.2f);
    EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(TDaneNorB::kOb)), 0.2f);
    EXPECT_EQ(Fokus(), f->ed[1]);
    Pisz("0");  // a depth of 0 is refused and keeps the focus
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(Fokus(), f->ed[1]);
    EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(TDaneNorB::kH)), 1.2f);
}

TEST_F(KosztNorBTest, PobierzDaneReportsOnlyRealChanges) {
    TDaneNorB d;
    Dane(d, "B00000");
    TKosztNorB* f = Okno("A300-00-01-00-00", &d);
    TDaneNorB u;
    u.Kopiuj(d);
    std::string symbol;
    EXPECT_FALSE(TKosztNorB::PobierzDane(*f, symbol, u));  // the name is not a parameter
    EXPECT_EQ(symbol, "A300-00-01-00-00 ");
    Wybierz(6, '1');
    EXPECT_TRUE(TKosztNorB::PobierzDane(*f, symbol, u));
    EXPECT_EQ(u.Typ(), "B00001");
    EXPECT_FLOAT_EQ(static_cast<float>(u.getZmienna(TDaneNorB::kPo)), 0.1f);  // the bedding row
}

TEST_F(KosztNorBTest, LocksLeaveWhatTheCallerAllows) {
    TDaneNorB d;
    Dane(d, "B00000");
    TKosztNorB* f = Okno("A300-00-01-00-00", &d, TKosztNorB::kTypStaly | TKosztNorB::kWykopBazowy, false);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f->ed[i]->isEnabled(), i == 3) << i;
    EXPECT_FALSE(f->Przycisk(2, '1')->isEnabled());
    EXPECT_TRUE(f->Przycisk(2, '0')->isEnabled());
    EXPECT_FALSE(f->btnDalej->isEnabled());
    EXPECT_EQ(Fokus(), f->ed[3]);

    // Without the lock a symbol without a catalogue name is refused.
    nazwy.nazwy.clear();
    delete okno.data();
    f = Okno("A300-00-01-00-00", &d);
    f->UstawDane("A300-00-01-00-00", "", true, nullptr);
    EXPECT_EQ(f->Nazwa(), "???");
    EXPECT_THROW(f->Dalej(), ESafeException);
}

// 10 m of trench (line "W*10"), sloped 1.25, bottom 0.8: at depth 1 the excavation W is
// 1 x (1 x 1.25 + 0.8) = 2.05, so 20.5; the depth of 2 taken in "Dalej" makes it
// 2 x (2 x 1.25 + 0.8) = 6.6, so 66, worth 660 at its own price of 10.00.
// A value left otherwise than by Enter is kept: a depth left by Shift+Tab, a width left by
// moving to a radio button; a refresh (the diameter left by Enter) shows them still.
TEST_F(KosztNorBTest, AValueLeftBackwardsOrByAClickIsKept) {
    TDaneNorB b;
    TKosztNorB* f = Okno("A300-00-01-00-00", &Dane(b, "B00000", 0, 1.5f, 0.8f));
    f->ed[1]->setFocus();
    Czekaj();
    Pisz("2");
    Klawisz(Qt::Key_Tab, Qt::ShiftModifier);
    Czekaj();
    ASSERT_TRUE(f->ed[0]->hasFocus());
    EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(TDaneNorB::kH)), 2);
    f->ed[2]->setFocus();
    Czekaj();
    Pisz("1");
    f->Przycisk(3, '1')->setFocus();
    Czekaj();
    EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(TDaneNorB::kS)), 1);
    f->ed[0]->setFocus();
    Czekaj();
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(f->ed[1]->Liczba(), 2);
    EXPECT_EQ(f->ed[2]->Liczba(), 1);
}

TEST_F(KosztNorBTest, ParametersTakenInDalejGiveTheItemItsQuantity) {
    testing::Kosztorys k;
    TPozycja* p = k.Pozycja(1);
    p->setTyp(kTypWykop);
    p->setSJMnor("060");
    p->setSJM("060");
    Dane(p->getDaneNorB(), "B00000", 0, 1.0f, 0.8f);
    p->CenaT().setWlasna(true);
    p->CenaT().setCenaWlasna(10);
    p->Skladniki().DodajNowy()->setTekst("W*10");
    k.Policz();
    EXPECT_KW(p->Ilosc(), 20.5L);
    TKosztNorB* f = Okno("A300-00-01-00-00", &p->getDaneNorB());
    f->OnDalej = [p](TKosztNorB& o) {
        std::string symbol;
        if (TKosztNorB::PobierzDane(o, symbol, p->getDaneNorB())) p->setSymbol(symbol);
    };
    f->ed[1]->setFocus();
    Czekaj();
    Pisz("2");
    Klawisz(Qt::Key_Return);
    f->Dalej();
    Czekaj();
    ASSERT_FALSE(okno);
    EXPECT_FLOAT_EQ(static_cast<float>(p->getDaneNorB().getZmienna(TDaneNorB::kH)), 2);
    k.Policz();
    EXPECT_KW(p->Ilosc(), 66);
    EXPECT_KW(p->WartosciPoz().Ogolem, 660);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The three sets over an estimate window's data module, read from the sample catalogue.
class KosztNorBSerwisTest : public test::OknoPozycjiFixture {
protected:
    void TearDown() override {
        OknoPozycjiFixture::TearDown();
        dm.reset();
    }
    test::SerwisKatalogu serwis;
    std::unique_ptr<TKosztDM> dm = std::make_unique<TKosztDM>();
};

TEST_F(KosztNorBSerwisTest, TheCatalogueSetsGiveTheNormItsWidthsAndItsName) {
    auto* f = TLurForm::Create<TKosztNorB>(host.get());
    QPointer<TKosztNorB> okno = f;
    f->UstawZbiory(*dm);
    // The composite catalogue's record of the norm, its type from the symbol.
    f->UstawDane("A300-10-01-04-00", "", true, nullptr);
    Pokaz(f);
    EXPECT_EQ(f->Dane().Typ(), "B00000");
    const Single oczekiwane[6] = {0.3f, 1.8f, 1.2f, 1.25f, 0.15f, 0.3f};
    for (int n = 1; n <= 6; ++n) EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(n)), oczekiwane[n - 1]) << n;
    EXPECT_EQ(ZKoduWewn(f->Nazwa()), "Wykopy pod rurociągi o skarpach, mechaniczne, na odkład"_cp);
    // A symbol outside the catalogue: the type from the symbol, the widths from B_SW.
    delete okno.data();
    f = TLurForm::Create<TKosztNorB>(host.get());
    okno = f;
    f->UstawZbiory(*dm);
    f->UstawDane("A300-10-01-02-00", "", true, nullptr);
    Pokaz(f);
    EXPECT_EQ(f->Dane().Typ(), "B00000");
    EXPECT_EQ(f->Dane().getZmienna(TDaneNorB::kD), 0);
    f->ed[0]->setFocus();
    Czekaj();
    Pisz("0,2");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(f->Symbol(), "A300-10-01-02-00 ");
    EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(TDaneNorB::kS)), 0.9f);  // the 0.15 row, sloped
    EXPECT_FLOAT_EQ(static_cast<float>(f->Dane().getZmienna(TDaneNorB::kOb)), 0.2f);
    EXPECT_EQ(ZKoduWewn(f->Nazwa()), "Wykopy pod rurociągi o skarpach, mechaniczne, na odkład"_cp);
    delete okno.data();
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The drawing document carried with the program explains every formula the engine uses.
TEST(WykopRysunek, TheDocumentNamesEveryFormulaOfTheEngine) {
    QFile f(":/lur/wykop.rtf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string rtf = f.readAll().toStdString();
    for (const char* typ : {"B00000", "B10000", "C01003", "B00001", "B00002", "B00003"}) {
        TDaneNorB d;
        d.setTyp(typ);
        for (Single m : {0.0f, 1.25f}) {
            d.setZmienna(TDaneNorB::kM, m);
            for (int n = TDaneNorB::kHw; n <= TDaneNorB::kP; ++n) {
                const std::string wzor = d.getWzor(n);
                if (wzor.empty()) continue;
                EXPECT_NE(rtf.find(wzor), std::string::npos) << typ << " " << n << " " << wzor;
            }
        }
    }
}

TEST_F(KosztNorBTest, PokazRysunekShowsTheUnpackedDrawingBesideTheOwner) {
    test::TempDir katalog;
    const std::string dawny = KatalogBibliotek;
    KatalogBibliotek = katalog.Path() + "/";
    ASSERT_TRUE(QFile::copy(":/lur/wykop.rtf", QString::fromStdString(KatalogBibliotek + "wykop.rtf")));
    RejestrujOknaRtf();
    TDaneNorB d;
    Dane(d, "B00000");
    TKosztNorB* f = Okno("A300-00-01-00-00", &d);
    f->btnRysunek->click();
    Czekaj();
    auto* podglad = dynamic_cast<TXRtfViewer*>(f->SubForm());
    ASSERT_TRUE(podglad);
    EXPECT_EQ(podglad->Caption(), "Parametry wykopu - rysunek i wzory");
    EXPECT_EQ(podglad->Plik(), KatalogBibliotek + "wykop.rtf");
    EXPECT_EQ(podglad->size(), QSize(530, 560));
    delete okno.data();
    KatalogBibliotek = dawny;
}

}  // namespace
}  // namespace lurax
