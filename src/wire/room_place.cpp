// SPDX-License-Identifier: MIT
#include "wire/room_place.h"
