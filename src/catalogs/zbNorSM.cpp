// Modified inputs of composite elements.
#include "catalogs/zbNorSM.h"

#include "catalogs/zb_x.h"

#include "catalogs/zbMater.h"
#include "catalogs/zbSprzet.h"
#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"

namespace lurax {

TZbNorSM::TZbNorSM(int pageSize) : TZbNormS(pageSize) {
    UstawSciezke("KNR\\NORSM");
    setZbiorTryb(kNormy);
    DodajPoleStr("WS", 1);
    DodajPoleStr("INDE", 8);
    DodajPoleStr("SJM", 3);
    DodajPoleFloat("ILOSC", 10, 5);
    DodajPoleStr("WYR", 1);
    UstawKlucz("XNORS", "SYMBOL,LP1,LP2,LP3,WS,INDE");
}

char TZbNorSM::RodzajSrodka() const { return RodzajSrodkaWS(FieldByName("WS").AsString()); }

void TZbNorSM::UstawRodzajSrodka(char kind) {
    if (const char* ws = LiteraWS(kind)) FieldByName("WS").SetAsString(ws);
}

std::string TZbNorSM::NazwaSrodka() const {
    const std::string ws = FieldByName("WS").AsString();
    if (ws.empty()) return {};
    const std::string index = TrimRight(FieldByName("INDE").AsString());
    switch (ws[0]) {
        case 'A': return "Robotnik budowlany";
        case 'B':
        case 'E': return NazwaSkladnikaZKatalogu(Mater, [&](TZbMater& m) { return m.ZnajdzMaterial(index); });
        case 'D': return "Materiały pomocnicze"_cp;
        case 'F': return NazwaSkladnikaZKatalogu(Sprzet, [&](TZbSprzet& m) { return m.ZnajdzSprzet(index); });
        default: return "???";
    }
}

void TZbNorSM::FiltrujElement(const std::string& symbol, const std::string& lp1, const std::string& lp2,
                              const std::string& lp3) {
    // Each key field compared on its own: a range over the joined key would also take in
    // the inputs of the element's sub-elements (the numbers are not padded in the table).
    SetIndexFilter("SYMBOL=" + CytujSql(KluczSymbolu(symbol)) + " AND LP1=" + CytujSql(TrimRight(lp1)) + " AND LP2=" +
                   CytujSql(TrimRight(lp2)) + " AND LP3=" + CytujSql(TrimRight(lp3)) + " AND WS>='A' AND WS<='Z'");
}

}  // namespace lurax
