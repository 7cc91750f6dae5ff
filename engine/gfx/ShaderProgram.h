#pragma once
#include <map>
#include <optional>
#include <string>

#include "gfx/ShaderSources.h"

namespace busline {

// A linked GL program; needs a current context for its whole life.
class ShaderProgram {
public:
    // Nullopt with `error` holding the compiler's or linker's log, named.
    static std::optional<ShaderProgram> Build(const ShaderSource& source, GlslDialect dialect, std::string& error);

    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    void Use() const;
    // -1 for a uniform the compiler dropped; looked up once.
    int Uniform(const char* name) const;
    unsigned int id() const { return id_; }

private:
    explicit ShaderProgram(unsigned int id) : id_(id) {}

    unsigned int id_ = 0;
    mutable std::map<std::string, int, std::less<>> uniforms_;
};

}  // namespace busline
