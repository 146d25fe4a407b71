// The raise hook: the program's own definition of the C++ runtime's throw entry point. It
// records the call stack and hands over to the runtime's own routine.
#include "core/CallStack.h"

#include <dlfcn.h>
#include <typeinfo>

namespace lurax::callstack_detail {
extern std::atomic<bool> g_hookInstalled;
void NoteRaise(void* address);
// Referenced by the capture unit, so that this file is always linked into the program, even
// when a library linked before it (a sanitizer runtime) also defines the throw entry point.
bool HookLinked() { return true; }
}  // namespace lurax::callstack_detail

using ThrowRoutine = void (*)(void*, std::type_info*, void (*)(void*));

extern "C" [[noreturn]] void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
    static const auto real = reinterpret_cast<ThrowRoutine>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (lurax::callstack_detail::g_hookInstalled && !lurax::CallStackFrozen) {
        lurax::callstack_detail::NoteRaise(__builtin_return_address(0));
        lurax::CaptureStack(nullptr, false);
    }
    real(object, type, destructor);
    __builtin_unreachable();
}
