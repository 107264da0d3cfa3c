-- Rendering types under CS.Engine: cameras, renderers, meshes, materials,
-- textures, sprites, particles and gradients, with what they compute.
local E = CS.Engine
local V2, V3 = E.Vector2, E.Vector3

local function near(a, b, what, eps)
  surface.check(math.abs(a - b) <= (eps or 1e-4), what .. ": got " .. tostring(a) .. ", expected " .. tostring(b))
end

surface.has(E, { "Camera", "CameraClearFlags", "Renderer", "MeshRenderer", "Mesh",
  "MeshCombineInstance", "Material", "Shader", "Texture", "RenderTexture", "Sprite",
  "SpriteRenderer", "SpriteMask", "SpriteDrawMode", "SpriteAtlas", "ParticleSystem",
  "ParticleSystemRenderer", "ColorGradient", "ColorKey", "AlphaKey", "GradientMode",
  "Bounds", "Matrix4x4", "Particle", "ParticleRenderMode" }, "CS.Engine")

-- Camera: perspective and orthographic mappings, both ways.
local camObject = E.SceneObject("Main Camera")
local cam = camObject:AddComponent(E.Camera)
surface.check(rawequal(E.Camera.main, cam), "the camera on \"Main Camera\" is the main one")
local centre = cam:WorldToScreenPoint(V3(0, 0, 10))
near(centre.z, 10, "a point ahead is 10 in front")
local back = cam:ScreenToWorldPoint(V3(centre.x + 100, centre.y - 50, 7))
local again = cam:WorldToScreenPoint(back)
near(again.x, centre.x + 100, "perspective round trip x", 1e-2)
near(again.y, centre.y - 50, "perspective round trip y", 1e-2)
near(again.z, 7, "perspective round trip depth")
cam.orthographic = true
cam.orthographicSize = 5
local corner = cam:WorldToScreenPoint(V3(5 * cam.aspect, 5, 3))
near(corner.x, 2 * centre.x, "the orthographic view's right edge", 1e-2)
near(corner.y, 2 * centre.y, "the orthographic view's top edge", 1e-2)
local ray = cam:ScreenPointToRay(V3(0, 0, 0))
near(ray.direction.z, 1, "orthographic rays run along forward")
near(ray.origin.y, -5, "an orthographic ray starts on the view's bottom edge")
cam.cullingMask = ~0
surface.equal(cam.cullingMask, 0xFFFFFFFF, "cullingMask keeps the low 32 bits")
cam.clearFlags = E.CameraClearFlags.SolidColor
surface.equal(cam.clearFlags, E.CameraClearFlags.SolidColor, "clearFlags")
cam.backgroundColor = E.Color(0, 0, 0, 1)
cam.depth = -1
surface.equal(cam.depth, -1, "depth")
near(cam.fieldOfView, 60, "fieldOfView")
surface.fails(function() cam.orthographicSize = 0 end, "orthographicSize", "a zero view")
cam.targetTexture = E.RenderTexture(4, 4)
cam:Render()
surface.equal(cam.targetTexture:GetPixel(1, 1).a, 0, "a headless camera draws nothing into its target")

-- Textures: pixels, PNG out and back in.
local tex = E.Texture(3, 2)
tex:SetPixel(0, 0, E.Color(1, 0, 0, 1))
tex:SetPixel(2, 1, E.Color(0, 0, 1, 0.5))
tex:Apply()
local png = tex:EncodeToPNG()
surface.equal(png:sub(2, 4), "PNG", "EncodeToPNG gives a PNG file")
local loaded = E.Texture(1, 1)
surface.check(loaded:LoadImage(png), "LoadImage takes the PNG")
surface.equal(loaded.width, 3, "width after LoadImage")
surface.equal(loaded.height, 2, "height after LoadImage")
surface.equal(loaded:GetPixel(0, 0).r, 1, "red survives the round trip")
surface.equal(loaded:GetPixel(2, 1).b, 1, "blue survives the round trip")
near(loaded:GetPixel(2, 1).a, 128 / 255, "half alpha survives the round trip")
surface.equal(loaded:LoadImage("not a png"), false, "LoadImage refuses other bytes")
surface.equal(loaded.width, 3, "a refused LoadImage keeps the texture")
surface.fails(function() loaded:GetPixel(3, 0) end, "outside the texture", "a pixel off the edge")
surface.fails(function() E.Texture(0, 4) end, "positive size", "an empty texture")
surface.fails(function() E.Texture(20000, 4) end, "at most 16384", "a texture too large for memory")
-- Sizes beyond the limits are refused before any pixel is allocated.
for _, size in ipairs({ { 1, 2147483647 }, { 2147483647, 1 }, { 16384, 16384 } }) do
  local w, h = size[1], size[2]
  local what = w .. " x " .. h
  surface.fails(function() E.Texture(w, h) end, "too large", "a texture of " .. what)
  surface.fails(function() E.RenderTexture(w, h) end, "too large", "a render texture of " .. what)
  surface.fails(function() E.RenderTexture.GetTemporary(w, h) end, "too large",
    "a temporary render texture of " .. what)
end
surface.equal(E.Texture(16384, 4096).height, 4096, "a texture at the limits")

-- Render textures: created and released, a pool of temporaries, the active one.
local rt = E.RenderTexture.GetTemporary(8, 8)
surface.check(rt:IsCreated(), "a temporary render texture is created")
rt:SetPixel(1, 1, E.Color(1, 1, 1, 1))
E.RenderTexture.ReleaseTemporary(rt)
surface.check(not rt:IsCreated(), "a released temporary is released")
local rt2 = E.RenderTexture.GetTemporary(8, 8)
surface.check(rawequal(rt, rt2), "the pool hands the released texture out again")
surface.equal(rt2:GetPixel(1, 1).a, 0, "its old contents are gone")
E.RenderTexture.active = rt2
surface.check(rawequal(E.RenderTexture.active, rt2), "active")
E.RenderTexture.active = nil
surface.equal(E.RenderTexture(2, 2, 24).depth, 24, "depth")

-- Shaders and materials.
local spriteShader = E.Shader.Find("Sprite")
surface.equal(spriteShader.name, "Sprite", "Shader.Find")
surface.equal(E.Shader.Find("no such shader"), nil, "an unknown shader")
surface.check(rawequal(E.Shader.Find("Sprite"), spriteShader), "one shader per name")
local mat = E.Material(spriteShader)
surface.equal(mat.renderQueue, 3000, "the shader's queue")
mat.renderQueue = 2500
surface.equal(mat.renderQueue, 2500, "a material's own queue")
mat:SetFloat("_Glow", 0.25)
surface.equal(mat:GetFloat("_Glow"), 0.25, "SetFloat/GetFloat")
mat:SetColor("_Tint", E.Color(0, 1, 0, 1))
surface.equal(mat:GetColor("_Tint").g, 1, "SetColor/GetColor")
mat:SetTexture("_Mask", tex)
surface.check(rawequal(mat:GetTexture("_Mask"), tex), "SetTexture/GetTexture")
mat.mainTexture = tex
mat.color = E.Color(1, 0.5, 0.5, 1)
surface.equal(mat.color.g, 0.5, "color")
surface.check(mat:HasProperty("_Glow") and not mat:HasProperty("_Nope"), "HasProperty")
local copy = E.Material(mat)
surface.equal(copy:GetFloat("_Glow"), 0.25, "a copied material keeps the settings")

-- Sprites and sprite renderers.
local sheet = E.Texture(400, 200)
local sprite = E.Sprite.Create(sheet, E.Rect(0, 0, 200, 100), V2(0.5, 0.5), 100)
surface.equal(sprite.rect.width, 200, "rect")
surface.equal(sprite.pivot.x, 100, "pivot in pixels")
surface.equal(sprite.pixelsPerUnit, 100, "pixelsPerUnit")
surface.check(rawequal(sprite.texture, sheet), "texture")
near(sprite.bounds.size.x, 2, "sprite bounds are in units")
surface.fails(function() E.Sprite.Create(sheet, E.Rect(300, 0, 200, 100)) end, "inside its texture",
  "a rectangle off the texture")
local srObject = E.SceneObject("sprite")
local sr = srObject:AddComponent(E.SpriteRenderer)
sr.sprite = sprite
srObject.localPosition = V3(3, 0, 0)
near(sr.bounds.center.x, 3, "renderer bounds follow the object")
near(sr.bounds.size.y, 1, "renderer bounds have the sprite's size")
sr.drawMode = E.SpriteDrawMode.Sliced
sr.size = V2(4, 2)
near(sr.bounds.size.x, 4, "a sliced sprite covers its size")
sr.flipX = true
sr.color = E.Color(1, 1, 1, 0.5)
surface.equal(sr.color.a, 0.5, "color")
sr.sortingOrder = 7
sr.sortingLayerName = "Front"
surface.equal(sr.sortingOrder, 7, "sortingOrder")
surface.equal(sr.sortingLayerName, "Front", "sortingLayerName")
sr.sharedMaterial = mat
local own = sr.material
surface.check(not rawequal(own, mat), "material is the renderer's own copy")
surface.check(rawequal(sr.material, own), "made once")
own:SetFloat("_Glow", 1)
surface.equal(mat:GetFloat("_Glow"), 0.25, "the shared material keeps its value")
sr.enabled = false
surface.equal(sr.enabled, false, "enabled")
local mask = srObject:AddComponent(E.SpriteMask)
mask.sprite = sprite
mask.alphaCutoff = 0.5
surface.equal(mask.alphaCutoff, 0.5, "alphaCutoff")
surface.fails(function() mask.alphaCutoff = 0 / 0 end, "alphaCutoff", "a NaN cut-off")
mask.alphaCutoff = 2
surface.equal(mask.alphaCutoff, 1, "a cut-off above 1 is 1")
local mr = E.SceneObject("mesh"):AddComponent(E.MeshRenderer)
surface.equal(mr.bounds.size.x, 0, "a mesh renderer knows no extent")

-- Sprite atlases.
local atlas = E.SpriteAtlas.FromGrid("icons", sheet, 2, 2)
surface.equal(atlas.spriteCount, 4, "a 2 x 2 grid")
surface.equal(atlas:GetSprite("icons_3").rect.x, 200, "cells run left to right")
surface.equal(atlas:GetSprite("icons_0").rect.y, 100, "the top row first")
surface.equal(atlas:GetSprite("missing"), nil, "GetSprite of a missing name")
surface.equal(atlas:GetSprites().Count, 4, "GetSprites")
local own_atlas = E.SpriteAtlas("mine", { sprite })
surface.check(rawequal(own_atlas:GetSprite(sheet.name), sprite), "an atlas of given sprites")
surface.fails(function() own_atlas:Add(sprite) end, "already has", "a second sprite of one name")

-- Meshes, and combining them.
surface.fails(function() E.Mesh().subMeshCount = 2147483647 end, "at most 65536",
  "a mesh of too many sub-meshes")
local quad = E.Mesh()
quad.vertices = { V3(0, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(1, 0, 0) }
quad.uv = { V2(0, 0), V2(0, 1), V2(1, 1), V2(1, 0) }
quad.triangles = { 0, 1, 2, 2, 3, 0 }
local tri = E.Mesh()
tri.vertices = { V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0) }
tri.triangles = { 0, 1, 2 }
quad:RecalculateBounds()
near(quad.bounds.size.x, 1, "mesh bounds")
local a, b = E.MeshCombineInstance(), E.MeshCombineInstance()
a.mesh = quad
a.transform = E.Matrix4x4.Translate(V3(10, 0, 0))
b.mesh = tri
local combined = E.Mesh()
combined:CombineMeshes({ a, b })
surface.equal(combined.vertexCount, 7, "combined vertices")
surface.equal(#combined.triangles, 9, "combined triangle indexes")
surface.equal(combined.subMeshCount, 1, "merged into one sub-mesh")
surface.equal(combined.vertices[2].x, 11, "an instance's transform moves its vertices")
surface.equal(combined.triangles[8], 6, "the second mesh's indexes follow the first's vertices")
surface.equal(combined.uv.Count, 7, "texture coordinates padded for a mesh without")
near(combined.bounds.size.x, 11, "combined bounds")
combined:CombineMeshes({ a, b }, false)
surface.equal(combined.subMeshCount, 2, "one sub-mesh per instance")
surface.equal(combined:GetTriangles(1)[0], 4, "the second sub-mesh")
b.subMeshIndex = 3
surface.fails(function() combined:CombineMeshes({ a, b }) end, "sub-mesh 3", "a missing sub-mesh")
surface.equal(combined.subMeshCount, 2, "a failed combine leaves the mesh")
combined:Clear()
surface.equal(combined.vertexCount, 0, "Clear")

-- Gradients.
local g = E.ColorGradient()
g:SetKeys({ E.ColorKey(E.Color(1, 0, 0, 1), 0), E.ColorKey(E.Color(0, 0, 1, 1), 1) },
  { E.AlphaKey(1, 0), E.AlphaKey(0, 1) })
local mid = g:Evaluate(0.5)
near(mid.r, 0.5, "blended red")
near(mid.b, 0.5, "blended blue")
near(mid.a, 0.5, "blended alpha")
surface.equal(g:Evaluate(2).b, 1, "times past the end clamp")
surface.equal(g.colorKeys.Count, 2, "colorKeys")
g.mode = E.GradientMode.Fixed
surface.equal(g:Evaluate(0.25).b, 1, "a fixed gradient holds the next key")
surface.fails(function() g:SetKeys({}, { E.AlphaKey(1, 0) }) end, "1 to 8", "no colour keys")

-- Particles: emitted at the rate, moving at their speed, dying at their lifetime.
local psObject = E.SceneObject("sparks")
local ps = psObject:AddComponent(E.ParticleSystem)
surface.check(psObject:GetComponent(E.ParticleSystemRenderer) ~= nil, "a particle system brings its renderer")
ps.main.playOnAwake = false
ps.main.startLifetime = 0.5
ps.main.startSpeed = 2
ps.main.loop = true
ps.main.maxParticles = 1000
ps.emission.rateOverTime = 60
ps.colorOverLifetime.enabled = true
ps.colorOverLifetime.color = g
surface.fails(function() ps.main.duration = -1 end, "duration", "a negative duration")
surface.equal(ps.main.duration, 5, "a refused duration leaves the one it had")
surface.fails(function() ps.emission.rateOverTime = 0 / 0 end, "rateOverTime", "a NaN rate")
surface.equal(ps.isStopped, true, "stopped before Play")
ps:Play()
surface.check(ps.isPlaying and ps.isEmitting, "playing after Play")
local earlier
surface.after(6, function()
  earlier = ps.particleCount
  surface.check(earlier > 0, "particles emitted: " .. earlier)
end)
surface.after(12, function()
  surface.check(ps.particleCount > earlier, "the count rises with emission")
  for _, p in ipairs({ ps:GetParticles()[0] }) do
    near(math.sqrt(p.position.x ^ 2 + p.position.y ^ 2 + p.position.z ^ 2), 2 * p.age,
      "a particle moves at its speed", 1e-3)
  end
  surface.check(psObject:GetComponent(E.ParticleSystemRenderer).bounds.size.x > 0,
    "the renderer's bounds hold the particles")
  ps:Stop()
  surface.check(ps.isStopped and not ps.isEmitting, "stopped")
  surface.check(ps.particleCount > 0, "stopping leaves the living particles")
end)
surface.after(60, function()
  surface.equal(ps.particleCount, 0, "every particle has died")
end)

local burst = E.SceneObject("burst"):AddComponent(E.ParticleSystem)
burst.main.playOnAwake = false
burst.main.maxParticles = 5
burst:Emit(8)
surface.equal(burst.particleCount, 5, "Emit stops at maxParticles")
burst:Clear()
surface.equal(burst.particleCount, 0, "Clear")
burst.main.maxParticles = 100
burst.main.startLifetime = 10
burst.emission.rateOverTime = 20
burst:Simulate(1)
surface.check(burst.isPaused, "Simulate leaves the system paused")
surface.check(burst.particleCount >= 19 and burst.particleCount <= 20, "a second at 20 a second: " .. burst.particleCount)
near(burst.time, 1, "Simulate moves the time on")
local paused = burst.particleCount
surface.after(5, function()
  surface.equal(burst.particleCount, paused, "a paused system holds")
  burst:Play()
  surface.check(burst.isPlaying, "Play resumes")
  surface.pass()
end)
