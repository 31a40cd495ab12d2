/*
 * Compiles and links a vertex and fragment shader pair into a program and looks up its uniforms by
 * name, remembering the locations. A GL context must be current for all of it, including
 * destruction.
 */
#include "engine/render/Gl.h"

namespace engine::render {
namespace {

GLuint compile(GLenum type, std::string_view source, std::string* error) {
    GLuint s = glCreateShader(type);
    // The version line must come first in GLSL, so sources passed in leave it out.
    std::string full = "#version 330 core\n" + std::string(source);
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::build(std::string_view name, std::string_view vertex, std::string_view fragment,
                          std::string* error) {
    std::string why;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, &why);
    // The fragment shader is tried only once the vertex shader compiles, so why holds the first
    // failure and a leftover vertex shader is the one thing to release.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, &why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string(name) + ": " + why;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // GL keeps attached shaders alive until the program goes, so dropping these handles now is
    // enough.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        if (error) *error = std::string(name) + ": link: " + log;
        return false;
    }
    return true;
}

GLint ShaderProgram::at(const char* uniform) {
    auto it = uniforms_.find(uniform);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    // A name the program does not use gives -1, which is cached too; GL ignores uniform writes to
    // -1.
    uniforms_.emplace(uniform, loc);
    return loc;
}

}  // namespace engine::render
