#pragma once
// The OpenGL entry points the desktop renderer uses. The core-profile
// prototypes are resolved by the system GL library at link time, which is
// all a desktop needs; an ES build swaps this header for the ES 3.0 one and
// keeps every call site (the renderer only uses the common subset).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
