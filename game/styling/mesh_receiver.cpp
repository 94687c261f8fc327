/*
 * Hands a push given as plain coordinates to a MeshDeformer; an assigned one is kept, and without
 * one nothing happens.
 */
#include "game/styling/mesh_receiver.h"

#include "engine/core/game_object.h"
#include "engine/paint/mesh_deformer.h"

namespace game {

using namespace engine;

void MeshReceiver::Awake() {
  if (!meshDeformer) meshDeformer = GetComponent<MeshDeformer>();
}

void MeshReceiver::AddDeformingForce(float x, float y, float z, float force) {
  if (MeshDeformer* deformer = meshDeformer.get()) deformer->AddDeformingForce({x, y, z}, force, springForce);
}

}  // namespace game
