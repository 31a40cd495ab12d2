#pragma once
// Templates: named builder functions that make a copy of a prefabricated
// object (a projectile, a ragdoll, an effect) in a scene.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Scene;

using TemplateBuilder = std::function<Object&(Scene&)>;

void registerTemplate(std::string name, TemplateBuilder builder);
bool hasTemplate(std::string_view name);
// Null when no template has that name.
const TemplateBuilder* findTemplate(std::string_view name);

}  // namespace engine
