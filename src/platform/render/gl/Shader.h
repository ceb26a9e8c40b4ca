#pragma once
// A linked GL program. Sources are written without a #version line in the
// subset GLSL 3.30 core and GLSL ES 3.00 share; Create() adds the prelude of
// the context's dialect, so one source serves desktop and phones.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Result.h"
#include "platform/math/Math.h"
#include "platform/render/gl/Window.h"

namespace engine::gl {

class Shader {
  public:
    // The first lines of every stage for `api`: the version and, for ES, the
    // default precisions.
    static std::string Prelude(GlApiKind api);

    // Compiles and links. Errors carry `name`, the stage and the driver's log.
    // Needs a current context.
    static Result<std::unique_ptr<Shader>> Create(std::string_view name, std::string_view vertex,
                                                  std::string_view fragment,
                                                  GlApiKind api = GlApiKind::Desktop33);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const;
    unsigned id() const { return program_; }

    // Uniform setters act on this program (Use() it first). Unknown names
    // are ignored: the driver drops uniforms a shader does not use.
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const Vector2& v);
    void Set(const char* name, const Vector3& v);
    void Set(const char* name, const Vector4& v);
    void Set(const char* name, const Matrix4& v);
    void SetArray(const char* name, const Vector4* v, int count);

  private:
    Shader() = default;
    int Location(const char* name);

    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine::gl
