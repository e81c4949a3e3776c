// SPDX-License-Identifier: MIT
#include "room/run_room.h"
