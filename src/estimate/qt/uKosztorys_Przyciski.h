// The estimate window's update panel part (`TKosztorysPrzyciski`): for the current grid row it
// gathers the state of the row, the estimate, the row editor and the layout, applies the
// decision of KosztorysPrzyciski.h to the update buttons, prepares the balloons of names too
// long for their column and gives the hint bar the row's key text. It reads the window's
// model (uKosztorys_Model.h) and the panel's controls through it. Main (GUI) thread only.
#pragma once

#include "estimate/KosztorysPrzyciski.h"

#include <string>

namespace lurax {

class TModelKosztorysu;

class TKosztorysPrzyciski {
public:
    explicit TKosztorysPrzyciski(TModelKosztorysu& m) : m_(m) {}
    TKosztorysPrzyciski(const TKosztorysPrzyciski&) = delete;
    TKosztorysPrzyciski& operator=(const TKosztorysPrzyciski&) = delete;

    // The buttons, their looks and hints follow the row (modes 30-32 only).
    void Ustaw(int Row);
    // What the decision reads for the row.
    TStanAktualizacji Stan(int Row) const;
    // The hint bar's key text of the row; empty while the editor works.
    std::string Podpowiedz(int Row) const;

private:
    bool EdytorPracuje() const;
    void DlugieNazwy(int Row);

    TModelKosztorysu& m_;
};

}  // namespace lurax
