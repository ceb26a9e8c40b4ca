/*
 * Uploads RGBA8 pixels to a GL texture and owns its name until destruction. FromFile and White
 * both go through FromPixels, which sets filtering and wrapping once, at creation. Creating a
 * texture leaves it bound on whichever unit is active, and Bind changes the active unit, so
 * callers cannot count on earlier bindings.
 */
#include "platform/render/gl/Texture.h"

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/StbLibs.h"

namespace engine::gl {

// A default-constructed texture has id 0 and makes no GL call here, so it needs no context.
Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

Result<std::unique_ptr<Texture>> Texture::FromPixels(int width, int height,
                                                     const std::uint8_t* rgba,
                                                     const TextureDesc& desc) {
    if (width <= 0 || height <= 0 || !rgba) return MakeError("texture has no pixels");
    std::unique_ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    glGenTextures(1, &t->id_);
    glBindTexture(GL_TEXTURE_2D, t->id_);
    // Rows of odd widths are tightly packed in our buffers.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint mag = desc.smooth ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps the filter must be a plain one: GL's default minifying filter expects them
    // and would treat the texture as incomplete.
    GLint min = mag;
    if (desc.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = desc.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

Result<std::unique_ptr<Texture>> Texture::FromFile(const std::string& path,
                                                   const TextureDesc& desc) {
    auto image = LoadImageRgba(path);
    if (!image) return MakeError(image.error());
    // glTexImage2D copies the pixels, so the decoded image may go away on return.
    return FromPixels(image->width, image->height, image->rgba.data(), desc);
}

std::unique_ptr<Texture> Texture::White() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    return std::move(FromPixels(1, 1, white, {.smooth = false, .mipmaps = false}).value());
}

void Texture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace engine::gl
