/*
 * Turns the JSON text of a skeleton into SkeletonData, checking every value on the way in.
 * ReadSkeletonJson parses the text and then reads bones, slots, attachments and animations in that
 * order, because each section looks up names that the earlier ones stored. The readers pass along
 * a path string saying where they are in the file, and the first problem throws a Refusal carrying
 * that path. ReadSkeletonJson catches it and rethrows it as a SkeletonDataError prefixed with the
 * source name, so a caller gets either complete data or an exception.
 */
#include "skeleton/skeleton_json.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>

#include "engine/bounded_json.h"

namespace skeleton {

namespace {

// Ordered, so attachments and animations keep the order of the file.
using json = nlohmann::ordered_json;

// Raised while reading; turned into a SkeletonDataError with the file's name.
struct Refusal {
  // Path of the offending value, such as bones[2].parent; empty for the top level, in which case
  // the final message leaves it out.
  std::string where;
  // A phrase that reads on from the path, such as "must not be empty", so it starts in lower case
  // and has no full stop.
  std::string what;
};

// Being noreturn matters to the callers: ReadCurve ends in a call to it without a return value,
// and the other readers go on to use a value right after the check that would have refused it.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  throw Refusal{where, what};
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// An empty path stands for the top level, so the key comes back without a leading dot: "" and
// "bones" give "bones", while "bones[2]" and "parent" give "bones[2].parent".
std::string Member(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

std::string Item(const std::string& where, size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

// The default branch serves the signed, unsigned and floating-point types, which the library keeps
// apart but a file's author sees as one kind.
const char* KindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::null:
      return "null";
    default:
      return "a number";
  }
}

// Has to come before OnlyKeys and the key lookups, which assume an object: asking an iterator for
// its key throws a library error when the value is an array.
void ExpectObject(const json& v, const std::string& where) {
  if (!v.is_object()) Refuse(where, std::string("must be an object, not ") + KindOf(v));
}

void ExpectArray(const json& v, const std::string& where) {
  if (!v.is_array()) Refuse(where, std::string("must be an array, not ") + KindOf(v));
}

// Keys outside the list are refused, so a misspelt key is not silently ignored.
void OnlyKeys(const json& object, const std::string& where,
              std::initializer_list<std::string_view> allowed) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    // An exact, case-sensitive comparison, so "scalex" is refused where "scaleX" is allowed.
    for (auto a : allowed) known = known || it.key() == a;
    if (!known) Refuse(Member(where, it.key()), "is not a known key here");
  }
}

// Only a missing key gives the fallback. A key that is present with null or a string is refused,
// so a wrong type cannot pass for a default.
float Number(const json& object, const std::string& where, const char* key, float fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number())
    Refuse(Member(where, key), std::string("must be a number, not ") + KindOf(*it));
  const double v = it->get<double>();
  // The limit is far below the largest float (about 3.4e38), so the narrowing cast below cannot
  // overflow to infinity.
  if (!std::isfinite(v) || std::abs(v) > 1e30)
    Refuse(Member(where, key), "must be a finite number");
  return static_cast<float>(v);
}

// A missing key and an empty string both come back as "". Callers that must tell them apart, such
// as those reading "parent" or "type", test contains first.
std::string Text(const json& object, const std::string& where, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return {};
  if (!it->is_string())
    Refuse(Member(where, key), std::string("must be a string, not ") + KindOf(*it));
  return it->get<std::string>();
}

std::string RequiredName(const json& object, const std::string& where) {
  if (!object.contains("name")) Refuse(where, "needs a \"name\"");
  std::string name = Text(object, where, "name");
  if (name.empty()) Refuse(Member(where, "name"), "must not be empty");
  return name;
}

// For attachments and animations, whose names are object keys and so never pass through
// RequiredName. An empty attachment name could not be referred to, since a slot's empty attachment
// means none.
void CheckKeyName(const std::string& key, const std::string& where) {
  if (key.empty()) Refuse(where, "has an empty name");
}

// Applies the same finite and 1e30 limits as Number, but reports the index of the failing element,
// as in "uvs[3]".
std::vector<float> Numbers(const json& v, const std::string& where) {
  ExpectArray(v, where);
  std::vector<float> out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number())
      Refuse(Item(where, i), std::string("must be a number, not ") + KindOf(v[i]));
    const double d = v[i].get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e30) Refuse(Item(where, i), "must be a finite number");
    out.push_back(static_cast<float>(d));
  }
  return out;
}

// A missing color is opaque white, which leaves things unchanged when colors are multiplied. Alpha
// is not optional: an array of three numbers is refused.
engine::Color ReadColor(const json& object, const std::string& where) {
  auto it = object.find("color");
  if (it == object.end()) return {1, 1, 1, 1};
  const std::string at = Member(where, "color");
  std::vector<float> c = Numbers(*it, at);
  if (c.size() != 4) Refuse(at, "must hold four numbers (red, green, blue, alpha)");
  for (size_t i = 0; i < 4; ++i)
    if (c[i] < 0 || c[i] > 1) Refuse(Item(at, i), "must be between 0 and 1");
  return {c[0], c[1], c[2], c[3]};
}

// Reads a flat array of x, y, x, y and so on; [0, 0, 4, 0, 4, 3] becomes three points. The key is
// required even when at_least is 0, which only allows the array to be empty.
std::vector<engine::Vector2> Points(const json& object, const std::string& where, const char* key,
                                    size_t at_least) {
  const std::string at = Member(where, key);
  auto it = object.find(key);
  if (it == object.end()) Refuse(where, std::string("needs \"") + key + "\"");
  std::vector<float> flat = Numbers(*it, at);
  // Must precede the pairing loop, which reads flat[i + 1] and would run past the end on an odd
  // count.
  if (flat.size() % 2 != 0) Refuse(at, "must hold x, y pairs (an even count of numbers)");
  if (flat.size() / 2 < at_least)
    Refuse(at, "must hold at least " + std::to_string(at_least) + " points");
  std::vector<engine::Vector2> out;
  for (size_t i = 0; i < flat.size(); i += 2) out.push_back({flat[i], flat[i + 1]});
  return out;
}

// Twice the signed area of a polygon: positive when counter-clockwise.
float DoubleArea(const std::vector<engine::Vector2>& p) {
  float sum = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    // The modulo joins the last point back to the first. For the unit square (0,0), (1,0), (1,1),
    // (0,1) the four terms are 0, 1, 1 and 0, so the sum is 2, twice its area.
    const auto& b = p[(i + 1) % p.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// Compares the turn at each corner with the winding of the whole polygon, so points may be listed
// in either direction. Three points in a line give a turn of 0 and are accepted. The winding means
// nothing for a polygon without area, which is why ReadClipping tests the area first.
bool IsConvex(const std::vector<engine::Vector2>& p) {
  const float winding = DoubleArea(p) > 0 ? 1.0f : -1.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    const auto& c = p[(i + 2) % p.size()];
    // Cross product of the two edges that meet at b: positive for a left turn, negative for a
    // right turn. Multiplied by winding, it is negative just where a corner bends against the
    // rest.
    const float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (turn * winding < 0) return false;
  }
  return true;
}

// ---------------------------------------------------------------- setup

void ReadBones(const json& root, SkeletonData& data) {
  auto it = root.find("bones");
  // Bones are the one section a file must have; slots, attachments and animations may be left out.
  if (it == root.end()) Refuse("", "needs \"bones\"");
  ExpectArray(*it, "bones");
  if (it->empty()) Refuse("bones", "must hold at least one bone");
  for (size_t i = 0; i < it->size(); ++i) {
    const json& b = (*it)[i];
    const std::string where = Item("bones", i);
    ExpectObject(b, where);
    OnlyKeys(b, where, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
    BoneData bone;
    bone.name = RequiredName(b, where);
    bone.index = static_cast<int>(i);
    // The bone is not in data yet, so the search sees only earlier bones and cannot match the bone
    // itself. Unique names matter because slots and animations refer to bones by name.
    if (data.FindBoneIndex(bone.name) >= 0)
      Refuse(Member(where, "name"), "another bone is already named " + Quoted(bone.name));
    // No "parent" key leaves the index at -1, a root, and a file may have several roots. A
    // "parent" of "" is refused instead, as no bone has an empty name.
    if (b.contains("parent")) {
      const std::string parent = Text(b, where, "parent");
      // Only bones already pushed can be found, so a bone naming itself or a later one is refused.
      // This is what guarantees parent-first order and rules out cycles; pushing the bone before
      // this lookup would break both.
      bone.parent = data.FindBoneIndex(parent);
      if (bone.parent < 0)
        Refuse(Member(where, "parent"),
               "no earlier bone is named " + Quoted(parent) + " (parents come before children)");
    }
    bone.x = Number(b, where, "x", 0);
    bone.y = Number(b, where, "y", 0);
    bone.rotation = Number(b, where, "rotation", 0);
    bone.scaleX = Number(b, where, "scaleX", 1);
    bone.scaleY = Number(b, where, "scaleY", 1);
    bone.length = Number(b, where, "length", 0);
    if (bone.length < 0) Refuse(Member(where, "length"), "must not be negative");
    data.bones.push_back(std::move(bone));
  }
}

void ReadSlots(const json& root, SkeletonData& data) {
  auto it = root.find("slots");
  if (it == root.end()) return;
  ExpectArray(*it, "slots");
  for (size_t i = 0; i < it->size(); ++i) {
    const json& s = (*it)[i];
    const std::string where = Item("slots", i);
    ExpectObject(s, where);
    OnlyKeys(s, where, {"name", "bone", "attachment", "color"});
    SlotData slot;
    slot.name = RequiredName(s, where);
    slot.index = static_cast<int>(i);
    if (data.FindSlotIndex(slot.name) >= 0)
      Refuse(Member(where, "name"), "another slot is already named " + Quoted(slot.name));
    if (!s.contains("bone")) Refuse(where, "needs a \"bone\"");
    const std::string bone = Text(s, where, "bone");
    slot.bone = data.FindBoneIndex(bone);
    if (slot.bone < 0) Refuse(Member(where, "bone"), "no bone is named " + Quoted(bone));
    // Stored without a check, because the attachments are not read yet. The loop at the end of
    // ReadAttachments verifies it.
    slot.attachment = Text(s, where, "attachment");
    slot.color = ReadColor(s, where);
    data.slots.push_back(std::move(slot));
  }
}

// Bakes the region's own offset, rotation and scale into its four corners, so nothing of them is
// kept separately and the result has the same form as a mesh.
Attachment ReadRegion(const json& a, const std::string& where) {
  OnlyKeys(a, where,
           {"type", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "uv", "color"});
  Attachment out;
  out.kind = AttachmentKind::Region;
  const float x = Number(a, where, "x", 0), y = Number(a, where, "y", 0);
  const float rotation = Number(a, where, "rotation", 0);
  const float sx = Number(a, where, "scaleX", 1), sy = Number(a, where, "scaleY", 1);
  // Tested apart from the range checks below, since the fallback of 0 would otherwise report a
  // missing size as one that is too small.
  if (!a.contains("width") || !a.contains("height"))
    Refuse(where, "needs \"width\" and \"height\"");
  const float w = Number(a, where, "width", 0), h = Number(a, where, "height", 0);
  if (w <= 0) Refuse(Member(where, "width"), "must be above 0");
  if (h <= 0) Refuse(Member(where, "height"), "must be above 0");
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (auto uv = a.find("uv"); uv != a.end()) {
    std::vector<float> r = Numbers(*uv, Member(where, "uv"));
    if (r.size() != 4) Refuse(Member(where, "uv"), "must hold four numbers (u0, v0, u1, v1)");
    u0 = r[0], v0 = r[1], u1 = r[2], v1 = r[3];
  }
  out.color = ReadColor(a, where);
  // The file gives degrees, counter-clockwise when positive; the standard functions want radians.
  const float radians = rotation * std::numbers::pi_v<float> / 180;
  const float cos = std::cos(radians), sin = std::sin(radians);
  // Corners bottom-left, top-left, top-right, bottom-right.
  const engine::Vector2 corners[4] = {
      {-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
  for (const auto& c : corners) {
    // Scales first, then rotates, then moves; another order would shear or displace the rectangle.
    // With width 2, height 4, rotation 90 and x 10, the corner (-1, -2) becomes (0 + 2 + 10, -1 +
    // 0 + 0), which is (12, -1).
    const float cx = c.x * sx, cy = c.y * sy;
    out.vertices.push_back({cos * cx - sin * cy + x, sin * cx + cos * cy + y});
  }
  // In the same order as the corners, so the bottom-left corner gets (u0, v0) and v grows towards
  // the top. Changing the order of one list means changing the other.
  out.uvs = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  // Two triangles sharing the diagonal from bottom-left to top-right. Both run clockwise while the
  // scales are positive; a negative scale on one axis reverses them.
  out.triangles = {0, 1, 2, 2, 3, 0};
  return out;
}

Attachment ReadMesh(const json& a, const std::string& where) {
  OnlyKeys(a, where, {"type", "vertices", "uvs", "triangles", "color"});
  Attachment out;
  out.kind = AttachmentKind::Mesh;
  out.vertices = Points(a, where, "vertices", 3);
  // A minimum of 0 leaves the count to the next check, whose message names the number of pairs the
  // mesh needs.
  out.uvs = Points(a, where, "uvs", 0);
  if (out.uvs.size() != out.vertices.size())
    Refuse(Member(where, "uvs"),
           "must hold one u, v pair per vertex (" + std::to_string(out.vertices.size()) + ")");
  auto t = a.find("triangles");
  if (t == a.end()) Refuse(where, "needs \"triangles\"");
  const std::string at = Member(where, "triangles");
  ExpectArray(*t, at);
  if (t->empty() || t->size() % 3 != 0)
    Refuse(at, "must hold three vertex indexes per triangle, at least one triangle");
  for (size_t i = 0; i < t->size(); ++i) {
    const json& v = (*t)[i];
    // The type test comes first, so a fraction such as 1.0 is refused before any conversion. The
    // bounds then keep every stored index inside vertices: with 3 vertices, 0 to 2 pass and 3 is
    // refused.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 ||
        v.get<int64_t>() >= static_cast<int64_t>(out.vertices.size()))
      Refuse(Item(at, i),
             "must be a vertex index from 0 to " + std::to_string(out.vertices.size() - 1));
    out.triangles.push_back(static_cast<int>(v.get<int64_t>()));
  }
  out.color = ReadColor(a, where);
  return out;
}

// Needs the slots already read, because "end" names one of them, and own_slot to compare their
// places in the draw order.
Attachment ReadClipping(const json& a, const std::string& where, const SkeletonData& data,
                        int own_slot) {
  OnlyKeys(a, where, {"type", "vertices", "end"});
  Attachment out;
  out.kind = AttachmentKind::Clipping;
  out.vertices = Points(a, where, "vertices", 3);
  // DoubleArea is signed, so the absolute value lets either winding through. Points on one line
  // give about 0 and are refused here, before IsConvex depends on the sign.
  if (std::abs(DoubleArea(out.vertices)) < 1e-6f)
    Refuse(Member(where, "vertices"), "must enclose an area");
  if (!IsConvex(out.vertices)) Refuse(Member(where, "vertices"), "must form a convex polygon");
  if (!a.contains("end")) Refuse(where, "needs \"end\", the last slot it clips");
  const std::string end = Text(a, where, "end");
  out.endSlot = data.FindSlotIndex(end);
  if (out.endSlot < 0) Refuse(Member(where, "end"), "no slot is named " + Quoted(end));
  // Slot indexes follow the draw order, so a smaller index means a slot drawn earlier. The slot
  // itself is accepted as the end.
  if (out.endSlot < own_slot)
    Refuse(Member(where, "end"), "must be its own slot or one drawn after it");
  return out;
}

// Works in two steps: it fills the attachment list of each slot named in the section, then checks
// the setup attachment of all slots. The second step cannot move into the first, since a slot may
// not appear in the section at all.
void ReadAttachments(const json& root, SkeletonData& data) {
  auto it = root.find("attachments");
  if (it != root.end()) {
    ExpectObject(*it, "attachments");
    for (auto slot_it = it->begin(); slot_it != it->end(); ++slot_it) {
      const std::string slot_where = Member("attachments", slot_it.key());
      const int slot = data.FindSlotIndex(slot_it.key());
      if (slot < 0) Refuse(slot_where, "no slot is named " + Quoted(slot_it.key()));
      ExpectObject(*slot_it, slot_where);
      // The reference stays valid through the loop because the slots vector no longer grows; only
      // the lists inside it do.
      auto& list = data.slots[size_t(slot)].attachments;
      for (auto a = slot_it->begin(); a != slot_it->end(); ++a) {
        const std::string where = Member(slot_where, a.key());
        CheckKeyName(a.key(), where);
        ExpectObject(*a, where);
        // Leaving out "type" means a region, but an empty "type" reaches the refusal below.
        const std::string type = a->contains("type") ? Text(*a, where, "type") : "region";
        Attachment attachment;
        if (type == "region") {
          attachment = ReadRegion(*a, where);
        } else if (type == "mesh") {
          attachment = ReadMesh(*a, where);
        } else if (type == "clipping") {
          attachment = ReadClipping(*a, where, data, slot);
        } else {
          Refuse(Member(where, "type"),
                 "must be \"region\", \"mesh\" or \"clipping\", not " + Quoted(type));
        }
        attachment.name = a.key();
        list.push_back(std::move(attachment));
      }
    }
  }
  // Runs even when the file has no "attachments" section, so a slot that names a setup attachment
  // is then refused rather than left pointing at nothing.
  for (size_t i = 0; i < data.slots.size(); ++i) {
    const SlotData& s = data.slots[i];
    if (!s.attachment.empty() && !data.FindAttachment(s.index, s.attachment))
      Refuse(Member(Item("slots", i), "attachment"),
             "slot " + Quoted(s.name) + " has no attachment named " + Quoted(s.attachment));
  }
}

// ---------------------------------------------------------------- animations

CurveKind ReadCurve(const json& key, const std::string& where) {
  const std::string curve = Text(key, where, "curve");
  if (curve.empty() || curve == "linear") return CurveKind::Linear;
  if (curve == "stepped") return CurveKind::Stepped;
  Refuse(Member(where, "curve"), "must be \"linear\" or \"stepped\", not " + Quoted(curve));
}

// Enforces strictly rising times, so two neighbouring keys are never at the same moment: 0, 0.5,
// 0.5 is refused at the third key. A missing time reads as 0, which only the first key can use.
// The first key may also start later than 0.
float ReadKeyTime(const json& key, const std::string& where, float previous, bool first) {
  const float time = Number(key, where, "time", 0);
  if (time < 0) Refuse(Member(where, "time"), "must not be negative");
  if (!first && time <= previous)
    Refuse(Member(where, "time"), "must come after the previous key's time");
  return time;
}

// duration is both input and output: it is raised to this timeline's end if that is later, so the
// caller passes the same variable for every timeline of an animation.
BoneTimeline ReadBoneTimeline(const json& keys, const std::string& where, int bone,
                              BoneProperty property, float& duration) {
  ExpectArray(keys, where);
  if (keys.empty()) Refuse(where, "must hold at least one key");
  BoneTimeline timeline;
  timeline.bone = bone;
  timeline.property = property;
  for (size_t i = 0; i < keys.size(); ++i) {
    const json& k = keys[i];
    const std::string at = Item(where, i);
    ExpectObject(k, at);
    BoneKey key;
    // A rotation has one value, kept in x; y stays at its default and carries nothing.
    if (property == BoneProperty::Rotate) {
      OnlyKeys(k, at, {"time", "angle", "curve"});
      key.x = Number(k, at, "angle", 0);
    } else {
      OnlyKeys(k, at, {"time", "x", "y", "curve"});
      // The value that changes nothing for the property: 1 for a scale factor, 0 for an offset. A
      // scale key giving only "x": 2 therefore keeps y at 1.
      const float fallback = property == BoneProperty::Scale ? 1 : 0;
      key.x = Number(k, at, "x", fallback);
      key.y = Number(k, at, "y", fallback);
    }
    // The test on i also guards back(), which must not be called while the list is still empty.
    key.time = ReadKeyTime(k, at, i ? timeline.keys.back().time : 0, i == 0);
    key.curve = ReadCurve(k, at);
    timeline.keys.push_back(key);
  }
  // Times rise, so the last key is the latest. Timelines ending at 1.5 and 2 give the animation a
  // duration of 2.
  duration = std::max(duration, timeline.keys.back().time);
  return timeline;
}

AttachmentTimeline ReadAttachmentTimeline(const json& keys, const std::string& where,
                                          const SlotData& slot, float& duration) {
  ExpectArray(keys, where);
  if (keys.empty()) Refuse(where, "must hold at least one key");
  AttachmentTimeline timeline;
  timeline.slot = slot.index;
  for (size_t i = 0; i < keys.size(); ++i) {
    const json& k = keys[i];
    const std::string at = Item(where, i);
    ExpectObject(k, at);
    OnlyKeys(k, at, {"time", "name"});
    AttachmentKey key;
    key.time = ReadKeyTime(k, at, i ? timeline.keys.back().time : 0, i == 0);
    // The key must be written out even to show nothing, so a forgotten name is not taken for
    // hiding the slot.
    if (!k.contains("name")) Refuse(at, "needs \"name\" (null shows nothing)");
    if (!k["name"].is_null()) {
      key.attachment = Text(k, at, "name");
      // Resolves the name to its position in the slot's list, so that list must keep its order
      // from here on. An index still negative after the loop means no match; for a null name it
      // stays that way on purpose.
      for (size_t a = 0; a < slot.attachments.size(); ++a)
        if (slot.attachments[a].name == key.attachment) key.attachmentIndex = static_cast<int>(a);
      if (key.attachmentIndex < 0)
        Refuse(Member(at, "name"),
               "slot " + Quoted(slot.name) + " has no attachment named " + Quoted(key.attachment));
    }
    timeline.keys.push_back(std::move(key));
  }
  duration = std::max(duration, timeline.keys.back().time);
  return timeline;
}

Animation ReadAnimation(const json& a, const std::string& where, const SkeletonData& data) {
  ExpectObject(a, where);
  OnlyKeys(a, where, {"bones", "slots"});
  Animation animation;
  if (auto bones = a.find("bones"); bones != a.end()) {
    const std::string bones_where = Member(where, "bones");
    ExpectObject(*bones, bones_where);
    for (auto b = bones->begin(); b != bones->end(); ++b) {
      const std::string at = Member(bones_where, b.key());
      const int bone = data.FindBoneIndex(b.key());
      if (bone < 0) Refuse(at, "no bone is named " + Quoted(b.key()));
      ExpectObject(*b, at);
      OnlyKeys(*b, at, {"rotate", "translate", "scale"});
      const std::pair<const char*, BoneProperty> properties[] = {
          {"rotate", BoneProperty::Rotate},
          {"translate", BoneProperty::Translate},
          {"scale", BoneProperty::Scale}};
      // Timelines are added as rotate, translate, scale whatever their order in the file, while
      // the bones themselves follow the file.
      for (const auto& [name, property] : properties)
        if (auto keys = b->find(name); keys != b->end())
          animation.boneTimelines.push_back(
              ReadBoneTimeline(*keys, Member(at, name), bone, property, animation.duration));
    }
  }
  if (auto slots = a.find("slots"); slots != a.end()) {
    const std::string slots_where = Member(where, "slots");
    ExpectObject(*slots, slots_where);
    for (auto s = slots->begin(); s != slots->end(); ++s) {
      const std::string at = Member(slots_where, s.key());
      const int slot = data.FindSlotIndex(s.key());
      if (slot < 0) Refuse(at, "no slot is named " + Quoted(s.key()));
      ExpectObject(*s, at);
      OnlyKeys(*s, at, {"attachment"});
      if (auto keys = s->find("attachment"); keys != s->end())
        animation.attachmentTimelines.push_back(ReadAttachmentTimeline(
            *keys, Member(at, "attachment"), data.slots[size_t(slot)], animation.duration));
    }
  }
  return animation;
}

// Comes last because timelines store bone, slot and attachment indexes, which need those lists
// complete.
void ReadAnimations(const json& root, SkeletonData& data) {
  auto it = root.find("animations");
  if (it == root.end()) return;
  ExpectObject(*it, "animations");
  for (auto a = it->begin(); a != it->end(); ++a) {
    const std::string where = Member("animations", a.key());
    CheckKeyName(a.key(), where);
    Animation animation = ReadAnimation(*a, where, data);
    animation.name = a.key();
    data.animations.push_back(std::move(animation));
  }
}

}  // namespace

std::shared_ptr<SkeletonData> ReadSkeletonJson(std::string_view text,
                                               const std::string& source_name) {
  const std::string prefix = "skeleton " + Quoted(source_name) + ": ";
  json root;
  try {
    root = engine::ParseBoundedJson<json>(text);
  } catch (const json::parse_error& e) {
    throw SkeletonDataError(prefix + "not valid JSON (" + e.what() + ")");
  } catch (const engine::JsonTooDeep& e) {
    throw SkeletonDataError(prefix + e.what());
  }
  auto data = std::make_shared<SkeletonData>();
  try {
    ExpectObject(root, "the file");
    OnlyKeys(root, "", {"format", "name", "bones", "slots", "attachments", "animations"});
    // The format may be left out. When present it must be the integer 1, so 1.0 and "1" are both
    // refused.
    if (root.contains("format") && !(root["format"].is_number_integer() && root["format"] == 1))
      Refuse("format", "must be 1, the only version this reader knows");
    // Only a missing name falls back to the source name; an empty one in the file is kept as it
    // is.
    data->name = root.contains("name") ? Text(root, "", "name") : source_name;
    ReadBones(root, *data);
    ReadSlots(root, *data);
    ReadAttachments(root, *data);
    ReadAnimations(root, *data);
  } catch (const Refusal& r) {
    throw SkeletonDataError(prefix + (r.where.empty() ? "" : r.where + ": ") + r.what);
  } catch (const json::exception& e) {
    throw SkeletonDataError(prefix + e.what());
  }
  return data;
}

}  // namespace skeleton
