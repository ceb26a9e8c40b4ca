/*
 * Turns a pair of GLSL bodies into a linked GL program and feeds its uniforms. Each stage is
 * compiled with the dialect's prelude in front, both are linked, and a failure at any step comes
 * back as an error holding the driver's log, with the GL objects made so far deleted. After that
 * the object owns the program, and the setters find uniforms by name through a cache of locations.
 */
#include "platform/render/gl/Shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/gl/GlApi.h"

namespace engine::gl {

namespace {

// Shaders and programs have separate log queries in GL, so `program` must match the kind of
// `object`. Trailing newlines and spaces are trimmed to let the text end an error message.
std::string InfoLog(GLuint object, bool program) {
    GLint len = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    // The length GL reports counts the closing null and is 0 when there is no log; one zeroed char
    // at least keeps the string below valid.
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, len, nullptr, text.data());
    else
        glGetShaderInfoLog(object, len, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The caller owns the returned shader; on failure it is already deleted here and only the log
// survives.
Result<GLuint> Compile(std::string_view name, GLenum stage, const std::string& prelude,
                       std::string_view body) {
    GLuint sh = glCreateShader(stage);
    // A #line after the prelude keeps the driver's line numbers those of our source.
    std::string src = prelude + "#line 1\n" + std::string(body);
    const char* text = src.c_str();
    glShaderSource(sh, 1, &text, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(sh, false);
        glDeleteShader(sh);
        const char* kind = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        return MakeError("shader '" + std::string(name) + "' " + kind + " stage: " + log);
    }
    return sh;
}

}  // namespace

// GLSL wants #version before anything else, so this must lead the source. ES gives fragment
// shaders no default precision for floats or shadow samplers, hence the extra lines.
std::string Shader::Prelude(GlApiKind api) {
    if (api == GlApiKind::Es30) {
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n";
    }
    return "#version 330 core\n";
}

Result<std::unique_ptr<Shader>> Shader::Create(std::string_view name, std::string_view vertex,
                                               std::string_view fragment, GlApiKind api) {
    std::string prelude = Prelude(api);
    auto vs = Compile(name, GL_VERTEX_SHADER, prelude, vertex);
    if (!vs) return MakeError(vs.error());
    auto fs = Compile(name, GL_FRAGMENT_SHADER, prelude, fragment);
    if (!fs) {
        // The vertex stage did compile and nothing else holds it yet, so it has to be freed on
        // this way out.
        glDeleteShader(*vs);
        return MakeError(fs.error());
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, *vs);
    glAttachShader(prog, *fs);
    glLinkProgram(prog);
    // The program keeps what it needs; the stages can go now.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(prog, true);
        glDeleteProgram(prog);
        return MakeError("shader '" + std::string(name) + "' link: " + log);
    }
    // From here the destructor frees the program.
    std::unique_ptr<Shader> s(new Shader());
    s->program_ = prog;
    return s;
}

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

void Shader::Use() const {
    glUseProgram(program_);
}

// A name the program lacks is cached too, as -1, which glUniform calls silently ignore. Entries
// stay valid because the program is never linked again.
int Shader::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    locations_.emplace(name, loc);
    return loc;
}

void Shader::Set(const char* name, int v) {
    glUniform1i(Location(name), v);
}
void Shader::Set(const char* name, float v) {
    glUniform1f(Location(name), v);
}
void Shader::Set(const char* name, const Vector2& v) {
    glUniform2fv(Location(name), 1, &v.x);
}
void Shader::Set(const char* name, const Vector3& v) {
    glUniform3fv(Location(name), 1, &v.x);
}
void Shader::Set(const char* name, const Vector4& v) {
    glUniform4fv(Location(name), 1, &v.x);
}
// glm stores matrices by column as GL expects, so no transpose is asked for.
void Shader::Set(const char* name, const Matrix4& v) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}
// `count` is in vectors, not floats, and `v` must point to that many in a row.
void Shader::SetArray(const char* name, const Vector4* v, int count) {
    glUniform4fv(Location(name), count, &v[0].x);
}

}  // namespace engine::gl
