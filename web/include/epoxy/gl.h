#pragma once
// The browser's WebGL2 is OpenGL ES 3.0: its header stands in for the desktop's GL loader.
#include <GLES3/gl3.h>
