#pragma once

// Mesa exports every GL 3.3 entry point, so the prototypes link directly and no
// loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace bt {

// What a frame cost the GPU side, for --stats and the draw-call budget.
struct GlStats {
  int drawCalls = 0;
  long triangles = 0;
};

// Compiles and links a program; 0 with the compiler's message on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace bt
