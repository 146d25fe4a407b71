// The query source of the online service: statements go out with the calling thread's remote
// query ("runQuery", with the client's result cache) and each answer is read whole by a
// reader of the call's own, so threads never share a reader.
#include "catalogs/zb_net.h"

#include "net/net_Errors.h"
#include "net/net_Query.h"
#include "net/net_QueryXml.h"

namespace lurax {

namespace {

TOdpowiedzZapytania Przeczytaj(TNetDBXML& reader) {
    TOdpowiedzZapytania a;
    a.Blad = reader.HasError();
    a.TekstBledu = reader.ErrorText();
    a.Wiersze = reader.RowCount();
    a.Wszystkie = reader.TotalCount();
    for (int i = 0; i < reader.ColumnCount(); ++i) {
        // Entries read "name;position=type;size".
        const std::string& entry = reader.Columns()[static_cast<std::size_t>(i)];
        TKolumnaOdpowiedzi k;
        k.Nazwa = reader.ColumnName(i);
        k.Typ = reader.ColumnType(i);
        const auto semi = entry.rfind(';');
        const auto eq = entry.find('=');
        if (semi != std::string::npos && eq != std::string::npos && semi > eq) {
            try {
                k.Rozmiar = std::stoi(entry.substr(semi + 1));
            } catch (...) {
                k.Rozmiar = 0;
            }
        }
        a.Kolumny.push_back(std::move(k));
    }
    std::vector<std::string> cells;
    for (bool row = reader.First(); row; row = reader.Next()) {
        reader.RowValues(cells);
        std::vector<std::optional<std::string>> r;
        r.reserve(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (reader.CellIsNull(static_cast<int>(i))) r.emplace_back(std::nullopt);
            else r.emplace_back(std::move(cells[i]));
        }
        a.Dane.push_back(std::move(r));
    }
    return a;
}

class TZrodloSieciowe : public IZrodloZapytan {
public:
    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool useBuffer, bool addUser) override {
        auto stream = WykonajZapytanie(sql, useBuffer, true, addUser);
        if (!stream) return std::nullopt;
        TNetDBXML reader;
        try {
            reader.Wczytaj(*stream);
        } catch (const Exception& e) {
            throw EOdpowiedzNieczytelna(e.Message());
        } catch (const std::exception& e) {
            throw EOdpowiedzNieczytelna(e.what());
        }
        return Przeczytaj(reader);
    }
    void UsunZBufora() override { lurax::UsunZBufora(); }
};

}  // namespace

IZrodloZapytan& ZrodloSieciowe() {
    static TZrodloSieciowe source;
    return source;
}

}  // namespace lurax
