// Living with other mods at the five host routines the module redirects: a
// look at each before anything is written, so that another copy of
// fliprings keeps the game and this copy stays off, and another mod's
// redirection that fliprings replaces is named; and one look at the first
// display, for a mod loaded later that wrote over one of ours. Each finding
// is one report line; nothing allocates.
#pragma once

#include "platform/abi.h"

// Start-up, before anything is registered or written. False when another
// copy of fliprings already redirected one of the five: reported, and this
// copy must register and install nothing.
bool LookAtTargetsBeforeInstalling() noexcept;

// Start-up, once all five are written: names each other mod's redirection
// that was replaced, and keeps what was written for the first display.
void ReportReplacedRedirections() noexcept;

// False until the first display has looked (the display routines test it).
extern bool RedirectionsChecked FLIPRINGS_HIDDEN;

// Once: reports each of the five that no longer holds what start-up wrote.
void CheckRedirectionsOnce() noexcept;
