// Reading skeleton files: what a valid file becomes, and a clear refusal,
// never a crash, for everything else.

#include "skeleton/skeleton_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/skeleton/arm_skeleton.h"

namespace {

using skeleton::AttachmentKind;
using skeleton::BoneProperty;
using skeleton::CurveKind;
using skeleton::ReadSkeletonJson;
using skeleton::SkeletonDataError;
using ::testing::HasSubstr;

// Goes through the arm fixture from bones to animations and checks that the names a file uses for
// its links have become indexes. ASSERT guards the sizes and pointers that later lines index or
// dereference, so a missing part ends the test there.
TEST(SkeletonJson, ReadsBonesSlotsAttachmentsAndAnimations) {
  auto data = skeletontest::ArmData();
  EXPECT_EQ(data->name, "arm");
  ASSERT_EQ(data->bones.size(), 3u);
  // The parent is stored as its position in the bones list, here the second bone. The reader
  // accepts only a parent listed earlier, so a parent's index is below its child's.
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_EQ(data->bones[2].scaleX, 2);
  EXPECT_EQ(data->bones[2].scaleY, 1);  // default
  ASSERT_EQ(data->slots.size(), 3u);
  EXPECT_EQ(data->slots[2].color, (engine::Color{1, 0.5f, 0, 0.5f}));
  // A slot with no attachment in the setup pose holds an empty name.
  EXPECT_EQ(data->slots[1].attachment, "");

  // Attachments are looked up by slot index and name together, so 0 here means the first slot.
  const auto* body = data->FindAttachment(0, "body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->kind, AttachmentKind::Region);
  // Corners bottom-left, top-left, top-right, bottom-right, texture rectangle on them.
  EXPECT_EQ(body->vertices,
            (std::vector<engine::Vector2>{{-20, -10}, {-20, 10}, {20, 10}, {20, -10}}));
  // In the same corner order, u runs from 0 to 0.5 from left to right and v from 0 to 0.25 from
  // bottom to top, so v grows with y and is not flipped.
  EXPECT_EQ(body->uvs,
            (std::vector<engine::Vector2>{{0, 0}, {0, 0.25f}, {0.5f, 0.25f}, {0.5f, 0}}));
  // The two triangles share the diagonal from corner 0 (bottom-left) to corner 2 (top-right), and
  // both run clockwise with y up. Reordering the corners would need new indexes here.
  EXPECT_EQ(body->triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));

  const auto* window = data->FindAttachment(1, "window");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->kind, AttachmentKind::Clipping);
  // The end slot is an index as well. The clipping attachment sits in slot 1 and reaches to slot
  // 2, which keeps the rule that the end is its own slot or a later one.
  EXPECT_EQ(window->endSlot, 2);
  EXPECT_EQ(data->FindAttachment(2, "fist")->kind, AttachmentKind::Mesh);

  const auto* wave = data->FindAnimation("wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->duration, 2);
  ASSERT_EQ(wave->boneTimelines.size(), 3u);
  const auto* grab = data->FindAnimation("grab");
  ASSERT_EQ(grab->attachmentTimelines.size(), 1u);
  EXPECT_EQ(grab->attachmentTimelines[0].keys[0].attachmentIndex, 1);  // "fist"
  // No real index is negative, so -1 can mark a key that leaves the slot without an attachment.
  EXPECT_EQ(grab->attachmentTimelines[0].keys[1].attachmentIndex, -1);
  // An animation of zero length is valid and must not be refused.
  EXPECT_EQ(data->FindAnimation("idle")->duration, 0);
}

// The order scale, turn, move matters. Turning before scaling would take the first corner from
// (-1,-2) to (2,-1), then (4,-1), and end at (9,0) instead of (7,-1).
TEST(SkeletonJson, RotatedScaledRegionCorners) {
  // The attachment gives no type and is read as a region.
  auto data = ReadSkeletonJson(R"({"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}],
    "attachments": {"s": {"r": {"x": 5, "y": 1, "rotation": 90, "scaleX": 2, "width": 2, "height": 4}}}})",
                               "r.json");
  const auto& v = data->FindAttachment(0, "r")->vertices;
  // (-1,-2) scaled to (-2,-2), turned to (2,-2), moved to (7,-1); likewise the others.
  const engine::Vector2 expected[4] = {{7, -1}, {3, -1}, {3, 3}, {7, 3}};
  // The corners are compared with a tolerance because the sine and cosine of 90 degrees are not
  // exact in floating point.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[size_t(i)].x, expected[i].x, 1e-5) << i;
    EXPECT_NEAR(v[size_t(i)].y, expected[i].y, 1e-5) << i;
  }
  // The name falls back to the one passed to the reader.
  EXPECT_EQ(data->name, "r.json");  // no name in the file
}

// Both members point at string literals, which last as long as the program, so the parameters can
// be copied freely.
struct BadFile {
  const char* text;
  const char* message;  // a part of the error the reader must give
};

// The fixture has no state of its own; it turns each BadFile into a separate test, so one failing
// case does not hide the others.
class SkeletonJsonRefusal : public ::testing::TestWithParam<BadFile> {};

// The exception is caught by hand because its text is checked too. An exception of another type is
// not caught here and fails the test.
TEST_P(SkeletonJsonRefusal, GivesAClearError) {
  try {
    ReadSkeletonJson(GetParam().text, "bad.json");
    // FAIL records the failure and returns without throwing, so the catch below cannot mistake it
    // for a refusal.
    FAIL() << "accepted: " << GetParam().text;
  } catch (const SkeletonDataError& e) {
    // The error must open with the name given to the reader, so that a message can be traced to
    // its file.
    EXPECT_THAT(e.what(), HasSubstr("skeleton \"bad.json\": "));
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
}

// These are macros, not constants, because the cases join them to neighbouring literals at compile
// time. The text has no outer braces, so each case supplies them and the commas between members.
#define BONES R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])"
// The slot hangs on the bone "arm", so SLOT needs BONES in the same text. Cases on attachments
// need it because attachments are grouped under a slot's name.
#define SLOT R"("slots": [{"name": "s", "bone": "arm"}])"

// Each case should break just one rule and stay valid in whatever the reader might check sooner,
// or another message would come first. The expected text carries the path to the fault, such as
// bones[0].x. Some values are chosen with care: 1e300 fits a double but not a float; the polygon's
// corner (1, 0.5) dents it inwards; (0,0), (1,1), (2,2) lie on one line and enclose nothing;
// triangle index 3 is one past the last of three vertices.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonJsonRefusal,
    ::testing::Values(
        BadFile{"", "not valid JSON"}, BadFile{"{\"bones\": [", "not valid JSON"},
        BadFile{"[]", "the file: must be an object, not an array"},
        BadFile{"{}", "needs \"bones\""},
        BadFile{R"({"format": 2, )" BONES "}", "format: must be 1"},
        BadFile{R"({"bones": []})", "bones: must hold at least one bone"},
        BadFile{R"({"bones": [{"x": 1}]})", "bones[0]: needs a \"name\""},
        BadFile{R"({"bones": [{"name": ""}]})", "bones[0].name: must not be empty"},
        BadFile{R"({"bones": [{"name": "a"}, {"name": "a"}]})",
                "bones[1].name: another bone is already named \"a\""},
        BadFile{R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
                "bones[0].parent: no earlier bone is named \"b\""},
        BadFile{R"({"bones": [{"name": "a", "x": "1"}]})",
                "bones[0].x: must be a number, not a string"},
        BadFile{R"({"bones": [{"name": "a", "rotaton": 1}]})",
                "bones[0].rotaton: is not a known key"},
        BadFile{R"({"bones": [{"name": "a", "length": -1}]})",
                "bones[0].length: must not be negative"},
        BadFile{R"({"bones": [{"name": "a", "x": 1e300}]})", "bones[0].x: must be a finite number"},
        BadFile{"{" BONES R"(, "slots": [{"name": "s", "bone": "leg"}]})",
                "slots[0].bone: no bone is named \"leg\""},
        BadFile{"{" BONES R"(, "slots": [{"name": "s"}]})", "slots[0]: needs a \"bone\""},
        BadFile{"{" BONES R"(, "slots": [{"name": "s", "bone": "arm", "attachment": "x"}]})",
                "slots[0].attachment: slot \"s\" has no attachment named \"x\""},
        BadFile{"{" BONES R"(, "slots": [{"name": "s", "bone": "arm", "color": [1, 1, 1]}]})",
                "slots[0].color: must hold four numbers"},
        BadFile{"{" BONES R"(, "slots": [{"name": "s", "bone": "arm", "color": [1, 1, 2, 1]}]})",
                "slots[0].color[2]: must be between 0 and 1"},
        BadFile{"{" BONES R"(, "attachments": {"t": {}}})",
                "attachments.t: no slot is named \"t\""},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"a": {"type": "sprite"}}}})",
                "attachments.s.a.type: must be \"region\", \"mesh\" or \"clipping\""},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"a": {"width": 0, "height": 1}}}})",
                "attachments.s.a.width: must be above 0"},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"a": {"width": 1}}}})",
                "attachments.s.a: needs \"width\" and \"height\""},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"m": {"type": "mesh",
                 "vertices": [0, 0, 1, 0, 0], "uvs": [], "triangles": [0, 1, 2]}}}})",
                "attachments.s.m.vertices: must hold x, y pairs"},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"m": {"type": "mesh",
                 "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0], "triangles": [0, 1, 2]}}}})",
                "attachments.s.m.uvs: must hold one u, v pair per vertex (3)"},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"m": {"type": "mesh",
                 "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 3]}}}})",
                "attachments.s.m.triangles[2]: must be a vertex index from 0 to 2"},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"m": {"type": "mesh",
                 "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1]}}}})",
                "attachments.s.m.triangles: must hold three vertex indexes per triangle"},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"c": {"type": "clipping", "end": "s",
                 "vertices": [0, 0, 2, 0, 1, 0.5, 2, 2, 0, 2]}}}})",
                "attachments.s.c.vertices: must form a convex polygon"},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"c": {"type": "clipping", "end": "s",
                 "vertices": [0, 0, 1, 1, 2, 2]}}}})",
                "attachments.s.c.vertices: must enclose an area"},
        BadFile{"{" BONES "," SLOT R"(, "attachments": {"s": {"c": {"type": "clipping", "end": "x",
                 "vertices": [0, 0, 1, 0, 0, 1]}}}})",
                "attachments.s.c.end: no slot is named \"x\""},
        BadFile{"{" BONES
                R"(, "slots": [{"name": "a", "bone": "arm"}, {"name": "s", "bone": "arm"}],
                 "attachments": {"s": {"c": {"type": "clipping", "end": "a", "vertices": [0, 0, 1, 0, 0, 1]}}}})",
                "attachments.s.c.end: must be its own slot or one drawn after it"},
        BadFile{"{" BONES R"(, "animations": {"w": {"bones": {"leg": {}}}}})",
                "animations.w.bones.leg: no bone is named \"leg\""},
        BadFile{"{" BONES R"(, "animations": {"w": {"bones": {"arm": {"rotate": []}}}}})",
                "animations.w.bones.arm.rotate: must hold at least one key"},
        BadFile{"{" BONES R"(, "animations": {"w": {"bones": {"arm": {"rotate":
                 [{"time": 1}, {"time": 1}]}}}}})",
                "animations.w.bones.arm.rotate[1].time: must come after the previous key's time"},
        BadFile{"{" BONES
                R"(, "animations": {"w": {"bones": {"arm": {"rotate": [{"time": -1}]}}}}})",
                "animations.w.bones.arm.rotate[0].time: must not be negative"},
        BadFile{"{" BONES R"(, "animations": {"w": {"bones": {"arm": {"rotate": [{"x": 1}]}}}}})",
                "animations.w.bones.arm.rotate[0].x: is not a known key"},
        BadFile{"{" BONES R"(, "animations": {"w": {"bones": {"arm": {"scale":
                 [{"curve": "bezier"}]}}}}})",
                "animations.w.bones.arm.scale[0].curve: must be \"linear\" or \"stepped\""},
        BadFile{"{" BONES "," SLOT R"(, "animations": {"w": {"slots": {"s": {"attachment":
                 [{"time": 0}]}}}}})",
                "animations.w.slots.s.attachment[0]: needs \"name\""},
        BadFile{
            "{" BONES "," SLOT R"(, "animations": {"w": {"slots": {"s": {"attachment":
                 [{"name": "gone"}]}}}}})",
            "animations.w.slots.s.attachment[0].name: slot \"s\" has no attachment named \"gone\""},
        BadFile{"{" BONES R"(, "animations": {"w": []}})",
                "animations.w: must be an object, not an array"}));

#undef BONES
#undef SLOT

// Nesting is bounded as the file is parsed, before anything is built for it.
TEST(SkeletonJson, NestingPastTheBoundOfOutsideJsonIsRefused) {
  // The brackets are balanced, so the text is well-formed JSON and only its depth can be the
  // syntax-level objection. The object, the bones array and the bone add three levels to the 64
  // arrays, which makes 67.
  const std::string deep =
      R"({"bones": [{"name": "a", "x": )" + std::string(64, '[') + std::string(64, ']') + "}]}";
  try {
    ReadSkeletonJson(deep, "deep.json");
    FAIL() << "accepted";
  } catch (const SkeletonDataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("skeleton \"deep.json\": "));
    // The wording matters: a reader without the bound would also refuse this file, but for x being
    // an array and not a number.
    EXPECT_THAT(e.what(), HasSubstr("nested deeper than 64 levels"));
  }
}

// Every cut of a valid file, and every byte of it replaced by a character
// that breaks something, is either read or refused with a SkeletonDataError.
TEST(SkeletonJson, DamagedFilesAreRefusedNotCrashed) {
  const std::string full = skeletontest::kArmSkeleton;
  int refused = 0;
  // Only SkeletonDataError is swallowed and counted. Any other exception leaves the lambda and
  // fails the test, and a file that is still readable simply adds nothing.
  auto read = [&](const std::string& text) {
    try {
      ReadSkeletonJson(text, "damaged.json");
    } catch (const SkeletonDataError&) {
      ++refused;
    }
  };
  // The cuts run from the empty text to one byte short of the whole, so the undamaged file is
  // never among them.
  for (size_t n = 0; n < full.size(); ++n) read(full.substr(0, n));
  for (size_t i = 0; i < full.size(); ++i)
    for (char c : {'"', '-', '9', '}', ']', '\0'}) {
      // A fresh copy for each replacement keeps the damage to a single byte. The text is a
      // std::string, so a zero byte stays inside it and does not shorten it.
      std::string damaged = full;
      damaged[i] = c;
      read(damaged);
    }
  // The cuts alone can give at most full.size() refusals, one for each length, so a greater count
  // proves that replacements were refused too. An exact count would change with each edit of the
  // fixture, as some replacements, such as one digit for another, leave a valid file.
  EXPECT_GT(refused, int(full.size()));  // every cut is refused, and many replacements
}

}  // namespace
