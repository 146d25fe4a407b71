// Runs the registered benchmarks as one signed-in client of the project's own service: the
// service started with the given arguments, the client connected and signed in as "bench",
// the session ended and the client's threads stopped afterwards.
#pragma once

#include "BenchService.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace lurax::bench {

inline int UruchomZalogowany(const char* nazwa, const std::vector<std::string>& argumenty = {}) {
    TService service(argumenty);
    if (service.Port() == 0) {
        std::fprintf(stderr, "%s: the service did not start\n", nazwa);
        return 1;
    }
    TNetRequest::SetURL("http://127.0.0.1:" + std::to_string(service.Port()) + "/svc");
    UruchomKlienta();
    int code = 0;
    try {
        if (!Polacz(false)) throw Exception("version refused");
        Zaloguj(*NetUser(), "bench", "hasło"_cp, false, true);
        benchmark::RunSpecifiedBenchmarks();
        ZakonczSesje("Close lurax");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", nazwa, e.what());
        code = 1;
    }
    ZamknijKlienta();
    ShutdownHttpThreads();
    return code;
}

}  // namespace lurax::bench
