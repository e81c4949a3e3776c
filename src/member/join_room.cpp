// SPDX-License-Identifier: MIT
#include "member/join_room.h"
