#pragma once
// Records the draw calls a process makes on its SDL renderers, frame by frame, into a DrawList.
// The window benchmark's executable is linked with `-Wl,--wrap=` for each SDL draw call the game
// makes (clear, copies, rects, geometry), for SDL_RenderPresent and SDL_DestroyTexture: every call
// of the game's code then passes through here, whichever part of it draws (sprites or UI), and is
// forwarded to SDL unchanged. While nothing is recording, a wrapped call costs one test more.
//
// A frame ends at SDL_RenderPresent. A texture is read back (its pixels, through a target texture)
// the first time it is drawn, after the frame's present, or before it is destroyed when that comes
// first; a texture made later at the same address is a new texture. Only one recorder records at a
// time.
#include "DrawList.h"

namespace bench {

class DrawRecorder {
public:
    DrawRecorder() = default;
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    // Records the next `frames` presented frames; recording() turns false after the last.
    void start(int frames);
    bool recording() const;
    // The frames recorded so far, with the pixels of their textures; the recorder is emptied.
    DrawList take();
};

}  // namespace bench
