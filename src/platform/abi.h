// Compiler specifics in one place: calling conventions of the host and the
// loader, the export decoration, and static initialisation order. Each is a
// spelling of one line per compiler or platform, so #if picks it here: a
// pair of headers would split one short list.
#pragma once

#if !defined(__i386__) && !defined(_M_IX86)
#error "fliprings patches 32-bit x86 code; build it for i386/i686"
#endif

#if defined(_MSC_VER) && !defined(__clang__)
#define HOST_CDECL __cdecl
#define HOST_FASTCALL __fastcall
#define HOST_STDCALL __stdcall
#else
#define HOST_CDECL __attribute__((cdecl))
#define HOST_FASTCALL __attribute__((fastcall))
#define HOST_STDCALL __attribute__((stdcall))
#endif

#if defined(_WIN32)
#define FLIPRINGS_EXPORT __declspec(dllexport)
#else
#define FLIPRINGS_EXPORT __attribute__((visibility("default")))
#endif

// The module's own data, declared so. Hidden visibility on definitions alone
// leaves every use from another file going through the global offset table in
// a position-independent build: one more load each time, on the draw path.
#if defined(__GNUC__) && !defined(_WIN32)
#define FLIPRINGS_HIDDEN __attribute__((visibility("hidden")))
#else
#define FLIPRINGS_HIDDEN
#endif

// Folding a helper into the routine the host enters. Every routine of ours
// that calls another first realigns the stack (the host keeps it aligned to 4
// only) and, in a position-independent build, finds its data; for the small
// helpers of the draw path that is most of their cost, paid per ring per frame.
#if defined(_MSC_VER) && !defined(__clang__)
#define FLIPRINGS_FORCE_INLINE __forceinline
#else
#define FLIPRINGS_FORCE_INLINE inline __attribute__((always_inline))
#endif

// Statics that must be set up in a fixed order at load time carry a priority;
// lower runs first. Plain zero/constant-initialised statics need none.
#if defined(_MSC_VER) && !defined(__clang__)
#define FLIPRINGS_INIT_ORDER(n)
#else
#define FLIPRINGS_INIT_ORDER(n) __attribute__((init_priority(n)))
#endif

// Load-time order of the module's own statics.
enum : int {
    InitOrderSpriteStorage = 1000,  // the sets' release is registered first
    InitOrderStubs = 1100,          // then the effect hook's call thunk is built
};
