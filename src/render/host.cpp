/*
 * Turns the host's fixed routine addresses into typed pointers for the display and draw code to
 * call through. The cast checks nothing: each type must match the routine at its address in
 * arguments and calling convention, or the call compiles and still passes its arguments wrongly.
 * The header's extern declarations also give these const pointers external linkage, which a const
 * at namespace scope lacks by default.
 */
#include "render/host.h"

// Kept apart from every caller so that no compiler folds the addresses into
// its calls (see host.h). Initialised as the module is mapped: nothing but a
// constant goes into each.
HostIsVisibleFn* const HostIsVisible = reinterpret_cast<HostIsVisibleFn*>(HostIsVisibleAddress);
HostIsPausedFn* const HostIsPaused = reinterpret_cast<HostIsPausedFn*>(HostIsPausedAddress);
HostSetTextureListFn* const HostSetTextureList = reinterpret_cast<HostSetTextureListFn*>(HostSetTextureListAddress);
HostSetBlendModeFn* const HostSetBlendMode = reinterpret_cast<HostSetBlendModeFn*>(HostSetBlendModeAddress);
HostSetMaterialColorFn* const HostSetMaterialColor = reinterpret_cast<HostSetMaterialColorFn*>(HostSetMaterialColorAddress);
HostResetMaterialColorFn* const HostResetMaterialColor = reinterpret_cast<HostResetMaterialColorFn*>(HostResetMaterialColorAddress);
HostDrawSprite3DFn* const HostDrawSprite3D = reinterpret_cast<HostDrawSprite3DFn*>(HostDrawSprite3DAddress);
HostQueueDrawCallbackFn* const HostQueueDrawCallback = reinterpret_cast<HostQueueDrawCallbackFn*>(HostQueueDrawCallbackAddress);
HostPushMatrixFn* const HostPushMatrix = reinterpret_cast<HostPushMatrixFn*>(HostPushMatrixAddress);
HostPopMatrixFn* const HostPopMatrix = reinterpret_cast<HostPopMatrixFn*>(HostPopMatrixAddress);
HostTranslateFn* const HostTranslate = reinterpret_cast<HostTranslateFn*>(HostTranslateAddress);
HostScaleFn* const HostScale = reinterpret_cast<HostScaleFn*>(HostScaleAddress);
// Both rotations share one type, so only the address tells the axes apart; swapping them would
// compile without complaint.
HostRotateFn* const HostRotateZ = reinterpret_cast<HostRotateFn*>(HostRotateZAddress);
HostRotateFn* const HostRotateX = reinterpret_cast<HostRotateFn*>(HostRotateXAddress);
HostPrepareShadowFn* const HostPrepareShadow = reinterpret_cast<HostPrepareShadowFn*>(HostPrepareShadowAddress);
HostDrawShadowFn* const HostDrawShadow = reinterpret_cast<HostDrawShadowFn*>(HostDrawShadowAddress);
