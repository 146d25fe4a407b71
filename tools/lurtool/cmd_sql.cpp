// lurtool sql "SELECT ..." --url URL --user NAME [--new] [--ca FILE]
// Starts a session with the online service, logs in (creating the account with --new) and
// prints the statement's answer: a line of column names with their types, then one line per
// row, cells separated by tabs, NULL cells as "NULL"; then "rows=R total=A". The password
// comes from the environment variable LURAX_PASSWORD, never from the command line.
// Exit code 1 with the message on stderr when the service refuses or the answer is an error.
#include "Command.h"
#include "Session.h"

#include "net/net.h"
#include "net/net_Query.h"
#include "net/net_QueryXml.h"
#include "net/net_Session.h"
#include "platform/CodePage.h"

#include <cstdlib>
#include <iostream>

namespace {

using lurax::FromUtf8;
using lurax::ToUtf8;

struct TSqlArgs {
    std::string statement, url, user, ca;
    bool newAccount = false;
};

bool Parse(const lurtool::Args& args, TSqlArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == "--new") out.newAccount = true;
        else if (a == "--url" && more) out.url = args[++i];
        else if (a == "--user" && more) out.user = args[++i];
        else if (a == "--ca" && more) out.ca = args[++i];
        else if (out.statement.empty() && a.rfind("--", 0) != 0) out.statement = a;
        else return false;
    }
    return !out.statement.empty() && !out.url.empty() && !out.user.empty();
}

void Print(lurax::TNetDBXML& answer) {
    for (int i = 0; i < answer.ColumnCount(); ++i)
        std::cout << (i ? "\t" : "") << ToUtf8(answer.ColumnName(i)) << ':' << ToUtf8(answer.ColumnType(i));
    std::cout << '\n';
    std::vector<std::string> cells;
    for (bool row = answer.First(); row; row = answer.Next()) {
        answer.RowValues(cells);
        for (std::size_t i = 0; i < cells.size(); ++i)
            std::cout << (i ? "\t" : "") << (answer.CellIsNull(static_cast<int>(i)) ? "NULL" : ToUtf8(cells[i]));
        std::cout << '\n';
    }
    std::cout << "rows=" << answer.RowCount() << " total=" << answer.TotalCount() << '\n';
}

int Run(const lurtool::Args& args) {
    TSqlArgs a;
    if (!Parse(args, a)) {
        std::cerr << "usage: lurtool sql \"SELECT ...\" --url URL --user NAME [--new] [--ca FILE]\n"
                     "       (the password comes from LURAX_PASSWORD)\n";
        return 2;
    }
    return lurtool::WithSession({a.url, a.user, a.ca, a.newAccount}, [&a] {
        auto stream = lurax::WykonajZapytanie(FromUtf8(a.statement), false, true, false);
        lurax::TNetDBXML answer;
        answer.Wczytaj(*stream);
        if (answer.HasError()) {
            std::cerr << ToUtf8(answer.ErrorText()) << '\n';
            return 1;
        }
        Print(answer);
        return 0;
    });
}

const lurtool::Registration reg{"sql", "\"SELECT ...\" --url URL --user NAME [--new] [--ca FILE]", &Run};

}  // namespace
