// SPDX-License-Identifier: MIT
#include "room/room_platform.h"

#include "screen/console.h"

namespace rtconf {

// Gathers each showing's damage before console_present resets it, when `changed_` is set.
void RoomPlatform::present(const Console& console) {
  if (changed_ != nullptr) changed_->merge(console.damage);
}

}  // namespace rtconf
