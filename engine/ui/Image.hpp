#pragma once
// A coloured (optionally sprite-textured) rectangle on a canvas, filling its RectTransform.
// With a horizontal fill only the part fillAmount (0..1) of the width from the fill origin shows.
#include "engine/core/Component.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/Sprite.hpp"

#include <memory>
#include <string>

namespace engine {

enum class FillMethod { None, Horizontal };
enum class FillOrigin { Left, Right };

class Image final : public Component {
  SWARM_COMPONENT(Image)

  Color color;
  std::string spriteFile;                 // a PNG in the asset folder, loaded by the renderer
  std::shared_ptr<const Sprite> sprite;   // set from code (e.g. a downloaded picture); wins over the file
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool blocksPointer = false;  // a panel: a press that begins on it belongs to the interface

  void fields(FieldVisitor& v) override;

  // Always within [0, 1]; a value that is not a number counts as 0.
  float fillAmount() const;
  void setFillAmount(float amount);

  // The part of the screen the image covers, fill applied; pixels from the bottom-left.
  Rect filledRect() const;

private:
  float fillAmount_ = 1;
};

}  // namespace engine
