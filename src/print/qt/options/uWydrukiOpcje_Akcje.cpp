// The buttons of the print options window, its acceptance in both modes and the cancel
// question.
#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/Prompter.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Ext.h"
#include "engine/WermatMgr.h"
#include "print/EdytorStrony.h"
#include "print/Szablony_Types.h"
#include "print/Wermat2_Szablony.h"
#include "print/WydrukiWermat.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"

#include <QCheckBox>
#include <QRadioButton>

namespace lurax {

// ---- The list

void TWydrukiOpcje::PrzelaczElement(int wiersz) {
    // An empty list keeps Wybrany at 0, so Space can ask for row 0 when no row exists; the range
    // test turns that into a no-op.
    if (wiersz < 0 || wiersz >= static_cast<int>(lbWydruki->Wiersze.size())) return;
    TWierszElementu& w = lbWydruki->Wiersze[static_cast<std::size_t>(wiersz)];
    // XOR flips this element's part of the range mask. The row's flag is then read back from the
    // mask instead of being toggled by itself, so the check box cannot drift from fParam.
    fParam->setZakres(static_cast<std::uint16_t>(fParam->getZakres() ^ ElementWyd(w.Element)));
    w.Wlaczony = (fParam->getZakres() & ElementWyd(w.Element)) != 0;
    lbWydruki->update();
    ZmianaParametrow(pnLista);
}

void TWydrukiOpcje::PrzesunElement(int z, int na) {
    // Rows count from 0 and places in the stored order from 1: dragging row 2 to row 0 calls
    // PrzesunElement(3, 1). The rows are rebuilt from fParam and the selection follows the moved
    // element.
    fParam->PrzesunElement(z + 1, na + 1);
    lbWydruki->Wiersze = WierszeElementow(*fParam, Przedmiar());
    lbWydruki->Wybierz(na);
    ZmianaParametrow(pnLista);
}

void TWydrukiOpcje::UstawTypKoszt(int typ) {
    // The kind is switched only on the sample estimate; without one this does nothing.
    if (!fPrzyklad) return;
    // Remembered as an element number before the switch, because the same row may hold another
    // element once the list is rebuilt for the new kind.
    const int element = WybranyElement();
    // A negative typ turns on the bill of quantities mode and leaves the sample's type alone; 0 or
    // 2 turns that mode off and sets the type.
    fPrzyklad->setTrybPrzedmiar(typ < 0);
    if (typ >= 0) fPrzyklad->setTypKosztorysu(static_cast<std::uint8_t>(typ));
    KolorujTypy();
    PokazListe(element);
    PobierzOpcje(pnTabela);
    PobierzOpcje(pnKalk);
    PokazOpcje(pnLimit);
}

void TWydrukiOpcje::KolorujTypy() {
    // On the black strip the checked kind reads yellow, the others white.
    for (QRadioButton* rb : {rbTypT, rbTypI, rbTypP}) {
        QPalette pal = rb->palette();
        const QColor c = rb->isChecked() ? QColor(255, 255, 0) : QColor(255, 255, 255);
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::ButtonText, c);
        pal.setColor(QPalette::Text, c);
        rb->setPalette(pal);
    }
}

// ---- Templates and attachments

void TWydrukiOpcje::btnWydEdytujClick() {
    const int e = WybranyElement();
    // Attachments have a text instead of a template. It is edited in a local copy and stored only
    // if EdytujZalacznik returns true.
    if (e >= 9 && e <= 11) {
        std::string rtf = fParam->getZalacznik(e);
        if (EdytujZalacznik && EdytujZalacznik(this, rtf)) fParam->setZalacznik(e, rtf);
        return;
    }
    // Only elements 1 to 6 and 8 get past this test to the page editor.
    if (e < 1 || e == 7 || e > 8) return;
    TWermat2& k = Kosztorys();
    TZadanieEdytoraStrony d;
    d.Szablony = fSzablony.get();
    d.Szablon = &fSzablony->PobierzSzablon(k.getTrybPrzedmiar(), k.JestT(), RodzajWzorcaElementu(e));
    // Names and price levels come from the working copies where these exist, otherwise from the
    // estimate that Kosztorys() returns.
    d.PoziomyCenI = fPoziomyI ? fPoziomyI.get() : &k.PoziomyCenI();
    d.PoziomyCenT = fPoziomyT ? fPoziomyT.get() : &k.PoziomyCenT();
    d.Nazwy = fNazwy ? fNazwy.get() : &k.Nazwy();
    d.ParamWydruku = fParam.get();
    // Saving in the page editor changes only this window's working copies; a null pointer in c
    // leaves its copy as it was. Names and price levels are skipped in default mode, where
    // hbAccept has nowhere to store them.
    d.OnZapisz = [this](const TKopieEdytoraStrony& c) {
        if (c.Szablony) fSzablony->Assign(*c.Szablony);
        if (c.ParamWydruku) fParam->Assign(*c.ParamWydruku);
        if (!TrybDomyslny()) {
            if (c.Nazwy) fNazwy->Assign(*c.Nazwy);
            if (c.PoziomyCenT) fPoziomyT->Assign(*c.PoziomyCenT);
            if (c.PoziomyCenI) fPoziomyI->Assign(*c.PoziomyCenI);
        }
        // Besides arming the cancel question, this flag tells hbAccept to store the templates,
        // names and price levels, so a change to any of them must set it.
        fZmieniony = true;
        PokazWszystkiePanele();
    };
    const TKlasaOkna* klasa = WindowFactory().Klasa("TEdytorStrony");
    if (!klasa) return;
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = d;
    klasa->Utworz(z);
}

void TWydrukiOpcje::btnWydUsunClick() {
    const int e = WybranyElement();
    if (e < 9 || e > 11) return;
    const int wiersz = lbWydruki->Wybrany;
    // UsunZalacznik takes the place in the order, not the element number: an attachment in row 6
    // is removed as 7. The selection then moves one row up, stopping at row 0.
    fParam->UsunZalacznik(wiersz + 1);
    lbWydruki->Wiersze = WierszeElementow(*fParam, Przedmiar());
    lbWydruki->Wybierz(std::max(0, wiersz - 1));
    ZmianaParametrow(pnLista);
}

// ---- Defaults and other estimates

void TWydrukiOpcje::btnWydDomyslneClick() {
    const bool domyslne = TrybDomyslny();
    if (!OkienkoTakNie("Potwierdź"_cp, domyslne ? "Na pewno powrócić do ustawienia wydruków\rprzygotowanego przez "
                                                  "firmę QUANBEL ?"_cp
                                                : "Na pewno przywrócić wszystkie ustawienia\rzapisane w \"Domyślnych "
                                                  "Opcjach Wydruku\" ?"_cp))
        return;
    fSzablony->Wyczysc();
    fZmieniony = true;
    const TParamWydruku::TStrona strona = fParam->Strona();
    if (domyslne) {
        UstawWbudowanyZakres(*fParam, strona);
        for (int e = 9; e <= 11; ++e) fParam->setZalacznik(e, {});
        fParam->DomyslneOpcje();
    } else {
        const TParamWydruku& d = DomyslneParamWydruku();
        // Range and order are read from the defaults for the edited side only, while AssignOpcje
        // below takes no side.
        fParam->setZakres(d.getZakres(strona));
        fParam->setKolejnosci(d.getKolejnosci(strona));
        // The default attachment texts lie three in a row for each side. On side T, elements 9, 10
        // and 11 receive texts 5, 6 and 7.
        const int pierwszy = strona == TParamWydruku::kStronaP ? 11 : strona == TParamWydruku::kStronaT ? 5 : 8;
        for (int i = 0; i < 3; ++i) fParam->setZalacznik(9 + i, d.getTekst(pierwszy + i));
        fParam->AssignOpcje(d);
    }
    PokazWszystkiePanele();
}

void TWydrukiOpcje::btnWydZKosztClick() {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztWykaz");
    if (!klasa) return;
    TZadanieOkna z("Wybor");
    z.Zrodlo = this;
    z.PoWyborze = [this](const std::vector<std::string>& pola) {
        if (!pola.empty()) WczytajZKosztorysu(pola.front());
    };
    klasa->Utworz(z);
}

void TWydrukiOpcje::WczytajZKosztorysu(const std::string& symbol) {
    // This object only supplies the symbol for the question; the stored estimate is read after the
    // user agrees.
    TWermat2 wzor(symbol);
    if (!OkienkoTakNie("Potwierdź"_cp,
                       "Czy na pewno wczytać wszystkie ustawienia wydruku\rzapisane w kosztorysie o "
                       "symbolu: \""_cp +
                           wzor.getSymbol() + "\" ?"))
        return;
    if (!CzytajKosztorys) return;
    // The estimate is freed once the callback returns, so its settings are copied here and no
    // reference to it may be kept.
    CzytajKosztorys(symbol, [this](TWermat2& k) {
        const TParamWydruku& z = k.ParamWydruku();
        const TParamWydruku::TStrona strona = fParam->Strona();
        // The chosen estimate's own side, which may differ from the side being edited.
        const TParamWydruku::TStrona jego = z.Strona();
        fSzablony->Assign(k.Szablony());
        fParam->setZakres(strona, z.getZakres(jego));
        fParam->setKolejnosci(strona, z.getKolejnosci(jego));
        for (int e = 9; e <= 11; ++e) fParam->setZalacznik(e, z.getZalacznik(e));
        fParam->AssignOpcje(z);
    });
    fZmieniony = true;
    PokazWszystkiePanele();
}

// ---- Styles

void TWydrukiOpcje::btnStyleClick() {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TWydrukiStyle");
    if (!klasa) return;
    TZadanieOkna z;
    z.Zrodlo = this;
    // The style window receives the working parameters themselves, and an empty estimate handle in
    // default mode, where Mgr is null.
    z.Dane = TZadanieStyluWydruku{fParam.get(), TrybDomyslny() ? TUchwytKosztorysu() : TUchwytKosztorysu(*Mgr)};
    klasa->Utworz(z);
}

void TWydrukiOpcje::btnStyleDomyslneClick() {
    if (TrybDomyslny()) {
        if (!OkienkoTakNie("Uwaga !", "Czy przywrócić domyślne style ustawione przez firmę QUANBEL"_cp)) return;
        fParam->AssignStyle(nullptr);
    } else {
        if (!OkienkoTakNie("Uwaga !", "Czy przywrócić domyślne style ustawione w \"Domyślnych opcjach wydruku\""_cp))
            return;
        fParam->AssignStyle(&DomyslneParamWydruku());
    }
}

// ---- Accepting and cancelling

void TWydrukiOpcje::hbAccept(QObject*) {
    // Reads every panel once more, so that what is stored below matches what the controls show.
    PobierzOpcje(pnWszystkie);
    if (TrybDomyslny()) {
        DomyslneParamWydruku().Assign(*fParam);
        if (TMyIniFile* ini = Ustawienia ? Ustawienia() : nullptr) DomyslneParamWydruku().ZapiszDomyslne(*ini);
        if (KatalogZalacznikow) DomyslneParamWydruku().ZapiszZalaczniki(KatalogZalacznikow());
        if (fZmieniony) {
            SzablonyUzytkownika().Assign(*fSzablony);
            ZapiszDBF(SzablonyUzytkownika());
            ZwolnijSzablonyUzytkownika();
        }
    } else {
        TWermat2& k = Mgr->getWermat();
        // The undo copy must precede the first change. If EndUpdate reports that nothing changed,
        // zamknij removes it again, so accepting an untouched window leaves no empty undo step.
        Mgr->DodajKopie("Zmiana opcji wydruku"_cp);
        bool zmiana = false;
        {
            k.BeginUpdate();
            bool zamkniety = false;
            // Runs on the normal path and after an exception, so BeginUpdate is matched by
            // EndUpdate even when a setter throws.
            auto zamknij = [&] {
                if (zamkniety) return;
                zamkniety = true;
                zmiana = k.EndUpdate();
                if (!zmiana) Mgr->UsunOstatniaKopie();
            };
            try {
                k.setParamWydruku(*fParam);
                if (fZmieniony) {
                    k.setSzablony(*fSzablony);
                    k.setNazwy(*fNazwy);
                    if (!k.getTrybPrzedmiar()) {
                        k.setPoziomyCenT(*fPoziomyT);
                        k.setPoziomyCenI(*fPoziomyI);
                    }
                }
            } catch (...) {
                zamknij();
                throw;
            }
            zamknij();
        }
    }
    // Printouts are rebuilt only when this setting really changed.
    if (cbWylaczEdycje->isChecked() != WydrukiBezEdycji) {
        WydrukiBezEdycji = cbWylaczEdycje->isChecked();
        if (PrzebudujWydruki) PrzebudujWydruki();
    }
    if (ZapiszUstawienia) ZapiszUstawienia();
    // Must be set before close(), otherwise FormCloseQuery would ask about cancelling changes that
    // were just accepted.
    fZaakceptowany = true;
    if (PoAkceptacji) PoAkceptacji(this);
    close();
}

bool TWydrukiOpcje::FormCloseQuery() {
    if (fZaakceptowany || !fZmieniony) return true;
    return OkienkoTakNie("Potwierdź anulowanie zmian"_cp,
                         "Czy na pewno chcesz cofnąć wprowadzone zmiany ?\rDotyczy to również poprawek we wzorcach "
                         "wydruku."_cp);
}

}  // namespace lurax
