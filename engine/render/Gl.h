#pragma once
// OpenGL through libepoxy, and the few helpers every renderer file uses.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine::render {

// A linked vertex + fragment program with its uniform locations cached.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();
    // Compiles and links "#version 330 core" sources; on failure `error` says why.
    bool build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string* error);
    void use() const { glUseProgram(id_); }
    GLint at(const char* uniform);
    void set(const char* u, float v) { glUniform1f(at(u), v); }
    void set(const char* u, int v) { glUniform1i(at(u), v); }
    void set(const char* u, Vec2 v) { glUniform2f(at(u), v.x, v.y); }
    void set(const char* u, Vec3 v) { glUniform3f(at(u), v.x, v.y, v.z); }
    void set(const char* u, Vec4 v) { glUniform4f(at(u), v.x, v.y, v.z, v.w); }
    void set(const char* u, const Mat4& m) { glUniformMatrix4fv(at(u), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

inline Vec4 toVec4(const Color& c) {
    return Vec4(c.r, c.g, c.b, c.a);
}

}  // namespace engine::render
