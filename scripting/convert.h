#pragma once
// How C++ values cross into Lua and back: the Convert<T> traits (documented
// in detail/convert_core.h) together with everything they rely on.

#include "scripting/detail/convert_core.h"
#include "scripting/type_registry.h"
