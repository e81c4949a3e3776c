// SPDX-License-Identifier: MIT
#include "wire/room_protocol.h"
