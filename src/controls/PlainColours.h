#pragma once

// The plain colours the module's windows paint with.

#include "gfx/Colour.h"

namespace tarvel {

inline constexpr gfx::Colour kWhite = gfx::Colour::FromGdi(0xFFFFFF);
inline constexpr gfx::Colour kBlack = gfx::Colour::FromGdi(0x000000);

}  // namespace tarvel
