// SPDX-License-Identifier: MIT
// The plain colours that more than one part of the program paints with,
// named once. A colour that only one file uses is named in that file.
#pragma once

#include "model.h"

namespace vellimor {

inline constexpr OleColor kBlack{0x00000000u};
inline constexpr OleColor kWhite{0x00FFFFFFu};
inline constexpr OleColor kRed{0x000000FFu};
inline constexpr OleColor kOlive{0x0000C0C0u};
inline constexpr OleColor kLightYellow{0x00C0FFFFu};
inline constexpr OleColor kLightCyan{0x00FFFFC0u};
inline constexpr OleColor kLightPink{0x00C0C0FFu};

}  // namespace vellimor
