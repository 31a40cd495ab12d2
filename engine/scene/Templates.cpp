/*
 * Maps names to builder functions in one process-wide table, where a repeated name replaces the
 * earlier builder.
 */
#include "engine/scene/Templates.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, TemplateBuilder, std::less<>>& table() {
    static std::map<std::string, TemplateBuilder, std::less<>> t;
    return t;
}
}  // namespace

void registerTemplate(std::string name, TemplateBuilder b) {
    table()[std::move(name)] = std::move(b);
}
bool hasTemplate(std::string_view name) {
    return table().find(name) != table().end();
}
// Map nodes do not move, so the pointer survives later registrations of other names.
const TemplateBuilder* findTemplate(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace engine
