#pragma once
// The build's key of the asset-bundle scrambling (bundle_scrambling.h).

#include <cstdint>

#include "assets/bundle_scrambling.h"

namespace assets {

// The build's key: the key of the memory streams and the start value of
// AssetBundleFileStream::KEY.
uint8_t ScramblingKey();

// Sets the build's key and resets AssetBundleFileStream::KEY to it. Called at
// start-up, once the build's configuration is read and before Lua runs.
void SetScramblingKey(uint8_t key);

}  // namespace assets
