// SPDX-License-Identifier: MIT
#include "wire/room_socket.h"
