// Writing the controls back into the working print parameters, and the enabling rules that
// follow from them.
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "print/WydrukiWermat.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "ui/LurBtn.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>

#include <cstdio>

namespace lurax {
namespace {

// Day zero of TDateTime, whose whole part counts days: 1 January 1900 is stored as 2.
const QDate kPoczatekDat(1899, 12, 30);

// Puts nazwa in place of the first "%s". The pattern must contain one. The name is inserted as
// plain text, so a percent sign in it does no harm.
std::string Sformatuj(const std::string& wzor, const std::string& nazwa) {
    std::string s;
    const std::size_t p = wzor.find("%s");
    s = wzor.substr(0, p) + nazwa + wzor.substr(p + 2);
    return s;
}

}  // namespace

void TWydrukiOpcje::PobierzOpcje(TPanel panel) {
    // While fAktualizacja is nonzero nothing is written back, so half-filled controls cannot
    // overwrite the parameters.
    if (fAktualizacja || !fParam) return;
    setUpdatesEnabled(false);
    // The guard turns repainting on again however the method is left.
    auto odblokuj = qScopeGuard([this] { setUpdatesEnabled(true); });
    const bool wszystkie = panel == pnWszystkie;
    // This loop comes first because the blocks below read options back from fParam to decide what
    // is enabled, and they need the current values.
    for (const TPoleOpcji& o : fPola)
        if (wszystkie || o.Panel == panel) fParam->setOpcja(o.Opcja, o.Pole->isChecked());
    if (wszystkie || panel == pnLista) PobierzListe();
    if (wszystkie || panel == pnOgolne) {
        TParamWydruku& p = *fParam;
        p.setOpcja(2, cbSymbolKoszt->isChecked());
        p.setOpcja(3, cbData->isChecked());
        p.setOpcja(4, rbDataInna->isChecked());
        p.setOpcja(5, cbSlepy->isChecked());
        // The date is stored only when a date other than today's is chosen; otherwise the previous
        // DataWydruku stays. Its field needs both option 3 and option 4.
        if (p.getOpcja(4)) p.DataWydruku = static_cast<TDateTime>(kPoczatekDat.daysTo(edData->date()));
        rbDataAkt->setEnabled(p.getOpcja(3));
        rbDataInna->setEnabled(p.getOpcja(3));
        edData->setEnabled(p.getOpcja(3) && p.getOpcja(4));
    }
    if (wszystkie || panel == pnStrTyt) {
        fParam->setTekst(TParamWydruku::kNagFirmy1, NaKodWewn2(FromQ(edNagFirmy1->text())));
        fParam->setTekst(TParamWydruku::kNagFirmy2, NaKodWewn2(FromQ(edNagFirmy2->text())));
        fParam->setTekst(TParamWydruku::kKosztorysant, NaKodWewn2(FromQ(edKosztorysant->text())));
    }
    if (wszystkie || panel == pnTabela) {
        // Option 10 swaps the table's choices: when set, only cbTabWskazniki is available, when
        // clear, the three detail boxes are. A bill of quantities disables all of them, option
        // 10's own box included.
        const bool p = Przedmiar(), tylkoOgolem = fParam->getOpcja(10);
        cbTabTylkoOgolem->setEnabled(!p);
        for (QCheckBox* cb : {cbTabNazwyOsobno, cbTabRozbicieCR, cbTabRozbicieKonc}) cb->setEnabled(!tylkoOgolem && !p);
        cbTabWskazniki->setEnabled(tylkoOgolem && !p);
    }
    if (wszystkie || panel == pnKalk) PobierzKalk();
    if (wszystkie || panel == pnPrzed) {
        TParamWydruku& p = *fParam;
        p.setOpcja(39, rbPrzedPelny->isChecked());
        // Option 35 has no source of its own here: it copies option 33, just as 25 copies 23 in
        // PobierzKalk.
        p.setOpcja(35, p.getOpcja(33));
        cbPrzedNagSklad->setEnabled(p.getOpcja(33));
        cbPrzedPodGrStr->setEnabled(cbPrzedGrupyStr->isChecked());
    }
    if (wszystkie || panel == pnLimit) {
        const bool p = Przedmiar();
        // A bill of quantities leaves option 44 untouched, so the choice made for a priced
        // estimate is not lost.
        if (!p) fParam->setOpcja(44, rbLimitRodzWart->isChecked());
        fParam->setParametr(TParamWydruku::kLimitDokl, edLimitDokl->value());
        rbLimitRodzWart->setEnabled(!p);
    }
    if (wszystkie || panel == pnMarginesy) {
        TParamWydruku& p = *fParam;
        p.setParametr(TParamWydruku::kMargLewy, edMargL->value());
        p.setParametr(TParamWydruku::kMargPrawy, edMargR->value());
        p.setParametr(TParamWydruku::kMargGorny, edMargT->value());
        p.setParametr(TParamWydruku::kMargDolny, edMargB->value());
        pbMarg->update();
        p.setParametr(TParamWydruku::kLiniiNaStr, edLiniiNaStr->value());
    }
}

void TWydrukiOpcje::PobierzKalk() {
    TParamWydruku& p = *fParam;
    p.setOpcja(25, p.getOpcja(23));
    // Stores 0 for the full printout, 1 for rbKalkSkr and 2 for rbKalkUpr. The position header box
    // works only with 0 and the line box is visible only with 2.
    p.KalkTypWydr = rbKalkSkr->isChecked() ? 1 : rbKalkUpr->isChecked() ? 2 : 0;
    cbKalkNagSklad->setEnabled(p.getOpcja(23));
    cbKalkNagPoz->setEnabled(p.KalkTypWydr == 0);
    cbKalkUprLinie->setVisible(p.KalkTypWydr == 2);
    const bool przedmiar = Przedmiar();
    rbKalkSkr->setEnabled(!przedmiar);
    // rbKalkUpr needs a traditional estimate that is not a bill of quantities and has option 5
    // off; if any of these fails, the explaining label appears instead. In a full pass the general
    // panel has already written option 5.
    const bool upr = !(Kosztorys().JestTradycyjny() && !przedmiar && !p.getOpcja(5));
    rbKalkUpr->setEnabled(upr);
    lblKalkUprInfo->setVisible(!upr);
    // The three buttons are stored as 0, 1 and -1, in that order.
    p.setParametr(TParamWydruku::kKalkRozwScal, rbKalkScal1->isChecked() ? 0 : rbKalkScal2->isChecked() ? 1 : -1);
    cbKalkPodGrStr->setEnabled(cbKalkGrupyStr->isChecked());
}

void TWydrukiOpcje::PobierzListe() {
    const int e = WybranyElement();
    // The test for e > 0 keeps ElementWyd from being called when no element is selected.
    const bool wlaczony = e > 0 && (fParam->getZakres() & ElementWyd(e));
    const bool przedmiar = Przedmiar();
    btnWydEdytuj->setEnabled(!TrybDomyslny() && !cbWylaczEdycje->isChecked());
    if (e >= 9) {
        btnWydEdytuj->SetOpis("&Edytuj załącznik"_cp);
        btnWydEdytuj->setToolTip(ToQ("Edycja treści wskazanego załącznika"_cp));
    } else {
        btnWydEdytuj->SetOpis("&Edytuj wzorzec");
        btnWydEdytuj->setToolTip(ToQ(e == 1 ? "Edycja zawartości strony tytułowej"_cpv
                                            : "Edycja nagłówka/stopki wskazanego elementu wydruku"_cpv));
    }
    btnWydUsun->setEnabled(e >= 9 && e <= 11);
    QWidget* panele[] = {pZakStrTyt, pZakTabela, pZakKalk, pZakPrzed, pZakLimit};
    // Only elements 1 to 5 have an options panel, and only while they print. Element 3 switched on
    // shows panele[2], the calculation panel; switched off, it shows pZakInne with a hint on how
    // to turn it on.
    QWidget* widoczny = e >= 1 && e <= 5 && wlaczony ? panele[e - 1] : pZakInne;
    for (QWidget* w : panele) w->setVisible(w == widoczny);
    pZakInne->setVisible(widoczny == pZakInne);
    if (widoczny == pZakInne) {
        std::string t;
        // The order of the cases matters: a switched-off element gets the hint about switching it
        // on, whatever its number. With no element selected the text stays empty.
        if (e > 0 && !wlaczony)
            t = Sformatuj("Element \"%s\" jest w tym momencie wyłączony z wydruku."_cp,
                          NazwaElementuWydruku(e, przedmiar)) +
                "\r\rAby go włączyć, kliknij odpowiednie pole z lewej strony powyższej listy."_cp;
        else if (e == 8)
            t = "Stronę \"Opisu\" możesz edytować podobnie, jak np. \"Stronę tytułową\"\r(umieszczając tam \"bloki\" z "
                "nazwą robót, lokalizacją itp.).\rDomyślny wzorzec zawiera przygotowane puste pola do wypełnienia\r"
                "danymi techniczno-ekonomicznymi, ale to oczywiście tylko przykład.\r\rAby dokonać poprawek, kliknij "
                "powyżej przycisk \"Edytuj wzorzec\"."_cp;
        else if (e == 6 || e == 7) t = Sformatuj("Brak parametrów dla elementu \"%s\""_cp, NazwaNaLiscie(e, przedmiar));
        else if (e >= 9) t = "Aby poprawić treść załącznika, kliknij powyżej przycisk \"Edytuj załącznik\"."_cp;
        lblZakInne->setText(ToQLinie(t));
    }
    // Focus goes back to the list so the arrow keys and Space keep working there, but only if this
    // window is active and its first page is showing.
    if (Active() && pcStrony->currentIndex() == 0 && isVisible()) lbWydruki->setFocus();
}

}  // namespace lurax
