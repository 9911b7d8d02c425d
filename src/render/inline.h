// Folding a helper into the routine the host enters. On this target every
// routine of ours that calls another first realigns the stack (the host keeps
// it aligned to 4 only) and, in a position-independent build, finds its data;
// for the small helpers of the draw path that is most of their cost, paid
// per ring per frame.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#define RENDER_INLINE __forceinline
#else
#define RENDER_INLINE inline __attribute__((always_inline))
#endif
