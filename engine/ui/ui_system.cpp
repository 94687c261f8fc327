/*
 * Keeps the list of canvases and drives their layout, pointer events and drawing from frame hooks.
 * PreUpdate lays out and dispatches events; the renderer's passes lay out again, rebuild the
 * batches and record them. Canvases without a drawing camera go through the overlay pass, the
 * others through the pass of their camera. drawnFrame_ tells the PostRender hook that the overlay
 * pass has already done the work for this frame.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/batch2d.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"

namespace engine {

UISystem::UISystem(Engine& engine) : engine_(engine) {
  preUpdate_ = engine_.AddFrameHook(FrameStage::PreUpdate, [this] {
    // Checked on each run, so a renderer that appears, changes or goes away later is noticed.
    HookRenderer();
    UpdateLayout();
    ProcessEvents();
  });
  // Without a renderer nothing draws, but the vertex lists stay current for tools and tests.
  postRender_ = engine_.AddFrameHook(FrameStage::PostRender, [this] {
    HookRenderer();
    if (drawnFrame_ == Time::frameCount) return;
    UpdateLayout();
    UpdateBatches();
  });
}

UISystem::~UISystem() = default;

UISystem& UISystem::Get() {
  Engine* e = Engine::Current();
  if (!e) {
    Log("No engine is running; the UI needs one");
    std::terminate();
  }
  if (UISystem* ui = e->GetService<UISystem>()) return *ui;
  auto created = std::make_shared<UISystem>(*e);
  e->SetService<UISystem>(created);
  return *created;
}

UISystem* UISystem::Find() {
  Engine* e = Engine::Current();
  return e ? e->GetService<UISystem>() : nullptr;
}

void UISystem::HookRenderer() {
  RenderSystem* rs = engine_.GetService<RenderSystem>();
  if (rs == hookedRenderer_) return;
  hookedRenderer_ = rs;
  // Passes held from the previous renderer are dropped first; with no renderer now, both stay
  // empty.
  overlayPass_.Reset();
  cameraPass_.Reset();
  if (!rs) return;
  overlayPass_ = rs->AddOverlayPass(kOverlayOrder, [this](Batch2D& batch) {
    UpdateLayout();
    UpdateBatches();
    Draw(batch);
    drawnFrame_ = Time::frameCount;
  });
  // Screen cameras draw before the overlay passes, so a canvas drawn through one is brought up
  // to date here (once a frame); frames without such a canvas cost only the look-up.
  cameraPass_ = rs->AddCameraPass([this](const Camera& camera, Batch2D& batch) {
    const auto canvases = CanvasesInDrawOrder();
    if (std::none_of(canvases.begin(), canvases.end(), [&](Canvas* c) { return c->drawingCamera() == &camera; }))
      return;
    // With two such cameras in one frame, the first brings the canvases up to date for both and
    // the second only draws.
    if (cameraPreparedFrame_ != Time::frameCount) {
      UpdateLayout();
      UpdateBatches();
      cameraPreparedFrame_ = Time::frameCount;
    }
    DrawThroughCamera(camera, batch);
  });
}

InputField* UISystem::focusedField() const {
  return static_cast<InputField*>(focusedField_.get());
}

void UISystem::SetFocusedField(InputField* field) {
  InputField* old = focusedField();
  if (old == field) return;
  // Set before the old field is told, so focusedField() already gives the new one when
  // DeactivateInputField starts. Null just clears the focus.
  focusedField_ = field;
  // One field takes typing at a time.
  if (old) old->DeactivateInputField();
}

void UISystem::Register(Canvas& canvas) {
  for (auto& c : canvases_)
    if (c.get() == &canvas) return;
  // Zero means not numbered yet. A canvas that registers again keeps its number, and so its place
  // among equal sorting orders.
  if (canvas.creationOrder_ == 0) canvas.creationOrder_ = nextCanvasOrder_++;
  canvases_.emplace_back(&canvas);
}

void UISystem::Unregister(Canvas& canvas) {
  // Also clears out references whose canvas is gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UISystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (auto& ref : canvases_)
    if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Camera canvases sit under overlay ones; then by sorting order, then by age.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay;
    const bool bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
    // The render mode outranks the sorting order: a camera canvas with order 50 still draws before
    // an overlay one with order -1.
    if (ao != bo) return !ao;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationOrder() < b->creationOrder();
  });
  return out;
}

void UISystem::UpdateLayout() {
  // Loops over a fresh copy of the list, so a canvas registering during layout can't upset the
  // loop.
  for (Canvas* c : CanvasesInDrawOrder()) c->UpdateLayout();
}

void UISystem::UpdateBatches() {
  for (Canvas* c : CanvasesInDrawOrder()) c->UpdateBatch();
}

void UISystem::Draw(Batch2D& batch) {
  // Only replays stored batches, so UpdateBatches has to run first for recent changes to show.
  for (Canvas* c : CanvasesInDrawOrder())
    if (!c->drawingCamera()) c->batch().RecordInto(batch);
}

void UISystem::DrawThroughCamera(const Camera& camera, Batch2D& batch) {
  for (Canvas* c : CanvasesInDrawOrder())
    if (c->drawingCamera() == &camera) c->batch().RecordInto(batch);
}

}  // namespace engine
