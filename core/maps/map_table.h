#pragma once

#include "layout/pointer_table.h"

#include <QString>
#include <array>

namespace corvessa {

// Item k is map number k. UTF-8.
extern const std::array<const char*, MapCount> MapNames;

QString MapName(int map);

} // namespace corvessa
