#pragma once
// Inside the OpenGL table: driver messages (see gl_driver_messages.cpp).

#include "video/gl_api.h"

namespace plankrun::video::glr {

void start_driver_messages();  // when the setting asks and the driver can
void stop_driver_messages();
void APIENTRY on_driver_message(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                  const GLchar* message, const void* user);

}  // namespace plankrun::video::glr
