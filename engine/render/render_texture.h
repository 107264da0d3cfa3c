#pragma once
// A texture that cameras are meant to draw into. The headless engine has no
// GPU and its cameras draw nothing, so a render texture is a texture whose
// pixels Lua or C++ write and read (SetPixelAt, PixelAt, EncodePng), with the
// created / released life of a drawing target and a pool of temporary ones.

#include <vector>

#include "engine/assets/texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  // Clear black; throws std::invalid_argument for a size that is not
  // positive or a depth below 0.
  RenderTexture(int width, int height, int depth = 0);

  int Depth() const { return depth_; }
  bool IsCreated() const { return created_; }
  // Makes the texture usable as a target; true (it always can be).
  bool Create();
  // Drops the contents: the pixels turn clear black until written again.
  void Release();

  // A released temporary texture of that size and depth, or a new one; created.
  static Ref<RenderTexture> GetTemporary(int width, int height, int depth = 0);
  // Back into the pool (of at most 8; the oldest leave), released; a null
  // texture is ignored.
  static void ReleaseTemporary(const Ref<RenderTexture>& texture);
  // The textures waiting in the pool.
  static size_t PooledCount();

  // The current target of pixel reads and writes that name none; null: the screen.
  static const Ref<RenderTexture>& Active();
  static void SetActive(Ref<RenderTexture> texture);

 private:
  int depth_;
  bool created_ = false;
};

}  // namespace engine
