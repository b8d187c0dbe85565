// Where world labels land on the screen: wholly on it, and a label that gives way kept clear of
// the one it would cover.
#include "engine/render/LabelLayout.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// A camera at the origin looking along +Z onto a 540x960 screen; text 0.5 px wide per px of size a letter.
struct View {
  glm::mat4 projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 100.0f);
  glm::mat4 viewProjection = projection * glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  std::vector<PlacedLabel> place(const std::vector<WorldLabel>& labels) const {
    std::vector<PlacedLabel> placed(3);  // what a renderer held from its last frame is replaced
    placeLabels(labels, viewProjection, projection[1][1], {540, 960},
                [](std::string_view text, float px) { return 0.5f * px * static_cast<float>(text.size()); }, placed);
    return placed;
  }
};

bool inside(const glm::vec4& r) { return r.x >= 0 && r.y >= 0 && r.x + r.z <= 540 && r.y + r.w <= 960; }
bool overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST(LabelLayoutTest, LabelsStayWhollyOnTheScreen) {
  const View view;
  // Looking along +Z, world -X is screen right.
  const struct {
    const char* name;
    glm::vec3 at;
  } cases[] = {{"right edge", {-3.2f, 0, 10}}, {"left edge", {3.2f, 0, 10}}, {"top", {0, 5.7f, 10}}};
  for (const auto& c : cases) {
    const std::vector<WorldLabel> labels = {{c.at, "104", 1.0f, {}}};
    const auto placed = view.place(labels);
    ASSERT_EQ(placed.size(), 1u) << c.name;
    EXPECT_TRUE(inside(placed[0].rect)) << c.name;
  }
  EXPECT_TRUE(view.place({{{0, 0, -5}, "7", 1.0f, {}}}).empty()) << "behind the camera";
  EXPECT_TRUE(view.place({{{0, 7, 10}, "16", 1.0f, {}}}).empty()) << "above the picture: not pulled into it";
}

TEST(LabelLayoutTest, ALabelThatGivesWayStepsUpOutOfTheCount) {
  const View view;
  const std::vector<WorldLabel> labels = {{{0, 0.1f, 10}, "+10", 1.0f, {}, true}, {{0, 0, 10}, "20", 1.0f, {}}};
  const auto placed = view.place(labels);
  ASSERT_EQ(placed.size(), 2u);
  const PlacedLabel& count = placed[0].label == &labels[1] ? placed[0] : placed[1];
  const PlacedLabel& rising = placed[0].label == &labels[0] ? placed[0] : placed[1];
  EXPECT_FALSE(overlap(count.rect, rising.rect));
  EXPECT_LT(rising.rect.y, count.rect.y) << "above it";
  const glm::vec4 alone = view.place({labels[1]})[0].rect;
  EXPECT_EQ(count.rect, alone) << "the count keeps its place";
}

// Stepping up to just above a label can leave the two a rounding error apart; that is clear of
// it, not a reason to step up again forever (the game froze there with a crowd under a gate's number).
TEST(LabelLayoutTest, ALabelThatStepsUpEndsAboveTheCountWhereverTheCrowdIs) {
  const View view;
  for (int step = 0; step < 2000; ++step) {
    const float y = -3.0f + 0.003f * static_cast<float>(step), z = 10.0f + 0.0107f * static_cast<float>(step);
    const std::vector<WorldLabel> labels = {{{0, y + 0.1f, z}, "+10", 1.0f, {}, true}, {{0, y, z}, "12", 1.0f, {}}};
    const auto placed = view.place(labels);
    ASSERT_EQ(placed.size(), 2u);
    const glm::vec4& count = placed[0].rect;
    const glm::vec4& rising = placed[1].rect;
    EXPECT_LE(rising.y + rising.w, count.y + 0.01f) << "crowd at " << y << ", " << z << " away";
  }
}

}  // namespace
