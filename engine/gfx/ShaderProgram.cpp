/*
 * Compiles a ShaderSource's two stages, links them into a GL program and owns that program's id.
 * Build is the way in: it stops at the first failing step, frees what it made so far and leaves
 * the driver's log in the error string. Callers then Use the program and set values at the
 * locations Uniform finds and caches.
 */
#include "gfx/ShaderProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

namespace busline {
namespace {
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the terminator; at least one byte is kept so the buffer exists
    // for an empty log. The loop below trims terminators and trailing newlines.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, const std::string& text, const std::string& what, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    // A null length array makes GL read up to the terminator, which c_str supplies.
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = what + ": " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}
}  // namespace

std::optional<ShaderProgram> ShaderProgram::Build(const ShaderSource& source, GlslDialect dialect, std::string& error) {
    const std::string dialectName = dialect == GlslDialect::Core330 ? "GLSL 3.30" : "GLSL ES 3.00";
    const std::string prefix = std::string(source.name) + " shader (" + dialectName + ")";
    const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSources::WithHeader(dialect, source.vertex), prefix + " vertex", error);
    if (!vs) return std::nullopt;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSources::WithHeader(dialect, source.fragment), prefix + " fragment", error);
    if (!fs) {
        glDeleteShader(vs);
        return std::nullopt;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees both along with the program, so the
    // failed-link path below needs no extra cleanup.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = prefix + " link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return std::nullopt;
    }
    return ShaderProgram(program);
}

// The source is left with id 0, which its destructor skips, so one object deletes the program.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : id_(std::exchange(other.id_, 0)), uniforms_(std::move(other.uniforms_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

void ShaderProgram::Use() const { glUseProgram(id_); }

int ShaderProgram::Uniform(const char* name) const {
    // The transparent comparator looks up the C string without building a std::string. A location
    // of -1 is cached too, and glUniform calls ignore it.
    if (auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
    const int location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace busline
