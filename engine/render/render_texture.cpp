/*
 * Gives render textures a created and released life, and recycles temporary ones through a shared
 * pool. GetTemporary takes a match out of the pool or makes a new texture; ReleaseTemporary clears
 * it and puts it back. The pool and the active texture are statics, built on first use.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Enough for the few sizes a game's effects reuse; beyond it the oldest go.
constexpr size_t kPoolLimit = 8;

std::vector<Ref<RenderTexture>>& Pool() {
  static std::vector<Ref<RenderTexture>> pool;
  return pool;
}

Ref<RenderTexture>& ActiveTexture() {
  static Ref<RenderTexture> active;
  return active;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(width, height), depth_(depth) {
  if (depth < 0) throw std::invalid_argument("a render texture's depth cannot be negative");
}

bool RenderTexture::Create() {
  created_ = true;
  return true;
}

void RenderTexture::Release() {
  ClearPixels();
  created_ = false;
}

Ref<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth) {
  auto& pool = Pool();
  auto it = std::find_if(pool.begin(), pool.end(), [&](const Ref<RenderTexture>& t) {
    return t->Width() == width && t->Height() == height && t->Depth() == depth;
  });
  Ref<RenderTexture> texture;
  if (it != pool.end()) {
    // Taken out of the pool, so a second request cannot receive the same texture while this one is
    // in use.
    texture = std::move(*it);
    pool.erase(it);
  } else {
    texture = std::make_shared<RenderTexture>(width, height, depth);
  }
  texture->Create();
  return texture;
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& texture) {
  if (!texture) return;
  texture->Release();
  auto& pool = Pool();
  // A texture released twice is pooled once; two entries could be handed to two users.
  if (std::find(pool.begin(), pool.end(), texture) != pool.end()) return;
  // New entries go to the back, so the front is the oldest. A dropped texture lives on while
  // someone else holds a reference.
  if (pool.size() == kPoolLimit) pool.erase(pool.begin());
  pool.push_back(texture);
}

size_t RenderTexture::PooledCount() {
  return Pool().size();
}

const Ref<RenderTexture>& RenderTexture::Active() {
  return ActiveTexture();
}

void RenderTexture::SetActive(Ref<RenderTexture> texture) {
  ActiveTexture() = std::move(texture);
}

}  // namespace engine
