// What the renderer is asked to draw, gathered from small scenes (no GL needed).
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SceneDraw.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/WorldText.hpp"
#include "platform/files/Png.hpp"
#include "platform/files/WholeFile.hpp"
#include "platform/log/CaptureSink.hpp"
#include "tests/support/TempDir.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Sums the per-mesh lists of both passes, so a renderer counts once whether it is solid or
// see-through. Labels and UI items are not included.
std::size_t instances(const DrawList& d) {
  std::size_t n = 0;
  for (auto& l : d.opaque) n += l.size();
  for (auto& l : d.transparent) n += l.size();
  return n;
}

// Sprite files go through the game's one PNG reader, with its checks and its size limit.
TEST(SceneDrawTest, SpriteFilesAreReadByThePngReader) {
  test::TempDir assets;
  std::string error;
  // Writes a picture with four bytes a pixel, all 200; 2x3 takes 24 bytes. The width is widened
  // before multiplying so the size is computed in size_t. A failed ASSERT leaves just this lambda,
  // not the test around it.
  auto write = [&](const char* name, int width, int height) {
    platform::files::Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 200)};
    ASSERT_TRUE(platform::files::writeFileAtomic(assets.path() / name, platform::files::encodePng(image, error), error)) << error;
  };
  write("small.png", 2, 3);
  write("wide.png", 5000, 1);
  // Begins like a PNG but holds no image data after that, so the reader has to reject it while
  // decoding rather than for its size.
  assets.write("torn.png", "\x89PNG\r\n\x1a\n");
  World world;
  GameObject& canvas = world.createObject("Canvas");
  canvas.addComponent<Canvas>();
  // The pictures are siblings under one canvas, and the checks below count on this order:
  // list.ui[0] is small.png, [1] is wide.png and [2] is torn.png.
  for (const char* file : {"small.png", "wide.png", "torn.png"}) {
    GameObject& picture = world.createObject(file, &canvas.transform());
    picture.addComponent<RectTransform>();
    picture.addComponent<Image>().spriteFile = file;
  }
  SceneDraw draw(world, assets.path());
  // Capturing starts before gather because that is when the complaints about unreadable sprites
  // are expected.
  platform::log::ScopedCapture log;
  DrawList list;
  draw.gather(list, 540, 960);
  ASSERT_EQ(list.ui.size(), 3u);
  EXPECT_EQ(list.ui[0].texture.width, 2);
  EXPECT_EQ(list.ui[0].texture.height, 3);
  EXPECT_EQ(list.ui[1].texture.rgba, nullptr) << "drawn as a plain rectangle";
  EXPECT_EQ(list.ui[2].texture.rgba, nullptr);
  // The limit holds for each side separately: 5000x1 is a tiny number of pixels, yet its width is
  // over 4096.
  EXPECT_TRUE(log->contains("wide.png: cannot show the image: too large (5000x1 pixels; at most 4096x4096 are accepted)"));
  // One line for the wide file and one for the torn file; the small one must load without a word.
  EXPECT_EQ(log->lines.size(), 2u);
}

TEST(SceneDrawTest, ACrowdBecomesOneListPerMesh) {
  World world;
  // Five capsules, one sphere and one box for each climber. The counts of 7 and 5 below depend on
  // this list.
  const Mesh parts[7] = {Mesh::Capsule, Mesh::Sphere, Mesh::Capsule, Mesh::Capsule, Mesh::Capsule, Mesh::Capsule, Mesh::Box};
  for (int i = 0; i < 2000; ++i) {
    GameObject& climber = world.createObject("Climber");
    for (Mesh m : parts) {
      auto& r = world.createObject("Part", &climber.transform()).addComponent<Renderer>();
      r.mesh = m;
    }
  }
  GameObject& hidden = world.createObject("Hidden");
  hidden.addComponent<Renderer>();
  hidden.setActive(false);
  auto& faded = world.createObject("Faded").addComponent<Renderer>();
  // Any alpha below 1 moves the instance out of the opaque lists. The mesh is left at its default,
  // which the last check expects to be the box.
  faded.material.color.a = 0.5f;

  SceneDraw draw(world, "assets");
  DrawList list;
  draw.gather(list, 540, 960);
  // 2000 climbers of 7 parts make 14000, and the faded box adds one. The hidden object would make
  // it 14002.
  EXPECT_EQ(instances(list), 2000u * 7 + 1) << "inactive objects are not drawn";
  std::size_t nonEmpty = 0;
  // Counts lists, not instances: each non-empty list stands for one instanced draw, however many
  // parts it holds.
  for (auto& l : list.opaque) nonEmpty += !l.empty();
  EXPECT_EQ(nonEmpty, 3u) << "capsules, spheres and boxes: three instanced draws";
  EXPECT_EQ(list.opaque[static_cast<int>(Mesh::Capsule)].size(), 2000u * 5);
  EXPECT_EQ(list.transparent[static_cast<int>(Mesh::Box)].size(), 1u) << "see-through meshes go to the blended pass";
}

TEST(SceneDrawTest, PartsAreDrawnAtTheirWorldPoseThroughTheirParents) {
  World world;
  GameObject& body = world.createObject("Body");
  body.transform().setLocalPosition({1, 2, 3});
  body.transform().setLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, 0.1f))));
  // The uneven scale matters. With the arm turned beneath it, the hand's world matrix contains
  // shear, which no single position, rotation and scale can express, so the draw must carry the
  // full matrix product down the chain.
  body.transform().setLocalScale({2, 1, 0.5f});
  GameObject& arm = world.createObject("Arm", &body.transform());
  arm.transform().setLocalPosition({0.4f, -0.3f, 0});
  arm.transform().setLocalRotation(glm::angleAxis(-1.1f, glm::vec3(0, 0, 1)));
  GameObject& hand = world.createObject("Hand", &arm.transform());
  hand.transform().setLocalPosition({0, 0.5f, 0.2f});
  hand.transform().setLocalScale({0.3f, 0.3f, 0.3f});
  hand.addComponent<Renderer>().mesh = Mesh::Sphere;
  body.addComponent<Renderer>();

  SceneDraw draw(world, "assets");
  DrawList list;
  draw.gather(list, 540, 960);
  ASSERT_EQ(list.opaque[static_cast<int>(Mesh::Sphere)].size(), 1u);
  ASSERT_EQ(list.opaque[static_cast<int>(Mesh::Box)].size(), 1u);
  // Compared exactly, without tolerance. This ties the drawn matrix to the transform's own result;
  // the products further down check both against an independent calculation.
  EXPECT_EQ(list.opaque[static_cast<int>(Mesh::Sphere)][0].model(), hand.transform().localToWorld());
  EXPECT_EQ(list.opaque[static_cast<int>(Mesh::Box)][0].model(), body.transform().localToWorld());
  // The shortcuts for affine matrices give the full 4x4 products' very numbers.
  const auto full = [](const GameObject& go) {
    // Scale is applied first, then rotation, then translation, the order a local pose has to
    // follow to match localToWorld.
    const Transform& t = go.transform();
    return glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1), t.localScale());
  };
  // Evaluated left to right, as (body * arm) * hand. Float products round differently when grouped
  // another way, so the exact comparison also fixes the order in which parents are combined.
  EXPECT_EQ(list.opaque[static_cast<int>(Mesh::Sphere)][0].model(), full(body) * full(arm) * full(hand));
  EXPECT_EQ(list.opaque[static_cast<int>(Mesh::Box)][0].model(), full(body));
}

// The screen shows 8 bits a channel: a scene's hex colour goes to the shaders unchanged, and a
// colour pushed past its range (a flash, a fade) is held at the edge rather than wrapped round.
TEST(SceneDrawTest, InstanceColoursKeepTheScreensChannels) {
  const struct {
    Color color;
    // Channels are rounded to the nearest step after clamping: 0.25 * 255 is 63.75 and gives 64,
    // where cutting off the fraction would give 63. 1.4 is held at 255 and -0.2 at 0.
    std::array<std::uint8_t, 4> bytes;
  } cases[] = {{{156 / 255.0f, 138 / 255.0f, 134 / 255.0f, 1}, {156, 138, 134, 255}},
               {{0.5f, 0.25f, 1.0f / 255, 0}, {128, 64, 1, 0}},
               {{1.4f, -0.2f, 2, -1}, {255, 0, 255, 0}}};
  for (const auto& c : cases) {
    DrawList list;
    list.add(Mesh::Box, glm::mat4(1), c.color);
    // Chooses the list by the raw alpha, as add is expected to. The rows with alpha 0 and -1 are
    // in the transparent lists, and the opaque row is the first one.
    const auto& drawn = c.color.a < 1 ? list.transparent : list.opaque;
    ASSERT_EQ(drawn[0].size(), 1u);
    EXPECT_EQ(drawn[0][0].color, c.bytes) << c.color.r;
  }
}

TEST(SceneDrawTest, CanvasesDrawInOrderWithFill) {
  World world;
  GameObject& cam = world.createObject("Main Camera");
  cam.addComponent<Camera>();
  auto& label = world.createObject("Count").addComponent<WorldText>();
  label.text = "12";

  // The return type is spelled out because a deduced one would drop the reference and try to
  // return a copy of the object.
  auto makeCanvas = [&](int order) -> GameObject& {
    GameObject& c = world.createObject("Canvas");
    c.addComponent<Canvas>().sortOrder = order;
    return c;
  };
  // The canvas with the higher order is made first, so drawing in order of creation would put the
  // caption ahead of the bar and fail the checks.
  GameObject& top = makeCanvas(5);
  GameObject& bottom = makeCanvas(0);
  GameObject& bar = world.createObject("Bar", &bottom.transform());
  auto& rt = bar.addComponent<RectTransform>();
  rt.size = {200, 20};
  auto& image = bar.addComponent<Image>();
  image.fillMethod = FillMethod::Horizontal;
  image.setFillAmount(0.25f);
  GameObject& caption = world.createObject("Caption", &top.transform());
  caption.addComponent<RectTransform>();
  // Text and image share one object, and the text was added first. The three UI items are
  // therefore the bar, this text and then the image.
  caption.addComponent<Text>().text = "NEXT";
  auto& pressedImage = caption.addComponent<Image>();
  pressedImage.color = {1, 1, 1, 1};

  SceneDraw draw(world, "assets");
  DrawList list;
  draw.gather(list, 540, 960);
  ASSERT_EQ(list.labels.size(), 1u);
  EXPECT_EQ(list.labels[0].text, "12");
  ASSERT_EQ(list.ui.size(), 3u);
  EXPECT_EQ(list.ui[0].kind, UiItem::Kind::Rect) << "the lower canvas first";
  // The width is cut by the fill: 200 * 0.25 = 50.
  EXPECT_NEAR(list.ui[0].rect.z, 50, 1e-3) << "a quarter of the bar";
  // The texture is cropped to the same quarter, so a partly filled bar shows part of its picture
  // instead of the whole picture squeezed.
  EXPECT_NEAR(list.ui[0].uv.z, 0.25f, 1e-5);
  // The bar sits in the middle of the 960-high screen, so its edge is half its height of 20 away
  // from 480.
  EXPECT_NEAR(list.ui[0].rect.y, 480 - 10, 1e-3) << "top-left origin for the renderer";
  EXPECT_EQ(list.ui[1].kind, UiItem::Kind::Text);
  EXPECT_EQ(list.ui[1].text, "NEXT");
}

}  // namespace

// The draw keeps its own lists of what is shown: objects made, switched off and on, moved
// under another parent and destroyed after it is set up are drawn (or not) as a walk of the
// whole scene would draw them.
TEST(SceneDrawTest, WhatIsDrawnFollowsTheSceneAsItChanges) {
  World world;
  // Set up while the world is still empty, so everything drawn below must reach its lists through
  // later changes and not through a first scan.
  SceneDraw draw(world, "assets");
  DrawList list;
  GameObject& body = world.createObject("Body");
  body.transform().setLocalPosition({1, 2, 3});
  std::vector<GameObject*> parts;
  for (int i = 0; i < 4; ++i) {
    parts.push_back(&world.createObject("Part", &body.transform()));
    // Each part gets its own height, which lets drawnAt tell the parts apart by pose alone.
    parts.back()->transform().setLocalPosition({0, float(i), 0});
    parts.back()->addComponent<Renderer>();
  }
  auto& first = world.createObject("First").addComponent<WorldText>();
  first.text = "1";
  auto& second = world.createObject("Second").addComponent<WorldText>();
  second.text = "2";
  draw.gather(list, 540, 960);
  EXPECT_EQ(instances(list), 4u);
  // The fourth part made is the fourth drawn; its matrix includes the body's position.
  EXPECT_EQ(list.opaque[0][3].model(), parts[3]->transform().localToWorld());

  // Three different ways out of the picture: the component is disabled, its object is inactive, or
  // its object is marked for destruction. No frame runs before the next gather, so the marked
  // object must be left out before it is actually removed.
  parts[0]->getComponent<Renderer>()->setEnabled(false);
  parts[1]->setActive(false);
  world.destroy(*parts[2]);
  first.gameObject().setActive(false);
  first.gameObject().setActive(true);  // listed again, now after the second
  draw.gather(list, 540, 960);
  ASSERT_EQ(instances(list), 1u) << "disabled, inactive and destroyed renderers are not drawn";
  ASSERT_EQ(list.labels.size(), 2u);
  // Switching the first label off and on must not move it behind the second, even though it was
  // listed again later.
  EXPECT_EQ(list.labels[0].text, "1") << "labels keep the hierarchy's order";

  parts[0]->getComponent<Renderer>()->setEnabled(true);
  parts[1]->setActive(true);
  // Detaching keeps the world pose: with the body at (1, 2, 3) and a local offset of (0, 3, 0),
  // the part stays at (1, 5, 3).
  parts[3]->transform().setParent(nullptr);
  world.frame(1.0f / 60);  // the destroyed part goes
  draw.gather(list, 540, 960);
  ASSERT_EQ(instances(list), 3u);
  // Searches by matrix instead of by index, so the test does not depend on where a renderer that
  // was switched back on ends up in the list.
  const auto drawnAt = [&](const GameObject& part) {
    return std::any_of(list.opaque[0].begin(), list.opaque[0].end(), [&](auto& m) { return m.model() == part.transform().localToWorld(); });
  };
  EXPECT_TRUE(drawnAt(*parts[0]));
  EXPECT_TRUE(drawnAt(*parts[1]));
  EXPECT_TRUE(drawnAt(*parts[3])) << "drawn where it was left, now a root";
  EXPECT_EQ(parts[3]->transform().localToWorld()[3], glm::vec4(1, 5, 3, 1));
}

// Many renderers going at once, some with their object already on its way out when its parent
// is switched off: the lists lose them all and keep the rest in order.
TEST(SceneDrawTest, ACrowdThatGoesLeavesNothingBehind) {
  World world;
  SceneDraw draw(world, "assets");
  DrawList list;
  GameObject& crowd = world.createObject("Crowd");
  std::vector<GameObject*> members;
  for (int i = 0; i < 100; ++i) {
    members.push_back(&world.createObject("Member", &crowd.transform()));
    // The x coordinate is the member's number, so the surviving matrices show who is left and in
    // what order.
    members.back()->transform().setLocalPosition({float(i), 0, 0});
    members.back()->addComponent<Renderer>();
  }
  GameObject& standing = world.createObject("Standing");
  standing.addComponent<Renderer>().mesh = Mesh::Sphere;
  // The even members are marked for destruction but stay in the scene until the frame below.
  for (int i = 0; i < 100; i += 2) world.destroy(*members[std::size_t(i)]);
  crowd.setActive(false);  // the destroyed ones get no onDisable now
  world.frame(1.0f / 60);
  // Switching the crowd back on must list the odd members again, and none of the ones the frame
  // removed.
  crowd.setActive(true);
  draw.gather(list, 540, 960);
  ASSERT_EQ(list.opaque[int(Mesh::Box)].size(), 50u);
  // Entry i must be member 2i + 1: x runs 1, 3, 5 up to 99, in the original order.
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(list.opaque[int(Mesh::Box)][i].model()[3].x, float(2 * i + 1));
  // Immediate destruction needs no frame, so the very next gather must find the lists free of
  // these members; a leftover entry would refer to a destroyed renderer.
  for (int i = 1; i < 100; i += 2) world.destroyImmediate(*members[std::size_t(i)]);
  draw.gather(list, 540, 960);
  EXPECT_EQ(instances(list), 1u);
  // A renderer added after the mass removal must still be picked up: the sphere and this one make
  // two.
  world.createObject("Late").addComponent<Renderer>();
  draw.gather(list, 540, 960);
  EXPECT_EQ(instances(list), 2u);
}
