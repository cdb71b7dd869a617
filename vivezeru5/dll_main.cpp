// The entry point of each Windows DLL. GCC's C++ runtime, linked into the
// DLL, keeps an emergency pool for exceptions thrown when memory runs out
// (about 73 KB in a 64-bit DLL, 19 KB in a 32-bit one), allocated from the C
// runtime's heap when the DLL loads and never given back by itself. A host
// that loads and unloads the DLL again and again would lose that much at
// each unload, so the pool is released when FreeLibrary unloads the DLL.
// At the end of the process (`reserved` not null) nothing is released: the
// process's memory goes with it.
#include <windows.h>

namespace __gnu_cxx {
void __freeres() noexcept;  // libstdc++: releases the emergency pool
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        __gnu_cxx::__freeres();
    }
    return TRUE;
}
