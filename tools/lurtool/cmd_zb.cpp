// lurtool zb --url URL --user NAME [--new] [--ca FILE] (--sql TEXT | --table PATH --fields F[:SIZE],...)
//            [--order FIELDS] [--filter COND] [--range FROM:TO] [--key VALUE] [--rows N] [--dry]
//            [--dane FOLDER]
// Opens a server-backed data set as the catalogues do and prints every statement it sends
// ("> " and the text), then a line of field names and one line per record (tab-separated,
// NULL as "NULL"), then "records=N". --sql runs a free-SQL data set; --table a catalogue data
// set with string fields, ordered and keyed by --order, restricted by --filter (the data
// set's Filter) and --range (a key range on the order fields), positioned by --key (a key
// search). --rows limits the records printed (default 200). --dry prints the first statement
// without contacting the service. --dane shows the own records of an account folder (its
// "CEN" and "KNR") among the service's rows, as the program does after login; the printed
// statements are still those sent to the service. The password comes from LURAX_PASSWORD;
// --new creates the account.
#include "Command.h"
#include "Session.h"

#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "core/ext_Tekst.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "platform/CodePage.h"

#include <cstdlib>
#include <iostream>

namespace {

using lurax::FromUtf8;
using lurax::ToUtf8;

struct TZbArgs {
    std::string url, user, ca, sql, table, fields, order, filter, range, key, dane;
    int rows = 200;
    bool dry = false;
    bool newAccount = false;
};

bool Parse(const lurtool::Args& args, TZbArgs& a) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        const bool more = i + 1 < args.size();
        if (s == "--dry") a.dry = true;
        else if (s == "--new") a.newAccount = true;
        else if (!more) return false;
        else if (s == "--url") a.url = args[++i];
        else if (s == "--user") a.user = args[++i];
        else if (s == "--ca") a.ca = args[++i];
        else if (s == "--sql") a.sql = FromUtf8(args[++i]);
        else if (s == "--table") a.table = args[++i];
        else if (s == "--fields") a.fields = args[++i];
        else if (s == "--order") a.order = args[++i];
        else if (s == "--filter") a.filter = FromUtf8(args[++i]);
        else if (s == "--range") a.range = FromUtf8(args[++i]);
        else if (s == "--key") a.key = FromUtf8(args[++i]);
        else if (s == "--rows") a.rows = std::atoi(args[++i].c_str());
        else if (s == "--dane") a.dane = args[++i];
        else return false;
    }
    if (a.sql.empty() == (a.table.empty() || a.fields.empty())) return false;
    return a.dry || (!a.url.empty() && !a.user.empty());
}

// Prints each statement before passing it on; a dry run stops at the first.
class TPrinting : public lurax::IZrodloZapytan {
public:
    explicit TPrinting(bool dry) : dry_(dry) {}
    std::optional<lurax::TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool useBuffer, bool addUser) override {
        std::cout << "> " << ToUtf8(sql) << '\n';
        if (dry_) throw lurax::EAbort();
        return lurax::ZrodloSieciowe().Wykonaj(sql, useBuffer, addUser);
    }
    void UsunZBufora() override { lurax::ZrodloSieciowe().UsunZBufora(); }

private:
    bool dry_;
};

class TTabela : public lurax::TZbior {
public:
    explicit TTabela(const std::string& fields) {
        for (int i = 1;; ++i) {
            std::string f = lurax::Trim(lurax::PoleNr(fields, ',', i));
            if (f.empty()) break;
            std::string name = lurax::PoleNr(f, ':', 1), size = lurax::PoleNr(f, ':', 2);
            DodajPoleStr(name, size.empty() ? 40 : std::atoi(size.c_str()));
        }
    }
};

void Print(lurax::TZbiorX& d, int limit) {
    for (int i = 0; i < d.FieldCount(); ++i) std::cout << (i ? "\t" : "") << ToUtf8(d.Fields(i).FieldName());
    std::cout << '\n';
    int n = 0;
    for (; !d.Eof() && n < limit; d.Next(), ++n) {
        for (int i = 0; i < d.FieldCount(); ++i) {
            const lurax::TField& f = d.Fields(i);
            std::cout << (i ? "\t" : "") << (f.IsNull() ? std::string("NULL") : ToUtf8(f.DisplayText()));
        }
        std::cout << '\n';
    }
    std::cout << "records=" << d.RecordCount() << '\n';
}

void Show(const TZbArgs& a, lurax::IZrodloZapytan& source) {
    if (!a.sql.empty()) {
        lurax::TZbiorSql q;
        q.SetZrodlo(&source);
        q.Tekst = a.sql;
        q.Open();
        Print(q, a.rows);
        return;
    }
    TTabela t(a.fields);
    t.SetZrodlo(&source);
    t.UstawSciezke(a.table);
    if (!a.order.empty()) t.UstawKlucz("X", a.order);
    if (!a.filter.empty()) {
        t.Filter = a.filter;
        t.Filtered = true;
    }
    if (!a.range.empty()) t.SetRange({lurax::PoleNr(a.range, ':', 1)}, {lurax::PoleNr(a.range, ':', 2)});
    t.Open();
    if (!a.key.empty()) std::cout << "found=" << (t.FindKey({a.key}) ? 1 : 0) << '\n';
    Print(t, a.rows);
}

int Run(const lurtool::Args& args) {
    TZbArgs a;
    if (!Parse(args, a)) {
        std::cerr << "usage: lurtool zb --url URL --user NAME [--new] [--ca FILE] (--sql TEXT | --table PATH --fields "
                     "F[:SIZE],...) [--order FIELDS] [--filter COND] [--range FROM:TO] [--key VALUE] [--rows N] "
                     "[--dry] [--dane FOLDER]\n       (the password comes from LURAX_PASSWORD)\n";
        return 2;
    }
    TPrinting source(a.dry);
    if (!a.dane.empty()) {
        try {
            lurax::UstawKatalogiWlasne(a.dane);
        } catch (const lurax::Exception& e) {
            std::cerr << ToUtf8(e.Message()) << '\n';
            return 1;
        }
    }
    if (a.dry) {
        try {
            Show(a, source);
        } catch (const lurax::EAbort&) {}
        return 0;
    }
    return lurtool::WithSession({a.url, a.user, a.ca, a.newAccount}, [&] {
        try {
            Show(a, source);
            return 0;
        } catch (const lurax::Exception& e) {
            std::cerr << ToUtf8(e.Message()) << '\n';
            return 1;
        }
    });
}

const lurtool::Registration reg{"zb",
                                "--url URL --user NAME (--sql TEXT | --table PATH --fields F,...) ...  a "
                                "catalogue data set's statements and records",
                                &Run};

}  // namespace
