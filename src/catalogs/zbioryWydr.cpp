// The print-template tables and their two operations.
#include "catalogs/zbioryWydr.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryInne_Pomoc.h"
#include "core/ProgramState.h"

namespace lurax {

namespace {

constexpr int kZnacznikDomyslny = 16;
constexpr int kMaskaTypu = 0x0F;

}  // namespace

TWydrukiDBF::TWydrukiDBF() {
    // Without a shared folder the user's templates stay with the signed-in account's data,
    // where they outlast the running copy.
    DatabaseName = KatalogWspolny.empty() ? KatalogKonta : KatalogWspolny;
    TableName = "WYDRUKI";
    Pola.Dodaj(TPoleDBF("nazwa", TFieldType::ftString, 60, 0));
    Pola.Dodaj(TPoleDBF("tradycyjny", TFieldType::ftString, 1, 0));
    Pola.Dodaj(TPoleDBF("typ", TFieldType::ftInteger, 2, 0));
    Pola.Dodaj(TPoleDBF("domyslny", TFieldType::ftString, 1, 0));
    Pola.Dodaj(TPoleDBF("stream", TFieldType::ftBlob, 0, 0));
    // A dBASE key cannot join a number to texts directly, so the kind enters through STR();
    // its two places keep the order of the numbers.
    Indeksy.push_back("XWYD=tradycyjny+STR(typ,2)+nazwa");
    SetIndexName("XWYD");
}

TWydrSysDBF::TWydrSysDBF() {
    DatabaseName = KatalogSys;
    TableName = "WYDRSYS";
}

void ZapiszSzablon(TWydrukiDBF& tabela, const recSzablonDBF& szablon) {
    const bool edycja = tabela.State() == TDataSetState::dsEdit || tabela.State() == TDataSetState::dsInsert;
    if (!edycja) tabela.Edit();
    try {
        const int typ = (szablon.Domyslny ? kZnacznikDomyslny : 0) | (szablon.Typ & kMaskaTypu);
        tabela.UstawPoleInt(TWydrukiDBF::TYP, typ);
        tabela.UstawPoleBool(TWydrukiDBF::TRADYCYJNY, szablon.Tradycyjny);
        std::string tresc;
        if (szablon.Stream) {
            szablon.Stream->SetPosition(0);
            tresc.resize(static_cast<std::size_t>(szablon.Stream->Size()));
            if (!tresc.empty()) szablon.Stream->ReadBuffer(tresc.data(), static_cast<std::int64_t>(tresc.size()));
        }
        tabela.SetBlobData(tabela.PoleBlob(TWydrukiDBF::STREAM), tresc);
        if (!edycja) tabela.Post();
    } catch (...) {
        if (!edycja) tabela.Cancel();
        throw;
    }
}

bool ZnajdzSzablon(TWydrukiDBF& tabela, bool domyslny, bool tradycyjny, const std::string& nazwa, int typ) {
    if (tabela.IndexName() != "XWYD") tabela.SetIndexName("XWYD");
    const std::int64_t klucz = (domyslny ? kZnacznikDomyslny : 0) | (typ & kMaskaTypu);
    const auto szukaj = [&](bool trad) {
        return tabela.SzukajDokladnie(
            {{"tradycyjny", std::string(trad ? "T" : "F")}, {"typ", klucz}, {"nazwa", nazwa}});
    };
    if (szukaj(tradycyjny)) return true;
    return domyslny && szukaj(!tradycyjny);
}

}  // namespace lurax
