// SPDX-License-Identifier: MIT
// The program icon that every form's window carries: its drawing at 16 and
// 32 pixels and their pixel-for-pixel enlargements to 48, 64 and 128, the
// same five images that are installed into the icon theme.
#pragma once

#include <QIcon>

namespace vellimor {

// The icon, made once the application object exists.
QIcon programIcon();

}  // namespace vellimor
