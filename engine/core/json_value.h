#pragma once
// Conversion from the JSON library's values; only data-reading sources include this.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/data_value.h"

namespace hunt {
DataValue fromJson(const nlohmann::json& j);
}
