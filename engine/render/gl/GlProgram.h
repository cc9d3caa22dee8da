// GlProgram: a linked GLSL program with cached uniform locations.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false (logged with the GLSL log) on failure. defines: lines put
    // after the version line of both stages ("#define X 1\n").
    bool Build(const char* name, const char* vertex, const char* fragment,
               const char* defines = "");
    void Use() const;
    // Deletes the program (a later Build makes it again).
    void Release();
    int Uniform(const char* name);
    unsigned Id() const { return id_; }

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
