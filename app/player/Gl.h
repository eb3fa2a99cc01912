#pragma once

// OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser: the player uses only
// the calls both have. Mesa's libGL exports the 3.3 entry points, so no loader is needed.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

namespace player {

// The first line of every shader: the profile this build compiles for.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kGlslVersion = "#version 330 core\n";
#endif

}  // namespace player
