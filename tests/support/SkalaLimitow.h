// How many times longer the time limits of runs of the whole program are in this build: a
// sanitizer build runs several times slower, and its end-to-end runs share the machine with
// every other test. A limit only ends a run that would never finish.
#pragma once

namespace lurax::test {

constexpr int kSkalaLimitow =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    4;
#else
    1;
#endif

}  // namespace lurax::test
