// The norms window's input editor (`TKnrNormyEdycja`): correcting, adding and deleting the
// inputs of a norm at the inputs level, the pickers and unit list of its fields, and deleting
// a whole norm or table of the user's own records in the service mode. The field rules are
// `TEdytorSrodkow`'s; the records go to the user's own store, which refuses the maker's. The
// window owns one, which builds the editor over the inputs grid; what the part asks of the
// window goes through `IOknoNorm`. Main (GUI) thread only.
#pragma once

#include "knr/KnrEdytorSrodkow.h"

#include <memory>
#include <string>
#include <vector>

class QFont;

namespace lurax {

class IOknoNorm;
class TOknoKatalogu;
struct TElementyNorm;

class TKnrNormyEdycja {
public:
    TKnrNormyEdycja(TOknoKatalogu& forma, IOknoNorm& okno, TElementyNorm& k);
    ~TKnrNormyEdycja();
    TKnrNormyEdycja(const TKnrNormyEdycja&) = delete;
    TKnrNormyEdycja& operator=(const TKnrNormyEdycja&) = delete;

    // The editor and its unit list over the inputs grid.
    void Zbuduj();

    // Enter, F7 and F8 at the inputs: correct, add, delete an input; F8 in the level list
    // (service mode) deletes a whole norm or table.
    void Popraw();
    void Dodaj();
    void Usun();
    // F4 in the editor: the picker of its symbol field or the unit list of its unit field.
    void Wybor();

    bool Edycja() const;
    // The rules of the open editor (none while it is closed).
    TEdytorSrodkow* EdytorSrodkow() const { return edytor_.get(); }
    // The inputs are being asked again for the same norm.
    bool CzytanieNakladow() const { return czytanieNakladow_; }
    // Where the unit's name starts in its field, from the field's left edge: past the code's
    // text, or past the field editor while the code is being typed.
    static int LewaNazwyJednostki(const QFont& font, const std::string& kod, bool edytowane, int margines);

private:
    static QFont VclFontSrodkow();
    std::string KluczNormy() const;
    void WczytajSrodki();
    void PrzeczytajNaklady();
    bool ZacznijEdycje(bool nowy);
    void UstawOpisy();
    void PrzygotujEdytor(bool nowy);
    void StartEdytora();
    void OdswiezJednostke();
    void PrzejdzDoSrodka(int index);
    bool WyjsciePola(int pole);
    void editorAccept();
    void KoniecEdycji();
    void ListaJednostek();
    void UsunSrodek();
    void UsunNormeLubTablice();
    int UsunWlasne(const std::string& tabela, const std::string& klucz);

    TOknoKatalogu& forma_;
    IOknoNorm& okno_;
    TElementyNorm& k_;
    std::unique_ptr<ISlownikSrodkow> slownik_;
    std::vector<TSrodekNormy> srodki_;
    std::unique_ptr<TEdytorSrodkow> edytor_;
    int poprawiany_ = -1;
    TSrodekNormy poprawianyRekord_;
    std::string nazwaJednostkiEd_;
    bool wyborSrodka_ = false;
    bool infoModyfikacji_ = true;
    bool czytanieNakladow_ = false;
};

}  // namespace lurax
