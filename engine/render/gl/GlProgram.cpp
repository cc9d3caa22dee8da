/*
 * Turns GLSL text into a linked GL program and finds its uniforms by name. Build compiles both
 * stages and links them into id_, which Use and Uniform then work on. The location cache is valid
 * for that one linked program, so Release drops both together.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

GLuint Compile(const char* name, GLenum type, const char* src, const char* defines) {
    GLuint s = glCreateShader(type);
    // GL joins the strings in order: the version directive has to come first, and the defines must
    // precede the source that tests them.
    const char* sources[3] = {"#version 330 core\n", defines, src};
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra byte keeps the buffer non-empty and zero-terminated even when the reported
        // length is 0.
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("Shader {} ({}): {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment,
                      const char* defines) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex, defines);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment, defines);
    if (!vs || !fs) return false;
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Detached as well as deleted: an attached shader object keeps its source and compiled
    // form alive inside the driver for as long as the program lives (a software driver holds
    // megabytes that way over all the variants).
    glDetachShader(id_, vs);
    glDetachShader(id_, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id_, sizeof(log), nullptr, log);
        Log::Error("Shader {}: link failed: {}", name, log);
        return false;
    }
    return true;
}

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    // Zero keeps the destructor from deleting again and makes GlRenderer::SceneProgram build the
    // variant anew.
    id_ = 0;
    uniforms_.clear();
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // A name the linked program does not use gives -1, which is cached too; glUniform calls ignore
    // that location, so callers may set uniforms a variant lacks.
    const int loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace engine
