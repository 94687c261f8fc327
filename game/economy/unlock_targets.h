#pragma once

namespace game {

// A step that shows styling options: after the registry unlocks option `index` it calls the
// matching change again on the current step, which then applies it.
class GarmentOptionTarget {
 public:
  virtual ~GarmentOptionTarget() = default;
  virtual void ChangeMaterial(int index) = 0;
  virtual void ChangeColorTexture(int index) = 0;
  // Worn items; steps that style only a garment ignore them.
  virtual void HipBeltChange(int) {}
  virtual void ShoeChange(int) {}
  virtual void AccessoriesChange(int) {}
  virtual void HairChange(int) {}
  virtual void WaistBeltChange(int) {}
};

// The photo step's poses and backdrops, applied the same way.
class PhotoOptionTarget {
 public:
  virtual ~PhotoOptionTarget() = default;
  virtual void SetPose(int index) = 0;
  virtual void SetBackdrop(int index) = 0;
};

}  // namespace game
