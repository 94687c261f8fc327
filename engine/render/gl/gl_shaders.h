#pragma once

#include <string>
#include <string_view>

namespace engine::gl_shaders {

// GLSL 330 core sources of the built-in shaders. Every 3D shader shares one vertex stage.
const char* SceneVertex();
// The fragment stage of a built-in shader by name; null for an unknown name.
const char* SceneFragment(std::string_view shaderName);
// Lit, Pattern and Glitter also come with the paint layers composited ("_PaintLayer0".."3" by
// "_PaintLayerModes"; Glitter has no normal map, so it shows colour layers only); null for the
// other shaders. The device draws with this variant while a material's modes are not all 0.
bool HasPaintedVariant(std::string_view shaderName);
const char* PaintedSceneFragment(std::string_view shaderName);
// Lit and Pattern without their normal map, for materials that set none (the flat default
// would change nothing a player sees); null for the other shaders.
bool HasFlatVariant(std::string_view shaderName);
const char* FlatSceneFragment(std::string_view shaderName);
const char* UiVertex();
const char* UiFragment();

}  // namespace engine::gl_shaders
