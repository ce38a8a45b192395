#pragma once

#ifdef __EMSCRIPTEN__
// The browser draws through WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
#else
// Mesa exports every GL 3.3 entry point, so the prototypes link directly and no
// loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <string>

namespace bt {

// What a frame cost, for --stats, the draw-call budget and the render benchmark.
struct GlStats {
  int drawCalls = 0;
  long triangles = 0;
  // Mesh instances in the frame's drawing data, and how many of them were
  // written to the GPU this frame.
  long instances = 0;
  long instancesWritten = 0;
  // This thread's CPU time: taking the drawing data from the scene, and issuing
  // the 3D and widget draws (with what the GL driver does on this thread).
  double buildSeconds = 0;
  double drawSeconds = 0;
};

// Compiles and links a program; 0 with the compiler's message on failure. The
// shaders are written in GLSL 3.30 and start "#version 330 core"; for WebGL 2
// that line becomes GLSL ES 3.00 with high precision (`GL_ES` is defined there).
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace bt
