// The OpenGL renderer and the GUI toolkit PANX.
//
// The client draws through one OpenGL context, created with its one window
// (TOGL, the object `OGL`).  On it the renderer keeps the quad renderer, the
// shaders, the textures and the bitmap and distance-field fonts; a frame is
// the PANX element tree drawn from its desktop, the game window element
// uploading the changed rectangles of the world drawing's final layer into
// its texture, and the buffers swapped.  A full-screen window changes the
// display mode, which shutdown restores.
//
// PANX is a retained-mode element tree (TPANX_Element, rooted in the
// desktop) that the Lua interface scripts build and change through the
// element constructors; elements take the mouse and keys first and hand
// what they do not use to native callbacks, as the game window element
// hands its mouse events to the game screen.
//
// Threads.  The context, the textures and the element tree belong to the
// main thread; the toolkit's restart request may be raised from anywhere
// and is taken at the next frame.
//
// Modules:
//
//   render/ogl.h             the OpenGL context, the quad renderer, vertex buffers, the display mode
//   render/ogl_matrix.h      4x4 matrices in row-vector convention
//   render/ogl_texture.h     textures of changing pictures (TOGL_Texture), TTextureData
//   render/shader.h          shader programs, include expansion
//   render/shader_manager.h  the shared cache of effect programs
//   render/panx_filesystem.h the data-file hook
//   render/panx_textures.h   picture files, animation descriptors, the texture manager
//   render/soglrect.h        the pending update rectangle of the game view
//   render/font_files.h      KQFONT2 bitmap and DFF distance-field font files
//   render/font_writer.h     writers of both font files (font generator, tests)
//   render/font_system.h     font objects by name and scale, the font manager
//   render/font_types.h      the distance-field and bitmap font classes, their loaders
//   render/panx.h            PANX: the element drawing interface, scissor stack, element base, desktop
#pragma once
