#pragma once
// Records the draw calls a process makes on its SDL renderers, frame by frame, into a DrawList.
// The window benchmark's executable is linked with `-Wl,--wrap=` for each SDL draw call the game
// makes (clear, copies, rects, geometry), for SDL_RenderPresent, SDL_DestroyTexture and
// SDL_UpdateTexture: every call of the game's code then passes through here, whichever part of it
// draws (sprites or UI), and is forwarded to SDL unchanged. While nothing is recording, a wrapped call costs one test more.
//
// A frame ends at SDL_RenderPresent. A texture is read back (its pixels, through a target texture)
// the first time it is drawn, after the frame's present, or before it is destroyed when that comes
// first; a texture made later at the same address is a new texture, and so is a texture updated
// after it was drawn (a texture page taking a new image): the draws before the update keep the
// pixels they drew. Rows at the bottom that are all zero are not kept (the unused part of a page).
// Draws into a texture (a page copied into a taller one) are not draws of the frame and are left
// out. Only one recorder records at a time.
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
