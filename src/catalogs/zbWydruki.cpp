// Print template tables.
#include "catalogs/zbWydruki.h"

namespace lurax {

TZbWydruki::TZbWydruki(int pageSize) : TZbWydruki("WYDRUKI", pageSize) {}

TZbWydruki::TZbWydruki(const std::string& table, int pageSize) : TZbior(pageSize) {
    // The folder stays empty: the query names only the table.
    SetZbiorTabela(table);
    DodajPoleStr("NAZWA", 60);
    DodajPoleStr("TRADYCYJNY", 1);
    DodajPoleInt("TYP", 2);
    DodajPoleStr("DOMYSLNY", 1);
    DodajPoleBlob("STREAM");
    UstawKlucz("XWYD", "TRADYCYJNY,TYP,NAZWA");
}

}  // namespace lurax
